#pragma once
// The cloud's move: the legs the room grid plans with it (RoomGrid::
// CloudLegs), and the maneuver that flies one such leg frame by frame from
// the game's state (each phase waits for what the hero actually does: the
// take-off, the top of the jump, the cloud underfoot, the landing).
#include "RoomGrid.hpp"

#include <nlohmann/json.hpp>

#include <optional>

namespace autopilot {

// The keys a maneuver holds this frame, and its taps.
struct Presses {
    bool left = false;
    bool right = false;
    bool jump = false;   // held: a fresh press after a frame without it
    bool cloud = false;  // one tap
};

class Maneuver {
public:
    // `leg` is a CLOUD_JUMP leaving `from`.
    Maneuver(const RoomGrid& grid, Cell from, Leg leg);
    // The presses for this frame from the hero's trace, or nullopt when the
    // maneuver is over (landed, or given up: the planner takes over again).
    std::optional<Presses> Step(const nlohmann::json& hero);

private:
    enum class Phase { LINE_UP, FIRST_JUMP, ON_CLOUD, FLIGHT };
    Presses Steer(float x, float targetX) const;

    float startX_ = 0.f;    // px: the take-off cell's centre
    float landX_ = 0.f;     // px: the landing cell's centre
    Phase phase_ = Phase::LINE_UP;
    int frames_ = 0;        // in the maneuver
    int phaseFrames_ = 0;   // in the phase
    bool wasAirborne_ = false;
};

}  // namespace autopilot
