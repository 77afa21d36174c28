/*
 * Keeps a queue of tinted sprite copies that UpdateTrail adds, ages and drops, DrawTrail paints
 * and ClearTrail empties.
 */
#include "player/Trail.hpp"

namespace player {

void UpdateTrail(Trail& trail, const sf::Sprite& source, sf::Color colour, float ratePerSecond,
                 float lifetimeSeconds, float dt, bool active)
{
    trail.spawnTimer += dt;  // also while inactive: see the header

    const float spawnInterval = 1.f / ratePerSecond;
    if (trail.spawnTimer > spawnInterval && active) {
        // Subtracting keeps the remainder: at rate 20 the interval is 0.05 s, so a timer of 0.06
        // leaves 0.01.
        trail.spawnTimer -= spawnInterval;
        // The copy shares the source's texture, which must outlive the ghost.
        sf::Sprite ghost = source;
        ghost.setColor(colour);
        trail.nodes.push_back(TrailItem{ghost, 0.f});
    }

    // A ghost appended above already ages by dt here.
    for (auto it = trail.nodes.begin(); it != trail.nodes.end();) {
        it->age += dt;
        if (it->age > lifetimeSeconds) {
            it = trail.nodes.erase(it);
        } else {
            ++it;
        }
    }
}

void DrawTrail(const Trail& trail, sf::RenderTarget& target)
{
    for (const TrailItem& item : trail.nodes) {
        std::visit([&target](const auto& drawable) { target.draw(drawable); }, item.drawable);
    }
}

void ClearTrail(Trail& trail)
{
    trail.nodes.clear();
    // Without this, leftover time could spawn a ghost early.
    trail.spawnTimer = 0.f;
}

}  // namespace player
