// World objects: checkpoint statues and their highlight outlines, the chest,
// the three ability pickups, doors, the elevator lever, gears and coins.
// All at 1x; the game draws them at 3x. Every object has the dark 1-px
// outline and 3-4 shades per material, lit from the upper left.
#include <algorithm>
#include <cmath>
#include <string>

#include "Art.hpp"

namespace uiart {
namespace {

constexpr float kPi = 3.14159265f;

// The highlight outline of an object: a silhouette `grow` px larger around
// the picture, sharing its bottom edge and horizontal centre (the game puts
// both at the same bottom-centre point).
Canvas HighlightOutline(const Canvas& obj, int grow, Rgba colour) {
    Canvas placed(obj.Width() + 2 * grow, obj.Height() + grow);
    placed.Paste(obj, grow, grow);
    return placed.Grown(grow, colour);
}

Canvas Statue(const Palette& pal, bool city) {
    constexpr int kW = 40, kH = 64;
    const std::string stone = city ? "city.slate" : "forest.stone";
    const auto ramp = pal.Ramp(stone, 0);
    const auto rampHi = pal.Ramp(stone, 1);
    Canvas c(kW, kH);

    // pedestal: a plinth with a cornice
    Canvas ped(kW, kH);
    ped.FillRect(6, 52, 28, 12, ramp[2]);
    ped.FillRect(4, 50, 32, 3, ramp[2]);
    ped.FillRect(4, 61, 32, 3, ramp[2]);
    ped.ShadeByEdges(rampHi);
    for (int x = 7; x < 33; ++x) ped.Set(x, 55, ramp[1]);  // a carved groove
    for (int x = 8; x < 32; x += 6) { ped.Set(x, 57, ramp[1]); ped.Set(x + 1, 58, ramp[1]); }
    c.Blit(ped, 0, 0);

    // the robed figure: a deep hood, shoulders, a robe flaring to the plinth
    Canvas fig(kW, kH);
    fig.FillEllipse(20.f, 13.5f, 6.5f, 7.5f, ramp[2]);
    fig.FillPolygon({{13.f, 17.f}, {27.f, 17.f}, {29.f, 24.f}, {29.f, 36.f}, {32.f, 50.f}, {8.f, 50.f},
                     {11.f, 36.f}, {11.f, 24.f}},
                    ramp[2]);
    fig.ShadeByEdges(rampHi);
    // the hood's opening, the face lost in its shadow
    fig.FillEllipse(20.5f, 14.5f, 3.2f, 4.2f, ramp[0]);
    fig.Set(20, 15, ramp[1]); fig.Set(21, 16, ramp[1]);
    fig.Set(17, 11, ramp[3]); fig.Set(18, 10, ramp[3]);
    // the hood's rim falling onto the shoulders
    for (int y = 18; y < 24; ++y) { fig.Set(14 + (y - 18) / 3, y, ramp[1]); fig.Set(26 - (y - 18) / 3, y, ramp[1]); }
    // folds of the robe
    for (int y = 34; y < 50; ++y) {
        fig.Set(15 - (y - 34) / 6, y, ramp[1]);
        fig.Set(20, y, ramp[1]);
        fig.Set(25 + (y - 34) / 6, y, ramp[1]);
        if (y > 40) fig.Set(21, y, ramp[3]);
    }
    // sleeves meeting at the hands
    fig.FillPolygon({{11.f, 23.f}, {14.f, 22.f}, {19.f, 28.f}, {18.f, 32.f}, {11.f, 28.f}}, ramp[3]);
    fig.FillPolygon({{29.f, 23.f}, {26.f, 22.f}, {21.f, 28.f}, {22.f, 32.f}, {29.f, 28.f}}, ramp[1]);
    for (int y = 27; y < 33; ++y) { fig.Set(11 + (y - 27), y + 1, ramp[0]); fig.Set(29 - (y - 27), y + 1, ramp[0]); }
    c.Blit(fig, 0, 0);

    // the light held in the hands
    const std::string glow = city ? "city.lamp" : "forest.glow";
    c.FillCircle(20.f, 27.f, 3.2f, pal(glow + ".1"));
    c.FillCircle(20.f, 26.5f, 2.1f, pal(glow + ".2"));
    c.Set(19, 25, pal(glow + ".3")); c.Set(20, 26, pal(glow + ".3"));
    // the glow on the stone around it
    for (int y = 18; y < 38; ++y)
        for (int x = 10; x < 30; ++x) {
            const float d = std::hypot(static_cast<float>(x) - 20.f, static_cast<float>(y) - 27.f);
            if (d > 3.5f && d < 7.5f && fig.Opaque(x, y) && Bayer4(x, y) < static_cast<int>((7.5f - d) * 2.f))
                c.Set(x, y, Mix(c.Get(x, y), pal(glow + ".1"), 90));
        }

    if (!city) {
        // moss on the top surfaces and a vine down the pedestal
        for (int x = 4; x < 36; ++x) {
            if (Hash(x, 0, 7) % 3 != 0) c.Set(x, 50, pal("forest.moss.2"));
            if (Hash(x, 1, 7) % 4 == 0) c.Set(x, 51, pal("forest.moss.1"));
            if (Hash(x, 2, 7) % 3 == 0) c.Set(x, 61, pal("forest.moss.2"));
        }
        // moss on the hood and down one shoulder
        for (int x = 15; x < 24; ++x) if (Hash(x, 3, 7) % 2 == 0) c.Set(x, 6 + std::abs(x - 19) / 3, pal("forest.moss.2"));
        c.Set(16, 7, pal("forest.moss.3")); c.Set(18, 6, pal("forest.moss.3"));
        for (int y = 17; y < 46; ++y)
            if (Hash(1, y, 8) % 3 != 0) c.Set(y < 24 ? 12 : 11 - (y - 36) / 7 + (y < 36 ? 0 : 0), y, pal("forest.moss.1"));
        for (int y = 51; y < 63; ++y) {
            const int vx = 8 + ((y / 3) % 2);
            c.Set(vx, y, pal("forest.moss.1"));
            if (y % 3 == 0) c.Set(vx + 1, y, pal("forest.moss.3"));
        }
        for (int y = 52; y < 60; ++y) c.Set(30 + ((y / 2) % 2), y, pal("forest.moss.1"));
    } else {
        // a gold band on the cornice and a gold circlet on the hood
        for (int x = 5; x < 35; ++x) c.Set(x, 51, (x % 4 == 0) ? pal("gold.3") : pal("gold.2"));
        for (int x = 16; x < 25; ++x) c.Set(x, 10, pal("gold.2"));
        c.Set(20, 9, pal("gold.4"));
        for (int x = 9; x < 32; x += 5) c.Set(x, 62, pal("gold.1"));
    }
    c.Outline(pal("outline"));
    return c;
}

// Chest: closed, half open and open, 37 x 29 frames. The game's origin is
// 27.55 px down the frame, so the wood ends on row 26 and its outline on 27.
// Planks run sideways: each lit on its top row, shaded on its bottom row.
void PaintPlanks(Canvas& c, int x0, int x1, int y0, int y1, int plankRows, const std::array<Rgba, 5>& wood,
                 std::uint32_t seed) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const int py = (y - y0) % plankRows;
            Rgba col = wood[2];
            if (py == 0) col = wood[3];
            else if (py == plankRows - 1) col = wood[1];
            if (x == x0) col = py == plankRows - 1 ? wood[2] : wood[4];
            if (x == x1) col = wood[0];
            if (py > 0 && py < plankRows - 1 && x > x0 && x < x1 && Hash(x / 3, y, seed) % 9 == 0) col = wood[1];
            c.Set(x, y, col);
        }
}

