#include "core/Particles.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace core {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDegToRad = kPi / 180.f;
constexpr std::uint32_t kRandomSeed = 0x5EEDu;
constexpr std::size_t kMaxParticles = 2048;  // a flood of bursts drops the newest, never grows without end
constexpr int kPuffSides = 8;                 // the dust and smoke discs are octagons
constexpr float kStreakWidth = 3.f;           // px
constexpr float kFlashLifetime = 0.07f;       // s, the white core of a spark burst

// How one kind of burst looks and moves.
struct BurstLook {
    int count;
    ParticleShape shape;
    float directionDeg;  // 0 = along the facing, 90 = straight up
    float spreadDeg;     // half-angle around it
    bool bothSides;      // mirrored half the time (landing dust rolls out both ways)
    float minSpeed, maxSpeed;        // px/s
    float minLifetime, maxLifetime;  // s
    float startSize, endSize;        // px
    float drag;                      // 1/s
    float gravity;                   // px/s^2
    float scatter;                   // px, random offset of the start point
    sf::Color colour;
};

const std::array<BurstLook, kBurstKindCount> kLooks{{
    // HIT_SPARK: hot streaks thrown forward of the blow
    {12, ParticleShape::STREAK, 10.f, 65.f, false, 420.f, 900.f, 0.12f, 0.24f, 26.f, 6.f, 5.f, 900.f, 6.f,
     sf::Color(255, 236, 170)},
    // LANDING_DUST: low grey-brown clouds rolling out on both sides
    {10, ParticleShape::PUFF, 10.f, 12.f, true, 170.f, 380.f, 0.30f, 0.46f, 8.f, 20.f, 5.f, -40.f, 10.f,
     sf::Color(196, 184, 160, 190)},
    // DASH_DUST: a kick of dust behind the feet
    {8, ParticleShape::PUFF, 170.f, 18.f, false, 200.f, 420.f, 0.24f, 0.38f, 7.f, 18.f, 5.f, -60.f, 8.f,
     sf::Color(196, 184, 160, 170)},
    // DEATH_PUFF: a round cloud of pale smoke
    {18, ParticleShape::PUFF, 90.f, 180.f, false, 60.f, 230.f, 0.45f, 0.70f, 14.f, 32.f, 3.f, -70.f, 24.f,
     sf::Color(212, 204, 222, 210)},
    // COIN_SPARKLE: gold glints rising from the coin
    {7, ParticleShape::DIAMOND, 90.f, 80.f, false, 50.f, 160.f, 0.28f, 0.44f, 9.f, 0.f, 2.f, -30.f, 10.f,
     sf::Color(255, 226, 110)},
    // SPIT_SPRAY: a cone of pale wet droplets thrown forward and falling
    {9, ParticleShape::PUFF, 15.f, 30.f, false, 160.f, 420.f, 0.22f, 0.36f, 6.f, 2.f, 3.f, 900.f, 4.f,
     sf::Color(226, 250, 214, 230)},
    // POUNCE_BLAST: low wind streaks flung out on both sides along the ground
    {10, ParticleShape::STREAK, 8.f, 10.f, true, 380.f, 700.f, 0.16f, 0.28f, 22.f, 8.f, 6.f, 0.f, 8.f,
     sf::Color(236, 230, 206, 220)},
}};

ParticleField field{{}, kRandomSeed};

// 0..1, a small LCG of the field's own so no other random sequence moves.
float NextUnit()
{
    field.randomState = field.randomState * 1664525u + 1013904223u;
    return static_cast<float>(field.randomState >> 8) / static_cast<float>(1u << 24);
}

float Between(float low, float high) { return low + (high - low) * NextUnit(); }

void Push(const Particle& particle)
{
    if (field.particles.size() < kMaxParticles)
        field.particles.push_back(particle);
}

sf::Color Faded(sf::Color colour, float remaining)
{
    colour.a = static_cast<std::uint8_t>(static_cast<float>(colour.a) * std::clamp(remaining, 0.f, 1.f));
    return colour;
}

void AddTriangle(sf::VertexArray& vertices, sf::Vector2f a, sf::Vector2f b, sf::Vector2f c, sf::Color colour)
{
    vertices.append({a, colour});
    vertices.append({b, colour});
    vertices.append({c, colour});
}

}  // namespace

void ClearParticles()
{
    field.particles.clear();
    field.randomState = kRandomSeed;
}

