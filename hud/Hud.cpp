/*
 * Paints the player's life, potions and hurt vignette on an off-screen canvas and lays that canvas
 * over the game view. The state sits in a single optional Hud, which LoadHud builds and CleanupHud
 * drops; UpdateHud and DrawHud do nothing while it is empty. Each frame UpdateHud turns the life
 * and potion counts into texture rectangles, a heal clip and a vignette colour, and DrawHud then
 * gathers the sprites into a list and repaints the canvas if that list changed. The bar, clip and
 * vignette arithmetic sits in free functions that take plain values, so it works without a loaded
 * HUD.
 */
#include "hud/Hud.hpp"

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/Factories.hpp"
#include "core/SoundBank.hpp"
#include "core/Tween.hpp"
#include "hud/BossBars.hpp"
#include "objects/Coins.hpp"
#include "player/Save.hpp"

namespace hud {

namespace {

constexpr const char* kLifeContainerPath = "Assets/Sprites/HUD/Player/LifeContainer.png";
constexpr const char* kLifeBar40LostPath = "Assets/Sprites/HUD/Player/LifeBar40Lost.png";
constexpr const char* kLifeBar40Path = "Assets/Sprites/HUD/Player/LifeBar40.png";
constexpr const char* kLifeBarLostPath = "Assets/Sprites/HUD/Player/LifeBarLost.png";
constexpr const char* kLifeBar30Path = "Assets/Sprites/HUD/Player/LifeBar30.png";
constexpr const char* kHealSheetPath = "Assets/Sprites/HUD/Player/HealBar/HealSheet.png";
constexpr const char* kVignettePath = "Assets/Sprites/HUD/Player/vignette.png";

// One texture pixel covers three canvas pixels, so a ghost that drains by one texture pixel moves
// three pixels on the canvas.
constexpr float kHudScale = 3.f;
const sf::Vector2f kLifeContainerPosition{25.f, 25.f};
const std::array<sf::Vector2f, kLifeSectionCount> kSectionPosition{{{235.f, 61.f}, {394.f, 61.f}, {514.f, 61.f}}};
const sf::Vector2f kHealBarPosition{247.f, 175.f};

// Section limits in percent of max life: section 0 up to 40, section 1 from
// 41 (empty) to 70 (full), section 2 from 71 (empty) to 100 (full).
constexpr int kSection0Top = 40;
// With a max life of 100 no whole life value falls between 40 and 41: 40 fills section 0, and 41
// leaves section 1 at width 0.
constexpr int kSection1Start = 41;
constexpr int kSection2Start = 71;
constexpr int kThirtySpan = 29;  // 100 - 71 and 70 - 41
constexpr int kPercent = 100;

// Heal bar sheet: 27 x 26 frames, 10 per second, each clip plays once.
const sf::Vector2i kHealFrameSize{27, 26};
constexpr unsigned kHealFrameRate = 10;
struct HealClipDesc {
    unsigned frames;
    sf::Vector2i firstFrame;
};
// Indexed by the number ChooseHealClip returns, so the order of the rows must match it. Clip 0 is
// a single frame, the same one clip 1 starts on.
const std::array<HealClipDesc, kHealClipCount> kHealClips{{
    {1, {0, 0}},    // all owned potions held
    {8, {0, 0}},    // owns 1, holds 0
    {5, {0, 26}},   // owns 2, holds 1
    {8, {0, 52}},   // owns 2, holds 0
    {5, {0, 78}},   // owns 3, holds 2
    {8, {0, 104}},  // owns 3, holds 1
    {8, {0, 130}},  // owns 3, holds 0
}};

// Same red, green and blue as the white that TriggerDamageFlash sets, so the two ends of the fade
// differ in alpha alone.
const sf::Color kVignetteClear(255, 255, 255, 0);

// The clips point at healBar inside this object, and the sprites point at the textures held here.
// A Hud must therefore stay at the address where it was built; LoadHud constructs it in place.
struct Hud {
    core::ScreenCanvas canvas;
    // What the canvas holds: it is drawn again only when this frame's list
    // differs (most frames nothing on the HUD moves).
    core::DrawList frameList;
    std::vector<std::uint64_t> canvasFingerprint;
    bool isCanvasCurrent = false;
    int canvasDrawCount = 0;

