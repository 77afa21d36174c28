/*
 * Calls the core functions that set up sprites, buttons, texts, sliders and screen canvases, then
 * reads the resulting SFML state back. Plain white textures of known size let the expected origins
 * and rectangles be worked out by hand, while the label tests measure text in a font from the
 * built Assets. Mouse input for the slider comes from core's shared scripted state, which the
 * fixture sets up and hands back around each test. The canvas tests go further and draw into an
 * off-screen target to compare pixels. Since SFML sprites only point at their textures, each
 * texture here has to outlive the objects using it.
 */
#include "core/Factories.hpp"

#include "core/Input.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Returned by value, so callers take the address only once the texture sits in its own variable.
// EXPECT is used because ASSERT can't appear in a function that returns a value.
sf::Texture MakeTexture(unsigned width, unsigned height) {
    sf::Image image;
    image.create(width, height, sf::Color::White);
    sf::Texture texture;
    EXPECT_TRUE(texture.loadFromImage(image));
    return texture;
}

std::string FontPath() { return std::string(VK_BINARY_DIR) + "/Assets/Fonts/alagard.ttf"; }

TEST(CreateSprite, ZeroRectangleMeansTheWholeTexture) {
    const sf::Texture texture = MakeTexture(40, 20);
    sf::Sprite sprite;
    // The fifth argument is the origin as a fraction of the rectangle: 0.5 * 40 and 1 * 20 give
    // (20, 20). The scale, including the minus sign that flips the picture, must not enter into
    // it.
    const sf::IntRect used = core::CreateSprite(sprite, &texture, {100.f, 50.f}, {}, {0.5f, 1.f}, {3.f, -3.f});
    EXPECT_EQ(used, sf::IntRect(0, 0, 40, 20));
    EXPECT_EQ(sprite.getTextureRect(), used);
    EXPECT_EQ(sprite.getOrigin(), sf::Vector2f(20.f, 20.f));  // bottom centre, unscaled pixels
    EXPECT_EQ(sprite.getScale(), sf::Vector2f(3.f, -3.f));
    EXPECT_EQ(sprite.getPosition(), sf::Vector2f(100.f, 50.f));
}

TEST(CreateSprite, GivenRectangleIsKeptAndTheOriginFollowsItsSize) {
    const sf::Texture texture = MakeTexture(64, 64);
    sf::Sprite sprite;
    // Left 16, top 32, width 16, height 8. Half the size gives the origin (8, 4); the place of the
    // frame in the texture plays no part, because SFML measures origins from the frame's own
    // corner.
    const sf::IntRect frame(16, 32, 16, 8);
    EXPECT_EQ(core::CreateSprite(sprite, &texture, {}, frame, {0.5f, 0.5f}, {1.f, 1.f}), frame);
    EXPECT_EQ(sprite.getTextureRect(), frame);
    EXPECT_EQ(sprite.getOrigin(), sf::Vector2f(8.f, 4.f));
    // only one of width or height zero is not "the whole texture"
    const sf::IntRect thin(0, 0, 0, 8);
    EXPECT_EQ(core::CreateSprite(sprite, &texture, {}, thin, {0.f, 0.f}, {1.f, 1.f}), thin);
}

TEST(CreateSprite, ReusesTheSlotAndReconfiguresIt) {
    const sf::Texture first = MakeTexture(10, 10);
    const sf::Texture second = MakeTexture(30, 6);
    sf::Sprite sprite;
    core::CreateSprite(sprite, &first, {1.f, 1.f}, {}, {0.f, 0.f}, {1.f, 1.f});
    const sf::Sprite* slot = &sprite;
    // The rectangle must be worked out anew from the second texture. SFML's setTexture keeps an
    // existing rectangle unless told otherwise, so a leftover 10x10 would show here in place of
    // 30x6.
    core::CreateSprite(sprite, &second, {2.f, 2.f}, {}, {1.f, 1.f}, {2.f, 2.f});
    EXPECT_EQ(slot, &sprite);
    EXPECT_EQ(sprite.getTexture(), &second);
    EXPECT_EQ(sprite.getTextureRect(), sf::IntRect(0, 0, 30, 6));
    EXPECT_EQ(sprite.getOrigin(), sf::Vector2f(30.f, 6.f));
}

