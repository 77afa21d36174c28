#pragma once
// A Goddess built from a known AnimData description (no file needed), her
// home in the middle of an open arena, with her random draws scripted by the
// test.

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>

#include "enemies/Enemies.hpp"
#include "enemies/Goddess.hpp"
#include "world/Room.hpp"

namespace goddessfix {

inline constexpr float kDt = 1.f / 60.f;
inline const sf::Vector2f kHome{2000.f, 1000.f};

// Body frames 100 x 80 (a body 300 x 240 px on screen). The whip hurts on
// frame 4, so the beam stands on frame 6 of the 8-frame lightning.
inline enemies::GoddessAnimData GoddessData()
{
    enemies::GoddessAnimData data;
    data.bodyFrameSize = {100, 80};
    data.bodyFrameCounts = {6, 8, 7, 6, 7, 0};
    data.bodyFrameRates = {8, 10, 10, 10, 10, 0};
    data.damageFrames = {0, 5, 5, 4, 4, 0};
    data.wings = {{100, 80}, 8, 10};
    data.whip = {{160, 70}, 7, 10};
    data.beam = {{40, 120}, 6, 12};
    data.orbs = {{20, 20}, 6, 10};
    data.band = {{200, 20}, 4, 12};
    return data;
}

// Draws handed out in order; running out is a test fault.
class ScriptedDraws {
public:
    ScriptedDraws()
    {
        enemies::SetGoddessRandomSource([this] {
            if (draws_.empty()) {
                ADD_FAILURE() << "the Goddess asked for more draws than scripted";
                return 0;
            }
            const int r = draws_.front();
            draws_.pop_front();
            return r;
        });
    }
    ~ScriptedDraws() { enemies::SetGoddessRandomSource({}); }
    ScriptedDraws(const ScriptedDraws&) = delete;
    ScriptedDraws& operator=(const ScriptedDraws&) = delete;

    void Push(std::initializer_list<int> draws) { draws_.insert(draws_.end(), draws); }
    // Every later draw returns `value` (long runs where the draws do not matter).
    void PushMany(int count, int value) { draws_.insert(draws_.end(), static_cast<std::size_t>(count), value); }
    [[nodiscard]] bool Empty() const { return draws_.empty(); }
    [[nodiscard]] std::size_t Left() const { return draws_.size(); }
    void Clear() { draws_.clear(); }

private:
    std::deque<int> draws_;
};

inline enemies::Goddess& AddGoddessAtHome()
{
    return enemies::AddGoddessFromData(kHome, 0, GoddessData(), /*loadMusic=*/false);
}

// Puts her in `state` showing 1-based body frame `frameNumber`, the approach
// glide (if any) already over.
inline void Show(enemies::Goddess& g, enemies::GoddessState state, int frameNumber)
{
    enemies::EnterGoddessState(g, state);
    const int s = static_cast<int>(state);
    g.bodyClips[s].currentFrame = static_cast<unsigned>(frameNumber - 1);
    g.stateTweens[s].isStarted = true;
    g.stateTweens[s].duration = 1.f;
    g.stateTweens[s].elapsed = 1.f;
}

}  // namespace goddessfix
