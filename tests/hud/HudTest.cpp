// The player HUD: life sections at their limits, the ghost of a loss, the
// heal bar's choice, the vignette's pulse and flash, the canvas over the view.

#include <algorithm>

#include <gtest/gtest.h>

#include "hud/Hud.hpp"
#include "player/Save.hpp"

namespace {

constexpr float kDt = 1.f / 60.f;
// Section 0 holds 40 life in 52 x 9 texture pixels; sections 1 and 2 hold 30 life each and share
// the 39 x 9 size.
const sf::Vector2i kSize40{52, 9};
const sf::Vector2i kSize30{39, 9};

TEST(LifeSections, WidthsAtTheSectionLimits)
{
    struct Case {
        int life;
        int w0, w1, w2;
    };
    // Widths are cut down to whole pixels, not rounded. Section 0 fills by life / 40: life 1 gives
    // 52 x 1 / 40 = 1.3, so 1. Sections 1 and 2 count from their first life point, 41 and 71, and
    // divide by 29, so that point itself still shows nothing and the thirtieth fills the section.
    const Case cases[] = {
        {100, 52, 39, 39},
        {99, 52, 39, 37},  // 39 x 28 / 29 = 37.6
        {75, 52, 39, 5},   // 39 x 4 / 29 = 5.4
        {71, 52, 39, 0},   // section 2 starts empty
        {70, 52, 39, 0},   // 39 x 29 / 29: section 1 full
        {69, 52, 37, 0},
        {41, 52, 0, 0},    // section 1 starts empty
        {40, 52, 0, 0},
        {20, 26, 0, 0},    // half of section 0
        {1, 1, 0, 0},
        {0, 0, 0, 0},
        {120, 52, 39, 39},  // above max: full, never wider
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.life);
        const auto fill = hud::ComputeLifeFills(c.life, hud::kMaxLife, kSize40, kSize30);
        EXPECT_EQ(fill[0].width, c.w0);
        EXPECT_EQ(fill[1].width, c.w1);
        EXPECT_EQ(fill[2].width, c.w2);
        // The height stays 9 even at life 0, where the width is 0. Only a negative share collapses
        // the whole rectangle, height included.
        EXPECT_EQ(fill[0].height, kSize40.y);
    }
    // a negative share is an empty rectangle, not a negative width
    EXPECT_EQ(hud::ComputeLifeFills(-5, hud::kMaxLife, kSize40, kSize30)[0], sf::IntRect(0, 0, 0, 0));
}

// A bar at rest at full life: the ghost equals the fill, so the first loss given to StepLifeBar is
// the only thing that can part them. The bar carries its own section sizes, as StepLifeBar is
// passed none.
hud::LifeBarRects FullBar()
{
    hud::LifeBarRects bar;
    bar.size40 = kSize40;
    bar.size30 = kSize30;
    bar.fill = hud::ComputeLifeFills(100, hud::kMaxLife, kSize40, kSize30);
    bar.lost = bar.fill;
    return bar;
}

TEST(LifeGhost, ALossStaysHalfASecondThenDrainsOnePixelPerFrame)
{
    hud::LifeBarRects bar = FullBar();
    hud::StepLifeBar(bar, 75, kDt);  // the hit
    EXPECT_EQ(bar.fill[2].width, 5);
    EXPECT_EQ(bar.lost[2].width, 39);
    EXPECT_EQ(bar.shownLife, 75);

    // Counts the steps after the hit, including the one that takes the first pixel. At 1/60 s a
    // step the half second is 30 steps; 31 is allowed because summed float steps may fall just
    // short of 0.5. The cap of 100 ends the loop if the ghost never moves.
    int frames = 0;
    while (bar.lost[2].width == 39 && frames < 100) {
        hud::StepLifeBar(bar, 75, kDt);
        ++frames;
    }
    EXPECT_GE(frames, 30);  // 0.5 s
    EXPECT_LE(frames, 31);
    EXPECT_EQ(bar.lost[2].width, 38);

    // Starts at 1 because the loop above already took the pixel from 39 to 38. The 33 steps from
    // 38 to 5 bring it to 34.
    int drain = 1;
    while (bar.lost[2].width != bar.fill[2].width && drain < 100) {
        hud::StepLifeBar(bar, 75, kDt);
        ++drain;
    }
    EXPECT_EQ(drain, 39 - 5);  // one texture pixel per frame
    EXPECT_EQ(bar.lost[2], bar.fill[2]);
    EXPECT_EQ(bar.lost[1].width, 39);  // the other sections never moved
}

