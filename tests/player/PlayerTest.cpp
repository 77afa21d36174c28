// Creation of the hero, the state switch, the control switch with the
// safe-position rule, the death-zone setback and the drawing order.

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "HeroFixture.hpp"

namespace herotest {
namespace {

using player::PlayerInput;
using player::PlayerState;

class PlayerTest : public HeroTest {};

TEST_F(PlayerTest, FreshHeroFallsAtTheSpawnWithFullLifeAndReadyCooldowns)
{
    player::GetSaveData().potionCount = 3;
    auto fresh = std::make_unique<player::Player>();
    player::InitPlayerRecord(*fresh, {120.f, 340.f});
    EXPECT_EQ(fresh->body.state, PlayerState::FALL);
    EXPECT_TRUE(fresh->body.stateChanged);
    EXPECT_EQ(fresh->sprite.getPosition(), sf::Vector2f(120.f, 340.f));
    EXPECT_EQ(fresh->safePosition, sf::Vector2f(120.f, 340.f));
    EXPECT_EQ(fresh->life, 100);
    EXPECT_EQ(fresh->potions, 3) << "refilled from the save";
    EXPECT_TRUE(fresh->body.controlEnabled);
    EXPECT_TRUE(fresh->dashCooldown.HasRunOut());
    EXPECT_TRUE(fresh->attackCooldown.HasRunOut());
    EXPECT_TRUE(fresh->parryCooldown.HasRunOut());
    EXPECT_FLOAT_EQ(fresh->dashCooldown.duration, 0.7f);
    EXPECT_FLOAT_EQ(fresh->attackCooldown.duration, 0.3f);
    EXPECT_FLOAT_EQ(fresh->parryCooldown.duration, 0.5f);
    EXPECT_FLOAT_EQ(fresh->jumpBuffer.duration, 0.2f);
    EXPECT_FLOAT_EQ(fresh->regenDelay.duration, 15.f);
    EXPECT_EQ(fresh->sprite.getScale(), sf::Vector2f(3.f, 3.f));
    EXPECT_FALSE(fresh->isGodMode);
    // body box 80 x 180 standing on the feet point
    fresh->hitBox.setPosition(fresh->sprite.getPosition());
    const sf::FloatRect box = fresh->hitBox.getGlobalBounds();
    EXPECT_EQ(box, sf::FloatRect(80.f, 160.f, 80.f, 180.f));
}

TEST_F(PlayerTest, ShippedAnimDataFillsTheClipTableInStateOrder)
{
    // Only meaningful once the hero's AnimData file is built into Assets.
    if (!std::filesystem::exists("Assets/Sprites/Player/Hero1AnimData.txt")) {
        GTEST_SKIP() << "no hero AnimData file in this build";
    }
    auto fresh = std::make_unique<player::Player>();
    player::InitPlayerRecord(*fresh, {0.f, 0.f});
    ASSERT_GT(fresh->frameSize.x, 0);
    ASSERT_GT(fresh->frameSize.y, 0);
    for (int s = 0; s < player::kPlayerStateCount; ++s) {
        const core::AnimClip& clip = fresh->clips[s];
        EXPECT_GE(clip.frameCount, 1u) << "clip " << s;
        EXPECT_GE(clip.frameRate, 1u) << "clip " << s;
        EXPECT_EQ(clip.frameRect.top, s * fresh->frameSize.y) << "row of clip " << s;
        EXPECT_EQ(clip.textureSize, sf::Vector2u(0u, 0u)) << "the hero's frames never wrap";
        EXPECT_EQ(clip.sprite, &fresh->sprite);
    }
    for (auto s : {PlayerState::LIGHT_ATTACK_1, PlayerState::LIGHT_ATTACK_2, PlayerState::LIGHT_ATTACK_3,
                   PlayerState::HEAVY_ATTACK_HIT, PlayerState::JUMP_ATTACK_HIT}) {
        const int i = static_cast<int>(s);
        EXPECT_GE(fresh->damageFrames[i], 1) << i;
        EXPECT_LE(fresh->damageFrames[i], static_cast<int>(fresh->clips[i].frameCount)) << i;
    }
    EXPECT_EQ(fresh->damageFrames[static_cast<int>(PlayerState::IDLE)], 0);
    EXPECT_TRUE(fresh->clips[static_cast<int>(PlayerState::HEAVY_ATTACK_WAIT)].isLooping);
    EXPECT_FALSE(fresh->clips[static_cast<int>(PlayerState::REVIVE)].isLooping);
}

TEST_F(PlayerTest, StateSwitchRestartsTheClipAndClearsTheSwing)
{
    const int walk = static_cast<int>(PlayerState::WALK);
    hero->clips[walk].currentFrame = 3;
    hero->clips[walk].frameTimer = 0.05f;
    hero->clips[walk].isFinished = true;
    hero->body.hitLanded = true;
    hero->stateTimer.elapsed = 0.4f;
    player::SetPlayerState(*hero, PlayerState::WALK);
    EXPECT_EQ(hero->clips[walk].currentFrame, 0u);
    EXPECT_FLOAT_EQ(hero->clips[walk].frameTimer, 0.f);
    EXPECT_FALSE(hero->clips[walk].isFinished);
    EXPECT_FALSE(hero->body.hitLanded);
    EXPECT_FLOAT_EQ(hero->stateTimer.elapsed, 0.f);
    EXPECT_TRUE(hero->body.stateChanged);
}

TEST_F(PlayerTest, EnablingControlAfterAPauseTakesTheSafePositionOnlyOnGround)
{
    Settle();
    player::SetPlayerControl(*hero, true);  // the load's call: the spawn point
    EXPECT_EQ(hero->safePosition, Pos());

    // frozen in mid-air, freed again: the air is no safe place
    hero->sprite.setPosition(500.f, kFloorTop - 400.f);
    Step();
    player::SetPlayerControl(*hero, false);
    player::SetPlayerControl(*hero, true);
    EXPECT_EQ(hero->safePosition, sf::Vector2f(0.f, kFloorTop));

    // frozen and freed while standing: taken at once
    while (!Standing()) {
        Step();
    }
    hero->safePosition = {-1.f, -1.f};
    player::SetPlayerControl(*hero, true);
    EXPECT_EQ(hero->safePosition, sf::Vector2f(-1.f, -1.f)) << "already enabled: no refresh";
    player::SetPlayerControl(*hero, false);
    player::SetPlayerControl(*hero, true);
    EXPECT_EQ(hero->safePosition, sf::Vector2f(500.f, kFloorTop));
}

// The game's death-zone step, as the scene runs it after the hero's update:
// each zone met costs 30 life and, while life is left, puts the hero back at
// its safe position.
void ApplyDeathZones(player::Player& hero, const std::vector<world::Trigger>& triggers)
{
    const sf::FloatRect box = player::GetPlayerHitBoxBounds(hero);
    for (const world::Trigger& t : triggers) {
        if (t.name == "DeathZone" && t.shape.getGlobalBounds().intersects(box)) {
            hero.life -= 30;
            if (hero.life > 0) {
                hero.sprite.setPosition(hero.safePosition);
            }
        }
    }
}

TEST_F(PlayerTest, DeathZoneCostsThirtyLifeAndPutsTheHeroBackOnTheGround)
{
    // ground up to x = 600, a pit with a death zone at its bottom, ground again far right
    boxes.clear();
    boxes.push_back(MakeBox(-2000.f, kFloorTop, 2600.f, 500.f));
    boxes.push_back(MakeBox(1400.f, kFloorTop, 2000.f, 500.f));
    triggers.push_back(MakeTrigger("DeathZone", 600.f, kFloorTop + 300.f, 800.f, 200.f));
    Settle();
    player::SetPlayerControl(*hero, true);

    // the game enables control every free frame; the hero walks into the pit
    PlayerInput right;
    right.right = true;
    int frames = 0;
    while (hero->life == 100 && frames < 600) {
        player::SetPlayerControl(*hero, true);
        Step(right);
        ApplyDeathZones(*hero, triggers);
        ++frames;
    }
    ASSERT_EQ(hero->life, 70);
    EXPECT_FLOAT_EQ(Pos().y, kFloorTop) << "back on the ground";
    EXPECT_LT(Pos().x, 600.f + 28.f) << "on the near side of the pit";

    // standing still there, it loses nothing more
    for (int i = 0; i < 120; ++i) {
        player::SetPlayerControl(*hero, true);
        Step();
        ApplyDeathZones(*hero, triggers);
    }
    EXPECT_EQ(hero->life, 70);
    EXPECT_TRUE(Standing());
}

TEST_F(PlayerTest, SafePositionIsNeverTakenInsideADeathZone)
{
    // spikes lying on the ground
    triggers.push_back(MakeTrigger("DeathZone", 300.f, kFloorTop - 50.f, 200.f, 50.f));
    Settle();
    player::SetPlayerControl(*hero, true);
    hero->sprite.setPosition(400.f, kFloorTop);
    hero->safePositionTimer.Refill();  // would record at once
    Step();
    EXPECT_EQ(hero->safePosition, sf::Vector2f(0.f, kFloorTop));
    player::SetPlayerControl(*hero, false);
    player::SetPlayerControl(*hero, true);
    EXPECT_EQ(hero->safePosition, sf::Vector2f(0.f, kFloorTop));
}

TEST_F(PlayerTest, MouseAndPadRequestsFollowTheState)
{
    Settle();
    struct Case {
        PlayerState state;
        bool attack;
        bool combo;
        bool air;
    };
    const Case cases[] = {
        {PlayerState::IDLE, true, false, false},           {PlayerState::WALK, true, false, false},
        {PlayerState::RUN, true, false, false},            {PlayerState::TAKE_DAMAGE, true, false, false},
        {PlayerState::PARRY, true, false, false},          {PlayerState::LIGHT_ATTACK_2, false, true, false},
        {PlayerState::JUMP, false, false, true},           {PlayerState::FALL, false, false, true},
        {PlayerState::DASH, false, false, false},          {PlayerState::HEAVY_ATTACK_WAIT, false, false, false},
    };
    for (const Case& c : cases) {
        for (bool pad : {false, true}) {
            hero->body = player::PlayerBody{};
            hero->body.state = c.state;
            if (pad) {
                player::OnPlayerPadButton(*hero, 2, {});
                player::OnPlayerPadButton(*hero, 3, {});
            } else {
                player::OnPlayerMouseButton(*hero, sf::Mouse::Left);
                player::OnPlayerMouseButton(*hero, sf::Mouse::Right);
            }
            EXPECT_EQ(hero->body.attackRequested, c.attack) << static_cast<int>(c.state) << " pad " << pad;
            EXPECT_EQ(hero->body.comboRequested, c.combo) << static_cast<int>(c.state) << " pad " << pad;
            EXPECT_EQ(hero->body.airAttackRequested, c.air) << static_cast<int>(c.state) << " pad " << pad;
        }
    }
    // nothing without control
    hero->body = player::PlayerBody{};
    hero->body.controlEnabled = false;
    player::OnPlayerMouseButton(*hero, sf::Mouse::Left);
    player::OnPlayerPadButton(*hero, 0, {});
    EXPECT_FALSE(hero->body.attackRequested);
    EXPECT_FALSE(hero->body.jumpRequested);
}

TEST_F(PlayerTest, PadJumpAndDashFollowTheirConditions)
{
    Settle();
    PlayerInput down;
    down.down = true;
    player::OnPlayerPadButton(*hero, 0, down);
    EXPECT_FALSE(hero->body.jumpRequested) << "down held: a drop";
    player::OnPlayerPadButton(*hero, 0, {});
    EXPECT_TRUE(hero->body.jumpRequested);

    hero->body.jumpRequested = false;
    player::OnPlayerPadMoved(*hero, sf::Joystick::Z, -50.f);
    EXPECT_FALSE(hero->body.dashRequested) << "no dash ability";
    player::GetSaveData().canDash = 1;
    player::OnPlayerPadMoved(*hero, sf::Joystick::Z, -50.f);
    EXPECT_TRUE(hero->body.dashRequested);
    player::OnPlayerPadButton(*hero, 0, {});
    EXPECT_FALSE(hero->body.jumpRequested) << "no pad jump while a dash is asked for";
}

TEST_F(PlayerTest, DebugViewAddsTheBoxesOnTopOfTheHero)
{
    // Draw into a small texture around the hero: with the debug view off the
    // hit box's translucent white must not show, with it on it must.
    sf::RenderTexture canvas;
    ASSERT_TRUE(canvas.create(200, 240));
    sf::View view({-100.f, kFloorTop - 220.f, 200.f, 240.f});
    canvas.setView(view);
    hero->sprite.setTextureRect({0, 0, 0, 0});  // no art: look at the boxes alone

    canvas.clear(sf::Color::Black);
    player::DrawPlayer(*hero, canvas, false);
    canvas.display();
    sf::Image plain = canvas.getTexture().copyToImage();

    canvas.clear(sf::Color::Black);
    player::DrawPlayer(*hero, canvas, true);
    canvas.display();
    sf::Image debug = canvas.getTexture().copyToImage();

    const unsigned x = 100;  // the hero's centre line
    const unsigned y = 140;  // middle of the body
    EXPECT_EQ(plain.getPixel(x, y), sf::Color::Black);
    EXPECT_NE(debug.getPixel(x, y), sf::Color::Black);
}

// After a hit the drawn hero blinks for as long as it cannot be hurt: frame
// by frame its picture alternates between full and faded, and it is drawn
// whole again once the invulnerability is over (and never faded before it).
TEST_F(PlayerTest, AHurtHeroBlinksWhileItCannotBeHurtAgain)
{
    sf::RenderTexture canvas;
    ASSERT_TRUE(canvas.create(200, 240));
    canvas.setView(sf::View({-100.f, kFloorTop - 220.f, 200.f, 240.f}));
    // a plain white picture instead of the art: its drawn brightness is the
    // sprite's alpha over the black background
    sf::Image white;
    white.create(16, 16, sf::Color::White);
    sf::Texture texture;
    ASSERT_TRUE(texture.loadFromImage(white));
    Settle();
    const auto drawnBrightness = [&] {
        hero->sprite.setTexture(texture, true);
        hero->sprite.setOrigin(8.f, 16.f);  // feet at the bottom centre
        canvas.clear(sf::Color::Black);
        player::DrawPlayer(*hero, canvas, false);
        canvas.display();
        return static_cast<int>(canvas.getTexture().copyToImage().getPixel(100, 200).r);
    };
    const int full = drawnBrightness();
    ASSERT_EQ(full, 255);

    ASSERT_TRUE(player::TryDamagePlayer(*hero, 10));
    int faded = 0;
    int shown = 0;
    int changes = 0;
    int last = full;
    int frames = 0;
    while (player::IsPlayerInvulnerable(*hero) && frames < 120) {
        const int now = drawnBrightness();
        EXPECT_TRUE(now == full || now < full / 2) << "frame " << frames << ": " << now;
        (now == full ? shown : faded) += 1;
        changes += now != last ? 1 : 0;
        last = now;
        Step();
        ++frames;
    }
    EXPECT_NEAR(static_cast<float>(frames) * kDt, player::kInvulnerabilityTime, 2.f * kDt);
    EXPECT_GE(faded, frames / 3);
    EXPECT_GE(shown, frames / 3);
    // one change every half period of the blink
    const int halfPeriods = static_cast<int>(player::kInvulnerabilityTime / (0.5f * player::kInvulnerabilityBlinkPeriod));
    EXPECT_GE(changes, halfPeriods - 2);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(drawnBrightness(), full) << "whole again " << i << " frames after";
        Step();
    }
}

}  // namespace
}  // namespace herotest

