// The hero's per-frame update and its movement states: gravity and the clamped
// fall, walking, running, dashing, the variable jump, falling and landing,
// one-way platforms, the push-out from solid ground, the four sensors, the safe
// position, the afterimage trail and the key hook.
//
// Remember: velocity is px per FRAME. Horizontal speeds are px/s x dt, built
// fresh every frame; the vertical speed is integrated per frame.

#include <algorithm>
#include <cmath>

#include "core/SoundBank.hpp"
#include "core/Input.hpp"
#include "core/Particles.hpp"
#include "player/PlayerInternal.hpp"
#include "core/Settings.hpp"
#include "world/Room.hpp"

namespace player {

namespace {

using detail::FacesRight;
using detail::FacingSign;
using detail::GoToState;
using detail::HasCeiling;
using detail::IsBlockedAhead;
using detail::IsStanding;

// With gravity 40 and dt 1/60 the vertical speed grows by 0.67 per frame, so a walker leaving a
// ledge reaches 5.33 and turns to FALL on the eighth frame.
constexpr float kWalkFallThreshold = 5.f;   // px/frame: a walker off a ledge starts FALL here
constexpr float kFallStartSpeed = 5.f;      // px/frame: FALL never rises; an upward speed becomes this
constexpr float kShortHopRise = 100.f;      // px climbed before a released JUMP cuts the rise
constexpr float kLongFallDrop = 600.f;      // px from the top of the flight: twice a full jump's height lands hard
constexpr float kShortHopSpeed = -3.f;      // px/frame: the cut rise
constexpr int kFootstepFrameA = 3;          // 1-based frames of WALK and RUN that sound a step
constexpr int kFootstepFrameB = 8;
constexpr int kFootstepArmFrameA = 2;
constexpr int kFootstepArmFrameB = 7;

// Black at alpha 30 of 255: a single ghost is faint, and overlapping ones add up to a darker
// streak.
const sf::Color kTrailColour{0, 0, 0, 30};
constexpr float kTrailRate = 30.f;      // ghosts per second
constexpr float kTrailLifetime = 0.15f; // s

// The shared filter of the solid and one-way tests below; an inactive box neither blocks nor
// carries. Clouds are not boxes and get their own test in StepPlayer.
bool IsUsable(const world::CollisionBox& box, int kind) { return box.isActive && box.kind == kind; }

// How far below the feet the body's two bottom corners look for ground, px.
constexpr float kSupportProbe = 4.f;

// Works on global bounds, whose left and top edges count as inside and whose right and bottom
// edges do not. One-way platforms and clouds are not considered.
bool PointOnSolid(sf::Vector2f point, std::span<const world::CollisionBox> boxes)
{
    for (const world::CollisionBox& box : boxes) {
        if (IsUsable(box, world::kCollisionSolid) && box.shape.getGlobalBounds().contains(point)) {
            return true;
        }
    }
    return false;
}

// Ground under the whole body, not only under the bottom sensor's overhang past
// a ledge: a hero put back at the very edge of a pit walked straight back in.
bool BodyFullySupported(const sf::FloatRect& hit, float feetY, std::span<const world::CollisionBox> boxes)
{
    // The two corners may rest on different boxes. With a body from x = 100 to 180 and ground
    // ending at exactly 180, the right corner fails, because the right edge of a box is outside
    // it.
    const float y = feetY + kSupportProbe;
    return PointOnSolid({hit.left, y}, boxes) && PointOnSolid({hit.left + hit.width, y}, boxes);
}

// Needs an overlap with some area: rectangles that only share an edge do not touch.
bool TouchesSolid(const sf::FloatRect& rect, std::span<const world::CollisionBox> boxes)
{
    for (const world::CollisionBox& box : boxes) {
        if (IsUsable(box, world::kCollisionSolid) && rect.intersects(box.shape.getGlobalBounds())) {
            return true;
        }
    }
    return false;
}

// The top edge counts as inside, so feet that were snapped exactly onto a platform's top are still
// on it.
bool PlatformContains(sf::Vector2f point, std::span<const world::CollisionBox> boxes)
{
    for (const world::CollisionBox& box : boxes) {
        if (IsUsable(box, world::kCollisionOneWay) && box.shape.getGlobalBounds().contains(point)) {
            return true;
        }
    }
    return false;
}

// The middle of the bottom edge. One-way platforms are tested with this one point, so a hero whose
// centre is past the platform's end is no longer carried, even with half its body above it.
sf::Vector2f FeetPoint(const sf::FloatRect& sensor) { return {sensor.left + sensor.width * 0.5f, sensor.top + sensor.height}; }

// Both keys are read as held, not as fresh presses. OnPlayerKeyPressed makes no jump request while
// DOWN is held, so the same press does not also start a jump.
bool IsDropInput(const PlayerInput& input) { return input.down && input.jump; }

// An animation frame spans several updates, so the flag limits each step to one sound. Frame 2
// arms it, the first update on frame 3 sounds and disarms, further updates on frame 3 stay silent,
// and frame 7 arms it again for frame 8.
void Footsteps(Player& player)
{
    const int n = detail::FrameNumber(player);
    if ((n == kFootstepFrameA || n == kFootstepFrameB) && player.footstepArmed) {
        core::CreateSoundArray(player.footstepSound, false);
        player.footstepArmed = false;
    }
    if (n == kFootstepArmFrameA || n == kFootstepArmFrameB) {
        player.footstepArmed = true;
    }
}

void Land(Player& player)
{
    // MOVE_RUN survives a flight that touched no wall, so a running jump lands running. Other
    // landings go to IDLE, where UpdateIdle starts WALK on the next step if a direction is held.
    if (player.body.moveMode == MoveMode::MOVE_RUN) {
        GoToState(player, detail::HasRunAbility() ? PlayerState::RUN : PlayerState::WALK);
    } else {
        GoToState(player, PlayerState::IDLE);
    }
    // an ordinary landing is the soft thud of the landing pool; a long fall lands hard
    const bool longFall = player.body.airDrop > kLongFallDrop;
    // airDrop still holds the whole fall here, because StepPlayer clears it only after the state
    // handler has run.
    if (longFall) {
        core::PlayEffect(core::Effect::LAND_HEAVY);
    } else {
        core::CreateSoundArray(player.landingSound, false);
    }
    const sf::FloatRect box = detail::HitBoxBounds(player);
    core::SpawnBurst(core::BurstKind::LANDING_DUST, {box.left + box.width / 2.f, box.top + box.height},
                     detail::FacesRight(player) ? 1 : -1);
}

void StartJumpAttack(Player& player)
{
    // UpdateJumpAttack takes its flight speed from moveMode, so the choice is made once, here. It
    // needs this frame's velocity.x and must therefore run after AirHorizontal. A running jump
    // also becomes MOVE_WALK and goes on at 700 px/s instead of 1190.
    player.body.moveMode = player.body.velocity.x == 0.f ? MoveMode::MOVE_STILL : MoveMode::MOVE_WALK;
    GoToState(player, PlayerState::JUMP_ATTACK_IN_THE_AIR);
}

void GoToParry(Player& player)
{
    GoToState(player, PlayerState::PARRY);
    core::CreateSoundArray(player.parrySound, true);
}

void GoToLightAttack(Player& player)
{
    // attackRequested stays set during the stroke; UpdateLightAttack clears it at the end of the
    // stroke or on a cancel.
    GoToState(player, PlayerState::LIGHT_ATTACK_1);
    core::CreateSoundArray(player.lightAttackSound, true);
}

// A flight begun from a run cannot be steered or turned. Any other flight follows the direction
// keys like a walk.
void AirHorizontal(Player& player, const PlayerInput& input, float dt)
{
    if (player.body.moveMode == MoveMode::MOVE_RUN) {
        detail::ApplyRunSpeed(player, dt);
    } else {
        detail::ApplyWalk(player, input, dt);
        detail::UpdatePlayerFacing(player, input);
    }
}

void UpdatePlayerState(Player& player, const PlayerInput& input, float dt)
{
    using detail::UpdateHeavyHit;
    // The state is read once, so a handler that switches state ends the work for this step and the
    // new state's handler first runs in the next one.
    switch (player.body.state) {
    case PlayerState::IDLE: detail::UpdateIdle(player, input, dt); break;
    case PlayerState::WALK: detail::UpdateWalk(player, input, dt); break;
    case PlayerState::DASH: detail::UpdateDash(player, input, dt); break;
    case PlayerState::RUN: detail::UpdateRun(player, input, dt); break;
    case PlayerState::JUMP: detail::UpdateJump(player, input, dt); break;
    case PlayerState::FALL: detail::UpdateFall(player, input, dt); break;
    case PlayerState::LIGHT_ATTACK_1:
    case PlayerState::LIGHT_ATTACK_2:
    case PlayerState::LIGHT_ATTACK_3: detail::UpdateLightAttack(player, input, dt); break;
    case PlayerState::HEAVY_ATTACK_PREPARATION: detail::UpdateHeavyPreparation(player); break;
    case PlayerState::HEAVY_ATTACK_WAIT: detail::UpdateHeavyWait(player, input); break;
    case PlayerState::HEAVY_ATTACK_HIT: UpdateHeavyHit(player); break;
    case PlayerState::JUMP_ATTACK_IN_THE_AIR:
    case PlayerState::JUMP_ATTACK_HIT: detail::UpdateJumpAttack(player, dt); break;
    case PlayerState::TAKE_DAMAGE: detail::UpdateTakeDamage(player, dt); break;
    case PlayerState::DEAD: break;  // no handler: the respawn sequence takes over
    case PlayerState::PARRY: detail::UpdateParry(player, dt); break;
    case PlayerState::REVIVE: detail::UpdateRevive(player); break;
    }
}

}  // namespace

namespace detail {

// Tests the whole hit box, not only the feet, against triggers picked out by their name.
bool IsInDeathZone(Player& player, std::span<const world::Trigger> triggers)
{
    const sf::FloatRect box = HitBoxBounds(player);
    for (const world::Trigger& trigger : triggers) {
        if (trigger.name == "DeathZone" && trigger.shape.getGlobalBounds().intersects(box)) {
            return true;
        }
    }
    return false;
}

// Facing is the sign of the horizontal scale. With both directions or none held the hero keeps its
// facing; the vertical scale is passed through unchanged.
void UpdatePlayerFacing(Player& player, const PlayerInput& input)
{
    const float scaleY = player.sprite.getScale().y;
    if (input.OnlyRight()) {
        player.sprite.setScale(kPlayerSpriteScale, scaleY);
    } else if (input.OnlyLeft()) {
        player.sprite.setScale(-kPlayerSpriteScale, scaleY);
    }
}

void ApplyWalk(Player& player, const PlayerInput& input, float dt)
{
    float vx = 0.f;
    // A wall blocks only a hero that also faces it. ApplyWalk runs before UpdatePlayerFacing, so
    // on the frame of a turn towards a touched wall the speed is still applied, and the push-out
    // in StepPlayer takes back any overlap.
    const bool intoLeftWall = input.left && player.body.contacts[Sensor::SENSOR_LEFT] && !FacesRight(player);
    const bool intoRightWall = input.right && player.body.contacts[Sensor::SENSOR_RIGHT] && FacesRight(player);
    if (!intoLeftWall && !intoRightWall) {
        // Two separate additions, so both keys together give +11.67 - 11.67 = 0 px at 60 frames
        // per second, which UpdateWalk treats as standing still.
        if (input.right) {
            vx += WalkSpeed(player.tuning, dt);
        }
        if (input.left) {
            vx -= WalkSpeed(player.tuning, dt);
        }
    }
    player.body.velocity.x = vx;
}

void ApplyRunSpeed(Player& player, float dt)
{
    // Input is not read: a running hero keeps going the way it faces.
    if (IsBlockedAhead(player)) {
        player.body.velocity.x = 0.f;
    } else {
        // 1.7 x 700 = 1190 px/s with the default tuning, or about 19.8 px in a frame of 1/60 s.
        player.body.velocity.x = FacingSign(player) * RunSpeed(player.tuning, dt);
    }
}

// The checks stand in order of priority and each one that fires ends the handler: heavy attack,
// parry, light attack, jump, fall, walking, and the dash last.
void UpdateIdle(Player& player, const PlayerInput& input, float /*dt*/)
{
    PlayerBody& body = player.body;
    body.moveMode = MoveMode::MOVE_STILL;
    if (input.heavy) {
        GoToState(player, PlayerState::HEAVY_ATTACK_PREPARATION);
        return;
    }
    if (body.parryRequested && player.parryCooldown.HasRunOut()) {
        GoToParry(player);
        return;
    }
    if (body.attackRequested && player.attackCooldown.HasRunOut()) {
        GoToLightAttack(player);
        return;
    }
    if (body.jumpRequested && !HasCeiling(player)) {
        // Only the state changes here. The request stays set because UpdateJump needs it on the
        // next step to give the take-off speed.
        GoToState(player, PlayerState::JUMP);
        return;
    }
    if (!IsStanding(player)) {
        GoToState(player, PlayerState::FALL);
        return;
    }
    // Returns even when a wall stops the walk, so the dash test below is reached only with no
    // direction held or with both. With a free direction the dash waits for UpdateWalk.
    if (input.OnlyRight()) {
        if (!body.contacts[Sensor::SENSOR_RIGHT]) {
            GoToState(player, PlayerState::WALK);
        }
        return;
    }
    if (input.OnlyLeft()) {
        if (!body.contacts[Sensor::SENSOR_LEFT]) {
            GoToState(player, PlayerState::WALK);
        }
        return;
    }
    if (player.dashCooldown.HasRunOut() && body.dashRequested && !IsBlockedAhead(player)) {
        SetPlayerState(player, PlayerState::DASH);
    }
}

// Speed comes first because the IDLE test reads the velocity.x just built. The chain picks at most
// one state, but the dash and fall checks after it run regardless, so a later one overrides an
// earlier choice.
void UpdateWalk(Player& player, const PlayerInput& input, float dt)
{
    PlayerBody& body = player.body;
    body.moveMode = MoveMode::MOVE_WALK;
    ApplyWalk(player, input, dt);
    UpdatePlayerFacing(player, input);
    Footsteps(player);

    if (input.heavy) {
        GoToState(player, PlayerState::HEAVY_ATTACK_PREPARATION);
    } else if (body.parryRequested && player.parryCooldown.HasRunOut()) {
        GoToParry(player);
    } else if (body.attackRequested && player.attackCooldown.HasRunOut()) {
        GoToLightAttack(player);
    } else if (body.velocity.x == 0.f) {
        GoToState(player, PlayerState::IDLE);
    } else if (body.jumpRequested && !HasCeiling(player)) {
        GoToState(player, PlayerState::JUMP);
    }

    // Outside the chain on purpose of order: a ready dash replaces a parry, attack or jump chosen
    // just above.
    if (body.dashRequested && player.dashCooldown.HasRunOut()) {
        SetPlayerState(player, PlayerState::DASH);
    }
    // A hero walking off a ledge keeps walking until it falls this fast.
    if (body.velocity.y >= kWalkFallThreshold) {
        GoToState(player, PlayerState::FALL);
    }
}

void UpdateDash(Player& player, const PlayerInput& input, float dt)
{
    PlayerBody& body = player.body;
    // stateChanged marks the first step in the state, the moment to start the timer. With the
    // defaults the dash covers 3 x 700 x 0.2 = 420 px if nothing blocks it.
    if (body.stateChanged) {
        player.stateTimer = core::Timer{0.f, player.tuning.dashDuration};
        body.stateChanged = false;
    }
    // velocity.y keeps the gravity step's value: a dash off a ledge falls.
    body.velocity.x =
        IsBlockedAhead(player) ? 0.f : FacingSign(player) * DashSpeed(player.tuning, dt);
    if (body.velocity.x == 0.f) {
        GoToState(player, PlayerState::IDLE);
        body.dashRequested = false;
        return;
    }
    player.stateTimer.Advance(dt);
    if (player.stateTimer.HasRunOut()) {
        // Holding the dash key through the end turns the dash into a run, or into a walk without
        // the run ability.
        if (input.dash) {
            GoToState(player, detail::HasRunAbility() ? PlayerState::RUN : PlayerState::WALK);
        } else {
            GoToState(player, PlayerState::IDLE);
        }
        // This restart also serves the run that may follow. StepPlayer does not advance the
        // cooldown in DASH or RUN, so the 0.7 s begin to pass when the hero leaves both.
        player.dashCooldown.Restart();
        body.dashRequested = false;
    }
}

void UpdateRun(Player& player, const PlayerInput& input, float dt)
{
    PlayerBody& body = player.body;
    // Remembered past the end of this state: AirHorizontal keeps the run speed while it is set,
    // and Land uses it to resume the run.
    body.moveMode = MoveMode::MOVE_RUN;
    ApplyRunSpeed(player, dt);
    Footsteps(player);

    if (input.heavy) {
        GoToState(player, PlayerState::HEAVY_ATTACK_PREPARATION);
    } else if (body.attackRequested && player.attackCooldown.HasRunOut()) {
        GoToLightAttack(player);
    } else if (body.velocity.x == 0.f) {
        GoToState(player, PlayerState::IDLE);
    } else if (!input.dash) {
        GoToState(player, PlayerState::IDLE);
    }

    // Unlike a walker, a runner falls on the first step without ground, whatever the chain above
    // chose.
    if (!IsStanding(player)) {
        GoToState(player, PlayerState::FALL);
        return;
    }
    if (body.jumpRequested && !HasCeiling(player)) {
        GoToState(player, PlayerState::JUMP);
        return;
    }
    // Pressing only the opposite direction breaks off the run; UpdateWalk turns the hero on the
    // next step.
    if ((FacesRight(player) && input.OnlyLeft()) || (!FacesRight(player) && input.OnlyRight())) {
        GoToState(player, PlayerState::WALK);
    }
}

void UpdateJump(Player& player, const PlayerInput& input, float dt)
{
    PlayerBody& body = player.body;
    // Being in JUMP is not enough to rise: take-off needs ground and a request. UpdateTakeDamage
    // enters JUMP with the requests cleared and so gets no lift.
    if (IsStanding(player) && body.jumpRequested) {
        GoToState(player, PlayerState::JUMP);
        // Replaces the value the gravity step left, so the first frame rises by the full 20 px.
        body.velocity.y = TakeOffSpeed<float>(player.tuning);
        body.jumpStartY = player.sprite.getPosition().y;
        core::PlayEffect(core::Effect::JUMP);
    }
    // Dropped whether or not it led to a take-off, so one press gives at most one jump.
    body.jumpRequested = false;

    AirHorizontal(player, input, dt);

    if (HasCeiling(player)) {
        body.velocity.y = kCeilingBounceSpeed;
    }
    // Releasing JUMP after the first 100 px of rise cuts it.
    const float risen = body.jumpStartY - player.sprite.getPosition().y;
    // At 60 frames per second a default jump has risen 93 px after five frames and 110 after six.
    // With JUMP released, the seventh frame cuts the speed from -16 to -3 and the hero tops out
    // near 118 px instead of about 310.
    if (!input.jump && risen > kShortHopRise && body.velocity.y < kShortHopSpeed) {
        body.velocity.y = kShortHopSpeed;
    }

    // The landing test needs velocity.y >= 0 because the ground contact is from the previous
    // frame: at take-off it is still set while the speed is -20, and without the test the hero
    // would land on the frame it jumps.
    if (body.airAttackRequested) {
        StartJumpAttack(player);
    } else if (body.velocity.y >= kFallStartSpeed) {
        GoToState(player, PlayerState::FALL);
    } else if (IsStanding(player) && body.velocity.y >= 0.f) {
        Land(player);
    }

    // Touching a wall ends a running flight: from the next step the hero can steer and turn again,
    // and it will not land running.
    if (body.contacts[Sensor::SENSOR_RIGHT] || body.contacts[Sensor::SENSOR_LEFT]) {
        body.moveMode = MoveMode::MOVE_WALK;
    }
}

void UpdateFall(Player& player, const PlayerInput& input, float dt)
{
    PlayerBody& body = player.body;
    if (body.velocity.y < 0.f) {
        body.velocity.y = kFallStartSpeed;
    }
    AirHorizontal(player, input, dt);

    if (body.airAttackRequested) {
        StartJumpAttack(player);
    } else if (IsStanding(player)) {
        Land(player);
    }

    if (body.contacts[Sensor::SENSOR_RIGHT] || body.contacts[Sensor::SENSOR_LEFT]) {
        body.moveMode = MoveMode::MOVE_WALK;
    }
}

}  // namespace detail

// The order matters: life, gravity, state handler, move, push-out, platforms, sensors, then what
// depends on fresh contacts. The contacts written late in one step are what gravity and the
// handlers read in the next, so they must describe the position after all corrections.
void StepPlayer(Player& player, const PlayerInput& input, const PlayerWorld& world, float dt)
{
    PlayerBody& body = player.body;
    const std::span<const world::CollisionBox> boxes = world.collisions;

    // life and death
    if (body.state == PlayerState::REVIVE) {
        // Set on each step of REVIVE, ahead of the life test; with life still at 0 the hero would
        // drop back to DEAD before the clip ended.
        player.life = kPlayerStartLife;
    } else if (player.life <= 0) {
        // DEAD is entered once, while control is withdrawn on each step that life stays at 0.
        if (body.state != PlayerState::DEAD) {
            SetPlayerState(player, PlayerState::DEAD);
        }
        body.controlEnabled = false;
    }

    // gravity; standing is the previous frame's contact
    {
        // Horizontal speed never carries over: a state whose handler does not set it leaves the
        // hero in place.
        body.velocity.x = 0.f;
        body.velocity.y = GravityStep(body.velocity.y, player.tuning, dt, IsStanding(player));
    }

    // the beat after a death zone's return; a direction held through it
    // counts once it has been released and pressed again
    const bool zoneReturn = !player.zoneReturnBeat.HasRunOut();
    // Advanced after zoneReturn was read, so the step in which the beat runs out is still blocked.
    player.zoneReturnBeat.Advance(dt);
    player.arrivalGrace.Advance(dt);
    // Each flag can only go from true to false here: once the key is up, pressing it again no
    // longer sets it.
    player.ignoreHeldLeft = player.ignoreHeldLeft && input.left;
    player.ignoreHeldRight = player.ignoreHeldRight && input.right;
    // Only the state handlers get this filtered copy. The drop tests and UpdateClouds below read
    // the raw input.
    PlayerInput held = input;
    held.left = input.left && !player.ignoreHeldLeft;
    held.right = input.right && !player.ignoreHeldRight;

    // control
    if ((!body.controlEnabled || zoneReturn) && body.state != PlayerState::REVIVE) {
        // Repeated on each blocked step, so presses made meanwhile are not stored up and acted on
        // when control returns. REVIVE is exempt because UpdateRevive has to run to lead back to
        // IDLE.
        detail::RefillTimersAndCooldowns(player);
        body.hitLanded = false;
        detail::ClearRequests(body);
    } else {
        UpdatePlayerState(player, held, dt);
    }
    // after the state update, so a landing this frame still measured its fall
    if (IsStanding(player)) body.airDrop = 0.f;

    // move, animate; only falling counts towards the drop (a rise does not,
    // and neither do spawns and teleports, which place the sprite directly)
    player.sprite.move(body.velocity);
    // velocity is px per frame, so the sum is px fallen. At the 20 px cap, 30 frames add up to the
    // 600 px that Land compares with.
    body.airDrop += std::max(0.f, body.velocity.y);
    // The clip is looked up after the state handler, so a state entered in this step already
    // animates its own clip.
    core::UpdateAnimation(detail::CurrentClip(player), dt);

    // cooldowns; the dash cooldown stands still while dashing and running
    if (body.state != PlayerState::DASH && body.state != PlayerState::RUN) {
        player.dashCooldown.Advance(dt);
    }
    player.attackCooldown.Advance(dt);
    player.parryCooldown.Advance(dt);
    player.invulnerability.Advance(dt);
    player.hurtSoundGuard.Advance(dt);

    core::UpdateEffects(dt, player.parryEffects);

    // sounds
    const sf::Vector2f position = player.sprite.getPosition();
    for (core::SoundArray* pool :
         {&player.lightAttackSound, &player.heavyAttackSound, &player.dashSound, &player.parrySound,
          &player.parrySuccessSound, &player.footstepSound, &player.landingSound, &player.hurtSound,
          &player.hitSound}) {
        core::UpdateSoundArray(*pool, position);
    }

    // solid push-out, box by box in array order
    {
        // A local copy that moves along with the sprite, so each further box is tested against the
        // position already corrected by the boxes before it.
        sf::FloatRect h = detail::HitBoxBounds(player);
        for (const world::CollisionBox& box : boxes) {
            if (!IsUsable(box, world::kCollisionSolid)) {
                continue;
            }
            const sf::FloatRect b = box.shape.getGlobalBounds();
            sf::FloatRect overlap;
            if (!h.intersects(b, overlap)) {
                continue;
            }
            sf::Vector2f push{0.f, 0.f};
            // Pushes out along the shallower axis; equal depths go vertical. A body from x = 426
            // to 506 against a wall starting at 500 overlaps by 6 px in width and more in height.
            // The overlap's left edge is the wall's own, so the body came from the left and moves
            // by -6. The exact comparison holds because SFML takes the edge unchanged from one of
            // the two rectangles.
            if (overlap.height > overlap.width) {
                push.x = overlap.left == b.left ? -overlap.width : overlap.width;
            } else {
                push.y = overlap.top == b.top ? -overlap.height : overlap.height;
            }
            player.sprite.move(push);
            h.left += push.x;
            h.top += push.y;
        }
    }

    // platforms carry a falling hero whose feet entered them
    if (body.velocity.y > 0.f) {
        if (IsDropInput(input)) {
            player.isDropping = true;
        } else if (!player.isDropping) {
            // Measured after the solid push-out. The feet are not updated inside the loop, so if
            // two platforms contain them the later one in the array decides the height.
            const sf::FloatRect h = detail::HitBoxBounds(player);
            const sf::Vector2f feet{h.left + h.width * 0.5f, h.top + h.height};
            for (const world::CollisionBox& box : boxes) {
                if (IsUsable(box, world::kCollisionOneWay) && box.shape.getGlobalBounds().contains(feet)) {
                    // Setting y to the platform's top works because the sprite's position lies on
                    // the line of its feet.
                    player.sprite.setPosition(player.sprite.getPosition().x, box.shape.getGlobalBounds().top);
                }
            }
        }
    }

    // sensors
    bool onSolid = false;
    for (int side = 0; side < kSensorCount; ++side) {
        const auto sensor = static_cast<Sensor>(side);
        const sf::FloatRect s = detail::SensorBounds(player, sensor);
        // Solid boxes count for all four sensors, one-way platforms only for the bottom one, so a
        // platform is never a wall or a ceiling.
        bool contact = TouchesSolid(s, boxes);
        if (sensor == Sensor::SENSOR_BOTTOM) {
            onSolid = contact;
            // Needed besides the check above: a hero standing on a platform has velocity.y 0,
            // skips that block, and can start its drop only here.
            if (IsDropInput(input)) {
                player.isDropping = true;
            } else if (!player.isDropping && body.velocity.y >= 0.f && PlatformContains(FeetPoint(s), boxes)) {
                contact = true;
            }
        }
        body.contacts[sensor] = contact;
    }
    // Taken before platforms and clouds are added, so it is true for solid boxes alone.
    player.onSolidGround = onSolid;

    // clouds are ground too
    {
        const sf::FloatRect h = detail::HitBoxBounds(player);
        for (const Cloud& cloud : player.cloud.clouds) {
            // Runs after the sensor loop, which would overwrite the contact. A cloud still forming
            // already carries the hero; a dissolving one does not.
            if (cloud.state != CloudState::DESTRUCTION && h.intersects(detail::CloudTopBounds(player, cloud))) {
                body.contacts[Sensor::SENSOR_BOTTOM] = true;
            }
        }
    }

    // the drop lasts until the feet have left the platform's rectangle
    if (player.isDropping) {
        const sf::FloatRect s = detail::SensorBounds(player, Sensor::SENSOR_BOTTOM);
        // Without this the platform would catch the hero again on the next step, while the feet
        // are still inside it.
        player.isDropping = PlatformContains(FeetPoint(s), boxes);
    }

    // safe position: solid ground only, never inside a death zone
    player.onSafeGround = onSolid && !detail::IsInDeathZone(player, world.triggers) &&
                          BodyFullySupported(detail::HitBoxBounds(player), player.sprite.getPosition().y, boxes);
    if (onSolid) {
        if (body.state == PlayerState::TAKE_DAMAGE) {
            // Being hurt restarts the wait, so a spot reached by knock-back is not recorded at
            // once.
            player.safePositionTimer.Restart();
        } else {
            player.safePositionTimer.Advance(dt);
            // If the time is up but the spot is not safe, the timer stays run out and the first
            // safe step records the position.
            if (player.safePositionTimer.HasRunOut() && player.onSafeGround) {
                player.safePosition = player.sprite.getPosition();
                player.safePositionTaken = true;
                player.safePositionTimer.Restart();
            }
        }
    } else {
        // the first frame back on solid ground records the position at once
        player.safePositionTimer.Refill();
    }

    detail::UpdateRegeneration(player, dt);
    detail::UpdateClouds(player, input, dt);

    // cloud lock: only real ground or a platform re-arms the cloud
    if (IsStanding(player)) {
        const sf::FloatRect s = detail::SensorBounds(player, Sensor::SENSOR_BOTTOM);
        // Tests the ground afresh because the bottom contact also includes clouds. Going by the
        // contact, a hero standing on its cloud would unlock the next one. In the air the lock
        // keeps its last value.
        bool ground = TouchesSolid(s, boxes);
        if (IsDropInput(input)) {
            player.isDropping = true;
        } else if (!player.isDropping && body.velocity.y >= 0.f && PlatformContains(FeetPoint(s), boxes)) {
            ground = true;
        }
        body.cloudBlocked = !ground;
    }

    const bool trailActive = body.state == PlayerState::DASH || body.state == PlayerState::RUN;
    UpdateTrail(player.trail, player.sprite, kTrailColour, kTrailRate, kTrailLifetime, dt, trailActive);

    // jump buffer: a jump pressed while falling is kept for a while
    if (body.jumpRequested && body.state == PlayerState::FALL) {
        // Time counts only in FALL. A request still set on landing is picked up by the ground
        // state's handler on the next step.
        player.jumpBuffer.Advance(dt);
        if (player.jumpBuffer.HasRunOut()) {
            body.jumpRequested = false;
        }
    } else {
        player.jumpBuffer.Restart();
    }
}

// ---- key hook and event routes ---------------------------------------------

namespace {

bool IsLightAttack(PlayerState s)
{
    return s == PlayerState::LIGHT_ATTACK_1 || s == PlayerState::LIGHT_ATTACK_2 || s == PlayerState::LIGHT_ATTACK_3;
}

// JUMP is missing, so there is no request for a second jump while rising. A press in DASH is not
// read by UpdateDash and waits for the state that follows.
bool CanRequestJump(PlayerState s)
{
    return s == PlayerState::FALL || s == PlayerState::IDLE || s == PlayerState::WALK || s == PlayerState::DASH ||
           s == PlayerState::RUN;
}

// During a parry a new request counts only after a success, and then leads to another parry from
// IDLE. A failed parry has to run out and pay its cooldown.
void RequestParry(Player& player)
{
    if (player.body.state != PlayerState::PARRY || player.body.parrySucceeded) {
        player.body.parryRequested = true;
    }
}

// During a stroke the press asks for the next one. In TAKE_DAMAGE and PARRY it is kept until that
// state ends. In JUMP and FALL it does nothing; RequestAirAttack covers those.
void RequestAttack(Player& player)
{
    const PlayerState s = player.body.state;
    if (IsLightAttack(s)) {
        player.body.comboRequested = true;
    } else if (s == PlayerState::IDLE || s == PlayerState::WALK || s == PlayerState::RUN ||
               s == PlayerState::TAKE_DAMAGE || s == PlayerState::PARRY) {
        player.body.attackRequested = true;
    }
}

void RequestAirAttack(Player& player)
{
    if (player.body.state == PlayerState::JUMP || player.body.state == PlayerState::FALL) {
        player.body.airAttackRequested = true;
    }
}

// SFML axes run from -100 to 100, so 0.1 only filters out rest noise and a slight pull already
// counts.
constexpr float kPadTriggerThreshold = 0.1f;  // raw axis position

}  // namespace

// Presses mostly just set request flags, which the state handlers read in the next StepPlayer.
// Potions and clouds act immediately.
void OnPlayerKeyPressed(Player& player, sf::Keyboard::Key key, const PlayerInput& input)
{
    const core::KeyBindings& keys = core::keyBindings;
    const int k = static_cast<int>(key);
    PlayerBody& body = player.body;
    const PlayerState s = body.state;

    if (body.controlEnabled) {
        if (k == keys.parry) {
            RequestParry(player);
        }
        if (k == keys.dash && detail::HasDashAbility()) {
            if (s == PlayerState::IDLE || s == PlayerState::WALK) {
                body.dashRequested = true;
            }
            // UpdateLightAttack reads this request only past the damage frame. A combo already
            // asked for wins over the dash.
            if (IsLightAttack(s) && !body.comboRequested) {
                body.dashRequested = true;  // a dash cancel after the damage frame
            }
        }
        if (k == keys.jump && !input.down && CanRequestJump(s)) {
            body.jumpRequested = true;  // with DOWN held the press is a drop instead
        }
    }
    // also while the controls are taken
    if (k == keys.heal && (s == PlayerState::IDLE || s == PlayerState::WALK || s == PlayerState::RUN)) {
        DrinkPotion(player);
    }
    if (k == keys.cloudCreation) {
        TryCreateCloud(player);
    }
}

void OnPlayerMouseButton(Player& player, sf::Mouse::Button button)
{
    if (!player.body.controlEnabled) {
        return;
    }
    if (button == sf::Mouse::Left) {
        RequestAttack(player);
    } else if (button == sf::Mouse::Right) {
        RequestAirAttack(player);
    }
}

void OnPlayerPadButton(Player& player, unsigned int button, const PlayerInput& input)
{
    if (!player.body.controlEnabled) {
        return;
    }
    PlayerBody& body = player.body;
    switch (button) {
    case core::kPadButtonAttack:
        RequestAttack(player);
        break;
    case core::kPadButtonHeavy:
        // On the ground this does nothing: the heavy attack there starts from the held input.heavy
        // read by the state handlers.
        RequestAirAttack(player);
        break;
    case core::kPadButtonParry:
        RequestParry(player);
        break;
    case core::kPadButtonJump:
        // Unlike the key, the pad button is ignored while a dash request is pending.
        if (!body.dashRequested && !input.down && CanRequestJump(body.state)) {
            body.jumpRequested = true;
        }
        break;
    default:
        break;
    }
}

void OnPlayerPadMoved(Player& player, int axis, float position)
{
    PlayerBody& body = player.body;
    // One axis serves two actions by its sign: negative asks for a dash, positive for a cloud, and
    // between -0.1 and 0.1 nothing happens.
    if (axis == sf::Joystick::Z) {
        if (position < -kPadTriggerThreshold) {
            if (!body.parryRequested && (body.state == PlayerState::IDLE || body.state == PlayerState::WALK) &&
                detail::HasDashAbility()) {
                body.dashRequested = true;
            }
        } else if (position > kPadTriggerThreshold) {
            TryCreateCloud(player);
        }
    } else if (axis == sf::Joystick::PovY && position > 0.f) {
        DrinkPotion(player);
    }
}

}  // namespace player
