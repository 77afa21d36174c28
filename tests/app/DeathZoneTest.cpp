// Death zones in the running game: the hero falling into one with little life
// left is charged once and then left to the death sequence.
#include "../support/GameSession.hpp"
#include "../support/ScratchAssets.hpp"

#include "app/App.hpp"
#include "player/Player.hpp"
#include "ui/MainMenu.hpp"
#include "world/Room.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

using vktest::GameSession;
using vktest::ScratchAssets;

class DeathZoneInGame : public ::testing::Test {
protected:
    void SetUp() override {
        game.emplace();
        game->Move(ui::GetMenuButtonCentre(static_cast<int>(ui::MainMenuButton::PLAY)));
        game->Press();
        game->Release();
        game->Frame();
        ASSERT_EQ(app::GetSceneState(), app::SceneState::GAME);
        game->Frames(2);
        ASSERT_TRUE(world::room.has_value());
    }
    void TearDown() override { game.reset(); }

    const world::Trigger* FirstDeathZone() const {
        for (const world::Trigger& trigger : world::room->triggers) {
            if (trigger.name == "DeathZone") return &trigger;
        }
        return nullptr;
    }

    ScratchAssets scratch;
    std::optional<GameSession> game;
};

TEST_F(DeathZoneInGame, LowLifeIsChargedOnceAndNeverDrainsFurther) {
    const world::Trigger* zone = FirstDeathZone();
    ASSERT_NE(zone, nullptr) << "the first room has a pond";
    const sf::FloatRect rect = zone->shape.getGlobalBounds();
    player::Player& hero = player::GetPlayer();
    hero.life = 20;
    hero.sprite.setPosition(rect.left + rect.width / 2.f, rect.top + rect.height / 2.f);
    hero.body.velocity = {0.f, 0.f};

    game->Frames(30);
    EXPECT_EQ(hero.life, 20 - 30) << "one charge of 30, then the death sequence";
}

TEST_F(DeathZoneInGame, HealthyHeroLosesThirtyAndGoesBack) {
    const world::Trigger* zone = FirstDeathZone();
    ASSERT_NE(zone, nullptr);
    const sf::FloatRect rect = zone->shape.getGlobalBounds();
    player::Player& hero = player::GetPlayer();
    hero.life = 100;
    hero.sprite.setPosition(rect.left + rect.width / 2.f, rect.top + rect.height / 2.f);
    hero.body.velocity = {0.f, 0.f};

    game->Frame();
    EXPECT_EQ(hero.life, 70);
    EXPECT_FALSE(rect.contains(hero.sprite.getPosition())) << "moved back to its safe position";
}

}  // namespace
