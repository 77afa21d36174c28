// vk-uiart: draws the objects, HUD and menu pictures of the game into an
// Assets folder, and a contact sheet of the objects and HUD beside the build.
//
//   vk-uiart <content/uiart folder> <Assets folder> [<contact sheet png>]
//
// Everything is computed from the palette and the code below; no clock, no
// random source and no file order enters, so two runs give the same bytes.
#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Art.hpp"

namespace fs = std::filesystem;
using namespace uiart;

namespace {

bool WritePng(const Canvas& c, const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    sf::Image img;
    img.create(static_cast<unsigned>(c.Width()), static_cast<unsigned>(c.Height()));
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const Rgba p = c.Get(x, y);
            // fully transparent pixels are stored as (0,0,0,0) so that stray
            // colour under zero alpha never changes the file
            img.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y),
                         p.a == 0 ? sf::Color(0, 0, 0, 0) : sf::Color(p.r, p.g, p.b, p.a));
        }
    // write beside and rename, so a reader never sees half a file
    const fs::path tmp = path.string() + ".tmp.png";
    if (!img.saveToFile(tmp.string())) return false;
    fs::rename(tmp, path, ec);
    return !ec;
}

const char* SheetName(Sheet s) {
    switch (s) {
        case Sheet::OBJECTS: return "WORLD OBJECTS";
        case Sheet::HUD: return "HUD";
        case Sheet::MENU: return "MENUS AND PANELS";
        case Sheet::NONE: break;
    }
    return "";
}

Canvas Reduce(const Canvas& c, int factor) {
    Canvas out(c.Width() / factor, c.Height() / factor);
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) out.Set(x, y, c.Get(x * factor, y * factor));
    return out;
}

// All sheet pictures at a readable zoom on a dark checker, grouped by section,
// each with its file name underneath.
Canvas ContactSheet(const Palette& pal, const Pictures& pics) {
    constexpr int kSheetWidth = 2400;
    constexpr int kMargin = 16;
    constexpr int kLabelScale = 2;
    struct Placed {
        const Picture* pic;
        int zoom, x, y;
    };
    std::vector<Placed> placed;
    std::vector<std::pair<std::string, int>> headings;
    int y = kMargin;
    for (Sheet section : {Sheet::OBJECTS, Sheet::HUD, Sheet::MENU}) {
        headings.emplace_back(SheetName(section), y);
        y += 5 * 3 + 12;
        int x = kMargin, rowHeight = 0;
        for (const Picture& p : pics) {
            if (p.sheet != section) continue;
            const int longest = std::max(p.image.Width(), p.image.Height());
            // negative zoom: shown reduced (the large logos)
            int zoom = longest <= 40 ? 4 : longest <= 120 ? 3 : longest <= 460 ? 2 : longest <= 700 ? 1 : -(longest / 300);
            while (zoom > 1 && p.image.Width() * zoom > kSheetWidth - 2 * kMargin) --zoom;
            std::string name = fs::path(p.path).filename().string();
            const int shownW = zoom > 0 ? p.image.Width() * zoom : p.image.Width() / -zoom;
            const int shownH = zoom > 0 ? p.image.Height() * zoom : p.image.Height() / -zoom;
            const int w = std::max(shownW, LabelWidth(name, kLabelScale));
            const int h = shownH + 5 * kLabelScale + 8;
            if (x + w > kSheetWidth - kMargin) {
                x = kMargin;
                y += rowHeight + kMargin;
                rowHeight = 0;
            }
            placed.push_back({&p, zoom, x, y});
            x += w + kMargin;
            rowHeight = std::max(rowHeight, h);
        }
        y += rowHeight + 2 * kMargin;
    }
    Canvas sheet(kSheetWidth, y, pal("ui.panel.1"));
    for (const auto& [title, hy] : headings) DrawLabel(sheet, kMargin, hy, title, pal("gold.3"), 3);
    for (const Placed& pl : placed) {
        const Canvas big = pl.zoom > 0 ? pl.pic->image.Upscale(pl.zoom) : Reduce(pl.pic->image, -pl.zoom);
        // checker behind, so transparency reads as transparency
        for (int j = 0; j < big.Height(); ++j)
            for (int i = 0; i < big.Width(); ++i)
                sheet.Set(pl.x + i, pl.y + j, ((i / 8 + j / 8) % 2) ? pal("ui.panel.2") : pal("ui.panel.3"));
        sheet.Blit(big, pl.x, pl.y);
        DrawLabel(sheet, pl.x, pl.y + big.Height() + 4, fs::path(pl.pic->path).filename().string(), pal("white.1"),
                  kLabelScale);
    }
    return sheet;
}

const Canvas& Find(const Pictures& pics, const std::string& path) {
    for (const Picture& p : pics)
        if (p.path == path) return p.image;
    std::fprintf(stderr, "uiart: no picture %s\n", path.c_str());
    std::exit(1);
}

