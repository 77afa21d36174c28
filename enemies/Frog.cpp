#include "enemies/Frog.hpp"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "core/Collision.hpp"
#include "core/Factories.hpp"
#include "core/Particles.hpp"
#include "enemies/Enemies.hpp"
#include "world/Containers.hpp"

namespace enemies {

namespace {

constexpr const char* kTexturePath = "Assets/Sprites/Enemies/frog.png";
constexpr const char* kSoundFolder = "Assets/Sounds/SFX/Enemy/Frog/";
// Clips by state: frames and rate; rows follow the state order.
const SheetClips<kFrogStateCount> kFrogSheet{
    kFrogFrameSize,
    {0, 0},
    {8, 4, 3},  // frames
    {6, 6, 3},  // frames per second: the jump holds its last frame until it lands
};
constexpr std::array<bool, kFrogStateCount> kClipLoops = {true, false, false};

// Probes in frame px (x3 in the world): a line under the feet, strips beside
// the body and a line over its head.
const sf::Vector2f kFootLineSize{28.f, 1.f};
const sf::Vector2f kSideStripSize{3.f, 25.f};

const sf::Color kHitBoxFill(0, 255, 0, 125);
const sf::Color kProbeFill(255, 255, 0, 100);

struct FrogModule {
    std::unique_ptr<sf::Texture> texture;
    std::array<std::optional<sf::RectangleShape>, 4> probes;  // by FrogProbe
};

FrogModule module;

sf::RectangleShape MakeProbe(sf::Vector2f size, sf::Vector2f origin)
{
    sf::RectangleShape probe(size);
    probe.setOrigin(origin);
    probe.setScale(kFrogScale, kFrogScale);
    probe.setFillColor(kProbeFill);
    return probe;
}

void EnsureProbes()
{
    if (module.probes[0])
        return;
    module.probes[static_cast<int>(FrogProbe::BOTTOM)] = MakeProbe(kFootLineSize, {kFootLineSize.x * 0.5f, 0.f});
    module.probes[static_cast<int>(FrogProbe::LEFT)] =
        MakeProbe(kSideStripSize, {kSideStripSize.x, kSideStripSize.y * 0.5f});
    module.probes[static_cast<int>(FrogProbe::RIGHT)] = MakeProbe(kSideStripSize, {0.f, kSideStripSize.y * 0.5f});
    module.probes[static_cast<int>(FrogProbe::TOP)] =
        MakeProbe(kFootLineSize, {kFootLineSize.x * 0.5f, kFootLineSize.y});
}

float RandomJumpWait() { return static_cast<float>(std::rand() % kFrogJumpWaitSpread) + kFrogJumpWaitMin; }

bool FacesLeft(const Frog& frog) { return frog.body.sprite.getScale().x > 0.f; }

// Touches a solid box, or sticks out of the zone: the zone's edges are floor,
// walls and ceiling too.
bool IsProbeBlocked(const sf::FloatRect& probe, int containerId)
{
    return IntersectsEnabledSolid(probe) ||
           world::ClampToContainer(nullptr, core::MoveTag::SPRITE, probe, false, containerId);
}

void EnterState(Frog& frog, FrogState state, core::SoundArray& sound)
{
    frog.body.state = state;
    frog.body.canHit = true;
    core::CreateSoundArray(sound, true);
}

}  // namespace

void LoadFrogAssets()
{
    module.texture = core::LoadTexture(kTexturePath);
    ClearEnemyList<Frog>();
}

void DestroyFrogAssets()
{
    ClearEnemyList<Frog>();
    for (auto& probe : module.probes)
        probe.reset();
    module.texture.reset();
}

Frog& AddFrogRecord(sf::Vector2f position, int containerId, bool loadSounds)
{
    auto frog = std::make_unique<Frog>();
    EnemyBody<FrogState>& body = frog->body;
    SetUpSheetSprite(body.sprite, module.texture.get(), kFrogFrameSize, kFeetOrigin, kFrogScale, position);
    SetUpOwnHitBox(body.hitBox, kFrogHitBoxSize, kFrogScale, kHitBoxFill, position);
    BuildClips(frog->clips, &body.sprite, kFrogSheet, kClipLoops);
    if (loadSounds) {
        LoadEnemySounds(kSoundFolder,
                        {{&frog->idleSound, "Frog_Idle.wav"},
                         {&frog->jumpSound, "Frog_Jump.wav"},
                         {&frog->deathSound, "Frog_Death.wav"}},
                        true);
    }
    EnsureProbes();

    frog->jumpTimer = RandomJumpWait();
    body.containerId = containerId;
    // The probe flags start from the ground the frog is placed on, not from
    // "airborne": the state rules run over the whole list from the first
    // frog's first update on, and would otherwise flip every later frog to
    // JUMP and back (two croaks each) on the room's first frame.
    UpdateFrogProbes(*frog);

    return KeepEnemy(std::move(frog));
}

void AddFrog(sf::Vector2f position, int containerId) { AddFrogRecord(position, containerId); }

sf::FloatRect GetFrogProbe(const Frog& frog, FrogProbe which)
{
    EnsureProbes();
    sf::RectangleShape& probe = *module.probes[static_cast<int>(which)];
    const sf::FloatRect h = frog.body.hitBox.getGlobalBounds();
    switch (which) {
    case FrogProbe::BOTTOM: probe.setPosition(frog.body.sprite.getPosition()); break;
    case FrogProbe::LEFT: probe.setPosition(h.left, h.top + h.height * 0.5f); break;
    case FrogProbe::RIGHT: probe.setPosition(h.left + h.width, h.top + h.height * 0.5f); break;
    case FrogProbe::TOP: probe.setPosition(h.left + h.width * 0.5f, h.top); break;
    }
    return probe.getGlobalBounds();
}

void UpdateFrogProbes(Frog& frog)
{
    frog.isOnGround = IsProbeBlocked(GetFrogProbe(frog, FrogProbe::BOTTOM), frog.body.containerId);
    frog.isWallLeft = IsProbeBlocked(GetFrogProbe(frog, FrogProbe::LEFT), frog.body.containerId);
    frog.isWallRight = IsProbeBlocked(GetFrogProbe(frog, FrogProbe::RIGHT), frog.body.containerId);
    frog.isCeiling = IsProbeBlocked(GetFrogProbe(frog, FrogProbe::TOP), frog.body.containerId);
}

void MoveFrog(Frog& frog, sf::Vector2f target, float dt)
{
    const float dx = target.x - frog.body.sprite.getPosition().x;

    // It only hunts a hero inside its zone, but a leap once begun goes on.
    if (world::IsInContainer(target, frog.body.containerId) || !frog.isOnGround) {
        if (frog.isOnGround)
            frog.jumpTimer -= dt;
        if (frog.jumpTimer <= 0.f && frog.isOnGround) {
            frog.velocity.y = -kFrogLeapRise;
            core::SpawnBurst(core::BurstKind::POUNCE_BLAST, frog.body.sprite.getPosition(), FacesLeft(frog) ? -1 : 1);
            frog.jumpTimer = RandomJumpWait();
        }
        frog.body.sprite.move(0.f, frog.velocity.y * dt);
        // aimed at where the hero is at take-off; too close, the old speed stands
        if (std::fabs(dx) > kFrogAimDeadZone && frog.isOnGround) {
            if (dx > 0.f)
                frog.velocity.x = frog.leapSpeed;
            else if (dx < 0.f)
                frog.velocity.x = -frog.leapSpeed;
        }
    }

    const float sx = std::fabs(frog.body.sprite.getScale().x);
    if (frog.velocity.x < 0.f)
        frog.body.sprite.setScale(sx, frog.body.sprite.getScale().y);
    else if (frog.velocity.x > 0.f)
        frog.body.sprite.setScale(-sx, frog.body.sprite.getScale().y);

    // Sideways only in the air; on the ground the speed is kept for the next leap.
    if (!frog.isOnGround) {
        if ((FacesLeft(frog) && frog.isWallLeft) || (!FacesLeft(frog) && frog.isWallRight))
            frog.velocity.x = 0.f;
        frog.body.sprite.move(frog.velocity.x * dt, 0.f);
    }
}

void ApplyFrogStateRules(Frog& frog)
{
    if (frog.body.life < 1) {
        if (frog.body.state != FrogState::DEAD)
            EnterState(frog, FrogState::DEAD, frog.deathSound);
        return;
    }
    if (!frog.isOnGround && frog.body.state != FrogState::JUMP)
        EnterState(frog, FrogState::JUMP, frog.jumpSound);
    if (frog.isOnGround && frog.body.state != FrogState::IDLE) {
        if (frog.body.state == FrogState::JUMP)  // the pounce lands: the same blast where it strikes
            core::SpawnBurst(core::BurstKind::POUNCE_BLAST, frog.body.sprite.getPosition(), FacesLeft(frog) ? -1 : 1);
        EnterState(frog, FrogState::IDLE, frog.idleSound);
    }
}

void UpdateFrog(Frog& frog, float dt, sf::Vector2f target)
{
    UpdateFrogProbes(frog);

    frog.velocity.y += dt * frog.gravity;
    if (frog.isOnGround && frog.velocity.y >= 0.f)
        frog.velocity.y = 0.f;
    if (frog.velocity.y > frog.maxFallSpeed)
        frog.velocity.y = frog.maxFallSpeed;

    if (frog.body.state == FrogState::DEAD) {
        frog.velocity.x = 0.f;
    } else {
        MoveFrog(frog, target, dt);
    }
    // The body's box follows the sprite, a dead one's too: the push-out and the
    // zone clamp judge the sprite by it, and a box left hanging where the frog
    // died would move the falling body by the same amount every frame.
    frog.body.hitBox.setPosition(frog.body.sprite.getPosition());

    if (frog.isCeiling)
        frog.velocity.y = 0.f;
}

void UpdateEnemy(Frog& frog, float dt, sf::Vector2f target)
{
    UpdateFrog(frog, dt, target);
    // The state rules run over the whole list at this point, this frog's
    // fresh probes and the others' from their last update.
    for (const std::unique_ptr<Frog>& other : enemyList<Frog>)
        ApplyFrogStateRules(*other);

    EnemyBody<FrogState>& body = frog.body;
    core::UpdateAnimation(frog.clips[static_cast<int>(body.state)], body.sprite, dt);
    if (body.state == FrogState::DEAD && !frog.isOnGround) {
        body.sprite.move(0.f, kFrogDeadFallSpeed * dt);
        body.hitBox.setPosition(body.sprite.getPosition());
    }
    FollowSounds(body.sprite.getPosition(), {&frog.idleSound, &frog.jumpSound, &frog.deathSound});
}

bool IsAttackActive(const Frog& frog) { return frog.body.state == FrogState::JUMP && frog.body.canHit; }

sf::FloatRect GetAttackBox(const Frog& frog) { return frog.body.hitBox.getGlobalBounds(); }

}  // namespace enemies
