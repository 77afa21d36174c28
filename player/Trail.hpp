#pragma once
// Afterimage trail: tinted copies of a sprite that fade out of existence after
// a short lifetime. One per owner (the hero's dash and run, the Goddess).

#include <deque>
#include <variant>
#include <SFML/Graphics.hpp>

namespace player {

struct TrailItem {
    // The variant index is the item's tag: 0 sprite, 1 circle, 2 rectangle.
    std::variant<sf::Sprite, sf::CircleShape, sf::RectangleShape> drawable;
    float age = 0.f;  // s
};

struct Trail {
    std::deque<TrailItem> nodes;  // oldest first
    float spawnTimer = 0.f;       // s accumulated toward the next ghost
};

// Each call: spawnTimer += dt; while active and spawnTimer > 1 / rate, at most
// one ghost (a copy of source tinted with colour) is appended; every ghost ages
// by dt and those older than lifetime are removed. A timer that grew while
// inactive yields one ghost per call until it has been paid off.
void UpdateTrail(Trail& trail, const sf::Sprite& source, sf::Color colour, float ratePerSecond,
                 float lifetimeSeconds, float dt, bool active);

// Draws the ghosts, oldest first.
void DrawTrail(const Trail& trail, sf::RenderTarget& target);

void ClearTrail(Trail& trail);

}  // namespace player