void PaintBand(Canvas& c, int x, int y0, int y1, const Palette& pal) {
    for (int y = y0; y <= y1; ++y) {
        c.Set(x, y, pal("iron.3"));
        c.Set(x + 1, y, pal("iron.1"));
    }
    c.Set(x, y0 + 1, pal("iron.4"));
    c.Set(x, y1 - 1, pal("iron.4"));
}

Canvas ChestFrame(const Palette& pal, int openStep) {
    Canvas c(37, 29);
    const std::array<Rgba, 5> wood = {pal("forest.wood.0"), pal("forest.wood.1"), pal("forest.wood.2"),
                                      pal("forest.wood.3"), pal("forest.wood.4")};
    const std::array<Rgba, 5> inner = {pal("shadow"), pal("forest.wood.0"), pal("forest.wood.1"),
                                       pal("forest.wood.2"), pal("forest.wood.2")};
    constexpr int kX0 = 4, kX1 = 32, kBodyTop = 15, kBottom = 26;
    // body: two planks, iron bands, iron feet at the corners
    PaintPlanks(c, kX0, kX1, kBodyTop, kBottom, 6, wood, 5);
    for (int x : {8, 27}) PaintBand(c, x, kBodyTop, kBottom, pal);
    for (int x = kX0; x <= kX1; ++x) c.Set(x, kBottom, wood[0]);
    c.FillRect(kX0, kBottom - 2, 3, 3, pal("iron.2"));
    c.FillRect(kX1 - 2, kBottom - 2, 3, 3, pal("iron.1"));
    c.Set(kX0, kBottom - 2, pal("iron.4"));
    if (openStep == 0) {
        // the domed lid
        PaintPlanks(c, kX0, kX1, 9, kBodyTop - 1, 6, wood, 6);
        for (int x = kX0 + 2; x <= kX1 - 2; ++x) c.Set(x, 8, x < 18 ? wood[4] : wood[3]);
        for (int x = kX0 + 5; x <= kX1 - 5; ++x) c.Set(x, 7, x < 18 ? wood[4] : wood[3]);
        for (int x : {8, 27}) PaintBand(c, x, 8, kBodyTop - 1, pal);
        for (int x = kX0; x <= kX1; ++x) c.Set(x, kBodyTop - 1, wood[0]);  // the lid's lower edge
        // lock plate with a keyhole
        c.FillRect(16, 12, 5, 5, pal("gold.2"));
        c.HLine(16, 20, 12, pal("gold.4"));
        c.VLine(16, 12, 16, pal("gold.3"));
        c.HLine(17, 20, 16, pal("gold.1"));
        c.VLine(20, 13, 16, pal("gold.1"));
        c.Set(18, 13, pal("outline"));
        c.Set(18, 14, pal("outline"));
    } else {
        // the rim and the dark inside, lit by what lies there
        for (int x = kX0; x <= kX1; ++x) c.Set(x, kBodyTop, wood[3]);
        c.FillRect(kX0 + 1, kBodyTop - 3, kX1 - kX0 - 1, 3, pal("shadow"));
        c.FillRect(kX0 + 4, kBodyTop - 2, kX1 - kX0 - 7, 2, pal("forest.glow.0"));
        c.FillRect(kX0 + 7, kBodyTop - 2, kX1 - kX0 - 13, 1, pal("forest.glow.1"));
        for (int x : {12, 16, 21, 24}) c.Set(x, kBodyTop - 1, pal("gold.4"));
        c.Set(18, kBodyTop - 2, pal("forest.glow.3"));
        if (openStep == 1) {
            // lid swung halfway: its front face foreshortened above the rim
            PaintPlanks(c, kX0, kX1, 7, 11, 5, wood, 7);
            for (int x = kX0 + 3; x <= kX1 - 3; ++x) c.Set(x, 6, wood[4]);
            for (int x : {8, 27}) PaintBand(c, x, 6, 11, pal);
            c.FillRect(17, 9, 3, 3, pal("gold.2"));
            c.Set(17, 9, pal("gold.4"));
        } else {
            // lid thrown back: we see its inside, darker, standing behind
            PaintPlanks(c, kX0 + 1, kX1 - 1, 2, kBodyTop - 4, 5, inner, 8);
            for (int x = kX0 + 3; x <= kX1 - 3; ++x) c.Set(x, 1, wood[2]);
            for (int x : {8, 27}) PaintBand(c, x, 1, kBodyTop - 4, pal);
            // a warm glow spilling upward over the lid
            for (int y = 0; y < kBodyTop - 2; ++y)
                for (int x = kX0 + 2; x <= kX1 - 2; ++x) {
                    const float dx = (static_cast<float>(x) - 18.f) / 12.f, dy = (static_cast<float>(y) - 12.f) / 9.f;
                    const float g = 1.f - (dx * dx + dy * dy);
                    if (g > 0.f) c.Set(x, y, Mix(c.Get(x, y), pal("forest.glow.2"), static_cast<int>(g * 4.f) * 28));
                }
        }
    }
    c.Outline(pal("outline"));
    return c;
}

