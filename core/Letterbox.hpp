#pragma once
// The game draws a 1920 x 1080 design picture. A window of another size (a
// laptop's 1366 x 768, a resized window, a 16:10 fullscreen) shows it whole:
// scaled to fit, centred, with black bars on the two free sides. Views get
// the letterbox as their viewport, and window pixels from the mouse are
// mapped back into design pixels in the input layer, so every menu clicks
// where it is drawn.
#include <SFML/Graphics/View.hpp>
#include <SFML/System/Vector2.hpp>

namespace core {

inline constexpr unsigned kDesignWidthPx = 1920;
inline constexpr unsigned kDesignHeightPx = 1080;

// The viewport (fractions of the window) that shows the design picture whole
// and centred in a window of `windowSize` pixels; the whole window for 16:9.
[[nodiscard]] sf::FloatRect ComputeLetterbox(sf::Vector2u windowSize);

// The largest 16:9 window that fits a desktop of `desktop` pixels, never
// larger than the design size.
[[nodiscard]] sf::Vector2u FitWindowSize(sf::Vector2u desktop);

// A window pixel of a window of `windowSize` as a design pixel (outside the
// picture, in the bars, it lands outside 0..1919 x 0..1079).
[[nodiscard]] sf::Vector2i WindowPixelToDesign(sf::Vector2i pixel, sf::Vector2u windowSize);

// The size of the game's window, kept up to date by the shell and the input
// layer; the views and the mouse mapping use it.
void SetWindowSize(sf::Vector2u size);
[[nodiscard]] sf::Vector2u GetWindowSize();
[[nodiscard]] bool IsLetterboxed();  // the window is not exactly 16:9

// `view` with the current letterbox as its viewport.
[[nodiscard]] sf::View Letterboxed(sf::View view);
// The 1920 x 1080 design view in the current letterbox (the menus' canvas).
[[nodiscard]] sf::View DesignView();

}  // namespace core
