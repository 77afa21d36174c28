// HUD pictures: the hero's life bar and its frame, the potion flask sheet,
// the hurt vignette, the boss bar pieces, the money icon and the loading
// spinner. The bar pieces are drawn at 3x by the game like world sprites, so
// they are 1x art; the vignette is full-screen.
#include <algorithm>
#include <cmath>
#include <string>

#include "Art.hpp"

namespace uiart {
namespace {

// Geometry shared with the game's life bar placement: the container is drawn
// at (25, 25) x3 and the sections at (235, 61), (394, 61), (514, 61) x3, so
// in the container's pixels they start at x 70, 123 and 163 on row 12.
constexpr int kContainerW = 208;
constexpr int kContainerH = 80;
constexpr int kBarX = 70;
constexpr int kBarY = 12;
constexpr int kBarH = 10;
constexpr int kW40 = 52;
constexpr int kW30 = 39;
constexpr int kSection1X = 123;
[[maybe_unused]] constexpr int kSection2X = 163;  // layout reference; GCC does not flag unused constants, clang does
// The heal flask is drawn at (247, 175) x3: container pixel (74, 50).
constexpr int kHealX = 74;
constexpr int kHealY = 50;
constexpr int kHealW = 27;
constexpr int kHealH = 26;

// A bar section: no margin at its right end, because the game crops it from
// the right to show what is left.
Canvas LifeBar(const Palette& pal, int width, bool lost) {
    Canvas c(width, kBarH);
    const auto ramp = lost ? std::array<Rgba, 4>{pal("gold.1"), pal("gold.2"), pal("gold.3"), pal("gold.4")}
                           : std::array<Rgba, 4>{pal("blood.1"), pal("blood.2"), pal("blood.3"), pal("blood.4")};
    for (int y = 0; y < kBarH; ++y)
        for (int x = 0; x < width; ++x) {
            Rgba col = ramp[2];
            if (y == 0) col = ramp[3];
            else if (y == 1) col = (x % 6 == 1) ? ramp[3] : ramp[2];
            else if (y >= kBarH - 3) col = ramp[1];
            if (y == kBarH - 1) col = ramp[0];
            // a slanted facet every 6 px gives the bar a cut-gem look
            if (y > 1 && y < kBarH - 3 && ((x + y) % 6) == 0) col = ramp[1];
            c.Set(x, y, col);
        }
    return c;
}

Canvas LifeContainer(const Palette& pal) {
    Canvas c(kContainerW, kContainerH);
    const Rgba ol = pal("outline");
    // the bar frame: outline, gold border, dark groove behind the sections
    const int fx0 = 62, fx1 = kContainerW - 3, fy0 = kBarY - 5, fy1 = kBarY + kBarH + 4;
    for (int y = fy0; y <= fy1; ++y)
        for (int x = fx0; x <= fx1; ++x) {
            const int ex = std::min(x - fx0, fx1 - x), ey = std::min(y - fy0, fy1 - y);
            const int ring = std::min(ex, ey);
            Rgba col;
            if (ring == 0) col = ol;
            else if (ring <= 2) col = (y - fy0 <= 2 && ey == y - fy0) ? (ring == 1 ? pal("gold.4") : pal("gold.3"))
                                                                    : (ring == 1 ? pal("gold.2") : pal("gold.1"));
            else if (ring == 3) col = pal("ui.panel.0");
            else col = y == kBarY - 1 ? pal("ui.panel.0") : pal("ui.panel.1");
            c.Set(x, y, col);
        }
    // studs where one section ends and the next begins
    for (int sx : {kBarX + kW40, kSection1X + kW30}) {
        c.Set(sx, fy0 + 1, pal("white.2")); c.Set(sx, fy0 + 2, pal("gold.4"));
        c.Set(sx, fy1 - 1, pal("gold.3")); c.Set(sx, fy1 - 2, pal("gold.2"));
    }
    // a pointed finial on the right end
    for (int k = 0; k < 3; ++k) c.VLine(fx1 + 1 + k, kBarY + 2 + k, kBarY + kBarH - 3 - k, k == 2 ? ol : pal("gold.2"));
    c.Set(fx1 + 3, kBarY + 4, ol);

    // the potion socket under the bar's start, joined to the medallion
    Canvas socket(kContainerW, kContainerH);
    socket.FillCircle(static_cast<float>(kHealX) + kHealW / 2.f, static_cast<float>(kHealY) + kHealH / 2.f, 16.f, pal("gold.2"));
    ShadeSphere(socket, static_cast<float>(kHealX) + kHealW / 2.f, static_cast<float>(kHealY) + kHealH / 2.f, 16.f,
                pal.Ramp("gold", 1));
    socket.FillCircle(static_cast<float>(kHealX) + kHealW / 2.f, static_cast<float>(kHealY) + kHealH / 2.f, 13.5f,
                      pal("ui.panel.0"));
    socket.FillCircle(static_cast<float>(kHealX) + kHealW / 2.f, static_cast<float>(kHealY) + kHealH / 2.f, 12.5f,
                      pal("ui.panel.2"));
    // a bracket joining the medallion to the socket
    Canvas bracket(kContainerW, kContainerH);
    bracket.FillPolygon({{52.f, 55.f}, {74.f, 59.f}, {74.f, 64.f}, {52.f, 60.f}}, pal("gold.2"));
    bracket.ShadeByEdges(pal.Ramp("gold", 1));
    bracket.Outline(pal("outline"));
    c.Blit(bracket, 0, 0);
    c.Blit(socket, 0, 0);

    // the medallion on the left: a gold ring holding a crimson heart
    Canvas med(kContainerW, kContainerH);
    const float mx = 34.f, my = 34.f;
    med.FillCircle(mx, my, 30.f, pal("gold.2"));
    ShadeSphere(med, mx, my, 30.f, pal.Ramp("gold", 1));
    med.FillCircle(mx, my, 26.f, pal("outline"));
    med.FillCircle(mx, my, 25.f, pal("violet.1"));
    for (int y = 0; y < kContainerH; ++y)
        for (int x = 0; x < 70; ++x) {
            if (!(med.Get(x, y) == pal("violet.1"))) continue;
            const float d = std::hypot(static_cast<float>(x) + 0.5f - mx + 6.f, static_cast<float>(y) + 0.5f - my + 6.f);
            if (d < 14.f && Bayer4(x, y) < static_cast<int>((14.f - d) * 1.2f)) med.Set(x, y, pal("violet.2"));
        }
    // notches on the ring
    for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) * 3.14159265f / 4.f;
        med.Set(static_cast<int>(mx + std::cos(a) * 28.f), static_cast<int>(my + std::sin(a) * 28.f), pal("gold.0"));
    }
    Canvas heart(kContainerW, kContainerH);
    heart.FillCircle(mx - 6.f, my - 4.f, 7.f, pal("blood.2"));
    heart.FillCircle(mx + 6.f, my - 4.f, 7.f, pal("blood.2"));
    heart.FillPolygon({{mx - 13.f, my - 2.f}, {mx + 13.f, my - 2.f}, {mx, my + 14.f}}, pal("blood.2"));
    ShadeSphere(heart, mx - 2.f, my - 1.f, 15.f, pal.Ramp("blood", 1));
    heart.Set(static_cast<int>(mx) - 9, static_cast<int>(my) - 7, pal("white.3"));
    heart.Set(static_cast<int>(mx) - 8, static_cast<int>(my) - 8, pal("white.3"));
    heart.Set(static_cast<int>(mx) - 10, static_cast<int>(my) - 5, pal("blood.4"));
    heart.Outline(pal("outline"));
    med.Blit(heart, 0, 0);
    med.Outline(ol);
    c.Blit(med, 0, 0);
    c.Outline(ol);
    return c;
}

