#pragma once
// Boss life bars: in a "Boss room" every enemy (but a Plant) gets a wide bar
// at the bottom of the HUD canvas with its title above it. A bar waits 2.5 s,
// slides up into place in 2 s, shows the life with a fill that shrinks at once
// and a ghost that drains after it, and once every bar's ghost is empty they
// all slide down out of the screen and are removed.
//
// Everything here is in HUD canvas pixels (1920 x 1080).

#include <SFML/Graphics.hpp>
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <string>

#include "core/DrawList.hpp"
#include "core/Timer.hpp"
#include "core/Tween.hpp"

namespace hud {

inline constexpr float kBossBarScale = 3.f;
inline constexpr float kBossBarCentreX = 960.f;
inline constexpr float kBossBarStartDrop = 324.f;   // px below its place a new bar starts
inline constexpr float kBossBarStackStep = 0.7f;    // of a bar's height, each further bar higher
inline constexpr float kBossBarSlideDelay = 2.5f;   // s before a bar rises
inline constexpr float kBossBarSlideTime = 2.f;     // s, in and out
inline constexpr float kBossBarGhostDelay = 0.5f;   // s before the ghost drains
inline constexpr float kBossBarSlideOutDrop = 1080.f;  // px, re-aimed every frame
inline constexpr unsigned kBossTitleSize = 50;
inline constexpr float kBossTitleOutline = 2.f;

inline constexpr const char* kBossBarTexturePaths[4] = {
    "Assets/Sprites/HUD/Boss/LifeContainer.png",
    "Assets/Sprites/HUD/Boss/LifeBarLosed.png",
    "Assets/Sprites/HUD/Boss/LifeBar.png",
    "Assets/Sprites/HUD/Boss/LifeOrnements.png",
};
inline constexpr const char* kBossFontPath = "Assets/Fonts/alagard.ttf";

// The four pictures of a bar, in drawing order.
enum BossBarPiece : int { BAR_CONTAINER = 0, BAR_LOST = 1, BAR_FILL = 2, BAR_ORNAMENTS = 3 };

struct BossBar {
    sf::Sprite container;  // its position drives the slides
    sf::Sprite lostBar;    // the ghost of recently lost life
    sf::Sprite fillBar;    // the current life
    sf::Sprite ornaments;
    sf::Text title;
    float ghostLife = 0.f;  // in the enemy's life units
    int maxLife = 0;        // the enemy's life when the bar was made
    const int* lifeSource = nullptr;
    core::Timer drainTimer{0.f, kBossBarGhostDelay};
    core::Tween slideInTween{};
    core::Tween slideOutTween{};
    sf::Vector2f slideTarget{0.f, 0.f};
    core::Timer slideDelay{0.f, kBossBarSlideDelay};
};

// At every room load: the pictures, the font and the title template. Already
// loaded pictures and font are kept (one set serves every room).
void LoadBossBarAssets();
// One bar for an enemy whose life lives at `life` (it must outlive the bar).
void AddBossBar(const std::string& title, const int* life);
// A boss room's bars: one per enemy in kind order 0 to 7, list order within a
// kind, titled by kind; Plants have no life and get none.
void AddBossBarsForEnemies();
void UpdateBossBars(float dt);
void DrawBossBars(sf::RenderTarget& canvas);
// The same drawing written into a list (the HUD canvas compares them).
void CollectBossBars(core::DrawList& list);
void DestroyBossBar(int index);
// Leaving a room: every bar goes.
void ClearBossBars();
// The game scene's cleanup: the bars, then the templates, textures and font.
void CleanupBossBars();

[[nodiscard]] int GetBossBarCount();
[[nodiscard]] const BossBar& GetBossBar(int index);
// Whole width of the fill picture (the full bar), in texture pixels.
[[nodiscard]] int GetBossBarFullWidth();
// Where the first bar's pieces sit once in place.
[[nodiscard]] sf::Vector2f GetBossBarHome();
// For the runner's trace: [{title, x, y, fill, ghost, ghostLife}] in bar
// order; x, y are the container's, fill and ghost texture widths.
[[nodiscard]] nlohmann::json TraceBossBars();

}  // namespace hud