TEST(LifeGhost, ALossAcrossSectionsDrainsTheRightmostFirst)
{
    hud::LifeBarRects bar = FullBar();
    hud::StepLifeBar(bar, 50, kDt);
    EXPECT_EQ(bar.fill[2].width, 0);
    EXPECT_EQ(bar.fill[1].width, 12);  // 39 x 9 / 29
    // Of these 40 steps about 30 are the wait, so roughly 10 pixels of section 2 are gone: the
    // ghost must be somewhere between full and empty.
    for (int i = 0; i < 40; ++i)
        hud::StepLifeBar(bar, 50, kDt);
    // 0.5 s in, section 2's ghost drains while section 1's waits for it
    EXPECT_LT(bar.lost[2].width, 39);
    EXPECT_GT(bar.lost[2].width, 0);
    EXPECT_EQ(bar.lost[1].width, 39);
    for (int i = 0; i < 200; ++i)
        hud::StepLifeBar(bar, 50, kDt);
    EXPECT_EQ(bar.lost[2], bar.fill[2]);
    EXPECT_EQ(bar.lost[1], bar.fill[1]);
}

TEST(LifeGhost, APotionNeverShowsAGhostAndMatchesAfterHalfASecond)
{
    hud::LifeBarRects bar = FullBar();
    // Life 35 is set up directly, with the ghost equal to the fill, so no earlier loss is still
    // draining when the potion comes. Section 0 is 52 x 35 / 40 = 45 wide and section 1 is empty.
    bar.fill = hud::ComputeLifeFills(35, hud::kMaxLife, kSize40, kSize30);
    bar.lost = bar.fill;
    // This step makes 35 the shown life, so the next one is seen as a gain from 35 and not as a
    // change from the struct's starting value.
    hud::StepLifeBar(bar, 35, kDt);

    hud::StepLifeBar(bar, 70, kDt);  // the potion: 35 -> 70
    // 45 frames are 0.75 s, well past the half second after which the ghost has to match. The
    // width is checked before each step, so the frame of the potion itself is covered too.
    for (int frame = 0; frame < 45; ++frame) {
        for (int k = 0; k < 3; ++k)
            EXPECT_LE(bar.lost[k].width, bar.fill[k].width) << "ghost wider than the fill in section " << k;
        hud::StepLifeBar(bar, 70, kDt);
    }
    EXPECT_EQ(bar.lost[0], bar.fill[0]);
    EXPECT_EQ(bar.lost[1], bar.fill[1]);
    EXPECT_EQ(bar.lost[2], bar.fill[2]);
}

TEST(HealBar, ClipByPotionsOwnedAndHeld)
{
    struct Case {
        int owned, held, current, clip;
    };
    // Holding as many potions as are owned, or more, gives clip 0. Below that each owned count has
    // its own run of clips: 1 for one owned, 2 and 3 for two, 4 to 6 for three, rising as fewer
    // are held; a negative held count acts as none. In the rows for one to three owned, the
    // current clip differs from the expected one, so merely keeping it would fail.
    const Case cases[] = {
        {1, 1, 3, 0}, {1, 0, 0, 1}, {1, 5, 1, 0}, {2, 2, 3, 0}, {2, 1, 0, 2}, {2, 0, 0, 3}, {2, -1, 0, 3},
        {3, 3, 6, 0}, {3, 2, 0, 4}, {3, 1, 0, 5}, {3, 0, 0, 6},
        {0, 0, 4, 4},  // any other owned count keeps the clip
        {4, 1, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "owned " << c.owned << " held " << c.held);
        EXPECT_EQ(hud::ChooseHealClip(c.owned, c.held, c.current), c.clip);
    }
}

