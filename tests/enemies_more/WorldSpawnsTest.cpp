// Every Frog, Nomad, Slime and Plant spawn of the shipped rooms: it is created
// through the spawn table, its container exists, its body starts inside it,
// and ten seconds alone (the hero far away at its height) neither push it off
// its floor nor let it leave its zone. A spawn in a wall, off the floor or
// with a wrong container id shows here.

#include "../support/ScratchAssets.hpp"
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "world/Containers.hpp"
#include "enemies/Enemies.hpp"
#include "enemies/Frog.hpp"
#include "enemies/Nomad.hpp"
#include "enemies/Plant.hpp"
#include "enemies/Slime.hpp"
#include "world/RoomLoader.hpp"

namespace {

using enemies::EnemyKind;

constexpr int kRoomCount = 23;
constexpr float kDt = 1.f / 60.f;
constexpr int kFrames = 600;
constexpr float kNoHeroX = -100000.f;  // left of every zone
constexpr EnemyKind kKinds[] = {EnemyKind::FROG, EnemyKind::NOMAD, EnemyKind::SLIME, EnemyKind::PLANT};

bool IsMine(int type)
{
    for (EnemyKind k : kKinds)
        if (static_cast<int>(k) == type)
            return true;
    return false;
}

// One frame of every enemy of these kinds, each seeing a hero far to the left
// at its own height (so it acts), then the registry's push-out and clamp.
void RunFrame()
{
    for (int i = 0; i < enemies::EnemyCount<enemies::Frog>(); ++i) {
        enemies::Frog& f = enemies::EnemyAt<enemies::Frog>(i);
        enemies::UpdateFrog(f, kDt, {kNoHeroX, f.body.sprite.getPosition().y});
        enemies::ApplyFrogStateRules(f);
    }
    for (int i = 0; i < enemies::EnemyCount<enemies::Nomad>(); ++i) {
        enemies::Nomad& n = enemies::EnemyAt<enemies::Nomad>(i);
        enemies::UpdateEnemy(n, kDt, {kNoHeroX, n.body.sprite.getPosition().y});
    }
    for (int i = 0; i < enemies::EnemyCount<enemies::Slime>(); ++i) {
        enemies::Slime& s = enemies::EnemyAt<enemies::Slime>(i);
        enemies::UpdateEnemy(s, kDt, {kNoHeroX, s.body.sprite.getPosition().y});
    }
    for (int i = 0; i < enemies::EnemyCount<enemies::Plant>(); ++i) {
        enemies::Plant& p = enemies::EnemyAt<enemies::Plant>(i);
        enemies::UpdateEnemy(p, kDt, {kNoHeroX, p.body.sprite.getPosition().y});
    }
    enemies::UpdateEnemies(0.f, {kNoHeroX, -100000.f});  // nobody in range: only the pushes and clamps
}

TEST(WorldSpawns, EveryFrogNomadSlimeAndPlantIsCreatedInsideItsZoneAndStaysThere)
{
    // loading room 12 writes its elevator state file: keep that out of the build's saves
    const vktest::ScratchAssets scratch;
    if (!std::filesystem::exists("Assets/Maps/Rooms/Room1.json"))
        GTEST_SKIP() << "the rooms have not been generated in this build";
    enemies::LoadEnemyAssets();
    int seen[enemies::kEnemyKindCount] = {};
    for (int n = 1; n <= kRoomCount; ++n) {
        const std::string path = "Assets/Maps/Rooms/Room" + std::to_string(n) + ".json";
        if (!std::filesystem::exists(path))
            continue;
        SCOPED_TRACE(path);
        ASSERT_TRUE(world::LoadRoomMap(nullptr, path, 32, 3.f, n));

        struct Spawned {
            EnemyKind kind;
            int index;
            sf::Vector2f spawn;
        };
        std::vector<Spawned> spawned;
        for (const world::EnemySpawn& spawn : world::room->enemySpawns) {
            if (!IsMine(spawn.enemyKind))
                continue;
            const EnemyKind kind = static_cast<EnemyKind>(spawn.enemyKind);
            const int before = enemies::GetEnemyCount(kind);
            EXPECT_TRUE(enemies::AddEnemyFromSpawn(spawn.enemyKind, spawn.position, spawn.containerId,
                                                   static_cast<int>(world::room->biome)));
            ASSERT_EQ(enemies::GetEnemyCount(kind), before + 1);
            spawned.push_back({kind, before, spawn.position});
            seen[spawn.enemyKind] += 1;
        }

        for (const Spawned& s : spawned) {
            SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(s.kind) << " #" << s.index);
            const int id = enemies::GetEnemyContainerId(s.index, s.kind);
            const sf::FloatRect zone = world::FindContainerZone(world::room->enemyContainers, id);
            EXPECT_GT(zone.width, 0.f) << "no container " << id;
            if (s.kind == EnemyKind::PLANT)
                continue;  // rooted where it stands; its zone is never used
            EXPECT_FALSE(core::ClampToZone(nullptr, core::MoveTag::SPRITE, enemies::GetEnemyHitBox(s.index, s.kind),
                                           false, zone))
                << "its body sticks out of its zone at the spawn";
            // The solid boxes are measured with their 2 px debug outline, so a
            // body standing on the tiles' top overlaps them by 2 px; above that
            // it must be clear.
            sf::FloatRect body = enemies::GetEnemyHitBox(s.index, s.kind);
            body.height -= 3.f;
            EXPECT_FALSE(enemies::IntersectsEnabledSolid(body)) << "spawned inside a solid box";
        }

        for (int frame = 0; frame < kFrames; ++frame)
            RunFrame();

        for (const Spawned& s : spawned) {
            SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(s.kind) << " #" << s.index);
            const sf::Vector2f p = enemies::GetEnemyPosition(s.index, s.kind);
            if (s.kind == EnemyKind::PLANT) {
                EXPECT_EQ(p, s.spawn);
                continue;
            }
            const sf::FloatRect zone =
                world::FindContainerZone(world::room->enemyContainers, enemies::GetEnemyContainerId(s.index, s.kind));
            EXPECT_GE(p.x, zone.left);
            EXPECT_LE(p.x, zone.left + zone.width);
            // on its floor: within the 2 px the solid boxes' outline adds
            EXPECT_NEAR(p.y, s.spawn.y, 3.f) << "left its floor line";
            EXPECT_FALSE(enemies::IsEnemyDead(s.index, s.kind));
        }
        enemies::ClearEnemies();
        world::room.reset();  // no DestroyRoom: it would write elevator state files into the saves
    }
    // every one of these kinds is met somewhere in the world
    for (EnemyKind k : kKinds)
        EXPECT_GT(seen[static_cast<int>(k)], 0) << "kind " << static_cast<int>(k);
    enemies::DestroyEnemies();
}

}  // namespace
