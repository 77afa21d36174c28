#include "enemies/Nomad.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <vector>

#include "world/Containers.hpp"
#include "enemies/Enemies.hpp"

namespace enemies {

namespace {

constexpr const char* kTexturePath = "Assets/Sprites/Enemies/Nomad.png";
constexpr const char* kAnimDataPath = "Assets/Sprites/Enemies/NomadAnimData.txt";
constexpr const char* kLightAttackSoundPath = "Assets/Sounds/SFX/Enemy/Nomad/Nomad_Light_Attack.wav";
constexpr const char* kHeavyAttackSoundPath = "Assets/Sounds/SFX/Enemy/Nomad/Nomad_Heavy_Attack.wav";
constexpr const char* kDeathSoundPath = "Assets/Sounds/SFX/Enemy/Nomad/Nomad_Death.wav";
constexpr const char* kRushDashSoundPath = "Assets/Sounds/SFX/Enemy/Nomad/Nomad_Rush_Dash.wav";
constexpr float kSoundVolume = 100.f;

constexpr const char* kClipLabel[kNomadStateCount] = {"IDLE",        "WALK",      "LIGHT_ATTACK", "HEAVY_ATTACK",
                                                      "ESCAPE_DASH", "RUSH_DASH", "DEAD"};
constexpr bool kClipLoops[kNomadStateCount] = {true, true, false, false, false, false, false};

constexpr int kPercent = 100;

const sf::Color kHitBoxFill(0, 0, 255, 100);
const sf::Color kProbeFill(255, 255, 255, 100);
const sf::Color kAttackBoxFill(255, 0, 0, 100);

struct NomadModule {
    std::unique_ptr<sf::Texture> texture;
    NomadAnimData data;
    std::array<core::AnimClip, kNomadStateCount> nomadClips{};  // sprite null, no row wrap
    std::array<int, kNomadStateCount> nomadDamageFrames{};
    std::optional<sf::RectangleShape> nomadHitBox;
    std::optional<sf::RectangleShape> nomadProbe;
    std::optional<sf::RectangleShape> nomadAttackBox;
    float nomadPatrolSpeed = kNomadPatrolSpeed;
    std::vector<std::unique_ptr<Nomad>> nomads;  // in place: clips point at sprites
};

NomadModule module;

void EnsureShapes()
{
    if (!module.nomadHitBox)
        SetNomadAnimData(module.data);
}

bool FacesRight(const Nomad& nomad) { return nomad.sprite.getScale().x > 0.f; }

int FrameNumber(const Nomad& nomad)
{
    return static_cast<int>(nomad.clips[static_cast<int>(nomad.state)].currentFrame) + 1;  // 1-based
}

bool IsAction(NomadState state)
{
    return state == NomadState::LIGHT_ATTACK || state == NomadState::HEAVY_ATTACK ||
           state == NomadState::ESCAPE_DASH || state == NomadState::RUSH_DASH;
}

// A state entered without SetNomadState: its clip restarted, canHit armed, no sound.
void EnterQuietState(Nomad& nomad, NomadState state)
{
    nomad.state = state;
    core::RestartClip(nomad.clips[static_cast<int>(state)]);
    nomad.canHit = true;
    nomad.tell.armed = state == NomadState::HEAVY_ATTACK;
}

NomadState RandomAttack() { return std::rand() % 2 == 0 ? NomadState::LIGHT_ATTACK : NomadState::HEAVY_ATTACK; }
NomadState RandomDash() { return std::rand() % 2 == 0 ? NomadState::ESCAPE_DASH : NomadState::RUSH_DASH; }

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
    core::SheetHeader header;
    core::ReadSheetHeader(*reader, header);
    data.frameSize = header.frameSize;
    data.firstFrame = header.firstFrame;
    for (int s = 0; s < kNomadStateCount; ++s) {
        int& count = data.frameCounts[s];
        int& rate = data.frameRates[s];
        switch (static_cast<NomadState>(s)) {
        case NomadState::LIGHT_ATTACK:
            core::ReadClipLine(*reader, kClipLabel[s], count, rate, " / Damage Frame : %d", {&data.lightDamageFrame});
            break;
        case NomadState::HEAVY_ATTACK:
            core::ReadClipLine(*reader, kClipLabel[s], count, rate, " / Damage Frame : %d", {&data.heavyDamageFrame});
            break;
        case NomadState::ESCAPE_DASH:
            core::ReadClipLine(*reader, kClipLabel[s], count, rate, " / Dash Frame : %d", {&data.escapeDashFrame});
            break;
        case NomadState::RUSH_DASH:
            core::ReadClipLine(*reader, kClipLabel[s], count, rate, " / Dash Frame : %d", {&data.rushDashFrame});
            break;
        default:
            core::ReadClipLine(*reader, kClipLabel[s], count, rate);
            break;
        }
    }
    return data;
}

void SetNomadAnimData(const NomadAnimData& data)
{
    module.data = data;
    for (int s = 0; s < kNomadStateCount; ++s) {
        module.nomadClips[s] = core::BuildClip(nullptr, data.frameSize, data.firstFrame, s, data.frameCounts[s],
                                               data.frameRates[s], kClipLoops[s]);
    }
    module.nomadDamageFrames = {};
    module.nomadDamageFrames[static_cast<int>(NomadState::LIGHT_ATTACK)] = data.lightDamageFrame;
    module.nomadDamageFrames[static_cast<int>(NomadState::HEAVY_ATTACK)] = data.heavyDamageFrame;

    const float fw = static_cast<float>(data.frameSize.x);
    const float fh = static_cast<float>(data.frameSize.y);
    const sf::Vector2f size(kNomadHitBoxWidthFactor * fw, kNomadHitBoxHeightFactor * fh);
    module.nomadHitBox.emplace(size);
    module.nomadHitBox->setOrigin(size.x * 0.5f, size.y);
    module.nomadHitBox->setFillColor(kHitBoxFill);
    module.nomadProbe.emplace(sf::Vector2f(kNomadProbeWidth, kNomadHitBoxHeightFactor * fh));
    module.nomadProbe->setFillColor(kProbeFill);
    module.nomadAttackBox.emplace(sf::Vector2f(0.f, 0.f));
    module.nomadAttackBox->setFillColor(kAttackBoxFill);
}

void LoadNomadAssets()
{
    auto texture = std::make_unique<sf::Texture>();
    if (texture->loadFromFile(kTexturePath))
        module.texture = std::move(texture);
    else
        module.texture.reset();
    SetNomadAnimData(ReadNomadAnimData());
    module.nomadPatrolSpeed = kNomadPatrolSpeed;
    ClearNomads();
}

void DestroyNomadAssets()
{
    ClearNomads();
    module.nomadHitBox.reset();
    module.nomadProbe.reset();
    module.nomadAttackBox.reset();
    module.texture.reset();
}

Nomad& AddNomadRecord(sf::Vector2f position, int containerId, bool loadSounds)
{
    auto nomad = std::make_unique<Nomad>();
    const NomadAnimData& data = module.data;
    sf::IntRect frame(0, 0, data.frameSize.x, data.frameSize.y);
    if (module.texture) {
        nomad->sprite.setTexture(*module.texture);
        if (frame.width == 0 && frame.height == 0)
            frame = {0, 0, static_cast<int>(module.texture->getSize().x),
                     static_cast<int>(module.texture->getSize().y)};
    } else {
        std::printf("\nerror function CreateSprite : no texture\n");
    }
    nomad->sprite.setTextureRect(frame);
    nomad->sprite.setScale(kNomadScale, kNomadScale);
    nomad->sprite.setOrigin(static_cast<float>(frame.width) * 0.5f, static_cast<float>(frame.height));
    nomad->sprite.setPosition(position);

    // Copies of the shared clips on this sprite, without row wrap.
    for (int s = 0; s < kNomadStateCount; ++s) {
        nomad->clips[s] = module.nomadClips[s];
        nomad->clips[s].sprite = &nomad->sprite;
    }
    nomad->state = NomadState::IDLE;
    nomad->life = kNomadStartLife;
    nomad->idleDuration = kNomadIdleDuration;
    nomad->containerId = containerId;
    if (loadSounds) {
        for (auto [pool, path] : {std::pair{&nomad->lightAttackSound, kLightAttackSoundPath},
                                  std::pair{&nomad->heavyAttackSound, kHeavyAttackSoundPath},
                                  std::pair{&nomad->deathSound, kDeathSoundPath},
                                  std::pair{&nomad->rushDashSound, kRushDashSoundPath}})
            core::LoadSoundArray(*pool, path, kSoundVolume, false, core::SoundType::SOUND_EFFECT, true);
    }
    EnsureShapes();

    module.nomads.push_back(std::move(nomad));
    return *module.nomads.back();
}

void AddNomadEnemy(sf::Vector2f position, int containerId)
{
    try {
        AddNomadRecord(position, containerId);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "Erreur realloc dans AddNomadEnemy\n");
    }
}

