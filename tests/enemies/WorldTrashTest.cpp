// Every Trash spawn of the shipped rooms: it is created, it has its container,
// it stands inside it, and ten seconds of patrol neither push it around nor
// let it leave its zone (a spawn in a wall or off the floor line shows here).

#include "../support/ScratchAssets.hpp"
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "world/Containers.hpp"
#include "enemies/Enemies.hpp"
#include "enemies/Trash.hpp"
#include "world/RoomLoader.hpp"

namespace {

constexpr int kRoomCount = 23;
constexpr float kDt = 1.f / 60.f;
constexpr int kPatrolFrames = 600;
constexpr float kNoHeroX = -100000.f;  // left of every zone

TEST(WorldTrashes, EverySpawnIsCreatedAndPatrolsInsideItsZone)
{
    // loading room 12 writes its elevator state file: keep that out of the build's saves
    const vktest::ScratchAssets scratch;
    if (!std::filesystem::exists("Assets/Maps/Rooms/Room1.json"))
        GTEST_SKIP() << "the rooms have not been generated in this build";
    enemies::LoadEnemyAssets();
    int trashSeen = 0;
    for (int n = 1; n <= kRoomCount; ++n) {
        const std::string path = "Assets/Maps/Rooms/Room" + std::to_string(n) + ".json";
        if (!std::filesystem::exists(path))
            continue;
        SCOPED_TRACE(path);
        ASSERT_TRUE(world::LoadRoomMap(nullptr, path, 32, 3.f, n));
        int spawns = 0;
        std::vector<float> spawnY;
        for (const world::EnemySpawn& spawn : world::room->enemySpawns) {
            if (spawn.enemyKind != static_cast<int>(enemies::EnemyKind::TRASH))
                continue;
            ++spawns;
            spawnY.push_back(spawn.position.y);
            EXPECT_TRUE(enemies::AddEnemyFromSpawn(spawn.enemyKind, spawn.position, spawn.containerId,
                                                   static_cast<int>(world::room->biome)));
        }
        ASSERT_EQ(enemies::EnemyCount<enemies::Trash>(), spawns);
        trashSeen += spawns;

        for (int i = 0; i < spawns; ++i) {
            SCOPED_TRACE(testing::Message() << "Trash " << i);
            enemies::Trash& t = enemies::EnemyAt<enemies::Trash>(i);
            const sf::FloatRect zone = world::FindContainerZone(world::room->enemyContainers, t.body.containerId);
            EXPECT_GT(zone.width, 0.f) << "no container " << t.body.containerId;
            EXPECT_FALSE(
                core::ClampToZone(nullptr, core::MoveTag::SPRITE, t.body.hitBox.getGlobalBounds(), false, zone))
                << "its body sticks out of its zone at the spawn";
        }

        // Solid boxes are measured with their 2 px debug outline, so a body
        // standing on the tiles' top settles 2 px above it on the first frame,
        // like the hero; from then on its feet line must not change.
        enemies::UpdateEnemies(0.f, {kNoHeroX, 0.f});
        std::vector<float> startY;
        for (int i = 0; i < spawns; ++i) {
            const float y = enemies::EnemyAt<enemies::Trash>(i).body.sprite.getPosition().y;
            EXPECT_NEAR(y, spawnY[static_cast<std::size_t>(i)], 2.f) << "Trash " << i << " spawned off the floor";
            startY.push_back(y);
        }
        // Ten seconds of patrol with the hero far away on the same level (the
        // Trashes act: the activity range only needs one axis).
        for (int frame = 0; frame < kPatrolFrames; ++frame) {
            for (int i = 0; i < spawns; ++i) {
                enemies::Trash& t = enemies::EnemyAt<enemies::Trash>(i);
                // keep the hero level with each Trash but outside all zones
                enemies::UpdateEnemy(t, kDt, {kNoHeroX, t.body.sprite.getPosition().y});
            }
            enemies::UpdateEnemies(0.f, {kNoHeroX, 0.f});
        }
        for (int i = 0; i < spawns; ++i) {
            SCOPED_TRACE(testing::Message() << "Trash " << i);
            enemies::Trash& t = enemies::EnemyAt<enemies::Trash>(i);
            EXPECT_EQ(t.body.sprite.getPosition().y, startY[static_cast<std::size_t>(i)]) << "pushed off its floor line";
            const sf::FloatRect zone = world::FindContainerZone(world::room->enemyContainers, t.body.containerId);
            const float x = t.body.sprite.getPosition().x;
            EXPECT_GE(x, zone.left);
            EXPECT_LE(x, zone.left + zone.width);
            EXPECT_EQ(t.body.state, enemies::TrashState::WALK);
        }
        enemies::ClearEnemies();
        world::room.reset();  // no DestroyRoom: it would write elevator state files into the saves
    }
    EXPECT_GT(trashSeen, 0);
    enemies::DestroyEnemies();
}

}  // namespace