void SpawnBurst(BurstKind kind, sf::Vector2f position, int facing)
{
    const BurstLook& look = kLooks[static_cast<std::size_t>(kind)];
    const float side = facing < 0 ? -1.f : 1.f;
    for (int i = 0; i < look.count; ++i) {
        float angle = (look.directionDeg + Between(-look.spreadDeg, look.spreadDeg)) * kDegToRad;
        float dirX = std::cos(angle) * side;
        if (look.bothSides && (i % 2) == 1)
            dirX = -dirX;
        const float speed = Between(look.minSpeed, look.maxSpeed);
        Particle particle;
        particle.kind = kind;
        particle.shape = look.shape;
        particle.position = {position.x + Between(-look.scatter, look.scatter),
                             position.y + Between(-look.scatter, look.scatter)};
        // screen y grows downward: an upward angle is a negative velocity
        particle.velocity = {dirX * speed, -std::sin(angle) * speed};
        particle.lifetime = Between(look.minLifetime, look.maxLifetime);
        particle.startSize = look.startSize;
        particle.endSize = look.endSize;
        particle.drag = look.drag;
        particle.gravity = look.gravity;
        particle.colour = look.colour;
        Push(particle);
    }
    if (kind == BurstKind::HIT_SPARK) {
        // a white flash at the contact point, gone in a few frames
        Particle flash;
        flash.kind = kind;
        flash.shape = ParticleShape::DIAMOND;
        flash.position = position;
        flash.lifetime = kFlashLifetime;
        flash.startSize = 2.f * look.startSize;
        flash.endSize = look.startSize;
        flash.colour = sf::Color::White;
        Push(flash);
    }
}

void UpdateParticles(float dt)
{
    for (Particle& particle : field.particles) {
        particle.age += dt;
        const float keep = std::max(0.f, 1.f - particle.drag * dt);
        particle.velocity *= keep;
        particle.velocity.y += particle.gravity * dt;
        particle.position += particle.velocity * dt;
    }
    field.particles.erase(std::remove_if(field.particles.begin(), field.particles.end(),
                                         [](const Particle& p) { return p.age >= p.lifetime; }),
                          field.particles.end());
}

void DrawParticles(sf::RenderTarget& target)
{
    if (field.particles.empty())
        return;
    sf::VertexArray vertices(sf::Triangles);
    for (const Particle& p : field.particles) {
        const float t = p.lifetime > 0.f ? p.age / p.lifetime : 1.f;
        const float size = p.startSize + (p.endSize - p.startSize) * t;
        const sf::Color colour = Faded(p.colour, 1.f - t);
        switch (p.shape) {
        case ParticleShape::STREAK: {
            // a thin quad trailing behind its motion
            const float speed = std::hypot(p.velocity.x, p.velocity.y);
            const sf::Vector2f along = speed > 0.f ? p.velocity / speed : sf::Vector2f{1.f, 0.f};
            const sf::Vector2f across{-along.y * kStreakWidth / 2.f, along.x * kStreakWidth / 2.f};
            const sf::Vector2f tail = p.position - along * size;
            AddTriangle(vertices, p.position + across, p.position - across, tail - across, colour);
            AddTriangle(vertices, p.position + across, tail - across, tail + across, colour);
            break;
        }
        case ParticleShape::PUFF:
            for (int k = 0; k < kPuffSides; ++k) {
                const float a0 = 2.f * kPi * static_cast<float>(k) / kPuffSides;
                const float a1 = 2.f * kPi * static_cast<float>(k + 1) / kPuffSides;
                AddTriangle(vertices, p.position, p.position + sf::Vector2f{std::cos(a0), std::sin(a0)} * size,
                            p.position + sf::Vector2f{std::cos(a1), std::sin(a1)} * size, colour);
            }
            break;
        case ParticleShape::DIAMOND: {
            // a four-pointed glint: two thin crossed diamonds
            const float thin = size / 4.f;
            const sf::Vector2f c = p.position;
            AddTriangle(vertices, c + sf::Vector2f{0.f, -size}, c + sf::Vector2f{thin, 0.f}, c + sf::Vector2f{0.f, size},
                        colour);
            AddTriangle(vertices, c + sf::Vector2f{0.f, -size}, c + sf::Vector2f{-thin, 0.f},
                        c + sf::Vector2f{0.f, size}, colour);
            AddTriangle(vertices, c + sf::Vector2f{-size, 0.f}, c + sf::Vector2f{0.f, thin}, c + sf::Vector2f{size, 0.f},
                        colour);
            AddTriangle(vertices, c + sf::Vector2f{-size, 0.f}, c + sf::Vector2f{0.f, -thin},
                        c + sf::Vector2f{size, 0.f}, colour);
            break;
        }
        }
    }
    target.draw(vertices);
}

const ParticleField& GetParticleField() { return field; }

int CountParticles(BurstKind kind)
{
    return static_cast<int>(std::count_if(field.particles.begin(), field.particles.end(),
                                          [kind](const Particle& p) { return p.kind == kind; }));
}

}  // namespace core