// Door body: 32 x 32, tiles top to bottom. Forest: oak planks held by iron
// bands. City: an iron portcullis with open squares between its bars.
Canvas DoorBody(const Palette& pal, bool city) {
    Canvas c(32, 32);
    if (!city) {
        const auto wood = pal.Ramp("forest.wood", 0);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const int plank = x / 8, px = x % 8;
                Rgba col = wood[2];
                // grain: a wavy line per plank, repeating every 32 rows
                const int grain = (Hash(plank, y / 4, 3) % 5);
                if (px == 7) col = wood[0];
                else if (px == 0) col = wood[3];
                else if (static_cast<int>(px) == 2 + static_cast<int>(grain % 4) && (y + plank * 3) % 7 != 0) col = wood[1];
                c.Set(x, y, col);
            }
        // knots
        c.Set(4, 23, pal("forest.wood.0")); c.Set(20, 6, pal("forest.wood.0")); c.Set(29, 27, pal("forest.wood.1"));
        // one iron band per tile, rivets on every plank
        const auto iron = pal.Ramp("iron", 1);
        c.FillRect(0, 12, 32, 4, iron[2]);
        c.HLine(0, 31, 12, iron[3]);
        c.HLine(0, 31, 15, iron[0]);
        for (int x = 3; x < 32; x += 8) { c.Set(x, 13, pal("iron.4")); c.Set(x + 1, 14, iron[0]); }
        // side frame
        for (int y = 0; y < 32; ++y) { c.Set(0, y, pal("outline")); c.Set(31, y, pal("outline")); }
    } else {
        const auto iron = pal.Ramp("iron", 1);
        // vertical bars
        for (int bx = 1; bx < 32; bx += 7)
            for (int y = 0; y < 32; ++y) {
                c.Set(bx - 1, y, pal("outline"));
                c.Set(bx, y, iron[3]);
                c.Set(bx + 1, y, iron[2]);
                c.Set(bx + 2, y, iron[1]);
                c.Set(bx + 3, y, pal("outline"));
            }
        // cross bars twice per tile
        for (int by : {6, 22}) {
            c.HLine(0, 31, by - 1, pal("outline"));
            c.HLine(0, 31, by, iron[3]);
            c.HLine(0, 31, by + 1, iron[1]);
            c.HLine(0, 31, by + 2, pal("outline"));
            for (int bx = 1; bx < 32; bx += 7) { c.Set(bx + 1, by, pal("iron.4")); c.Set(bx + 1, by + 1, iron[0]); }
        }
        c.FillRect(0, 0, 1, 32, pal("outline"));
        c.FillRect(31, 0, 1, 32, pal("outline"));
    }
    return c;
}

