#pragma once
// Steps shared by the hero's movement, combat and cloud files. Not for other
// modules: they go through Player.hpp.

#include "player/Player.hpp"

namespace player::detail {

inline constexpr float kCeilingBounceSpeed = 1.f;  // px/frame downwards after a head bump

// Direct switch: stateChanged, state, clip restarted, hitLanded cleared,
// stateTimer restarted; no sound.
void GoToState(Player& player, PlayerState state);

inline core::AnimClip& CurrentClip(Player& player) { return player.clips[static_cast<int>(player.body.state)]; }

// 1-based frame number shown by the current clip.
inline int FrameNumber(const Player& player)
{
    return static_cast<int>(player.clips[static_cast<int>(player.body.state)].currentFrame) + 1;
}

inline bool FacesRight(const Player& player) { return player.sprite.getScale().x > 0.f; }
inline float FacingSign(const Player& player) { return FacesRight(player) ? 1.f : -1.f; }
inline bool IsStanding(const Player& player) { return player.body.contacts[Sensor::SENSOR_BOTTOM]; }
inline bool HasCeiling(const Player& player) { return player.body.contacts[Sensor::SENSOR_TOP]; }
inline bool IsBlockedAhead(const Player& player)
{
    return FacesRight(player) ? player.body.contacts[Sensor::SENSOR_RIGHT]
                              : player.body.contacts[Sensor::SENSOR_LEFT];
}
inline bool HasRunAbility() { return GetSaveData().canRun != 0; }
inline bool HasDashAbility() { return GetSaveData().canDash != 0; }
inline bool HasCloudAbility() { return GetSaveData().CanCreatePlatform != 0; }

void ClearRequests(PlayerBody& body);
void RefillTimersAndCooldowns(Player& player);

void UpdatePlayerFacing(Player& player, const PlayerInput& input);
void ApplyWalk(Player& player, const PlayerInput& input, float dt);
void ApplyRunSpeed(Player& player, float dt);

// Movement states (0 to 5) and combat states (6 to 17); DEAD has no handler.
void UpdateIdle(Player& player, const PlayerInput& input, float dt);
void UpdateWalk(Player& player, const PlayerInput& input, float dt);
void UpdateDash(Player& player, const PlayerInput& input, float dt);
void UpdateRun(Player& player, const PlayerInput& input, float dt);
void UpdateJump(Player& player, const PlayerInput& input, float dt);
void UpdateFall(Player& player, const PlayerInput& input, float dt);
void UpdateLightAttack(Player& player, const PlayerInput& input, float dt);
void UpdateHeavyPreparation(Player& player);
void UpdateHeavyWait(Player& player, const PlayerInput& input);
void UpdateHeavyHit(Player& player);
void UpdateJumpAttack(Player& player, float dt);
void UpdateTakeDamage(Player& player, float dt);
void UpdateParry(Player& player, float dt);
void UpdateRevive(Player& player);

void UpdateRegeneration(Player& player, float dt);

// Hit box placed at the sprite position, and the sensors placed against it.
sf::FloatRect HitBoxBounds(Player& player);
sf::FloatRect SensorBounds(Player& player, Sensor side);

// Whether the hit box meets a "DeathZone" trigger.
bool IsInDeathZone(Player& player, std::span<const world::Trigger> triggers);

// Clouds.
void LoadCloudAssets(Player& player);
void UpdateClouds(Player& player, const PlayerInput& input, float dt);
// The walkable top of a cloud that is not dissolving.
sf::FloatRect CloudTopBounds(Player& player, const Cloud& cloud);
void DrawClouds(Player& player, sf::RenderTarget& target, bool debugView);

}  // namespace player::detail
