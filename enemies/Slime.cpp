/*
 * Runs the Slimes from spawn to splash. Sheets, clip layout and the boxes used for tests sit in
 * one shared module, loaded before a Slime is added; each record keeps its own clips, shot clock
 * and projectiles. An update looks for a wall ahead, settles death, advances the clip, lets the
 * brain act on the frame just reached and then moves the projectiles. A shot begins when the brain
 * enters ATTACK, leaves the mouth on the damage frame, and from then on lives in the Slime's
 * projectile set, whose indexes double as attack box numbers.
 */
#include "enemies/Slime.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/Collision.hpp"
#include "core/Factories.hpp"
#include "core/Particles.hpp"
#include "core/Tween.hpp"
#include "enemies/Enemies.hpp"
#include "world/Containers.hpp"
#include "world/Room.hpp"

namespace enemies {

namespace {

// The two biome values also index the projectile sheets, so they must stay 0 and 1 in the order of
// the paths below.
constexpr int kBiomeForest = static_cast<int>(world::Biome::BIOME_FOREST);
constexpr int kBiomeCity = static_cast<int>(world::Biome::BIOME_CITY);

// In the order of SlimeLook, whose value is used as the index.
constexpr const char* kLookTexturePath[kSlimeLookCount] = {
    "Assets/Sprites/Enemies/Slime/Slime SpriteSheet.png",
    "Assets/Sprites/Enemies/Slime/NecroSlime SpriteSheet.png",
    "Assets/Sprites/Enemies/Slime/BlueSlime SpriteSheet.png",
};
constexpr const char* kProjectileTexturePath[] = {
    "Assets/Sprites/Enemies/Slime/Slime-Projectile-SpriteSheet.png",
    "Assets/Sprites/Enemies/Slime/BlueSlime-Projectile-SpriteSheet.png",
};
constexpr const char* kAnimDataPath = "Assets/Sprites/Enemies/Slime/SlimeAnimData.txt";
constexpr const char* kSoundFolder = "Assets/Sounds/SFX/Enemy/Slime/";
// Clip rows of the AnimData file, in state order.
constexpr std::array<const char*, kSlimeStateCount> kClipLabel = {"IDLE", "WALK", "ATTACK", "DEAD"};
// ATTACK must not loop: SlimeAttack leaves the state only when the clip reports that it is
// finished.
constexpr std::array<bool, kSlimeStateCount> kClipLoops = {true, true, false, false};

// The first shot comes after a random part of the interval:
// ((rand % 50) + 50) x 2.5 / 100, i.e. a timer start of 1.25 .. 2.475 s.
constexpr int kAttackTimerSpread = 50;
constexpr float kAttackTimerStep = kSlimeAttackInterval / 100.f;

constexpr float kDegreesPerRadian = 57.29577951308232f;
constexpr float kQuarterTurn = 90.f;

const sf::Color kHitBoxFill(0, 0, 255, 100);
const sf::Color kProbeFill(255, 255, 255, 100);
const sf::Color kProjectileHitBoxFill(255, 0, 0, 150);

// Owns the textures that the Slimes' sprites and projectile sets point to without owning them, so
// it has to outlive every record.
struct SlimeModule {
    std::array<std::unique_ptr<sf::Texture>, kSlimeLookCount> textures;
    // One projectile sheet per biome, shared by that biome's Slimes.
    std::array<std::unique_ptr<sf::Texture>, 2> projectileTextures;
    // Kept after the clips are built, because the muzzle, the damage frame and the frame height
    // are read from here during play.
    SlimeAnimData data;
    std::array<core::AnimClip, kSlimeStateCount> slimeClips{};  // sprite null, no row wrap
    // Both shapes are shared: they stand wherever the last Slime measured put them, so a position
    // is set before each reading.
    std::optional<sf::RectangleShape> slimeHitBox;
    std::optional<sf::RectangleShape> frontProbe;
};

SlimeModule module;

// Any value other than City becomes Forest, which keeps the result a valid index into the two
// projectile sheets.
int BiomeIndex(int biome) { return biome == kBiomeCity ? kBiomeCity : kBiomeForest; }

bool FacesLeft(const Slime& slime) { return slime.body.sprite.getScale().x > 0.f; }

// Builds the shapes on first use if no layout has been set yet. SetSlimeAnimData makes the probe
// in the same call, so whoever has been through here may also use the probe.
sf::RectangleShape& HitBoxShape()
{
    if (!module.slimeHitBox)
        SetSlimeAnimData(module.data);
    return *module.slimeHitBox;
}

// Rewinds the clip on entry, so a shot or a death plays from its first frame. It leaves hasFired
// and the shot clock alone; those belong to SlimeAttack and RunAttackTimer.
void EnterState(Slime& slime, SlimeState state)
{
    slime.body.state = state;
    core::RestartClip(slime.clips[static_cast<int>(state)]);
}

// The shot clock of IDLE and WALK: a shot every interval while the hero is
// within range sideways; out of range the clock still starts over.
void RunAttackTimer(Slime& slime, float dt, float horizontalDistance)
{
    if (slime.attackTimer >= slime.attackInterval)
        return;
    slime.attackTimer += dt;
    if (slime.attackTimer < slime.attackInterval)
        return;
    if (horizontalDistance < kSlimeShootRange) {
        EnterState(slime, SlimeState::ATTACK);
        core::CreateSoundArray(slime.attackSound, true);
    }
    slime.attackTimer = 0.f;
}

}  // namespace

SlimeAnimData ReadSlimeAnimData()
{
    SlimeAnimData data;
    std::optional<core::AnimDataReader> reader = core::AnimDataReader::Open(kAnimDataPath);
    if (!reader)
        return data;  // silent: the clips stay empty
    ReadSheetSize(*reader, data.frameSize, data.firstFrame);
    // The leading blank matches any white space, none included: the shipped
    // file has no line break before this line.
    reader->Match(" projectile position : (%d,%d)", {&data.muzzle.x, &data.muzzle.y});
    // The ATTACK row carries one field more than the others, the damage frame that SlimeAttack
    // waits for.
    ReadClipRows(*reader, kClipLabel, data,
                 {{static_cast<int>(SlimeState::ATTACK), " / Damage Frame : %d", {&data.attackDamageFrame}}});
    return data;
}

// Call it before adding Slimes: a record takes its clips from here when it is created, while the
// muzzle, damage frame and boxes are looked up here each time.
void SetSlimeAnimData(const SlimeAnimData& data)
{
    module.data = data;
    BuildClips(module.slimeClips, nullptr, data, kClipLoops);
    module.slimeHitBox.emplace(
        MakeSharedBodyBox(data.frameSize, {kSlimeHitBoxWidthFactor, kSlimeHitBoxHeightFactor}, kHitBoxFill));
    const float fh = static_cast<float>(data.frameSize.y);
    // The height factor already contains the scale of 3, so the strip is left unscaled: a frame 32
    // px high gives a strip of 1 x 96 world px.
    module.frontProbe.emplace(sf::Vector2f(kSlimeProbeWidth, kSlimeHitBoxHeightFactor * fh));
    module.frontProbe->setFillColor(kProbeFill);
}

void LoadSlimeAssets()
{
    for (int look = 0; look < kSlimeLookCount; ++look)
        module.textures[look] = core::LoadTexture(kLookTexturePath[look]);
    for (int biome : {kBiomeForest, kBiomeCity})
        module.projectileTextures[biome] = core::LoadTexture(kProjectileTexturePath[biome]);
    SetSlimeAnimData(ReadSlimeAnimData());
    ClearEnemyList<Slime>();
}

void DestroySlimeAssets()
{
    // The records go before the textures, since their sprites and projectile sets hold plain
    // pointers to them.
    ClearEnemyList<Slime>();
    module.slimeHitBox.reset();
    module.frontProbe.reset();
    for (auto& texture : module.textures)
        texture.reset();
    for (auto& texture : module.projectileTextures)
        texture.reset();
}

Slime& AddSlimeRecord(sf::Vector2f position, int containerId, int biome, bool loadSounds)
{
    // Built on the heap, so that the sprite handed to the clips keeps its address when the list
    // takes over the pointer.
    auto slime = std::make_unique<Slime>();
    slime->biome = BiomeIndex(biome);
    if (slime->biome == kBiomeCity)
        slime->look = SlimeLook::BLUE_SLIME;
    else
        slime->look = std::rand() % 2 != 0 ? SlimeLook::SLIME : SlimeLook::NECRO_SLIME;

    EnemyBody<SlimeState>& body = slime->body;
    SetUpSheetSprite(body.sprite, module.textures[static_cast<int>(slime->look)].get(), module.data.frameSize,
                     kFeetOrigin, kSlimeScale, position);
    CopyClips(slime->clips, module.slimeClips, body.sprite);
    body.containerId = containerId;

    // May be null when the sheet is missing; SpawnProjectile then reports it and still creates the
    // projectile.
    slime->projectiles.texture = module.projectileTextures[slime->biome].get();
    slime->projectiles.speed = kProjectileSpeed;
    slime->projectiles.spin = kProjectileSpin;
    slime->projectileHitBox.setSize(kProjectileHitBoxSize);
    // The origin is the middle of the box, so placing it at the projectile's position centres it
    // on the sprite, whose origin is the middle as well.
    slime->projectileHitBox.setOrigin(kProjectileHitBoxSize * 0.5f);
    slime->projectileHitBox.setScale(kSlimeScale, kSlimeScale);
    slime->projectileHitBox.setFillColor(kProjectileHitBoxFill);

    slime->attackInterval = kSlimeAttackInterval;
    // The random start keeps Slimes that spawn together from spitting in unison. It stays under
    // the interval: 99 steps give 2.475 s, so the clock first runs out 0.025 s later, and 50 steps
    // leave 1.25 s.
    slime->attackTimer =
        static_cast<float>((std::rand() % kAttackTimerSpread) + kAttackTimerSpread) * kAttackTimerStep;
    if (loadSounds)
        LoadEnemySounds(kSoundFolder,
                        {{&slime->attackSound, "Slime_Attack.wav"}, {&slime->deathSound, "Slime_Dead.wav"}},
                        true);

    return KeepEnemy(std::move(slime));
}

void AddSlime(sf::Vector2f position, int containerId, int biome) { AddSlimeRecord(position, containerId, biome); }

// Moves the shared box onto this Slime and returns its bounds by value, so the result stays valid
// after another Slime is measured.
sf::FloatRect GetHitBox(const Slime& slime)
{
    sf::RectangleShape& box = HitBoxShape();
    box.setPosition(slime.body.sprite.getPosition());
    return box.getGlobalBounds();
}

// Calls GetHitBox first, which also makes sure that the probe exists before it is dereferenced
// below.
sf::FloatRect GetSlimeFrontProbe(const Slime& slime)
{
    const sf::FloatRect h = GetHitBox(slime);
    const float height = kSlimeHitBoxHeightFactor * static_cast<float>(module.data.frameSize.y);
    // facing left (scale.x >= 0): the strip's right edge on the body's left edge
    const float left = slime.body.sprite.getScale().x >= 0.f ? h.left - kSlimeProbeWidth : h.left + h.width;
    sf::RectangleShape& probe = *module.frontProbe;
    probe.setPosition(left, h.top + h.height - height);
    return probe.getGlobalBounds();
}

// One of three signs is enough: a solid box touching the strip, the strip's top left corner
// outside the container, or ClampToContainer returning true for the strip.
bool IsSlimeWallAhead(const Slime& slime)
{
    const sf::FloatRect p = GetSlimeFrontProbe(slime);
    bool wall = IntersectsEnabledSolid(p);
    if (!wall && !world::IsInContainer({p.left, p.top}, slime.body.containerId))
        wall = true;
    if (world::ClampToContainer(nullptr, core::MoveTag::SPRITE, p, false, slime.body.containerId))
        wall = true;
    return wall;
}

// Turns only once the target is past an edge of the sprite. While the hero stands within its width
// the facing is kept, so the Slime does not flip back and forth above or below him.
void FaceSlimeToTarget(Slime& slime, sf::Vector2f target)
{
    const sf::FloatRect b = slime.body.sprite.getGlobalBounds();
    if (target.x > b.left + b.width)
        slime.body.sprite.setScale(-kSlimeScale, slime.body.sprite.getScale().y);
    else if (target.x < b.left)
        slime.body.sprite.setScale(kSlimeScale, slime.body.sprite.getScale().y);
}

// The muzzle is measured in the left-facing frame, so facing right it is counted from the right
// edge instead. A muzzle x of 10 lies 30 px inside the left edge facing left, and 30 px inside the
// right edge facing right.
sf::Vector2f GetSlimeMuzzle(const Slime& slime)
{
    const sf::FloatRect b = slime.body.sprite.getGlobalBounds();
    const sf::Vector2f m(kSlimeScale * static_cast<float>(module.data.muzzle.x),
                         kSlimeScale * static_cast<float>(module.data.muzzle.y));
    const float x = FacesLeft(slime) ? b.left + m.x : b.left + b.width - m.x;
    return {x, b.top + m.y};
}

// The arc cosine gives only the size of the angle, and the facing picks the side. A target level
// with the muzzle gives 90 degrees: facing right it stays 90, facing left it becomes 360 - 90 =
// 270. Straight up facing left would be 360, which the remainder brings back to 0.
float AimHeading(sf::Vector2f from, sf::Vector2f target, bool facingLeft)
{
    const sf::Vector2f v = target - from;
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // Angle between "up" (0, -1) and the aim, 0 .. 180 degrees; a target on
    // the spot counts as straight up.
    float cosine = length > 0.f ? -v.y / length : 1.f;
    // Rounding can push the quotient slightly past 1, where acos would return NaN and the
    // projectile would lose its direction.
    cosine = std::fmax(-1.f, std::fmin(1.f, cosine));
    float a = std::acos(cosine) * kDegreesPerRadian;
    if (facingLeft)
        a = std::fmod(core::kFullTurn - a, core::kFullTurn);
    return a;
}

// The damage frame stays on screen for several updates (about six at 10 frames per second and 60
// updates), so hasFired limits the attack to one projectile. It is cleared when the clip ends,
// ready for the next attack.
void SlimeAttack(Slime& slime, sf::Vector2f target)
{
    core::AnimClip& clip = slime.clips[static_cast<int>(SlimeState::ATTACK)];
    const int frameNumber = static_cast<int>(clip.currentFrame) + 1;  // damage frames are 1-based
    if (frameNumber == module.data.attackDamageFrame && !slime.hasFired) {
        const sf::Vector2f muzzle = GetSlimeMuzzle(slime);
        SpawnProjectile(slime.projectiles, muzzle, AimHeading(muzzle, target, FacesLeft(slime)));
        core::SpawnBurst(core::BurstKind::SPIT_SPRAY, muzzle, FacesLeft(slime) ? -1 : 1);
        slime.hasFired = true;
    }
    if (clip.isFinished) {
        EnterState(slime, SlimeState::IDLE);
        slime.hasFired = false;  // the ATTACK clip restarts with the next shot
    }
}

void UpdateSlimeBrain(Slime& slime, float dt, sf::Vector2f target)
{
    const float d = std::fabs(slime.body.sprite.getPosition().x - target.x);
    // y grows downward. With a hit box from 204 to 300, the limit is 204 + 1.5 x 96 = 348, so the
    // hero's centre must be more than 48 px under the feet.
    const auto heroIsBelow = [&] {
        const sf::FloatRect h = GetHitBox(slime);
        return target.y > h.top + kSlimeBelowFactor * h.height;
    };

    switch (slime.body.state) {
    case SlimeState::IDLE:
        FaceSlimeToTarget(slime, target);
        RunAttackTimer(slime, dt, d);
        // Tested after the shot clock whatever it did: a shot that starts in
        // the same frame gives way to the walk (its sound has started).
        if (!slime.wallAhead && heroIsBelow())
            EnterState(slime, SlimeState::WALK);
        break;

    case SlimeState::WALK: {
        FaceSlimeToTarget(slime, target);
        const float step = kSlimeCreepSpeed * dt;
        slime.body.sprite.move(FacesLeft(slime) ? -step : step, 0.f);
        // wallAhead is this frame's, measured before the step
        if (!heroIsBelow() || slime.wallAhead)
            EnterState(slime, SlimeState::IDLE);
        RunAttackTimer(slime, dt, d);  // a shot replaces the IDLE just chosen
        break;
    }

    case SlimeState::ATTACK:
        SlimeAttack(slime, target);
        break;

    case SlimeState::DEAD:
        break;
    }
}

void UpdateEnemy(Slime& slime, float dt, sf::Vector2f target)
{
    // Measured first, because the brain reads it to decide whether to start or stop creeping.
    slime.wallAhead = IsSlimeWallAhead(slime);

    // The state test lets this run once, so the death sound is not restarted on each later update.
    if (slime.body.life < 1 && slime.body.state != SlimeState::DEAD) {
        EnterState(slime, SlimeState::DEAD);
        core::CreateSoundArray(slime.deathSound, true);
    }

    // Advanced before the brain, so SlimeAttack compares the damage frame with the frame reached
    // in this update. Projectiles are updated in DEAD too: a spit already in the air outlives its
    // Slime.
    core::UpdateAnimation(slime.clips[static_cast<int>(slime.body.state)], slime.body.sprite, dt);
    UpdateSlimeBrain(slime, dt, target);
    UpdateProjectiles(slime.projectiles, slime.projectileHitBox, dt);

    FollowSounds(slime.body.sprite.getPosition(), {&slime.attackSound, &slime.deathSound});
}

void SpawnProjectile(ProjectileSet& set, sf::Vector2f position, float rotation)
{
    // The clip gets no sprite, because the projectile moves about in memory as the vector grows or
    // closes a gap and a stored address would go stale. UpdateAnimation is handed the sprite on
    // each call instead.
    Projectile p;
    if (set.texture != nullptr)
        p.sprite.setTexture(*set.texture);
    else
        std::printf("\nerror function CreateSprite : no texture\n");
    const sf::IntRect frame(0, 0, kProjectileFrameSize, kProjectileFrameSize);
    p.sprite.setTextureRect(frame);
    p.sprite.setOrigin(kProjectileFrameSize * 0.5f, kProjectileFrameSize * 0.5f);
    p.sprite.setScale(kSlimeScale, kSlimeScale);
    p.sprite.setPosition(position);
    p.sprite.setRotation(rotation);

    // The splash: frame 0 shows while flying, then the six frames play once.
    p.clip = core::BuildClip(nullptr, {kProjectileFrameSize, kProjectileFrameSize}, {0, 0}, 0,
                             kProjectileFrameCount, kProjectileFrameRate, false);

    // Headings count from up while cos and sin count from the right, hence the quarter turn:
    // heading 90 gives (1, 0), heading 270 gives (-1, 0), and heading 0 gives (0, -1), which is up
    // on screen.
    const float radians = (rotation - kQuarterTurn) / kDegreesPerRadian;
    p.direction = {std::cos(radians), std::sin(radians)};
    p.isSpent = false;
    // If memory runs out the shot is dropped and the game goes on.
    try {
        set.items.push_back(std::move(p));
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "Erreur realloc dans AddNomadEnemy\n");
    }
}

