#pragma once
// A scripted fighter for the boss fights: it reads the game's state every
// frame, sees it `reactionDelay` seconds late (as a player does), and returns
// the buttons it presses. It knows two fights (the King, the Goddess); with
// `reacts` false it only walks in and swings, never parrying or dodging.
//
// Use (in-process, around a vktest::GameSession):
//     fighter::Fighter brain({.reactionDelay = 0.25f, .reacts = true});
//     fighter::Controls controls;           // remembers what is held
//     for (...) {
//         const fighter::Buttons b = brain.Decide(fighter::Observe());
//         controls.Apply(session, b);       // key and mouse events
//         session.Frame();
//     }
// Observe() reads the hero and the first boss of the room; Decide() is a
// pure function of the observations it was given (and its own memory), so
// the same run gives the same presses. Header-only: test areas include it.

#include <SFML/Window/Keyboard.hpp>

#include <cmath>
#include <deque>
#include <optional>

#include "../GameSession.hpp"
#include "enemies/Enemies.hpp"
#include "enemies/Goddess.hpp"
#include "enemies/King.hpp"
#include "player/Player.hpp"

namespace vktest::fighter {

inline constexpr float kFrameTime = 1.f / 60.f;  // s, the runner's fixed frame

// What the fighter sees of one frame.
struct Observation {
    bool heroPresent = false;
    sf::Vector2f hero{};          // feet, world px
    int heroLife = 0;
    int heroState = 0;            // player::PlayerState
    bool heroHasControl = false;
    int potions = 0;
    bool bossPresent = false;
    enemies::EnemyKind bossKind = enemies::EnemyKind::KING;
    sf::Vector2f boss{};          // the boss's position (King: feet, Goddess: centre)
    sf::FloatRect bossBody{};
    int bossState = 0;
    int bossLife = 0;
    bool bossDead = false;
    float glint = 0.f;            // s of the boss's warning glint left
    bool beamActive = false;      // the Goddess's beam stands at beamX
    float beamX = 0.f;
    bool bandBurning = false;
    sf::Vector2f bossHome{};      // the Goddess's hover centre: the open middle of her arena
    bool bossReeling = false;     // the Goddess reels from a parried lash
};

// The buttons of one frame: the held ones, and the presses (one frame each).
struct Buttons {
    bool left = false;
    bool right = false;
    bool attack = false;  // light attack press
    bool parry = false;
    bool dash = false;
    bool potion = false;
    bool down = false;  // held
    bool jump = false;  // held (the longer, the higher, up to a full jump); pressed with down held it drops through a walkway
    bool cloud = false; // press: a cloud platform under the feet in mid-air
};

inline Observation Observe()
{
    Observation o;
    if (!player::IsPlayerLoaded())
        return o;
    player::Player& hero = player::GetPlayer();
    o.heroPresent = true;
    o.hero = hero.sprite.getPosition();
    o.heroLife = hero.life;
    o.heroState = static_cast<int>(hero.body.state);
    o.heroHasControl = hero.body.controlEnabled;
    o.potions = hero.potions;
    if (enemies::EnemyCount<enemies::King>() > 0) {
        const enemies::King& king = enemies::EnemyAt<enemies::King>(0);
        o.bossPresent = true;
        o.bossKind = enemies::EnemyKind::KING;
        o.boss = king.body.sprite.getPosition();
        o.bossBody = enemies::GetHitBox(king);
        o.bossState = static_cast<int>(king.body.state);
        o.bossLife = king.body.life;
        o.bossDead = king.body.state == enemies::KingState::DEAD;
        o.glint = king.tell.glint;
    } else if (enemies::EnemyCount<enemies::Goddess>() > 0) {
        const enemies::Goddess& goddess = enemies::EnemyAt<enemies::Goddess>(0);
        o.bossPresent = true;
        o.bossKind = enemies::EnemyKind::GODDESS;
        o.boss = goddess.body.sprite.getPosition();
        o.bossBody = enemies::GetHitBox(goddess);
        o.bossState = static_cast<int>(goddess.body.state);
        o.bossLife = goddess.body.life;
        o.bossDead = enemies::IsGoddessDead(goddess);
        o.glint = goddess.tell.glint;
        o.beamActive = goddess.beamActive;
        o.beamX = goddess.beam.getPosition().x;
        o.bandBurning = goddess.orbsFiring;
        o.bossHome = goddess.homePosition;
        o.bossReeling = goddess.staggered > 0.f;
    }
    return o;
}

struct FighterSettings {
    float reactionDelay = 0.25f;  // s between what happens and what the fighter does about it
    bool reacts = true;           // false: walk in and swing, nothing else
};

class Fighter {
public:
    explicit Fighter(FighterSettings settings) : settings_(settings) {}