TEST(CreateSprite, MissingTexturePrintsTheMessageAndLeavesTheSprite) {
    sf::Sprite sprite;
    ::testing::internal::CaptureStdout();
    // The position (5, 5) is passed on purpose: finding (0, 0) afterwards shows that nothing was
    // applied to the sprite. The output is compared whole, including both line breaks.
    const sf::IntRect used = core::CreateSprite(sprite, nullptr, {5.f, 5.f}, {}, {0.5f, 0.5f}, {3.f, 3.f});
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\nerror function CreateSprite : no texture\n");
    EXPECT_EQ(used, sf::IntRect());
    EXPECT_EQ(sprite.getTexture(), nullptr);
    EXPECT_EQ(sprite.getPosition(), sf::Vector2f(0.f, 0.f)) << "unconfigured";
}

TEST(ButtonHover, DarkensWhileHoveredAndRestoresAfter) {
    struct Case {
        // The colours given to the button, followed by those expected while the pointer is over
        // it. The fill loses 75 per channel and the label 100, so 200 becomes 125 and 250 becomes
        // 150, while 74 and 99 stop at 0.
        sf::Color fill, text, hoveredFill, hoveredText;
    };
    const Case cases[] = {
        // the usual menu button: transparent rectangle, white label
        {sf::Color::Transparent, sf::Color::White, sf::Color(0, 0, 0, 0), sf::Color(155, 155, 155, 255)},
        // channels below the darkening amount become 0, never wrap; alpha is kept
        {sf::Color(74, 75, 200, 128), sf::Color(99, 100, 250, 77), sf::Color(0, 0, 125, 128),
         sf::Color(0, 0, 150, 77)},
    };
    for (const Case& c : cases) {
        core::Button button;
        // No font is needed, as only colours and the rectangle are examined.
        core::CreateButton(button, {100.f, 40.f}, nullptr, "X", 30, c.text, c.fill, {200.f, 100.f});
        EXPECT_FALSE(button.isHovered);
        EXPECT_TRUE(core::UpdateButtonHover({160.f, 90.f}, button));  // inside the 150..250 x 80..120 box
        EXPECT_EQ(button.shape.getFillColor(), c.hoveredFill);
        EXPECT_EQ(button.text.getFillColor(), c.hoveredText);
        // One pixel left of the box, so the edge itself is tested and not just some distant point.
        EXPECT_FALSE(core::UpdateButtonHover({149.f, 90.f}, button));
        // The old colour can't be had by adding the amount back: 74 was cut to 0 and would return
        // as 75. The button has to remember its original colours.
        EXPECT_EQ(button.shape.getFillColor(), c.fill);
        EXPECT_EQ(button.text.getFillColor(), c.text);
    }
}

TEST(Buttons, LabelPlacement) {
    const auto font = core::LoadFont(FontPath());
    ASSERT_TRUE(font);
    core::Button centred;
    // The rectangle is centred on the given point, so its origin is half of 288 by 37.8.
    core::CreateButton(centred, {288.f, 37.8f}, font.get(), "SETTINGS", 36, sf::Color::White,
                       sf::Color::Transparent, {240.f, 702.f});
    EXPECT_EQ(centred.shape.getOrigin(), sf::Vector2f(144.f, 18.9f));
    EXPECT_EQ(centred.text.getPosition(), sf::Vector2f(240.f, 702.f));
    // The expected origin is computed from the measured label, so the test doesn't depend on the
    // exact glyph sizes of the font.
    const sf::FloatRect local = centred.text.getLocalBounds();
    EXPECT_FLOAT_EQ(centred.text.getOrigin().x, local.width * 0.5f);
    EXPECT_FLOAT_EQ(centred.text.getOrigin().y, local.height * 0.8f);

    core::Button left;
    core::CreateLeftTextButton(left, {288.f, 37.8f}, font.get(), "SETTINGS", 36, sf::Color::White,
                               sf::Color::Transparent, {240.f, 702.f});
    EXPECT_EQ(left.text.getPosition(), sf::Vector2f(155.f, 702.f));  // 85 px left of the centre
    EXPECT_FLOAT_EQ(left.text.getOrigin().x, 0.f);
    // The vertical fraction is 0.75 here against 0.8 for the centred label, so the two kinds of
    // button are not interchangeable.
    EXPECT_FLOAT_EQ(left.text.getOrigin().y, left.text.getLocalBounds().height * 0.75f);
}