// One flask frame: `fill` is the draught left, 0..1; `slosh` tilts its
// surface while it drains.
Canvas Flask(const Palette& pal, float fill, int slosh) {
    Canvas c(kHealW, kHealH);
    const float cx = 13.5f, cy = 16.f, r = 8.5f;
    Canvas glass(kHealW, kHealH);
    glass.FillCircle(cx, cy, r, pal("glass.0"));
    glass.FillRect(11, 4, 5, 5, pal("glass.0"));
    c.Blit(glass, 0, 0);
    // the empty glass: dark, with a cold rim
    for (int y = 0; y < kHealH; ++y)
        for (int x = 0; x < kHealW; ++x) {
            if (!glass.Opaque(x, y)) continue;
            const bool rim = !glass.Opaque(x - 1, y) || !glass.Opaque(x + 1, y) || !glass.Opaque(x, y + 1);
            c.Set(x, y, rim ? pal("glass.1") : Mix(pal("glass.0"), pal("ui.panel.1"), 140));
        }
    // the draught
    const float bottom = cy + r - 1.f, top = cy - r + 1.f;
    const float surface = bottom - fill * (bottom - top);
    if (fill > 0.001f) {
        for (int y = 0; y < kHealH; ++y)
            for (int x = 0; x < kHealW; ++x) {
                if (!glass.Opaque(x, y) || y < 8) continue;
                const float tilt = static_cast<float>(slosh) * (static_cast<float>(x) - cx) / 8.f;
                const float s = surface + tilt;
                if (static_cast<float>(y) + 0.5f < s) continue;
                const bool rim = !glass.Opaque(x - 1, y) || !glass.Opaque(x + 1, y) || !glass.Opaque(x, y + 1);
                Rgba col = pal("potion.2");
                if (static_cast<float>(y) + 0.5f < s + 1.f) col = pal("potion.3");  // the lit surface
                else if (rim || x > cx + 3.f || y > bottom - 2.f) col = pal("potion.1");
                if (rim && y > cy + 4.f) col = pal("potion.0");
                c.Set(x, y, col);
            }
        // a rising bubble
        if (fill > 0.2f) {
            const int by = static_cast<int>(bottom - 2.f - static_cast<float>((slosh + 2) % 3) * 2.f);
            if (static_cast<float>(by) > surface + 1.f) c.Set(10, by, pal("potion.3"));
        }
    }
    // glints on the glass
    c.Set(8, 12, pal("glass.3")); c.Set(7, 13, pal("glass.3")); c.Set(7, 14, pal("glass.2"));
    c.Set(12, 5, pal("glass.2"));
    // cork and lip
    c.FillRect(10, 3, 7, 1, pal("glass.2"));
    c.FillRect(11, 0, 5, 3, pal("forest.wood.3"));
    c.Set(11, 0, pal("forest.wood.4")); c.Set(15, 1, pal("forest.wood.1")); c.Set(15, 2, pal("forest.wood.1"));
    c.Outline(pal("outline"));
    return c;
}