    Buttons Decide(const Observation& now)
    {
        seen_.push_back(now);
        const std::size_t delayFrames = static_cast<std::size_t>(std::lround(settings_.reactionDelay / kFrameTime));
        while (seen_.size() > delayFrames + 2)
            seen_.pop_front();
        if (seen_.size() < delayFrames + 2)
            return {};
        const Observation& o = seen_[seen_.size() - 1 - delayFrames];
        const Observation& before = seen_[seen_.size() - 2 - delayFrames];
        ++frame_;
        if (!o.heroPresent || !o.bossPresent || o.bossDead || !o.heroHasControl)
            return {};
        if (o.bossState != before.bossState)
            stateSince_ = frame_;
        const float stateTime = static_cast<float>(frame_ - stateSince_) * kFrameTime;
        const bool glintStarted = o.glint > before.glint + 1e-4f;
        return o.bossKind == enemies::EnemyKind::KING ? FightKing(o, glintStarted)
                                                       : FightGoddess(o, before, glintStarted, stateTime);
    }

private:
    // The sword reaches about 96 px past the hero's centre; a body is half
    // its box wide: come in until the swing touches.
    static constexpr float kReachSlack = 20.f;      // px kept inside the reach
    static constexpr float kSwingInterval = 0.2f;   // s between two attack presses (chains the combo)
    static constexpr float kSwordReach = 96.f;      // px from the hero's centre
    static constexpr float kParryQuiet = 0.35f;     // s without swinging after a parry press
    static constexpr float kLeapDodgeTime = 0.8f;   // s walking away from a leap
    static constexpr float kBeamDodgeTime = 0.8f;   // s walking away under the lightning
    static constexpr int kPotionLife = 41;          // drinks below this: at 40 the King's leap would kill
    static constexpr float kLightningStopSwing = 1.2f;  // s into her lightning: a combo begun later would hold the hero under the beam
    static constexpr float kFullJumpHold = 0.5f;    // s the jump is held: past the top of a full jump
    static constexpr float kClimbStepTimeout = 1.2f; // s, longer than a full jump's flight
    static constexpr float kDropHold = 0.3f;        // s DOWN stays held for a drop through the walkway
    // px below her home height: the hero's feet deeper than this stand under
    // the band and the beam (her arena's vault)
    static constexpr float kBelowTheBand = 200.f;

    Buttons Swing(const Observation& o, float targetX, float halfWidth)
    {
        Buttons b;
        const float dx = targetX - o.hero.x;
        const float reach = kSwordReach + halfWidth - kReachSlack;
        if (std::fabs(dx) > reach) {
            (dx > 0.f ? b.right : b.left) = true;
            return b;
        }
        // face it: one frame of walking toward it turns the hero
        const int facing = player::IsPlayerLoaded() ? player::GetPlayerFacing(player::GetPlayer()) : 1;
        if ((dx > 0.f) != (facing > 0)) {
            (dx > 0.f ? b.right : b.left) = true;
            return b;
        }
        if (static_cast<float>(frame_ - lastSwing_) * kFrameTime >= kSwingInterval) {
            b.attack = true;
            lastSwing_ = frame_;
        }
        return b;
    }

    bool Busy(Buttons& b)
    {
        if (frame_ < dodgeUntil_) {
            (dodgeRight_ ? b.right : b.left) = true;
            return true;
        }
        return frame_ < quietUntil_;
    }

    void Potion(const Observation& o, Buttons& b)
    {
        if (settings_.reacts && o.heroLife < kPotionLife && o.potions > 0 && frame_ >= potionReadyAt_) {
            b.potion = true;
            potionReadyAt_ = frame_ + Frames(1.f);
        }
    }

