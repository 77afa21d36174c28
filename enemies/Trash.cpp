/*
 * Runs the Trash, a melee enemy that patrols its container, chases a hero it notices and lunges at
 * him. Each one gets its layout from a data file when it spawns, and its own clips; only the
 * textures and the two patrol probes are shared. An update settles death, lets the brain choose
 * the state and move the sprite, brings the hit box along, and then advances the clip and the
 * tell. The attack thus runs on the clip: its first frame sets the facing, its damage frame
 * carries the lunge and the blow, and its end brings back IDLE.
 */
#include "enemies/Trash.hpp"

#include <cmath>
#include <cstdio>

#include "core/Factories.hpp"
#include "enemies/Enemies.hpp"
#include "world/Containers.hpp"
#include "world/Room.hpp"

namespace enemies {

namespace {

constexpr int kBiomeForest = static_cast<int>(world::Biome::BIOME_FOREST);
constexpr int kBiomeCity = static_cast<int>(world::Biome::BIOME_CITY);

constexpr const char* kTexturePath[] = {"Assets/Sprites/Enemies/Trash/TrashForest.png",
                                        "Assets/Sprites/Enemies/Trash/TrashCity.png"};
constexpr const char* kAnimDataPath[] = {"Assets/Sprites/Enemies/Trash/TrashForestAnimData.txt",
                                         "Assets/Sprites/Enemies/Trash/TrashCityAnimData.txt"};
constexpr const char* kSoundFolder = "Assets/Sounds/SFX/Enemy/Trash/";

// Clip rows of the AnimData file, in state order.
constexpr std::array<const char*, kTrashStateCount> kClipLabel = {"IDLE", "WALK", "ATTACK", "DEAD"};
// ATTACK must not loop, as the brain returns to IDLE only when that clip is finished.
constexpr std::array<bool, kTrashStateCount> kClipLoops = {true, true, false, false};

const sf::Color kHitBoxFill(0, 0, 255, 100);
const sf::Color kProbeFill(255, 255, 0, 100);

struct TrashModule {
    // Two looks; a texture that failed to load stays absent.
    std::array<std::unique_ptr<sf::Texture>, 2> textures;
    // Shared by all Trash and placed anew before each reading, so a position left over from
    // another one does no harm.
    std::optional<sf::RectangleShape> leftProbe;
    std::optional<sf::RectangleShape> rightProbe;
};

TrashModule module;

// Any value other than City becomes Forest, so the result can index the two paths and textures.
int BiomeIndex(int biome) { return biome == kBiomeCity ? kBiomeCity : kBiomeForest; }

sf::RectangleShape MakeProbe()
{
    sf::RectangleShape probe(kTrashProbeSize);
    probe.setOrigin(kTrashProbeSize.x * 0.5f, kTrashProbeSize.y * 0.5f);
    probe.setScale(kTrashScale, kTrashScale);
    probe.setFillColor(kProbeFill);
    return probe;
}

// Called on adding and again on patrol, so the probes exist whichever comes first, even after
// DestroyTrashAssets has dropped them.
void EnsureProbes()
{
    if (!module.leftProbe)
        module.leftProbe.emplace(MakeProbe());
    if (!module.rightProbe)
        module.rightProbe.emplace(MakeProbe());
}

// The sheet faces left at a positive scale, so a mirrored sprite faces right.
bool FacesRight(const Trash& trash) { return trash.body.sprite.getScale().x < 0.f; }

void SetFacing(Trash& trash, bool right)
{
    trash.body.sprite.setScale(right ? -kTrashScale : kTrashScale, trash.body.sprite.getScale().y);
}

// Callers set canHit first. The brain runs before UpdateTell in the same update, and ATTACK
// reports 0 s to the blow, so the tell armed here fires at once.
void StartAttack(Trash& trash)
{
    SetTrashState(trash, TrashState::ATTACK);
    core::CreateSoundArray(trash.attackSound, true);
    ArmTell(trash.tell);
}

}  // namespace

void LoadTrashAssets()
{
    for (int biome : {kBiomeForest, kBiomeCity})
        module.textures[biome] = core::LoadTexture(kTexturePath[biome]);
    ClearEnemyList<Trash>();
}

void DestroyTrashAssets()
{
    // The records go first, because their sprites point to the textures released below.
    ClearEnemyList<Trash>();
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
    ReadSheetSize(*reader, data.frameSize, data.firstFrame);
    ReadClipRows(*reader, kClipLabel, data,
                 {{static_cast<int>(TrashState::ATTACK), " / Damage Frame : %d", {&data.attackDamageFrame}}});
    return data;
}

Trash& AddTrashFromData(sf::Vector2f position, int containerId, int biome, const TrashAnimData& data,
                        bool loadSounds)
{
    // On the heap from the start, because the clips are given the sprite's address, which must not
    // change when the list takes over the record.
    auto trash = std::make_unique<Trash>();
    trash->biome = BiomeIndex(biome);

    EnemyBody<TrashState>& body = trash->body;
    SetUpSheetSprite(body.sprite, module.textures[trash->biome].get(), data.frameSize, kFeetOrigin, kTrashScale,
                     position);
    if (loadSounds)
        LoadEnemySounds(kSoundFolder,
                        {{&trash->attackSound, "Trash_Attack.wav"}, {&trash->deathSound, "Trash_Death.wav"}},
                        true);
    SetUpOwnHitBox(body.hitBox, kTrashHitBoxSize, kTrashScale, kHitBoxFill, position);
    EnsureProbes();

    body.containerId = containerId;
    BuildClips(trash->clips, &body.sprite, data, kClipLoops);
    // The other states keep 0. Shown frames count from 1, so IsAttackActive cannot be true in
    // them.
    trash->damageFrames = {};
    trash->damageFrames[static_cast<int>(TrashState::ATTACK)] = data.attackDamageFrame;

    return KeepEnemy(std::move(trash));
}

void AddTrash(sf::Vector2f position, int containerId, int biome)
{
    // Without a data file no Trash is added.
    if (std::optional<TrashAnimData> data = ReadTrashAnimData(biome))
        AddTrashFromData(position, containerId, biome, *data);
}

// State and clip change together, because IsAttackActive takes the damage frame from one and the
// shown frame from the other. The clip is not rewound here; the brain rewinds ATTACK when it
// finishes.
void SetTrashState(Trash& trash, TrashState state)
{
    trash.body.state = state;
    trash.currentClip = state;
}

// At x 500 with the hero at 300, a positive scale means it faces him. The last argument tells
// NoticeHero that the Trash has already lost life.
bool IsPlayerNoticedByTrash(Trash& trash, sf::Vector2f target)
{
    const float x = trash.body.sprite.getPosition().x;
    const float scaleX = trash.body.sprite.getScale().x;
    const bool facesHero = (x > target.x && scaleX > 0.f) || (x <= target.x && scaleX < 0.f);
    return NoticeHero(trash.isAggro, trash.body.containerId, target, facesHero, trash.body.life != kTrashStartLife);
}

// A noticed hero sets the speed from his side; otherwise the facing sets it. Coming within range
// zeroes the speed, so the update that starts the attack neither moves nor turns the sprite.
void TrashWalk(Trash& trash, sf::Vector2f target, float dt)
{
    const sf::Vector2f pos = trash.body.sprite.getPosition();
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
            trash.body.canHit = true;
            StartAttack(trash);
        }
    } else {
        // patrol: turn where the point just ahead of the probe leaves the zone
        EnsureProbes();
        sf::Vector2f probePoint;
        if (FacesRight(trash)) {
            vx = kTrashPatrolSpeed;
            // The point tested is the middle of the probe's outer edge, so the Trash turns before
            // its own position reaches the end of the zone. The left side mirrors this.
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
        if (!world::IsInContainer(probePoint, trash.body.containerId))
            trash.body.sprite.setScale(-trash.body.sprite.getScale().x, trash.body.sprite.getScale().y);
    }

    trash.velocity.x = vx;
    trash.body.sprite.move(vx * dt, trash.velocity.y * dt);

    // In a chase the sprite turns to the way it moves. On patrol the facing decides the speed
    // instead, so a turn made at the zone's edge is left standing.
    if (IsPlayerNoticedByTrash(trash, target)) {
        if (vx < 0.f)
            SetFacing(trash, false);
        else if (vx > 0.f)
            SetFacing(trash, true);
    }
}

