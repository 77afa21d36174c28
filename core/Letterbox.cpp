/*
 * Remembers the last window size it was given and derives the centred picture rectangle from it on
 * request. Views and mouse mapping both go through ComputeLetterbox, so clicks match the drawing
 * while both use the same size. A view built before a resize keeps its old viewport and has to be
 * built again.
 */
#include "core/Letterbox.hpp"

#include <algorithm>
#include <cmath>

namespace core {

namespace {

constexpr float kDesignAspect = static_cast<float>(kDesignWidthPx) / static_cast<float>(kDesignHeightPx);

struct LetterboxState {
    sf::Vector2u windowSize{kDesignWidthPx, kDesignHeightPx};
};

LetterboxState letterbox;

}  // namespace

sf::FloatRect ComputeLetterbox(sf::Vector2u windowSize) {
    // A zero side would cause a division by zero below.
    if (windowSize.x == 0 || windowSize.y == 0) return {0.f, 0.f, 1.f, 1.f};
    const float width = static_cast<float>(windowSize.x);
    const float height = static_cast<float>(windowSize.y);
    if (width / height > kDesignAspect) {
        // wider than 16:9: bars left and right
        const float share = height * kDesignAspect / width;
        return {(1.f - share) / 2.f, 0.f, share, 1.f};
    }
    // For 1280 x 1024 the share is 720 / 1024 = 0.703, which leaves a bar of 0.148 above and
    // below.
    const float share = width / kDesignAspect / height;
    return {0.f, (1.f - share) / 2.f, 1.f, share};
}

sf::Vector2u FitWindowSize(sf::Vector2u desktop) {
    // the height decides; the width follows at 16:9 (1366 x 768 gives 1365 x 768)
    const float byWidth = static_cast<float>(desktop.x) / kDesignAspect;
    // For a 1280 x 1024 desktop the candidates are 1080, 1024 and 720, so the window becomes 1280
    // x 720.
    const float height = std::min({static_cast<float>(kDesignHeightPx), static_cast<float>(desktop.y), byWidth});
    const auto h = static_cast<unsigned>(std::floor(height));
    const auto w = std::min(desktop.x, static_cast<unsigned>(std::floor(static_cast<float>(h) * kDesignAspect + 0.5f)));
    return {w, h};
}

sf::Vector2i WindowPixelToDesign(sf::Vector2i pixel, sf::Vector2u windowSize) {
    const sf::FloatRect box = ComputeLetterbox(windowSize);
    const float left = box.left * static_cast<float>(windowSize.x);
    const float top = box.top * static_cast<float>(windowSize.y);
    const float shownWidth = box.width * static_cast<float>(windowSize.x);
    const float shownHeight = box.height * static_cast<float>(windowSize.y);
    if (shownWidth <= 0.f || shownHeight <= 0.f) return pixel;
    // a pixel's centre is mapped, so that a window a fraction of a pixel off
    // 16:9 (1365 x 768) still maps its first and last pixels inside the picture
    constexpr float kPixelCentre = 0.5f;
    const float x = (static_cast<float>(pixel.x) + kPixelCentre - left) * static_cast<float>(kDesignWidthPx) / shownWidth;
    const float y = (static_cast<float>(pixel.y) + kPixelCentre - top) * static_cast<float>(kDesignHeightPx) / shownHeight;
    // Floor keeps bar pixels outside the picture: at 1280 x 1024 the top bar is 152 pixels, so row
    // 151 gives -0.75 and then -1, where a plain cast would give 0.
    return {static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))};
}

void SetWindowSize(sf::Vector2u size) { letterbox.windowSize = size; }

sf::Vector2u GetWindowSize() { return letterbox.windowSize; }

bool IsLetterboxed() {
    const sf::FloatRect box = ComputeLetterbox(letterbox.windowSize);
    return box.width < 1.f || box.height < 1.f;
}

// Works on a copy, so the caller's view keeps its own viewport.
sf::View Letterboxed(sf::View view) {
    view.setViewport(ComputeLetterbox(letterbox.windowSize));
    return view;
}

sf::View DesignView() {
    return Letterboxed(sf::View(sf::FloatRect{0.f, 0.f, static_cast<float>(kDesignWidthPx), static_cast<float>(kDesignHeightPx)}));
}

}  // namespace core
