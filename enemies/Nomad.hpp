#pragma once
// The Nomad: a swordsman who fights in combos. It patrols its zone until it
// notices the hero, closes in, and once the hero is within reach chains
// actions (light attack, heavy attack, a backward escape dash, a forward rush
// dash) with a chance to go on that drops after each action.
//
// Facing: the sheet is drawn facing RIGHT, so scale.x = +3 faces right and
// -3 faces left. Positions are the sprite's, the middle of the feet.

#include <SFML/Graphics.hpp>

#include <array>
#include <memory>
#include <type_traits>

#include "core/Anim.hpp"
#include "core/Sound.hpp"
#include "enemies/EnemyBody.hpp"
#include "enemies/Tell.hpp"

namespace enemies {

enum class NomadState : int { IDLE = 0, WALK = 1, LIGHT_ATTACK = 2, HEAVY_ATTACK = 3,
                              ESCAPE_DASH = 4, RUSH_DASH = 5, DEAD = 6 };
inline constexpr int kNomadStateCount = 7;

inline constexpr int kNomadStartLife = 15;  // also what IsPlayerNoticedByNomad treats as unhurt
inline constexpr float kNomadScale = 3.f;
inline constexpr float kNomadPatrolSpeed = 90.f;  // px/s, one value shared by every Nomad
inline constexpr float kNomadChaseSpeed = 150.f;  // px/s
inline constexpr float kNomadDashSpeed = 3000.f;  // px/s, both dashes
inline constexpr float kNomadDashLength = 300.f;  // px: a dash ends once it has covered more
inline constexpr float kNomadIdleDuration = 1.5f; // s of rest after a combo
// Body: (0.6 fw, 1.5 fh) world px, i.e. 20 % of the frame width and half its
// height at scale 3, bottom-centred.
inline constexpr float kNomadHitBoxWidthFactor = 0.6f;
inline constexpr float kNomadHitBoxHeightFactor = 1.5f;
inline constexpr float kNomadProbeWidth = 1.f;  // px
// Attack boxes from the sprite's bounds (w, h): half a width forward from the
// centre line, rising from the feet; light (0.5 w, 0.5 h), heavy (0.5 w, h).
inline constexpr float kNomadReachFactor = 0.5f;
inline constexpr float kNomadLightHeightFactor = 0.5f;
// Chance to go on after an action, by comboCount (1, 2, 3 and more), as
// thresholds for rand % 100: it goes on while the draw is below.
inline constexpr int kNomadComboThreshold1 = 80;
inline constexpr int kNomadComboThreshold2 = 50;
inline constexpr int kNomadComboThresholdLater = 0;
inline constexpr int kNomadDashChoice = 60;  // within reach: a draw from here up dashes
inline constexpr int kNomadRushChoice = 70;  // out of reach: a draw below this rushes
// What its blows cost the hero; both can be parried, its dashes never hurt.
inline constexpr int kNomadLightAttackDamage = 16;
inline constexpr int kNomadHeavyAttackDamage = 20;

struct NomadAnimData : SheetClips<kNomadStateCount> {
    int lightDamageFrame = 0;  // 1-based
    int heavyDamageFrame = 0;
    int escapeDashFrame = 0;   // read, not used
    int rushDashFrame = 0;     // read, not used
};

struct Nomad {
    EnemyBody<NomadState> body{kNomadStartLife};
    std::array<core::AnimClip, kNomadStateCount> clips{};
    float dashStartX = 0.f;
    bool isBlocked = false;
    int comboCount = 0;  // actions chained since the last IDLE
    float idleTimer = 0.f;
    float idleDuration = kNomadIdleDuration;
    bool isAggro = false;
    bool hasAttacked = false;
    core::SoundArray lightAttackSound;
    core::SoundArray heavyAttackSound;
    core::SoundArray deathSound;
    core::SoundArray rushDashSound;
    Tell tell;  // the heavy blow glints a parry's time before it lands
};

// Sheet, shared clips and shapes; part of LoadEnemyAssets.
void LoadNomadAssets();
void DestroyNomadAssets();
// Reads "NomadAnimData.txt"; a missing file gives empty data, silently.
[[nodiscard]] NomadAnimData ReadNomadAnimData();
// Sets the shared layout (clips, damage frames, hit box, probe).
void SetNomadAnimData(const NomadAnimData& data);

void AddNomadEnemy(sf::Vector2f position, int containerId);
// The same, returning the new record; without sounds when loadSounds is false.
Nomad& AddNomadRecord(sf::Vector2f position, int containerId, bool loadSounds = true);

// The shared patrol speed (its sign is the patrol direction of every Nomad).
[[nodiscard]] float& NomadPatrolSpeed();

// One Nomad's frame, as its list runs it inside the activity range.
void UpdateEnemy(Nomad& nomad, float dt, sf::Vector2f target);
void DrawEnemy(sf::RenderTarget& target, const Nomad& nomad, bool showHitboxes);
// The three shared shapes, where they were last placed, once over the list.
void DrawSharedShapes(sf::RenderTarget& target, std::type_identity<Nomad>);
void UpdateNomadBrain(Nomad& nomad, float dt, sf::Vector2f target);
void ChooseNomadAction(Nomad& nomad, sf::Vector2f target, float dt);
bool IsPlayerNoticedByNomad(Nomad& nomad, sf::Vector2f target);
void FaceNomadToTarget(Nomad& nomad, sf::Vector2f target);
// Switches state, restarts its clip, arms canHit and starts its sound.
void SetNomadState(Nomad& nomad, NomadState state);

[[nodiscard]] sf::FloatRect GetHitBox(const Nomad& nomad);
// The 1 px strip at the edge it moves toward (its back while escaping).
[[nodiscard]] sf::FloatRect GetNomadProbe(const Nomad& nomad);
[[nodiscard]] bool IsNomadBlocked(const Nomad& nomad);
[[nodiscard]] sf::FloatRect GetAttackBox(const Nomad& nomad);
[[nodiscard]] int GetNomadDamageFrame(NomadState state);
// canHit and the current frame + 1 equal to the state's damage frame.
[[nodiscard]] bool IsAttackActive(const Nomad& nomad);
[[nodiscard]] Blow BlowOf(NomadState state);

}  // namespace enemies
