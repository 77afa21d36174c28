#pragma once
// The player HUD: the three-section life bar, the heal bar (potions), and the
// full-screen vignette that flashes when the hero is hurt and pulses while its
// life is low. Everything is drawn into hudCanvas, a 1920 x 1080 canvas
// stretched over the game view every frame, so the HUD keeps its place and
// size on screen whatever the camera does. The money display and the boss
// bars share the canvas.

#include <SFML/Graphics.hpp>

#include <array>
#include <optional>

#include "core/Anim.hpp"
#include "core/Timer.hpp"

namespace hud {

inline constexpr int kMaxLife = 100;
inline constexpr int kLifeSectionCount = 3;
inline constexpr float kLostGhostDelay = 0.5f;  // s a loss stays shown before its ghost drains
inline constexpr int kHealClipCount = 7;
inline constexpr float kVignettePulseSpeed = 2.f;   // radians per second
inline constexpr float kVignetteFadeRate = 200.f;   // hurt flash fade
inline constexpr float kLowLifeShare = 0.4f;        // the pulse runs at 40 % of max life and below

// Texture rectangles of the three life sections: section 0 holds life 0 to
// 40, section 1 41 to 70, section 2 71 to 100 (of maxLife 100). `size40` and
// `size30` are the pictures' sizes. A section whose share is negative gets
// (0, 0, 0, 0).
[[nodiscard]] std::array<sf::IntRect, kLifeSectionCount> ComputeLifeFills(int life, int maxLife, sf::Vector2i size40,
                                                                         sf::Vector2i size30);

// The bar as rectangles: what each fill and its ghost ("lost" picture) show.
struct LifeBarRects {
    std::array<sf::IntRect, kLifeSectionCount> fill{};
    std::array<sf::IntRect, kLifeSectionCount> lost{};
    core::Timer lostTimer{0.f, kLostGhostDelay};
    int shownLife = kMaxLife;
    int maxLife = kMaxLife;
    sf::Vector2i size40{0, 0};
    sf::Vector2i size30{0, 0};
};
// One frame of the bar with the hero's life: ghosts first (a loss stays 0.5 s,
// then drains one texture pixel per frame, the rightmost section first), then
// the fills.
void StepLifeBar(LifeBarRects& bar, int life, float dt);

// Which heal clip shows for the potions owned (save data) and held; any other
// owned count keeps `current`.
[[nodiscard]] int ChooseHealClip(int owned, int held, int current);

// The low-life pulse: vignette alpha for the shown life and pulse phase
// (radians), or nullopt above 40 % of max life (and at 0 or below), where the
// hurt flash rules instead.
[[nodiscard]] std::optional<int> LowLifeVignetteAlpha(int shownLife, int maxLife, float phase);

// ---- the module ----
// Builds the canvas, heal bar, life bar, vignette, then the money display.
// The panel flag's address is kept for the explanation panels.
void LoadHud(bool* panelFlag);
void CleanupHud();
[[nodiscard]] bool IsHudLoaded();

// Once per game frame with the game view's centre and size and the hero's life
// and potions.
void UpdateHud(float dt, sf::Vector2f viewCentre, sf::Vector2f viewSize, int life, int potions);
// The HUD layer: the life bar, boss bars, heal bar, money display and
// vignette go into the canvas (cleared and drawn again only when one of them
// looks different from the last drawing), then the canvas onto `window`.
void DrawHud(sf::RenderTarget& window);

// An enemy attack touched the hero: the vignette starts opaque and fades.
void TriggerDamageFlash();

// Read by tests and the runner.
[[nodiscard]] const LifeBarRects& GetLifeBar();
[[nodiscard]] int GetShownLife();
[[nodiscard]] int GetCurrentHealClip();
[[nodiscard]] const core::AnimClip& GetHealClip(int index);
[[nodiscard]] sf::Color GetVignetteColor();
[[nodiscard]] bool IsDamageFlashing();
[[nodiscard]] const sf::Sprite* GetHudCanvasSprite();
// How many times the canvas has been drawn since the load: DrawHud draws it
// again only when something on it changed.
[[nodiscard]] int GetHudCanvasDrawCount();
// The next DrawHud draws the canvas again whatever changed (its texture may
// have been lost with a new window).
void InvalidateHudCanvas();
[[nodiscard]] bool* GetPanelFlag();

}  // namespace hud