TEST(ButtonSelector, ArrowsFrameTheLabelOrTheRectangle) {
    const auto font = core::LoadFont(FontPath());
    ASSERT_TRUE(font);
    const sf::Texture arrow = MakeTexture(12, 12);
    core::Button button;
    core::CreateLeftTextButton(button, {288.f, 91.8f}, font.get(), "PLAY", 81, sf::Color::White,
                               sf::Color::Transparent, {240.f, 594.f});
    core::ButtonSelector selector;
    core::CreateButtonSelector(selector, &arrow, &arrow, {1.5f, 1.5f}, button);
    EXPECT_TRUE(selector.anchorToText);
    EXPECT_EQ(selector.leftArrow.getScale(), sf::Vector2f(1.5f, 1.5f));
    // Half the width but 0.45 of the height: 12 * 0.45 = 5.4. The origin is in unscaled pixels, so
    // the scale of 1.5 doesn't change it.
    EXPECT_EQ(selector.leftArrow.getOrigin(), sf::Vector2f(6.f, 12.f * 0.45f));
    // Global bounds are used because the arrows are placed on screen, 50 pixels beyond either end
    // of the label as drawn and level with its middle.
    const sf::FloatRect label = button.text.getGlobalBounds();
    EXPECT_FLOAT_EQ(selector.leftArrow.getPosition().x, label.left - 50.f);
    EXPECT_FLOAT_EQ(selector.rightArrow.getPosition().x, label.left + label.width + 50.f);
    EXPECT_FLOAT_EQ(selector.leftArrow.getPosition().y, label.top + label.height * 0.5f);

    // Changing the flag moves nothing by itself; the arrows take their new places in the call that
    // follows.
    selector.anchorToText = false;
    core::PlaceButtonSelector(selector, button);
    // The rectangle runs 144 to each side of x 240, which puts the arrows at 46 and 434.
    EXPECT_FLOAT_EQ(selector.leftArrow.getPosition().x, 96.f - 50.f);   // rectangle 96..384
    EXPECT_FLOAT_EQ(selector.rightArrow.getPosition().x, 384.f + 50.f);
    EXPECT_FLOAT_EQ(selector.rightArrow.getPosition().y, 594.f);
}

TEST(CreateText, OriginFromTheBoundsAndWindows1252) {
    const auto font = core::LoadFont(FontPath());
    ASSERT_TRUE(font);
    sf::Text text;
    // Four single bytes in Windows-1252. These codes have the same numbers in Unicode, which is
    // why 0xE0 is expected back unchanged. Reading them as UTF-8 would not give these four
    // characters.
    core::CreateText(text, font.get(), "\xE0\xE9\xE8\xE7", {10.f, 20.f}, 48, {0.5f, 0.8f}, sf::Color::Red);
    const sf::String shown = text.getString();
    // Stops the test before the string is indexed, in case the conversion gave fewer characters.
    ASSERT_EQ(shown.getSize(), 4u);
    EXPECT_EQ(shown[0], 0xE0u);
    EXPECT_EQ(shown[3], 0xE7u);
    EXPECT_GT(text.getLocalBounds().width, 0.f) << "the font lacks the accented letters";
    EXPECT_EQ(text.getFillColor(), sf::Color::Red);
    EXPECT_EQ(text.getCharacterSize(), 48u);
    // Codes from 0x80 to 0x9F are where the code page departs from Latin-1, so this one proves
    // that a real table is used rather than a plain widening of the byte.
    EXPECT_EQ(core::FromWindows1252("\x80")[0], 0x20ACu);  // the euro sign of the code page

    sf::Text empty;
    // A null font together with an empty string must be accepted and leave the text empty.
    core::CreateText(empty, nullptr, "", {0.f, 0.f}, 30, {0.5f, 0.5f}, sf::Color::White);
    EXPECT_EQ(empty.getString().getSize(), 0u);
}

// Gives each test a slider whose bar runs from x 672 to 1536, so one step of value is 8.64 pixels.
// The mouse is scripted, so the real device has no influence.
class SliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::SetInputSource(core::InputSource::SCRIPTED);
        // The scripted state is shared by the whole program, so a button held by an earlier test
        // has to be cleared before the slider is used.
        core::ResetScriptedInput();
        bar = MakeTexture(864, 24);
        filler = MakeTexture(864, 24);
        knob = MakeTexture(24, 40);
        core::CreateSlider(slider, &bar, &filler, &knob, {672.f, 324.f});
    }
    void TearDown() override {
        // The held button is cleared and the real source put back even when a test fails, so that
        // later tests don't inherit scripted input.
        core::ResetScriptedInput();
        core::SetInputSource(core::InputSource::REAL);
    }
    // Only records the state of the button; the slider notices it at the next DragSlider call.
    void Hold(bool left) { core::scriptedInput.mouseButtons[sf::Mouse::Left] = left; }
    float KnobX() const { return slider.knob.getPosition().x; }

    // Declared before the slider, so the textures are destroyed after it and its sprites don't
    // outlast them.
    sf::Texture bar, filler, knob;
    core::Slider slider;
};