void UpdateProjectiles(ProjectileSet& set, const sf::RectangleShape& hitBoxShape, float dt)
{
    // A copy, so the Slime's own box is not moved.
    sf::RectangleShape box = hitBoxShape;
    for (int i = 0; i < set.count(); ++i) {
        Projectile& p = set.items[static_cast<std::size_t>(i)];
        // Tested before the step, so a projectile that has entered a wall stops on the next
        // update, where it stands. At 60 updates a second a step is 10 px, a third of the box's
        // 30.
        if (!p.isSpent) {
            box.setPosition(p.sprite.getPosition());
            if (IntersectsEnabledSolid(box.getGlobalBounds()))
                p.isSpent = true;
        }
        if (!p.isSpent) {
            p.sprite.move(static_cast<float>(set.speed) * dt * p.direction);
            p.sprite.rotate(dt * set.spin);
        }
        if (p.isSpent) {
            // A spent projectile no longer moves. Once its clip is finished it is erased, and p
            // must not be used after that, as it refers into the vector.
            core::UpdateAnimation(p.clip, p.sprite, dt);
            // The walk goes on with the next index: the projectile that moves
            // into this place is updated on the next frame.
            if (p.clip.isFinished)
                DestroyProjectile(set, i);
        }
    }
}

// Later projectiles move down by one, so an index kept from before the call names another
// projectile or none.
void DestroyProjectile(ProjectileSet& set, int index)
{
    if (index < 0 || index >= set.count()) {
        std::printf("\nDestroyProjectile error : i not in range\n");
        return;
    }
    set.items.erase(set.items.begin() + index);
    if (set.items.empty())
        set.items.shrink_to_fit();
}

