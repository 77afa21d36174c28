// A new game scene inherits nothing from the last one: quitting to the main
// menu in the middle of a camera move and pressing PLAY again starts with a
// fresh camera on the hero.
#include "../support/GameSession.hpp"
#include "../support/ScratchAssets.hpp"

#include "app/App.hpp"
#include "player/Player.hpp"
#include "ui/MainMenu.hpp"
#include "ui/PauseMenu.hpp"
#include "world/Camera.hpp"
#include "world/Room.hpp"
#include "world/RoomSwitch.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

namespace {

using vktest::GameSession;
using vktest::ScratchAssets;

class SceneState : public ::testing::Test {
public:  // the cases' set-up steps use the session
    void SetUp() override {
        game.emplace();
        Play();
    }
    void TearDown() override { game.reset(); }

    void Play() {
        game->Move(ui::GetMenuButtonCentre(static_cast<int>(ui::MainMenuButton::PLAY)));
        game->Press();
        game->Release();
        game->Frame();
        ASSERT_EQ(app::GetSceneState(), app::SceneState::GAME);
        game->Frames(2);
        ASSERT_TRUE(world::room.has_value());
    }
    void QuitToMenu() {
        game->Tap(sf::Keyboard::Escape);
        ASSERT_TRUE(core::overlayFlags.isPauseOpen);
        const int mainMenu = static_cast<int>(ui::PauseButton::MAIN_MENU);
        game->Click(ui::GetPauseMenu()->buttons[static_cast<std::size_t>(mainMenu)].shape.getPosition());
        ASSERT_EQ(app::GetSceneState(), app::SceneState::MENU);
        game->Frames(2);
    }
    const world::Trigger* FirstDeathZone() const {
        for (const world::Trigger& trigger : world::room->triggers) {
            if (trigger.name == "DeathZone") return &trigger;
        }
        return nullptr;
    }

    ScratchAssets scratch;
    std::optional<GameSession> game;
};

TEST_F(SceneState, PlayAfterQuittingMidCameraMoveStartsWithAFreshCamera) {
    struct Case {
        const char* name;
        std::function<void(SceneState&)> start;
    };
    const Case cases[] = {
        {"the death zoom",
         [](SceneState& t) {
             // Into the first room's pond with too little life: the hero dies
             // and the camera starts its 5 s zoom onto it.
             const world::Trigger* zone = t.FirstDeathZone();
             ASSERT_NE(zone, nullptr);
             const sf::FloatRect rect = zone->shape.getGlobalBounds();
             player::Player& hero = player::GetPlayer();
             hero.life = 10;
             hero.sprite.setPosition(rect.left + rect.width / 2.f, rect.top + rect.height / 2.f);
             hero.body.velocity = {0.f, 0.f};
             int frames = 0;
             while (world::roomSwitch.respawnPhase < world::RespawnPhase::WAIT_ZOOM_IN && frames < 600) {
                 t.game->Frame();
                 ++frames;
             }
             ASSERT_EQ(world::roomSwitch.respawnPhase, world::RespawnPhase::WAIT_ZOOM_IN);
             t.game->Frames(240);  // four seconds into the zoom
             ASSERT_EQ(world::camera.mode, world::CameraMode::TRANSITION);
             ASSERT_LT(world::camera.view.getSize().x, 1500.f);
         }},
        {"a boss introduction's pan",
         [](SceneState& t) {
             // The request a boss room's arrival makes, toward a far point.
             world::Camera& camera = world::camera;
             camera.panTarget = camera.view.getCenter() + sf::Vector2f{4000.f, -1500.f};
             camera.mode = world::CameraMode::TRANSITION;
             camera.panDuration = 2.f;
             camera.panPhase = 0;
             camera.holdTimer = 0.f;
             camera.holdDuration = 2.f;
             camera.isPanning = true;
             t.game->Frames(60);
             ASSERT_TRUE(world::camera.isPanning);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.start(*this);
        QuitToMenu();
        Play();
        const world::Camera& camera = world::camera;
        EXPECT_EQ(camera.mode, world::CameraMode::FOLLOW);
        EXPECT_FALSE(camera.isPanning);
        EXPECT_EQ(world::roomSwitch.respawnPhase, world::RespawnPhase::IDLE);
        EXPECT_EQ(camera.view.getSize(), world::RoomViewSize());
        EXPECT_EQ(camera.view.getSize(), sf::Vector2f(1920.f, 1080.f)) << "the first room is larger than the view";
        // A second later the camera still follows the hero at the normal size.
        game->Frames(60);
        const sf::Vector2f hero = player::GetPlayer().sprite.getPosition();
        const sf::Vector2f centre = camera.view.getCenter();
        EXPECT_EQ(camera.mode, world::CameraMode::FOLLOW);
        EXPECT_EQ(camera.view.getSize(), sf::Vector2f(1920.f, 1080.f));
        EXPECT_LT(std::fabs(centre.x - hero.x), 960.f) << "the hero is on screen";
        EXPECT_LT(std::fabs(centre.y - hero.y), 540.f) << "the hero is on screen";
    }
}

}  // namespace
