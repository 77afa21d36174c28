// Every door of the world, crossed in the running game: once control is back
// in the next room, the hero standing still loses no life for 2 s. For 1.5 s
// after the arrival no enemy or projectile may hurt it or start an attack on
// it; the rooms keep their enemies far enough from the arrival points for
// the rest.
#include "../support/GameSession.hpp"
#include "../support/ScratchAssets.hpp"

#include "app/App.hpp"
#include "app/Game.hpp"
#include "player/Player.hpp"
#include "ui/MainMenu.hpp"
#include "world/Room.hpp"
#include "world/RoomSwitch.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using vktest::GameSession;
using vktest::ScratchAssets;

constexpr int kRoomCount = 23;
constexpr int kCrossingFrameLimit = 900;  // fades, glide and a boss pan fit well inside 15 s
constexpr int kStandStillFrames = 120;    // 2 s
constexpr float kDt = 1.f / 60.f;

// The game scene's update alone: nothing is drawn (48 crossings of a few
// hundred frames each would take minutes with the drawing), no input comes.
void Update(sf::RenderWindow& window, int frames = 1) {
    for (int i = 0; i < frames; ++i) app::UpdateGame(window, kDt);
}

bool HasMap(int room) {
    return std::filesystem::exists("Assets/Maps/Rooms/Room" + std::to_string(room) + ".json");
}

TEST(ArrivalGrace, StandingStillAfterEveryDoorCrossingCostsNoLife) {
    ScratchAssets scratch;
    if (!HasMap(1)) GTEST_SKIP() << "the rooms have not been generated in this build";
    GameSession game;
    game.Move(ui::GetMenuButtonCentre(static_cast<int>(ui::MainMenuButton::PLAY)));
    game.Press();
    game.Release();
    game.Frame();
    ASSERT_EQ(app::GetSceneState(), app::SceneState::GAME);
    game.Frames(2);
    sf::RenderWindow& window = *game.App().window;

    int crossings = 0;
    for (int from = 1; from <= kRoomCount; ++from) {
        if (!HasMap(from)) continue;
        world::UnloadRoom();
        ASSERT_TRUE(world::LoadNextTargetRoom(window, from));
        const int doorCount = static_cast<int>(world::room->transitionDoors.size());
        for (int d = 0; d < doorCount; ++d) {
            if (world::room->roomId != from) {
                world::UnloadRoom();
                ASSERT_TRUE(world::LoadNextTargetRoom(window, from));
            }
            const world::TransitionDoor& door = world::room->transitionDoors[static_cast<std::size_t>(d)];
            const int to = door.targetedRoom;
            if (!HasMap(to)) continue;
            SCOPED_TRACE(testing::Message() << "room " << to << " from room " << from << " (door " << d << ")");
            const sf::FloatRect zone = door.shape.getGlobalBounds();
            player::Player& hero = player::GetPlayer();
            hero.life = player::kPlayerStartLife;
            hero.body.velocity = {0.f, 0.f};
            // Inside the door zone; the crossing starts there (a zone may
            // reach into the wall, whose push would move the hero out first).
            hero.sprite.setPosition(zone.left + zone.width / 2.f, zone.top + zone.height / 2.f);
            world::CheckTransitionDoors();
            ASSERT_TRUE(world::roomSwitch.isRoomTransition) << "the door did not start a crossing";
            int frames = 0;
            while (world::roomSwitch.isRoomTransition && frames < kCrossingFrameLimit) {
                Update(window);
                ++frames;
            }
            ASSERT_FALSE(world::roomSwitch.isRoomTransition) << "the crossing never ended";
            ASSERT_EQ(world::room->roomId, to);
            ASSERT_TRUE(hero.body.controlEnabled);
            ++crossings;
            const int arrivedWith = hero.life;
            int lowest = hero.life;
            for (int f = 0; f < kStandStillFrames; ++f) {
                Update(window);
                lowest = std::min(lowest, hero.life);
            }
            EXPECT_EQ(lowest, arrivedWith) << "hurt within 2 s of control coming back";
            EXPECT_EQ(world::roomSwitch.respawnPhase, world::RespawnPhase::IDLE);
        }
    }
    EXPECT_GE(crossings, 40) << "the world's doors were not all crossed";
}

}  // namespace
