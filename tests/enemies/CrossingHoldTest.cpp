// Enemies that do not act (a door crossing holds the hero, or the hero is out
// of their activity range, as in the arrival grace) stand still where they
// were built: nothing may lift them off their floor (the push out of solids
// used to run on a body box nobody moved, and lifted every enemy a little more
// each frame, for good in the Trash's case).

#include "../support/ScratchAssets.hpp"
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "enemies/Enemies.hpp"
#include "world/RoomLoader.hpp"
#include "world/RoomSwitch.hpp"

namespace {

constexpr int kRoomCount = 23;
constexpr float kDt = 1.f / 60.f;
constexpr int kCrossingFrames = 150;  // a door crossing's darkening, clearing and glide, with margin
constexpr float kNoHeroX = -100000.f;

TEST(EnemiesThatDoNotAct, EveryShippedEnemyStaysWhereItWasBuilt)
{
    const vktest::ScratchAssets scratch;
    if (!std::filesystem::exists("Assets/Maps/Rooms/Room1.json"))
        GTEST_SKIP() << "the rooms have not been generated in this build";
    enemies::LoadEnemyAssets();
    int enemiesSeen = 0;
    for (int n = 1; n <= kRoomCount; ++n) {
        const std::string path = "Assets/Maps/Rooms/Room" + std::to_string(n) + ".json";
        if (!std::filesystem::exists(path))
            continue;
        SCOPED_TRACE(path);
        ASSERT_TRUE(world::LoadRoomMap(nullptr, path, 32, 3.f, n));
        for (const world::EnemySpawn& spawn : world::room->enemySpawns)
            enemies::AddEnemyFromSpawn(spawn.enemyKind, spawn.position, spawn.containerId,
                                       static_cast<int>(world::room->biome));
        struct Seen {
            enemies::EnemyKind kind;
            int index;
            sf::Vector2f position;
        };
        std::vector<Seen> built;
        for (int k = 0; k < enemies::kEnemyKindCount; ++k) {
            const auto kind = static_cast<enemies::EnemyKind>(k);
            for (int i = 0; i < enemies::GetEnemyCount(kind); ++i)
                built.push_back({kind, i, enemies::GetEnemySprite(i, kind)->getPosition()});
        }
        enemiesSeen += static_cast<int>(built.size());

        struct Case {
            const char* name;
            bool crossing;
            sf::Vector2f hero;
        };
        const Case cases[] = {
            {"during a door crossing", true, {kNoHeroX, 0.f}},
            {"with the hero out of range", false, enemies::NoHeroTarget()},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            world::roomSwitch.isRoomTransition = c.crossing;
            for (int frame = 0; frame < kCrossingFrames; ++frame)
                enemies::UpdateEnemies(kDt, c.hero);
            world::roomSwitch.isRoomTransition = false;
            for (const Seen& s : built) {
                // the Goddess acts wherever the hero is (and is never pushed)
                if (!c.crossing && s.kind == enemies::EnemyKind::GODDESS)
                    continue;
                const sf::Vector2f now = enemies::GetEnemySprite(s.index, s.kind)->getPosition();
                EXPECT_EQ(now, s.position) << "enemy kind " << static_cast<int>(s.kind) << " #" << s.index
                                           << " moved from (" << s.position.x << ", " << s.position.y << ") to ("
                                           << now.x << ", " << now.y << ")";
            }
        }
        enemies::ClearEnemies();
        world::room.reset();  // no DestroyRoom: it would write elevator state files into the saves
    }
    EXPECT_GT(enemiesSeen, 0);
    enemies::DestroyEnemies();
}

}  // namespace