Canvas HealSheet(const Palette& pal) {
    // rows in the game's clip order: the draught goes from `from` to `to`
    struct Row {
        float from, to;
        int frames;
    };
    static constexpr Row kRows[6] = {{1.f, 0.f, 8},         {1.f, 0.5f, 5},         {0.5f, 0.f, 8},
                                     {1.f, 2.f / 3.f, 5},   {2.f / 3.f, 1.f / 3.f, 8}, {1.f / 3.f, 0.f, 8}};
    Canvas sheet(8 * kHealW, 6 * kHealH);
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 8; ++col) {
            const Row& r = kRows[row];
            const int k = std::min(col, r.frames - 1);  // columns past the clip repeat its last frame
            const float t = static_cast<float>(k) / static_cast<float>(r.frames - 1);
            const float fill = r.from + (r.to - r.from) * t;
            // the surface rocks while it drains, level at both ends; a tilt
            // about the flask's middle keeps the amount the same
            const int slosh = (k == 0 || k == r.frames - 1) ? 0 : (k % 2 == 1 ? 1 : -1);
            sheet.Paste(Flask(pal, fill, slosh), col * kHealW, row * kHealH);
        }
    return sheet;
}

// Dark red edges over a clear middle, dithered in steps like the rest of the
// art: computed at a third of the size and enlarged 3x.
Canvas Vignette(const Palette& pal) {
    constexpr int kW = 640, kH = 360;
    Canvas c(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - kW / 2.f) / (kW / 2.f);
            const float dy = (static_cast<float>(y) + 0.5f - kH / 2.f) / (kH / 2.f);
            const float d = std::sqrt(dx * dx * 0.85f + dy * dy);
            float a = std::clamp((d - 0.62f) / 0.62f, 0.f, 1.f);
            a = a * a * (3.f - 2.f * a);
            // eight alpha steps, dithered between neighbours
            const float steps = a * 8.f;
            int level = static_cast<int>(steps);
            if ((steps - static_cast<float>(level)) * 16.f > static_cast<float>(Bayer4(x, y)) + 0.5f) ++level;
            if (level == 0) continue;
            const Rgba col = level >= 6 ? pal("blood.0") : pal("blood.1");
            c.Set(x, y, WithAlpha(col, std::min(255, level * 30)));
        }
    return c.Upscale(3);
}

// Boss bar: a 420 x 22 frame whose 400 x 8 slot is centred on its centre,
// and ornaments 448 x 22 overhanging both ends (all four pictures are centred
// on one point by the game).
constexpr int kBossW = 420;
constexpr int kBossH = 22;
constexpr int kBossBarW = 400;
constexpr int kBossBarH = 8;
constexpr int kOrnW = 448;

