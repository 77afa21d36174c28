#pragma once
// The small factories that fix how a texture becomes a sprite, a string a
// text, and how menu buttons, their selection arrows and volume sliders are
// put together, plus the screen canvas the menus draw into. They keep no
// state: each writes into a record the caller owns. Coordinates are pixels of
// the 1920 x 1080 design space.
#include <SFML/Graphics.hpp>

#include <memory>
#include <string>
#include <string_view>

#include "core/Letterbox.hpp"

namespace core {

inline constexpr float kDesignWidth = static_cast<float>(kDesignWidthPx);
inline constexpr float kDesignHeight = static_cast<float>(kDesignHeightPx);

// Loaders returning null when the file cannot be read (SFML reports it on the
// error stream). The objects live on the heap so that sprites and texts may
// keep pointers to them while their owners move.
std::unique_ptr<sf::Texture> LoadTexture(const std::string& path);
std::unique_ptr<sf::Font> LoadFont(const std::string& path);

// Game texts are single-byte Windows-1252 strings; SFML wants Unicode.
sf::String FromWindows1252(std::string_view text);

// Configures the sprite from the texture. A zero rectangle (width and height 0)
// means the whole texture; the rectangle used is returned (callers that keep
// it store the result). Origin = rectangle size x originFactor, in unscaled
// pixels. A null texture prints the CreateSprite error and leaves the sprite
// as it was (unconfigured, drawing nothing when new).
sf::IntRect CreateSprite(sf::Sprite& sprite, const sf::Texture* texture, sf::Vector2f position,
                         sf::IntRect textureRect, sf::Vector2f originFactor, sf::Vector2f scale);

// Makes a new text (the slot is overwritten). The origin is computed once
// from this string's bounds x originFactor. A null font gives an empty text.
void CreateText(sf::Text& text, const sf::Font* font, const std::string& string, sf::Vector2f position,
                unsigned characterSize, sf::Vector2f originFactor, sf::Color color);

// Sets a new string and recentres the origin with the given factor (the
// settings screen's labels use (0.5, 0.8)).
void SetTextAndOrigin(sf::Text& text, const std::string& string, sf::Vector2f originFactor);

struct Button {
    sf::RectangleShape shape;  // origin at its centre
    sf::Text text;
    bool isHovered = false;
    sf::Color fillColor = sf::Color::Transparent;
    sf::Color textColor = sf::Color::White;
};

// Label centred on the rectangle, origin factor (0.5, 0.8).
void CreateButton(Button& button, sf::Vector2f size, const sf::Font* font, const std::string& label,
                  unsigned characterSize, sf::Color textColor, sf::Color fillColor, sf::Vector2f position);
// Label starting 85 px left of the rectangle's centre, origin factor (0, 0.75).
void CreateLeftTextButton(Button& button, sf::Vector2f size, const sf::Font* font, const std::string& label,
                          unsigned characterSize, sf::Color textColor, sf::Color fillColor,
                          sf::Vector2f position);
// True when the mouse (window pixels) is inside the rectangle; darkens the
// fill by 75 and the label by 100 per colour channel while hovered. The
// caller stores the result in isHovered.
bool UpdateButtonHover(sf::Vector2f mouse, Button& button);
void DrawButton(sf::RenderTarget& target, const Button& button);

struct ButtonSelector {
    sf::Sprite leftArrow;
    sf::Sprite rightArrow;
    bool anchorToText = true;  // frame the label's bounds (no screen changes it)
};

void CreateButtonSelector(ButtonSelector& selector, const sf::Texture* leftTexture,
                          const sf::Texture* rightTexture, sf::Vector2f scale, const Button& button);
// Arrows 50 px left and right of the label's (or rectangle's) bounds, at half height.
void PlaceButtonSelector(ButtonSelector& selector, const Button& button);

struct Slider {
    sf::Sprite filler;  // texture rectangle cropped to the filled width
    sf::Sprite bar;
    sf::Sprite knob;
    int value = 0;  // 0..100
    bool isHovered = false;
    bool isGrabbed = false;
};

void CreateSlider(Slider& slider, const sf::Texture* barTexture, const sf::Texture* fillerTexture,
                  const sf::Texture* knobTexture, sf::Vector2f position);
// Knob and filler from value.
void UpdateSliderKnob(Slider& slider);
// One step of mouse dragging: grab on the knob while the left button is held
// (read through core::IsMouseButtonHeld), follow the pointer clamped to the
// bar, release when the button is up.
void DragSlider(Slider& slider, sf::Vector2f mouse);

// The screen canvas: a 1920 x 1080 render texture shown through one sprite
// with origin (960, 540) and scale (1, -1). The canvas is never finalised
// with display(); the sprite's vertical flip is what shows it upright. Over
// the game view the owner moves the sprite to the view's centre and may scale
// it by (k, -k).
struct ScreenCanvas {
    std::unique_ptr<sf::RenderTexture> canvas;
    sf::Sprite sprite;
    // Made by CreateLazyScreenCanvas: the render texture (8 MB) is made by
    // the first BeginScreenCanvas, so an overlay that is never opened holds none.
    bool isLazy = false;
    bool hasFailed = false;  // a lazy canvas that could not be made is not tried again
};

// Creates the render texture and the sprite at (960, 540).
void CreateScreenCanvas(ScreenCanvas& canvas);
// The same sprite, origin and scale at once, the render texture only when it
// is first drawn into. A canvas that cannot be made then prints the
// missing-texture line of CreateSprite, once.
void CreateLazyScreenCanvas(ScreenCanvas& canvas);
// Frees the render texture of a lazy canvas (the next Begin makes it again);
// the sprite keeps its place.
void ReleaseScreenCanvas(ScreenCanvas& canvas);
// Clears to `clear` (transparent unless said); returns the render target to
// draw into (null when the canvas could not be made).
sf::RenderTexture* BeginScreenCanvas(ScreenCanvas& canvas, sf::Color clear = sf::Color::Transparent);
void DrawScreenCanvas(ScreenCanvas& canvas, sf::RenderTarget& target);

}  // namespace core