TEST_F(SliderTest, KnobAndFillerFollowTheValue) {
    EXPECT_FLOAT_EQ(KnobX(), 672.f);
    EXPECT_EQ(slider.filler.getTextureRect().width, 0);
    // Writing the value alone moves nothing; UpdateSliderKnob carries it over to the knob and the
    // filler. Half of 864 is 432, which is both the knob's distance from the start and the width
    // of filler shown.
    slider.value = 50;
    core::UpdateSliderKnob(slider);
    EXPECT_FLOAT_EQ(KnobX(), 672.f + 432.f);
    EXPECT_EQ(slider.filler.getTextureRect(), sf::IntRect(0, 0, 432, 24));
    EXPECT_FLOAT_EQ(slider.knob.getPosition().y, 324.f);
}

TEST_F(SliderTest, DragStartsOnTheKnobAndClampsToTheBar) {
    Hold(true);
    core::DragSlider(slider, {900.f, 324.f});  // pressed away from the knob: no grab
    EXPECT_FALSE(slider.isGrabbed);
    EXPECT_EQ(slider.value, 0);

    // The pointer is 3 pixels right of the knob's position and 6 below it.
    core::DragSlider(slider, {675.f, 330.f});  // moved onto the knob with the button held: grabbed
    EXPECT_TRUE(slider.isGrabbed);
    // Once grabbed, only the pointer's x matters, as y 0 is far above the bar. 216 of 864 pixels
    // is a quarter, hence the value 25.
    core::DragSlider(slider, {672.f + 216.f, 0.f});  // follows the pointer even off the knob
    EXPECT_EQ(slider.value, 25);
    EXPECT_EQ(slider.filler.getTextureRect().width, 216);

    // Far beyond either end, the knob stops at 1536 and at 672, and the value stays between 0 and
    // 100.
    core::DragSlider(slider, {5000.f, 0.f});
    EXPECT_FLOAT_EQ(KnobX(), 672.f + 864.f);
    EXPECT_EQ(slider.value, 100);
    core::DragSlider(slider, {-5000.f, 0.f});
    EXPECT_FLOAT_EQ(KnobX(), 672.f);
    EXPECT_EQ(slider.value, 0);

    core::DragSlider(slider, {672.f + 432.f, 0.f});
    Hold(false);
    // The pointer has moved on in the same call that first sees the release. That position must be
    // ignored, so the value stays at the 50 set by the last held call.
    core::DragSlider(slider, {672.f + 800.f, 0.f});  // released: the knob stays
    EXPECT_FALSE(slider.isGrabbed);
    EXPECT_EQ(slider.value, 50);
    EXPECT_FLOAT_EQ(KnobX(), 672.f + 432.f);
}

TEST(ScreenCanvas, ShowsTheCanvasUprightThroughTheFlippedSprite) {
    core::ScreenCanvas canvas;
    core::CreateScreenCanvas(canvas);
    ASSERT_TRUE(canvas.canvas);
    EXPECT_EQ(canvas.sprite.getScale(), sf::Vector2f(1.f, -1.f));
    // Origin and position are both the middle of the 1920x1080 canvas, so flipping the sprite
    // turns it over in place instead of moving it off the screen.
    EXPECT_EQ(canvas.sprite.getOrigin(), sf::Vector2f(960.f, 540.f));
    EXPECT_EQ(canvas.sprite.getPosition(), sf::Vector2f(960.f, 540.f));

    sf::RenderTexture* target = core::BeginScreenCanvas(canvas);
    ASSERT_NE(target, nullptr);
    sf::RectangleShape topBand({1920.f, 100.f});  // red across the top of the design space
    topBand.setFillColor(sf::Color::Red);
    target->draw(topBand);

    sf::RenderTexture screen;
    ASSERT_TRUE(screen.create(1920, 1080));
    // A colour used nowhere on the canvas, so wherever it shows, the canvas let the screen
    // through.
    screen.clear(sf::Color::Blue);
    core::DrawScreenCanvas(canvas, screen);
    screen.display();
    const sf::Image shot = screen.getTexture().copyToImage();
    // Row 50 lies in the middle of the band and row 1030 is its mirror image, so a canvas shown
    // the wrong way up would swap the two colours.
    EXPECT_EQ(shot.getPixel(960, 50), sf::Color::Red) << "the canvas shows upside down";
    EXPECT_EQ(shot.getPixel(960, 1030), sf::Color::Blue) << "the cleared canvas must be transparent";
}