// Door bottom piece: 32 x 12, the end of the planks or bars.
Canvas DoorBottom(const Palette& pal, bool city) {
    Canvas c(32, 12);
    const Canvas body = DoorBody(pal, city);
    if (!city) {
        // the planks continue, then an iron-shod edge
        c.Paste(body.Crop(0, 16, 32, 7), 0, 0);
        const auto iron = pal.Ramp("iron", 1);
        c.FillRect(0, 7, 32, 4, iron[2]);
        c.HLine(0, 31, 7, iron[3]);
        c.HLine(0, 31, 10, iron[0]);
        for (int x = 3; x < 32; x += 8) c.Set(x, 8, pal("iron.4"));
        c.HLine(0, 31, 11, pal("outline"));
        for (int y = 0; y < 12; ++y) { c.Set(0, y, pal("outline")); c.Set(31, y, pal("outline")); }
    } else {
        // bars end in spikes
        const auto iron = pal.Ramp("iron", 1);
        for (int bx = 1; bx < 32; bx += 7) {
            for (int y = 0; y < 8; ++y) {
                c.Set(bx - 1, y, pal("outline"));
                c.Set(bx, y, iron[3]);
                c.Set(bx + 1, y, iron[2]);
                c.Set(bx + 2, y, iron[1]);
                c.Set(bx + 3, y, pal("outline"));
            }
            c.Set(bx, 8, pal("outline")); c.Set(bx + 1, 8, iron[3]); c.Set(bx + 2, 8, pal("outline"));
            c.Set(bx + 1, 9, iron[2]); c.Set(bx, 9, pal("outline")); c.Set(bx + 2, 9, pal("outline"));
            c.Set(bx + 1, 10, pal("outline"));
        }
        c.HLine(0, 31, 2, pal("outline"));
        c.HLine(0, 31, 3, iron[3]);
        c.HLine(0, 31, 4, iron[1]);
        c.HLine(0, 31, 5, pal("outline"));
        c.FillRect(0, 0, 1, 6, pal("outline"));
        c.FillRect(31, 0, 1, 6, pal("outline"));
    }
    return c;
}