int GetAttackBoxCount(const Slime& slime) { return slime.projectiles.count(); }

// Marks the projectile rather than erasing it, so the other indexes stay valid while boxes are
// being walked through. UpdateProjectiles removes it when the splash is over.
void EndAttack(Slime& slime, int index)
{
    ProjectileSet& set = slime.projectiles;
    if (index >= 0 && index < set.count())
        set.items[static_cast<std::size_t>(index)].isSpent = true;
}

void AddTraceFields(const Slime& slime, nlohmann::json& entry) { entry["projectiles"] = slime.projectiles.count(); }

// IsAttackActive is true for a Slime at all times, so the empty box is what keeps a splash from
// hurting: a rectangle of zero size intersects nothing.
sf::FloatRect GetAttackBox(Slime& slime, int index)
{
    if (index < 0 || index >= slime.projectiles.count())
        return {};
    const Projectile& p = slime.projectiles.items[static_cast<std::size_t>(index)];
    if (p.isSpent)
        return {};
    slime.projectileHitBox.setPosition(p.sprite.getPosition());
    return slime.projectileHitBox.getGlobalBounds();
}

void DrawEnemy(sf::RenderTarget& target, const Slime& slime, bool showHitboxes)
{
    target.draw(slime.body.sprite);
    if (showHitboxes) {
        static_cast<void>(GetSlimeFrontProbe(slime));  // places both shared shapes on this Slime
        target.draw(HitBoxShape());
        target.draw(*module.frontProbe);
    }
    // A copy again, since drawing takes the Slime as const. Spent projectiles get no box, in line
    // with GetAttackBox.
    sf::RectangleShape box = slime.projectileHitBox;
    for (const Projectile& p : slime.projectiles.items) {
        target.draw(p.sprite);
        if (showHitboxes && !p.isSpent) {
            box.setPosition(p.sprite.getPosition());
            target.draw(box);
        }
    }
}

}  // namespace enemies