Canvas BossContainer(const Palette& pal) {
    Canvas c(kBossW, kBossH);
    const int bx = (kBossW - kBossBarW) / 2, by = (kBossH - kBossBarH) / 2;
    for (int y = 0; y < kBossH; ++y)
        for (int x = 0; x < kBossW; ++x) {
            const int ex = std::min(x, kBossW - 1 - x), ey = std::min(y, kBossH - 1 - y);
            if (ex + ey < 2) continue;
            Rgba col = pal("ui.panel.2");
            if (ex == 0 || ey == 0 || ex + ey == 2) col = pal("outline");
            else if (ey == 1) col = y < kBossH / 2 ? pal("gold.3") : pal("gold.1");
            else if (ex == 1) col = x < kBossW / 2 ? pal("gold.3") : pal("gold.1");
            else if (ey == 2) col = y < kBossH / 2 ? pal("ui.panel.4") : pal("ui.panel.1");
            else if (y < kBossH / 2 && Bayer4(x, y) < 5) col = pal("ui.panel.3");
            c.Set(x, y, col);
        }
    // the slot: a dark groove a pixel round the bar
    for (int y = by - 1; y <= by + kBossBarH; ++y)
        for (int x = bx - 1; x <= bx + kBossBarW; ++x) {
            const bool edge = y == by - 1 || y == by + kBossBarH || x == bx - 1 || x == bx + kBossBarW;
            c.Set(x, y, edge ? pal("outline") : pal("shadow"));
        }
    for (int x = bx; x < bx + kBossBarW; ++x) c.Set(x, by + kBossBarH + 1, pal("ui.panel.4"));  // lit lip below
    return c;
}

Canvas BossBar(const Palette& pal, bool lost) {
    Canvas c(kBossBarW, kBossBarH);
    for (int y = 0; y < kBossBarH; ++y)
        for (int x = 0; x < kBossBarW; ++x) {
            Rgba col;
            if (lost) col = y == 0 ? pal("white.2") : y < 5 ? pal("gold.4") : pal("gold.3");
            else col = y == 0 ? pal("blood.4") : y == 1 ? pal("blood.3") : y < 6 ? pal("blood.2") : pal("blood.1");
            if (!lost && y > 1 && y < 6 && (x + y * 2) % 12 == 0) col = pal("blood.3");
            c.Set(x, y, col);
        }
    return c;
}

Canvas BossOrnaments(const Palette& pal) {
    Canvas c(kOrnW, kBossH);
    const int off = (kOrnW - kBossW) / 2;  // container x = ornament x - off
    // horned end pieces: a gold wedge with a violet gem at each end
    for (int side = 0; side < 2; ++side) {
        Canvas end(kOrnW, kBossH);
        std::vector<Vec2> pts = {{0.f, 2.f}, {10.f, 5.f}, {22.f, 3.f}, {24.f, 11.f}, {22.f, 19.f}, {10.f, 17.f}, {0.f, 20.f},
                                 {6.f, 11.f}};
        end.FillPolygon(pts, pal("gold.2"));
        end.ShadeByEdges(pal.Ramp("gold", 1));
        end.FillCircle(15.f, 11.f, 3.5f, pal("violet.2"));
        ShadeSphere(end, 15.f, 11.f, 3.5f, pal.Ramp("violet", 1));
        // the wedge stays outside the bar slot (container x 9 on)
        for (int y = 0; y < kBossH; ++y)
            for (int x = off + 9; x < kOrnW; ++x) end.Set(x, y, kClear);
        end.Outline(pal("outline"));
        c.Blit(side == 0 ? end : end.FlipX(), 0, 0);
    }
    // a crest on the top centre: three spikes over the frame's rim
    Canvas crest(kOrnW, kBossH);
    const float m = kOrnW / 2.f;
    crest.FillPolygon({{m - 14.f, 5.f}, {m - 10.f, 0.f}, {m - 6.f, 3.f}, {m, -2.f}, {m + 6.f, 3.f}, {m + 10.f, 0.f},
                       {m + 14.f, 5.f}},
                      pal("gold.3"));
    crest.ShadeByEdges(pal.Ramp("gold", 1));
    crest.FillRect(static_cast<int>(m) - 1, 1, 2, 3, pal("blood.3"));
    crest.Set(static_cast<int>(m) - 1, 1, pal("blood.4"));
    crest.Outline(pal("outline"));
    c.Blit(crest, 0, 0);
    // studs along the rim every 40 px, clear of the slot rows
    for (int x = off + 30; x < off + kBossW - 20; x += 40) {
        if (std::abs(x - static_cast<int>(m)) < 18) continue;
        c.Set(x, 1, pal("white.2"));
        c.Set(x, kBossH - 2, pal("gold.2"));
    }
    return c;
}

