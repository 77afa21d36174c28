/*
 * Turns the room's live enemies into a flat list of threats, then boils that list down to two
 * flags for the hero. FindThreats walks one enemy kind after another, starts each entry from Base
 * and overwrites its blow box and time only while an attack can still hit. ReadBlows then needs
 * just that list and the hero, so the rules of each enemy kind stay in FindThreats. A negative
 * timeToBlow is the link between them: such a threat is listed but raises no flag.
 */
#include "Combat.hpp"

#include "enemies/FlyingKnight.hpp"
#include "enemies/Frog.hpp"
#include "enemies/Nomad.hpp"
#include "enemies/Tell.hpp"
#include "enemies/Trash.hpp"

#include <limits>

namespace autopilot {

namespace {

constexpr float kNone = -1.f;

// The blow box starts as the body and timeToBlow keeps its negative default, so an idle enemy
// needs no further setup. The index counts within its kind, so it identifies an enemy only
// together with kind.
Threat Base(enemies::EnemyKind kind, int index) {
    Threat t;
    t.kind = kind;
    t.index = index;
    t.position = enemies::GetEnemyPosition(index, kind);
    t.body = enemies::GetEnemyHitBox(index, kind);
    t.blow = t.body;
    return t;
}

// An infinite wait becomes the negative marker, keeping timeToBlow either finite or below zero.
float Finite(float seconds) { return seconds == std::numeric_limits<float>::infinity() ? kNone : seconds; }

}  // namespace

std::vector<Threat> FindThreats() {
    using enemies::EnemyKind;
    std::vector<Threat> threats;
    for (int i = 0; i < enemies::EnemyCount<enemies::Trash>(); ++i) {
        const enemies::Trash& trash = enemies::EnemyAt<enemies::Trash>(i);
        if (trash.body.state == enemies::TrashState::DEAD || trash.body.life < 1) continue;
        Threat t = Base(EnemyKind::TRASH, i);
        t.parryable = true;
        if (trash.body.state == enemies::TrashState::ATTACK && trash.body.canHit) {
            const auto attack = static_cast<std::size_t>(enemies::TrashState::ATTACK);
            t.timeToBlow = Finite(enemies::TimeUntilFrame(trash.clips[attack], trash.damageFrames[attack]));
            t.blow = enemies::GetEnemyAttackBox(i, 0, EnemyKind::TRASH);
        }
        threats.push_back(t);
    }
    for (int i = 0; i < enemies::EnemyCount<enemies::Nomad>(); ++i) {
        const enemies::Nomad& nomad = enemies::EnemyAt<enemies::Nomad>(i);
        if (nomad.body.state == enemies::NomadState::DEAD || nomad.body.life < 1) continue;
        Threat t = Base(EnemyKind::NOMAD, i);
        // Unlike Trash, a Nomad counts as parryable only during its two strikes.
        const bool striking =
            nomad.body.state == enemies::NomadState::LIGHT_ATTACK || nomad.body.state == enemies::NomadState::HEAVY_ATTACK;
        t.parryable = striking;
        if (striking && nomad.body.canHit) {
            const auto s = static_cast<std::size_t>(nomad.body.state);
            t.timeToBlow = Finite(enemies::TimeUntilFrame(nomad.clips[s], enemies::GetNomadDamageFrame(nomad.body.state)));
            t.blow = enemies::GetAttackBox(nomad);
        }
        threats.push_back(t);
    }
    for (int i = 0; i < enemies::EnemyCount<enemies::FlyingKnight>(); ++i) {
        const enemies::FlyingKnight& knight = enemies::EnemyAt<enemies::FlyingKnight>(i);
        if (knight.body.state == enemies::KnightState::DEATH || knight.body.life < 1) continue;
        Threat t = Base(EnemyKind::FLYING_KNIGHT, i);
        t.parryable = true;
        t.flying = true;
        if (knight.body.state == enemies::KnightState::ATTACK && knight.body.canHit) {
            t.blow = enemies::GetAttackBox(knight);
            const enemies::KnightAnimData& data = enemies::GetKnightAnimData();
            if (knight.attackVariant == enemies::kSlashAttack && knight.isSwordInPlace) {
                const core::AnimClip& clip = knight.swordClips[enemies::SWORD_ATTACK];
                const int shown = static_cast<int>(clip.currentFrame) + 1;
                // Two frames of the slash hurt. With damage frames 5 and 9, say, shown frame 5
                // still aims at 5, and frame 6 aims at 9.
                const int next = shown <= data.swordDamageFrames[0] ? data.swordDamageFrames[0] : data.swordDamageFrames[1];
                // What is left of the delay comes on top of the clip's time: a delay of 0.5 s with
                // the timer at 0.2 adds 0.3 s.
                const float wait = knight.slashTimer < knight.slashDelay ? knight.slashDelay - knight.slashTimer : 0.f;
                t.timeToBlow = Finite(wait + enemies::TimeUntilFrame(clip, next));
            } else if (knight.attackVariant == enemies::kPlungeAttack && knight.flyTween.isStarted &&
                       knight.flyTween.elapsed >= knight.flyTween.duration) {
                const float hurts = enemies::kSwordDropHurtShare * enemies::kSwordDropTime;
                // Past the hurting point the time stays at 0, not negative, so the blow still
                // counts as landing now.
                t.timeToBlow = knight.dropTween.elapsed >= hurts ? 0.f : hurts - knight.dropTween.elapsed;
            }
        }
        threats.push_back(t);
    }
    for (int i = 0; i < enemies::EnemyCount<enemies::Frog>(); ++i) {
        const enemies::Frog& frog = enemies::EnemyAt<enemies::Frog>(i);
        if (frog.body.life < 1) continue;
        Threat t = Base(EnemyKind::FROG, i);
        // A Frog never gets a timeToBlow; a leap shows only in this flag.
        t.airborne = !frog.isOnGround;
        threats.push_back(t);
    }
    for (int i = 0; i < enemies::GetEnemyCount(EnemyKind::SLIME); ++i) {
        if (enemies::IsEnemyDead(i, EnemyKind::SLIME)) continue;
        threats.push_back(Base(EnemyKind::SLIME, i));
    }
    return threats;
}

BlowReading ReadBlows(const std::vector<Threat>& threats, const player::Player& hero) {
    sf::RectangleShape shape = hero.hitBox;  // a copy: the hero's own shape is placed by its update
    shape.setPosition(hero.sprite.getPosition());
    const sf::FloatRect body = shape.getGlobalBounds();
    // A parry that has already succeeded does not count, so a further blow can ask for a new one.
    const bool inParry = hero.body.state == player::PlayerState::PARRY && !hero.body.parrySucceeded;
    BlowReading reading;
    for (const Threat& t : threats) {
        const sf::FloatRect reach{t.blow.left - kBlowMargin, t.blow.top - kBlowMargin, t.blow.width + 2.f * kBlowMargin,
                                  t.blow.height + 2.f * kBlowMargin};
        if (t.timeToBlow < 0.f || !reach.intersects(body)) continue;
        // A parryable blow 0.10 s away raises both flags, one 0.30 s away only blowComing. During
        // a running parry blowComing is still raised.
        if (t.parryable && t.timeToBlow <= kParryLead && !inParry) reading.parryNow = true;
        if (t.timeToBlow <= kBlowWatch) reading.blowComing = true;
    }
    return reading;
}

}  // namespace autopilot