TEST(Vignette, LowLifePulseStrengthAndClearAbove40)
{
    // Samples 0 to 3.99 s in steps of 0.01 s, which passes the top of the beat at about 1.57 s. No
    // sample need land exactly on the top, hence the one-step tolerance in the checks below.
    auto peak = [](int life) {
        int best = 0;
        for (int i = 0; i < 400; ++i) {
            const std::optional<int> a = hud::LowLifeVignetteAlpha(life, hud::kMaxLife, 0.01f * i);
            EXPECT_TRUE(a.has_value());
            best = std::max(best, a.value_or(0));
        }
        return best;
    };
    constexpr float kHalfPi = 1.5707964f;  // the top of the beat
    // The strength grows as life falls below 40: at 30 it is 1 - 30 / 40 = 0.25, and 255 x 0.25 =
    // 63.75 is cut to 63. At 10 it is 0.75, giving 191.
    EXPECT_EQ(hud::LowLifeVignetteAlpha(30, hud::kMaxLife, kHalfPi), 63);
    EXPECT_EQ(hud::LowLifeVignetteAlpha(10, hud::kMaxLife, kHalfPi), 191);
    EXPECT_GE(peak(30), 62);
    EXPECT_LE(peak(30), 63);
    EXPECT_GE(peak(10), 190);
    EXPECT_LE(peak(10), 191);
    EXPECT_EQ(hud::LowLifeVignetteAlpha(30, hud::kMaxLife, 0.f), 0);  // the beat starts clear
    // No value means that there is no pulse at all, which is different from a pulse whose alpha is
    // 0 at this moment. Life 41, a dead hero and a maximum of 0 give no value, while life 40 still
    // gives 0.
    EXPECT_FALSE(hud::LowLifeVignetteAlpha(41, hud::kMaxLife, 1.f).has_value());
    EXPECT_FALSE(hud::LowLifeVignetteAlpha(0, hud::kMaxLife, 1.f).has_value());
    EXPECT_FALSE(hud::LowLifeVignetteAlpha(20, 0, 1.f).has_value());
    EXPECT_EQ(hud::LowLifeVignetteAlpha(40, hud::kMaxLife, 1.f), 0);  // r = 1: no strength left
}

class HudModuleTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The owned count that the heal bar compares the held potions with: with 3 here, an update
        // with 3 held shows the full clip. The tests below rely on it.
        player::GetSaveData().potionCount = 3;
        hud::LoadHud(&panelOpen);
    }
    // The HUD keeps the pointer to panelOpen, so it is cleaned up here, while the fixture that
    // owns the flag still exists.
    void TearDown() override { hud::CleanupHud(); }
    bool panelOpen = false;
};

TEST_F(HudModuleTest, CanvasCoversTheViewAtAnyZoom)
{
    hud::UpdateHud(kDt, {5000.f, 700.f}, {3840.f, 2160.f}, 100, 3);
    const sf::Sprite* canvas = hud::GetHudCanvasSprite();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->getPosition(), sf::Vector2f(5000.f, 700.f));
    // The view is 3840 wide and the canvas 1920, so the scale is 2. The y scale is negative
    // because the canvas is drawn flipped; the global bounds still report a positive height.
    EXPECT_FLOAT_EQ(canvas->getScale().x, 2.f);
    EXPECT_FLOAT_EQ(canvas->getScale().y, -2.f);
    const sf::FloatRect covered = canvas->getGlobalBounds();
    if (covered.width > 0.f) {  // the canvas exists (a GL context was available)
        EXPECT_FLOAT_EQ(covered.left, 5000.f - 1920.f);
        EXPECT_FLOAT_EQ(covered.width, 3840.f);
        EXPECT_FLOAT_EQ(covered.height, 2160.f);
    }
    EXPECT_EQ(hud::GetPanelFlag(), &panelOpen);
}

TEST_F(HudModuleTest, HeldPotionsPickTheClipWhichPlaysOnceAndRests)
{
    hud::UpdateHud(kDt, {0.f, 0.f}, {1920.f, 1080.f}, 100, 1);  // owns 3, holds 1
    EXPECT_EQ(hud::GetCurrentHealClip(), 5);
    for (int i = 0; i < 120; ++i)
        hud::UpdateHud(kDt, {0.f, 0.f}, {1920.f, 1080.f}, 100, 1);
    const core::AnimClip& clip = hud::GetHealClip(5);
    EXPECT_TRUE(clip.isFinished);
    EXPECT_EQ(clip.currentFrame, 7u);  // stays on its last frame

    // refilled at a statue: back to "full", and clip 5 is left where it was
    hud::UpdateHud(kDt, {0.f, 0.f}, {1920.f, 1080.f}, 100, 3);
    EXPECT_EQ(hud::GetCurrentHealClip(), 0);
    EXPECT_TRUE(hud::GetHealClip(5).isFinished);
}

