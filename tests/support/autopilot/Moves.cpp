#include "Moves.hpp"

#include <cmath>

namespace autopilot {

namespace {

// Run jumps (run at 19.8 px per frame, 62 frames back to the take-off level:
// 12.8 tiles) with margins: the hero leaves the edge cell's centre region and
// lands on a cell's centre.
constexpr int kRunJumpMinAcross = 6;   // cells; shorter gaps a walking jump crosses
constexpr int kRunJumpMaxRise = 1;     // cells above the take-off
constexpr int kRunJumpMaxFall = 3;     // cells below it
constexpr int kRunJumpAcrossUp = 10;   // cells at +1 row
constexpr int kRunJumpAcrossLevel = 11;
constexpr int kRunJumpAcrossDown = 12;
constexpr int kRunwayCells = 6;        // flat cells behind the edge: the dash (420 px) and some run
constexpr int kMinRunwayCells = 5;
// Cloud jumps: a full jump (3.2 tiles), the cloud at its top, a second full
// jump: 6.4 tiles up; only for climbs a plain jump cannot make.
constexpr int kCloudMinRise = 4;       // cells
constexpr int kCloudMaxRise = 6;
constexpr int kCloudAcross = 4;        // cells sideways at most
constexpr int kFirstRiseCells = 3;     // cells the first jump climbs in its column

constexpr float kLinedUp = 14.f;       // px from the start point: go
constexpr float kArrived = 20.f;       // px from the landing x: stop steering
constexpr float kEdgeInside = 12.f;    // px: the feet lose the ground about 10 px before the centre passes the edge
constexpr int kJumpHold = 32;          // frames: a full jump
constexpr int kLineUpFrames = 240;     // give up lining up after this long
constexpr int kManeuverFrames = 420;   // give up the whole maneuver after this long
constexpr int kHeroRun = 3;            // player::PlayerState::RUN

}  // namespace

void RoomGrid::AbilityLegs(Cell from, std::vector<Leg>& out) const {
    if (abilities_.run) {
        for (int dir : {-1, 1}) {
            // an edge: the next cell is open air over no floor at this height
            if (!Open(from.c + dir, from.r) || Standable(from.c + dir, from.r)) continue;
            int runway = 0;
            while (runway < kRunwayCells && Standable(from.c - dir * (runway + 1), from.r)) ++runway;
            if (runway < kMinRunwayCells) continue;
            for (int rise = -kRunJumpMaxFall; rise <= kRunJumpMaxRise; ++rise) {
                const int across = rise > 0 ? kRunJumpAcrossUp : rise == 0 ? kRunJumpAcrossLevel : kRunJumpAcrossDown;
                for (int d = kRunJumpMinAcross; d <= across; ++d) {
                    const Cell to{from.c + dir * d, from.r - rise};
                    if (!Standable(to.c, to.r)) continue;
                    // the flight: the body fits a cell above the higher end all the way
                    bool clear = true;
                    const int flightRow = std::min(from.r, to.r) - 1;
                    for (int k = 1; k < d && clear; ++k) clear = Open(from.c + dir * k, flightRow);
                    if (clear) out.push_back({Move::RUN_JUMP, to});
                }
            }
        }
    }
    if (abilities_.cloud) {
        // the first jump goes straight up
        bool column = true;
        for (int k = 1; k <= kFirstRiseCells && column; ++k) column = Open(from.c, from.r - k);
        if (!column) return;
        for (int rise = kCloudMinRise; rise <= kCloudMaxRise; ++rise)
            for (int dx = -kCloudAcross; dx <= kCloudAcross; ++dx) {
                const Cell to{from.c + dx, from.r - rise};
                if (!Standable(to.c, to.r)) continue;
                // the second jump rises in the take-off column to above the landing, then across
                bool clear = true;
                for (int k = kFirstRiseCells + 1; k <= rise + 1 && clear; ++k) clear = Open(from.c, from.r - k);
                const int step = dx > 0 ? 1 : -1;
                for (int c = from.c + step; dx != 0 && c != to.c + step && clear; c += step) clear = Open(c, to.r - 1);
                if (clear) out.push_back({Move::CLOUD_JUMP, to});
            }
    }
}

Maneuver::Maneuver(const RoomGrid& grid, Cell from, Leg leg) : move_(leg.move) {
    const float tile = grid.Tile();
    const float fromX = grid.FeetOf(from).x;
    landX_ = grid.FeetOf(leg.to).x;
    dir_ = leg.to.c > from.c ? 1 : leg.to.c < from.c ? -1 : 1;
    if (move_ == Move::RUN_JUMP) {
        int runway = 0;
        while (runway < kRunwayCells && grid.Standable(from.c - dir_ * (runway + 1), from.r)) ++runway;
        startX_ = fromX - static_cast<float>(dir_ * runway) * tile;
        // the edge cell's far side, a little inside
        takeOffX_ = fromX + static_cast<float>(dir_) * (tile / 2.f - kEdgeInside);
    } else {
        startX_ = fromX;
    }
}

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
        next(move_ == Move::RUN_JUMP ? Phase::SPEED_UP : Phase::FIRST_JUMP);
        if (move_ == Move::RUN_JUMP) {
            // face the gap first: the dash goes the way the hero faces
            (dir_ > 0 ? p.right : p.left) = true;
            return p;
        }
        return p;  // a frame without the jump key: the next press is fresh
    case Phase::SPEED_UP:
        (dir_ > 0 ? p.right : p.left) = true;
        p.dashHeld = true;
        if (!grounded) {
            next(Phase::FLIGHT);  // ran off the edge: fly it out
            return p;
        }
        // the press acts in the next frame, from where the hero stands now:
        // jump when the next frame's step would leave the ground
        if (hero["state"].get<int>() == kHeroRun &&
            static_cast<float>(dir_) * (x + hero["vx"].get<float>() - takeOffX_) >= 0.f) {
            p.jump = true;
            next(Phase::FLIGHT);
        }
        return p;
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
        if (move_ == Move::RUN_JUMP) {
            (dir_ > 0 ? p.right : p.left) = true;
            p.dashHeld = true;
        } else {
            // rise clear of the ledge before going over it
            if (phaseFrames_ > 6) p = Steer(x, landX_);
        }
        p.jump = phaseFrames_ <= kJumpHold;
        if (!grounded) wasAirborne_ = true;
        if (wasAirborne_ && grounded && vy >= 0.f) return std::nullopt;  // landed: the run stops with the key
        return p;
    }
    }
    return std::nullopt;
}

}  // namespace autopilot