// Lever frame k of 5: the handle swings from the left to the right. Frame
// 68 x 47; the housing stands on row 40 (the game's origin is 40.89 px down).
Canvas LeverFrame(const Palette& pal, int k) {
    Canvas c(68, 47);
    const auto iron = pal.Ramp("iron", 1);
    // handle first, behind the housing
    static constexpr float kAngles[5] = {-52.f, -30.f, -4.f, 24.f, 48.f};
    const float a = kAngles[k] * kPi / 180.f;
    const float px = 34.f, py = 33.f, len = 24.f;
    // a notched quadrant behind the handle, marking its two ends
    Canvas quad(68, 47);
    for (int y = 10; y < 34; ++y)
        for (int x = 10; x < 58; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - px, dy = static_cast<float>(y) + 0.5f - py;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float ang = std::atan2(dx, -dy) * 180.f / kPi;
            if (r >= 15.f && r <= 19.f && std::fabs(ang) <= 60.f) {
                const bool notch = r <= 16.f && std::fmod(std::fabs(ang) + 100.f, 25.f) < 5.f;
                quad.Set(x, y, notch ? pal("iron.0") : r > 18.f ? pal("iron.2") : pal("iron.1"));
            }
        }
    quad.Outline(pal("outline"));
    c.Blit(quad, 0, 0);
    Canvas rod(68, 47);
    for (int s = 0; s <= static_cast<int>(len); ++s) {
        const float x = px + std::sin(a) * static_cast<float>(s), y = py - std::cos(a) * static_cast<float>(s);
        rod.FillCircle(x, y, 1.4f, pal("forest.wood.2"));
    }
    rod.ShadeByEdges(pal.Ramp("forest.wood", 1));
    const float kx = px + std::sin(a) * len, ky = py - std::cos(a) * len;
    Canvas knob(68, 47);
    knob.FillCircle(kx, ky, 3.6f, pal("blood.2"));
    ShadeSphere(knob, kx, ky, 3.6f, pal.Ramp("blood", 1));
    rod.Blit(knob, 0, 0);
    c.Blit(rod, 0, 0);
    // housing: an iron box with a slot, on a stone foot
    Canvas box(68, 47);
    box.FillPolygon({{23.f, 30.f}, {45.f, 30.f}, {47.f, 32.f}, {47.f, 37.f}, {21.f, 37.f}, {21.f, 32.f}}, iron[2]);
    box.ShadeByEdges(iron);
    box.HLine(28, 40, 31, pal("outline"));  // the slot
    box.FillCircle(34.f, 33.5f, 2.2f, iron[3]);
    box.Set(33, 33, pal("iron.4"));
    box.FillRect(18, 37, 32, 4, pal("forest.stone.2"));
    c.Blit(box, 0, 0);
    for (int x = 18; x < 50; ++x) {
        c.Set(x, 37, pal("forest.stone.3"));
        c.Set(x, 40, pal("forest.stone.0"));
        if (x % 6 == 0) c.Set(x, 38, pal("forest.stone.1"));
    }
    for (int x : {24, 44}) { c.Set(x, 35, pal("iron.4")); }
    c.Outline(pal("outline"));
    return c;
}

