// Seeded random input over the real game: a new game, and a save in each of
// the 23 rooms. Every frame the hero's position must be finite and inside its
// room (a screen of slack on each side and below, where the kill plane
// returns it). Short here; VK_SOAK_FRAMES sets a longer run (scripts/soak.sh).
#include <gtest/gtest.h>

#include <SFML/Window/Keyboard.hpp>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "../support/GameSession.hpp"
#include "../support/ScratchAssets.hpp"
#include "app/App.hpp"
#include "player/Player.hpp"
#include "ui/MainMenu.hpp"
#include "ui/SettingsFiles.hpp"
#include "world/Camera.hpp"
#include "world/Room.hpp"

namespace {

constexpr int kRoomCount = 23;
constexpr int kDefaultFrames = 240;          // 4 s of play per start (software GL makes frames slow)
constexpr float kSlack = world::kViewWidth;  // px around the room a hero may stand (doors, glides)
constexpr double kToggleChance = 0.12;       // per frame: press or release one control

int SoakFrames()
{
    const char* text = std::getenv("VK_SOAK_FRAMES");
    const int frames = text != nullptr ? std::atoi(text) : 0;
    return frames > 0 ? frames : kDefaultFrames;
}

std::string SaveFor(int room)
{
    return "////////////////////\nCHECKPOINT DATA :\ncheckpointID 0\nroomID " + std::to_string(room) +
           "\n////////////////////\nABILITIES DATA :\ncanDash 1\ncanRun 1\nCanCreatePlatform 1\npotionCount 3\n";
}

// 0: a new game (no save); 1..23: a save in that room.
class Soak : public ::testing::TestWithParam<int> {};

TEST_P(Soak, HeroStaysFiniteAndInsideTheRoom)
{
    const int start = GetParam();
    vktest::ScratchAssets scratch;
    if (start > 0) {
        vktest::ScratchAssets::WriteFile("Assets/Saves/PlayerSave.txt", SaveFor(start));
    }
    vktest::GameSession game;
    game.Frame();
    game.Click(ui::GetMenuButtonCentre(static_cast<int>(ui::MainMenuButton::PLAY)));
    ASSERT_EQ(app::GetSceneState(), app::SceneState::GAME);
    ASSERT_TRUE(world::room.has_value()) << "start " << start;
    if (start > 0) {
        ASSERT_EQ(world::room->roomId, start);
    }

    const std::array<std::int32_t*, 9> controls = {
        &core::keyBindings.left,  &core::keyBindings.right,    &core::keyBindings.down,
        &core::keyBindings.jump,  &core::keyBindings.parry,    &core::keyBindings.dash,
        &core::keyBindings.interact, &core::keyBindings.heal,  &core::keyBindings.cloudCreation};
    constexpr int kMouseButtons = 2;
    std::array<bool, controls.size() + kMouseButtons> held{};
    std::mt19937 random(static_cast<unsigned>(1000 + start));
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::uniform_int_distribution<std::size_t> pick(0, held.size() - 1);

    const int frames = SoakFrames();
    int roomsSeen = 1;
    int lastRoom = world::room->roomId;
    for (int frame = 0; frame < frames && game.IsOpen(); ++frame) {
        if (chance(random) < kToggleChance) {
            const std::size_t which = pick(random);
            held[which] = !held[which];
            if (which < controls.size()) {
                game.Key(static_cast<sf::Keyboard::Key>(*controls[which]), held[which]);
            } else if (held[which]) {
                game.Press(which == controls.size() ? sf::Mouse::Left : sf::Mouse::Right);
            } else {
                game.Release(which == controls.size() ? sf::Mouse::Left : sf::Mouse::Right);
            }
        }
        game.Frame();
        if (app::GetSceneState() != app::SceneState::GAME || !player::IsPlayerLoaded() || !world::room) {
            continue;  // a death's respawn or a room change in between
        }
        if (world::room->roomId != lastRoom) {
            lastRoom = world::room->roomId;
            ++roomsSeen;
        }
        const sf::Vector2f p = player::GetPlayer().sprite.getPosition();
        const float width = static_cast<float>(world::room->pixelWidth);
        const float height = static_cast<float>(world::room->pixelHeight);
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "start " << start << " frame " << frame;
        ASSERT_TRUE(p.x >= -kSlack && p.x <= width + kSlack && p.y >= -kSlack &&
                    p.y <= height + world::kViewHeight + kSlack)
            << "start " << start << " frame " << frame << ": room " << world::room->roomId << " (" << width
            << " x " << height << "), hero at (" << p.x << ", " << p.y << ")";
    }
    RecordProperty("roomsSeen", roomsSeen);
}

INSTANTIATE_TEST_SUITE_P(NewGameAndEveryRoom, Soak, ::testing::Range(0, kRoomCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("NewGame") : "Room" + std::to_string(info.param);
                         });

}  // namespace
