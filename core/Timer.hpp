#pragma once

namespace core {

// A countdown pair in seconds. It stops growing once it has reached its
// duration, so "run out" stays true until someone restarts it.
struct Timer {
    float elapsed = 0.f;   // s
    float duration = 0.f;  // s

    void Advance(float dt)
    {
        if (duration > elapsed) {
            elapsed += dt;
        }
    }
    [[nodiscard]] bool HasRunOut() const { return elapsed >= duration; }
    void Restart() { elapsed = 0.f; }
    // Counts as run out at once (cooldowns start this way: "ready").
    void Refill() { elapsed = duration; }
};

inline void AdvanceTimer(Timer& timer, float dt) { timer.Advance(dt); }
[[nodiscard]] inline bool HasTimerRunOut(const Timer& timer) { return timer.HasRunOut(); }

}  // namespace core
