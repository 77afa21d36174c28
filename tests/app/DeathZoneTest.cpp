// Death zones in the running game: the hero falling into one with little life
// left is charged once and then left to the death sequence.
#include "../support/GameSession.hpp"
#include "../support/ScratchAssets.hpp"

#include "app/App.hpp"
#include "player/Player.hpp"
#include "ui/MainMenu.hpp"
#include "world/Room.hpp"
#include "world/RoomSwitch.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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

// The pond loop: holding a direction into a death zone used to cost 30 life
// per touch, every 0.5 s, for as long as the key stayed down. After the
// return the hero stands still for a beat under a quick dip of the screen,
// and the held key does nothing until it is pressed again.
TEST_F(DeathZoneInGame, HoldingRightIntoThePondCostsOneTouchNotALife) {
    const world::Trigger* zone = FirstDeathZone();
    ASSERT_NE(zone, nullptr) << "the first room has a pond";
    const sf::FloatRect rect = zone->shape.getGlobalBounds();
    player::Player& hero = player::GetPlayer();
    // On the floor left of the pond, where the first room's walk meets it.
    constexpr float kRunUp = 400.f;  // px
    hero.sprite.setPosition(rect.left - kRunUp, rect.top);
    hero.body.velocity = {0.f, 0.f};
    hero.safePosition = hero.sprite.getPosition();
    game->Frames(30);  // lands and records where it stands
    const sf::Vector2f start = hero.sprite.getPosition();

    game->Key(sf::Keyboard::D);
    int touches = 0;
    int lowestLife = hero.life;
    bool sawDip = false;
    float afterReturnX = 0.f;
    for (int frame = 0; frame < 600; ++frame) {
        const int before = hero.life;
        game->Frame();
        if (hero.life < before) {
            ++touches;
            afterReturnX = hero.sprite.getPosition().x;
        }
        lowestLife = std::min(lowestLife, hero.life);
        sawDip = sawDip || world::fade.fadeOverlay.getFillColor().a > 100;
    }
    EXPECT_EQ(touches, 1);
    EXPECT_GE(lowestLife, 40) << "ten seconds of holding right into the pond";
    EXPECT_NE(hero.body.state, player::PlayerState::DEAD);
    EXPECT_TRUE(sawDip) << "the return is marked on screen";
    EXPECT_NEAR(hero.sprite.getPosition().x, afterReturnX, 1.f) << "the held key moved the hero again";
    EXPECT_LT(hero.sprite.getPosition().x, rect.left) << "left of the pond";
    EXPECT_GT(hero.sprite.getPosition().x, start.x - 1.f);

    // Released and pressed again, the key walks the hero once more.
    game->Key(sf::Keyboard::D, false);
    game->Frames(2);
    game->Key(sf::Keyboard::D);
    const float x = hero.sprite.getPosition().x;
    game->Frames(10);
    EXPECT_GT(hero.sprite.getPosition().x, x + 50.f);
    game->Key(sf::Keyboard::D, false);
}

// The beat itself: for 0.4 s after the return nothing moves the hero, even a
// fresh press; then the controls answer again.
TEST_F(DeathZoneInGame, TheReturnBeatHoldsTheHeroForAboutHalfASecond) {
    const world::Trigger* zone = FirstDeathZone();
    ASSERT_NE(zone, nullptr);
    const sf::FloatRect rect = zone->shape.getGlobalBounds();
    player::Player& hero = player::GetPlayer();
    hero.sprite.setPosition(rect.left - 400.f, rect.top);
    hero.body.velocity = {0.f, 0.f};
    game->Frames(30);
    hero.safePosition = hero.sprite.getPosition();
    hero.sprite.setPosition(rect.left + rect.width / 2.f, rect.top + rect.height / 2.f);
    game->Frame();
    ASSERT_EQ(hero.life, 70);
    const sf::Vector2f back = hero.sprite.getPosition();
    game->Frames(10);
    game->Key(sf::Keyboard::A);  // a new press, inside the beat
    game->Frames(10);            // 1/3 s after the return
    EXPECT_NEAR(hero.sprite.getPosition().x, back.x, 0.5f);
    game->Frames(20);  // past 0.4 s: the A pressed after the return now walks
    EXPECT_LT(hero.sprite.getPosition().x, back.x - 50.f);
    game->Key(sf::Keyboard::A, false);
}

}  // namespace