// The HUD as the game lays it out on its 1920 x 1080 canvas, over the menu
// picture, to judge sizes together: life bar at (25, 25) x3 with its sections,
// heal flask at (247, 175) x3, money icon centred at (1800, 55) x3, boss bar
// centred at (960, 1080 - 1.5 x container height) x3, spinner bottom right.
Canvas HudMockup(const Pictures& pics) {
    Canvas screen = Find(pics, "Sprites/Menu/GameMenu.png");
    auto put = [&](const Canvas& c, int x, int y) { screen.Blit(c.Upscale(3), x, y); };
    put(Find(pics, "Sprites/HUD/Player/LifeContainer.png"), 25, 25);
    put(Find(pics, "Sprites/HUD/Player/LifeBar40.png"), 235, 61);
    put(Find(pics, "Sprites/HUD/Player/LifeBar30.png"), 394, 61);
    const Canvas& part = Find(pics, "Sprites/HUD/Player/LifeBar30.png");
    put(Find(pics, "Sprites/HUD/Player/LifeBarLost.png"), 514, 61);
    put(part.Crop(0, 0, part.Width() / 2, part.Height()), 514, 61);
    put(Find(pics, "Sprites/HUD/Player/HealBar/HealSheet.png").Crop(0, 26 * 4, 27, 26), 247, 175);
    const Canvas& coin = Find(pics, "Sprites/HUD/Score/hud piece.png");
    put(coin, 1800 - coin.Width() * 3 / 2, 55 - coin.Height() * 3 / 2);
    const Canvas& box = Find(pics, "Sprites/HUD/Boss/LifeContainer.png");
    const int centreY = 1080 - static_cast<int>(1.5 * box.Height());
    for (const char* name : {"Sprites/HUD/Boss/LifeContainer.png", "Sprites/HUD/Boss/LifeBarLosed.png",
                             "Sprites/HUD/Boss/LifeBar.png", "Sprites/HUD/Boss/LifeOrnements.png"}) {
        Canvas c = Find(pics, name);
        if (std::string(name).find("LifeBar.png") != std::string::npos) c = c.Crop(0, 0, c.Width() * 2 / 3, c.Height());
        const Canvas& full = Find(pics, name);
        put(c, 960 - full.Width() * 3 / 2, centreY - full.Height() * 3 / 2);
    }
    const Canvas& spin = Find(pics, "Sprites/HUD/LoadingSpinner.png");
    // centred at (view w - 0.8 x its drawn width, view h - 0.8 x its drawn height)
    put(spin, 1920 - static_cast<int>(0.8 * 3 * spin.Width()) - spin.Width() * 3 / 2,
        1080 - static_cast<int>(0.8 * 3 * spin.Height()) - spin.Height() * 3 / 2);
    return screen;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <content/uiart folder> <Assets folder> [<contact sheet png>]\n", argv[0]);
        return 2;
    }
    const fs::path content = argv[1];
    const fs::path assets = argv[2];
    Palette pal;
    std::string error;
    if (!pal.Load((content / "palette.txt").string(), error)) {
        std::fprintf(stderr, "uiart: %s\n", error.c_str());
        return 1;
    }

    SpriteBook book;
    if (!book.Load((content / "sprites.txt").string(), pal, error)) {
        std::fprintf(stderr, "uiart: %s\n", error.c_str());
        return 1;
    }

    Pictures pics;
    DrawWorldObjects(pal, book, pics);
    DrawHud(pal, book, pics);
    DrawMenus(pal, book, pics);
    DrawIcons(pal, pics);
    pics.push_back({"Sprites/Menu/GameMenu.png", DrawMenuBackground(pal), Sheet::NONE});

    int failures = 0;
    for (const Picture& p : pics) {
        if (p.path.starts_with(kPreviewPrefix)) continue;  // contact-sheet only
        if (!WritePng(p.image, assets / p.path)) {
            std::fprintf(stderr, "uiart: cannot write %s\n", (assets / p.path).string().c_str());
            ++failures;
        }
    }
    if (argc >= 4) {
        const fs::path sheet = argv[3];
        if (!WritePng(ContactSheet(pal, pics), sheet) || !WritePng(HudMockup(pics), sheet.parent_path() / "hud-mockup.png")) {
            std::fprintf(stderr, "uiart: cannot write the contact sheets beside %s\n", argv[3]);
            ++failures;
        }
    }
    const auto previews = std::count_if(pics.begin(), pics.end(), [](const Picture& p) { return p.path.starts_with(kPreviewPrefix); });
    std::printf("uiart: %zu pictures written to %s\n", pics.size() - static_cast<std::size_t>(previews), assets.string().c_str());
    return failures == 0 ? 0 : 1;
}