    Buttons FightKing(const Observation& o, bool glintStarted)
    {
        Buttons b;
        const auto state = static_cast<enemies::KingState>(o.bossState);
        if (settings_.reacts && glintStarted) {
            if (state == enemies::KingState::ATTACK || state == enemies::KingState::DASH_ATTACK) {
                b.parry = true;
                quietUntil_ = frame_ + Frames(kParryQuiet);
                return b;
            }
            if (state == enemies::KingState::JUMP_ATTACK) {
                // he lands where the hero stood as he crouched: walk under him
                // toward the spot he left, where there is always room
                dodgeRight_ = o.boss.x > o.hero.x;
                dodgeUntil_ = frame_ + Frames(kLeapDodgeTime);
            }
        }
        Potion(o, b);
        if (Busy(b))
            return b;
        // a swing started during his wind-up would hold the parry back
        // until its own blow: while he winds up, keep the distance instead
        const bool windingUp = state == enemies::KingState::ATTACK || state == enemies::KingState::DASH_ATTACK ||
                               state == enemies::KingState::JUMP_ATTACK;
        if (settings_.reacts && windingUp)
            return b;
        const Buttons swing = Swing(o, o.bossBody.left + o.bossBody.width / 2.f, o.bossBody.width / 2.f);
        b.left = swing.left;
        b.right = swing.right;
        b.attack = swing.attack;
        return b;
    }

    enum class ClimbStep { JUMP, CLOUD_AT_TOP, JUMP_FROM_CLOUD };

    // One frame of the climb out of the vault; false when there is nothing
    // to press this frame and the fighter may swing meanwhile. A step that
    // has not come about within kClimbStepTimeout starts the climb again.
    bool Climb(const Observation& o, const Observation& before, Buttons& b)
    {
        if (frame_ < jumpUntil_) {
            b.jump = true;  // held to the top of a full jump
            return true;
        }
        const auto heroState = static_cast<player::PlayerState>(o.heroState);
        const bool standing = (heroState == player::PlayerState::IDLE || heroState == player::PlayerState::WALK) &&
                              o.hero.y == before.hero.y;
        if (climb_ != ClimbStep::JUMP && frame_ - climbStepAt_ > Frames(kClimbStepTimeout))
            climb_ = ClimbStep::JUMP;
        // a full jump, then the cloud at its top (from the ground or from the cloud)
        const auto jumpToCloud = [&] {
            b.jump = true;
            jumpUntil_ = frame_ + Frames(kFullJumpHold);
            climb_ = ClimbStep::CLOUD_AT_TOP;
            climbStepAt_ = frame_;
        };
        switch (climb_) {
        case ClimbStep::JUMP:
            if (!standing)
                return false;
            jumpToCloud();
            return true;
        case ClimbStep::CLOUD_AT_TOP:
            if (o.hero.y <= before.hero.y)
                return true;  // still rising, or not yet off the ground
            b.cloud = true;   // falling from the top
            climb_ = ClimbStep::JUMP_FROM_CLOUD;
            climbStepAt_ = frame_;
            return true;
        case ClimbStep::JUMP_FROM_CLOUD:
            if (standing)
                jumpToCloud();
            return true;
        }
        return false;
    }