void UpdateTrashBrain(Trash& trash, sf::Vector2f target, float dt)
{
    const float x = trash.body.sprite.getPosition().x;
    const float dx = target.x - x;

    switch (trash.body.state) {
    case TrashState::IDLE:
        // The rest is counted in IDLE alone and starts over when a noticed hero draws it out. A
        // hero noticed too early leaves it standing in IDLE, while without one it walks off at
        // once and keeps the time counted so far.
        if (trash.cooldownTimer < trash.cooldown)
            trash.cooldownTimer += dt;
        if (IsPlayerNoticedByTrash(trash, target)) {
            if (trash.cooldownTimer < trash.cooldown)
                break;  // still resting after the last strike
            trash.cooldownTimer = 0.f;
            trash.body.canHit = true;
            if (std::fabs(dx) <= kTrashAttackRange)
                StartAttack(trash);
            else
                SetTrashState(trash, TrashState::WALK);
        } else {
            // nobody to rest for: patrol at once
            SetTrashState(trash, TrashState::WALK);
            trash.body.canHit = true;
        }
        break;

    case TrashState::WALK:
        TrashWalk(trash, target, dt);
        break;

    case TrashState::ATTACK: {
        core::AnimClip& clip = trash.clips[static_cast<int>(TrashState::ATTACK)];
        const int frameNumber = static_cast<int>(clip.currentFrame) + 1;  // damage frames are 1-based
        // Faces the hero on the first frame and then holds that side through the wind-up, until
        // the damage frame turns it again with the lunge.
        if (frameNumber == 1) {
            SetFacing(trash, x < target.x);
        } else if (frameNumber == trash.damageFrames[static_cast<int>(TrashState::ATTACK)] && trash.body.canHit) {
            // the lunge lasts while the damage frame shows, or until it touches the hero
            if (target.x <= x) {
                trash.body.sprite.move(-kTrashLungeSpeed * dt, 0.f);
                SetFacing(trash, false);
            } else {
                trash.body.sprite.move(kTrashLungeSpeed * dt, 0.f);
                SetFacing(trash, true);
            }
        }
        // Rewound here because SetTrashState does not do it: the next attack would otherwise begin
        // on a finished clip and end at once. canHit is set again for the next strike.
        if (clip.isFinished) {
            core::RestartClip(clip);
            SetTrashState(trash, TrashState::IDLE);
            trash.body.canHit = true;
        }
        break;
    }

    case TrashState::DEAD:
        break;  // the body stays on the clip's last frame
    }
}

