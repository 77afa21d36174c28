/*
 * Runs the Nomad enemy: its shared assets and geometry, its records, and the movement and
 * decisions of each one per frame. One module object holds the texture, clip templates, damage
 * frames, three shapes and the patrol speed, so SetNomadAnimData has to fill it before a record
 * can receive its clips. UpdateEnemy measures the obstacle ahead, handles death, advances the clip
 * and then lets UpdateNomadBrain move the sprite and call ChooseNomadAction when a state may
 * change. State changes go through SetNomadState or the silent EnterQuietState, which keep state,
 * clip, canHit and tell in step.
 */
#include "enemies/Nomad.hpp"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "core/Factories.hpp"
#include "enemies/Enemies.hpp"
#include "world/Containers.hpp"

namespace enemies {

namespace {

constexpr const char* kTexturePath = "Assets/Sprites/Enemies/Nomad.png";
constexpr const char* kAnimDataPath = "Assets/Sprites/Enemies/NomadAnimData.txt";
constexpr const char* kSoundFolder = "Assets/Sounds/SFX/Enemy/Nomad/";
constexpr std::array<const char*, kNomadStateCount> kClipLabel = {
    "IDLE", "WALK", "LIGHT_ATTACK", "HEAVY_ATTACK", "ESCAPE_DASH", "RUSH_DASH", "DEAD"};
// Only IDLE and WALK loop. The actions have to end, because a finished clip is what makes
// UpdateNomadBrain ask for the next one.
constexpr std::array<bool, kNomadStateCount> kClipLoops = {true, true, false, false, false, false, false};

constexpr int kPercent = 100;

const sf::Color kHitBoxFill(0, 0, 255, 100);
const sf::Color kProbeFill(255, 255, 255, 100);
const sf::Color kAttackBoxFill(255, 0, 0, 100);

// The shapes are scratch objects: each geometry query repositions one and returns its bounds by
// value, so a result stays valid after the next Nomad has moved the shape.
struct NomadModule {
    std::unique_ptr<sf::Texture> texture;
    NomadAnimData data;
    std::array<core::AnimClip, kNomadStateCount> nomadClips{};  // sprite null, no row wrap
    std::array<int, kNomadStateCount> nomadDamageFrames{};
    std::optional<sf::RectangleShape> nomadHitBox;
    std::optional<sf::RectangleShape> nomadProbe;
    std::optional<sf::RectangleShape> nomadAttackBox;
    float nomadPatrolSpeed = kNomadPatrolSpeed;
};

NomadModule module;

void EnsureShapes()
{
    // SetNomadAnimData creates the three shapes together and DestroyNomadAssets drops them
    // together, so testing one is enough. Queries made before LoadNomadAssets get boxes sized from
    // whatever module.data holds.
    if (!module.nomadHitBox)
        SetNomadAnimData(module.data);
}

bool FacesRight(const Nomad& nomad) { return nomad.body.sprite.getScale().x > 0.f; }

int FrameNumber(const Nomad& nomad)
{
    return static_cast<int>(nomad.clips[static_cast<int>(nomad.body.state)].currentFrame) + 1;  // 1-based
}

bool IsAction(NomadState state)
{
    return state == NomadState::LIGHT_ATTACK || state == NomadState::HEAVY_ATTACK ||
           state == NomadState::ESCAPE_DASH || state == NomadState::RUSH_DASH;
}

// A state entered without SetNomadState: its clip restarted, canHit armed, no sound.
void EnterQuietState(Nomad& nomad, NomadState state)
{
    nomad.body.state = state;
    core::RestartClip(nomad.clips[static_cast<int>(state)]);
    nomad.body.canHit = true;
    // Only the heavy attack arms the tell; entering any other state disarms one left over from an
    // interrupted heavy attack.
    nomad.tell.armed = state == NomadState::HEAVY_ATTACK;
}

NomadState RandomAttack() { return std::rand() % 2 == 0 ? NomadState::LIGHT_ATTACK : NomadState::HEAVY_ATTACK; }
NomadState RandomDash() { return std::rand() % 2 == 0 ? NomadState::ESCAPE_DASH : NomadState::RUSH_DASH; }

// Bound for a draw of 0 to 99: 0 to 79 go on after the first action, 0 to 49 after the second.
// From the third on no draw is below 0, so that branch can't be taken.
int ComboThreshold(int comboCount)
{
    if (comboCount == 1)
        return kNomadComboThreshold1;
    if (comboCount == 2)
        return kNomadComboThreshold2;
    return kNomadComboThresholdLater;
}

}  // namespace

NomadAnimData ReadNomadAnimData()
{
    NomadAnimData data;
    std::optional<core::AnimDataReader> reader = core::AnimDataReader::Open(kAnimDataPath);
    if (!reader)
        return data;  // silent: empty clips
    ReadSheetSize(*reader, data.frameSize, data.firstFrame);
    constexpr const char* kDamage = " / Damage Frame : %d";
    constexpr const char* kDash = " / Dash Frame : %d";
    ReadClipRows(*reader, kClipLabel, data,
                 {{static_cast<int>(NomadState::LIGHT_ATTACK), kDamage, {&data.lightDamageFrame}},
                  {static_cast<int>(NomadState::HEAVY_ATTACK), kDamage, {&data.heavyDamageFrame}},
                  {static_cast<int>(NomadState::ESCAPE_DASH), kDash, {&data.escapeDashFrame}},
                  {static_cast<int>(NomadState::RUSH_DASH), kDash, {&data.rushDashFrame}}});
    return data;
}

void SetNomadAnimData(const NomadAnimData& data)
{
    module.data = data;
    BuildClips(module.nomadClips, nullptr, data, kClipLoops);
    // Zero marks a state without a blow: FrameNumber starts at 1, so IsAttackActive can't match
    // it.
    module.nomadDamageFrames = {};
    module.nomadDamageFrames[static_cast<int>(NomadState::LIGHT_ATTACK)] = data.lightDamageFrame;
    module.nomadDamageFrames[static_cast<int>(NomadState::HEAVY_ATTACK)] = data.heavyDamageFrame;

    module.nomadHitBox.emplace(
        MakeSharedBodyBox(data.frameSize, {kNomadHitBoxWidthFactor, kNomadHitBoxHeightFactor}, kHitBoxFill));
    const float fh = static_cast<float>(data.frameSize.y);
    module.nomadProbe.emplace(sf::Vector2f(kNomadProbeWidth, kNomadHitBoxHeightFactor * fh));
    module.nomadProbe->setFillColor(kProbeFill);
    module.nomadAttackBox.emplace(sf::Vector2f(0.f, 0.f));
    module.nomadAttackBox->setFillColor(kAttackBoxFill);
}

void LoadNomadAssets()
{
    module.texture = core::LoadTexture(kTexturePath);
    SetNomadAnimData(ReadNomadAnimData());
    module.nomadPatrolSpeed = kNomadPatrolSpeed;
    ClearEnemyList<Nomad>();
}

void DestroyNomadAssets()
{
    // The records go first, since their sprites point at the texture released below; an sf::Sprite
    // doesn't own its texture.
    ClearEnemyList<Nomad>();
    module.nomadHitBox.reset();
    module.nomadProbe.reset();
    module.nomadAttackBox.reset();
    module.texture.reset();
}

Nomad& AddNomadRecord(sf::Vector2f position, int containerId, bool loadSounds)
{
    // The record is built on the heap because its clips are tied to its own body.sprite: moving
    // the unique_ptr into the list leaves that address unchanged.
    auto nomad = std::make_unique<Nomad>();
    EnemyBody<NomadState>& body = nomad->body;
    SetUpSheetSprite(body.sprite, module.texture.get(), module.data.frameSize, kFeetOrigin, kNomadScale, position);
    CopyClips(nomad->clips, module.nomadClips, body.sprite);
    body.containerId = containerId;
    if (loadSounds) {
        LoadEnemySounds(kSoundFolder,
                        {{&nomad->lightAttackSound, "Nomad_Light_Attack.wav"},
                         {&nomad->heavyAttackSound, "Nomad_Heavy_Attack.wav"},
                         {&nomad->deathSound, "Nomad_Death.wav"},
                         {&nomad->rushDashSound, "Nomad_Rush_Dash.wav"}},
                        true);
    }
    EnsureShapes();

    return KeepEnemy(std::move(nomad));
}

void AddNomadEnemy(sf::Vector2f position, int containerId) { AddNomadRecord(position, containerId); }

float& NomadPatrolSpeed() { return module.nomadPatrolSpeed; }

int GetNomadDamageFrame(NomadState state) { return module.nomadDamageFrames[static_cast<int>(state)]; }

sf::FloatRect GetHitBox(const Nomad& nomad)
{
    EnsureShapes();
    module.nomadHitBox->setPosition(nomad.body.sprite.getPosition());
    return module.nomadHitBox->getGlobalBounds();
}

// Places the strip flush against the outside of the hit box, with their bottoms level. For a hit
// box spanning x 470 to 530, the probe starts at 530 when moving right and at 469 when moving
// left, so it covers 469 to 470.
sf::FloatRect GetNomadProbe(const Nomad& nomad)
{
    const sf::FloatRect h = GetHitBox(nomad);
    bool towardRight = FacesRight(nomad);
    if (nomad.body.state == NomadState::ESCAPE_DASH)
        towardRight = !towardRight;  // it escapes backward
    const float height = kNomadHitBoxHeightFactor * static_cast<float>(module.data.frameSize.y);
    sf::RectangleShape& probe = *module.nomadProbe;
    probe.setPosition(towardRight ? h.left + h.width : h.left - kNomadProbeWidth, h.top + h.height - height);
    return probe.getGlobalBounds();
}

// Tests the strip ahead rather than the body, so a wall behind the Nomad doesn't count. A solid,
// leaving the container or a clamp at its edge each suffices.
bool IsNomadBlocked(const Nomad& nomad)
{
    const sf::FloatRect p = GetNomadProbe(nomad);
    return IntersectsEnabledSolid(p) || !world::IsInContainer({p.left, p.top}, nomad.body.containerId) ||
           world::ClampToContainer(nullptr, core::MoveTag::SPRITE, p, false, nomad.body.containerId);
}

// The origin at the box's lower edge makes it rise from the feet, and a negative scale mirrors it
// about the sprite's centre line. With sprite bounds of 300 by 192, a light attack gives 150 by 96
// and a heavy one 150 by 192. ChooseNomadAction takes only the width, which is 150 in every state.
sf::FloatRect GetAttackBox(const Nomad& nomad)
{
    EnsureShapes();
    sf::RectangleShape& box = *module.nomadAttackBox;
    const sf::FloatRect b = nomad.body.sprite.getGlobalBounds();
    const float width = kNomadReachFactor * b.width;
    if (nomad.body.state == NomadState::LIGHT_ATTACK || nomad.body.state == NomadState::HEAVY_ATTACK) {
        const float height =
            nomad.body.state == NomadState::LIGHT_ATTACK ? kNomadLightHeightFactor * b.height : b.height;
        box.setSize({width, height});
        box.setPosition(b.left + 0.5f * b.width, b.top + b.height);
        box.setOrigin(0.f, height);
        box.setScale(FacesRight(nomad) ? 1.f : -1.f, 1.f);
    } else {
        // never used for damage; its width is still the reach
        box.setSize({width, b.height});
        box.setPosition(0.f, 0.f);
        box.setOrigin(0.f, 0.f);
        box.setScale(1.f, 1.f);
    }
    return box.getGlobalBounds();
}

bool IsAttackActive(const Nomad& nomad)
{
    return nomad.body.canHit && FrameNumber(nomad) == GetNomadDamageFrame(nomad.body.state);
}

Blow BlowOf(NomadState state)
{
    if (state == NomadState::LIGHT_ATTACK)
        return {kNomadLightAttackDamage, true};
    if (state == NomadState::HEAVY_ATTACK)
        return {kNomadHeavyAttackDamage, true};
    return {};
}

bool IsPlayerNoticedByNomad(Nomad& nomad, sf::Vector2f target)
{
    const float x = nomad.body.sprite.getPosition().x;
    const float scaleX = nomad.body.sprite.getScale().x;
    // Equal x counts as the hero being to the right, as in FaceNomadToTarget, so the two agree
    // when the hero stands exactly on the Nomad.
    const bool facesHero = (x > target.x && scaleX < 0.f) || (x <= target.x && scaleX > 0.f);
    return NoticeHero(nomad.isAggro, nomad.body.containerId, target, facesHero, nomad.body.life != kNomadStartLife);
}

void FaceNomadToTarget(Nomad& nomad, sf::Vector2f target)
{
    const bool left = target.x < nomad.body.sprite.getPosition().x;
    nomad.body.sprite.setScale(left ? -kNomadScale : kNomadScale, nomad.body.sprite.getScale().y);
}

void SetNomadState(Nomad& nomad, NomadState state)
{
    EnterQuietState(nomad, state);
    if (state == NomadState::ESCAPE_DASH || state == NomadState::RUSH_DASH)
        nomad.dashStartX = nomad.body.sprite.getPosition().x;
    // every start is a new voice: a combo's swings overlap
    switch (state) {
    case NomadState::LIGHT_ATTACK: core::CreateSoundArray(nomad.lightAttackSound, false); break;
    case NomadState::HEAVY_ATTACK: core::CreateSoundArray(nomad.heavyAttackSound, false); break;
    case NomadState::RUSH_DASH: core::CreateSoundArray(nomad.rushDashSound, false); break;
    case NomadState::DEAD: core::CreateSoundArray(nomad.deathSound, false); break;
    default: break;
    }
}

void ChooseNomadAction(Nomad& nomad, sf::Vector2f target, float dt)
{
    const float d = std::fabs(target.x - nomad.body.sprite.getPosition().x);
    const float reach = GetAttackBox(nomad).width;
    const bool inReach = reach > d;

    if (nomad.comboCount == 0)
        nomad.hasAttacked = false;
    if (!IsPlayerNoticedByNomad(nomad, target)) {
        // Losing the hero breaks off whatever was going on. A Nomad already walking is left alone,
        // or its clip would restart on each such call. comboCount survives this, as only the IDLE
        // branch below clears it.
        if (nomad.body.state != NomadState::WALK)
            EnterQuietState(nomad, NomadState::WALK);
        return;
    }

    if (nomad.body.state == NomadState::IDLE) {
        // The timer is cleared only when the rest is complete, so a rest broken off by losing the
        // hero later resumes from the time already counted.
        if (nomad.idleTimer < nomad.idleDuration)
            nomad.idleTimer += dt;
        if (nomad.idleTimer >= nomad.idleDuration) {
            EnterQuietState(nomad, NomadState::WALK);
            nomad.idleTimer = 0.f;
        }
        nomad.comboCount = 0;
        return;
    }
    if (nomad.body.state == NomadState::WALK) {
        if (inReach) {
            // Relies on the enum order: 2 plus a draw of 0 to 3 gives the two attacks and the two
            // dashes, states 2 to 5.
            SetNomadState(nomad, static_cast<NomadState>(static_cast<int>(NomadState::LIGHT_ATTACK) + std::rand() % 4));
            nomad.hasAttacked = true;
        }
        return;
    }
    if (!IsAction(nomad.body.state))
        return;  // DEAD decides nothing

    nomad.comboCount += 1;
    const int r1 = std::rand() % kPercent;
    const int threshold = ComboThreshold(nomad.comboCount);
    if (r1 > threshold) {
        // A combo about to end still gets one closing attack if none is recorded. After a fresh
        // combo's first action comboCount was still 0, so the flag set on leaving WALK has just
        // been cleared above: a draw of 90 against 80 then attacks once more instead of resting.
        if (!nomad.hasAttacked) {
            SetNomadState(nomad, RandomAttack());
            nomad.hasAttacked = true;
        } else {
            EnterQuietState(nomad, NomadState::IDLE);
        }
    } else if (r1 == threshold) {
        EnterQuietState(nomad, NomadState::IDLE);
    } else {
        // the combo goes on
        const int r2 = std::rand() % kPercent;
        if (inReach) {
            // Within reach, draws 60 to 99 dash and 0 to 59 attack. Out of reach, 0 to 69 rush and
            // the rest change nothing, yet comboCount has already risen, so the next ask meets a
            // lower threshold.
            if (r2 >= kNomadDashChoice) {
                SetNomadState(nomad, RandomDash());
            } else {
                SetNomadState(nomad, RandomAttack());
                nomad.hasAttacked = true;
            }
        } else if (r2 < kNomadRushChoice) {
            SetNomadState(nomad, NomadState::RUSH_DASH);
        }
        // else nothing now: the finished action asks again next frame
    }
}

void UpdateNomadBrain(Nomad& nomad, float dt, sf::Vector2f target)
{
    const float x = nomad.body.sprite.getPosition().x;
    const int f = FrameNumber(nomad);
    const NomadState state = nomad.body.state;
    // A reference, not a copy: if a decision re-enters the same state, askWhenFinished sees the
    // restarted clip and doesn't decide a second time.
    const core::AnimClip& clip = nomad.clips[static_cast<int>(state)];
    // An action whose clip has ended asks for the next one, unless a decision
    // this frame has already moved it on.
    const auto askWhenFinished = [&] {
        if (nomad.body.state == state && clip.isFinished)
            ChooseNomadAction(nomad, target, dt);
    };

    switch (state) {
    case NomadState::IDLE:
        ChooseNomadAction(nomad, target, dt);
        break;

    case NomadState::WALK:
        if (IsPlayerNoticedByNomad(nomad, target)) {
            FaceNomadToTarget(nomad, target);
            const float step = kNomadChaseSpeed * dt;
            nomad.body.sprite.move(x > target.x ? -step : step, 0.f);
            ChooseNomadAction(nomad, target, dt);
        } else {
            // one patrol speed for all: a Nomad that bumps turns them all
            float& speed = module.nomadPatrolSpeed;
            if (nomad.isBlocked)
                speed = -speed;
            nomad.body.sprite.move(speed * dt, 0.f);
            // Mirrors the sprite only when its facing disagrees with the shared direction, so
            // Nomads that didn't bump themselves turn on their own next patrol update.
            if ((nomad.body.sprite.getScale().x > 0.f) != (speed > 0.f))
                nomad.body.sprite.setScale(-nomad.body.sprite.getScale().x, nomad.body.sprite.getScale().y);
        }
        break;

    case NomadState::LIGHT_ATTACK:
        // The light attack turns to the hero again on its damage frame, so stepping behind doesn't
        // avoid it; the heavy attack below keeps the direction it had when clip frame 1 ended.
        if (f == 1 || f == GetNomadDamageFrame(state))
            FaceNomadToTarget(nomad, target);
        askWhenFinished();
        break;

    case NomadState::HEAVY_ATTACK:
        if (f == 1)
            FaceNomadToTarget(nomad, target);
        askWhenFinished();
        break;

    case NomadState::ESCAPE_DASH:
        // The start point is taken when the dash begins (SetNomadState), not
        // on every game frame that shows clip frame 1: this dash moves from
        // its first frame, and retaking it there would stretch the dash by
        // every frame that clip frame lasts.
        if (nomad.isBlocked) {
            nomad.dashStartX = x;
            ChooseNomadAction(nomad, target, dt);
        } else {
            const float step = kNomadDashSpeed * dt;
            nomad.body.sprite.move(FacesRight(nomad) ? -step : step, 0.f);  // backward
            // The limit is checked after the move, so a dash overshoots a little. At 16 ms a frame
            // the step is 48 px: six steps make 288, and the seventh ends the dash at 336.
            if (std::fabs(nomad.dashStartX - nomad.body.sprite.getPosition().x) > kNomadDashLength)
                ChooseNomadAction(nomad, target, dt);
        }
        askWhenFinished();
        break;

    case NomadState::RUSH_DASH:
        // The rush stands still while clip frame 1 shows, so retaking the start point on each of
        // those game frames doesn't lengthen it.
        if (f == 1) {
            nomad.dashStartX = x;
        } else {
            const float step = kNomadDashSpeed * dt;
            nomad.body.sprite.move(FacesRight(nomad) ? step : -step, 0.f);
            if (std::fabs(nomad.dashStartX - nomad.body.sprite.getPosition().x) > kNomadDashLength || nomad.isBlocked)
                ChooseNomadAction(nomad, target, dt);
        }
        if (nomad.body.state == state && clip.isFinished) {
            ChooseNomadAction(nomad, target, dt);
            FaceNomadToTarget(nomad, target);
        }
        break;

    case NomadState::DEAD:
        break;  // the DEAD clip plays once
    }
}

void UpdateEnemy(Nomad& nomad, float dt, sf::Vector2f target)
{
    // The order matters: the brain reads isBlocked as measured before this frame's move, death is
    // settled before the animation so the DEAD clip starts at once, and the clip advances first so
    // the brain sees the current frame number.
    nomad.isBlocked = IsNomadBlocked(nomad);
    if (nomad.body.life < 1 && nomad.body.state != NomadState::DEAD)
        SetNomadState(nomad, NomadState::DEAD);
    core::UpdateAnimation(nomad.clips[static_cast<int>(nomad.body.state)], nomad.body.sprite, dt);
    UpdateNomadBrain(nomad, dt, target);
    // its heavy attack sound already starts with the wind-up
    const float timeToBlow =
        nomad.body.state == NomadState::HEAVY_ATTACK
            ? TimeUntilFrame(nomad.clips[static_cast<int>(NomadState::HEAVY_ATTACK)],
                             module.nomadDamageFrames[static_cast<int>(NomadState::HEAVY_ATTACK)])
            : kTellAtOnce;
    // Runs after the brain, so a heavy attack chosen this frame is already timed.
    UpdateTell(nomad.tell, timeToBlow, kParryCueLead, nullptr, dt);
    FollowSounds(nomad.body.sprite.getPosition(),
                 {&nomad.lightAttackSound, &nomad.heavyAttackSound, &nomad.deathSound, &nomad.rushDashSound});
}

void DrawEnemy(sf::RenderTarget& target, const Nomad& nomad, bool)
{
    target.draw(nomad.body.sprite);
    DrawTellGlint(target, nomad.body.sprite, nomad.tell);
}

void DrawSharedShapes(sf::RenderTarget& target, std::type_identity<Nomad>)
{
    // Dereferencing an empty optional is undefined, and the shapes are empty until the first
    // layout is set.
    EnsureShapes();
    target.draw(*module.nomadHitBox);
    target.draw(*module.nomadProbe);
    target.draw(*module.nomadAttackBox);
}

}  // namespace enemies
