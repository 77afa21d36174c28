#pragma once
// The moves of the run and the cloud: the legs the room grid plans with
// them, and the maneuver that flies one such leg frame by frame from the
// game's state (each phase waits for what the hero actually does: the dash
// turning into a run, the apex of the jump, the landing).
#include "RoomGrid.hpp"

#include <nlohmann/json.hpp>

#include <optional>

namespace autopilot {

// The keys a maneuver holds this frame, and its taps.
struct Presses {
    bool left = false;
    bool right = false;
    bool jump = false;      // held: a fresh press after a frame without it
    bool dashHeld = false;  // held: its press starts the dash, holding it on runs
    bool cloud = false;     // one tap
};

class Maneuver {
public:
    // `leg` is a RUN_JUMP or CLOUD_JUMP leaving `from`.
    Maneuver(const RoomGrid& grid, Cell from, Leg leg);
    // The presses for this frame from the hero's trace, or nullopt when the
    // maneuver is over (landed, or given up: the planner takes over again).
    std::optional<Presses> Step(const nlohmann::json& hero);

private:
    enum class Phase { LINE_UP, SPEED_UP, FIRST_JUMP, ON_CLOUD, FLIGHT };
    Presses Steer(float x, float targetX) const;

    Move move_;
    int dir_ = 1;           // +1 right, -1 left
    float startX_ = 0.f;    // px: where the maneuver begins (runway start, cloud take-off)
    float takeOffX_ = 0.f;  // px: a run jump leaves the ground once past this
    float landX_ = 0.f;     // px: the landing cell's centre
    Phase phase_ = Phase::LINE_UP;
    int frames_ = 0;        // in the maneuver
    int phaseFrames_ = 0;   // in the phase
    bool wasAirborne_ = false;
};

}  // namespace autopilot