    std::unique_ptr<sf::Texture> containerTexture;
    std::unique_ptr<sf::Texture> bar40LostTexture;
    std::unique_ptr<sf::Texture> bar40Texture;
    std::unique_ptr<sf::Texture> barLostTexture;
    std::unique_ptr<sf::Texture> bar30Texture;
    sf::Sprite lifeContainer;
    std::array<sf::Sprite, kLifeSectionCount> lifeLost;
    std::array<sf::Sprite, kLifeSectionCount> lifeFill;
    LifeBarRects bar;

    std::unique_ptr<sf::Texture> healTexture;
    sf::Sprite healBar;
    std::array<core::AnimClip, kHealClipCount> healClips{};
    int currentHealClip = 0;

    std::unique_ptr<sf::Texture> vignetteTexture;
    sf::Sprite vignette;
    float vignettePhase = 0.f;  // radians
    bool isDamageFlashing = false;

    bool* panelFlag = nullptr;
};

std::optional<Hud> hud;

sf::Vector2i TextureSize(const std::unique_ptr<sf::Texture>& texture)
{
    // Without a picture the size is 0 x 0, and ComputeLifeFills then yields rectangles of width 0.
    if (!texture)
        return {0, 0};
    return {static_cast<int>(texture->getSize().x), static_cast<int>(texture->getSize().y)};
}

// whole part of W x numerator / denominator, or nullopt when negative
std::optional<int> ShareWidth(int width, std::int64_t numerator, std::int64_t denominator)
{
    // A max life of 0 makes the denominator 0 and a negative life makes the numerator negative;
    // SectionRect turns both into an empty rectangle.
    if (denominator <= 0 || numerator < 0)
        return std::nullopt;
    // Multiplying in 64 bits before dividing keeps the fraction: life 25 of 100 in section 0 with
    // an 80 px picture gives 80 x 2500 / 4000 = 50, where dividing first would give 0.
    return static_cast<int>(static_cast<std::int64_t>(width) * numerator / denominator);
}

sf::IntRect SectionRect(std::optional<int> width, int height)
{
    if (!width)
        return {0, 0, 0, 0};
    return {0, 0, *width, height};
}

void CreateHealBar(Hud& h)
{
    h.healTexture = core::LoadTexture(kHealSheetPath);
    core::CreateSprite(h.healBar, h.healTexture.get(), kHealBarPosition,
                       {0, 0, kHealFrameSize.x, kHealFrameSize.y}, {0.f, 0.f}, {kHudScale, kHudScale});
    const sf::Vector2u sheetSize = h.healTexture ? h.healTexture->getSize() : sf::Vector2u(0u, 0u);
    for (int c = 0; c < kHealClipCount; ++c) {
        core::AnimClip& clip = h.healClips[c];
        clip = core::AnimClip{};
        // The clips all drive this one sprite, so only the current clip may be advanced.
        clip.sprite = &h.healBar;
        clip.textureSize = sheetSize;
        clip.frameCount = kHealClips[c].frames;
        clip.frameRate = kHealFrameRate;
        clip.frameRect = {kHealClips[c].firstFrame.x, kHealClips[c].firstFrame.y, kHealFrameSize.x,
                          kHealFrameSize.y};
        clip.isLooping = false;
    }
    h.currentHealClip = 0;
}

void CreateLifeBar(Hud& h)
{
    h.bar = LifeBarRects{};
    h.bar.maxLife = kMaxLife;
    h.bar40LostTexture = core::LoadTexture(kLifeBar40LostPath);
    h.bar40Texture = core::LoadTexture(kLifeBar40Path);
    h.barLostTexture = core::LoadTexture(kLifeBarLostPath);
    h.bar30Texture = core::LoadTexture(kLifeBar30Path);
    h.containerTexture = core::LoadTexture(kLifeContainerPath);
    h.bar.size40 = TextureSize(h.bar40Texture);
    h.bar.size30 = TextureSize(h.bar30Texture);

    const sf::Vector2f scale(kHudScale, kHudScale);
    // Sections 1 and 2 share one pair of pictures and differ only in position and rectangle.
    const sf::Texture* lostTextures[kLifeSectionCount] = {h.bar40LostTexture.get(), h.barLostTexture.get(),
                                                          h.barLostTexture.get()};
    const sf::Texture* fillTextures[kLifeSectionCount] = {h.bar40Texture.get(), h.bar30Texture.get(),
                                                          h.bar30Texture.get()};
    for (int k = 0; k < kLifeSectionCount; ++k) {
        h.bar.lost[k] = core::CreateSprite(h.lifeLost[k], lostTextures[k], kSectionPosition[k], {}, {0.f, 0.f}, scale);
        h.bar.fill[k] = core::CreateSprite(h.lifeFill[k], fillTextures[k], kSectionPosition[k], {}, {0.f, 0.f}, scale);
        // A section without its picture starts at width 0, whatever rectangle CreateSprite
        // returned.
        if (lostTextures[k] == nullptr)
            h.bar.lost[k] = {};
        if (fillTextures[k] == nullptr)
            h.bar.fill[k] = {};
    }
    core::CreateSprite(h.lifeContainer, h.containerTexture.get(), kLifeContainerPosition, {}, {0.f, 0.f}, scale);
    h.bar.lostTimer = core::Timer{0.f, kLostGhostDelay};
}

void ApplyBarRects(Hud& h)
{
    for (int k = 0; k < kLifeSectionCount; ++k) {
        h.lifeLost[k].setTextureRect(h.bar.lost[k]);
        h.lifeFill[k].setTextureRect(h.bar.fill[k]);
    }
}

void SwitchHealClip(Hud& h, int owned, int held)
{
    const int chosen = ChooseHealClip(owned, held, h.currentHealClip);
    if (chosen == h.currentHealClip)
        return;
    // Back to "full" with two or three owned keeps the old clip where it was.
    const bool keepOld = chosen == 0 && (owned == 2 || owned == 3);
    // The clip being left is rewound so that it plays from its first frame when chosen again. In
    // the kept case, say three owned and held going from 2 to 3, clip 4 stays at the frame it
    // reached and resumes there later.
    if (!keepOld)
        core::RestartClip(h.healClips[h.currentHealClip]);
    h.currentHealClip = chosen;
}

constexpr float kPulsePeriod = 3.14159265f;  // radians: |sin| repeats every pi
constexpr float kHalf = 0.5f;

// the low-life pulse |sin(phase)| peaks at phase = pi/2 + k pi; this counts
// the peaks passed, so the heartbeat lands on the vignette's darkest moment
float PulsePeakCount(float phase) { return std::floor(phase / kPulsePeriod - kHalf); }

}  // namespace

// Compares life x 100 with each limit x maxLife, so no percentage is rounded. Life 85 of 100 gives
// 8500, which passes 7100: sections 0 and 1 are full and section 2 shows 1400 / 2900 of its width,
// 14 px of a 30 px picture.
std::array<sf::IntRect, kLifeSectionCount> ComputeLifeFills(int life, int maxLife, sf::Vector2i size40,
                                                            sf::Vector2i size30)
{
    std::array<sf::IntRect, kLifeSectionCount> fill{};
    const sf::IntRect full40(0, 0, size40.x, size40.y);
    const sf::IntRect full30(0, 0, size30.x, size30.y);
    const std::int64_t m = maxLife;
    const std::int64_t lifePercent = static_cast<std::int64_t>(life) * kPercent;

    if (lifePercent >= kSection2Start * m) {
        fill[0] = full40;
        fill[1] = full30;
        fill[2] = SectionRect(ShareWidth(size30.x, lifePercent - kSection2Start * m, kThirtySpan * m), size30.y);
    } else if (lifePercent >= kSection1Start * m) {
        fill[0] = full40;
        fill[2] = {0, 0, 0, size30.y};
        fill[1] = SectionRect(ShareWidth(size30.x, lifePercent - kSection1Start * m, kThirtySpan * m), size30.y);
    } else {
        fill[1] = {0, 0, 0, size30.y};
        fill[2] = {0, 0, 0, size30.y};
        fill[0] = SectionRect(ShareWidth(size40.x, lifePercent, kSection0Top * m), size40.y);
    }
    // Life above the maximum would ask for more than the picture holds (120 of 100 gives 4900 /
    // 2900 of section 2), so the full rectangle replaces the share.
    if (life >= maxLife)
        fill[2] = full30;
    return fill;
}

// The ghosts are compared with the fills of the previous call, because the new fills are computed
// last; a hit thus starts its ghost's delay one call later. The delay counts seconds through dt,
// while the drain counts calls.
void StepLifeBar(LifeBarRects& bar, int life, float dt)
{
    // Ghosts, right section first. A loss (ghost wider than its fill) drains
    // only once the section to its right has drained to nothing; a gain
    // (ghost narrower, hidden under the fill) is simply matched once the
    // delay has run out.
    for (int k = kLifeSectionCount - 1; k >= 0; --k) {
        const int lost = bar.lost[k].width;
        const int fill = bar.fill[k].width;
        if (lost == fill)
            continue;
        bar.lostTimer.Advance(dt);  // one timer for all three: it may advance more than once a frame
        if (!bar.lostTimer.HasRunOut())
            continue;
        const bool isLoss = lost > fill;
        // After a hit from 100 to 60, section 2 has an empty fill and its ghost must reach width 0
        // before the ghost of section 1 may move.
        const bool rightDrained = k == kLifeSectionCount - 1 || bar.lost[k + 1].width == 0;
        if (isLoss && !rightDrained)
            continue;
        bar.lost[k].width -= 1;
        // A loss needs one call per pixel: a ghost of 50 over a fill of 47 takes three. A gain
        // passes this test on its first step, as its ghost is already narrower, and jumps to the
        // fill. The restart gives the next section a delay of its own.
        if (bar.lost[k].width <= fill) {
            bar.lostTimer.Restart();
            bar.lost[k] = bar.fill[k];
        }
    }

    bar.shownLife = life;
    bar.fill = ComputeLifeFills(life, bar.maxLife, bar.size40, bar.size30);
}

// For one to three owned potions, a held count above the owned one gives the full clip and a count
// below 1 the empty one, so odd counts still yield a valid index.
int ChooseHealClip(int owned, int held, int current)
{
    switch (owned) {
    case 1:
        return held >= 1 ? 0 : 1;
    case 2:
        if (held >= 2) return 0;
        return held == 1 ? 2 : 3;
    case 3:
        if (held >= 3) return 0;
        if (held == 2) return 4;
        return held == 1 ? 5 : 6;
    default:
        return current;
    }
}

std::optional<int> LowLifeVignetteAlpha(int shownLife, int maxLife, float phase)
{
    if (maxLife == 0)
        return std::nullopt;
    const float r = static_cast<float>(shownLife) / (kLowLifeShare * static_cast<float>(maxLife));
    if (!(r > 0.f && r <= 1.f))
        return std::nullopt;
    // Life 10 of 100 gives r = 10 / 40 = 0.25 and a strength of 191, so the alpha swings between 0
    // and 191. At exactly 40 the strength is 0, yet that 0 is still a value and keeps UpdateHud in
    // its pulse branch.
    const int strength = static_cast<int>((1.f - r) * 255.f);  // harder the lower the life
    const float pulse = std::fabs(std::sin(phase));
    return static_cast<int>(static_cast<float>(strength) * pulse);
}

void LoadHud(bool* panelFlag)
{
    // Any earlier Hud is destroyed here, so a second load starts with no fingerprint and
    // isCanvasCurrent false, which makes the first DrawHud paint the canvas.
    Hud& h = hud.emplace();
    core::CreateScreenCanvas(h.canvas);
    h.canvas.sprite.setPosition(0.f, 0.f);
    CreateHealBar(h);
    CreateLifeBar(h);
    h.vignetteTexture = core::LoadTexture(kVignettePath);
    core::CreateSprite(h.vignette, h.vignetteTexture.get(), {0.f, 0.f}, {}, {0.f, 0.f}, {1.f, 1.f});
    h.vignettePhase = 0.f;
    h.isDamageFlashing = false;
    objects::CreateMoneyHud();
    h.panelFlag = panelFlag;
}

void CleanupHud()
{
    // Runs even when no Hud is loaded. The boss bars are not released here; CleanupBossBars does
    // that.
    objects::DestroyMoneyHud();
    hud.reset();
}

bool IsHudLoaded() { return hud.has_value(); }

void UpdateHud(float dt, sf::Vector2f viewCentre, sf::Vector2f viewSize, int life, int potions)
{
    if (!hud)
        return;
    Hud& h = *hud;

    // the canvas covers the view exactly; the negative y scale shows it upright
    h.canvas.sprite.setPosition(viewCentre);
    h.canvas.sprite.setScale(viewSize.x / core::kDesignWidth, -viewSize.y / core::kDesignHeight);

    // The current clip takes its step before a possible switch, so a newly chosen clip is first
    // advanced on the next frame.
    core::UpdateAnimation(h.healClips[h.currentHealClip], dt);
    SwitchHealClip(h, player::GetSaveData().potionCount, potions);

    StepLifeBar(h.bar, life, dt);
    ApplyBarRects(h);

    UpdateBossBars(dt);

    // Taken before the phase moves, so the counts differ when this frame crosses a peak: from
    // phase 1.5 to 1.6 the count goes from -1 to 0 and the heartbeat plays. The phase also runs
    // while life is high, so a pulse can begin anywhere in its swing.
    const float beatBefore = PulsePeakCount(h.vignettePhase);
    h.vignettePhase += kVignettePulseSpeed * dt;
    if (std::optional<int> alpha = LowLifeVignetteAlpha(h.bar.shownLife, h.bar.maxLife, h.vignettePhase)) {
        if (PulsePeakCount(h.vignettePhase) != beatBefore) core::PlayEffect(core::Effect::HEARTBEAT);
        h.vignette.setColor(sf::Color(255, 255, 255, static_cast<std::uint8_t>(*alpha)));
    } else if (h.isDamageFlashing) {
        // The pulse branch comes first and sets the colour itself, so at low life it overwrites a
        // hurt flash. A true result from the fade clears the flag.
        h.isDamageFlashing = !core::FadeSpriteColor(h.vignette, kVignetteClear, dt, kVignetteFadeRate);
    } else {
        h.vignette.setColor(kVignetteClear);
    }
}

void DrawHud(sf::RenderTarget& window)
{
    if (!hud)
        return;
    Hud& h = *hud;
    core::DrawList& list = h.frameList;
    list.Clear();
    // The vignette lies under the bars and the money: it reddens the edges of
    // the picture, never the HUD's own colours. Fully transparent it changes
    // no pixel, so it is left out.
    if (h.vignette.getColor().a != 0)
        list.Add(h.vignette);
    list.Add(h.lifeContainer);
    for (int k = 0; k < kLifeSectionCount; ++k) {
        // The ghost goes in before its fill, so the fill covers it and only the lost part shows.
        list.Add(h.lifeLost[k]);
        list.Add(h.lifeFill[k]);
    }
    CollectBossBars(list);
    list.Add(h.healBar);
    objects::CollectMoneyHud(list);
    // The canvas sprite is not in the list, so a moving camera changes where the canvas is laid
    // without causing a repaint.
    if (!h.isCanvasCurrent || list.Fingerprint() != h.canvasFingerprint) {
        sf::RenderTexture* canvas = core::BeginScreenCanvas(h.canvas);
        if (canvas == nullptr)
            return;
        list.DrawTo(*canvas);
        // Recorded only after the drawing. If BeginScreenCanvas gives no target, the old record
        // stays, and a list that still differs asks for a repaint again next frame.
        h.canvasFingerprint = list.Fingerprint();
        h.isCanvasCurrent = true;
        ++h.canvasDrawCount;
    }
    window.draw(h.canvas.sprite);
}

void TriggerDamageFlash()
{
    if (!hud)
        return;
    hud->vignette.setColor(sf::Color::White);
    hud->isDamageFlashing = true;
}

const LifeBarRects& GetLifeBar()
{
    // Gives callers something to refer to while no HUD is loaded. A reference to the real bar is
    // valid only until CleanupHud or the next LoadHud.
    static const LifeBarRects kEmpty{};
    return hud ? hud->bar : kEmpty;
}

int GetShownLife() { return hud ? hud->bar.shownLife : 0; }
int GetCurrentHealClip() { return hud ? hud->currentHealClip : 0; }
// Needs a loaded HUD and an index from 0 to kHealClipCount - 1; unlike the getters around it, it
// has no fallback.
const core::AnimClip& GetHealClip(int index) { return hud->healClips[static_cast<std::size_t>(index)]; }
sf::Color GetVignetteColor() { return hud ? hud->vignette.getColor() : kVignetteClear; }
bool IsDamageFlashing() { return hud && hud->isDamageFlashing; }
const sf::Sprite* GetHudCanvasSprite() { return hud ? &hud->canvas.sprite : nullptr; }
int GetHudCanvasDrawCount() { return hud ? hud->canvasDrawCount : 0; }

void InvalidateHudCanvas()
{
    // The fingerprint describes what was drawn, not whether the texture still holds it, so a
    // separate flag has to force the repaint.
    if (hud)
        hud->isCanvasCurrent = false;
}
bool* GetPanelFlag() { return hud ? hud->panelFlag : nullptr; }

}  // namespace hud
