// Menu, settings, panel, shop and credits pictures, and the minimap icons.
// These live in the 1920 x 1080 design space, so each is drawn at low
// resolution and enlarged by a whole factor chosen with the scale the game
// draws it at: where possible one art pixel becomes 3 screen pixels, the size
// of a world pixel.
#include <algorithm>
#include <cmath>

#include "Art.hpp"

namespace uiart {
namespace {

// Tab marker under the active settings tab: 72 x 4 art, x2 = 144 x 8, drawn
// at scale 2 (288 px, the tab's width).
Canvas TabMarker(const Palette& pal) {
    Canvas c(72, 4);
    for (int x = 2; x < 70; ++x) {
        const int fromCentre = std::abs(2 * x - 71);  // 1 .. 67
        const int fade = fromCentre * 16 / 68;        // dither out toward the ends
        if (Bayer4(x, 1) < 16 - fade) c.Set(x, 1, fromCentre < 40 ? pal("gold.4") : pal("gold.3"));
        if (Bayer4(x, 2) < 16 - fade) c.Set(x, 2, pal("gold.2"));
    }
    // the centre diamond
    c.FillRect(34, 0, 4, 4, pal("gold.3"));
    c.Set(34, 0, kClear); c.Set(37, 0, kClear); c.Set(34, 3, kClear); c.Set(37, 3, kClear);
    c.Set(35, 0, pal("gold.4")); c.Set(35, 1, pal("white.3")); c.Set(36, 3, pal("gold.1"));
    return c.Upscale(2);
}

// The slider groove: 288 x 8 art, x3 = 864 x 24, drawn at scale 1.
Canvas SliderShape(const Palette& pal, bool filled) {
    constexpr int kW = 288, kH = 8;
    Canvas c(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool corner = (x == 0 || x == kW - 1) && (y == 0 || y == kH - 1);
            if (corner) continue;
            const bool edge = y == 0 || y == kH - 1 || x == 0 || x == kW - 1;
            Rgba col;
            if (edge) col = pal("outline");
            else if (!filled) col = y == 1 ? pal("ui.panel.0") : y == kH - 2 ? pal("ui.panel.4") : pal("ui.panel.2");
            else col = y == 1 ? pal("gold.4") : y == 2 ? pal("gold.3") : y <= 4 ? pal("gold.2") : pal("gold.1");
            c.Set(x, y, col);
        }
    // tick marks every tenth
    for (int k = 1; k < 10; ++k) {
        const int x = k * (kW - 2) / 10 + 1;
        c.Set(x, kH - 2, filled ? pal("gold.0") : pal("ui.panel.3"));
        c.Set(x, kH - 3, filled ? pal("gold.1") : pal("ui.panel.3"));
    }
    if (filled)
        for (int x = 3; x < kW - 3; x += 7) c.Set(x, 2, pal("gold.4"));  // glints
    return c.Upscale(3);
}

// Slider knob: 8 x 14 art, x3 = 24 x 42, a gold pin with a violet gem.
Canvas SliderKnob(const Palette& pal) {
    Canvas c(8, 14);
    c.FillRect(1, 1, 6, 12, pal("gold.2"));
    c.Set(1, 1, kClear); c.Set(6, 1, kClear); c.Set(1, 12, kClear); c.Set(6, 12, kClear);
    c.ShadeByEdges(pal.Ramp("gold", 1));
    c.FillRect(3, 5, 2, 4, pal("violet.3"));
    c.Set(3, 5, pal("violet.4")); c.Set(4, 8, pal("violet.1"));
    c.Set(2, 4, pal("gold.0")); c.Set(5, 4, pal("gold.0")); c.Set(2, 9, pal("gold.0")); c.Set(5, 9, pal("gold.0"));
    c.Outline(pal("outline"));
    return c.Upscale(3);
}

// World menu button face, stretched over 175 x 52 or 144 x 43.2: dark enough
// under white labels, with a gold rim.
Canvas ButtonFace(const Palette& pal) {
    constexpr int kW = 58, kH = 17;
    Canvas c(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if ((x == 0 || x == kW - 1) && (y == 0 || y == kH - 1)) continue;
            Rgba col = pal("ui.panel.2");
            if (y == 0 || y == kH - 1 || x == 0 || x == kW - 1) col = pal("outline");
            else if (y == 1 || x == 1) col = pal("gold.3");
            else if (y == kH - 2 || x == kW - 2) col = pal("gold.1");
            else if (y == 2) col = pal("ui.panel.4");
            else if (y == kH - 3) col = pal("ui.panel.1");
            else if (y < kH / 2) col = pal("ui.panel.3");
            c.Set(x, y, col);
        }
    // corner studs
    for (const auto& [x, y] : {std::pair{3, 3}, {kW - 4, 3}, {3, kH - 4}, {kW - 4, kH - 4}}) {
        c.Set(x, y, pal("gold.3"));
    }
    return c;
}

// Explanation panel base: 200 x 70 art, x4 = 800 x 280, drawn at 1.25.
Canvas PanelBase(const Palette& pal) {
    constexpr int kW = 200, kH = 70;
    Canvas c(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int ex = std::min(x, kW - 1 - x), ey = std::min(y, kH - 1 - y);
            if (ex + ey < 3) continue;  // clipped corners
            Rgba col;
            const int ring = std::min(ex, ey);
            if (ring == 0 || ex + ey == 3) col = pal("outline");
            else if (ring == 1) col = (y < kH / 2 && (x < kW / 2 || ey == 1)) ? pal("gold.3") : pal("gold.2");
            else if (ring == 2) col = pal("gold.1");
            else if (ring == 3) col = pal("outline");
            else {
                // the inside: a deep violet-black with a soft vertical light
                const int band = (y - 4) * 6 / (kH - 8);
                col = band < 1 ? pal("ui.panel.3") : band < 3 ? pal("ui.panel.2") : pal("ui.panel.1");
                if (band == 0 && Bayer4(x, y) < 6) col = pal("ui.panel.2");
                if (band == 2 && Bayer4(x, y) < 8) col = pal("ui.panel.1");
            }
            c.Set(x, y, col);
        }
    // a thin violet inner line and corner ornaments
    for (int x = 8; x < kW - 8; ++x) { c.Set(x, 5, pal("violet.2")); c.Set(x, kH - 6, pal("violet.1")); }
    for (int y = 8; y < kH - 8; ++y) { c.Set(5, y, pal("violet.2")); c.Set(kW - 6, y, pal("violet.1")); }
    auto ornament = [&](int cx, int cy) {
        c.FillRect(cx - 2, cy - 2, 5, 5, pal("gold.2"));
        c.Set(cx - 2, cy - 2, kClear); c.Set(cx + 2, cy - 2, kClear); c.Set(cx - 2, cy + 2, kClear); c.Set(cx + 2, cy + 2, kClear);
        c.Set(cx, cy, pal("violet.3")); c.Set(cx - 1, cy - 1, pal("gold.4"));
    };
    ornament(4, 4); ornament(kW - 5, 4); ornament(4, kH - 5); ornament(kW - 5, kH - 5);
    // gold corner brackets inside the frame (drawn for the top left, mirrored)
    static constexpr const char* kScroll[6] = {"gggggg..", "g.......", "g.g.....", "g.......", "g.......", "g......."};
    for (int sy = 0; sy < 6; ++sy)
        for (int sx = 0; sx < 8; ++sx) {
            if (kScroll[sy][sx] != 'g') continue;
            const Rgba lit = pal("gold.3"), dim = pal("gold.1");
            c.Set(7 + sx, 7 + sy, lit);
            c.Set(kW - 8 - sx, 7 + sy, lit);
            c.Set(7 + sx, kH - 8 - sy, dim);
            c.Set(kW - 8 - sx, kH - 8 - sy, dim);
        }
    // a gem at the top centre and one at the bottom
    c.FillRect(kW / 2 - 3, 0, 6, 4, pal("gold.2"));
    c.FillRect(kW / 2 - 1, 1, 2, 2, pal("violet.3"));
    c.Set(kW / 2 - 1, 1, pal("violet.4"));
    c.FillRect(kW / 2 - 3, kH - 4, 6, 4, pal("gold.1"));
    c.FillRect(kW / 2 - 1, kH - 3, 2, 2, pal("violet.2"));
    return c.Upscale(4);
}

// "WEAPON DAMAGE +" in the shop, and the cloud ability's panel icon: a sword
// standing on a cloud, rising, with an upward chevron. 24 x 24 art, x2.
Canvas AttackUp(const Palette& pal, const SpriteBook& book) {
    Canvas c(24, 24);
    Canvas cloud = DrawCloudItem(book);
    c.Blit(cloud, 4, 9);
    Canvas sword(24, 24);
    sword.FillRect(11, 2, 3, 13, pal("iron.3"));   // blade
    sword.Set(12, 1, pal("iron.4"));
    sword.FillRect(8, 15, 9, 2, pal("gold.2"));   // guard
    sword.FillRect(11, 17, 3, 3, pal("forest.wood.2"));  // grip
    sword.FillRect(11, 20, 3, 2, pal("gold.2"));  // pommel
    sword.VLine(11, 2, 14, pal("iron.4"));
    sword.VLine(13, 3, 14, pal("iron.1"));
    sword.Set(8, 15, pal("gold.3")); sword.Set(9, 15, pal("gold.4")); sword.HLine(9, 16, 16, pal("gold.1"));
    sword.Set(11, 17, pal("forest.wood.3")); sword.Set(13, 19, pal("forest.wood.1"));
    sword.Set(11, 20, pal("gold.4")); sword.Set(13, 21, pal("gold.1"));
    sword.Outline(pal("outline"));
    c.Blit(sword, 0, 0);
    // upward chevrons on both sides of the blade
    for (int side : {-1, 1}) {
        const int cx = 12 + side * 7;
        for (int k = 0; k < 3; ++k) {
            c.Set(cx - k, 4 + k, pal("gold.4"));
            c.Set(cx + k, 4 + k, pal("gold.3"));
        }
        c.Set(cx, 3, pal("outline"));
    }
    return c.Upscale(2);
}

// Credits: the studio emblem (an anvil under a star, in a gold ring) and the
// school emblem (a shield with a chevron and three stars). 50 x 50 art each.
Canvas LogoStudio(const Palette& pal) {
    Canvas c(50, 50);
    c.FillCircle(25.f, 25.f, 24.f, pal("gold.2"));
    c.Ring(25.f, 25.f, 20.f, 24.f, pal("gold.3"));
    ShadeSphere(c, 25.f, 25.f, 24.f, pal.Ramp("gold", 1));
    c.FillCircle(25.f, 25.f, 20.f, pal("violet.1"));
    c.FillCircle(25.f, 25.f, 19.f, pal("violet.2"));
    for (int y = 6; y < 44; ++y)
        for (int x = 6; x < 44; ++x)
            if (c.Get(x, y) == pal("violet.2") && y > 25 + (x - 25) / 3 && Bayer4(x, y) < 10) c.Set(x, y, pal("violet.1"));
    // anvil
    Canvas anvil(50, 50);
    anvil.FillPolygon({{11.f, 26.f}, {36.f, 26.f}, {40.f, 24.f}, {39.f, 29.f}, {33.f, 31.f}, {30.f, 34.f},
                       {31.f, 38.f}, {35.f, 39.f}, {35.f, 41.f}, {15.f, 41.f}, {15.f, 39.f}, {19.f, 38.f},
                       {20.f, 34.f}, {17.f, 31.f}, {12.f, 30.f}},
                      pal("iron.2"));
    anvil.ShadeByEdges(pal.Ramp("iron", 1));
    anvil.Outline(pal("outline"));
    c.Blit(anvil, 0, 0);
    // the star of the spark
    Canvas star(50, 50);
    star.FillPolygon({{25.f, 6.f}, {27.f, 14.f}, {34.f, 16.f}, {27.f, 18.f}, {25.f, 25.f}, {23.f, 18.f},
                      {16.f, 16.f}, {23.f, 14.f}},
                     pal("gold.4"));
    star.Set(25, 15, pal("white.3")); star.Set(25, 16, pal("white.3"));
    star.Outline(pal("gold.1"));
    c.Blit(star, 0, 0);
    c.Outline(pal("outline"));
    return c.Upscale(30);
}

Canvas LogoSchool(const Palette& pal) {
    Canvas c(50, 50);
    c.FillPolygon({{6.f, 4.f}, {44.f, 4.f}, {44.f, 24.f}, {40.f, 34.f}, {32.f, 42.f}, {25.f, 47.f}, {18.f, 42.f},
                   {10.f, 34.f}, {6.f, 24.f}},
                  pal("city.slate.2"));
    c.ShadeByEdges(pal.Ramp("city.slate", 1));
    Canvas inner(50, 50);
    inner.FillPolygon({{10.f, 8.f}, {40.f, 8.f}, {40.f, 24.f}, {37.f, 32.f}, {30.f, 39.f}, {25.f, 43.f},
                       {20.f, 39.f}, {13.f, 32.f}, {10.f, 24.f}},
                      pal("white.2"));
    c.Blit(inner, 0, 0);
    // the chevron (a V)
    Canvas v(50, 50);
    v.FillPolygon({{12.f, 14.f}, {19.f, 14.f}, {25.f, 30.f}, {31.f, 14.f}, {38.f, 14.f}, {27.f, 40.f}, {23.f, 40.f}},
                  pal("blood.2"));
    v.ShadeByEdges(pal.Ramp("blood", 1));
    v.Outline(pal("outline"));
    c.Blit(v, 0, 0);
    for (int k = 0; k < 3; ++k) {
        const int sx = 17 + k * 8, sy = 10;
        c.Set(sx, sy - 1, pal("gold.3")); c.Set(sx - 1, sy, pal("gold.3")); c.Set(sx, sy, pal("gold.4"));
        c.Set(sx + 1, sy, pal("gold.3")); c.Set(sx, sy + 1, pal("gold.3"));
    }
    c.Outline(pal("outline"));
    return c.Upscale(15);
}

// Minimap: the checkpoint icon (a statue in a glowing diamond), 16 x 16 art x2.
Canvas CheckpointIcon(const Palette& pal) {
    Canvas c(16, 16);
    c.FillPolygon({{8.f, 0.5f}, {15.5f, 8.f}, {8.f, 15.5f}, {0.5f, 8.f}}, pal("gold.2"));
    c.ShadeByEdges(pal.Ramp("gold", 1));
    Canvas in(16, 16);
    in.FillPolygon({{8.f, 2.5f}, {13.5f, 8.f}, {8.f, 13.5f}, {2.5f, 8.f}}, pal("violet.1"));
    c.Blit(in, 0, 0);
    // the little statue
    c.FillRect(6, 11, 4, 1, pal("white.1"));
    c.FillRect(7, 6, 2, 5, pal("white.2"));
    c.FillRect(7, 4, 2, 2, pal("white.3"));
    c.Set(6, 8, pal("white.1")); c.Set(9, 8, pal("white.1"));
    c.Set(8, 7, pal("gold.4"));
    return c.Upscale(2);
}

// Minimap: where the hero is. 8 x 8 art x2 = 16 x 16.
Canvas PlayerMarker(const Palette& pal) {
    Canvas c(8, 8);
    c.FillPolygon({{4.f, 0.5f}, {7.5f, 4.f}, {4.f, 7.5f}, {0.5f, 4.f}}, pal("blood.3"));
    c.ShadeByEdges(pal.Ramp("blood", 1));
    c.FillRect(3, 3, 2, 2, pal("white.3"));
    c.Set(4, 4, pal("white.1"));
    return c.Upscale(2);
}

}  // namespace

void DrawMenus(const Palette& pal, const SpriteBook& book, Pictures& out) {
    // selector arrow: 10 x 10 art, x2 = 20 x 20, drawn at scale 1.5: 3 screen px per art px
    const Canvas arrow = book("selector").Upscale(2);
    out.push_back({"Sprites/Menu/ButtonSelectorLeft.png", arrow, Sheet::MENU});
    out.push_back({"Sprites/Menu/ButtonSelectorRight.png", arrow.FlipX(), Sheet::MENU});
    out.push_back({"Sprites/Settings/windowSelect.png", TabMarker(pal), Sheet::MENU});
    out.push_back({"Sprites/Settings/bar.png", SliderShape(pal, false), Sheet::MENU});
    out.push_back({"Sprites/Settings/filler.png", SliderShape(pal, true), Sheet::MENU});
    out.push_back({"Sprites/Settings/button.png", SliderKnob(pal), Sheet::MENU});
    out.push_back({"Sprites/WorldHUD/button.png", ButtonFace(pal), Sheet::MENU});
    out.push_back({"Sprites/ExplanationHUD/block.png", PanelBase(pal), Sheet::MENU});
    out.push_back({"Sprites/ExplanationHUD/BOTTE.png", DrawBootItem(book, false).Upscale(2), Sheet::MENU});
    out.push_back({"Sprites/ExplanationHUD/BOTTE AILESRecovered.png", DrawBootItem(book, true).Upscale(2), Sheet::MENU});
    out.push_back({"Sprites/Shop/AttackUp.png", AttackUp(pal, book), Sheet::MENU});
    out.push_back({"Sprites/Shop/Potion.png", DrawPotionItem(pal).Upscale(2), Sheet::MENU});
    out.push_back({"Sprites/Logo/LogoStudio.png", LogoStudio(pal), Sheet::MENU});
    out.push_back({"Sprites/Logo/LogoVantor.png", LogoSchool(pal), Sheet::MENU});
    const Canvas icon = CheckpointIcon(pal);
    // one picture under both spellings the game uses
    out.push_back({"Sprites/Minimap/Teleport/CheckpointIcon.png", icon, Sheet::MENU});
    out.push_back({"Sprites/MiniMap/Teleport/CheckpointIcon.png", icon, Sheet::NONE});
    out.push_back({"Sprites/Minimap/Teleport/Player.png", PlayerMarker(pal), Sheet::MENU});
}

}  // namespace uiart