namespace herotest {
namespace {

using player::PlayerState;

class PlayerSoundTest : public HeroTest {
protected:
    void SetUp() override
    {
        HeroTest::SetUp();
        if (!hero->hurtSound.buffer || !hero->footstepSound.buffer || !hero->lightAttackSound.buffer) {
            GTEST_SKIP() << "the hero's sounds are not built into Assets";
        }
    }
};

TEST_F(PlayerSoundTest, HurtSoundIsNotStartedAgainWhileOneIsPlaying)
{
    player::SetPlayerState(*hero, PlayerState::TAKE_DAMAGE);
    ASSERT_EQ(hero->hurtSound.count(), 1);
    const sf::Time before = hero->hurtSound.sounds[0]->getPlayingOffset();
    player::SetPlayerState(*hero, PlayerState::TAKE_DAMAGE);
    EXPECT_EQ(hero->hurtSound.count(), 1);
    EXPECT_GE(hero->hurtSound.sounds[0]->getPlayingOffset(), before) << "not restarted either";
}

// Whether a hit sounds must not hang on the voice's real-time end: a runner
// playing far faster than the clock (or slower, under load) would hear
// different hits and write a different trace of the same run.
TEST_F(PlayerSoundTest, HurtSoundFollowsGameTimeNotTheVoicesEnd)
{
    Settle();
    const auto hits = [&](bool voiceEndsAtOnce) {
        std::vector<bool> sounded;
        hero->hurtSoundGuard.Refill();
        for (int hit = 0; hit < 3; ++hit) {
            core::ClearStartedSounds();
            player::SetPlayerState(*hero, PlayerState::TAKE_DAMAGE);
            sounded.push_back(!core::GetStartedSounds().empty());
            if (voiceEndsAtOnce)
                for (auto& voice : hero->hurtSound.sounds) voice->stop();
            // the second hit comes 0.1 s later, the third after the sound's length
            Steps(hit == 0 ? 6 : 30);
        }
        return sounded;
    };
    const std::vector<bool> played = hits(false);
    EXPECT_EQ(played, (std::vector<bool>{true, false, true})) << "a hit inside the sound's length is silent";
    EXPECT_EQ(hits(true), played) << "the same, though the voice ended early in real time";
}

TEST_F(PlayerSoundTest, EntrySoundsKeepOneVoicePerPool)
{
    for (int i = 0; i < 3; ++i) {
        player::SetPlayerState(*hero, PlayerState::LIGHT_ATTACK_1);
        player::SetPlayerState(*hero, PlayerState::DASH);
        player::SetPlayerState(*hero, PlayerState::PARRY);
    }
    EXPECT_EQ(hero->lightAttackSound.count(), 1);
    EXPECT_EQ(hero->dashSound.count(), 1);
    EXPECT_EQ(hero->parrySound.count(), 1);
    player::SetPlayerState(*hero, PlayerState::IDLE);
    EXPECT_EQ(hero->heavyAttackSound.count(), 0) << "IDLE has no entry sound";
}

TEST_F(PlayerSoundTest, FootstepsOnTheThirdAndEighthFrameOfEachWalkCycle)
{
    UseTestClips(10, 10);  // 10 frames of 0.1 s
    Settle();
    player::PlayerInput right;
    right.right = true;
    int steps = 0;
    int lastCount = 0;
    std::vector<int> stepFrames;
    for (int i = 0; i < 130; ++i) {  // two cycles of one second
        const int n = player::GetPlayerFrameNumber(*hero);
        Step(right);
        // a new step shows as the pool growing; an older step ending in the
        // same frame could hide one, so at least 3 of the 4 are asked for
        const int count = hero->footstepSound.count();
        if (count > lastCount) {
            ++steps;
            stepFrames.push_back(n);
        }
        lastCount = count;
    }
    ASSERT_GE(steps, 3);
    for (int n : stepFrames) {
        EXPECT_TRUE(n == 3 || n == 8) << "step on frame " << n;
    }
}

}  // namespace
}  // namespace herotest

