#pragma once
// The enemy registry: every enemy of the current room, kind by kind, and what
// all kinds share. The rest of the game asks about "enemy i of kind k" through
// the lookups below without knowing the kind's record; each kind's own module
// (Trash.hpp, ...) plugs in through one row of the registry's kind table.

#include <SFML/Graphics.hpp>
#include <nlohmann/json_fwd.hpp>

#include <vector>

#include "core/Effects.hpp"

namespace player {
struct Player;
}
namespace world {
struct CollisionBox;
}

namespace enemies {

// Equal to the "EnemyType" property of a map's "EnemySpawn" objects.
enum class EnemyKind : int {
    FROG = 0,
    KING = 1,
    NOMAD = 2,
    TRASH = 3,
    SLIME = 4,
    PLANT = 5,
    FLYING_KNIGHT = 6,
    GODDESS = 7,
};
inline constexpr int kEnemyKindCount = 8;

// An enemy acts only while the hero is near on one axis (either suffices):
// 1.5 screen widths sideways or 1.3 screen heights up or down.
inline constexpr float kActivityRangeX = 2880.f;  // px
inline constexpr float kActivityRangeY = 1404.f;  // px
[[nodiscard]] bool IsInActivityRange(sf::Vector2f target, sf::Vector2f position);

// Player attack damage by hero state, and the hit flash.
inline constexpr int kLightAttackDamage = 1;
inline constexpr int kHeavyAttackDamage = 3;
inline constexpr int kJumpAttackDamage = 5;
inline constexpr float kBloodScale = 3.f;
inline constexpr float kParryZoom = 0.95f;  // the view shrinks by this on a parry

// Title of a boss life bar; "Enemy" for a number outside the kinds.
[[nodiscard]] const char* EnemyBossTitle(int kind);
// Damage a contact does to the hero, by the enemy's state where it matters
// (0 for the Goddess, who hurts by her own rule).
[[nodiscard]] int EnemyContactDamage(EnemyKind kind, int state);
[[nodiscard]] bool CanEnemyAttackBeParried(EnemyKind kind, int state);
// Money paid for a kill.
[[nodiscard]] int EnemyKillReward(EnemyKind kind);

// ---- lifecycle (game scene) ----
void LoadEnemyAssets();
// target: the centre of the hero's hit box, (0, 0) while the hero is DEAD.
void UpdateEnemies(float dt, sf::Vector2f target);
void DrawEnemies(sf::RenderTarget& target, bool drawFront, bool drawBack);
void DestroyEnemies();

// The room loader's one table from "EnemyType" to the kinds' add operations.
// Returns false when nothing was added (an unknown type, a kind not built yet,
// a missing AnimData file).
bool AddEnemyFromSpawn(int enemyType, sf::Vector2f position, int containerId, int biome);
// Empties every list, kind by kind in kind order (leaving a room).
void ClearEnemies();
// One kind's list alone, as UpdateEnemies and DrawEnemies run it (no push-out).
void UpdateEnemyKind(EnemyKind kind, float dt, sf::Vector2f target);
void DrawEnemyKind(EnemyKind kind, sf::RenderTarget& target, bool showHitboxes);

// The push of a body r out of one solid box: along the shallower overlap,
// away from the side it came in by; (0, 0) when they do not meet.
[[nodiscard]] sf::Vector2f PushOutOfBox(const sf::FloatRect& r, const sf::FloatRect& box);
// Pushes the sprite out of every enabled solid box (kind 0) in turn; r, the
// body, moves with it so later boxes see the corrected rectangle.
void PushOutOfSolids(sf::Transformable& sprite, sf::FloatRect r, const std::vector<world::CollisionBox>& boxes);
// Whether r meets an enabled solid box (kind 0) of the loaded room: the walls
// every kind's probes and the Slime's projectiles stop at.
[[nodiscard]] bool IntersectsEnabledSolid(const sf::FloatRect& r);

// ---- combat, once per game frame after the coins ----
// The enemies hurt the hero: damage and parries. True when a blow struck the
// hero unparried (in god mode too): the HUD then flashes.
// A target no enemy reaches or sees (far outside every room): the enemies
// patrol as if no hero were there.
inline constexpr float kNoHeroCoordinate = -100000.f;  // world px
[[nodiscard]] sf::Vector2f NoHeroTarget();
bool ResolveEnemyAttacks();
bool ResolveEnemyAttacks(player::Player& hero);
// The hero's blow hurts enemies: damage frame, blood, hit flash, rewards.
void ResolvePlayerAttack();
void ResolvePlayerAttack(player::Player& hero);

// ---- lookups by (index, kind); a kind outside 0..7 gives 0 / null / empty ----
[[nodiscard]] int GetEnemyCount(EnemyKind kind);
[[nodiscard]] sf::Sprite* GetEnemySprite(int index, EnemyKind kind);
[[nodiscard]] sf::FloatRect GetEnemyHitBox(int index, EnemyKind kind);
[[nodiscard]] int GetEnemyAttackBoxCount(int index, EnemyKind kind);
[[nodiscard]] sf::FloatRect GetEnemyAttackBox(int index, int projectileIndex, EnemyKind kind);
// Address of the enemy's life, for the boss bars; null for the Plant.
[[nodiscard]] int* GetEnemyLife(int index, EnemyKind kind);
[[nodiscard]] int GetEnemyContainerId(int index, EnemyKind kind);
[[nodiscard]] bool IsEnemyAttackActive(int index, EnemyKind kind);
[[nodiscard]] bool IsEnemyDead(int index, EnemyKind kind);
[[nodiscard]] sf::Vector2f GetEnemyPosition(int index, EnemyKind kind);
// The console's hurt: life down, blood (from sourceX's side), no reward.
void DamageEnemy(int index, EnemyKind kind, int damage, float sourceX);
// After an attack has touched the hero (parried or not): it hurts no more.
void EndEnemyAttack(int index, int projectileIndex, EnemyKind kind);

// The kind's state number of the enemy (its clip index); 0 when there is none.
[[nodiscard]] int GetEnemyState(int index, EnemyKind kind);

// Number of dead enemies over all kinds (the doors count them).
[[nodiscard]] int CountDeadEnemies();
// Fades every tinted enemy sprite back to white (the hit flash), rate 600.
void FadeEnemyHitFlash(float dt);

// For the runner's trace: [{kind, index, x, y, state, life}] in kind order;
// Slimes add "projectiles", the number of their projectiles in flight or
// splashing; the Goddess adds "orbsActive", "orbsFiring" and "beamActive".
[[nodiscard]] nlohmann::json TraceEnemies();

// The blood pool, and the shared shape enemy attack boxes are computed in.
[[nodiscard]] core::EffectPool& GetBloodEffects();

}  // namespace enemies
