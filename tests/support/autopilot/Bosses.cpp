#include "Bosses.hpp"

#include "../fighter/Fighter.hpp"

namespace autopilot {

namespace {
// The fighter sees the game this late: a quick but human player.
constexpr float kReactionDelay = 0.25f;  // s
}  // namespace

struct BossFights::Brain {
    vktest::fighter::Fighter fighter{{.reactionDelay = kReactionDelay, .reacts = true}};
    int roomId = 0;
};

BossFights::BossFights() = default;
BossFights::~BossFights() = default;

std::optional<FightPresses> BossFights::Decide(int roomId) {
    const vktest::fighter::Observation seen = vktest::fighter::Observe();
    if (!seen.heroPresent || !seen.bossPresent || seen.bossDead) {
        brain_.reset();
        return std::nullopt;
    }
    // a respawn or another room: the fight starts over
    if (!brain_ || brain_->roomId != roomId) {
        brain_ = std::make_unique<Brain>();
        brain_->roomId = roomId;
    }
    const vktest::fighter::Buttons b = brain_->fighter.Decide(seen);
    return FightPresses{b.left, b.right, b.attack, b.parry, b.dash, b.potion, b.down, b.jump, b.cloud};
}

}  // namespace autopilot
