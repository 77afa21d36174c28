#pragma once
// The Trash: the basic foot soldier. It patrols the width of its enemy
// container, notices the hero when facing it (or once hurt), walks up to it
// and strikes with a short lunge. Two looks, Forest (biome 0) and City
// (biome 1), that differ only in their sheet and AnimData file.
//
// Facing: the sheets are drawn facing LEFT, so scale.x = +3 faces left and
// -3 faces right. Positions are the sprite's, the middle of the feet.

#include <SFML/Graphics.hpp>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/Anim.hpp"
#include "core/Sound.hpp"
#include "enemies/EnemyBody.hpp"
#include "enemies/Tell.hpp"

namespace enemies {

enum class TrashState : int { IDLE = 0, WALK = 1, ATTACK = 2, DEAD = 3 };
inline constexpr int kTrashStateCount = 4;

inline constexpr int kTrashStartLife = 6;  // also what IsPlayerNoticedByTrash treats as unhurt
inline constexpr float kTrashScale = 3.f;
inline constexpr float kTrashCooldown = 0.6f;       // s waited in IDLE while the hero is noticed
inline constexpr float kTrashPatrolSpeed = 180.f;   // px/s
inline constexpr float kTrashChaseSpeed = 300.f;    // px/s
inline constexpr float kTrashAttackRange = 200.f;   // px, horizontal distance that starts a strike
inline constexpr float kTrashLungeSpeed = 1500.f;   // px/s while the damage frame shows
// Body, in frame pixels (x3 in the world): 75 x 135 standing on the feet.
inline const sf::Vector2f kTrashHitBoxSize{25.f, 45.f};
// Edge probes: 9 x 135 world px, centred 40 px ahead and 70 px above the feet;
// the point tested is the probe's outer edge, 44.5 px ahead.
inline const sf::Vector2f kTrashProbeSize{3.f, 45.f};
inline constexpr float kTrashProbeAhead = 40.f;  // px
inline constexpr float kTrashProbeRise = 70.f;   // px above the feet
// Attack box: 0.55 of the sprite's width from its centre line toward the front,
// the sprite's full height.
inline constexpr float kTrashAttackReach = 0.55f;
inline constexpr int kTrashContactDamage = 12;

// What the AnimData file says about one look.
struct TrashAnimData : SheetClips<kTrashStateCount> {
    int attackDamageFrame = 0;  // 1-based, 0 = never hurts
};

struct Trash {
    EnemyBody<TrashState> body{kTrashStartLife};
    sf::Vector2f velocity{0.f, 0.f};  // px/s; y stays 0 (no gravity)
    std::array<core::AnimClip, kTrashStateCount> clips{};
    TrashState currentClip = TrashState::IDLE;  // the clip the update advances
    float cooldownTimer = 0.f;  // s
    float cooldown = kTrashCooldown;
    std::array<int, kTrashStateCount> damageFrames{};
    bool isAggro = false;
    int biome = 0;
    core::SoundArray attackSound;
    core::SoundArray deathSound;
    Tell tell;  // glints as the strike begins, a parry's time before it lands
};

// Shared sheets, loaded by LoadEnemyAssets.
void LoadTrashAssets();
void DestroyTrashAssets();

// Reads one look's AnimData file; nullopt when it cannot be opened. A file
// that is cut short keeps 0 frames (and rate 0) for the clips it lacks.
[[nodiscard]] std::optional<TrashAnimData> ReadTrashAnimData(int biome);

// Adds a Trash at a spawn (feet point). Prints "Can't Open File : ..." and
// adds nothing when the biome's AnimData file is missing.
void AddTrash(sf::Vector2f position, int containerId, int biome);
// The same from data already read (tests, and AddTrash itself); without
// sounds when loadSounds is false.
Trash& AddTrashFromData(sf::Vector2f position, int containerId, int biome, const TrashAnimData& data,
                        bool loadSounds = true);

// One Trash's frame, as its list runs it inside the activity range.
void UpdateEnemy(Trash& trash, float dt, sf::Vector2f target);
void UpdateTrashBrain(Trash& trash, sf::Vector2f target, float dt);
void TrashWalk(Trash& trash, sf::Vector2f target, float dt);
bool IsPlayerNoticedByTrash(Trash& trash, sf::Vector2f target);

// Switches state and clip together; the clip restarts only where the state
// machine restarts it (an interrupted strike resumes where it stood).
void SetTrashState(Trash& trash, TrashState state);

// The strike's reach, computed in `box` from the sprite's bounds.
[[nodiscard]] sf::FloatRect GetAttackBox(const Trash& trash, sf::RectangleShape& box);
// canHit and the current frame + 1 equal to the state's damage frame.
[[nodiscard]] bool IsAttackActive(const Trash& trash);
// Every strike hurts the same, and any can be parried.
[[nodiscard]] constexpr Blow BlowOf(TrashState) { return {kTrashContactDamage, true}; }

}  // namespace enemies
