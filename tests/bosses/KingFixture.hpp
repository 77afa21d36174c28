#pragma once
// A King built from a known AnimData description (no files needed), standing
// on the floor of a wide arena zone, with his rolls scripted by the test.

#include <SFML/Audio.hpp>
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "enemies/Enemies.hpp"
#include "enemies/King.hpp"
#include "world/Room.hpp"

namespace kingfix {

inline constexpr int kArena = 7;
inline constexpr float kFloorY = 1000.f;
inline constexpr float kArenaLeft = 0.f;
inline constexpr float kArenaWidth = 4000.f;
inline constexpr float kArenaHeight = 800.f;
inline constexpr float kDt = 1.f / 60.f;

// Frames 120 x 100: the body is 60 x 140 (w = 60, as in the King's own notes).
inline enemies::KingAnimData KingData()
{
    enemies::KingAnimData data;
    data.frameSize = {120, 100};
    data.firstFrame = {0, 0};
    data.frameCounts = {6, 16, 8, 6, 9, 8};
    data.frameRates = {6, 12, 12, 10, 10, 8};
    data.attackDamageFrame = 5;
    data.dashFrame = 3;
    data.jumpFrame = 3;
    data.fallFrame = 5;
    data.jumpDamageFrame = 7;
    return data;
}

inline void MakeArena()
{
    world::room.emplace();
    world::EnemyContainer zone;
    zone.id = kArena;
    zone.shape.setPosition(kArenaLeft, kFloorY - kArenaHeight);
    zone.shape.setSize({kArenaWidth, kArenaHeight});
    world::room->enemyContainers.push_back(zone);
}

// Rolls handed out in order; running out is a test fault.
class ScriptedRolls {
public:
    ScriptedRolls()
    {
        enemies::SetKingRandomSource([this] {
            if (rolls_.empty()) {
                ADD_FAILURE() << "the King asked for more rolls than scripted";
                return 0;
            }
            const int r = rolls_.front();
            rolls_.pop_front();
            ++used_;
            return r;
        });
    }
    ~ScriptedRolls() { enemies::SetKingRandomSource({}); }
    ScriptedRolls(const ScriptedRolls&) = delete;
    ScriptedRolls& operator=(const ScriptedRolls&) = delete;

    void Push(std::initializer_list<int> rolls) { rolls_.insert(rolls_.end(), rolls); }
    [[nodiscard]] bool Empty() const { return rolls_.empty(); }
    [[nodiscard]] int Used() const { return used_; }

private:
    std::deque<int> rolls_;
    int used_ = 0;
};

inline enemies::King& AddKingAt(float x, bool facingRight = false)
{
    enemies::King& king = enemies::AddKingFromData({x, kFloorY}, kArena, KingData(), /*loadSounds=*/false);
    king.body.sprite.setScale(facingRight ? -enemies::kKingScale : enemies::kKingScale, enemies::kKingScale);
    return king;
}

// The hero's target point (hit-box centre) for a hero whose feet are at x.
inline sf::Vector2f HeroAt(float x) { return {x, kFloorY - 90.f}; }

// Puts the King in `state` showing 1-based frame `frameNumber`.
inline void Show(enemies::King& king, enemies::KingState state, int frameNumber)
{
    enemies::EnterKingState(king, state);
    king.clips[static_cast<int>(state)].currentFrame = static_cast<unsigned>(frameNumber - 1);
}

// A second of silence made in memory, so that a pool has instances to count
// without any sound file.
inline void GiveFakeSound(core::SoundArray& pool, bool loop)
{
    pool.buffer = std::make_unique<sf::SoundBuffer>();
    const std::vector<sf::Int16> silence(44100, 0);
    ASSERT_TRUE(pool.buffer->loadFromSamples(silence.data(), silence.size(), 1, 44100));
    pool.loop = loop;
}

// The music as AddKingEnemy starts it, from the fake sound.
inline void StartFakeMusic(enemies::King& king)
{
    GiveFakeSound(king.music, /*loop=*/true);
    king.music.type = core::SoundType::SOUND_MUSIC;
    core::CreateSoundArray(king.music, false);
}

}  // namespace kingfix
