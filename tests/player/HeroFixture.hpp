#pragma once
// A hero on a flat fixture room, stepped frame by frame at dt = 1/60 without
// a window. The clip table is set by the fixture, not read from the shipped
// AnimData file, so the state-machine tests do not depend on the art.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "player/Player.hpp"
#include "ui/SettingsFiles.hpp"
#include "world/Room.hpp"

namespace herotest {

inline constexpr float kDt = 1.f / 60.f;
inline constexpr float kFloorTop = 1000.f;

// Key bindings used by every test.
inline constexpr sf::Keyboard::Key kLeftKey = sf::Keyboard::Q;
inline constexpr sf::Keyboard::Key kRightKey = sf::Keyboard::D;
inline constexpr sf::Keyboard::Key kDownKey = sf::Keyboard::S;
inline constexpr sf::Keyboard::Key kJumpKey = sf::Keyboard::Space;
inline constexpr sf::Keyboard::Key kParryKey = sf::Keyboard::R;
inline constexpr sf::Keyboard::Key kDashKey = sf::Keyboard::LShift;
inline constexpr sf::Keyboard::Key kInteractKey = sf::Keyboard::E;
inline constexpr sf::Keyboard::Key kHealKey = sf::Keyboard::F;
inline constexpr sf::Keyboard::Key kCloudKey = sf::Keyboard::C;

inline world::CollisionBox MakeBox(float left, float top, float width, float height, int kind = 0)
{
    world::CollisionBox box;
    box.shape.setSize({width, height});
    box.shape.setPosition(left, top);
    box.kind = kind;
    box.isActive = true;
    return box;
}

inline world::Trigger MakeTrigger(const char* name, float left, float top, float width, float height)
{
    world::Trigger trigger;
    trigger.name = name;
    trigger.shape.setSize({width, height});
    trigger.shape.setPosition(left, top);
    return trigger;
}

class HeroTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::keyBindings = core::KeyBindings{kLeftKey, kRightKey, kDownKey, kJumpKey, kParryKey,
                                          kDashKey, kInteractKey, kHealKey, kCloudKey};
        player::GetSaveData() = player::SaveData{};
        // a wide floor whose top is at kFloorTop
        boxes.push_back(MakeBox(-20000.f, kFloorTop, 40000.f, 500.f));
        hero = std::make_unique<player::Player>();
        player::InitPlayerRecord(*hero, {0.f, kFloorTop});
        UseTestClips();
    }

    // Every clip: 4 frames at 10 fps; attacks hurt on frame 2; the heavy
    // preparation and the revive are 4 frames too.
    void UseTestClips(unsigned frames = 4, unsigned rate = 10, int damageFrame = 2)
    {
        hero->frameSize = {96, 80};
        for (int s = 0; s < player::kPlayerStateCount; ++s) {
            core::AnimClip clip;
            clip.sprite = &hero->sprite;
            clip.frameCount = frames;
            clip.frameRate = rate;
            clip.frameRect = {0, s * 80, 96, 80};
            const auto state = static_cast<player::PlayerState>(s);
            clip.isLooping = state == player::PlayerState::IDLE || state == player::PlayerState::WALK ||
                             state == player::PlayerState::DASH || state == player::PlayerState::RUN ||
                             state == player::PlayerState::FALL ||
                             state == player::PlayerState::HEAVY_ATTACK_WAIT;
            hero->clips[s] = clip;
        }
        hero->clips[static_cast<int>(player::PlayerState::TAKE_DAMAGE)].frameCount = 1;
        for (auto s : {player::PlayerState::LIGHT_ATTACK_1, player::PlayerState::LIGHT_ATTACK_2,
                       player::PlayerState::LIGHT_ATTACK_3, player::PlayerState::HEAVY_ATTACK_HIT,
                       player::PlayerState::JUMP_ATTACK_HIT}) {
            hero->damageFrames[static_cast<int>(s)] = damageFrame;
        }
    }

    player::PlayerWorld World() { return player::PlayerWorld{boxes, triggers}; }

    void Step(const player::PlayerInput& input = {}) { player::StepPlayer(*hero, input, World(), kDt); }
    void Steps(int frames, const player::PlayerInput& input = {})
    {
        for (int i = 0; i < frames; ++i) {
            Step(input);
        }
    }
    // Lets the fresh hero (created in FALL) land and settle in IDLE.
    void Settle()
    {
        Steps(3);
        ASSERT_EQ(hero->body.state, player::PlayerState::IDLE);
    }
    void Press(sf::Keyboard::Key key, const player::PlayerInput& held = {})
    {
        player::OnPlayerKeyPressed(*hero, key, held);
    }

    player::PlayerState State() const { return hero->body.state; }
    sf::Vector2f Pos() const { return hero->sprite.getPosition(); }
    bool Standing() const { return hero->body.contacts[player::Sensor::SENSOR_BOTTOM]; }

    std::vector<world::CollisionBox> boxes;
    std::vector<world::Trigger> triggers;
    std::unique_ptr<player::Player> hero;
};

}  // namespace herotest
