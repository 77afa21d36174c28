/*
 * Runs an enemy made of two sprites, a hovering body and a sword that moves on its own.
 * UpdateEnemy probes for walls, starts the death when life runs out, steps the hover and the idle
 * sword, then acts by state. With the hero noticed, the states go round from IDLE through PATROL
 * to ATTACK and back to IDLE; losing him leads back to PATROL, and DEATH is final. The sheet data,
 * measuring shapes and patrol speed sit in one module record shared by all knights, so the assets
 * must be loaded before knights are added from it.
 */
#include "enemies/FlyingKnight.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/Factories.hpp"
#include "enemies/Enemies.hpp"
#include "world/Containers.hpp"

namespace enemies {

namespace {

constexpr const char* kKnightTexturePath = "Assets/Sprites/Enemies/Flying Knight/GladiatorSpriteSheet.png";
constexpr const char* kSwordTexturePath = "Assets/Sprites/Enemies/Flying Knight/SwordSpriteSheet.png";
// The message names the sheet although the AnimData file is what failed.
constexpr const char* kMissingFileMessage =
    "FILE [Assets/Sprites/Enemies/Flying Knight/GladiatorSpriteSheet.txt] Cant' be open\n";
constexpr const char* kSoundFolder = "Assets/Sounds/SFX/Enemy/Flying Knight/";
// Body, unscaled world px from the frame: (2.1 kw, 2.4 kh), bottom centre.
constexpr float kHitBoxWidth = 2.1f;
// Both factors apply to the unscaled frame size, so they already account for the sprite's scale.
constexpr float kHitBoxHeight = 2.4f;
// Against a body 2.4 frames high, the probe covers the lower 1.5 / 2.4 = 62.5 % of it, measured up
// from the feet.
constexpr float kProbeHeight = 1.5f;   // of kh
constexpr float kSlashSideShare = 1.5f;  // the slash spot lies w / 1.5 beside the hero
constexpr float kSwordHoverShare = 0.5f;  // the sword first bobs toward mid-body
constexpr float kSwordBobLow = 1.65f;     // ... and then between t + h / 1.65 and t + h
// Tolerance for deciding which end of the bob the sword has just reached. The body hovers
// meanwhile, so the stored target and the freshly computed one need not match exactly.
constexpr float kSwordBobSwitch = 21.f;   // px
constexpr float kPlungeHeight = 2.f;      // sword heights above the hero
constexpr float kDeathRise = 1.5f;        // sword heights above home
// Taken off the rise again: the sword ends 1.5 - 0.5 = 1 sword height above home.
constexpr float kDeathDrop = 0.5f;        // of a sword height, planted
constexpr float kSwordDown = 180.f;       // degrees: point down
// With rolls of 0 to 99, 0 to 49 slash and 50 to 99 plunge, so the two come up about equally
// often.
constexpr int kPlungeRoll = 49;  // a roll above this plunges

const sf::Color kHitBoxFill(0, 0, 255, 100);
const sf::Color kProbeFill(255, 255, 255, 100);
const sf::Color kSwordBoxFill(255, 0, 0, 100);

// What all knights share. The three shapes are measuring tools moved onto one knight at a time, so
// their position means nothing until a geometry function has just placed them.
struct KnightModule {
    std::unique_ptr<sf::Texture> knightTexture;
    std::unique_ptr<sf::Texture> swordTexture;
    KnightAnimData data;
    sf::RectangleShape hitBox;
    sf::RectangleShape probe;
    sf::RectangleShape swordBox;
    // Its sign is the patrol direction, positive to the right.
    float patrolSpeed = kKnightPatrolSpeed;
};

KnightModule module;

// Has to run again whenever the sheet data changes, since the body box and probe keep the size
// they were given here.
void MakeShapes(const KnightAnimData& data)
{
    const float kw = static_cast<float>(data.knightFrameSize.x);
    const float kh = static_cast<float>(data.knightFrameSize.y);
    module.hitBox = sf::RectangleShape({kHitBoxWidth * kw, kHitBoxHeight * kh});
    module.hitBox.setOrigin(0.5f * kHitBoxWidth * kw, kHitBoxHeight * kh);
    module.hitBox.setFillColor(kHitBoxFill);
    module.probe = sf::RectangleShape({1.f, kProbeHeight * kh});
    module.probe.setFillColor(kProbeFill);
    // Stays empty until GetAttackBox sizes it from the sword sprite.
    module.swordBox = sf::RectangleShape({0.f, 0.f});
    module.swordBox.setFillColor(kSwordBoxFill);
}

// The isStarted test keeps a tween that was never stepped from counting as finished.
bool IsTweenDone(const core::Tween& tween) { return tween.isStarted && tween.elapsed >= tween.duration; }

// One step of a position tween; true once it is done. An axis whose target
// equals the current value keeps its start pinned there, so a tween on y
// alone leaves any horizontal motion alone.
bool StepPositionTween(sf::Transformable& object, core::Tween& tween, sf::Vector2f target, float duration,
                       int easing, float dt)
{
    return core::TweenPosition(object, target, duration, easing, dt, tween) >= 1.f;
}

// Transformable keeps its angle within 0 to 360 degrees, so the tween is handed the wrapped angle
// on each step.
bool StepRotationTween(sf::Transformable& object, core::Tween& tween, float target, float duration, int easing,
                       float dt)
{
    float degrees = object.getRotation();
    const bool done = core::StepRotationTween(degrees, target, duration, easing, dt, tween).done;
    object.setRotation(degrees);
    return done;
}

// The facing is stored nowhere but in the sign of the sprite's x scale; anything that rewrites the
// scale must keep that sign.
bool FacesRight(const FlyingKnight& knight) { return knight.body.sprite.getScale().x > 0.f; }

// Called at each change of state. IsAttackActive reads this clip's current frame without looking
// at the state, so a clip left on a damage frame would still count as active.
void RestartSwordAttack(FlyingKnight& knight) { core::RestartClip(knight.swordClips[SWORD_ATTACK]); }

// Back from an attack to a rest.
void EndSwordAttack(FlyingKnight& knight)
{
    // The progress fields of the slash and the plunge are not touched here; each attack clears its
    // own after this call.
    knight.body.state = KnightState::IDLE;
    RestartSwordAttack(knight);
    knight.body.canHit = true;
    // The sword is now wherever the attack left it, so the bob has to start afresh from there.
    knight.swordBobTween = {};
}

// One sheet's title and size lines; the values keep what they held where the
// file stops matching.
void ReadSheetSection(core::AnimDataReader& reader, const char* title, sf::Vector2i& frameSize,
                      sf::Vector2i& firstFrame)
{
    reader.Match(title);
    reader.SkipWhitespace();
    // Both values are seeded, so the copy back below cannot lose them when a line fails to match.
    core::SheetHeader header{frameSize, firstFrame};
    core::ReadSheetHeader(reader, header);
    frameSize = header.frameSize;
    firstFrame = header.firstFrame;
    reader.SkipWhitespace();
}

}  // namespace

// ---- assets ----

bool ReadKnightAnimData(const std::string& path, KnightAnimData& data)
{
    // False means that the file could not be opened. One that opens but stops matching part way
    // still returns true.
    std::optional<core::AnimDataReader> reader = core::AnimDataReader::Open(path);
    if (!reader) {
        std::printf("%s", kMissingFileMessage);
        return false;
    }
    ReadSheetSection(*reader, "KNIGHT :", data.knightFrameSize, data.knightFirstFrame);
    core::ReadClipLine(*reader, "IDLE", data.knightFrameCounts[KNIGHT_IDLE], data.knightFrameRates[KNIGHT_IDLE]);
    core::ReadClipLine(*reader, "DEATH", data.knightFrameCounts[KNIGHT_DEATH], data.knightFrameRates[KNIGHT_DEATH]);
    core::ReadClipLine(*reader, "REVIVE", data.knightFrameCounts[KNIGHT_REVIVE],
                       data.knightFrameRates[KNIGHT_REVIVE]);
    // Read through the same reader, so the sections and rows must be asked for in the order the
    // file has them.
    ReadSheetSection(*reader, "SWORD :", data.swordFrameSize, data.swordFirstFrame);
    core::ReadClipLine(*reader, "STATIC", data.swordFrameCounts[SWORD_STATIC], data.swordFrameRates[SWORD_STATIC]);
    // no blank after the second "/" and no colon: the file's own grammar
    core::ReadClipLine(*reader, "ATTACK", data.swordFrameCounts[SWORD_ATTACK], data.swordFrameRates[SWORD_ATTACK],
                       " / DamageFrame : %d /Damage Frame %d",
                       {&data.swordDamageFrames[0], &data.swordDamageFrames[1]});
    return true;
}

const KnightAnimData& GetKnightAnimData() { return module.data; }

void LoadFlyingKnightAssets()
{
    module.knightTexture = core::LoadTexture(kKnightTexturePath);
    module.swordTexture = core::LoadTexture(kSwordTexturePath);
    // Reset before reading, so a missing file leaves the default values and nothing from an
    // earlier load; the shapes are then built from those defaults.
    module.data = KnightAnimData{};
    ReadKnightAnimData(kKnightAnimDataPath, module.data);
    MakeShapes(module.data);
    // Patrols may have flipped the shared sign, so a new load starts in the original direction
    // again.
    module.patrolSpeed = kKnightPatrolSpeed;
    ClearEnemyList<FlyingKnight>();
}

void DestroyFlyingKnightAssets()
{
    // The sprites point at the textures, so the knights have to go before the textures do.
    ClearEnemyList<FlyingKnight>();
    module.knightTexture.reset();
    module.swordTexture.reset();
}

// ---- the list ----

FlyingKnight& AddFlyingKnightFromData(sf::Vector2f position, int containerId, const KnightAnimData& data,
                                      bool loadSounds)
{
    // Compared by address: AddFlyingKnight passes module.data itself, which needs no copy. Other
    // data replaces the module's, and the shared shapes and damage frames then change for knights
    // already in the list as well.
    if (&data != &module.data) {  // tests bring their own sheets
        module.data = data;
        MakeShapes(data);
    }
    auto knight = std::make_unique<FlyingKnight>();
    SetUpSheetSprite(knight->body.sprite, module.knightTexture.get(), data.knightFrameSize, kFeetOrigin, kKnightScale,
                     position);
    SetUpSheetSprite(knight->swordSprite, module.swordTexture.get(), data.swordFrameSize, kFeetOrigin, kKnightScale,
                     position);

    // The clip index doubles as the sheet row. REVIVE is built with 0 frames, and of the others
    // IDLE loops while DEATH plays once.
    for (int c = 0; c < kKnightClipCount; ++c) {
        const bool used = c != KNIGHT_REVIVE;  // read from the file, but nothing plays it
        knight->knightClips[c] = core::BuildClip(&knight->body.sprite, data.knightFrameSize, data.knightFirstFrame, c,
                                                 used ? data.knightFrameCounts[c] : 0,
                                                 used ? data.knightFrameRates[c] : 0, c == KNIGHT_IDLE);
    }
    knight->swordClips[SWORD_STATIC] =
        core::BuildClip(&knight->swordSprite, data.swordFrameSize, data.swordFirstFrame, 0,
                        data.swordFrameCounts[SWORD_STATIC], data.swordFrameRates[SWORD_STATIC], true);
    // Also built on row 0, then moved: with a first frame at y 0 and a knight frame 80 px high,
    // its rectangle starts at y 80. It does not loop, because its end is what ends the slash.
    knight->swordClips[SWORD_ATTACK] =
        core::BuildClip(&knight->swordSprite, data.swordFrameSize, data.swordFirstFrame, 0,
                        data.swordFrameCounts[SWORD_ATTACK], data.swordFrameRates[SWORD_ATTACK], false);
    // the sword's ATTACK row lies one KNIGHT frame height below its first row
    knight->swordClips[SWORD_ATTACK].frameRect.top = data.swordFirstFrame.y + data.knightFrameSize.y;

    // The height of this point is the centre of later motion: the hover starts from it, and the
    // dead body returns to it.
    knight->homePosition = position;
    knight->body.containerId = containerId;
    // Each knight owns its two pools, because UpdateEnemy moves their voices to that knight's
    // position.
    if (loadSounds)
        LoadEnemySounds(kSoundFolder,
                        {{&knight->attackSound, "Flying_Knight_Attack.wav"},
                         {&knight->deathSound, "Flying_Knight_Dead.wav"}},
                        true);
    return KeepEnemy(std::move(knight));
}

void AddFlyingKnight(sf::Vector2f position, int containerId)
{
    AddFlyingKnightFromData(position, containerId, module.data);
}

// A writable reference to the shared speed: a change through it affects all patrolling knights.
float& KnightPatrolSpeed() { return module.patrolSpeed; }

// ---- geometry ----

sf::FloatRect GetHitBox(const FlyingKnight& knight)
{
    // Moves the shared shape, which DrawEnemy relies on. With a 100 x 100 frame and the knight at
    // (500, 600), the box is 210 x 240 with its top left corner at (395, 360).
    module.hitBox.setPosition(knight.body.sprite.getPosition());
    return module.hitBox.getGlobalBounds();
}

sf::FloatRect GetKnightProbe(const FlyingKnight& knight, bool aggro)
{
    const sf::FloatRect body = GetHitBox(knight);
    // The probe is a strip 1 px wide lying just outside the body. For a body from x 395 to 605 it
    // covers 605 to 606 on the right or 394 to 395 on the left, so it meets a wall before the body
    // overlaps it.
    const sf::Vector2f size = module.probe.getSize();
    // the front edge while patrolling, the back edge while keeping its distance
    const bool rightEdge = FacesRight(knight) != aggro;
    module.probe.setOrigin(rightEdge ? 0.f : size.x, size.y);
    module.probe.setPosition(rightEdge ? body.left + body.width : body.left, body.top + body.height);
    return module.probe.getGlobalBounds();
}

sf::FloatRect GetAttackBox(const FlyingKnight& knight)
{
    // The global bounds include the sword's current rotation and scale, so the box is set to scale
    // 1 to avoid scaling twice.
    const sf::FloatRect s = knight.swordSprite.getGlobalBounds();
    sf::RectangleShape& box = module.swordBox;
    box.setScale(1.f, 1.f);
    box.setPosition(knight.swordSprite.getPosition());
    if (knight.body.state == KnightState::ATTACK && knight.attackVariant == kSlashAttack) {
        box.setSize({s.width, s.height});
        box.setOrigin(0.5f * s.width, s.height);  // above the hilt: the upright blade
    } else if (knight.body.state == KnightState::ATTACK && knight.attackVariant == kPlungeAttack) {
        // A third of the width, centred by an origin at a sixth: bounds of 90 x 120 with the hilt
        // at (500, 300) give x 485 to 515 and y 300 to 420.
        box.setSize({s.width / 3.f, s.height});
        box.setOrigin(s.width / 6.f, 0.f);  // below the hilt: the blade pointing down
    } else {
        // The shape is emptied too, so the hit-box view shows no sword box outside an attack.
        box.setSize({0.f, 0.f});
        box.setOrigin(0.f, 0.f);
        return {};
    }
    return box.getGlobalBounds();
}

bool IsDead(const FlyingKnight& knight) { return knight.body.state == KnightState::DEATH; }

bool IsAttackActive(const FlyingKnight& knight)
{
    if (!knight.body.canHit)
        return false;
    // Damage frames are numbered from 1 in the data, while the clip counts from 0.
    const int f = static_cast<int>(knight.swordClips[SWORD_ATTACK].currentFrame) + 1;
    const bool damageFrame = f == module.data.swordDamageFrames[0] || f == module.data.swordDamageFrames[1];
    // The same threshold ends the tracking in PlungeAttack, so the fall starts to hurt just when
    // the sword stops following the hero sideways.
    const bool endOfPlunge = knight.dropTween.elapsed > kSwordDropHurtShare * knight.dropTween.duration;
    return damageFrame || endOfPlunge;
}

// ---- behaviour ----

bool IsPlayerNoticedByKnight(FlyingKnight& knight, sf::Vector2f target)
{
    const float x = knight.body.sprite.getPosition().x;
    // A hero at exactly the same x counts as not faced on either side.
    const bool facesHero = (target.x > x && FacesRight(knight)) || (target.x < x && !FacesRight(knight));
    // More than a query, since it updates isAggro. A life different from the starting value stands
    // for having been hurt.
    return NoticeHero(knight.isAggro, knight.body.containerId, target, facesHero, knight.body.life != kKnightStartLife);
}

void ChooseKnightState(FlyingKnight& knight, sf::Vector2f target)
{
    if (!IsPlayerNoticedByKnight(knight, target)) {
        // When this cuts off a plunge, UpdateEnemy still steps PlungeAttack once in the same
        // update; that call sees the lost hero too and clears the tweens.
        if (knight.body.state != KnightState::PATROL) {
            knight.body.state = KnightState::PATROL;  // also ends an attack on a hero who left
            RestartSwordAttack(knight);
            knight.body.canHit = true;
        }
        return;
    }
    // While an attack runs and the hero stays noticed, neither branch applies: the attack
    // functions end it themselves through EndSwordAttack.
    if (knight.body.state == KnightState::IDLE) {
        if (knight.restTimer >= knight.restDuration) {
            knight.body.state = KnightState::PATROL;
            RestartSwordAttack(knight);
            knight.body.canHit = true;
            knight.restTimer = 0.f;
        }
    } else if (knight.body.state == KnightState::PATROL) {
        knight.body.state = KnightState::ATTACK;
        knight.attackVariant = std::rand() % 100 > kPlungeRoll ? kPlungeAttack : kSlashAttack;
        RestartSwordAttack(knight);
        knight.body.canHit = true;
        core::CreateSoundArray(knight.attackSound, true);
        if (knight.attackVariant == kPlungeAttack)
            ArmTell(knight.tell);
    }
}

// At rest the sword is turned toward the knight: to its right it is mirrored to face left. In an
// attack it takes the knight's own facing, which SlashAttack then replaces with the side the hero
// is on.
void FaceSwordToKnight(FlyingKnight& knight)
{
    if (knight.body.state == KnightState::ATTACK) {
        knight.swordSprite.setScale(knight.body.sprite.getScale());
        return;
    }
    const bool swordRight = knight.swordSprite.getPosition().x > knight.body.sprite.getPosition().x;
    knight.swordSprite.setScale(swordRight ? -kKnightScale : kKnightScale, kKnightScale);
}

// Turns the knight to the hero, backs it off when he is too close, then lets ChooseKnightState
// act, so the state may differ once this returns.
void KeepKnightDistance(FlyingKnight& knight, float dt, sf::Vector2f target)
{
    const sf::Vector2f p = knight.body.sprite.getPosition();
    // Facing the hero puts the knight's back in the direction of its retreat, which is why
    // GetKnightProbe looks behind it when aggro.
    knight.body.sprite.setScale(target.x < p.x ? -kKnightScale : kKnightScale, knight.body.sprite.getScale().y);
    const float dx = target.x - p.x;
    if (std::fabs(dx) < kKnightKeepDistance) {
        if (!knight.isBlocked && !knight.isDashing) {
            knight.body.sprite.move((dx > 0.f ? -kKnightBackAwaySpeed : kKnightBackAwaySpeed) * dt, 0.f);
        } else {
            // The goal is set once, as the dash begins, and then kept; recomputing it from the
            // moving position would push it ahead forever.
            if (knight.isBlocked && !knight.isDashing) {
                // its back is to the wall: over the hero to the other side
                knight.dashTarget = {p.x <= target.x ? p.x + kKnightDashLength : p.x - kKnightDashLength, p.y};
            }
            // MoveSpriteToward returns true on arrival, so the dash lasts until the goal is
            // reached.
            knight.isDashing =
                !core::MoveSpriteToward(knight.body.sprite, knight.dashTarget, kKnightDashSpeed, dt, false);
        }
    }
    ChooseKnightState(knight, target);
    FaceSwordToKnight(knight);
}

void HoverKnight(FlyingKnight& knight, float dt)
{
    // 0 stands for a target not chosen yet, so the first tween aims at home.
    if (knight.hoverTargetY == 0.f)
        knight.hoverTargetY = knight.homePosition.y;
    const sf::Vector2f p = knight.body.sprite.getPosition();
    if (StepPositionTween(knight.body.sprite, knight.hoverTween, {p.x, knight.hoverTargetY}, kKnightHoverTime,
                          core::EASE_CUBIC_IN_OUT, dt)) {
        // Decides which end was reached. From a home of 600, arriving there aims one hover range
        // higher, as y grows downward; arriving at the top is 1 px or more from home and aims back
        // at 600.
        const float fromHome = std::fabs(knight.body.sprite.getPosition().y - knight.homePosition.y);
        knight.hoverTargetY += fromHome >= 1.f ? kKnightHoverRange : -kKnightHoverRange;
        knight.hoverTween = {};
    }
}

void KeepSwordBesideKnight(FlyingKnight& knight, float dt)
{
    const sf::FloatRect body = GetHitBox(knight);
    // the sword waits behind the knight
    const float x = FacesRight(knight) ? body.left : body.left + body.width;
    // The target keeps the sword's own y, so this moves it sideways alone and leaves the height to
    // the bob below.
    core::MoveSpriteToward(knight.swordSprite, {x, knight.swordSprite.getPosition().y}, kSwordReturnSpeed, dt, false);
    core::RotateSpriteToward(knight.swordSprite, 0.f, kSwordTurnSpeed, dt);

    if (knight.swordHoverY == 0.f)
        knight.swordHoverY = body.top + kSwordHoverShare * body.height;
    const sf::Vector2f s = knight.swordSprite.getPosition();
    if (StepPositionTween(knight.swordSprite, knight.swordBobTween, {s.x, knight.swordHoverY}, kSwordBobTime,
                          core::EASE_CUBIC_IN_OUT, dt)) {
        // With a still body at top 360 and height 240, the first target is 480 and y1 is about
        // 505.5. They differ by 25.5, so y1 comes next; from y1 the difference is 0 and the target
        // becomes 600, then y1 again.
        const float y1 = body.top + body.height / kSwordBobLow;
        knight.swordHoverY = std::fabs(knight.swordHoverY - y1) < kSwordBobSwitch ? body.top + body.height : y1;
        knight.swordBobTween = {};
    }
}

// Runs in three stages over many updates: the sword flies to its spot, waits out slashDelay, then
// plays the attack clip once. It keeps following the hero through all of them.
void SlashAttack(FlyingKnight& knight, float dt, sf::Vector2f target)
{
    // The body's size sets the spot. For a 210 x 240 body at x 1000 and a hero at (800, 500), the
    // sword goes to (800 + 140, 500 + 120) = (940, 620).
    const sf::FloatRect body = GetHitBox(knight);
    const float kx = knight.body.sprite.getPosition().x;
    // on the knight's side of the hero, following it
    const sf::Vector2f spot(target.x <= kx ? target.x + body.width / kSlashSideShare
                                           : target.x - body.width / kSlashSideShare,
                            target.y + 0.5f * body.height);
    // Latched on the first arrival, so a hero who moves on afterwards does not interrupt the wait
    // or the swing.
    if (core::MoveSpriteToward(knight.swordSprite, spot, kSwordSlashSpeed, dt, true))
        knight.isSwordInPlace = true;
    knight.swordSprite.setScale(target.x >= kx ? kKnightScale : -kKnightScale, knight.body.sprite.getScale().y);

    if (!knight.isSwordInPlace)
        return;
    core::AnimClip& clip = knight.swordClips[SWORD_ATTACK];
    // Until the delay is over the clip is not stepped and the sword holds its first frame.
    if (knight.slashTimer < knight.slashDelay)
        knight.slashTimer += dt;
    if (knight.slashTimer >= knight.slashDelay) {
        core::UpdateAnimation(clip, knight.swordSprite, dt);
        if (clip.isFinished || !IsPlayerNoticedByKnight(knight, target)) {
            EndSwordAttack(knight);
            knight.isSwordInPlace = false;
            knight.slashTimer = 0.f;
            knight.attackVariant = kNoAttack;
            return;
        }
    }
    // re-armed between the two damage frames, so the second one can hurt too
    const int f = static_cast<int>(clip.currentFrame) + 1;
    // With damage frames 3 and 7 this re-arms on 4 and 6. The data needs a frame between the two:
    // for 3 and 4 the test would match the damage frames themselves and undo EndEnemyAttack there.
    if (f == module.data.swordDamageFrames[0] + 1 || f == module.data.swordDamageFrames[1] - 1)
        knight.body.canHit = true;
}

// The sword turns point down while it flies above the hero, and falls once the flight reports that
// it is done.
void PlungeAttack(FlyingKnight& knight, float dt, sf::Vector2f target)
{
    sf::Sprite& sword = knight.swordSprite;
    StepRotationTween(sword, knight.turnTween, kSwordDown, kSwordTurnTime, core::EASE_LINEAR, dt);
    // The bounding height changes while the sword turns, so the point it flies to shifts along
    // with it.
    const float height = sword.getGlobalBounds().height;
    bool done = false;
    if (StepPositionTween(sword, knight.flyTween, {target.x, target.y - kPlungeHeight * height}, kSwordTurnTime,
                          core::EASE_LINEAR, dt)) {
        // it tracks the hero until the last tenth of the fall
        if (knight.dropTween.elapsed <= kSwordDropHurtShare * knight.dropTween.duration)
            sword.setPosition(target.x, sword.getPosition().y);
        // The fall ends at the hero's current height, as target.y is read anew on each step.
        done = StepPositionTween(sword, knight.dropTween, {sword.getPosition().x, target.y}, kSwordDropTime,
                                 core::EASE_ELASTIC_IN, dt);
    }
    if (done || !IsPlayerNoticedByKnight(knight, target)) {
        EndSwordAttack(knight);
        // All three are cleared so that the next plunge starts from the beginning; a finished
        // dropTween left behind would also keep IsAttackActive true.
        knight.turnTween = {};
        knight.flyTween = {};
        knight.dropTween = {};
        knight.attackVariant = kSlashAttack;  // chosen again at the next attack
    }
}

// Drops whatever attack was under way, since its tweens would otherwise stay half run. UpdateEnemy
// calls it just on entering DEATH, so the sound starts once.
void SetKnightDead(FlyingKnight& knight)
{
    knight.body.state = KnightState::DEATH;
    RestartSwordAttack(knight);
    knight.body.canHit = true;
    knight.swordBobTween = {};
    knight.turnTween = {};
    knight.flyTween = {};
    knight.dropTween = {};
    knight.isSwordInPlace = false;
    knight.slashTimer = 0.f;
    knight.attackVariant = kNoAttack;
    core::CreateSoundArray(knight.deathSound, true);
}

void KnightDeath(FlyingKnight& knight, float dt)
{
    const sf::Vector2f p = knight.body.sprite.getPosition();
    // The body may die anywhere in its hover, so it is brought back to its home height and keeps
    // its x.
    core::MoveSpriteToward(knight.body.sprite, {p.x, knight.homePosition.y}, kKnightSinkSpeed, dt, false);
    core::RotateSpriteToward(knight.swordSprite, kSwordDown, kSwordTurnSpeed, dt);
    const float height = knight.swordSprite.getGlobalBounds().height;
    const float kx = knight.body.sprite.getPosition().x;
    // For a home of 600 and a sword 100 px high, the hilt rises to 450 and then drops to 500.
    // Pointing down, the sword then reaches to 600, the height of the body's feet.
    const float riseY = knight.homePosition.y - kDeathRise * height;
    // Asked before stepping, so a finished rise is not stepped again and cannot pull against the
    // drop.
    if (!IsTweenDone(knight.deathRiseTween)) {
        StepPositionTween(knight.swordSprite, knight.deathRiseTween, {kx, riseY}, kSwordDeathRiseTime,
                          core::EASE_CUBIC_IN_OUT, dt);
    } else {
        // planted above the body
        StepPositionTween(knight.swordSprite, knight.deathDropTween, {kx, riseY + kDeathDrop * height},
                          kSwordDeathDropTime, core::EASE_CUBIC_OUT, dt);
    }
}

void UpdateEnemy(FlyingKnight& knight, float dt, sf::Vector2f target)
{
    // Needed before the probe, because being aggro decides which edge is probed.
    const bool aggro = IsPlayerNoticedByKnight(knight, target);
    const sf::FloatRect probe = GetKnightProbe(knight, aggro);
    // The edge of the knight's container blocks it just as a wall does. The result describes the
    // position before this update's movement.
    knight.isBlocked = IntersectsEnabledSolid(probe) || world::ClampToContainer(nullptr, core::MoveTag::RECTANGLE_SHAPE,
                                                                                probe, false, knight.body.containerId);

    // Checked before the animations, so a killed knight starts its death clip in the same update.
    if (knight.body.life < 1 && knight.body.state != KnightState::DEATH)
        SetKnightDead(knight);

    const bool dead = knight.body.state == KnightState::DEATH;
    core::UpdateAnimation(knight.knightClips[dead ? KNIGHT_DEATH : KNIGHT_IDLE], knight.body.sprite, dt);
    // Both sword clips drive the same sprite, so the static one must pause while an attack has it.
    if (knight.body.state != KnightState::ATTACK)
        core::UpdateAnimation(knight.swordClips[SWORD_STATIC], knight.swordSprite, dt);
    // A dead knight neither hovers nor bobs its sword, as KnightDeath sets the height of both.
    if (!dead) {
        HoverKnight(knight, dt);
        if (knight.body.state != KnightState::ATTACK)
            KeepSwordBesideKnight(knight, dt);
    }

    switch (knight.body.state) {
    case KnightState::IDLE:
        if (knight.restTimer < knight.restDuration)
            knight.restTimer += dt;
        ChooseKnightState(knight, target);
        FaceSwordToKnight(knight);
        KeepKnightDistance(knight, dt, target);
        break;
    case KnightState::PATROL:
        if (IsPlayerNoticedByKnight(knight, target)) {
            KeepKnightDistance(knight, dt, target);
        } else {
            float& speed = module.patrolSpeed;
            if (knight.isBlocked)
                speed = -speed;  // the shared speed: every patrolling knight turns with it
            knight.body.sprite.move(speed * dt, 0.f);
            // Flips the sprite when the facing disagrees with the speed, also when another knight
            // has turned the shared speed.
            if ((speed > 0.f) != FacesRight(knight))
                knight.body.sprite.setScale(-knight.body.sprite.getScale().x, knight.body.sprite.getScale().y);
            FaceSwordToKnight(knight);
        }
        break;
    case KnightState::ATTACK:
        // May already have taken the knight out of ATTACK; the variant's function still runs below
        // to finish its own part.
        KeepKnightDistance(knight, dt, target);
        if (knight.attackVariant == kPlungeAttack)
            PlungeAttack(knight, dt, target);
        else
            SlashAttack(knight, dt, target);
        break;
    case KnightState::DEATH:
        KnightDeath(knight, dt);
        break;
    }

    // the plunge's whole flight over the hero is its warning
    const bool plunging = knight.body.state == KnightState::ATTACK && knight.attackVariant == kPlungeAttack;
    UpdateTell(knight.tell, plunging ? 0.f : kTellAtOnce, kTellAtOnce, nullptr, dt);
    // Done last, so the voices sit where the knight ended up after moving.
    FollowSounds(knight.body.sprite.getPosition(), {&knight.attackSound, &knight.deathSound});
}

void DrawEnemy(sf::RenderTarget& target, const FlyingKnight& knight, bool showHitboxes)
{
    // Drawn first to lie behind the body at rest.
    target.draw(knight.swordSprite);
    target.draw(knight.body.sprite);
    if (knight.body.state == KnightState::ATTACK)
        target.draw(knight.swordSprite);  // in an attack the sword flies in front
    DrawTellGlint(target, knight.swordSprite, knight.tell);
    // The shapes are shared and may still sit on another knight, so the two calls are made for
    // placing the body and sword boxes, not for their results.
    if (showHitboxes) {
        (void)GetHitBox(knight);
        (void)GetAttackBox(knight);
        target.draw(module.hitBox);
        target.draw(module.probe);
        target.draw(module.swordBox);
    }
}

}  // namespace enemies