void ClearNomads() { module.nomads.clear(); }

int GetNomadCount() { return static_cast<int>(module.nomads.size()); }

Nomad& GetNomad(int index) { return *module.nomads[static_cast<std::size_t>(index)]; }

float& NomadPatrolSpeed() { return module.nomadPatrolSpeed; }

int GetNomadDamageFrame(NomadState state) { return module.nomadDamageFrames[static_cast<int>(state)]; }

sf::FloatRect GetNomadHitBox(const Nomad& nomad)
{
    EnsureShapes();
    module.nomadHitBox->setPosition(nomad.sprite.getPosition());
    return module.nomadHitBox->getGlobalBounds();
}

sf::FloatRect GetNomadProbe(const Nomad& nomad)
{
    const sf::FloatRect h = GetNomadHitBox(nomad);
    bool towardRight = FacesRight(nomad);
    if (nomad.state == NomadState::ESCAPE_DASH)
        towardRight = !towardRight;  // it escapes backward
    const float height = kNomadHitBoxHeightFactor * static_cast<float>(module.data.frameSize.y);
    sf::RectangleShape& probe = *module.nomadProbe;
    probe.setPosition(towardRight ? h.left + h.width : h.left - kNomadProbeWidth, h.top + h.height - height);
    return probe.getGlobalBounds();
}

