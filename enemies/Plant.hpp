#pragma once
// The Plant: a carnivorous trap rooted to its spawn point. It bites when the
// hero comes close, then closes again. It never moves, has no life and cannot
// be hurt (its hit box has zero size); the bite deals 100 and goes through a
// parry. Drawn in the back pass, behind the main tiles, which hide its roots.

#include <SFML/Graphics.hpp>

#include <array>
#include <optional>

#include "core/Anim.hpp"
#include "core/Sound.hpp"
#include "enemies/EnemyBody.hpp"
#include "enemies/Tell.hpp"

namespace enemies {

enum class PlantState : int { IDLE = 0, ATTACK = 1, CLOSE = 2 };
inline constexpr int kPlantStateCount = 3;

inline constexpr float kPlantScale = 3.f;
// The sheet's frame is fixed: 168 x 146, anchored 124.1 px down its middle.
inline constexpr int kPlantFrameWidth = 168;
inline constexpr int kPlantFrameHeight = 146;
inline const sf::Vector2f kPlantOrigin{84.f, 124.1f};
// The bite starts when the hero's centre is nearer than this to the anchor
// on both axes (strictly).
inline constexpr float kPlantBiteRangeX = 110.f;  // px
inline constexpr float kPlantBiteRangeY = 130.f;  // px
// Bite box, from the sprite's bounds (l, t, w, h): (0.5 w, h / 1.3) at
// (l + 0.255 w, t + h / 3.6).
inline constexpr float kPlantBiteWidthFactor = 0.5f;
inline constexpr float kPlantBiteHeightDivisor = 1.3f;
inline constexpr float kPlantBiteLeftFactor = 0.255f;
inline constexpr float kPlantBiteTopDivisor = 3.6f;
// No single blow outside a boss takes half of a full life: the bite, a trap
// announced 0.44 s ahead, costs 40 of 100, and goes through a parry.
inline constexpr int kPlantContactDamage = 40;

struct PlantAnimData : SheetClips<kPlantStateCount> {
    int attackDamageFrame = 0;  // 1-based
};

// Its body's hit box has zero size (no blow ever meets it) and its life is
// never used; its containerId is kept for the registry alone.
struct Plant {
    EnemyBody<PlantState> body;
    std::array<core::AnimClip, kPlantStateCount> clips{};
    std::array<int, kPlantStateCount> damageFrames{};
    core::SoundArray attackSound;  // not spatial: as loud far away as near
    core::SoundArray closeSound;
    Tell tell;  // glints as it rears back
};

void LoadPlantAssets();
void DestroyPlantAssets();
// Reads "PlantAnimData.txt"; nullopt (silently) when it cannot be opened.
[[nodiscard]] std::optional<PlantAnimData> ReadPlantAnimData();

void AddPlant(sf::Vector2f position, int containerId);
// The same from data already read (nullopt: a missing file, empty clips);
// without sounds when loadSounds is false.
Plant& AddPlantRecord(sf::Vector2f position, int containerId, const std::optional<PlantAnimData>& data,
                      bool loadSounds = true);

// One Plant's frame, as its list runs it inside the activity range.
void UpdateEnemy(Plant& plant, float dt, sf::Vector2f target);

[[nodiscard]] sf::FloatRect GetAttackBox(const Plant& plant, sf::RectangleShape& box);
// canHit and the current frame + 1 equal to the state's damage frame.
[[nodiscard]] bool IsAttackActive(const Plant& plant);
[[nodiscard]] constexpr Blow BlowOf(PlantState) { return {kPlantContactDamage, false}; }

}  // namespace enemies
