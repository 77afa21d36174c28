#pragma once
// The Flying Knight: an empty suit of armour hovering near its spawn height,
// with a sword that flies on its own. It patrols its container, keeps 400 px
// from the hero (backing away, or dashing over the hero when its back is to a
// wall) and sends the sword either to slash beside the hero or to plunge onto
// it from above. Dead, it sinks home and its sword plants itself above it.
//
// Facing: both sheets face RIGHT, so scale.x = +3 faces right and -3 left.
// The knight's position is the bottom of its armour.

#include <SFML/Graphics.hpp>

#include <array>
#include <optional>
#include <string>

#include "core/Anim.hpp"
#include "core/Sound.hpp"
#include "core/Tween.hpp"
#include "enemies/EnemyBody.hpp"
#include "enemies/Tell.hpp"

namespace enemies {

enum class KnightState : int { IDLE = 0, PATROL = 1, ATTACK = 2, DEATH = 3 };

// Knight clips and sword clips.
enum KnightClip : int { KNIGHT_IDLE = 0, KNIGHT_DEATH = 1, KNIGHT_REVIVE = 2 };
enum SwordClip : int { SWORD_STATIC = 0, SWORD_ATTACK = 1 };
inline constexpr int kKnightClipCount = 3;
inline constexpr int kSwordClipCount = 2;

// Which attack the sword is on.
inline constexpr int kNoAttack = -1;
inline constexpr int kSlashAttack = 0;
inline constexpr int kPlungeAttack = 1;

inline constexpr int kKnightStartLife = 12;
inline constexpr float kKnightScale = 3.f;
inline constexpr float kKnightPatrolSpeed = 150.f;  // px/s, shared by every knight
inline constexpr float kKnightRestDuration = 2.f;   // s
inline constexpr float kKnightSlashDelay = 0.5f;    // s the sword waits on its spot
inline constexpr float kKnightKeepDistance = 400.f;  // px from the hero
inline constexpr float kKnightBackAwaySpeed = 250.f;  // px/s
inline constexpr float kKnightDashLength = 400.f;   // px
inline constexpr float kKnightDashSpeed = 750.f;    // px/s per axis
inline constexpr float kKnightHoverRange = 20.f;    // px above the home height
inline constexpr float kKnightHoverTime = 1.f;      // s per drift
inline constexpr float kKnightSinkSpeed = 100.f;    // px/s home after death
inline constexpr float kSwordReturnSpeed = 250.f;   // px/s back beside the knight
inline constexpr float kSwordTurnSpeed = 100.f;     // degrees/s
inline constexpr float kSwordBobTime = 3.f;         // s per bob
inline constexpr float kSwordSlashSpeed = 750.f;    // px/s to its slash spot
inline constexpr float kSwordTurnTime = 1.f;        // s, the plunge's turn and flight
inline constexpr float kSwordDropTime = 2.f;        // s, the plunge's fall
inline constexpr float kSwordDropHurtShare = 0.9f;  // the fall hurts past this share of its time
inline constexpr float kSwordDeathRiseTime = 2.f;   // s
inline constexpr float kSwordDeathDropTime = 1.f;   // s
inline constexpr int kKnightContactDamage = 15;     // the sword's, parried like any blade

inline constexpr const char* kKnightAnimDataPath = "Assets/Sprites/Enemies/Flying Knight/FlyingKnightAnimData.txt";

struct KnightAnimData {
    sf::Vector2i knightFrameSize{0, 0};
    sf::Vector2i knightFirstFrame{0, 0};
    std::array<int, kKnightClipCount> knightFrameCounts{};
    std::array<int, kKnightClipCount> knightFrameRates{};
    sf::Vector2i swordFrameSize{0, 0};
    sf::Vector2i swordFirstFrame{0, 0};
    std::array<int, kSwordClipCount> swordFrameCounts{};
    std::array<int, kSwordClipCount> swordFrameRates{};
    std::array<int, 2> swordDamageFrames{};  // 1-based frames of the sword ATTACK clip
};

// The body's sprite is the armour's.
struct FlyingKnight {
    EnemyBody<KnightState> body{kKnightStartLife};
    std::array<core::AnimClip, kKnightClipCount> knightClips{};
    sf::Sprite swordSprite;
    std::array<core::AnimClip, kSwordClipCount> swordClips{};
    bool isBlocked = false;
    bool isAggro = false;
    float restTimer = 0.f;
    float restDuration = kKnightRestDuration;
    core::Tween swordBobTween{};
    float swordHoverY = 0.f;  // 0 = not chosen yet
    float hoverTargetY = 0.f;  // 0 = not chosen yet
    sf::Vector2f homePosition{0.f, 0.f};
    core::Tween hoverTween{};
    int attackVariant = kSlashAttack;
    bool isSwordInPlace = false;
    core::Tween turnTween{};
    core::Tween flyTween{};
    core::Tween dropTween{};
    float slashTimer = 0.f;
    float slashDelay = kKnightSlashDelay;
    core::Tween deathRiseTween{};
    core::Tween deathDropTween{};
    sf::Vector2f dashTarget{0.f, 0.f};
    bool isDashing = false;
    core::SoundArray attackSound;
    core::SoundArray deathSound;
    Tell tell;  // the plunge glints as it begins (its attack sound with it)
};

void LoadFlyingKnightAssets();
void DestroyFlyingKnightAssets();

// Reads the AnimData file into `data`; prints the "Cant' be open" line and
// leaves `data` alone when it cannot be opened.
bool ReadKnightAnimData(const std::string& path, KnightAnimData& data);
[[nodiscard]] const KnightAnimData& GetKnightAnimData();

void AddFlyingKnight(sf::Vector2f position, int containerId);
// The same from given data (tests); without sound files when loadSounds is false.
FlyingKnight& AddFlyingKnightFromData(sf::Vector2f position, int containerId, const KnightAnimData& data,
                                      bool loadSounds = true);
// One knight's frame as its list runs it inside the activity range.
void UpdateEnemy(FlyingKnight& knight, float dt, sf::Vector2f target);
void DrawEnemy(sf::RenderTarget& target, const FlyingKnight& knight, bool showHitboxes);
bool IsPlayerNoticedByKnight(FlyingKnight& knight, sf::Vector2f target);
void ChooseKnightState(FlyingKnight& knight, sf::Vector2f target);
void KeepKnightDistance(FlyingKnight& knight, float dt, sf::Vector2f target);
void SlashAttack(FlyingKnight& knight, float dt, sf::Vector2f target);
void PlungeAttack(FlyingKnight& knight, float dt, sf::Vector2f target);
void HoverKnight(FlyingKnight& knight, float dt);
void KeepSwordBesideKnight(FlyingKnight& knight, float dt);
void FaceSwordToKnight(FlyingKnight& knight);
void KnightDeath(FlyingKnight& knight, float dt);
void SetKnightDead(FlyingKnight& knight);

// The patrol speed every knight shares (its sign is the patrol direction).
[[nodiscard]] float& KnightPatrolSpeed();

[[nodiscard]] sf::FloatRect GetHitBox(const FlyingKnight& knight);
// The one-pixel strip at the knight's front edge (back edge while aggro).
[[nodiscard]] sf::FloatRect GetKnightProbe(const FlyingKnight& knight, bool aggro);
// The sword's box.
[[nodiscard]] sf::FloatRect GetAttackBox(const FlyingKnight& knight);
// canHit and (a sword damage frame shows, or the plunge's last 10 %).
[[nodiscard]] bool IsAttackActive(const FlyingKnight& knight);
[[nodiscard]] bool IsDead(const FlyingKnight& knight);
[[nodiscard]] constexpr Blow BlowOf(KnightState) { return {kKnightContactDamage, true}; }

}  // namespace enemies