// A lazy canvas holds no render texture until it is first drawn into, yet
// its sprite covers the same place as an eager one's and the picture it
// shows is the same; released, it comes back on the next drawing.
TEST(ScreenCanvas, ALazyCanvasIsMadeOnFirstUseAndShowsTheSamePicture) {
    // Runs one whole cycle of begin, draw and show for a canvas and returns the resulting screen,
    // so eager and lazy canvases go through exactly the same steps.
    const auto compose = [](core::ScreenCanvas& canvas, sf::Color clear) {
        sf::RenderTexture* target = core::BeginScreenCanvas(canvas, clear);
        EXPECT_NE(target, nullptr);
        // EXPECT only records the failure, so the lambda has to leave by itself before using the
        // pointer. The empty image it returns is then caught by the size check further down.
        if (target == nullptr) return sf::Image();
        sf::RectangleShape band({1920.f, 100.f});
        // Partly transparent, so the result also depends on how the band blends with the clear
        // colour and the blue screen, not merely on where it is.
        band.setFillColor(sf::Color(200, 30, 30, 180));
        target->draw(band);
        sf::RenderTexture screen;
        EXPECT_TRUE(screen.create(1920, 1080));
        screen.clear(sf::Color::Blue);
        core::DrawScreenCanvas(canvas, screen);
        screen.display();
        return screen.getTexture().copyToImage();
    };
    core::ScreenCanvas eager;
    core::CreateScreenCanvas(eager);
    core::ScreenCanvas lazy;
    core::CreateLazyScreenCanvas(lazy);
    EXPECT_FALSE(lazy.canvas) << "made before it was needed";
    lazy.sprite.setPosition(5000.f, 2000.f);  // owners move and scale the sprite before the first drawing
    lazy.sprite.setScale(0.75f, -0.75f);
    eager.sprite.setPosition(5000.f, 2000.f);
    eager.sprite.setScale(0.75f, -0.75f);
    // A sprite's bounds come from its texture rectangle, so the lazy one must already have the
    // full 1920x1080 rectangle while it has no texture.
    EXPECT_EQ(lazy.sprite.getGlobalBounds(), eager.sprite.getGlobalBounds());
    EXPECT_EQ(lazy.sprite.getOrigin(), eager.sprite.getOrigin());

    // Both sprites go back to the middle at full size; at (5000, 2000) the canvas would lie
    // outside the screen and the comparison would prove nothing.
    for (core::ScreenCanvas* canvas : {&eager, &lazy}) {
        canvas->sprite.setPosition(960.f, 540.f);
        canvas->sprite.setScale(1.f, -1.f);
    }
    const sf::Color dim(0, 0, 0, 120);
    const sf::Image expected = compose(eager, dim);
    const sf::Image first = compose(lazy, dim);
    ASSERT_TRUE(lazy.canvas);
    // Has to come before memcmp, which reads a fixed 1920 * 1080 * 4 bytes, four for each pixel,
    // from both images.
    ASSERT_EQ(first.getSize(), expected.getSize());
    EXPECT_EQ(std::memcmp(first.getPixelsPtr(), expected.getPixelsPtr(), 1920u * 1080u * 4u), 0);
    EXPECT_NE(first.getPixel(960, 50), first.getPixel(960, 1030)) << "the band is drawn";

    // Releasing frees the texture and also takes it off the sprite, which would otherwise keep a
    // dangling pointer. The rectangle stays, so the bounds still equal those of the eager canvas.
    core::ReleaseScreenCanvas(lazy);
    EXPECT_FALSE(lazy.canvas);
    EXPECT_EQ(lazy.sprite.getTexture(), nullptr) << "the sprite still points at the freed texture";
    EXPECT_EQ(lazy.sprite.getGlobalBounds(), eager.sprite.getGlobalBounds());
    // The same call that made the canvas the first time must make it again, with the same bytes as
    // result.
    const sf::Image again = compose(lazy, dim);
    ASSERT_TRUE(lazy.canvas);
    EXPECT_EQ(std::memcmp(again.getPixelsPtr(), expected.getPixelsPtr(), 1920u * 1080u * 4u), 0);

    // The call has no effect on a canvas made up front, so it can be used on either kind.
    core::ReleaseScreenCanvas(eager);  // an eager canvas is not released
    EXPECT_TRUE(eager.canvas);
}

}  // namespace
