#include "Moves.hpp"

#include <cmath>

namespace autopilot {

namespace {

// Cloud jumps: a full jump (3.2 tiles), the cloud at its top, a second full
// jump: 6.4 tiles up; only for climbs a plain jump cannot make.
constexpr int kCloudMinRise = 4;       // cells
constexpr int kCloudMaxRise = 6;
constexpr int kCloudAcross = 4;        // cells sideways at most
constexpr int kFirstRiseCells = 3;     // cells the first jump climbs in its column

constexpr float kLinedUp = 14.f;       // px from the start point: go
constexpr float kArrived = 20.f;       // px from the landing x: stop steering
constexpr int kJumpHold = 32;          // frames: a full jump
constexpr int kClimbFrames = 6;        // frames of the second jump straight up before steering
constexpr int kLineUpFrames = 240;     // give up lining up after this long
constexpr int kManeuverFrames = 420;   // give up the whole maneuver after this long

}  // namespace

void RoomGrid::CloudLegs(Cell from, std::vector<Leg>& out) const {
    // the first jump goes straight up
    for (int k = 1; k <= kFirstRiseCells; ++k)
        if (!Open(from.c, from.r - k)) return;
    for (int rise = kCloudMinRise; rise <= kCloudMaxRise; ++rise)
        for (int dx = -kCloudAcross; dx <= kCloudAcross; ++dx) {
            const Cell to{from.c + dx, from.r - rise};
            if (!Standable(to.c, to.r)) continue;
            bool known = false;  // a plain move there is already planned
            for (const Leg& leg : out) known = known || leg.to == to;
            if (known) continue;
            // the second jump rises in the take-off column to above the landing, then across
            bool clear = true;
            for (int k = kFirstRiseCells + 1; k <= rise + 1 && clear; ++k) clear = Open(from.c, from.r - k);
            const int step = dx > 0 ? 1 : -1;
            for (int c = from.c + step; dx != 0 && c != to.c + step && clear; c += step) clear = Open(c, to.r - 1);
            if (clear) out.push_back({Move::CLOUD_JUMP, to, from});
        }
}

Maneuver::Maneuver(const RoomGrid& grid, Cell from, Leg leg)
    : startX_(grid.FeetOf(from).x), landX_(grid.FeetOf(leg.to).x) {}

Presses Maneuver::Steer(float x, float targetX) const {
    Presses p;
    const float dx = targetX - x;
    if (std::fabs(dx) > kArrived) (dx > 0.f ? p.right : p.left) = true;
    return p;
}

std::optional<Presses> Maneuver::Step(const nlohmann::json& hero) {
    const float x = hero["x"], vy = hero["vy"];
    const bool grounded = hero["contacts"][0].get<bool>();
    if (++frames_ > kManeuverFrames) return std::nullopt;
    ++phaseFrames_;
    const auto next = [&](Phase phase) {
        phase_ = phase;
        phaseFrames_ = 0;
    };
    Presses p;
    switch (phase_) {
    case Phase::LINE_UP:
        if (!grounded) return std::nullopt;  // knocked off: plan again
        if (std::fabs(x - startX_) > kLinedUp) {
            if (phaseFrames_ > kLineUpFrames) return std::nullopt;
            (startX_ > x ? p.right : p.left) = true;
            return p;
        }
        next(Phase::FIRST_JUMP);
        return p;  // a frame without the jump key: the next press is fresh
    case Phase::FIRST_JUMP:
        p.jump = phaseFrames_ <= kJumpHold;
        if (!grounded) wasAirborne_ = true;
        if (wasAirborne_ && vy >= 0.f) {
            // the top of the jump: a cloud under the feet
            p.jump = false;
            p.cloud = true;
            next(Phase::ON_CLOUD);
        } else if (wasAirborne_ && grounded) {
            return std::nullopt;  // landed somewhere without a cloud
        }
        return p;
    case Phase::ON_CLOUD:
        // one frame without the jump key, then the second jump
        if (phaseFrames_ == 1) return p;
        p.jump = true;
        wasAirborne_ = false;
        next(Phase::FLIGHT);
        return p;
    case Phase::FLIGHT: {
        // rise clear of the ledge before going over it
        if (phaseFrames_ > kClimbFrames) p = Steer(x, landX_);
        p.jump = phaseFrames_ <= kJumpHold;
        if (!grounded) wasAirborne_ = true;
        if (wasAirborne_ && grounded && vy >= 0.f) return std::nullopt;  // landed
        return p;
    }
    }
    return std::nullopt;
}

}  // namespace autopilot