TEST_F(HudModuleTest, HurtFlashFadesOutAboveLowLife)
{
    // Life 80 is above the low life range, so there is no pulse and the vignette's alpha comes
    // from the flash alone.
    hud::UpdateHud(kDt, {0.f, 0.f}, {1920.f, 1080.f}, 80, 3);
    EXPECT_EQ(hud::GetVignetteColor().a, 0);
    hud::TriggerDamageFlash();
    EXPECT_EQ(hud::GetVignetteColor(), sf::Color::White);
    hud::UpdateHud(kDt, {0.f, 0.f}, {1920.f, 1080.f}, 80, 3);
    const sf::Uint8 afterOne = hud::GetVignetteColor().a;
    EXPECT_LT(afterOne, 255);
    EXPECT_GT(afterOne, 150);
    for (int i = 0; i < 300 && hud::IsDamageFlashing(); ++i)
        hud::UpdateHud(kDt, {0.f, 0.f}, {1920.f, 1080.f}, 80, 3);
    EXPECT_FALSE(hud::IsDamageFlashing());
    EXPECT_EQ(hud::GetVignetteColor().a, 0);
    EXPECT_EQ(hud::GetShownLife(), 80);
}

TEST_F(HudModuleTest, LowLifeBeatsEvenAfterAHit)
{
    hud::TriggerDamageFlash();
    int highest = 0;
    // 120 frames are 2 s, longer than the 1.57 s the pulse needs from clear to its top. At life 30
    // that top is 63, so a flash starting at 255 would break the upper bound if it were shown.
    for (int i = 0; i < 120; ++i) {
        hud::UpdateHud(kDt, {0.f, 0.f}, {1920.f, 1080.f}, 30, 3);
        highest = std::max<int>(highest, hud::GetVignetteColor().a);
    }
    EXPECT_LE(highest, 63);  // the pulse rules at low life
    EXPECT_GT(highest, 50);
}

// The hurt flash reddens the picture's edges but never the HUD: every pixel the
// HUD covers fully looks the same with and without the flash.
TEST_F(HudModuleTest, HurtFlashLeavesTheHudItsOwnColours)
{
    sf::RenderTexture screen;
    ASSERT_TRUE(screen.create(1920, 1080));
    const sf::Vector2f centre{960.f, 540.f};  // the render texture's own default view
    auto shoot = [&](sf::Color background) {
        // A time step of 0 keeps animations and the flash from advancing, so the three shots
        // differ only in the background and the flash.
        hud::UpdateHud(0.f, centre, {1920.f, 1080.f}, 80, 3);
        screen.clear(background);
        hud::DrawHud(screen);
        screen.display();
        return screen.getTexture().copyToImage();
    };
    const sf::Image onGrey = shoot(sf::Color(128, 128, 128));
    const sf::Image onBlack = shoot(sf::Color::Black);
    hud::TriggerDamageFlash();
    const sf::Image flashed = shoot(sf::Color(128, 128, 128));
    ASSERT_TRUE(hud::IsDamageFlashing());

    int hudPixels = 0;
    int tintedHudPixels = 0;
    int tintedElsewhere = 0;
    for (unsigned y = 0; y < 1080; y += 2) {
        for (unsigned x = 0; x < 1920; x += 2) {
            const sf::Color plain = onGrey.getPixel(x, y);
            // A see-through pixel takes on the background and so differs between the grey and
            // black shots; it counts as elsewhere, since the flash may rightly show through it.
            // Pixels that match either background colour are left out of the HUD count as well.
            const bool isHud = plain == onBlack.getPixel(x, y) && plain != sf::Color(128, 128, 128) &&
                               plain != sf::Color::Black;  // opaque: the background does not show through
            const bool changed = flashed.getPixel(x, y) != plain;
            if (isHud) {
                ++hudPixels;
                tintedHudPixels += changed ? 1 : 0;
            } else {
                tintedElsewhere += changed ? 1 : 0;
            }
        }
    }
    // Without these two minimum counts the last check would also pass on a HUD that drew nothing
    // or a flash that never showed.
    EXPECT_GT(hudPixels, 1000) << "the bars, the heart and the money were drawn";
    EXPECT_GT(tintedElsewhere, 1000) << "the flash shows around the HUD";
    EXPECT_EQ(tintedHudPixels, 0) << "of " << hudPixels << " HUD pixels";
}

}  // namespace
