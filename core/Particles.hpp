#pragma once
// Short-lived impact particles: the sparks of a landed blow, dust under the
// hero's feet, the puff of a dying enemy, the glint of a collected coin, the
// spray of a Slime's spit and the blast of a Frog's pounce. Each
// burst is a handful of points that fly, slow down, grow or shrink and fade;
// all of them are drawn in one vertex array in world pixels.
//
// The module's record lives for the whole game scene; ClearParticles (called
// when a game scene starts and ends) empties it and restarts its own random
// sequence, so two runs of the same script make the same particles.

#include <SFML/Graphics.hpp>

#include <cstdint>
#include <vector>

namespace core {

enum class BurstKind : int {
    HIT_SPARK = 0,
    LANDING_DUST = 1,
    DASH_DUST = 2,
    DEATH_PUFF = 3,
    COIN_SPARKLE = 4,
    SPIT_SPRAY = 5,   // a Slime's shot leaving its mouth: wet droplets thrown forward
    POUNCE_BLAST = 6  // a Frog's leap: a ring of dust and wind streaks from where it springs and lands
};
inline constexpr int kBurstKindCount = 7;

enum class ParticleShape : int { STREAK = 0, PUFF = 1, DIAMOND = 2 };

struct Particle {
    BurstKind kind = BurstKind::HIT_SPARK;
    ParticleShape shape = ParticleShape::PUFF;
    sf::Vector2f position;  // world px
    sf::Vector2f velocity;  // world px per second
    float age = 0.f;        // s
    float lifetime = 0.f;   // s
    float startSize = 0.f;  // px: radius of a puff or diamond, length of a streak
    float endSize = 0.f;    // px at the end of its life
    float drag = 0.f;       // fraction of the speed lost per second
    float gravity = 0.f;    // px per second squared, down is positive
    sf::Color colour;
};

struct ParticleField {
    std::vector<Particle> particles;
    std::uint32_t randomState = 0;
};

// Empties the field and restarts its random sequence.
void ClearParticles();
// A burst of `kind` at `position`; `facing` is +1 (right) or -1 (left): the
// sparks fly with the blow, the dash dust is thrown behind the hero.
void SpawnBurst(BurstKind kind, sf::Vector2f position, int facing);
// Ages, moves and removes the particles (dt in seconds).
void UpdateParticles(float dt);
void DrawParticles(sf::RenderTarget& target);

[[nodiscard]] const ParticleField& GetParticleField();
[[nodiscard]] int CountParticles(BurstKind kind);

}  // namespace core