// Eight gems round a ring, fading round the turn, so the spin reads.
Canvas Spinner(const Palette& pal) {
    Canvas c(32, 32);
    const Rgba cols[8] = {pal("gold.4"), pal("gold.3"), pal("gold.2"), pal("violet.4"),
                          pal("violet.3"), pal("violet.2"), pal("violet.1"), pal("violet.1")};
    // whole-pixel centres on the eight compass points, so every gem of one
    // size has the same shape
    static constexpr int kOffsets[8][2] = {{0, -11}, {8, -8}, {11, 0}, {8, 8}, {0, 11}, {-8, 8}, {-11, 0}, {-8, -8}};
    static constexpr float kRadii[8] = {3.2f, 3.2f, 2.7f, 2.7f, 2.2f, 2.2f, 1.8f, 1.8f};
    for (int k = 7; k >= 0; --k) {  // the bright head of the turn drawn last, on top
        const float x = 16.f + static_cast<float>(kOffsets[k][0]), y = 16.f + static_cast<float>(kOffsets[k][1]);
        const float r = kRadii[k];
        Canvas dot(32, 32);
        dot.FillCircle(x, y, r, cols[k]);
        if (k < 3) dot.Set(static_cast<int>(x) - 1, static_cast<int>(y) - 1, pal("white.3"));
        dot.Outline(pal("outline"));
        c.Blit(dot, 0, 0);
    }
    return c;
}

}  // namespace

void DrawHud(const Palette& pal, const SpriteBook& book, Pictures& out) {
    out.push_back({"Sprites/HUD/Player/LifeContainer.png", LifeContainer(pal), Sheet::HUD});
    out.push_back({"Sprites/HUD/Player/LifeBar40.png", LifeBar(pal, kW40, false), Sheet::HUD});
    out.push_back({"Sprites/HUD/Player/LifeBar40Lost.png", LifeBar(pal, kW40, true), Sheet::HUD});
    out.push_back({"Sprites/HUD/Player/LifeBar30.png", LifeBar(pal, kW30, false), Sheet::HUD});
    out.push_back({"Sprites/HUD/Player/LifeBarLost.png", LifeBar(pal, kW30, true), Sheet::HUD});
    out.push_back({"Sprites/HUD/Player/HealBar/HealSheet.png", HealSheet(pal), Sheet::HUD});
    out.push_back({"Sprites/HUD/Player/vignette.png", Vignette(pal), Sheet::NONE});
    out.push_back({"Sprites/HUD/Boss/LifeContainer.png", BossContainer(pal), Sheet::HUD});
    out.push_back({"Sprites/HUD/Boss/LifeBarLosed.png", BossBar(pal, true), Sheet::HUD});
    out.push_back({"Sprites/HUD/Boss/LifeBar.png", BossBar(pal, false), Sheet::HUD});
    out.push_back({"Sprites/HUD/Boss/LifeOrnements.png", BossOrnaments(pal), Sheet::HUD});
    out.push_back({"Sprites/HUD/Score/hud piece.png", book("coin-big"), Sheet::HUD});
    out.push_back({"Sprites/HUD/LoadingSpinner.png", Spinner(pal), Sheet::HUD});

    // the pieces put together where the game draws them
    Canvas life(kContainerW + 4, kContainerH + 4, pal("city.slate.2"));
    life.Blit(LifeContainer(pal), 0, 0);
    life.Blit(LifeBar(pal, kW40, false), kBarX, kBarY);
    life.Blit(LifeBar(pal, kW30, true), kSection1X, kBarY);
    life.Blit(LifeBar(pal, kW30, false).Crop(0, 0, 20, kBarH), kSection1X, kBarY);
    life.Blit(HealSheet(pal).Crop(4 * kHealW, 2 * kHealH, kHealW, kHealH), kHealX, kHealY);
    out.push_back({std::string(kPreviewPrefix) + "life bar in place", life, Sheet::HUD});
    Canvas boss(kOrnW + 4, kBossH + 4, pal("city.slate.2"));
    const int off = (kOrnW - kBossW) / 2;
    boss.Blit(BossContainer(pal), off + 2, 2);
    boss.Blit(BossBar(pal, true).Crop(0, 0, 300, kBossBarH), off + 2 + (kBossW - kBossBarW) / 2, 2 + (kBossH - kBossBarH) / 2);
    boss.Blit(BossBar(pal, false).Crop(0, 0, 240, kBossBarH), off + 2 + (kBossW - kBossBarW) / 2, 2 + (kBossH - kBossBarH) / 2);
    boss.Blit(BossOrnaments(pal), 2, 2);
    out.push_back({std::string(kPreviewPrefix) + "boss bar in place", boss, Sheet::HUD});
}

}  // namespace uiart
