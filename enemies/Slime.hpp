#pragma once
// The Slime: the ranged enemy. It sits on its ledge, turns toward the hero and
// every 2.5 s spits a projectile aimed at the hero's position; it creeps
// forward only while the hero is below it and the way ahead is clear.
// Projectiles fly straight until they meet a solid box or the hero, then
// splash and vanish. Forest Slimes wear one of two green looks at random,
// City Slimes the blue one; behaviour is the same for all.
//
// Facing: the sheets are drawn facing LEFT, so scale.x = +3 faces left and
// -3 faces right. Positions are the sprite's, the middle of the feet.

#include <SFML/Graphics.hpp>
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <vector>

#include "core/Anim.hpp"
#include "core/Sound.hpp"
#include "enemies/EnemyBody.hpp"

namespace enemies {

enum class SlimeState : int { IDLE = 0, WALK = 1, ATTACK = 2, DEAD = 3 };
inline constexpr int kSlimeStateCount = 4;

// The three looks, in the order their sheets are loaded.
enum class SlimeLook : int { SLIME = 0, NECRO_SLIME = 1, BLUE_SLIME = 2 };
inline constexpr int kSlimeLookCount = 3;

inline constexpr int kSlimeStartLife = 3;
inline constexpr float kSlimeScale = 3.f;
inline constexpr float kSlimeAttackInterval = 2.5f;  // s between shots
inline constexpr float kSlimeShootRange = 1536.f;    // px, horizontal distance only
inline constexpr float kSlimeCreepSpeed = 100.f;     // px/s
// The hero counts as "below" when its centre is lower than the Slime's feet
// by more than half the Slime's height: hit box top + 1.5 heights.
inline constexpr float kSlimeBelowFactor = 1.5f;
// Body: (2.1 fw, 3 fh) world px, i.e. 70 % of the frame width and its full
// height at scale 3, bottom-centred.
inline constexpr float kSlimeHitBoxWidthFactor = 2.1f;
inline constexpr float kSlimeHitBoxHeightFactor = 3.f;
inline constexpr float kSlimeProbeWidth = 1.f;  // px, the front strip
inline constexpr int kSlimeContactDamage = 5;    // a projectile's, never parried

// Projectiles: 22 x 22 frames at scale 3; frame 0 flies, the six frames play
// once as the splash (0.6 s). Headings are clockwise degrees, 0 = up.
inline constexpr int kProjectileSpeed = 600;  // px/s
inline constexpr float kProjectileSpin = 0.f; // degrees per second
inline constexpr int kProjectileFrameSize = 22;
inline constexpr int kProjectileFrameCount = 6;
inline constexpr int kProjectileFrameRate = 10;
inline const sf::Vector2f kProjectileHitBoxSize{10.f, 10.f};  // x3: 30 x 30 world px, centred

// What "SlimeAnimData.txt" says; one layout for all three looks.
struct SlimeAnimData : SheetClips<kSlimeStateCount> {
    sf::Vector2i muzzle{0, 0};  // "projectile position", in the unscaled left-facing frame
    int attackDamageFrame = 0;  // 1-based; the frame the spit leaves on
};

struct Projectile {
    sf::Sprite sprite;
    sf::Vector2f direction{0.f, 0.f};  // unit vector from the muzzle to the target
    core::AnimClip clip;               // its sprite stays null: advanced with `sprite`
    bool isSpent = false;              // it has hit something and is splashing
};

struct ProjectileSet {
    const sf::Texture* texture = nullptr;  // the biome's projectile sheet; null when missing
    std::vector<Projectile> items;
    int speed = kProjectileSpeed;
    float spin = kProjectileSpin;

    int count() const { return static_cast<int>(items.size()); }
};

struct Slime {
    EnemyBody<SlimeState> body{kSlimeStartLife};
    std::array<core::AnimClip, kSlimeStateCount> clips{};
    bool wallAhead = false;
    bool hasFired = false;
    float attackTimer = 0.f;  // s
    float attackInterval = kSlimeAttackInterval;
    ProjectileSet projectiles;
    sf::RectangleShape projectileHitBox;
    int biome = 0;
    SlimeLook look = SlimeLook::SLIME;
    core::SoundArray attackSound;
    core::SoundArray deathSound;
};

// Sheets, the shared clips and shapes; part of LoadEnemyAssets.
void LoadSlimeAssets();
void DestroySlimeAssets();
// Reads "SlimeAnimData.txt"; a missing file gives empty data, silently.
[[nodiscard]] SlimeAnimData ReadSlimeAnimData();
// Sets the shared layout (clips, damage frame, muzzle, hit box and probe).
void SetSlimeAnimData(const SlimeAnimData& data);

// Adds a Slime at a spawn (feet point); biome 0 Forest, 1 City.
void AddSlime(sf::Vector2f position, int containerId, int biome);
// The same, returning the new record; without sounds when loadSounds is false.
Slime& AddSlimeRecord(sf::Vector2f position, int containerId, int biome, bool loadSounds = true);

// One Slime's frame, as its list runs it inside the activity range.
void UpdateEnemy(Slime& slime, float dt, sf::Vector2f target);
void DrawEnemy(sf::RenderTarget& target, const Slime& slime, bool showHitboxes);
void UpdateSlimeBrain(Slime& slime, float dt, sf::Vector2f target);
void SlimeAttack(Slime& slime, sf::Vector2f target);
void FaceSlimeToTarget(Slime& slime, sf::Vector2f target);
// The 1 px strip at the body's front edge, standing on its feet line.
[[nodiscard]] sf::FloatRect GetSlimeFrontProbe(const Slime& slime);
[[nodiscard]] sf::FloatRect GetHitBox(const Slime& slime);
// Whether the way ahead is closed: a solid box, or the strip out of the zone.
[[nodiscard]] bool IsSlimeWallAhead(const Slime& slime);
// Where the spit leaves the mouth, and its heading (clockwise degrees, 0 up).
[[nodiscard]] sf::Vector2f GetSlimeMuzzle(const Slime& slime);
[[nodiscard]] float AimHeading(sf::Vector2f from, sf::Vector2f target, bool facingLeft);

void SpawnProjectile(ProjectileSet& set, sf::Vector2f position, float rotation);
void UpdateProjectiles(ProjectileSet& set, const sf::RectangleShape& hitBoxShape, float dt);
void DestroyProjectile(ProjectileSet& set, int index);
// Its attack boxes are its projectiles, in flight or splashing; the box of
// projectile `index` is 30 x 30, and empty once it has hit something.
[[nodiscard]] int GetAttackBoxCount(const Slime& slime);
[[nodiscard]] sf::FloatRect GetAttackBox(Slime& slime, int index);
[[nodiscard]] constexpr bool IsAttackActive(const Slime&) { return true; }
// The projectile stops where it is and splashes.
void EndAttack(Slime& slime, int index);
[[nodiscard]] constexpr Blow BlowOf(SlimeState) { return {kSlimeContactDamage, false}; }
// The runner's trace: "projectiles", the number in flight or splashing.
void AddTraceFields(const Slime& slime, nlohmann::json& entry);

}  // namespace enemies
