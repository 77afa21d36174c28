/*
 * Runs a boss as a state machine driven by the frames of his own clips. Each frame UpdateEnemy
 * checks for death, advances the clip, lets UpdateKingBrain act on the frame now showing, then
 * updates the blow's warning and the sounds. The brain asks ChooseKingAction what comes next, on
 * every frame at rest or walking but only at the end of a blow's clip; the answer is entered
 * through EnterKingState. Texture, AnimData, damage frames and box shapes sit in one shared
 * `module`, so the geometry queries move shared shapes even for a const King. LoadKingAssets has
 * to fill it before AddKingEnemy builds from it.
 */
#include "enemies/King.hpp"

#include <cmath>
#include <cstdlib>

#include "core/Factories.hpp"
#include "enemies/Enemies.hpp"

namespace enemies {

namespace {

constexpr const char* kSoundFolder = "Assets/Sounds/SFX/Enemy/King/";
constexpr float kMusicVolume = core::kFullVolume;

// Indexed by KingState, like every table of kKingStateCount entries here, so a reordered enum
// means reordering these too.
constexpr std::array<const char*, kKingStateCount> kClipLabel = {"IDLE",        "WALK",        "ATTACK",
                                                                 "DASH ATTACK", "JUMP ATTACK", "DEAD"};
// The three blows must not loop: the brain waits for isFinished on their clips before it chooses
// the next action.
constexpr std::array<bool, kKingStateCount> kClipLoops = {true, true, false, false, false, false};

// The walk cycle: he advances on frames 1-4 and 9-13 and lands a step on the others.
constexpr int kStrideOneFirst = 1, kStrideOneLast = 4;
constexpr int kStrideTwoFirst = 9, kStrideTwoLast = 13;

// Rolls, out of 100.
constexpr int kWalkRollBlows = 40;       // a walk roll from here on opens with a dash or a leap
// A roll below the threshold chains. Example: after a first sword blow a 65 is under 70 and a dash
// follows; the same 65 after that dash is not under 40, so he rests.
constexpr int kChainAfterFirstBlow = 70;  // chance of a second blow (comboCount 0)
constexpr int kChainAfterSecondBlow = 40; // chance of a third one (comboCount 1)
constexpr int kChainAfterLeap = 50;       // chance of a blow after an opening leap
// Counts only while the hero is within two body widths. In reach, a chained follow-up to the sword
// is a sword 50 %, a dash 27.5 % and a leap 22.5 % of the time; out of reach it is a dash 55 % or
// a leap 45 %.
constexpr int kSwordAgain = 50;
constexpr int kDashRatherThanLeap = 55;
constexpr int kDashAgain = 50;
// Once an opening leap chains, the next blow is a sword 60 %, a leap 24 % (60 of the other 40) or
// a dash 16 % of the time.
constexpr int kSwordAfterLeap = 60;
constexpr int kLeapAgain = 60;
// The sword's tempo: the full rate, or 20 % or 40 % slower.
constexpr double kTempoCut[3] = {0.0, 0.2, 0.4};

const sf::Color kHitBoxFill(0, 0, 255, 100);
const sf::Color kAttackBoxFill(255, 0, 0, 100);
const sf::Color kProbeFill(255, 255, 255, 100);

struct KingModule {
    // The Kings' sprites are set up with a raw pointer to this texture, so it has to outlive them.
    std::unique_ptr<sf::Texture> texture;
    KingAnimData data;  // survives between loads: unread fields keep the last values
    // Per state, 1-based; 0 marks a state without a blow and can never equal a shown frame number,
    // which starts at 1.
    std::array<int, kKingStateCount> damageFrames{};
    // The sword's rate as the sheet gives it. Every tempo cut starts from this value and not from
    // the clip's current rate, so slow strikes do not add up.
    int attackFrameRate = 0;
    // The shared shapes: the body, the blow and the front probe, each moved
    // onto the King it is asked about.
    sf::RectangleShape hitBox;
    sf::RectangleShape attackBox;
    sf::RectangleShape probe;
    std::function<int()> random;
};

KingModule module;

// Callers take the result modulo 100, 3 or 2 and use one of them as an array index, so a scripted
// source has to return non-negative numbers.
int Roll() { return module.random ? module.random() : std::rand(); }

void MakeShapes(const KingAnimData& data)
{
    const float fw = static_cast<float>(data.frameSize.x);
    const float fh = static_cast<float>(data.frameSize.y);
    module.hitBox = sf::RectangleShape({kKingHitBoxWidth * fw, kKingHitBoxHeight * fh});
    // Bottom centre: 0.25 fw is half of the 0.5 fw width, so the two have to change together. With
    // a 100 x 60 frame the box is 50 x 84 and reaches 25 px to either side of the feet.
    module.hitBox.setOrigin(0.25f * fw, kKingHitBoxHeight * fh);
    module.hitBox.setFillColor(kHitBoxFill);
    // Only a placeholder size; GetAttackBox resizes the shape at every query.
    module.attackBox = sf::RectangleShape({1.f, 1.f});
    module.attackBox.setFillColor(kAttackBoxFill);
    module.probe = sf::RectangleShape({1.f, kKingProbeHeight * fh});
    module.probe.setFillColor(kProbeFill);
}

void SetTables(const KingAnimData& data)
{
    // Cleared first so that IDLE, WALK and DEAD hold 0 whatever was set before.
    module.damageFrames = {};
    module.damageFrames[static_cast<int>(KingState::ATTACK)] = data.attackDamageFrame;
    module.damageFrames[static_cast<int>(KingState::DASH_ATTACK)] = data.dashFrame;
    module.damageFrames[static_cast<int>(KingState::JUMP_ATTACK)] = data.jumpDamageFrame;
    module.attackFrameRate = data.frameRates[static_cast<int>(KingState::ATTACK)];
}

bool FacesLeft(const King& king) { return king.body.sprite.getScale().x > 0.f; }

core::AnimClip& Clip(King& king) { return king.clips[static_cast<int>(king.body.state)]; }

float HitBoxWidth(const King& king) { return GetHitBox(king).width; }

// The sword at one of three tempos, drawn afresh for every strike.
void EnterAttack(King& king)
{
    EnterKingState(king, KingState::ATTACK);
    // the roll is drawn in both phases, so the later rolls stay the same
    const int roll = Roll() % 3;
    // Above half life the roll is thrown away and the full rate kept.
    const int k = IsKingInFirstPhase(king) ? 0 : roll;
    const int base = module.attackFrameRate;
    // The cut is truncated before it is subtracted, so the rate rounds up. With a base of 12 the
    // three tempos are 12, 12 - 2 = 10 and 12 - 4 = 8.
    const int rate = base - static_cast<int>(static_cast<double>(base) * kTempoCut[k]);
    king.clips[static_cast<int>(KingState::ATTACK)].frameRate = static_cast<unsigned>(rate > 0 ? rate : 0);
}

void Rest(King& king)
{
    EnterKingState(king, KingState::IDLE);
    king.comboCount = 0;
}

// One 0.3 s linear glide of the leap toward jumpTarget; true once it is over.
bool GlideStep(King& king, float dt)
{
    // The progress lives in king.jumpTween across frames. Whoever sees true has to reset it, or
    // the next glide would start from a finished tween.
    return core::TweenPosition(king.body.sprite, king.jumpTarget, kKingGlideTime, core::EASE_LINEAR, dt,
                               king.jumpTween) >= 1.f;
}

}  // namespace

// ---- assets ----

bool ReadKingAnimData(const std::string& path, KingAnimData& data)
{
    std::optional<core::AnimDataReader> reader = core::AnimDataReader::Open(path);
    if (!reader)
        return false;
    // The size comes before the clip rows in the file, and the reader moves forward through it, so
    // the order of these two calls is part of the format.
    ReadSheetSize(*reader, data.frameSize, data.firstFrame);
    // no colon after "Fall Frame": the file's own grammar
    ReadClipRows(*reader, kClipLabel, data,
                 {{static_cast<int>(KingState::ATTACK), " / Damage Frame : %d", {&data.attackDamageFrame}},
                  {static_cast<int>(KingState::DASH_ATTACK), " / Dash Frame : %d", {&data.dashFrame}},
                  {static_cast<int>(KingState::JUMP_ATTACK), " / Jump Frame : %d / Fall Frame %d / Damage Frame : %d",
                   {&data.jumpFrame, &data.fallFrame, &data.jumpDamageFrame}}});
    return true;
}

const KingAnimData& GetKingAnimData() { return module.data; }

void LoadKingAssets()
{
    module.texture = core::LoadTexture(kKingTexturePath);
    if (!ReadKingAnimData(kKingAnimDataPath, module.data)) {
        // a missing file leaves empty clips: no frames, and no blow ever hurts
        module.data.frameCounts = {};
        module.data.frameRates = {};
    }
    // Tables and shapes are both derived from module.data, so they are rebuilt only after the read
    // has settled it.
    SetTables(module.data);
    ClearEnemyList<King>();
    MakeShapes(module.data);
}

void DestroyKingAssets()
{
    // The Kings go before the texture their sprites point to.
    ClearEnemyList<King>();
    module.texture.reset();
}

// ---- the list ----

King& AddKingFromData(sf::Vector2f position, int containerId, const KingAnimData& data, bool loadSounds)
{
    // Tests build Kings from their own data: the shared tables follow it.
    if (&data != &module.data) {
        // Reaches further than the new King: the jump and fall frames are read from module.data at
        // run time, so Kings already in the list follow the new values too.
        module.data = data;
        SetTables(data);
        MakeShapes(data);
    }
    auto king = std::make_unique<King>();
    EnemyBody<KingState>& body = king->body;
    SetUpSheetSprite(body.sprite, module.texture.get(), data.frameSize, kFeetOrigin, kKingScale, position);
    // textureSize comes from the sheet, so long rows wrap to the next one
    BuildClips(king->clips, &body.sprite, data, kClipLoops);
    king->spawnPosition = position;
    body.containerId = containerId;

    // Without sounds the arrays stay as constructed and no music is started.
    if (loadSounds) {
        LoadEnemySounds(kSoundFolder,
                        {{&king->walkSound, "Walk.wav"},
                         {&king->attackSound, "Attack.wav"},
                         {&king->dashAttackSound, "DashAttack.wav"},
                         {&king->jumpAttackSound, "JumpAttack.wav"},
                         {&king->deathSound, "Death.wav"}},
                        false);
        LoadEnemySounds("", {{&king->tellSound, kTellSoundPath}}, false);
        core::LoadSoundArray(king->music, kKingMusicPath, kMusicVolume, true, core::SoundType::SOUND_MUSIC, false);
        // the boss music begins as soon as his room is loaded
        core::CreateSoundArray(king->music, false);
    }

    // Ownership passes on here; `king` is empty afterwards, and the caller gets a plain reference
    // that owns nothing.
    return KeepEnemy(std::move(king));
}

void AddKingEnemy(sf::Vector2f position, int containerId) { AddKingFromData(position, containerId, module.data); }

void SetKingRandomSource(std::function<int()> source) { module.random = std::move(source); }

bool IsKingMusicPlaying() { return IsKindMusicPlaying<King>(); }

// ---- geometry ----

sf::FloatRect GetHitBox(const King& king)
{
    // Only the position follows the sprite. The shape ignores the sprite's scale of 3, and
    // mirroring him does not move the box.
    module.hitBox.setPosition(king.body.sprite.getPosition());
    return module.hitBox.getGlobalBounds();
}

sf::FloatRect GetKingProbe(const King& king)
{
    // Also places the shared body shape, so one call to this method refreshes both shapes for the
    // hitbox view.
    const sf::FloatRect body = GetHitBox(king);
    const sf::Vector2f size = module.probe.getSize();
    if (FacesLeft(king)) {
        module.probe.setPosition(body.left, body.top + body.height);
        // The origin sits on the edge that touches the body, so the strip extends outward: with
        // the body's left edge at 75 it covers 74 to 75.
        module.probe.setOrigin(size.x, size.y);
    } else {
        module.probe.setPosition(body.left + body.width, body.top + body.height);
        module.probe.setOrigin(0.f, size.y);
    }
    return module.probe.getGlobalBounds();
}

sf::FloatRect GetAttackBox(const King& king)
{
    // These are the bounds of the scaled sprite, so unlike the body box the blow grows with
    // kKingScale.
    const sf::FloatRect b = king.body.sprite.getGlobalBounds();
    const bool facesRight = !FacesLeft(king);
    sf::RectangleShape& box = module.attackBox;
    sf::Vector2f size(0.f, 0.f);
    sf::Vector2f position(0.f, 0.f);
    sf::Vector2f originFactor(0.f, 0.f);
    switch (king.body.state) {
    case KingState::ATTACK:
        size = {0.5f * b.width, b.height};
        // Anchored near one side and extended across him. With bounds from 0 to 100, facing left
        // starts at 10 and covers 10 to 60; facing right starts at 90 and, mirrored below, covers
        // 40 to 90.
        position = {b.left + (facesRight ? 0.9f : 0.1f) * b.width, b.top + b.height};
        originFactor = {0.f, 1.f};
        break;
    case KingState::DASH_ATTACK:
        // Low and narrow around his middle: with bounds from 0 to 100 it covers 40 to 60 and the
        // bottom 40 % of the height. The centred origin makes the mirroring below harmless.
        size = {0.2f * b.width, 0.4f * b.height};
        position = {b.left + 0.5f * b.width, b.top + b.height};
        originFactor = {0.5f, 1.f};
        break;
    case KingState::JUMP_ATTACK:
        size = {0.6f * b.width, b.height};
        position = {b.left + 0.5f * b.width, b.top + b.height};
        originFactor = {0.5f, 1.f};
        break;
    default:
        break;
    }
    box.setSize(size);
    box.setPosition(position);
    box.setOrigin(size.x * originFactor.x, size.y * originFactor.y);
    // mirrored when facing right: the box grows back toward his body
    box.setScale(facesRight ? -1.f : 1.f, 1.f);
    // A state without a blow returns an empty rectangle rather than a zero-sized one at the
    // origin; the shared shape has been shrunk to nothing as well, so no old blow stays on view.
    if (size.x == 0.f && size.y == 0.f)
        return {};
    return box.getGlobalBounds();
}

int GetKingFrameNumber(const King& king)
{
    return static_cast<int>(king.clips[static_cast<int>(king.body.state)].currentFrame) + 1;
}

int GetKingDamageFrame(KingState state) { return module.damageFrames[static_cast<int>(state)]; }

bool IsAttackActive(const King& king)
{
    // Once canHit is cleared the blow stays inactive, even while its damage frame is still
    // showing, until EnterKingState sets it again.
    return king.body.canHit && GetKingFrameNumber(king) == GetKingDamageFrame(king.body.state);
}

Blow BlowOf(KingState state)
{
    switch (state) {
    // The flag says whether the hero can parry the blow.
    case KingState::ATTACK: return {kKingAttackDamage, true};
    case KingState::DASH_ATTACK: return {kKingDashAttackDamage, true};
    case KingState::JUMP_ATTACK: return {kKingJumpAttackDamage, false};
    default: return {};
    }
}

// ---- behaviour ----

void EnterKingState(King& king, KingState state)
{
    king.body.state = state;
    // Restarts even when the state is unchanged, so a dash chained onto a dash plays from its
    // first frame. Combo count, timers and sound flags are left alone; the callers look after
    // those.
    core::RestartClip(king.clips[static_cast<int>(state)]);
    king.body.canHit = true;
    if (state == KingState::ATTACK || state == KingState::DASH_ATTACK || state == KingState::JUMP_ATTACK)
        ArmTell(king.tell);
    else
        king.tell.armed = false;
}

bool IsKingInFirstPhase(const King& king) { return king.body.life > kKingSecondPhaseLife; }

void UpdateKingTell(King& king, float dt)
{
    float timeToBlow = kTellAtOnce;
    float lead = 0.f;
    switch (king.body.state) {
    case KingState::ATTACK:
        // Measured on the clip at its current rate, so a slower strike warns later into the
        // wind-up but with the same lead before the blow.
        timeToBlow = TimeUntilFrame(Clip(king), GetKingDamageFrame(KingState::ATTACK));
        lead = kParryCueLead;
        break;
    case KingState::DASH_ATTACK:
    case KingState::JUMP_ATTACK:
        timeToBlow = 0.f;  // the whole wind-up is the warning
        lead = kTellAtOnce;
        break;
    default:
        break;
    }
    UpdateTell(king.tell, timeToBlow, lead, &king.tellSound, dt);
}

void FaceKingToTarget(King& king, sf::Vector2f target)
{
    const float sy = king.body.sprite.getScale().y;
    // A target exactly at his x counts as left. Only the sign of scale.x carries the facing, and
    // the vertical scale is kept.
    king.body.sprite.setScale(target.x <= king.body.sprite.getPosition().x ? kKingScale : -kKingScale, sy);
}

void ChooseKingAction(King& king, sf::Vector2f target)
{
    // Horizontal distance only; the hero's height plays no part in any choice.
    const float d = std::fabs(target.x - king.body.sprite.getPosition().x);
    const float w = HitBoxWidth(king);
    const auto chainThreshold = [&king] {
        if (king.comboCount == 0)
            return kChainAfterFirstBlow;
        if (king.comboCount == 1)
            return kChainAfterSecondBlow;
        // From a count of 2 on no roll is below 0, so the chain always ends here.
        return 0;
    };

    switch (king.body.state) {
    case KingState::IDLE:
        // The intro timer is never reset, so after the first 4 s only the 0.8 s rest counts.
        // Resetting the idle timer on the way out makes the next rest last its full time.
        if (king.idleTimer.HasRunOut() && king.introTimer.HasRunOut()) {
            EnterKingState(king, KingState::WALK);
            king.walkRoll = Roll() % 100;
            king.idleTimer.elapsed = 0.f;
        }
        break;

    case KingState::WALK:
        // Until the first sword blow has been chosen this branch stays shut, so his opening attack
        // is always the sword, whatever the roll says.
        if (king.walkRoll >= kWalkRollBlows && king.hasAttacked) {
            if (d < kKingFarDistance) {
                // Farther than one body width he dashes; closer than that an even roll picks the
                // dash or the leap.
                if (d > w)
                    EnterKingState(king, KingState::DASH_ATTACK);
                else
                    EnterKingState(king, Roll() % 2 != 0 ? KingState::DASH_ATTACK : KingState::JUMP_ATTACK);
            } else {
                EnterKingState(king, KingState::JUMP_ATTACK);
            }
        } else if (2.f * w > d) {
            EnterAttack(king);
            king.hasAttacked = true;
        }
        break;

    case KingState::ATTACK: {
        if (Roll() % 100 >= chainThreshold()) {
            Rest(king);
            break;
        }
        // The roll is drawn before the distance is tested, so the number of rolls used does not
        // depend on where the hero stands. Scripted rolls rely on that order.
        if (Roll() % 100 < kSwordAgain && 2.f * w > d) {
            EnterAttack(king);
            // Counts double: a second sword in a row brings the count to at least 2, and the chain
            // ends after it.
            king.comboCount += 2;
        } else {
            EnterKingState(king, Roll() % 100 < kDashRatherThanLeap ? KingState::DASH_ATTACK : KingState::JUMP_ATTACK);
            king.comboCount += 1;
        }
        break;
    }

    case KingState::DASH_ATTACK:
        if (Roll() % 100 >= chainThreshold()) {
            Rest(king);
            break;
        }
        EnterKingState(king, Roll() % 100 < kDashAgain ? KingState::DASH_ATTACK : KingState::JUMP_ATTACK);
        king.comboCount += 1;
        break;

    case KingState::JUMP_ATTACK:
        // A leap that followed a counted blow always ends the chain. An opening leap goes on half
        // the time and leaves the count at 0, so the blow after it is judged as a first one, with
        // 70 % to chain again.
        if (Roll() % 100 >= (king.comboCount == 0 ? kChainAfterLeap : 0)) {
            Rest(king);
            break;
        }
        if (Roll() % 100 < kSwordAfterLeap)
            EnterAttack(king);
        else
            EnterKingState(king, Roll() % 100 < kLeapAgain ? KingState::JUMP_ATTACK : KingState::DASH_ATTACK);
        break;

    case KingState::DEAD:
        break;
    }
}

void UpdateKingJumpAttack(King& king, float dt, sf::Vector2f target)
{
    core::AnimClip& clip = king.clips[static_cast<int>(KingState::JUMP_ATTACK)];
    // Taken once at the top, so a frame moved on by hand below is acted on in the next update and
    // not in this one.
    const int f = static_cast<int>(clip.currentFrame) + 1;
    // Aiming happens only on frames before jumpFrame, so at least one has to come first. Both the
    // jump and the fall frame also need a frame after them, since the clip is stepped past each.
    const int jumpFrame = module.data.jumpFrame;
    const int fallFrame = module.data.fallFrame;
    const float y = king.body.sprite.getPosition().y;

    if (f < jumpFrame) {
        // the crouch: aim over the hero as he stands now
        king.jumpTarget = {target.x, y - kKingJumpHeight};
    } else if (f == jumpFrame) {
        clip.isPaused = true;  // the rise holds its frame
        if (GlideStep(king, dt)) {
            clip.isPaused = false;
            clip.currentFrame += 1;  // moved on by hand; the frame timer runs on
            king.jumpTween = {};
            // Straight down from where the rise ended: feet at y 600 rise to 450 and drop back to
            // 600. The x stays as last aimed in the crouch, so a hero who moves on is not
            // followed.
            king.jumpTarget = {king.jumpTarget.x, king.body.sprite.getPosition().y + kKingJumpHeight};
        }
    } else if (f == fallFrame) {
        // Set again on each update of this frame, so the hang and the drop (0.1 s + 0.3 s) last as
        // long as they need, whatever the clip's rate.
        clip.isPaused = true;
        king.fallDelay.Advance(dt);
        if (!king.fallDelay.HasRunOut())
            return;  // hanging in the air
        if (GlideStep(king, dt)) {
            clip.isPaused = false;
            clip.currentFrame += 1;
            // Ready for the next leap; a timer left run out would skip the hang.
            king.fallDelay.elapsed = 0.f;
            king.jumpTween = {};
            if (king.landingSoundArmed) {
                core::CreateSoundArray(king.jumpAttackSound, true);
                king.landingSoundArmed = false;
            }
        }
    } else if (clip.isFinished) {
        // Reached only outside the two held frames. Arming the sound afterwards readies it for a
        // leap chained straight onto this one.
        ChooseKingAction(king, target);
        king.landingSoundArmed = true;
    }
}

void UpdateKingBrain(King& king, float dt, sf::Vector2f target)
{
    // UpdateEnemy has already advanced the clip, so this is the frame being shown now.
    const int f = GetKingFrameNumber(king);
    const int damageFrame = GetKingDamageFrame(king.body.state);
    const float x = king.body.sprite.getPosition().x;

    switch (king.body.state) {
    case KingState::IDLE:
        king.idleTimer.Advance(dt);
        king.introTimer.Advance(dt);
        ChooseKingAction(king, target);
        break;

    case KingState::WALK: {
        const bool striding = (f >= kStrideOneFirst && f <= kStrideOneLast) ||
                              (f >= kStrideTwoFirst && f <= kStrideTwoLast);
        if (striding) {
            king.body.sprite.move((x > target.x ? -kKingWalkSpeed : kKingWalkSpeed) * dt, 0.f);
            king.footstepArmed = true;
        } else if (king.footstepArmed) {
            // Sounds once per stride, on the first standing frame after it, for example frame 5
            // after frames 1 to 4.
            core::CreateSoundArray(king.walkSound, false);  // the stride lands
            king.footstepArmed = false;
        }
        FaceKingToTarget(king, target);
        ChooseKingAction(king, target);
        break;
    }

    case KingState::ATTACK:
        // From the damage frame on the facing is locked, so the hero can get behind him. A damage
        // frame of 0 means no aiming and no sound, since f is at least 1.
        if (f < damageFrame)
            FaceKingToTarget(king, target);  // aims until the blow
        if (f == damageFrame && king.attackSoundArmed) {
            core::CreateSoundArray(king.attackSound, true);
            king.attackSoundArmed = false;
        }
        if (Clip(king).isFinished) {
            ChooseKingAction(king, target);
            // Armed again only once the clip is over; the damage frame can last several updates
            // and would otherwise restart the sound on each.
            king.attackSoundArmed = true;
        }
        break;

    case KingState::DASH_ATTACK:
        if (f < damageFrame)
            FaceKingToTarget(king, target);
        if (f == damageFrame) {
            // the whole dash happens while this one frame shows
            king.body.sprite.move((FacesLeft(king) ? -kKingDashSpeed : kKingDashSpeed) * dt, 0.f);
            if (king.dashSoundArmed) {
                core::CreateSoundArray(king.dashAttackSound, true);
                king.dashSoundArmed = false;
            }
        }
        if (Clip(king).isFinished) {
            ChooseKingAction(king, target);
            king.dashSoundArmed = true;
        }
        break;

    case KingState::JUMP_ATTACK:
        UpdateKingJumpAttack(king, dt, target);
        break;

    case KingState::DEAD:
        // killed in the air he sinks back to his spawn height; DEAD is final
        core::MoveSpriteToward(king.body.sprite, {x, king.spawnPosition.y}, kKingSinkSpeed, dt, false);
        break;
    }
}

void UpdateEnemy(King& king, float dt, sf::Vector2f target)
{
    (void)GetKingProbe(king);  // placed for the hitbox view

    // Checked before the animation and the brain, so a King without life cannot start or land
    // another step of his blow. The state test keeps the death sound to a single play.
    if (king.body.life < 1 && king.body.state != KingState::DEAD) {
        EnterKingState(king, KingState::DEAD);
        core::CreateSoundArray(king.deathSound, true);
    }

    core::UpdateAnimation(Clip(king), king.body.sprite, dt);
    UpdateKingBrain(king, dt, target);
    // Last of the three, so a blow the brain has just chosen is announced in the same frame.
    UpdateKingTell(king, dt);

    const sf::Vector2f p = king.body.sprite.getPosition();
    FollowSounds(p, {&king.walkSound, &king.attackSound, &king.dashAttackSound, &king.jumpAttackSound,
                     &king.deathSound, &king.tellSound});

    // the music stops on the frame he dies
    for (const std::unique_ptr<King>& other : enemyList<King>) {
        if (other->body.state != KingState::DEAD)
            continue;
        // Counts down so that a removal cannot shift the entries still to be visited.
        for (int s = other->music.count() - 1; s >= 0; --s)
            core::RemoveSoundFromArray(other->music, s);
    }
    core::UpdateSoundArray(king.music, p);
}

void DrawEnemy(sf::RenderTarget& target, const King& king, bool)
{
    target.draw(king.body.sprite);
    DrawTellGlint(target, king.body.sprite, king.tell);
}

void DrawSharedShapes(sf::RenderTarget& target, std::type_identity<King>)
{
    // Shared by all Kings, so each shape appears where the last query left it. The body and probe
    // are placed on every update, the blow only when GetAttackBox is asked.
    target.draw(module.hitBox);
    target.draw(module.attackBox);
    target.draw(module.probe);
}

}  // namespace enemies