bool IsNomadBlocked(const Nomad& nomad)
{
    const sf::FloatRect p = GetNomadProbe(nomad);
    return IntersectsEnabledSolid(p) || !world::IsInContainer({p.left, p.top}, nomad.containerId) ||
           world::ClampToContainer(nullptr, core::MoveTag::SPRITE, p, false, nomad.containerId);
}

sf::FloatRect GetNomadAttackBox(const Nomad& nomad)
{
    EnsureShapes();
    sf::RectangleShape& box = *module.nomadAttackBox;
    const sf::FloatRect b = nomad.sprite.getGlobalBounds();
    const float width = kNomadReachFactor * b.width;
    if (nomad.state == NomadState::LIGHT_ATTACK || nomad.state == NomadState::HEAVY_ATTACK) {
        const float height = nomad.state == NomadState::LIGHT_ATTACK ? kNomadLightHeightFactor * b.height : b.height;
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

bool IsNomadAttackActive(const Nomad& nomad)
{
    return nomad.canHit && FrameNumber(nomad) == GetNomadDamageFrame(nomad.state);
}

bool IsPlayerNoticedByNomad(Nomad& nomad, sf::Vector2f target)
{
    if (!world::IsInContainer(target, nomad.containerId)) {
        nomad.isAggro = false;
        return false;
    }
    if (nomad.isAggro)
        return true;
    const float x = nomad.sprite.getPosition().x;
    const float scaleX = nomad.sprite.getScale().x;
    nomad.isAggro = (x > target.x && scaleX < 0.f) || (x <= target.x && scaleX > 0.f);
    if (nomad.life != kNomadStartLife)
        nomad.isAggro = true;
    return nomad.isAggro;
}

void FaceNomadToTarget(Nomad& nomad, sf::Vector2f target)
{
    const bool left = target.x < nomad.sprite.getPosition().x;
    nomad.sprite.setScale(left ? -kNomadScale : kNomadScale, nomad.sprite.getScale().y);
}

void SetNomadState(Nomad& nomad, NomadState state)
{
    EnterQuietState(nomad, state);
    if (state == NomadState::ESCAPE_DASH || state == NomadState::RUSH_DASH)
        nomad.dashStartX = nomad.sprite.getPosition().x;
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
    const float d = std::fabs(target.x - nomad.sprite.getPosition().x);
    const float reach = GetNomadAttackBox(nomad).width;
    const bool inReach = reach > d;

    if (nomad.comboCount == 0)
        nomad.hasAttacked = false;
    if (!IsPlayerNoticedByNomad(nomad, target)) {
        if (nomad.state != NomadState::WALK)
            EnterQuietState(nomad, NomadState::WALK);
        return;
    }

    if (nomad.state == NomadState::IDLE) {
        if (nomad.idleTimer < nomad.idleDuration)
            nomad.idleTimer += dt;
        if (nomad.idleTimer >= nomad.idleDuration) {
            EnterQuietState(nomad, NomadState::WALK);
            nomad.idleTimer = 0.f;
        }
        nomad.comboCount = 0;
        return;
    }
    if (nomad.state == NomadState::WALK) {
        if (inReach) {
            SetNomadState(nomad, static_cast<NomadState>(static_cast<int>(NomadState::LIGHT_ATTACK) + std::rand() % 4));
            nomad.hasAttacked = true;
        }
        return;
    }
    if (!IsAction(nomad.state))
        return;  // DEAD decides nothing

    nomad.comboCount += 1;
    const int r1 = std::rand() % kPercent;
    const int threshold = ComboThreshold(nomad.comboCount);
    if (r1 > threshold) {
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
    const float x = nomad.sprite.getPosition().x;
    const int f = FrameNumber(nomad);
    const NomadState state = nomad.state;
    const core::AnimClip& clip = nomad.clips[static_cast<int>(state)];
    // An action whose clip has ended asks for the next one, unless a decision
    // this frame has already moved it on.
    const auto askWhenFinished = [&] {
        if (nomad.state == state && clip.isFinished)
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
            nomad.sprite.move(x > target.x ? -step : step, 0.f);
            ChooseNomadAction(nomad, target, dt);
        } else {
            // one patrol speed for all: a Nomad that bumps turns them all
            float& speed = module.nomadPatrolSpeed;
            if (nomad.isBlocked)
                speed = -speed;
            nomad.sprite.move(speed * dt, 0.f);
            if ((nomad.sprite.getScale().x > 0.f) != (speed > 0.f))
                nomad.sprite.setScale(-nomad.sprite.getScale().x, nomad.sprite.getScale().y);
        }
        break;

    case NomadState::LIGHT_ATTACK:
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
            nomad.sprite.move(FacesRight(nomad) ? -step : step, 0.f);  // backward
            if (std::fabs(nomad.dashStartX - nomad.sprite.getPosition().x) > kNomadDashLength)
                ChooseNomadAction(nomad, target, dt);
        }
        askWhenFinished();
        break;

    case NomadState::RUSH_DASH:
        if (f == 1) {
            nomad.dashStartX = x;
        } else {
            const float step = kNomadDashSpeed * dt;
            nomad.sprite.move(FacesRight(nomad) ? step : -step, 0.f);
            if (std::fabs(nomad.dashStartX - nomad.sprite.getPosition().x) > kNomadDashLength || nomad.isBlocked)
                ChooseNomadAction(nomad, target, dt);
        }
        if (nomad.state == state && clip.isFinished) {
            ChooseNomadAction(nomad, target, dt);
            FaceNomadToTarget(nomad, target);
        }
        break;

    case NomadState::DEAD:
        break;  // the DEAD clip plays once
    }
}

void UpdateNomad(Nomad& nomad, float dt, sf::Vector2f target)
{
    nomad.isBlocked = IsNomadBlocked(nomad);
    if (nomad.life < 1 && nomad.state != NomadState::DEAD)
        SetNomadState(nomad, NomadState::DEAD);
    core::UpdateAnimation(nomad.clips[static_cast<int>(nomad.state)], nomad.sprite, dt);
    UpdateNomadBrain(nomad, dt, target);
    // its heavy attack sound already starts with the wind-up
    const float timeToBlow =
        nomad.state == NomadState::HEAVY_ATTACK
            ? TimeUntilFrame(nomad.clips[static_cast<int>(NomadState::HEAVY_ATTACK)],
                             module.nomadDamageFrames[static_cast<int>(NomadState::HEAVY_ATTACK)])
            : kTellAtOnce;
    UpdateTell(nomad.tell, timeToBlow, kParryCueLead, nullptr, dt);
    const sf::Vector2f p = nomad.sprite.getPosition();
    core::UpdateSoundArray(nomad.lightAttackSound, p);
    core::UpdateSoundArray(nomad.heavyAttackSound, p);
    core::UpdateSoundArray(nomad.deathSound, p);
    core::UpdateSoundArray(nomad.rushDashSound, p);
}

void UpdateNomads(float dt, sf::Vector2f target)
{
    for (int i = GetNomadCount() - 1; i >= 0; --i) {
        Nomad& nomad = GetNomad(i);
        if (!IsInActivityRange(target, nomad.sprite.getPosition()))
            continue;
        UpdateNomad(nomad, dt, target);
    }
}

void DrawNomads(sf::RenderTarget& target, bool showHitboxes)
{
    for (const std::unique_ptr<Nomad>& nomad : module.nomads) {
        target.draw(nomad->sprite);
        DrawTellGlint(target, nomad->sprite, nomad->tell);
    }
    if (showHitboxes && !module.nomads.empty()) {
        // the three shared shapes, where they were last placed
        EnsureShapes();
        target.draw(*module.nomadHitBox);
        target.draw(*module.nomadProbe);
        target.draw(*module.nomadAttackBox);
    }
}

}  // namespace enemies