// A gear, radially shaded so that it reads the same at every turn.
Canvas Gear(const Palette& pal, int size, int teeth, float outer, float root, float hub) {
    Canvas c(size, size);
    const float cx = static_cast<float>(size) / 2.f, cy = cx;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float ang = std::atan2(dy, dx);
            // square-ish teeth
            const float phase = std::fmod(ang / (2.f * kPi) * static_cast<float>(teeth) + 100.f, 1.f);
            const bool tooth = phase > 0.22f && phase < 0.72f;
            const float edge = tooth ? outer : root;
            if (r > edge) continue;
            Rgba col;
            if (r > root - 1.f) col = pal("iron.3");           // teeth and rim
            else if (r > root - 2.5f) col = pal("iron.2");
            else if (r > hub + 2.f) {
                // spokes between round holes
                const float sp = std::fmod(ang / (2.f * kPi) * 4.f + 100.f, 1.f);  // four holes: square symmetry
                const float mid = (root - 2.5f + hub + 2.f) / 2.f;
                const bool hole = std::fabs(sp - 0.5f) < 0.3f && std::fabs(r - mid) < (root - hub - 5.f) / 2.f;
                if (hole) continue;
                col = pal("iron.1");
            } else if (r > hub) col = pal("iron.3");
            else if (r > hub - 1.5f) col = pal("iron.2");
            else col = pal("iron.0");
            c.Set(x, y, col);
        }
    // four bolts round the hub, on the spokes
    for (int k = 0; k < 4; ++k) {
        const float a = (static_cast<float>(k) + 0.0f) * kPi / 2.f;
        const float bx = cx + std::cos(a) * (hub + 4.f), by = cy + std::sin(a) * (hub + 4.f);
        const int ix = static_cast<int>(std::floor(bx)), iy = static_cast<int>(std::floor(by));
        c.Set(ix, iy, pal("iron.4"));
        c.Set(ix - 1, iy, pal("iron.0")); c.Set(ix, iy - 1, pal("iron.0"));
        c.Set(ix + 1, iy, pal("iron.0")); c.Set(ix, iy + 1, pal("iron.0"));
    }
    c.Outline(pal("outline"));
    return c;
}

}  // namespace

Canvas DrawBootItem(const SpriteBook& book, bool winged) {
    if (!winged) return book("boot");
    // the boot one pixel to the right, the wing over its ankle
    Canvas c(16, 16);
    c.Paste(book("boot").Crop(0, 0, 15, 16), 1, 0);
    c.Blit(book("wing"), 0, 0);
    return c;
}

Canvas DrawCloudItem(const SpriteBook& book) { return book("cloud"); }

Canvas DrawPotionItem(const Palette& pal) {
    Canvas c(24, 24);
    // glass
    Canvas glass(24, 24);
    glass.FillCircle(12.f, 15.f, 7.5f, pal("glass.1"));
    glass.FillRect(10, 4, 4, 6, pal("glass.1"));
    glass.FillRect(9, 4, 6, 1, pal("glass.2"));
    c.Blit(glass, 0, 0);
    // the red draught, its surface lighter
    for (int y = 11; y < 23; ++y)
        for (int x = 4; x < 20; ++x)
            if (glass.Opaque(x, y)) c.Set(x, y, y == 11 ? pal("potion.3") : pal("potion.2"));
    ShadeSphere(c, 12.f, 15.f, 7.5f, pal.Ramp("potion", 0));
    for (int x = 5; x < 19; ++x) if (glass.Opaque(x, 11)) c.Set(x, 11, pal("potion.3"));
    for (int y = 4; y < 11; ++y)
        for (int x = 9; x < 15; ++x)
            if (glass.Opaque(x, y)) c.Set(x, y, x == 10 ? pal("glass.2") : pal("glass.1"));
    // highlight on the glass, bubbles
    c.Set(8, 12, pal("glass.3")); c.Set(7, 13, pal("glass.3")); c.Set(7, 14, pal("glass.2")); c.Set(6, 16, pal("glass.2"));
    c.Set(13, 17, pal("potion.3")); c.Set(15, 14, pal("potion.3"));
    // cork
    c.FillRect(10, 1, 4, 3, pal("forest.wood.3"));
    c.Set(13, 2, pal("forest.wood.1")); c.Set(13, 3, pal("forest.wood.1")); c.Set(10, 1, pal("forest.wood.4"));
    c.Outline(pal("outline"));
    return c;
}

