/*
 * Builds sprites, texts, buttons, arrows, sliders and off-screen canvases in records the caller
 * owns. CreateSprite and CreateText are the base: the widgets are assembled from them, and each
 * turns an origin factor into pixels from the measured size. Buttons and sliders are created once
 * and then fed the mouse position, with their flags carrying the state from one call to the next.
 * A canvas is begun, drawn into and then shown through its sprite; a lazy one gets its texture at
 * the first begin and can give it back.
 */
#include "core/Factories.hpp"

#include "core/SoundBank.hpp"

#include "core/Input.hpp"

#include <array>
#include <cstdio>

namespace core {

namespace {

constexpr int kHoverFillDarkening = 75;
constexpr int kHoverTextDarkening = 100;
// Factors of the label's measured size. A larger y lifts the label: at 0.8, bounds 20 px high put
// the origin at 16, so the text is drawn 16 px further up than with an origin of 0.
const sf::Vector2f kCentredLabelOrigin{0.5f, 0.8f};
const sf::Vector2f kLeftLabelOrigin{0.f, 0.75f};
constexpr float kLeftLabelOffset = 85.f;  // px left of the rectangle's centre
constexpr float kSelectorGap = 50.f;      // px between a label and an arrow
const sf::Vector2f kArrowOrigin{0.5f, 0.45f};
const sf::Vector2f kBarOrigin{0.f, 0.5f};
const sf::Vector2f kKnobOrigin{0.5f, 0.5f};
constexpr float kSliderEdgeSlack = 0.001f;
constexpr float kPercent = 100.f;

// Windows-1252 bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Stops at 0: 200 less 75 gives 125, but 60 less 75 would be -15, which the cast would wrap to
// 241.
sf::Uint8 Darken(sf::Uint8 channel, int amount) {
    return static_cast<sf::Uint8>(channel < amount ? 0 : channel - amount);
}

// Alpha is kept, so a transparent fill stays transparent when hovered.
sf::Color Darkened(sf::Color c, int amount) {
    return sf::Color(Darken(c.r, amount), Darken(c.g, amount), Darken(c.b, amount), c.a);
}

// The part both button kinds share. The plain colours are stored beside the shape because hovering
// overwrites the shape's own colour and needs them to get back. With the origin at the centre,
// position is the middle of the rectangle.
void FillButton(Button& button, sf::Vector2f size, sf::Color textColor, sf::Color fillColor,
                sf::Vector2f position) {
    button.isHovered = false;
    button.fillColor = fillColor;
    button.textColor = textColor;
    button.shape = sf::RectangleShape(size);
    button.shape.setOrigin(size.x * 0.5f, size.y * 0.5f);
    button.shape.setFillColor(fillColor);
    button.shape.setPosition(position);
    button.shape.setScale(1.f, 1.f);
}

}  // namespace

std::unique_ptr<sf::Texture> LoadTexture(const std::string& path) {
    auto texture = std::make_unique<sf::Texture>();
    if (!texture->loadFromFile(path)) return nullptr;
    return texture;
}

std::unique_ptr<sf::Font> LoadFont(const std::string& path) {
    auto font = std::make_unique<sf::Font>();
    if (!font->loadFromFile(path)) return nullptr;
    return font;
}

sf::String FromWindows1252(std::string_view text) {
    std::u32string wide;
    wide.reserve(text.size());
    for (char c : text) {
        // char may be signed; without this step a byte such as 0xE9 could become a negative number
        // and then a huge code point.
        const auto byte = static_cast<unsigned char>(c);
        // Only this range needs the table: 0x80 takes entry 0, U+20AC, while 0xE9 passes straight
        // through as U+00E9.
        if (byte >= 0x80 && byte < 0xA0)
            wide.push_back(kCp1252High[byte - 0x80]);
        else
            wide.push_back(static_cast<char32_t>(byte));
    }
    sf::String result;
    // The cast picks the sf::String constructor that takes a UTF-32 code point, so no locale
    // conversion is involved.
    for (char32_t code : wide) result += sf::String(static_cast<sf::Uint32>(code));
    return result;
}

sf::IntRect CreateSprite(sf::Sprite& sprite, const sf::Texture* texture, sf::Vector2f position,
                         sf::IntRect textureRect, sf::Vector2f originFactor, sf::Vector2f scale) {
    if (!texture) {
        std::printf("\nerror function CreateSprite : no texture\n");
        return textureRect;
    }
    // false because the rectangle is set explicitly below, once an empty one has been widened to
    // the whole texture.
    sprite.setTexture(*texture, false);
    if (textureRect.width == 0 && textureRect.height == 0) {
        const sf::Vector2u size = texture->getSize();
        textureRect = sf::IntRect(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
    }
    sprite.setTextureRect(textureRect);
    sprite.setScale(scale);
    // Uses the rectangle after that widening: a whole 100 x 40 texture with factors (0.5, 0.45)
    // gets the origin (50, 18).
    sprite.setOrigin(static_cast<float>(textureRect.width) * originFactor.x,
                     static_cast<float>(textureRect.height) * originFactor.y);
    sprite.setPosition(position);
    return textureRect;
}

void CreateText(sf::Text& text, const sf::Font* font, const std::string& string, sf::Vector2f position,
                unsigned characterSize, sf::Vector2f originFactor, sf::Color color) {
    // A fresh text drops the slot's old font, style, scale and rotation, which would otherwise
    // affect the bounds measured below.
    text = sf::Text();
    if (font) text.setFont(*font);
    text.setString(FromWindows1252(string));
    text.setFillColor(color);
    text.setCharacterSize(characterSize);
    // Measured after font, string and size are set, since all three change it. The text has no
    // transform yet, so global bounds equal local ones here.
    const sf::FloatRect bounds = text.getGlobalBounds();
    text.setOrigin(bounds.width * originFactor.x, bounds.height * originFactor.y);
    text.setPosition(position);
}

void SetTextAndOrigin(sf::Text& text, const std::string& string, sf::Vector2f originFactor) {
    text.setString(FromWindows1252(string));
    // Local bounds, because this text may already be placed or scaled and an origin is counted in
    // untransformed pixels.
    const sf::FloatRect bounds = text.getLocalBounds();
    text.setOrigin(bounds.width * originFactor.x, bounds.height * originFactor.y);
}

void CreateButton(Button& button, sf::Vector2f size, const sf::Font* font, const std::string& label,
                  unsigned characterSize, sf::Color textColor, sf::Color fillColor, sf::Vector2f position) {
    FillButton(button, size, textColor, fillColor, position);
    CreateText(button.text, font, label, position, characterSize, kCentredLabelOrigin, textColor);
}

void CreateLeftTextButton(Button& button, sf::Vector2f size, const sf::Font* font, const std::string& label,
                          unsigned characterSize, sf::Color textColor, sf::Color fillColor,
                          sf::Vector2f position) {
    FillButton(button, size, textColor, fillColor, position);
    // A rectangle centred at x = 960 starts its label at 875, whatever the label's length, so
    // labels of stacked buttons line up on the left.
    CreateText(button.text, font, label, {position.x - kLeftLabelOffset, position.y}, characterSize,
               kLeftLabelOrigin, textColor);
}

bool UpdateButtonHover(sf::Vector2f mouse, Button& button) {
    if (button.shape.getGlobalBounds().contains(mouse)) {
        // isHovered still holds the previous call's answer. If the caller did not store the result
        // after each call, the sound would start again on every call while the pointer stays.
        if (!button.isHovered) PlayEffect(Effect::MENU_HOVER);  // the pointer has just come onto it
        // Darkens the stored colours, not the current ones, so that repeated calls do not make the
        // button darker and darker.
        button.shape.setFillColor(Darkened(button.fillColor, kHoverFillDarkening));
        button.text.setFillColor(Darkened(button.textColor, kHoverTextDarkening));
        return true;
    }
    button.shape.setFillColor(button.fillColor);
    button.text.setFillColor(button.textColor);
    return false;
}

void DrawButton(sf::RenderTarget& target, const Button& button) {
    target.draw(button.shape);
    target.draw(button.text);
}

void CreateButtonSelector(ButtonSelector& selector, const sf::Texture* leftTexture,
                          const sf::Texture* rightTexture, sf::Vector2f scale, const Button& button) {
    selector.anchorToText = true;
    // The empty rectangle takes the whole picture. The position is a placeholder that
    // PlaceButtonSelector replaces at once.
    CreateSprite(selector.leftArrow, leftTexture, {0.f, 0.f}, {}, kArrowOrigin, scale);
    CreateSprite(selector.rightArrow, rightTexture, {0.f, 0.f}, {}, kArrowOrigin, scale);
    PlaceButtonSelector(selector, button);
}

// Reads the bounds at the time of the call, so it has to be called again when the selection moves
// or the label changes. A label from x = 900 to 1020 puts the arrows at 850 and 1070.
void PlaceButtonSelector(ButtonSelector& selector, const Button& button) {
    const sf::FloatRect bounds =
        selector.anchorToText ? button.text.getGlobalBounds() : button.shape.getGlobalBounds();
    const float y = bounds.top + bounds.height * 0.5f;
    selector.leftArrow.setPosition(bounds.left - kSelectorGap, y);
    selector.rightArrow.setPosition(bounds.left + bounds.width + kSelectorGap, y);
}

// slider.value is not reset: the caller's value decides where the knob starts. Bar and filler
// share a left-middle origin, so the same position lays one exactly over the other.
void CreateSlider(Slider& slider, const sf::Texture* barTexture, const sf::Texture* fillerTexture,
                  const sf::Texture* knobTexture, sf::Vector2f position) {
    slider.isGrabbed = false;
    CreateSprite(slider.bar, barTexture, position, {}, kBarOrigin, {1.f, 1.f});
    CreateSprite(slider.filler, fillerTexture, position, {}, kBarOrigin, {1.f, 1.f});
    CreateSprite(slider.knob, knobTexture, position, {}, kKnobOrigin, {1.f, 1.f});
    UpdateSliderKnob(slider);
}

void UpdateSliderKnob(Slider& slider) {
    const sf::FloatRect barBounds = slider.bar.getGlobalBounds();
    const float barX = slider.bar.getPosition().x;
    // With the bar at x = 500, 300 px wide, and a value of 40, the knob goes to 620 and the filler
    // is cropped to 120 px.
    slider.knob.setPosition(barX + static_cast<float>(slider.value) / kPercent * barBounds.width,
                            slider.knob.getPosition().y);
    slider.filler.setTextureRect(sf::IntRect(0, 0, static_cast<int>(slider.knob.getPosition().x - barX),
                                             static_cast<int>(barBounds.height)));
}

// Works in the opposite direction to UpdateSliderKnob: the pointer places the knob, and filler and
// value are derived from it.
void DragSlider(Slider& slider, sf::Vector2f mouse) {
    slider.isHovered = slider.knob.getGlobalBounds().contains(mouse);
    const sf::FloatRect barBounds = slider.bar.getGlobalBounds();
    const float barX = slider.bar.getPosition().x;
    const float barRight = barX + barBounds.width;
    const bool leftHeld = IsMouseButtonHeld(sf::Mouse::Left);
    // Hovering matters only for starting: once grabbed, the knob follows even when the pointer
    // leaves it, until the button is released.
    if (slider.isHovered && leftHeld) slider.isGrabbed = true;
    if (leftHeld && slider.isGrabbed) {
        float x = mouse.x;
        // Brings the pointer back to the bar's ends. Up to the slack it may stay outside, which
        // the casts to int below cut away: on a 300 px bar the value still comes out as 0 or 100.
        if (barX - kSliderEdgeSlack >= mouse.x) x = barX;
        if (x >= barRight + kSliderEdgeSlack) x = barRight;
        slider.knob.setPosition(x, slider.knob.getPosition().y);
        // A bar without a texture has no width; the ratio is then 0 instead of a division by zero.
        const float ratio = barBounds.width > 0.f ? (slider.knob.getPosition().x - barX) / barBounds.width : 0.f;
        slider.filler.setTextureRect(
            sf::IntRect(0, 0, static_cast<int>(ratio * barBounds.width), static_cast<int>(barBounds.height)));
        // Truncated, not rounded: a ratio of 0.579 gives 57.
        slider.value = static_cast<int>(ratio * kPercent);
    } else {
        slider.isGrabbed = false;
    }
}

namespace {

const sf::Vector2f kCanvasCentre{kDesignWidth * 0.5f, kDesignHeight * 0.5f};
const sf::Vector2f kCentredOrigin{0.5f, 0.5f};
const sf::Vector2f kFlipped{1.f, -1.f};
const sf::IntRect kCanvasRect{0, 0, static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight)};

std::unique_ptr<sf::RenderTexture> MakeCanvasTexture() {
    auto texture = std::make_unique<sf::RenderTexture>();
    if (!texture->create(static_cast<unsigned>(kDesignWidth), static_cast<unsigned>(kDesignHeight))) return nullptr;
    return texture;
}

}  // namespace

// Marked as not lazy, so BeginScreenCanvas does not try again after a failure and
// ReleaseScreenCanvas leaves the texture alone. On failure the sprite is not configured.
void CreateScreenCanvas(ScreenCanvas& canvas) {
    canvas.isLazy = false;
    canvas.hasFailed = false;
    canvas.canvas = MakeCanvasTexture();
    if (!canvas.canvas) return;
    // The sprite keeps a pointer into the render texture, which lives on the heap and so stays put
    // if the record is moved.
    CreateSprite(canvas.sprite, &canvas.canvas->getTexture(), kCanvasCentre, {}, kCentredOrigin, kFlipped);
}

void CreateLazyScreenCanvas(ScreenCanvas& canvas) {
    canvas.canvas.reset();
    canvas.isLazy = true;
    // Creating the canvas anew allows one more attempt after an earlier failure.
    canvas.hasFailed = false;
    canvas.sprite = sf::Sprite();
    // the rectangle and origin CreateSprite gives a 1920 x 1080 texture, so
    // the sprite covers the same place before the texture exists
    canvas.sprite.setTextureRect(kCanvasRect);
    canvas.sprite.setOrigin(kCanvasCentre);
    canvas.sprite.setPosition(kCanvasCentre);
    canvas.sprite.setScale(kFlipped);
}

void ReleaseScreenCanvas(ScreenCanvas& canvas) {
    if (!canvas.isLazy) return;
    canvas.canvas.reset();
    // the sprite must not point at the freed texture
    const sf::Transformable place = canvas.sprite;
    canvas.sprite = sf::Sprite();
    canvas.sprite.setTextureRect(kCanvasRect);
    canvas.sprite.setOrigin(place.getOrigin());
    canvas.sprite.setPosition(place.getPosition());
    canvas.sprite.setScale(place.getScale());
    canvas.sprite.setRotation(place.getRotation());
}

sf::RenderTexture* BeginScreenCanvas(ScreenCanvas& canvas, sf::Color clear) {
    // Reached on the first drawing and again after a release; hasFailed keeps a failed creation
    // from being repeated at every call.
    if (!canvas.canvas && canvas.isLazy && !canvas.hasFailed) {
        canvas.canvas = MakeCanvasTexture();
        if (canvas.canvas) {
            // true resets the rectangle to the whole texture, the same size as before; origin,
            // position and scale stay as they are.
            canvas.sprite.setTexture(canvas.canvas->getTexture(), true);
        } else {
            canvas.hasFailed = true;
            // With a null texture CreateSprite returns before using its other arguments, so the
            // empty ones do not disturb the sprite's place.
            CreateSprite(canvas.sprite, nullptr, {}, {}, {}, {});  // prints the missing-texture line
        }
    }
    if (!canvas.canvas) return nullptr;
    // Each begin wipes the previous picture, so the caller has to draw the full content again
    // afterwards.
    canvas.canvas->clear(clear);
    return canvas.canvas.get();
}

void DrawScreenCanvas(ScreenCanvas& canvas, sf::RenderTarget& target) {
    // Covers both a lazy canvas not yet begun or already released and one that could not be made.
    if (!canvas.canvas) return;
    target.draw(canvas.sprite);
}

}  // namespace core