namespace herotest {
namespace {

// A ledge whose right edge is at x = 0: the body (80 px wide, centred on the
// feet point) is fully supported only while the feet stay 40 px or more left
// of the edge, although the bottom sensor still finds ground further out.
class LedgeSafePosition : public HeroTest {
protected:
    void SetUp() override
    {
        HeroTest::SetUp();
        boxes.clear();
        boxes.push_back(MakeBox(-5000.f, kFloorTop, 5000.f, 500.f));
    }
};

TEST_F(LedgeSafePosition, TakenOnlyWithGroundUnderTheWholeBody)
{
    struct Case {
        float feetX;
        bool taken;
    };
    const Case cases[] = {{-300.f, true}, {-41.f, true}, {-20.f, false}, {-1.f, false}};
    for (const Case& c : cases) {
        hero->sprite.setPosition(c.feetX, kFloorTop);
        hero->body.velocity = {0.f, 0.f};
        Step();
        ASSERT_TRUE(Standing()) << c.feetX;
        hero->safePosition = {12345.f, 0.f};
        hero->safePositionTimer.Refill();  // would record at once
        hero->sprite.setPosition(c.feetX, kFloorTop);
        Step();
        if (c.taken) {
            EXPECT_FLOAT_EQ(hero->safePosition.x, c.feetX) << "feet at " << c.feetX;
        } else {
            EXPECT_FLOAT_EQ(hero->safePosition.x, 12345.f) << "feet at " << c.feetX << ": half over the pit";
        }
    }
}

}  // namespace
}  // namespace herotest
