/*
 * Runs a flying boss through one frame at a time: death is checked first, then the brain moves her
 * body and picks or continues an action, and the wings, whip and afterimages are placed from where
 * the body ended up. The beam, the orbs and the band run on their own flags rather than on her
 * state, so they can outlast the action that started them, and the hit questions ask those flags
 * before they look at the state. Frame sizes, clip rows and damage frames sit in one module-wide
 * record, along with the textures and two scratch shapes used for measuring and drawing boxes. The
 * assets have to be loaded before AddGoddess, because her sprites and clips are built from that
 * record.
 */
#include "enemies/Goddess.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/Factories.hpp"
#include "core/Input.hpp"
#include "enemies/DrawableList.hpp"
#include "world/RoomLoader.hpp"

namespace enemies {

namespace {

constexpr const char* kBodyTexturePath = "Assets/Sprites/Enemies/Goddess/Body 518x347.png";
constexpr const char* kWingsTexturePath = "Assets/Sprites/Enemies/Goddess/wings hair 518x347.png";
constexpr const char* kWhipTexturePath = "Assets/Sprites/Enemies/Goddess/Attack_Whip 838x372.png";
constexpr const char* kBeamTexturePath = "Assets/Sprites/FX/beam 211x388.png";
constexpr const char* kOrbTexturePath = "Assets/Sprites/FX/orb 100x100.png";
constexpr const char* kBandTexturePath = "Assets/Sprites/FX/VerticalLaser.png";
constexpr float kMusicVolume = core::kFullVolume;

// The order has to match kPaths in LoadGoddessAssets, which is indexed by slot. TEX_COUNT stays
// last, as it sizes both arrays.
enum TextureSlot : int { TEX_BODY = 0, TEX_WINGS, TEX_WHIP, TEX_BEAM, TEX_ORB, TEX_BAND, TEX_COUNT };

// Body rows in the file, in state order; all but IDLE carry a damage frame.
constexpr const char* kBodyLabel[kGoddessAnimatedStates] = {
    "IDLE", "ATTACK_LIGHTNING", "ATTACK_CREATE_SPARK", "ATTACK_TRIGGER_SPARK", "ATTACK_WHIP"};

// Sprite origins as fractions of the frame.
const sf::Vector2f kCentreOrigin{0.5f, 0.5f};
const sf::Vector2f kBeamOrigin{0.5f, 0.99f};  // it stands on its position
const sf::Vector2f kBandOrigin{0.5f, 0.65f};

const sf::Color kHitBoxFill(0, 0, 255, 100);
const sf::Color kAttackBoxFill(255, 0, 0, 100);

// One copy serves every Goddess. The two shapes are scratch space: each box question reshapes or
// moves them and returns a plain rectangle, so a shape shows whoever was measured last.
struct GoddessModule {
    std::array<std::unique_ptr<sf::Texture>, TEX_COUNT> textures;
    GoddessAnimData data;  // survives between loads: unread values keep the last ones
    sf::RectangleShape hitBox;     // goddessHitBox, moved onto the body when asked
    sf::RectangleShape attackBox;  // goddessAttackBox
    std::function<int()> random;
};

GoddessModule module;

// The mask keeps the low 15 bits, so a larger std::rand range still lands in 0..32767 (40000
// becomes 7232). Draws from an injected source are not masked. They should not be negative, since
// callers take a remainder and a negative one would fall below every threshold.
int Roll()
{
    // Her thresholds were tuned for draws of 0..32767.
    return module.random ? module.random() : (std::rand() & kGoddessRandomMax);
}

// Null before loading and after DestroyGoddessAssets. MakePart accepts that and sets the geometry
// itself.
const sf::Texture* Texture(TextureSlot slot) { return module.textures[slot].get(); }

// The box is measured in unscaled frame pixels and used as world pixels, so kGoddessScale does not
// enlarge it. A 500x300 frame gives a 150x450 box with its origin at (75, 90): it reaches from 90
// px above her centre to 360 px below it. Call it again whenever the body frame size changes.
void MakeShapes(const GoddessAnimData& data)
{
    const sf::Vector2f size(kGoddessHitBoxWidth * static_cast<float>(data.bodyFrameSize.x),
                            kGoddessHitBoxHeight * static_cast<float>(data.bodyFrameSize.y));
    module.hitBox = sf::RectangleShape(size);
    module.hitBox.setOrigin(0.5f * size.x, kGoddessHitBoxOriginY * size.y);
    module.hitBox.setFillColor(kHitBoxFill);
    // The size is a placeholder, as GetAttackBox sets size, origin and position on each call.
    module.attackBox = sf::RectangleShape({1.f, 1.f});
    module.attackBox.setFillColor(kAttackBoxFill);
}

// A part of her: its frame at (0, 0), scale 3, origin a fraction of the
// frame. Without its texture it prints the sprite factory's message and stays
// blank, but keeps its frame geometry so that her boxes still make sense.
void MakePart(sf::Sprite& sprite, const sf::Texture* texture, sf::Vector2i frameSize, sf::Vector2f originFactor,
              sf::Vector2f position)
{
    const sf::IntRect frame(0, 0, frameSize.x, frameSize.y);
    core::CreateSprite(sprite, texture, position, frame, originFactor, {kGoddessScale, kGoddessScale});
    if (texture == nullptr) {
        sprite.setTextureRect(frame);
        // SFML takes the origin in the sprite's own pixels, before scaling, so the fraction is
        // applied to the frame size and not to the drawn size.
        sprite.setOrigin(static_cast<float>(frame.width) * originFactor.x,
                         static_cast<float>(frame.height) * originFactor.y);
        sprite.setScale(kGoddessScale, kGoddessScale);
        sprite.setPosition(position);
    }
}

core::AnimClip SheetClip(sf::Sprite& sprite, const GoddessSheetData& sheet, bool loops)
{
    return core::BuildClip(&sprite, sheet.frameSize, {0, 0}, 0, sheet.frameCount, sheet.frameRate, loops);
}

// False when the title does not match, or when the size or the clip line cannot be read. The
// caller then stops, because the reader is no longer at the start of a section.
bool ReadSheetSection(core::AnimDataReader& reader, const char* title, GoddessSheetData& sheet)
{
    reader.SkipWhitespace();
    if (!reader.Match(title))
        return false;
    reader.SkipWhitespace();
    core::SheetHeader header;
    // The header starts out with the present size, so a size that cannot be read is written back
    // unchanged.
    header.frameSize = sheet.frameSize;
    const bool sized = core::ReadSheetHeader(reader, header, false);
    sheet.frameSize = header.frameSize;
    // The clip line is read before `sized` is tested, so the frame count and rate can still be
    // taken when the size failed.
    return core::ReadClipLine(reader, "ANIM", sheet.frameCount, sheet.frameRate) && sized;
}

core::AnimClip& BodyClip(Goddess& goddess, GoddessState state) { return goddess.bodyClips[static_cast<int>(state)]; }

// The wings move on at most once a frame.
void AdvanceWings(Goddess& goddess, float dt)
{
    if (!goddess.wingsShown)
        core::UpdateAnimation(goddess.wingsClip, goddess.wings, dt);
    // The flag has two uses: it stops a second advance in the same frame, and it tells DrawEnemy
    // to show the wings. A frame in which nothing calls this function hides them.
    goddess.wingsShown = true;
}

// While she glides (toward an attack or home) she shows her resting pose.
void AdvanceRestingPose(Goddess& goddess, float dt)
{
    core::UpdateAnimation(BodyClip(goddess, GoddessState::IDLE), goddess.body.sprite, dt);
    AdvanceWings(goddess, dt);
}

// A negative sx mirrors both sprites about their centre origins, so she turns round without
// shifting. The wings keep their own scale.
void SetBodyAndWhipScale(Goddess& goddess, float sx)
{
    goddess.body.sprite.setScale(sx, kGoddessScale);
    goddess.whip.setScale(sx, kGoddessScale);
}

// The keys are tested one after another, so with several held the last one tested wins. A held key
// enters its state again each frame, which restarts the clip and the glide, so the attack runs its
// course only after release.
void TestKeys(Goddess& goddess)
{
    if (!world::showHitboxes)
        return;
    if (core::IsKeyHeld(kGoddessKeyLightning))
        EnterGoddessState(goddess, GoddessState::ATTACK_LIGHTNING);
    if (core::IsKeyHeld(kGoddessKeyCreateSpark))
        EnterGoddessState(goddess, GoddessState::ATTACK_CREATE_SPARK);
    if (core::IsKeyHeld(kGoddessKeyTriggerSpark))
        EnterGoddessState(goddess, GoddessState::ATTACK_TRIGGER_SPARK);
    if (core::IsKeyHeld(kGoddessKeyWhip))
        EnterGoddessState(goddess, GoddessState::ATTACK_WHIP);
}

// Her warnings, one glint and one sound each: the lash glints kParryCueLead
// before its blow, once her glide to the hero's height is over (the clip only
// runs from then on); the lightning as she stops over the hero (the beam
// falls where she holds, kGoddessBeamLead later); the band as she raises the
// orbs (it burns harmlessly for kGoddessBandWarmUp before it hurts).
void UpdateGoddessTell(Goddess& goddess, float dt)
{
    // The lightning and the trigger leave this value alone and give `lead` the same one, so for
    // them no time is counted down. The lash replaces it with the real time left until its damage
    // frame.
    float timeToBlow = kTellAtOnce;
    float lead = kParryCueLead;
    const core::Tween& approach = goddess.stateTweens[static_cast<int>(goddess.body.state)];
    // isStarted is asked first because a tween that was just reset has not taken its duration yet,
    // so comparing its times would say nothing about arrival.
    const bool arrived = approach.isStarted && approach.elapsed >= approach.duration;
    if (goddess.body.state == GoddessState::ATTACK_WHIP && arrived) {
        timeToBlow = TimeUntilFrame(BodyClip(goddess, GoddessState::ATTACK_WHIP),
                                    GetGoddessDamageFrame(GoddessState::ATTACK_WHIP));
    } else if ((goddess.body.state == GoddessState::ATTACK_LIGHTNING && arrived) ||
               goddess.body.state == GoddessState::ATTACK_TRIGGER_SPARK) {
        lead = kTellAtOnce;
    }
    UpdateTell(goddess.tell, timeToBlow, lead, &goddess.tellSound, dt);
}

// Her place is computed from the phase each frame instead of being added up, so a change of speed
// at low life causes no jump. At phase pi/4 she is about 566 px to the side of home and 200 px
// below it; at pi/2 she is 800 px to the side and level with it.
void Hover(Goddess& goddess, float dt)
{
    // Zero means the hover has not begun. A draw picks the sign, which the phase then keeps as it
    // grows away from zero. The next zero comes from EndGoddessAction, after a lightning or a
    // whip.
    if (goddess.hoverPhase == 0.f) {
        goddess.hoverPhase = Roll() % 2 != 0 ? -dt : dt;
    } else {
        const float speed = IsGoddessLowLife(goddess) ? kGoddessHoverSpeedLow : kGoddessHoverSpeed;
        goddess.hoverPhase += (goddess.hoverPhase > 0.f ? speed : -speed) * dt;
    }
    const float p = goddess.hoverPhase;
    goddess.body.sprite.setPosition(goddess.homePosition.x + kGoddessHoverHalfWidth * std::sin(p),
                             goddess.homePosition.y + kGoddessHoverHalfHeight * std::sin(2.f * p));
}

void UpdateOrbs(Goddess& goddess, float dt)
{
    if (goddess.orbsActive) {
        for (int k = 0; k < 2; ++k)
            core::UpdateAnimation(goddess.orbClips[k], goddess.orbs[k], dt);
        // The birth clip does not loop, so the drift waits for its end. Both clips are restarted
        // together, so the first one answers for the pair.
        if (goddess.orbClips[0].isFinished) {
            const sf::Vector2f s = goddess.spawnPosition;
            GlideGoddessPart(goddess.orbs[0], goddess.orbTweens[0],
                             {s.x - kGoddessOrbRestSide, s.y - kGoddessOrbRestRise}, kGoddessOrbDrift,
                             core::EASE_CUBIC_IN_OUT, dt);
            // The second orb's glide speaks for both, since the two tweens are reset together and
            // share one duration.
            goddess.orbsReady = GlideGoddessPart(goddess.orbs[1], goddess.orbTweens[1],
                                                 {s.x + kGoddessOrbRestSide, s.y - kGoddessOrbRestRise},
                                                 kGoddessOrbDrift, core::EASE_CUBIC_IN_OUT, dt);
        }
    }
    // Per frame, whatever dt: the orbs turn against each other.
    goddess.orbs[0].rotate(kGoddessOrbTurn);
    goddess.orbs[1].rotate(-kGoddessOrbTurn);

    // The timer starts in the frame the trigger sets the flag, as the orbs are updated after the
    // brain. The band shows for 2.5 s and hurts from 0.25 s on.
    if (goddess.orbsFiring) {
        goddess.firingTimer.Advance(dt);
        if (goddess.firingTimer.HasRunOut()) {
            goddess.orbsFiring = false;
            goddess.firingTimer.elapsed = 0.f;
            // the drift restarts from where they are: ready again in 5 s, and
            // not already on the next frame's decision
            goddess.orbTweens = {};
            goddess.orbsReady = false;
        }
    }
}

// Her death: every attack part goes out, the fallen picture, the fall onto
// the home height. DEAD is final.
void EnterDeath(Goddess& goddess)
{
    goddess.body.state = GoddessState::DEAD;
    core::RestartClip(BodyClip(goddess, GoddessState::DEAD));
    // canHit, beamActive and orbsFiring together cover every way IsAttackActive can say yes, so
    // clearing the three makes her harmless at once. orbsActive stays set, and DrawEnemy hides the
    // orbs by asking whether she is dead.
    goddess.body.canHit = false;
    goddess.isReturning = false;
    goddess.staggered = 0.f;
    goddess.beamActive = false;
    goddess.orbsFiring = false;
    goddess.orbsReady = false;
    goddess.deathTween = {};
    goddess.deathTimer.elapsed = 0.f;
    // She may die during a mirrored lash, and the fallen picture would otherwise be drawn flipped.
    SetBodyAndWhipScale(goddess, kGoddessScale);
    core::ClearSoundArray(goddess.music);
}

// The wings and the whip follow her body, and so do the afterimages of the
// body and the wings (new ones only while `emitting`).
void FollowBody(Goddess& goddess, float dt, bool emitting)
{
    // Call this after the body has moved for the frame, or the wings and whip would trail one
    // frame behind. The wings are placed before their afterimages are taken for the same reason.
    const sf::Vector2f body = goddess.body.sprite.getPosition();
    goddess.wings.setPosition(body);
    goddess.whip.setPosition(body - sf::Vector2f(0.f, kGoddessWhipRise));
    player::UpdateTrail(goddess.bodyTrail, goddess.body.sprite, kGoddessTrailColour, kGoddessTrailRate,
                        kGoddessTrailLifetime, dt, emitting);
    player::UpdateTrail(goddess.wingsTrail, goddess.wings, kGoddessTrailColour, kGoddessTrailRate,
                        kGoddessTrailLifetime, dt, emitting);
}

void UpdateDeath(Goddess& goddess, float dt)
{
    sf::Sprite& body = goddess.body.sprite;
    core::UpdateAnimation(BodyClip(goddess, GoddessState::DEAD), body, dt);
    goddess.deathTimer.Advance(dt);
    // The target keeps her present x, so she moves straight up or down. If she died below the home
    // height, for example while lashing at a low hero, this glide lifts her instead.
    GlideGoddessPart(body, goddess.deathTween, {body.getPosition().x, goddess.homePosition.y}, kGoddessDeathFall,
                     core::EASE_CUBIC_IN, dt);
    FollowBody(goddess, dt, false);  // no new afterimages: the last ones fade out
}

}  // namespace

// ---- assets ----

bool ReadGoddessAnimData(const std::string& path, GoddessAnimData& data)
{
    // The result says whether the file could be opened, not whether every section was understood.
    // Values that could not be read stay as the caller passed them in.
    std::optional<core::AnimDataReader> reader = core::AnimDataReader::Open(path);
    if (!reader)
        return false;

    // The body: its size and five rows, four with a damage frame.
    if (reader->Match("BODY :")) {
        reader->SkipWhitespace();
        core::SheetHeader header;
        header.frameSize = data.bodyFrameSize;
        core::ReadSheetHeader(*reader, header, false);
        data.bodyFrameSize = header.frameSize;
        // The rows are read in state order, each under its label from kBodyLabel, so the enum, the
        // labels and the file have to agree. DEAD lies outside this loop and keeps the counts it
        // had.
        for (int s = 0; s < kGoddessAnimatedStates; ++s) {
            if (s == static_cast<int>(GoddessState::IDLE)) {
                core::ReadClipLine(*reader, kBodyLabel[s], data.bodyFrameCounts[s], data.bodyFrameRates[s]);
            } else {
                core::ReadClipLine(*reader, kBodyLabel[s], data.bodyFrameCounts[s], data.bodyFrameRates[s],
                                   " / DamageFrame : %d", {&data.damageFrames[s]});
            }
        }
    }
    // One wrong section leaves it and every later one unread, as the file
    // is read front to back.
    const std::array<std::pair<const char*, GoddessSheetData*>, 5> sections = {{
        {"WINGS :", &data.wings},
        {"WHIP :", &data.whip},
        {"LASER :", &data.beam},
        {"ORBES :", &data.orbs},
        {"VERTICAL LASER :", &data.band},
    }};
    // The titles are matched where the reader stands, so this table has to list the sections in
    // the order of the file.
    for (const auto& [title, sheet] : sections) {
        if (!ReadSheetSection(*reader, title, *sheet))
            break;
    }
    return true;
}

bool LoadGoddessAnimData()
{
    if (!ReadGoddessAnimData(kGoddessAnimDataPath, module.data)) {
        std::printf("File : (%s) Can't be Open", kGoddessAnimDataPath);
        return false;
    }
    return true;
}

const GoddessAnimData& GetGoddessAnimData() { return module.data; }

void LoadGoddessAssets()
{
    constexpr const char* kPaths[TEX_COUNT] = {kBodyTexturePath, kWingsTexturePath, kWhipTexturePath,
                                               kBeamTexturePath, kOrbTexturePath,   kBandTexturePath};
    for (int slot = 0; slot < TEX_COUNT; ++slot)
        module.textures[slot] = core::LoadTexture(kPaths[slot]);
    // The result is ignored: without the file the earlier data stay in use. The read has to come
    // before MakeShapes, which takes the body frame size from it.
    LoadGoddessAnimData();
    // Sprites built on an earlier load still point at the textures just replaced, so their owners
    // are dropped before this call returns and anything can draw them.
    ClearEnemyList<Goddess>();
    MakeShapes(module.data);
}

void DestroyGoddessAssets()
{
    // The Goddesses go before the textures, because an SFML sprite holds a bare pointer to its
    // texture.
    ClearEnemyList<Goddess>();
    for (std::unique_ptr<sf::Texture>& texture : module.textures)
        texture.reset();
}

// ---- the list ----

Goddess& AddGoddessFromData(sf::Vector2f position, int containerId, const GoddessAnimData& data, bool loadMusic)
{
    // Tests build her from their own data: the shared tables follow it.
    if (&data != &module.data) {
        // The hit box and GetGoddessDamageFrame read the module's record and not the Goddess, so
        // without this copy she would be timed by other numbers. It changes them for a Goddess
        // already in the list too.
        module.data = data;
        MakeShapes(data);
    }
    // She is put on the heap before the clips are built from her sprites' addresses. Moving the
    // pointer into the list later leaves those addresses as they are.
    auto goddess = std::make_unique<Goddess>();
    Goddess& g = *goddess;

    MakePart(g.body.sprite, Texture(TEX_BODY), data.bodyFrameSize, kCentreOrigin, position);
    MakePart(g.wings, Texture(TEX_WINGS), data.wings.frameSize, kCentreOrigin, position);
    MakePart(g.whip, Texture(TEX_WHIP), data.whip.frameSize, kCentreOrigin,
             position - sf::Vector2f(0.f, kGoddessWhipRise));
    MakePart(g.beam, Texture(TEX_BEAM), data.beam.frameSize, kBeamOrigin, position);
    // The orbs have no real place yet. ATTACK_CREATE_SPARK puts them beside her when it sets
    // orbsActive, and they are not drawn before that.
    for (sf::Sprite& orb : g.orbs)
        MakePart(orb, Texture(TEX_ORB), data.orbs.frameSize, kCentreOrigin, {0.f, 0.f});
    MakePart(g.verticalLaser, Texture(TEX_BAND), data.band.frameSize, kBandOrigin, position);

    for (int s = 0; s < kGoddessStateCount; ++s) {
        // The attack rows must not loop, because isFinished is what ends each of those actions.
        const bool loops = s == static_cast<int>(GoddessState::IDLE) || s == static_cast<int>(GoddessState::DEAD);
        // textureSize comes from the sheet, so long rows wrap to the next one
        g.bodyClips[s] = core::BuildClip(&g.body.sprite, data.bodyFrameSize, {0, 0}, s, data.bodyFrameCounts[s],
                                         data.bodyFrameRates[s], loops);
    }
    g.wingsClip = SheetClip(g.wings, data.wings, true);
    // UpdateAnimation is never called on this clip: UpdateGoddessWhip copies the body clip's frame
    // and timer into it.
    g.whipClip = SheetClip(g.whip, data.whip, true);
    // The beam plays once, and the end of this clip is what clears beamActive.
    g.beamClip = SheetClip(g.beam, data.beam, false);
    g.orbClips[0] = SheetClip(g.orbs[0], data.orbs, false);
    g.orbClips[1] = SheetClip(g.orbs[1], data.orbs, false);
    g.verticalLaserClip = SheetClip(g.verticalLaser, data.band, true);

    g.body.containerId = containerId;
    g.homePosition = position;
    g.spawnPosition = position;

    if (loadMusic) {
        // her theme begins as soon as her arena is loaded
        if (core::LoadSoundArray(g.music, kGoddessMusicPath, kMusicVolume, true, core::SoundType::SOUND_MUSIC,
                                 false))
            core::CreateSoundArray(g.music, false);
        core::LoadSoundArray(g.tellSound, kTellSoundPath, kTellSoundVolume, false, core::SoundType::SOUND_EFFECT,
                             false);
    }

    return KeepEnemy(std::move(goddess));
}

void AddGoddess(sf::Vector2f position, int containerId) { AddGoddessFromData(position, containerId, module.data); }

void SetGoddessRandomSource(std::function<int()> source) { module.random = std::move(source); }

bool IsGoddessMusicPlaying() { return IsKindMusicPlaying<Goddess>(); }

bool IsGoddessDefeatOver()
{
    // One Goddess whose timer has run out is enough. The timer advances in UpdateDeath, so it
    // counts time in which she was actually updated.
    for (const std::unique_ptr<Goddess>& goddess : enemyList<Goddess>) {
        if (IsGoddessDead(*goddess) && goddess->deathTimer.HasRunOut())
            return true;
    }
    return false;
}

// ---- questions ----

bool IsGoddessLowLife(const Goddess& goddess) { return goddess.body.life < kGoddessLowLife; }

bool IsGoddessDead(const Goddess& goddess) { return goddess.body.state == GoddessState::DEAD; }

// Clips count frames from 0 and the AnimData file from 1, hence the added one. It also means a
// damage frame of 0 never matches a shown frame.
int GetGoddessFrameNumber(const Goddess& goddess, GoddessState state)
{
    return static_cast<int>(goddess.bodyClips[static_cast<int>(state)].currentFrame) + 1;
}

int GetGoddessDamageFrame(GoddessState state) { return module.data.damageFrames[static_cast<int>(state)]; }

// Moving the shared shape matters beyond the return value: DrawEnemy calls this to place the shape
// before drawing it.
sf::FloatRect GetHitBox(const Goddess& goddess)
{
    module.hitBox.setPosition(goddess.body.sprite.getPosition());
    return module.hitBox.getGlobalBounds();
}

// Gives one box at a time, in the order band, beam, whip. IsAttackActive and BlowOf use the same
// order, and the three have to agree or one attack's damage would be paired with another's area.
// The box says where and not when: the whip's is returned during her approach as well.
sf::FloatRect GetAttackBox(const Goddess& goddess)
{
    sf::Vector2f size(0.f, 0.f);
    sf::Vector2f originFactor(0.f, 0.f);
    sf::Vector2f position(0.f, 0.f);
    if (goddess.orbsFiring) {
        // With the origin at the bottom middle, the band covers 1500 px to each side of the spawn
        // point and the 200 px above it.
        size = kGoddessBandBox;
        originFactor = {0.5f, 1.f};
        position = goddess.spawnPosition;
    } else if (goddess.beamActive) {
        // the beam outlives her lightning pose: it hurts for as long as it shows
        size = {kGoddessBeamWidth, goddess.beam.getGlobalBounds().height};
        originFactor = {0.5f, 1.f};
        position = goddess.beam.getPosition();
    } else if (goddess.body.state == GoddessState::ATTACK_WHIP) {
        // With the origin at the top middle, the strip starts at her centre and reaches 400 px
        // down.
        size = kGoddessWhipBox;
        originFactor = {0.5f, 0.f};
        position = goddess.body.sprite.getPosition();
    }
    sf::RectangleShape& box = module.attackBox;
    box.setSize(size);
    const sf::FloatRect bounds = box.getLocalBounds();
    box.setOrigin(originFactor.x * bounds.width, originFactor.y * bounds.height);
    box.setPosition(position);
    // The shape has already been shrunk to nothing by now, so the hit-box view does not keep
    // showing the box of an attack that is over.
    if (size.x == 0.f && size.y == 0.f)
        return {};
    return box.getGlobalBounds();
}

// A burning band or a standing beam answers for her whatever her state is. The whip counts while
// its damage frame is shown and canHit is still set, so one contact uses up the lash.
bool IsAttackActive(const Goddess& goddess)
{
    if (goddess.orbsFiring)
        return goddess.firingTimer.elapsed >= kGoddessBandWarmUp;
    if (goddess.beamActive)
        return goddess.beamCanHit;
    if (!goddess.body.canHit)
        return false;
    return goddess.body.state == GoddessState::ATTACK_WHIP &&
           GetGoddessFrameNumber(goddess, GoddessState::ATTACK_WHIP) ==
               GetGoddessDamageFrame(GoddessState::ATTACK_WHIP);
}

Blow BlowOf(const Goddess& goddess)
{
    // Only the whip's blow can be parried; the band and the beam go through.
    if (goddess.orbsFiring)
        return {kGoddessBandDamage, false};  // even with canHit clear: every touch
    // A spent beam answers with 0 instead of falling through, so the blow of her state is not
    // considered until the beam has gone out.
    if (goddess.beamActive)
        return {goddess.beamCanHit ? kGoddessBeamDamage : 0, false};
    if (!goddess.body.canHit)
        return {};
    return {kGoddessWhipDamage, goddess.body.state == GoddessState::ATTACK_WHIP};
}

void EndAttack(Goddess& goddess)
{
    // While the beam stands it takes the contact, and canHit is left alone for the attack of her
    // state.
    if (goddess.beamActive)
        goddess.beamCanHit = false;
    else
        goddess.body.canHit = false;
}

// She stays in ATTACK_WHIP while she reels. UpdateGoddessBrain sees the time left and holds back
// the whip step, and it needs that state at the end so that EndGoddessAction sends her home.
void OnParried(Goddess& goddess)
{
    if (goddess.body.state != GoddessState::ATTACK_WHIP)
        return;
    goddess.body.canHit = false;
    goddess.staggered = kGoddessParryStagger;
}

// ---- behaviour ----

bool GlideGoddessPart(sf::Transformable& sprite, core::Tween& tween, sf::Vector2f target, float duration,
                      int easing, float dt)
{
    // A finished tween keeps answering true until it is reset with {}. The lightning and the whip
    // rely on this to pass their approach step on each later frame.
    return core::TweenPosition(sprite, target, duration, easing, dt, tween) >= 1.f;
}

void EnterGoddessState(Goddess& goddess, GoddessState state)
{
    goddess.body.state = state;
    goddess.staggered = 0.f;
    goddess.body.canHit = true;
    core::RestartClip(BodyClip(goddess, state));
    // With the finished tween of the last attack left in place, the approach would count as done
    // at once and she would strike from where she is.
    goddess.stateTweens[static_cast<int>(state)] = {};
    if (state == GoddessState::ATTACK_WHIP)
        core::RestartClip(goddess.whipClip);
    // Creating the orbs hurts nobody, so it gives no warning.
    if (state == GoddessState::ATTACK_WHIP || state == GoddessState::ATTACK_LIGHTNING ||
        state == GoddessState::ATTACK_TRIGGER_SPARK)
        ArmTell(goddess.tell);
}

void EndGoddessAction(Goddess& goddess)
{
    goddess.restlessness = 0;
    // This has to be asked before EnterGoddessState overwrites the state. Phase 0 lies exactly on
    // the home point, so the hover picks up without a jump where the glide ends. Creating and
    // triggering orbs do not move her, so they keep the phase and she hovers on from the same
    // spot.
    if (goddess.body.state == GoddessState::ATTACK_LIGHTNING || goddess.body.state == GoddessState::ATTACK_WHIP) {
        goddess.hoverPhase = 0.f;
        goddess.isReturning = true;  // she glides home before hovering again
    }
    core::RestartClip(goddess.wingsClip);
    EnterGoddessState(goddess, GoddessState::IDLE);
}

void UpdateGoddessClips(Goddess& goddess, GoddessState state, float dt)
{
    core::AnimClip& clip = BodyClip(goddess, state);
    core::UpdateAnimation(clip, goddess.body.sprite, dt);
    // With a damage frame of 5, the lightning and the whip show the wings on frames 1 to 4 and
    // hide them from frame 5, because AdvanceWings is then not called.
    const bool wingsStay = state == GoddessState::IDLE || state == GoddessState::ATTACK_CREATE_SPARK ||
                           state == GoddessState::ATTACK_TRIGGER_SPARK;
    // During the lightning and the whip the wings fold away from the damage frame on.
    if (wingsStay || static_cast<int>(clip.currentFrame) + 1 < GetGoddessDamageFrame(state))
        AdvanceWings(goddess, dt);
}

// The chance grows with each idle frame. After 100 frames restlessness is 100, and a draw of
// 0..32767 falls below it about 0.3% of the time. At low life it is 200 by then, and the remainder
// by 25000 makes small values twice as common, so the chance is about 1.2%. Past the cap she acts
// for certain: on the 301st idle frame, or the 151st at low life.
void ChooseGoddessAction(Goddess& goddess)
{
    const bool low = IsGoddessLowLife(goddess);
    goddess.restlessness += low ? 2 : 1;
    const int r = Roll() % (low ? kGoddessDecisionRangeLow : kGoddessDecisionRange);

    // At low life she makes her orbs without waiting for the draw. That draw has been taken
    // already, which matters to a test that scripts the sequence.
    if (low && !goddess.orbsActive) {
        EnterGoddessState(goddess, GoddessState::ATTACK_CREATE_SPARK);
        return;
    }
    if (!(r < goddess.restlessness || goddess.restlessness > kGoddessRestlessCap))
        return;

    // Without orbs this comes to about 52% whip, 43% lightning and 5% creating them. With orbs at
    // rest it is about 30% whip, 25% lightning and 45% trigger; while they drift, the trigger's
    // share is split evenly between whip and lightning.
    const int r2 = Roll() % 100;
    const int attackShare = goddess.orbsActive ? kGoddessAttackShareWithOrbs : kGoddessAttackShare;
    if (r2 < attackShare) {
        const int r3 = Roll() % 100;
        EnterGoddessState(goddess, r3 < kGoddessWhipShare ? GoddessState::ATTACK_WHIP
                                                          : GoddessState::ATTACK_LIGHTNING);
    } else if (!goddess.orbsActive) {
        EnterGoddessState(goddess, GoddessState::ATTACK_CREATE_SPARK);
    } else if (goddess.orbsReady) {
        EnterGoddessState(goddess, GoddessState::ATTACK_TRIGGER_SPARK);
    } else {
        const int r3 = Roll() % 100;
        EnterGoddessState(goddess, r3 < kGoddessWhipShareOrbsBusy ? GoddessState::ATTACK_WHIP
                                                                  : GoddessState::ATTACK_LIGHTNING);
    }
}

void UpdateGoddessLightning(Goddess& goddess, float dt, sf::Vector2f target)
{
    // Read before the clip advances, so the tests at the end of this function use the frame that
    // was showing when the step began.
    const int f = GetGoddessFrameNumber(goddess, GoddessState::ATTACK_LIGHTNING);
    const int w = GetGoddessDamageFrame(GoddessState::ATTACK_WHIP);  // the whip row's damage frame times the beam
    // The height is her home height and not the hero's, so she passes over him on a level line.
    const sf::Vector2f over(target.x, goddess.homePosition.y);

    // 1. the approach over the hero
    if (!GlideGoddessPart(goddess.body.sprite, goddess.stateTweens[static_cast<int>(GoddessState::ATTACK_LIGHTNING)],
                          over, kGoddessLightningApproach, core::EASE_CUBIC_OUT, dt)) {
        AdvanceRestingPose(goddess, dt);
        return;
    }
    // 2. the strike
    UpdateGoddessClips(goddess, GoddessState::ATTACK_LIGHTNING, dt);
    if (BodyClip(goddess, GoddessState::ATTACK_LIGHTNING).isFinished)
        EndGoddessAction(goddess);
    // 3. she holds where her glide ended, over the hero as it was then: the
    // beam falls there (she glints as she stops), time enough to step aside
    // 4. the beam stands below the spot she held two frames before
    if (f == w) {
        // With w = 6 the spot is stored while frame 6 shows and the beam starts on frame 8. The
        // lightning row needs at least w + 2 frames for the beam to appear. A beam still standing
        // keeps its place and is not restarted.
        if (!goddess.beamActive)
            goddess.beamPosition = {goddess.body.sprite.getPosition().x, goddess.spawnPosition.y};
    } else if (f == w + 2 && !goddess.beamActive) {
        goddess.beamActive = true;
        goddess.beamCanHit = true;
        core::RestartClip(goddess.beamClip);
        goddess.beam.setPosition(goddess.beamPosition);
    }
}

void UpdateGoddessWhip(Goddess& goddess, float dt, sf::Vector2f target)
{
    // This is the drawn height, scale included. At 1000 px she aims 250 px above the hero's centre
    // and follows him at up to 500 px/s.
    const float h = goddess.body.sprite.getGlobalBounds().height;
    const sf::Vector2f aim(goddess.homePosition.x, target.y - kGoddessWhipAim * h);
    core::AnimClip& clip = BodyClip(goddess, GoddessState::ATTACK_WHIP);

    // 1. the approach to the hero's height
    if (!GlideGoddessPart(goddess.body.sprite, goddess.stateTweens[static_cast<int>(GoddessState::ATTACK_WHIP)], aim,
                          kGoddessWhipApproach, core::EASE_CUBIC_OUT, dt)) {
        AdvanceRestingPose(goddess, dt);
        // Both clips are held at their start until she arrives, so the time to the damage frame,
        // and the glint with it, counts from the end of the approach.
        core::RestartClip(clip);
        core::RestartClip(goddess.whipClip);
        return;
    }
    // 2. she follows the hero's height
    core::MoveSpriteToward(goddess.body.sprite, aim, kGoddessWhipFollow * h, dt, false);
    // 3. the lash
    UpdateGoddessClips(goddess, GoddessState::ATTACK_WHIP, dt);
    // 4. the whip plays in step with the body
    goddess.whipClip.currentFrame = clip.currentFrame;
    // Timer and pause are copied with the frame, so the two pictures cannot drift apart. The frame
    // rectangle is then set by hand, as nothing else updates the whip's picture.
    goddess.whipClip.frameTimer = clip.frameTimer;
    goddess.whipClip.isPaused = clip.isPaused;
    goddess.whip.setTextureRect(core::CurrentFrameRect(goddess.whipClip));
    // 5. again, mirrored, or home
    if (clip.isFinished) {
        // Drawn at the end of every lash, so she can go on more than once: at 40% a second repeat
        // follows in 16% of cases. The scale is set and not toggled, so later repeats stay
        // mirrored. EnterGoddessState is not used here, which leaves the approach finished and
        // lets her lash again from where she is.
        const int r = Roll() % 100;
        if (r < (IsGoddessLowLife(goddess) ? kGoddessWhipAgainLow : kGoddessWhipAgain)) {
            core::RestartClip(clip);
            goddess.body.canHit = true;
            ArmTell(goddess.tell);
            SetBodyAndWhipScale(goddess, -kGoddessScale);
        } else {
            EndGoddessAction(goddess);
            SetBodyAndWhipScale(goddess, kGoddessScale);
        }
    }
}

void UpdateGoddessBrain(Goddess& goddess, float dt, sf::Vector2f target)
{
    // Going home comes before everything else. EndGoddessAction has already set IDLE, but she
    // neither chooses nor hovers until the glide is over, so restlessness stays at 0.
    if (goddess.isReturning) {
        AdvanceRestingPose(goddess, dt);
        // the duration is taken when the glide starts
        const float duration = IsGoddessLowLife(goddess) ? kGoddessReturnTimeLow : kGoddessReturnTime;
        if (GlideGoddessPart(goddess.body.sprite, goddess.returnTween, goddess.homePosition, duration,
                             core::EASE_CUBIC_IN, dt)) {
            // Reset here so that the next return starts from wherever she is then, with a duration
            // chosen for her life at that time.
            goddess.returnTween = {};
            goddess.isReturning = false;
        }
        return;
    }

    if (goddess.staggered > 0.f) {
        // reeling in place, then home
        AdvanceRestingPose(goddess, dt);
        goddess.staggered -= dt;
        if (goddess.staggered <= 0.f) {
            goddess.staggered = 0.f;
            // The parried lash may have been a mirrored one.
            SetBodyAndWhipScale(goddess, kGoddessScale);
            EndGoddessAction(goddess);
        }
        return;
    }

    switch (goddess.body.state) {
    case GoddessState::IDLE:
        UpdateGoddessClips(goddess, GoddessState::IDLE, dt);
        ChooseGoddessAction(goddess);
        Hover(goddess, dt);  // whatever was chosen, this frame still hovers
        break;

    case GoddessState::ATTACK_LIGHTNING:
        UpdateGoddessLightning(goddess, dt, target);
        break;

    case GoddessState::ATTACK_CREATE_SPARK: {
        const int f = GetGoddessFrameNumber(goddess, GoddessState::ATTACK_CREATE_SPARK);
        UpdateGoddessClips(goddess, GoddessState::ATTACK_CREATE_SPARK, dt);
        // The damage frame usually shows for several updates, and each of them puts the orbs back
        // and restarts their clips. Their birth therefore really begins as she leaves that frame.
        if (f == GetGoddessDamageFrame(GoddessState::ATTACK_CREATE_SPARK)) {
            const sf::Vector2f p = goddess.body.sprite.getPosition();
            goddess.orbs[0].setPosition(p.x - kGoddessOrbBirthSide, p.y - kGoddessOrbBirthRise);
            goddess.orbs[1].setPosition(p.x + kGoddessOrbBirthSide, p.y - kGoddessOrbBirthRise);
            goddess.orbsActive = true;
            goddess.orbsReady = false;
            goddess.orbTweens = {};  // born again (a test key): drift afresh from here
            core::RestartClip(goddess.orbClips[0]);
            core::RestartClip(goddess.orbClips[1]);
        }
        if (BodyClip(goddess, GoddessState::ATTACK_CREATE_SPARK).isFinished)
            EndGoddessAction(goddess);
        break;
    }

    case GoddessState::ATTACK_TRIGGER_SPARK:
        UpdateGoddessClips(goddess, GoddessState::ATTACK_TRIGGER_SPARK, dt);
        if (GetGoddessFrameNumber(goddess, GoddessState::ATTACK_TRIGGER_SPARK) ==
            GetGoddessDamageFrame(GoddessState::ATTACK_TRIGGER_SPARK))
            goddess.orbsFiring = true;
        if (BodyClip(goddess, GoddessState::ATTACK_TRIGGER_SPARK).isFinished)
            EndGoddessAction(goddess);
        break;

    case GoddessState::ATTACK_WHIP:
        UpdateGoddessWhip(goddess, dt, target);
        break;

    case GoddessState::DEAD:
        break;
    }
}

void UpdateEnemy(Goddess& goddess, float dt, sf::Vector2f target)
{
    // Tested before anything else, so she takes no action in the frame in which her death is
    // noticed.
    if (goddess.body.life < 1 && goddess.body.state != GoddessState::DEAD)
        EnterDeath(goddess);
    if (goddess.body.state == GoddessState::DEAD) {
        goddess.wingsShown = false;
        UpdateDeath(goddess, dt);
        core::UpdateSoundArray(goddess.music, goddess.body.sprite.getPosition());
        return;
    }

    // Cleared before the brain runs, because the brain decides through AdvanceWings whether the
    // wings show this frame.
    goddess.wingsShown = false;
    TestKeys(goddess);
    UpdateGoddessBrain(goddess, dt, target);
    // The warning reads the clip and the tween after the brain has moved them, so it follows the
    // state she is in now.
    UpdateGoddessTell(goddess, dt);
    FollowBody(goddess, dt, true);

    // Runs whatever her state is: the beam finishes its clip even when she is already gliding
    // home.
    if (goddess.beamActive) {
        core::UpdateAnimation(goddess.beamClip, goddess.beam, dt);
        if (goddess.beamClip.isFinished)
            goddess.beamActive = false;
    }
    UpdateOrbs(goddess, dt);
    core::UpdateAnimation(goddess.verticalLaserClip, goddess.verticalLaser, dt);
    core::UpdateSoundArray(goddess.music, goddess.body.sprite.getPosition());
    core::UpdateSoundArray(goddess.tellSound, goddess.body.sprite.getPosition());
}

// Draws from back to front, so the order of the calls is the order of the layers. The afterimages
// of the wings are hidden together with the wings, though FollowBody keeps updating them.
void DrawEnemy(sf::RenderTarget& target, const Goddess& g, bool showHitboxes)
{
    const bool dead = IsGoddessDead(g);
    if (g.wingsShown)
        DrawDrawableList(g.wingsTrail, target);
    DrawDrawableList(g.bodyTrail, target);
    if (g.wingsShown)
        target.draw(g.wings);
    target.draw(g.body.sprite);
    DrawTellGlint(target, g.body.sprite, g.tell);
    if (!dead)
        target.draw(g.whip);  // always: its picture changes only during the whip
    if (g.beamActive)
        target.draw(g.beam);
    if (showHitboxes) {
        (void)GetHitBox(g);
        target.draw(module.hitBox);
        (void)GetAttackBox(g);
        target.draw(module.attackBox);
    }
    // The warm-up colour goes on a copy, so the stored sprite keeps its own and needs no
    // resetting.
    if (g.orbsFiring) {
        // faint while it warms up: it hurts once it shows in full
        sf::Sprite band = g.verticalLaser;
        if (g.firingTimer.elapsed < kGoddessBandWarmUp)
            band.setColor(sf::Color(255, 255, 255, kGoddessBandWarmUpAlpha));
        target.draw(band);
    }
    // the orbs show once they exist, and go out with her
    if (g.orbsActive && !dead) {
        target.draw(g.orbs[0]);
        target.draw(g.orbs[1]);
    }
}

// `entry` has to be a JSON object or null: indexing by name turns null into an object and throws
// on other kinds.
void AddTraceFields(const Goddess& goddess, nlohmann::json& entry)
{
    entry["orbsActive"] = goddess.orbsActive;
    entry["orbsFiring"] = goddess.orbsFiring;
    entry["beamActive"] = goddess.beamActive;
}

}  // namespace enemies