    Buttons FightGoddess(const Observation& o, const Observation& before, bool glintStarted, float stateTime)
    {
        Buttons b;
        const auto state = static_cast<enemies::GoddessState>(o.bossState);
        if (settings_.reacts) {
            if (glintStarted && state == enemies::GoddessState::ATTACK_WHIP) {
                b.parry = true;
                quietUntil_ = frame_ + Frames(kParryQuiet);
                return b;
            }
            // she stops overhead and glints: the beam falls there, step aside
            if (state == enemies::GoddessState::ATTACK_LIGHTNING && glintStarted && !dodgedThisStrike_) {
                // toward the open middle of the arena, never into a wall
                dodgeRight_ = o.hero.x < o.bossHome.x;
                dodgeUntil_ = frame_ + Frames(kBeamDodgeTime);
                dodgedThisStrike_ = true;
            }
            if (state != enemies::GoddessState::ATTACK_LIGHTNING)
                dodgedThisStrike_ = false;
            if (o.beamActive && std::fabs(o.beamX - o.hero.x) < kSwordReach * 2.f && frame_ >= dodgeUntil_) {
                dodgeRight_ = o.hero.x > o.beamX;
                dodgeUntil_ = frame_ + Frames(kBeamDodgeTime / 2.f);
            }
        }
        Potion(o, b);
        const bool underTheBand = o.hero.y > o.bossHome.y + kBelowTheBand;
        if (settings_.reacts && !underTheBand &&
            (state == enemies::GoddessState::ATTACK_TRIGGER_SPARK || o.bandBurning) && frame_ >= dropUntil_) {
            // the band burns along the whole walkway: drop into the vault below it
            dropUntil_ = frame_ + Frames(kDropHold);
            b.down = true;
            b.jump = true;
            return b;
        }
        if (frame_ < dropUntil_) {
            b.down = true;
            return b;
        }
        if (Busy(b))
            return b;
        // she lashes from her hover's middle, at the hero's height: come
        // under her meanwhile, to strike her as she leaves; a swing begun
        // during the lash would hold back the parry of the next one
        if (settings_.reacts && state == enemies::GoddessState::ATTACK_WHIP && !o.bossReeling) {
            const float dx = o.boss.x - o.hero.x;
            if (std::fabs(dx) > kSwordReach)
                (dx > 0.f ? b.right : b.left) = true;
            return b;
        }
        // once the band is out, back up to the walkway: jump, a cloud at
        // the top of the jump, and a second jump up through the walkway
        if (settings_.reacts && underTheBand && !o.bandBurning && state != enemies::GoddessState::ATTACK_TRIGGER_SPARK) {
            if (Climb(o, before, b))
                return b;
        } else {
            climb_ = ClimbStep::JUMP;
        }
        if (settings_.reacts && state == enemies::GoddessState::ATTACK_LIGHTNING && stateTime >= kLightningStopSwing &&
            !underTheBand)
            return b;
        const Buttons swing = Swing(o, o.bossBody.left + o.bossBody.width / 2.f, o.bossBody.width / 2.f);
        b.left = swing.left;
        b.right = swing.right;
        b.attack = swing.attack;
        return b;
    }

    static long Frames(float seconds) { return std::lround(seconds / kFrameTime); }

    FighterSettings settings_;
    std::deque<Observation> seen_;
    long frame_ = 0;
    long stateSince_ = 0;
    long lastSwing_ = -1000;
    long quietUntil_ = 0;
    long dodgeUntil_ = 0;
    long potionReadyAt_ = 0;
    long dropUntil_ = 0;
    ClimbStep climb_ = ClimbStep::JUMP;
    long jumpUntil_ = 0;
    long climbStepAt_ = 0;
    bool dodgeRight_ = false;
    bool dodgedThisStrike_ = false;
};

// Turns Buttons into the game's input: the shipped bindings (A, D, Q, left
// shift, R, S, space, C) and the left mouse button, as key and button events.
class Controls {
public:
    void Apply(GameSession& session, const Buttons& b)
    {
        Hold(session, sf::Keyboard::A, b.left, held_.left);
        Hold(session, sf::Keyboard::D, b.right, held_.right);
        Tap(session, sf::Keyboard::Q, b.parry, held_.parry);
        Tap(session, sf::Keyboard::LShift, b.dash, held_.dash);
        Tap(session, sf::Keyboard::R, b.potion, held_.potion);
        Hold(session, sf::Keyboard::S, b.down, held_.down);
        Hold(session, sf::Keyboard::Space, b.jump, held_.jump);
        Tap(session, sf::Keyboard::C, b.cloud, held_.cloud);
        if (held_.attack) {
            session.Release();
            held_.attack = false;
        }
        if (b.attack) {
            session.Press();
            held_.attack = true;
        }

    }

private:
    static void Hold(GameSession& session, sf::Keyboard::Key key, bool want, bool& held)
    {
        if (want != held)
            session.Key(key, want);
        held = want;
    }
    // a press lasts one frame: released on the next Apply
    static void Tap(GameSession& session, sf::Keyboard::Key key, bool press, bool& held)
    {
        if (held) {
            session.Key(key, false);
            held = false;
        }
        if (press) {
            session.Key(key, true);
            held = true;
        }
    }

    Buttons held_;
};

}  // namespace vktest::fighter
