// The hero's combat states (6 to 17), slow regeneration and potions. Contact
// tests live in the enemy module; it sets hitLanded, parrySucceeded, hitSource
// and life, and switches to TAKE_DAMAGE through ApplyPlayerHurt.
//
// Damage frames are 1-based and compared with currentFrame + 1 ("n" below).

#include "core/SoundBank.hpp"
#include "player/PlayerInternal.hpp"

namespace player {

namespace {

using detail::FacesRight;
using detail::FacingSign;
using detail::GoToState;
using detail::IsBlockedAhead;
using detail::IsStanding;

constexpr float kLungeFactor = 0.1f;        // of moveSpeed: 70 px/s forward on the damage frames
constexpr float kRecoilFactor = -2.f;       // of the lunge once the swing landed: backs off at 140 px/s
constexpr float kParrySlideFactor = 0.1f;   // of moveSpeed: a successful parry slides back at 70 px/s
constexpr float kKnockBackSpeed = 5.f;      // px per frame, away from the attacker
constexpr float kHurtDuration = 0.3f;       // s

// Life bar sections end at these values; regeneration stops at each and a
// potion fills the current section.
constexpr int kSectionOneEnd = 40;
constexpr int kSectionTwoEnd = 70;
constexpr int kSectionThreeEnd = 100;

int DamageFrame(const Player& player, PlayerState state) { return player.damageFrames[static_cast<int>(state)]; }

void GoToParry(Player& player)
{
    GoToState(player, PlayerState::PARRY);
    core::CreateSoundArray(player.parrySound, true);
}

void ClearAttackRequests(PlayerBody& body)
{
    body.attackRequested = false;
    body.airAttackRequested = false;
    body.comboRequested = false;
}

}  // namespace

namespace detail {

void UpdateLightAttack(Player& player, const PlayerInput& input, float dt)
{
    PlayerBody& body = player.body;
    const PlayerState s = body.state;
    const core::AnimClip& clip = player.clips[static_cast<int>(s)];
    const int d = DamageFrame(player, s);
    const auto frameNumber = [&clip] { return static_cast<int>(clip.currentFrame) + 1; };

    // lunge on the damage frame and the next one; back off once the swing landed
    const int n = frameNumber();
    if (IsBlockedAhead(player)) {
        body.velocity.x = 0.f;
    } else if (n >= d && n <= d + 1) {
        float v = player.tuning.moveSpeed * kLungeFactor;
        if (body.hitLanded) {
            v *= kRecoilFactor;
        }
        body.velocity.x = FacingSign(player) * v * dt;
    }

    // end of the stroke
    if (clip.isFinished) {
        const bool chain = body.comboRequested || input.attackHeld;
        if (chain && s != PlayerState::LIGHT_ATTACK_3) {
            SetPlayerState(player, static_cast<PlayerState>(static_cast<int>(s) + 1));
        } else {
            GoToState(player, PlayerState::IDLE);
            player.attackCooldown.Restart();  // the cooldown runs from the end of a combo
        }
        ClearAttackRequests(body);
        UpdatePlayerFacing(player, input);
    }

    // cancel window, judged on this stroke's clip even if the stroke just ended
    if (frameNumber() > d) {
        if (body.parryRequested) {
            GoToParry(player);
            ClearAttackRequests(body);
        } else if (body.dashRequested) {
            SetPlayerState(player, PlayerState::DASH);
            ClearAttackRequests(body);
        }
        body.hitLanded = false;
    }
}

void UpdateHeavyPreparation(Player& player)
{
    if (CurrentClip(player).isFinished) {
        SetPlayerState(player, PlayerState::HEAVY_ATTACK_WAIT);
    }
}

void UpdateHeavyWait(Player& player, const PlayerInput& input)
{
    if (!input.heavy) {
        SetPlayerState(player, PlayerState::HEAVY_ATTACK_HIT);
    }
}

void UpdateHeavyHit(Player& player)
{
    if (CurrentClip(player).isFinished) {
        GoToState(player, PlayerState::IDLE);
    }
}

void UpdateJumpAttack(Player& player, float dt)
{
    PlayerBody& body = player.body;
    // the hero keeps the speed it jumped with; input is not read
    if (!IsStanding(player)) {
        float speed = 0.f;
        if (body.moveMode == MoveMode::MOVE_RUN) {
            speed = RunSpeed(player.tuning, dt);
        } else if (body.moveMode == MoveMode::MOVE_WALK) {
            speed = WalkSpeed(player.tuning, dt);
        }
        body.velocity.x = IsBlockedAhead(player) ? 0.f : FacingSign(player) * speed;
    }
    if (HasCeiling(player)) {
        body.velocity.y = kCeilingBounceSpeed;
    }
    if (body.state == PlayerState::JUMP_ATTACK_IN_THE_AIR) {
        if (IsStanding(player)) {
            SetPlayerState(player, PlayerState::JUMP_ATTACK_HIT);
        }
    } else if (CurrentClip(player).isFinished) {
        GoToState(player, PlayerState::IDLE);
        body.attackRequested = false;
        body.airAttackRequested = false;
    }
}

void UpdateTakeDamage(Player& player, float dt)
{
    PlayerBody& body = player.body;
    if (body.stateChanged) {
        player.stateTimer = core::Timer{0.f, kHurtDuration};
        body.stateChanged = false;
    }
    player.stateTimer.Advance(dt);
    if (!player.stateTimer.HasRunOut()) {
        body.velocity.x = body.hitSource.x > player.sprite.getPosition().x ? -kKnockBackSpeed : kKnockBackSpeed;
        return;
    }
    if (body.parryRequested) {
        GoToParry(player);
    } else if (body.attackRequested) {
        GoToState(player, PlayerState::LIGHT_ATTACK_1);
        core::CreateSoundArray(player.lightAttackSound, true);
    } else if (body.dashRequested) {
        SetPlayerState(player, PlayerState::DASH);
    } else if (body.jumpRequested) {
        GoToState(player, PlayerState::JUMP);  // starts without its request: no take-off
    } else {
        GoToState(player, PlayerState::IDLE);
    }
    RefillTimersAndCooldowns(player);
    body.hitLanded = false;
    ClearRequests(body);
}

void UpdateParry(Player& player, float dt)
{
    PlayerBody& body = player.body;
    if (body.stateChanged) {
        player.stateTimer = core::Timer{0.f, player.tuning.parryDuration};
        body.parryRequested = false;
        body.stateChanged = false;
    }
    if (body.parrySucceeded) {
        const bool wallBehind = FacesRight(player) ? body.contacts[Sensor::SENSOR_LEFT]
                                                   : body.contacts[Sensor::SENSOR_RIGHT];
        if (!wallBehind) {
            body.velocity.x = -FacingSign(player) * player.tuning.moveSpeed * dt * kParrySlideFactor;
        }
    }
    player.stateTimer.Advance(dt);
    if (player.stateTimer.HasRunOut()) {
        if (!body.parrySucceeded) {
            player.parryCooldown.Restart();  // a failed parry costs the cooldown
        }
        GoToState(player, PlayerState::IDLE);
        body.parrySucceeded = false;
    }
}

void UpdateRevive(Player& player)
{
    if (CurrentClip(player).isFinished) {
        GoToState(player, PlayerState::IDLE);
    }
}

void UpdateRegeneration(Player& player, float dt)
{
    const PlayerState s = player.body.state;
    if (s == PlayerState::TAKE_DAMAGE || s == PlayerState::DEAD) {
        player.regenDelay.Restart();
        player.regenTick.Restart();
        return;
    }
    player.regenDelay.Advance(dt);
    if (player.regenDelay.HasRunOut()) {
        player.regenTick.Advance(dt);
        if (player.regenTick.HasRunOut()) {
            player.life += 1;
            player.regenTick.Restart();
        }
    }
    // regeneration only refills the current section of the life bar
    if (player.life == kSectionOneEnd || player.life == kSectionTwoEnd || player.life >= kSectionThreeEnd) {
        player.regenTick.Restart();
    }
}

}  // namespace detail

void DrinkPotion(Player& player)
{
    if (player.potions <= 0) {
        return;
    }
    if (player.life < kSectionOneEnd) {
        player.life = kSectionOneEnd;
    } else if (player.life < kSectionTwoEnd) {
        player.life = kSectionTwoEnd;
    } else {
        player.life = kSectionThreeEnd;
    }
    player.potions -= 1;
    core::PlayEffect(core::Effect::POTION_DRINK);
}

void StartZoneReturn(Player& player)
{
    player.zoneReturnBeat.Restart();
    player.ignoreHeldLeft = true;
    player.ignoreHeldRight = true;
    detail::ClearRequests(player.body);
    if (player.body.state != PlayerState::DEAD) {
        SetPlayerState(player, PlayerState::IDLE);
    }
}

void StartArrivalGrace(Player& player) { player.arrivalGrace.Restart(); }

bool IsArrivalGraceRunning(const Player& player) { return !player.arrivalGrace.HasRunOut(); }

}  // namespace player
