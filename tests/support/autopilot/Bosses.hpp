#pragma once
// The autopilot's boss fights: while a living boss shares the room with the
// hero, the scripted boss fighter (tests/support/fighter) decides the
// presses instead of the route planner.
#include <memory>
#include <optional>

namespace autopilot {

// One frame of the fighter's presses, in the autopilot's terms.
struct FightPresses {
    bool left = false;
    bool right = false;
    bool attack = false;  // one light attack press
    bool parry = false;   // one tap
    bool dash = false;    // one tap
    bool potion = false;  // one tap
    bool down = false;    // held
    bool jump = false;    // held
    bool cloud = false;   // one tap
};

class BossFights {
public:
    BossFights();
    ~BossFights();
    BossFights(const BossFights&) = delete;
    BossFights& operator=(const BossFights&) = delete;
    // The fighter's presses while a living boss is in the room, else nullopt
    // (and the fighter forgets the fight: a new one starts fresh).
    std::optional<FightPresses> Decide(int roomId);

private:
    struct Brain;
    std::unique_ptr<Brain> brain_;
};

}  // namespace autopilot
