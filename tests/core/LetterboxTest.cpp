// The 1920 x 1080 picture in windows of other shapes: the viewport of the
// bars, the window size chosen for a desktop, and window pixels mapped back
// to design pixels (what makes a click land on the button drawn there).

#include <gtest/gtest.h>

#include "core/Letterbox.hpp"

namespace {

void ExpectRect(const sf::FloatRect& got, const sf::FloatRect& want) {
    EXPECT_NEAR(got.left, want.left, 1e-4f);
    EXPECT_NEAR(got.top, want.top, 1e-4f);
    EXPECT_NEAR(got.width, want.width, 1e-4f);
    EXPECT_NEAR(got.height, want.height, 1e-4f);
}

TEST(Letterbox, BarsOnTheFreeSides) {
    struct Case {
        sf::Vector2u window;
        sf::FloatRect viewport;
    };
    const Case cases[] = {
        {{1920, 1080}, {0.f, 0.f, 1.f, 1.f}},
        {{1280, 720}, {0.f, 0.f, 1.f, 1.f}},
        {{1600, 1200}, {0.f, 0.125f, 1.f, 0.75f}},              // 4:3: 150 px above and below
        {{1920, 1200}, {0.f, 0.05f, 1.f, 0.9f}},                // 16:10
        {{2560, 1080}, {0.125f, 0.f, 0.75f, 1.f}},              // 21:9: bars left and right
        {{0, 0}, {0.f, 0.f, 1.f, 1.f}},                         // a minimised window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
        ExpectRect(core::ComputeLetterbox(c.window), c.viewport);
    }
}

TEST(Letterbox, WindowFitsTheDesktopAt16By9) {
    struct Case {
        sf::Vector2u desktop, window;
    };
    const Case cases[] = {
        {{1920, 1080}, {1920, 1080}}, {{2560, 1440}, {1920, 1080}}, {{1920, 1200}, {1920, 1080}},
        {{1366, 768}, {1365, 768}},   {{1600, 900}, {1600, 900}},   {{1280, 1024}, {1280, 720}},
        {{1024, 768}, {1024, 576}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.desktop.x << "x" << c.desktop.y);
        const sf::Vector2u got = core::FitWindowSize(c.desktop);
        EXPECT_EQ(got, c.window);
        EXPECT_LE(got.x, c.desktop.x);
        EXPECT_LE(got.y, c.desktop.y);
    }
}

TEST(Letterbox, WindowPixelsMapToDesignPixels) {
    struct Case {
        sf::Vector2u window;
        sf::Vector2i pixel, design;
    };
    const Case cases[] = {
        {{1920, 1080}, {240, 594}, {240, 594}},      // the same window: unchanged
        {{1365, 768}, {0, 0}, {0, 0}},
        {{1365, 768}, {1364, 767}, {1919, 1079}},    // the last pixel is the last design pixel
        {{1365, 768}, {170, 422}, {239, 594}},       // PLAY on a 1366 x 768 laptop
        {{1600, 1200}, {200, 802}, {240, 783}},      // CREDITS under a 150 px bar
        {{1600, 1200}, {200, 60}, {240, -108}},      // in the bar: above the picture
        {{2560, 1080}, {320, 540}, {0, 540}},        // the left edge of a 21:9 picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y << " at " << c.pixel.x << "," << c.pixel.y);
        EXPECT_EQ(core::WindowPixelToDesign(c.pixel, c.window), c.design);
    }
}

TEST(Letterbox, ViewsTakeTheCurrentBars) {
    core::SetWindowSize({1600, 1200});
    EXPECT_TRUE(core::IsLetterboxed());
    ExpectRect(core::Letterboxed(sf::View({0.f, 0.f, 640.f, 360.f})).getViewport(), {0.f, 0.125f, 1.f, 0.75f});
    const sf::View design = core::DesignView();
    EXPECT_EQ(design.getSize(), sf::Vector2f(1920.f, 1080.f));
    EXPECT_EQ(design.getCenter(), sf::Vector2f(960.f, 540.f));
    core::SetWindowSize({1920, 1080});
    EXPECT_FALSE(core::IsLetterboxed());
    ExpectRect(core::DesignView().getViewport(), {0.f, 0.f, 1.f, 1.f});
}

}  // namespace
