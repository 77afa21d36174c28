#pragma once
// The pictures this generator makes, grouped by where the game shows them.
#include <iterator>
#include <string>
#include <vector>

#include "Canvas.hpp"

namespace uiart {

// Which contact-sheet section a picture belongs to (the menu background and
// other full-screen pictures are left out of the sheet; they are viewed whole).
enum class Sheet { OBJECTS, HUD, MENU, NONE };

struct Picture {
    std::string path;  // relative to the Assets folder
    Canvas image;
    Sheet sheet = Sheet::NONE;
};

using Pictures = std::vector<Picture>;

// Pictures whose path starts with this are shown on the contact sheet only
// (the HUD pieces put together as the game places them).
inline constexpr const char* kPreviewPrefix = "preview/";

void DrawWorldObjects(const Palette& pal, const SpriteBook& book, Pictures& out);  // statues, chest, pickups, doors, lever, gears, coins
void DrawHud(const Palette& pal, const SpriteBook& book, Pictures& out);          // life bar, heal sheet, vignette, boss bar, money, spinner
void DrawMenus(const Palette& pal, const SpriteBook& book, Pictures& out);        // menu, settings, panel, shop, buttons, logos, minimap icons
Canvas DrawMenuBackground(const Palette& pal);             // the 1920 x 1080 painted scene

// The game's icon at the sizes the desktop's icon theme looks for (px a side),
// as Sprites/Logo/Icon-<size>.png; the window shows one, the install copies
// them all into the icon theme.
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
inline constexpr const char* kIconFolder = "Sprites/Logo";
void DrawIcons(const Palette& pal, Pictures& out);

// Item pictures shared by the world pickups and the panel icons (1x art).
Canvas DrawBootItem(const SpriteBook& book, bool winged);  // 16 x 16
Canvas DrawCloudItem(const SpriteBook& book);              // 16 x 16
Canvas DrawPotionItem(const Palette& pal);             // 24 x 24

// Shared drawing steps.
// A ball lit from the upper left: shade index from the surface normal.
void ShadeSphere(Canvas& c, float cx, float cy, float r, const std::array<Rgba, 4>& ramp);

}  // namespace uiart
