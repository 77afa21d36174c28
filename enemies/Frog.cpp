#include "enemies/Frog.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <vector>

#include "core/Particles.hpp"
#include "world/Containers.hpp"
#include "enemies/Enemies.hpp"

namespace enemies {

namespace {

constexpr const char* kTexturePath = "Assets/Sprites/Enemies/frog.png";
constexpr const char* kIdleSoundPath = "Assets/Sounds/SFX/Enemy/Frog/Frog_Idle.wav";
constexpr const char* kJumpSoundPath = "Assets/Sounds/SFX/Enemy/Frog/Frog_Jump.wav";
constexpr const char* kDeathSoundPath = "Assets/Sounds/SFX/Enemy/Frog/Frog_Death.wav";
constexpr float kSoundVolume = 100.f;

// Clips by state: frames and rate; rows follow the state order.
constexpr int kClipFrames[kFrogStateCount] = {8, 4, 3};
constexpr int kClipRates[kFrogStateCount] = {6, 6, 3};  // the jump holds its last frame until it lands
constexpr bool kClipLoops[kFrogStateCount] = {true, false, false};

// Probes in frame px (x3 in the world): a line under the feet, strips beside
// the body and a line over its head.
const sf::Vector2f kFootLineSize{28.f, 1.f};
const sf::Vector2f kSideStripSize{3.f, 25.f};

const sf::Color kHitBoxFill(0, 255, 0, 125);
const sf::Color kProbeFill(255, 255, 0, 100);

struct FrogModule {
    std::unique_ptr<sf::Texture> texture;
    std::array<std::optional<sf::RectangleShape>, 4> probes;  // by FrogProbe
    std::vector<std::unique_ptr<Frog>> frogs;                 // in place: clips point at sprites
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

bool FacesLeft(const Frog& frog) { return frog.sprite.getScale().x > 0.f; }

// Touches a solid box, or sticks out of the zone: the zone's edges are floor,
// walls and ceiling too.
bool IsProbeBlocked(const sf::FloatRect& probe, int containerId)
{
    return IntersectsEnabledSolid(probe) ||
           world::ClampToContainer(nullptr, core::MoveTag::SPRITE, probe, false, containerId);
}

void EnterState(Frog& frog, FrogState state, core::SoundArray& sound)
{
    frog.state = state;
    frog.canHit = true;
    core::CreateSoundArray(sound, true);
}

}  // namespace

void LoadFrogAssets()
{
    auto texture = std::make_unique<sf::Texture>();
    if (texture->loadFromFile(kTexturePath))
        module.texture = std::move(texture);
    else
        module.texture.reset();
    ClearFrogs();
}

void DestroyFrogAssets()
{
    ClearFrogs();
    for (auto& probe : module.probes)
        probe.reset();
    module.texture.reset();
}

Frog& AddFrogRecord(sf::Vector2f position, int containerId, bool loadSounds)
{
    auto frog = std::make_unique<Frog>();

    if (module.texture)
        frog->sprite.setTexture(*module.texture);
    else
        std::printf("\nerror function CreateSprite : no texture\n");
    frog->sprite.setTextureRect({0, 0, kFrogFrameSize.x, kFrogFrameSize.y});
    frog->sprite.setScale(kFrogScale, kFrogScale);
    frog->sprite.setOrigin(static_cast<float>(kFrogFrameSize.x) * 0.5f, static_cast<float>(kFrogFrameSize.y));
    frog->sprite.setPosition(position);

    frog->hitBox.setSize(kFrogHitBoxSize);
    frog->hitBox.setOrigin(kFrogHitBoxSize.x * 0.5f, kFrogHitBoxSize.y);
    frog->hitBox.setScale(kFrogScale, kFrogScale);
    frog->hitBox.setFillColor(kHitBoxFill);
    frog->hitBox.setPosition(position);

    for (int s = 0; s < kFrogStateCount; ++s) {
        frog->clips[s] = core::BuildClip(&frog->sprite, kFrogFrameSize, {0, 0}, s, kClipFrames[s], kClipRates[s],
                                         kClipLoops[s]);
    }

    if (loadSounds) {
        core::LoadSoundArray(frog->idleSound, kIdleSoundPath, kSoundVolume, false, core::SoundType::SOUND_EFFECT,
                             true);
        core::LoadSoundArray(frog->jumpSound, kJumpSoundPath, kSoundVolume, false, core::SoundType::SOUND_EFFECT,
                             true);
        core::LoadSoundArray(frog->deathSound, kDeathSoundPath, kSoundVolume, false,
                             core::SoundType::SOUND_EFFECT, true);
    }
    EnsureProbes();

    frog->state = FrogState::IDLE;
    frog->velocity = {0.f, 0.f};
    frog->jumpTimer = RandomJumpWait();
    frog->life = kFrogStartLife;
    frog->containerId = containerId;
    frog->canHit = false;
    // The probe flags start from the ground the frog is placed on, not from
    // "airborne": the state rules run over the whole list from the first
    // frog's first update on, and would otherwise flip every later frog to
    // JUMP and back (two croaks each) on the room's first frame.
    UpdateFrogProbes(*frog);

    module.frogs.push_back(std::move(frog));
    return *module.frogs.back();
}

void AddFrog(sf::Vector2f position, int containerId)
{
    try {
        AddFrogRecord(position, containerId);
    } catch (const std::bad_alloc&) {
        // the list could not grow: nothing is added
    }
}

void ClearFrogs() { module.frogs.clear(); }

int GetFrogCount() { return static_cast<int>(module.frogs.size()); }

Frog& GetFrog(int index) { return *module.frogs[static_cast<std::size_t>(index)]; }

sf::FloatRect GetFrogProbe(const Frog& frog, FrogProbe which)
{
    EnsureProbes();
    sf::RectangleShape& probe = *module.probes[static_cast<int>(which)];
    const sf::FloatRect h = frog.hitBox.getGlobalBounds();
    switch (which) {
    case FrogProbe::BOTTOM: probe.setPosition(frog.sprite.getPosition()); break;
    case FrogProbe::LEFT: probe.setPosition(h.left, h.top + h.height * 0.5f); break;
    case FrogProbe::RIGHT: probe.setPosition(h.left + h.width, h.top + h.height * 0.5f); break;
    case FrogProbe::TOP: probe.setPosition(h.left + h.width * 0.5f, h.top); break;
    }
    return probe.getGlobalBounds();
}

void UpdateFrogProbes(Frog& frog)
{
    frog.isOnGround = IsProbeBlocked(GetFrogProbe(frog, FrogProbe::BOTTOM), frog.containerId);
    frog.isWallLeft = IsProbeBlocked(GetFrogProbe(frog, FrogProbe::LEFT), frog.containerId);
    frog.isWallRight = IsProbeBlocked(GetFrogProbe(frog, FrogProbe::RIGHT), frog.containerId);
    frog.isCeiling = IsProbeBlocked(GetFrogProbe(frog, FrogProbe::TOP), frog.containerId);
}

void MoveFrog(Frog& frog, sf::Vector2f target, float dt)
{
    const float dx = target.x - frog.sprite.getPosition().x;

    // It only hunts a hero inside its zone, but a leap once begun goes on.
    if (world::IsInContainer(target, frog.containerId) || !frog.isOnGround) {
        if (frog.isOnGround)
            frog.jumpTimer -= dt;
        if (frog.jumpTimer <= 0.f && frog.isOnGround) {
            frog.velocity.y = -kFrogLeapRise;
            core::SpawnBurst(core::BurstKind::POUNCE_BLAST, frog.sprite.getPosition(), FacesLeft(frog) ? -1 : 1);
            frog.jumpTimer = RandomJumpWait();
        }
        frog.sprite.move(0.f, frog.velocity.y * dt);
        // aimed at where the hero is at take-off; too close, the old speed stands
        if (std::fabs(dx) > kFrogAimDeadZone && frog.isOnGround) {
            if (dx > 0.f)
                frog.velocity.x = frog.leapSpeed;
            else if (dx < 0.f)
                frog.velocity.x = -frog.leapSpeed;
        }
    }

    const float sx = std::fabs(frog.sprite.getScale().x);
    if (frog.velocity.x < 0.f)
        frog.sprite.setScale(sx, frog.sprite.getScale().y);
    else if (frog.velocity.x > 0.f)
        frog.sprite.setScale(-sx, frog.sprite.getScale().y);

    // Sideways only in the air; on the ground the speed is kept for the next leap.
    if (!frog.isOnGround) {
        if ((FacesLeft(frog) && frog.isWallLeft) || (!FacesLeft(frog) && frog.isWallRight))
            frog.velocity.x = 0.f;
        frog.sprite.move(frog.velocity.x * dt, 0.f);
    }
}

void ApplyFrogStateRules(Frog& frog)
{
    if (frog.life < 1) {
        if (frog.state != FrogState::DEAD)
            EnterState(frog, FrogState::DEAD, frog.deathSound);
        return;
    }
    if (!frog.isOnGround && frog.state != FrogState::JUMP)
        EnterState(frog, FrogState::JUMP, frog.jumpSound);
    if (frog.isOnGround && frog.state != FrogState::IDLE) {
        if (frog.state == FrogState::JUMP)  // the pounce lands: the same blast where it strikes
            core::SpawnBurst(core::BurstKind::POUNCE_BLAST, frog.sprite.getPosition(), FacesLeft(frog) ? -1 : 1);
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

    if (frog.state == FrogState::DEAD) {
        frog.velocity.x = 0.f;
    } else {
        MoveFrog(frog, target, dt);
    }
    // The body's box follows the sprite, a dead one's too: the push-out and the
    // zone clamp judge the sprite by it, and a box left hanging where the frog
    // died would move the falling body by the same amount every frame.
    frog.hitBox.setPosition(frog.sprite.getPosition());

    if (frog.isCeiling)
        frog.velocity.y = 0.f;
}

void UpdateFrogs(float dt, sf::Vector2f target)
{
    for (const std::unique_ptr<Frog>& frog : module.frogs) {
        if (!IsInActivityRange(target, frog->sprite.getPosition()))
            continue;
        UpdateFrog(*frog, dt, target);
        // The state rules run over the whole list at this point, this frog's
        // fresh probes and the others' from their last update.
        for (const std::unique_ptr<Frog>& other : module.frogs)
            ApplyFrogStateRules(*other);

        core::UpdateAnimation(frog->clips[static_cast<int>(frog->state)], frog->sprite, dt);
        if (frog->state == FrogState::DEAD && !frog->isOnGround) {
            frog->sprite.move(0.f, kFrogDeadFallSpeed * dt);
            frog->hitBox.setPosition(frog->sprite.getPosition());
        }
        core::UpdateSoundArray(frog->idleSound, frog->sprite.getPosition());
        core::UpdateSoundArray(frog->jumpSound, frog->sprite.getPosition());
        core::UpdateSoundArray(frog->deathSound, frog->sprite.getPosition());
    }
}

void DrawFrogs(sf::RenderTarget& target, bool showHitboxes)
{
    for (const std::unique_ptr<Frog>& frog : module.frogs) {
        target.draw(frog->sprite);
        if (showHitboxes)
            target.draw(frog->hitBox);
    }
}

bool IsFrogAttackActive(const Frog& frog) { return frog.state == FrogState::JUMP && frog.canHit; }

}  // namespace enemies
