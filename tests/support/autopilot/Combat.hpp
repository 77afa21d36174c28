#pragma once
// What the autopilot knows of the enemies' blows: for every living enemy of
// the room, whether a blow is on its way, how soon it lands (from the
// enemy's own clip, the way a player reads a wind-up), where it lands, and
// whether a parry takes it. Read in-process from the enemies' records.
#include "enemies/Enemies.hpp"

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

}  // namespace autopilot