void UpdateEnemy(Trash& trash, float dt, sf::Vector2f target)
{
    // Handled before the brain, so a Trash that has just died takes no further step. The state
    // test keeps the sound to a single start.
    if (trash.body.life < 1 && trash.body.state != TrashState::DEAD) {
        SetTrashState(trash, TrashState::DEAD);
        trash.body.canHit = true;
        core::CreateSoundArray(trash.deathSound, true);
    }

    UpdateTrashBrain(trash, target, dt);

    if (trash.body.state != TrashState::DEAD)
        trash.body.hitBox.setPosition(trash.body.sprite.getPosition());  // a body's box stays where it fell

    // Advanced after the brain, which therefore acts on the frame reached in the previous update,
    // while IsAttackActive afterwards sees the new one.
    core::UpdateAnimation(trash.clips[static_cast<int>(trash.currentClip)], trash.body.sprite, dt);
    // its own attack sound already starts with the wind-up
    UpdateTell(trash.tell, trash.body.state == TrashState::ATTACK ? 0.f : kTellAtOnce, kParryCueLead, nullptr, dt);

    FollowSounds(trash.body.sprite.getPosition(), {&trash.attackSound, &trash.deathSound});
}

// Resizes and moves the caller's shape. The sprite's bounds are already in world px, so the scale
// is put back to 1. With bounds from 100 to 300 and a reach of 0.5, the box covers 100 to 200
// facing left and 200 to 300 facing right.
sf::FloatRect GetAttackBox(const Trash& trash, sf::RectangleShape& box)
{
    const sf::FloatRect b = trash.body.sprite.getGlobalBounds();
    const sf::Vector2f size(kTrashAttackReach * b.width, b.height);
    box.setSize(size);
    box.setScale(1.f, 1.f);
    box.setPosition(b.left + 0.5f * b.width, b.top + 0.5f * b.height);
    if (trash.body.sprite.getScale().x > 0.f)
        box.setOrigin(size.x, 0.5f * size.y);  // facing left: reaches left of the centre line
    else
        box.setOrigin(0.f, 0.5f * size.y);
    return box.getGlobalBounds();
}

// True only while the damage frame shows, and no longer once canHit has been cleared, so one
// attack need not land twice.
bool IsAttackActive(const Trash& trash)
{
    const int s = static_cast<int>(trash.body.state);
    const core::AnimClip& clip = trash.clips[static_cast<int>(trash.currentClip)];
    return trash.body.canHit && static_cast<int>(clip.currentFrame) + 1 == trash.damageFrames[s];
}

}  // namespace enemies
