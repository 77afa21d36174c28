#include "enemies/Trash.hpp"

#include <cmath>
#include <cstdio>
#include <new>

#include "world/Containers.hpp"
#include "enemies/Enemies.hpp"

namespace enemies {

namespace {

constexpr int kBiomeForest = 0;
constexpr int kBiomeCity = 1;

constexpr const char* kTexturePath[] = {"Assets/Sprites/Enemies/Trash/TrashForest.png",
                                        "Assets/Sprites/Enemies/Trash/TrashCity.png"};
constexpr const char* kAnimDataPath[] = {"Assets/Sprites/Enemies/Trash/TrashForestAnimData.txt",
                                         "Assets/Sprites/Enemies/Trash/TrashCityAnimData.txt"};
constexpr const char* kAttackSoundPath = "Assets/Sounds/SFX/Enemy/Trash/Trash_Attack.wav";
constexpr const char* kDeathSoundPath = "Assets/Sounds/SFX/Enemy/Trash/Trash_Death.wav";
constexpr float kSoundVolume = 100.f;

// Clip rows of the AnimData file, in state order.
constexpr const char* kClipLabel[kTrashStateCount] = {"IDLE", "WALK", "ATTACK", "DEAD"};
constexpr bool kClipLoops[kTrashStateCount] = {true, true, false, false};

const sf::Color kHitBoxFill(0, 0, 255, 100);
const sf::Color kProbeFill(255, 255, 0, 100);

struct TrashModule {
    // Two looks; a texture that failed to load stays absent.
    std::array<std::unique_ptr<sf::Texture>, 2> textures;
    std::vector<std::unique_ptr<Trash>> trashes;  // in place: clips point at sprites
    std::optional<sf::RectangleShape> leftProbe;
    std::optional<sf::RectangleShape> rightProbe;
};

TrashModule module;

int BiomeIndex(int biome) { return biome == kBiomeCity ? kBiomeCity : kBiomeForest; }

sf::RectangleShape MakeProbe()
{
    sf::RectangleShape probe(kTrashProbeSize);
    probe.setOrigin(kTrashProbeSize.x * 0.5f, kTrashProbeSize.y * 0.5f);
    probe.setScale(kTrashScale, kTrashScale);
    probe.setFillColor(kProbeFill);
    return probe;
}

void EnsureProbes()
{
    if (!module.leftProbe)
        module.leftProbe.emplace(MakeProbe());
    if (!module.rightProbe)
        module.rightProbe.emplace(MakeProbe());
}

bool FacesRight(const Trash& trash) { return trash.sprite.getScale().x < 0.f; }

void SetFacing(Trash& trash, bool right)
{
    trash.sprite.setScale(right ? -kTrashScale : kTrashScale, trash.sprite.getScale().y);
}

void StartAttack(Trash& trash)
{
    SetTrashState(trash, TrashState::ATTACK);
    core::CreateSoundArray(trash.attackSound, true);
    ArmTell(trash.tell);
}

}  // namespace

void LoadTrashAssets()
{
    for (int biome : {kBiomeForest, kBiomeCity}) {
        auto texture = std::make_unique<sf::Texture>();
        if (texture->loadFromFile(kTexturePath[biome]))
            module.textures[biome] = std::move(texture);
        else
            module.textures[biome].reset();
    }
    ClearTrashes();
}

void DestroyTrashAssets()
{
    ClearTrashes();
    module.leftProbe.reset();
    module.rightProbe.reset();
    module.textures[kBiomeForest].reset();
    module.textures[kBiomeCity].reset();
}

std::optional<TrashAnimData> ReadTrashAnimData(int biome)
{
    const char* path = kAnimDataPath[BiomeIndex(biome)];
    std::optional<core::AnimDataReader> reader = core::AnimDataReader::Open(path);
    if (!reader) {
        std::printf("Can't Open File : %s\n", path);
        return std::nullopt;
    }
    TrashAnimData data;
    core::SheetHeader header;
    core::ReadSheetHeader(*reader, header);
    data.frameSize = header.frameSize;
    data.firstFrame = header.firstFrame;
    for (int s = 0; s < kTrashStateCount; ++s) {
        if (static_cast<TrashState>(s) == TrashState::ATTACK) {
            core::ReadClipLine(*reader, kClipLabel[s], data.frameCounts[s], data.frameRates[s],
                               " / Damage Frame : %d", {&data.attackDamageFrame});
        } else {
            core::ReadClipLine(*reader, kClipLabel[s], data.frameCounts[s], data.frameRates[s]);
        }
    }
    return data;
}

Trash& AddTrashFromData(sf::Vector2f position, int containerId, int biome, const TrashAnimData& data,
                        bool loadSounds)
{
    auto trash = std::make_unique<Trash>();
    trash->biome = BiomeIndex(biome);

    // The sprite, by the sprite rule: frame rectangle from the "size" line,
    // bottom-centre origin. Without its texture it stays blank but keeps its
    // frame geometry, so the soldier still stands, walks and fights where it
    // was placed.
    const sf::Texture* texture = module.textures[trash->biome].get();
    sf::IntRect frame(0, 0, data.frameSize.x, data.frameSize.y);
    if (texture == nullptr) {
        std::printf("\nerror function CreateSprite : no texture\n");
    } else {
        trash->sprite.setTexture(*texture);
        if (frame.width == 0 && frame.height == 0)
            frame = {0, 0, static_cast<int>(texture->getSize().x), static_cast<int>(texture->getSize().y)};
    }
    trash->sprite.setTextureRect(frame);
    trash->sprite.setScale(kTrashScale, kTrashScale);
    trash->sprite.setOrigin(static_cast<float>(frame.width) * 0.5f, static_cast<float>(frame.height));
    trash->sprite.setPosition(position);

    if (loadSounds) {
        core::LoadSoundArray(trash->attackSound, kAttackSoundPath, kSoundVolume, false,
                             core::SoundType::SOUND_EFFECT, true);
        core::LoadSoundArray(trash->deathSound, kDeathSoundPath, kSoundVolume, false,
                             core::SoundType::SOUND_EFFECT, true);
    }

    trash->hitBox.setSize(kTrashHitBoxSize);
    trash->hitBox.setOrigin(kTrashHitBoxSize.x * 0.5f, kTrashHitBoxSize.y);
    trash->hitBox.setScale(kTrashScale, kTrashScale);
    trash->hitBox.setFillColor(kHitBoxFill);
    trash->hitBox.setPosition(position);

    EnsureProbes();

    trash->state = TrashState::IDLE;
    trash->life = kTrashStartLife;
    trash->containerId = containerId;
    trash->isAggro = false;
    trash->canHit = false;

    for (int s = 0; s < kTrashStateCount; ++s) {
        trash->clips[s] = core::BuildClip(&trash->sprite, data.frameSize, data.firstFrame, s, data.frameCounts[s],
                                          data.frameRates[s], kClipLoops[s]);
    }
    trash->damageFrames = {};
    trash->damageFrames[static_cast<int>(TrashState::ATTACK)] = data.attackDamageFrame;

    trash->currentClip = TrashState::IDLE;
    trash->cooldownTimer = 0.f;
    trash->cooldown = kTrashCooldown;

    module.trashes.push_back(std::move(trash));
    return *module.trashes.back();
}

void AddTrash(sf::Vector2f position, int containerId, int biome)
{
    std::optional<TrashAnimData> data = ReadTrashAnimData(biome);
    if (!data)
        return;
    try {
        AddTrashFromData(position, containerId, biome, *data);
    } catch (const std::bad_alloc&) {
        // the list could not grow: nothing is added
    }
}

void ClearTrashes() { module.trashes.clear(); }

int GetTrashCount() { return static_cast<int>(module.trashes.size()); }

Trash& GetTrash(int index) { return *module.trashes[static_cast<std::size_t>(index)]; }

void SetTrashState(Trash& trash, TrashState state)
{
    trash.state = state;
    trash.currentClip = state;
}

bool IsPlayerNoticedByTrash(Trash& trash, sf::Vector2f target)
{
    if (!world::IsInContainer(target, trash.containerId)) {
        trash.isAggro = false;
        return false;
    }
    if (trash.isAggro)
        return true;
    const float x = trash.sprite.getPosition().x;
    const float scaleX = trash.sprite.getScale().x;
    trash.isAggro = (x > target.x && scaleX > 0.f) || (x <= target.x && scaleX < 0.f);
    if (trash.life != kTrashStartLife)
        trash.isAggro = true;  // a hurt soldier knows where the blow came from
    return trash.isAggro;
}

void TrashWalk(Trash& trash, sf::Vector2f target, float dt)
{
    const sf::Vector2f pos = trash.sprite.getPosition();
    const float dx = target.x - pos.x;
    float vx = trash.velocity.x;

    if (IsPlayerNoticedByTrash(trash, target)) {
        // chase
        if (std::fabs(dx) > kTrashAttackRange) {
            if (dx > 0.f)
                vx = kTrashChaseSpeed;
            else if (dx < 0.f)
                vx = -kTrashChaseSpeed;
        } else {
            vx = 0.f;
            trash.canHit = true;
            StartAttack(trash);
        }
    } else {
        // patrol: turn where the point just ahead of the probe leaves the zone
        EnsureProbes();
        sf::Vector2f probePoint;
        if (FacesRight(trash)) {
            vx = kTrashPatrolSpeed;
            module.rightProbe->setPosition(pos.x + kTrashProbeAhead, pos.y - kTrashProbeRise);
            const sf::FloatRect b = module.rightProbe->getGlobalBounds();
            probePoint = {b.left + b.width, b.top + b.height * 0.5f};
        } else {
            vx = -kTrashPatrolSpeed;
            module.leftProbe->setPosition(pos.x - kTrashProbeAhead, pos.y - kTrashProbeRise);
            const sf::FloatRect b = module.leftProbe->getGlobalBounds();
            probePoint = {b.left, b.top + b.height * 0.5f};
        }
        // the turn takes effect from the next frame; this frame's step stands
        if (!world::IsInContainer(probePoint, trash.containerId))
            trash.sprite.setScale(-trash.sprite.getScale().x, trash.sprite.getScale().y);
    }

    trash.velocity.x = vx;
    trash.sprite.move(vx * dt, trash.velocity.y * dt);

    if (IsPlayerNoticedByTrash(trash, target)) {
        if (vx < 0.f)
            SetFacing(trash, false);
        else if (vx > 0.f)
            SetFacing(trash, true);
    }
}

void UpdateTrashBrain(Trash& trash, sf::Vector2f target, float dt)
{
    const float x = trash.sprite.getPosition().x;
    const float dx = target.x - x;

    switch (trash.state) {
    case TrashState::IDLE:
        if (trash.cooldownTimer < trash.cooldown)
            trash.cooldownTimer += dt;
        if (IsPlayerNoticedByTrash(trash, target)) {
            if (trash.cooldownTimer < trash.cooldown)
                break;  // still resting after the last strike
            trash.cooldownTimer = 0.f;
            trash.canHit = true;
            if (std::fabs(dx) <= kTrashAttackRange)
                StartAttack(trash);
            else
                SetTrashState(trash, TrashState::WALK);
        } else {
            // nobody to rest for: patrol at once
            SetTrashState(trash, TrashState::WALK);
            trash.canHit = true;
        }
        break;

    case TrashState::WALK:
        TrashWalk(trash, target, dt);
        break;

    case TrashState::ATTACK: {
        core::AnimClip& clip = trash.clips[static_cast<int>(TrashState::ATTACK)];
        const int frameNumber = static_cast<int>(clip.currentFrame) + 1;  // damage frames are 1-based
        if (frameNumber == 1) {
            SetFacing(trash, x < target.x);
        } else if (frameNumber == trash.damageFrames[static_cast<int>(TrashState::ATTACK)] && trash.canHit) {
            // the lunge lasts while the damage frame shows, or until it touches the hero
            if (target.x <= x) {
                trash.sprite.move(-kTrashLungeSpeed * dt, 0.f);
                SetFacing(trash, false);
            } else {
                trash.sprite.move(kTrashLungeSpeed * dt, 0.f);
                SetFacing(trash, true);
            }
        }
        if (clip.isFinished) {
            core::RestartClip(clip);
            SetTrashState(trash, TrashState::IDLE);
            trash.canHit = true;
        }
        break;
    }

    case TrashState::DEAD:
        break;  // the body stays on the clip's last frame
    }
}

void UpdateTrash(Trash& trash, float dt, sf::Vector2f target)
{
    if (trash.life < 1 && trash.state != TrashState::DEAD) {
        SetTrashState(trash, TrashState::DEAD);
        trash.canHit = true;
        core::CreateSoundArray(trash.deathSound, true);
    }

    UpdateTrashBrain(trash, target, dt);

    if (trash.state != TrashState::DEAD)
        trash.hitBox.setPosition(trash.sprite.getPosition());  // a body's box stays where it fell

    core::UpdateAnimation(trash.clips[static_cast<int>(trash.currentClip)], trash.sprite, dt);
    // its own attack sound already starts with the wind-up
    UpdateTell(trash.tell, trash.state == TrashState::ATTACK ? 0.f : kTellAtOnce, kParryCueLead, nullptr, dt);

    core::UpdateSoundArray(trash.attackSound, trash.sprite.getPosition());
    core::UpdateSoundArray(trash.deathSound, trash.sprite.getPosition());
}

void UpdateTrashes(float dt, sf::Vector2f target)
{
    for (const std::unique_ptr<Trash>& trash : module.trashes) {
        if (!IsInActivityRange(target, trash->sprite.getPosition()))
            continue;  // frozen on its current frame
        UpdateTrash(*trash, dt, target);
    }
}

void DrawTrashes(sf::RenderTarget& target, bool showHitboxes)
{
    for (const std::unique_ptr<Trash>& trash : module.trashes) {
        target.draw(trash->sprite);
        DrawTellGlint(target, trash->sprite, trash->tell);
        if (showHitboxes)
            target.draw(trash->hitBox);
    }
}

sf::FloatRect ComputeTrashAttackBox(const Trash& trash, sf::RectangleShape& box)
{
    const sf::FloatRect b = trash.sprite.getGlobalBounds();
    const sf::Vector2f size(kTrashAttackReach * b.width, b.height);
    box.setSize(size);
    box.setScale(1.f, 1.f);
    box.setPosition(b.left + 0.5f * b.width, b.top + 0.5f * b.height);
    if (trash.sprite.getScale().x > 0.f)
        box.setOrigin(size.x, 0.5f * size.y);  // facing left: reaches left of the centre line
    else
        box.setOrigin(0.f, 0.5f * size.y);
    return box.getGlobalBounds();
}

bool IsTrashAttackActive(const Trash& trash)
{
    const int s = static_cast<int>(trash.state);
    const core::AnimClip& clip = trash.clips[static_cast<int>(trash.currentClip)];
    return trash.canHit && static_cast<int>(clip.currentFrame) + 1 == trash.damageFrames[s];
}

}  // namespace enemies
