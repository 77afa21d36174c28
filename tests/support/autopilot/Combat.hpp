#pragma once
// What the autopilot knows of the enemies' blows: for every living enemy of
// the room, whether a blow is on its way, how soon it lands (from the
// enemy's own clip, the way a player reads a wind-up), where it lands, and
// whether a parry takes it. Read in-process from the enemies' records.
#include "enemies/Enemies.hpp"
#include "player/Player.hpp"

#include <SFML/Graphics/Rect.hpp>

#include <vector>

namespace autopilot {

struct Threat {
    enemies::EnemyKind kind = enemies::EnemyKind::TRASH;
    int index = 0;
    sf::Vector2f position;     // the enemy's (feet for walkers)
    sf::FloatRect body;        // its hit box
    sf::FloatRect blow;        // where its blow reaches (attack box, or its body for contact)
    bool parryable = false;
    float timeToBlow = -1.f;   // s until the blow lands; < 0 when none is under way
    bool flying = false;       // hovers (the knight): the hero's swing reaches it only when it comes down
    bool airborne = false;     // a leaping Frog: its touch hurts
};

[[nodiscard]] std::vector<Threat> FindThreats();

// What the hero should do about the blows: parry now (a parryable blow near
// it lands within kParryLead and it is not already in a parry that can take
// it), and whether a blow near it lands within kBlowWatch (stand, do not
// swing: a swing started now would still run when it lands).
inline constexpr float kParryLead = 0.15f;  // s: the parry holds 0.3 s, the blow lands in its middle
inline constexpr float kBlowWatch = 0.45f;  // s
inline constexpr float kBlowMargin = 60.f;  // px around a blow's reach still counted as in it
struct BlowReading {
    bool parryNow = false;
    bool blowComing = false;
};
[[nodiscard]] BlowReading ReadBlows(const std::vector<Threat>& threats, const player::Player& hero);

}  // namespace autopilot