void DrawWorldObjects(const Palette& pal, const SpriteBook& book, Pictures& out) {
    const Rgba highlight = pal("gold.4");
    for (bool city : {false, true}) {
        const std::string biome = city ? "City" : "Forest";
        const Canvas statue = Statue(pal, city);
        out.push_back({"Sprites/Objects/Checkpoint/" + biome + "-Statue.png", statue, Sheet::OBJECTS});
        out.push_back({"Sprites/Objects/Checkpoint/" + biome + "-StatueOutline.png", HighlightOutline(statue, 2, highlight),
                       Sheet::OBJECTS});
    }

    // chest sheet: row 0 the closed chest, row 1 the opening (two frames)
    Canvas chest(74, 58);
    const Canvas closed = ChestFrame(pal, 0);
    chest.Paste(closed, 0, 0);
    chest.Paste(closed, 37, 0);
    chest.Paste(ChestFrame(pal, 1), 0, 29);
    chest.Paste(ChestFrame(pal, 2), 37, 29);
    out.push_back({"Sprites/Objects/Chest.png", chest, Sheet::OBJECTS});
    // outline: 39 x 31, one pixel round the closed chest
    Canvas chestOutline(39, 31);
    chestOutline.Paste(closed, 1, 1);
    out.push_back({"Sprites/Objects/ChestOutline.png", chestOutline.Grown(1, highlight), Sheet::OBJECTS});

    out.push_back({"Sprites/Objects/PlayerCapacity/Boot.png", DrawBootItem(book, false), Sheet::OBJECTS});
    out.push_back({"Sprites/Objects/PlayerCapacity/WingBoot.png", DrawBootItem(book, true), Sheet::OBJECTS});
    out.push_back({"Sprites/Objects/PlayerCapacity/Cloud.png", DrawCloudItem(book), Sheet::OBJECTS});

    for (bool city : {false, true}) {
        const std::string biome = city ? "City" : "Forest";
        out.push_back({"Sprites/Objects/Door/" + biome + "-Door.png", DoorBody(pal, city), Sheet::OBJECTS});
        out.push_back({"Sprites/Objects/Door/" + biome + "-DoorDownPart.png", DoorBottom(pal, city), Sheet::OBJECTS});
    }

    Canvas lever(68 * 5, 47);
    for (int k = 0; k < 5; ++k) lever.Paste(LeverFrame(pal, k), 68 * k, 0);
    out.push_back({"Sprites/Objects/Elevator-Lever.png", lever, Sheet::OBJECTS});
    // the outline follows the last frame, where the lever rests
    Canvas last = LeverFrame(pal, 4);
    out.push_back({"Sprites/Objects/Elevator-LeverOutline.png", last.Grown(1, highlight), Sheet::OBJECTS});

    out.push_back({"Sprites/Objects/Gear-Big.png", Gear(pal, 56, 12, 27.f, 23.f, 5.f), Sheet::OBJECTS});
    out.push_back({"Sprites/Objects/Gear-Small.png", Gear(pal, 36, 8, 17.f, 13.5f, 3.5f), Sheet::OBJECTS});

    out.push_back({"Sprites/Objects/small piece.png", book("coin-small"), Sheet::OBJECTS});
    out.push_back({"Sprites/Objects/big piece.png", book("coin-big"), Sheet::OBJECTS});

    // previews for the contact sheet: doors as tall as a three-tile passage
    // (the body repeated over the bottom piece), highlights behind objects
    Canvas doors(70, 96, pal("city.slate.1"));
    for (int i = 0; i < 2; ++i) {
        const Canvas body = DoorBody(pal, i == 1), bottom = DoorBottom(pal, i == 1);
        const int x = 2 + i * 36;
        const int bodyH = 96 - bottom.Height();
        for (int y = 0; y < bodyH; y += body.Height()) doors.Blit(body.Crop(0, 0, 32, std::min(32, bodyH - y)), x, y);
        doors.Blit(bottom, x, bodyH);
    }
    out.push_back({std::string(kPreviewPrefix) + "doors in place", doors, Sheet::OBJECTS});
    Canvas lit(120, 72, pal("city.slate.1"));
    const Canvas statue = Statue(pal, false);
    const Canvas statueOutline = HighlightOutline(statue, 2, highlight);
    lit.Blit(statueOutline, 2, 72 - statueOutline.Height());
    lit.Blit(statue, 4, 72 - statue.Height());
    lit.Blit(chestOutline.Grown(1, highlight), 60, 72 - 31 + 2);
    lit.Blit(closed, 61, 72 - 29 + 1);
    out.push_back({std::string(kPreviewPrefix) + "highlights", lit, Sheet::OBJECTS});
}

}  // namespace uiart
