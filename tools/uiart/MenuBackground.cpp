// The main menu's picture: the Forest in the foreground, the King's city on
// its hill against a setting sun, all under a dusk sky. Painted at 640 x 360
// and enlarged 3x, so one art pixel is as big on screen as one pixel of the
// world's sprites. The left third stays dark and calm: the title and the four
// buttons are written there in white.
#include <algorithm>
#include <cmath>
#include <string>

#include "Art.hpp"

namespace uiart {
namespace {

constexpr int kW = 640;
constexpr int kH = 360;
constexpr int kUpscale = 3;
// Only SkyValue uses this row. It is where the vertical gradient reaches t = 1, not a drawn line,
// so moving it recolours the sky, the clouds and the lake but shifts no shape.
constexpr int kHorizon = 240;
constexpr float kSunX = 470.f;
constexpr float kSunY = 214.f;
constexpr float kSunR = 30.f;

float Fbm(float x, float y, std::uint32_t seed) {
    return 0.55f * ValueNoise(x, y, seed) + 0.3f * ValueNoise(x * 2.1f, y * 2.1f, seed + 1) +
           0.15f * ValueNoise(x * 4.3f, y * 4.3f, seed + 2);
}

Rgba SkyShade(const Palette& pal, float v, int x, int y) {
    v = std::clamp(v, 0.f, 9.f);
    int base = static_cast<int>(v);
    const float frac = v - static_cast<float>(base);
    if (frac * 16.f > static_cast<float>(Bayer4(x, y)) + 0.5f) ++base;
    return pal("sky." + std::to_string(std::min(base, 9)));
}

// Gives the brightness of the sky as a level for SkyShade. Clouds and lake start from the same
// value, so they follow the gradient when it changes. The result may pass 9, because SkyShade
// clamps it.
float SkyValue(int x, int y) {
    const float t = std::clamp(static_cast<float>(y) / kHorizon, 0.f, 1.1f);
    // The power keeps the upper sky dark for longer: 0 at the top row, 6.6 at row 240, and about
    // 7.8 from row 264 down, where t is capped.
    float v = std::pow(t, 1.8f) * 6.6f;
    // Dividing dx stretches the glow sideways: it fades out 210 px above the sun but 357 px beside
    // it. At the sun's centre it adds the full 2.9 to about 5.4, giving roughly 8.3.
    const float dx = (static_cast<float>(x) - kSunX) / 1.7f;
    const float dy = static_cast<float>(y) - kSunY;
    const float d = std::sqrt(dx * dx + dy * dy);
    v += std::max(0.f, 1.f - d / 210.f) * 2.9f;
    return v;
}

void PaintSky(const Palette& pal, Canvas& c) {
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) c.Set(x, y, SkyShade(pal, SkyValue(x, y), x, y));
    // stars, thinning toward the glow
    for (int y = 0; y < 170; ++y)
        for (int x = 0; x < kW; ++x) {
            // The chance of a star falls from 0.6 % per pixel on the top row to nothing at row
            // 170, and is zero wherever the sky level is 3 or more, so no star lands in the glow.
            const float density = 0.006f * (1.f - static_cast<float>(y) / 170.f) *
                                  std::clamp((SkyValue(x, y) < 3.f ? 1.f : 0.f), 0.f, 1.f);
            const float h = Hash01(x, y, 71);
            if (h < density) {
                // A different seed from the density test is needed here. The first hash is already
                // below 0.006 for each star, so reusing it would make them all bright.
                const bool bright = Hash01(x, y, 72) < 0.15f;
                c.Set(x, y, bright ? pal("white.3") : WithAlpha(pal("violet.4"), 255));
                if (bright && Hash01(x, y, 73) < 0.5f) {
                    // The backdrop is sampled two pixels to the left because the star's own pixel
                    // has just been painted white.
                    const Rgba dim = Mix(c.Get(x - 2, y), pal("violet.3"), 160);
                    c.Set(x - 1, y, dim); c.Set(x + 1, y, dim); c.Set(x, y - 1, dim); c.Set(x, y + 1, dim);
                }
            }
        }
    // the sun, low and swollen, with two dark bands of haze across it
    for (int y = static_cast<int>(kSunY - kSunR) - 1; y <= static_cast<int>(kSunY + kSunR) + 1; ++y)
        for (int x = static_cast<int>(kSunX - kSunR) - 1; x <= static_cast<int>(kSunX + kSunR) + 1; ++x) {
            // Half a pixel is added so that the distance is measured from pixel centres, which
            // keeps the disc symmetric about the sun's centre.
            const float dx = static_cast<float>(x) + 0.5f - kSunX, dy = static_cast<float>(y) + 0.5f - kSunY;
            if (dx * dx + dy * dy > kSunR * kSunR) continue;
            const float t = dy / kSunR;  // -1 top .. 1 bottom
            Rgba col = t < -0.2f ? pal("sky.9") : t < 0.45f ? pal("sky.8") : pal("sky.7");
            if ((t > 0.3f && t < 0.38f) || (t > 0.58f && t < 0.66f)) col = pal("sky.7");
            c.Set(x, y, col);
        }
}

// One cloud as a centre, two half-sizes and a noise seed. The half-sizes scale the ellipse but are
// no hard limit, since the noise can push the edge past them.
struct Cloud {
    float cx, cy, halfLen, halfThick;
    std::uint32_t seed;
};

void PaintClouds(const Palette& pal, Canvas& c) {
    static constexpr Cloud kClouds[] = {
        {520.f, 70.f, 110.f, 7.f, 11}, {600.f, 112.f, 80.f, 5.f, 12}, {380.f, 128.f, 95.f, 6.f, 13},
        {250.f, 96.f, 70.f, 4.f, 14},  {150.f, 150.f, 120.f, 6.f, 15}, {430.f, 172.f, 150.f, 5.f, 16},
        {90.f, 60.f, 60.f, 4.f, 17},   {600.f, 186.f, 70.f, 4.f, 18},
    };
    for (const Cloud& cl : kClouds) {
        // The box is wider than the ellipse because the noise adds up to 0.7 to the shape. On the
        // centre row a pixel can then be filled out to the square root of 1.7, about 1.3
        // half-lengths, and a tighter box would cut the ends off straight.
        const int x0 = static_cast<int>(cl.cx - cl.halfLen * 1.3f), x1 = static_cast<int>(cl.cx + cl.halfLen * 1.3f);
        const int y0 = static_cast<int>(cl.cy - cl.halfThick * 2.2f), y1 = static_cast<int>(cl.cy + cl.halfThick * 1.6f);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float nx = (static_cast<float>(x) - cl.cx) / cl.halfLen;
                const float ny = (static_cast<float>(y) - cl.cy) / cl.halfThick;
                float shape = 1.f - (nx * nx + ny * ny * 0.55f);
                shape += (Fbm(static_cast<float>(x) / 14.f, static_cast<float>(y) / 3.5f, cl.seed) - 0.5f) * 1.4f;
                // At ny = 1 the ellipse leaves 0.45 and this takes off 1.43, so even the strongest
                // noise cannot fill the pixel. The top has no such cut and stays ragged.
                if (ny > 0.35f) shape -= (ny - 0.35f) * 2.2f;  // flat undersides
                if (shape <= 0.f) continue;
                // lit from below by the sun: warm bellies, violet tops
                const float sunNear = std::max(0.f, 1.f - std::fabs(static_cast<float>(x) - kSunX) / 260.f);
                // The cloud is shaded relative to the sky behind it. Leaving out the sun term and
                // the fringe, ny = 0.5 gives 1.4 + 0.8 = 2.2 levels brighter, while ny = -1 gives
                // 1.4 - 1.6 - 1.2 = 1.4 levels darker.
                float v = SkyValue(x, y) + 1.4f + ny * 1.6f + sunNear * 1.2f;
                if (shape < 0.1f) v += 0.6f;  // bright fringe
                if (ny < -0.5f) v -= 1.2f;
                c.Set(x, y, SkyShade(pal, v, x, y));
            }
    }
}

// Height of a ridge line at x: smaller numbers are higher on screen.
int Ridge(int x, float base, float amp, float scale, std::uint32_t seed) {
    // Walks along a single row of the noise field, so the ridge is a smooth function of x. The
    // result lies between base - amp and base: 166 to 236 for the far range. A larger scale gives
    // broader hills.
    return static_cast<int>(base - amp * Fbm(static_cast<float>(x) / scale, 0.5f, seed));
}

void PaintMountains(const Palette& pal, Canvas& c) {
    const Rgba far = Mix(pal("sky.4"), pal("sky.5"), 60);
    const Rgba farRim = pal("sky.6");
    const Rgba nearCol = Mix(pal("sky.3"), pal("violet.1"), 100);
    const Rgba nearRim = pal("sky.5");
    for (int x = 0; x < kW; ++x) {
        // From x = 260 on, the far range sinks one row every 12 px, 17 rows by the sun's column,
        // which leaves more of the low sky open there.
        const int top = Ridge(x, 236.f, 70.f, 60.f, 31) + (x < 260 ? 0 : (x - 260) / 12);
        for (int y = top; y < kH; ++y) c.Set(x, y, y <= top + 1 && Ridge(x + 1, 236.f, 70.f, 60.f, 31) > top ? farRim : far);
    }
    for (int x = 0; x < kW; ++x) {
        const int top = Ridge(x, 262.f, 46.f, 34.f, 37);
        // Rows grow downward, so a larger value in the next column means the ridge falls away to
        // the right. Just those columns get the light rim; level and rising ones stay plain.
        for (int y = top; y < kH; ++y) c.Set(x, y, (y == top && Ridge(x + 1, 262.f, 46.f, 34.f, 37) > top) ? nearRim : nearCol);
    }
}

void PaintCity(const Palette& pal, Canvas& c) {
    const Rgba body = Mix(pal("city.slate.1"), pal("sky.2"), 120);
    const Rgba dark = Mix(pal("city.slate.0"), pal("sky.1"), 90);
    const Rgba rim = pal("sky.7");
    // Half a sine wave from x = 300 to 640: the hill starts at row 258, rises about 18 rows at x =
    // 470 and comes back down at the right edge.
    auto hill = [](int x) { return 258 - static_cast<int>(18.f * std::sin(static_cast<float>(x - 300) / 340.f * 3.14159f)); };
    // the hill under the city
    for (int x = 300; x < kW; ++x)
        for (int y = hill(x); y < kH; ++y) c.Set(x, y, dark);
    // The buildings get a layer of their own because the rim light below looks for transparent
    // neighbours. Drawn straight onto the painted sky they would have no edge to find.
    Canvas city(kW, kH);
    // ordinary houses and towers
    int x = 318;
    std::uint32_t n = 0;
    while (x < kW) {
        const int w = 6 + static_cast<int>(Hash(x, 1, 41) % 11);
        int h = 10 + static_cast<int>(Hash(x, 2, 41) % 26);
        // Houses grow toward the palace: up to 26 rows are added at x = 500, falling to none at
        // 380 and 620, on top of a random height of 10 to 35.
        const float nearPalace = std::max(0.f, 1.f - std::fabs(static_cast<float>(x) - 500.f) / 120.f);
        h += static_cast<int>(nearPalace * 26.f);
        // The foot is set two rows below the hill's surface at the middle of the house, so the
        // slope leaves no gap under the lower side.
        const int base = hill(x + w / 2) + 2;
        const int top = base - h;
        city.FillRect(x, top, w, h + 4, body);
        const int roof = static_cast<int>(Hash(x, 3, 41) % 3);
        if (roof == 0) {  // pointed roof
            for (int k = 0; k <= w / 2 + 1; ++k) city.HLine(x + k, x + w - 1 - k, top - k, body);
        } else if (roof == 1) {  // crenels
            for (int k = 0; k < w; k += 2) city.Set(x + k, top - 1, body);
        }
        // lamplit windows
        for (int wy = top + 3; wy < base - 2; wy += 4)
            for (int wx = x + 1; wx < x + w - 1; wx += 3)
                if (Hash(wx, wy, 43) % 100 < 32)
                    city.Set(wx, wy, Hash(wx, wy, 44) % 3 == 0 ? pal("city.lamp.2") : pal("city.lamp.1"));
        // The next house starts 0 to 2 px after this one. A house is at least 6 px wide, so x
        // moves on each time and the loop ends.
        x += w + static_cast<int>(Hash(x, 4, 41) % 3);
        ++n;
    }
    // the palace: a keep with a needle spire and two round towers
    const int pb = hill(500);
    // All palace heights count upward from pb, the hill's row at x = 500, which is 241. Moving the
    // hill therefore moves the whole palace, whose pole tops out at row 91.
    city.FillRect(484, pb - 78, 28, 80, body);
    city.FillRect(480, pb - 84, 4, 86, body);
    city.FillRect(512, pb - 84, 4, 86, body);
    for (int k = 0; k <= 5; ++k) { city.HLine(478 + k, 485 - k, pb - 84 - k, body); city.HLine(510 + k, 517 - k, pb - 84 - k, body); }
    city.FillRect(492, pb - 112, 12, 36, body);
    // The needle loses a pixel on each side every five rows, from 12 px wide at the bottom to 2 px
    // (x 497 and 498) at the top, exactly where the pole carries on.
    for (int k = 0; k < 30; ++k) city.HLine(492 + k / 5, 503 - k / 5, pb - 112 - k, body);
    city.VLine(497, pb - 150, pb - 140, body);
    city.VLine(498, pb - 150, pb - 140, body);
    city.Set(499, pb - 149, pal("blood.2")); city.Set(500, pb - 149, pal("blood.2")); city.Set(499, pb - 148, pal("blood.2"));
    for (int wy = pb - 70; wy < pb - 6; wy += 6)
        for (int wx = 487; wx < 510; wx += 4) city.Set(wx, wy, pal("city.lamp.2"));
    city.Set(497, pb - 100, pal("city.lamp.3")); city.Set(498, pb - 100, pal("city.lamp.3"));
    city.Set(497, pb - 99, pal("city.lamp.2")); city.Set(498, pb - 99, pal("city.lamp.2"));
    // rim light where a silhouette edge faces the sun
    Canvas lit = city;
    for (int yy = 0; yy < kH; ++yy)
        for (int xx = 0; xx < kW; ++xx) {
            // Comparing with the wall colour leaves lamplit windows and the flag as they are.
            if (!city.Opaque(xx, yy) || !(city.Get(xx, yy) == body)) continue;
            // Left of the sun a wall's right edge is lit, and right of the sun its left edge.
            const bool facesSun = (xx < kSunX && !city.Opaque(xx + 1, yy)) || (xx > kSunX && !city.Opaque(xx - 1, yy));
            if (facesSun && yy < pb - 2) lit.Set(xx, yy, Mix(body, rim, 150));
            // This comes second on purpose or not at all for a pixel: a corner that is both a side
            // and a top edge ends with the weaker top tint.
            if (!city.Opaque(xx, yy - 1)) lit.Set(xx, yy, Mix(body, rim, 110));
        }
    c.Blit(lit, 0, 0);
}

// Draws a pine row by row from its top down to its base. h must be above zero because it divides
// the row position. A rim with zero alpha, such as kClear, means no lit side.
void PaintPine(Canvas& c, int cx, int base, int h, Rgba col, Rgba rim, std::uint32_t seed) {
    const int top = base - h;
    for (int y = top; y <= base; ++y) {
        const float t = static_cast<float>(y - top) / static_cast<float>(h);
        // A sawtooth that drops back to 0 at t = 0.175, 0.425, 0.675 and 0.925. The width swells
        // down each tier and then steps in, which makes the boughs. With h = 40 and t = 0.5, tier
        // is 0.3 and half comes to 5.
        const float tier = std::fmod(t * 4.f + 0.3f, 1.f);
        float half = (0.06f + 0.30f * t) * static_cast<float>(h) * (0.5f + 0.5f * tier);
        if (t > 0.93f) half = std::max(1.f, static_cast<float>(h) * 0.03f);  // trunk
        const int jitter = static_cast<int>(Hash(cx, y, seed) % 2);
        // The jitter moves the row one pixel left or right without changing its width, which is
        // always twice the truncated half plus 2.
        const int x0 = cx - static_cast<int>(half) - jitter, x1 = cx + static_cast<int>(half) + (1 - jitter);
        c.HLine(x0, x1, y, col);
        if (rim.a) c.Set(x1, y, rim);
    }
    c.Set(cx, top - 1, col);
}

// Where the lake in the valley begins, by row.
int Shore(int y) { return 420 - (y - 298) / 2 + static_cast<int>(6.f * Fbm(static_cast<float>(y) / 6.f, 3.f, 91)); }

void PaintLake(const Palette& pal, Canvas& c) {
    // Shore counts its slant from the same row 298, so the two numbers have to change together.
    constexpr int kLakeTop = 298;
    for (int y = kLakeTop; y < kH; ++y)
        for (int x = Shore(y); x < kW; ++x) {
            // the sky mirrored and dimmed, broken by ripples
            const int my = kLakeTop - static_cast<int>(static_cast<float>(y - kLakeTop) * 2.4f) - 8;
            // Noise that changes slowly along x and almost every row along y gives long flat
            // streaks, which read as ripples.
            const float ripple = ValueNoise(static_cast<float>(x) / 9.f, static_cast<float>(y) * 0.9f, 93);
            // The mirrored row runs upward 2.4 times as fast as y runs down: lake row 298 shows
            // sky row 290 and row 359 shows row 144. The 1.4 dims it, and the ripple shifts it by
            // up to 0.8 either way.
            float v = SkyValue(x, my) - 1.4f + (ripple - 0.5f) * 1.6f;
            // Half-width of the sun's reflection: 14 px at the far shore, widening to about 69 px
            // at the bottom row. The ripple test on the next line breaks it into glints.
            const float sunCol = std::max(0.f, 1.f - std::fabs(static_cast<float>(x) - kSunX) / (14.f + (y - kLakeTop) * 0.9f));
            if (sunCol > 0.f && ripple > 0.45f) v += 2.2f * sunCol;
            c.Set(x, y, SkyShade(pal, v, x, y));
        }
    // the far shore line
    for (int x = Shore(kLakeTop); x < kW; ++x) c.Set(x, kLakeTop, Mix(pal("sky.6"), pal("sky.5"), 128));
}

// Paints from back to front, each layer covering the feet of the one behind. The tree bases step
// down from about row 276 to 292, 312 and 342, and the colours darken on the way.
void PaintForest(const Palette& pal, Canvas& c) {
    // far tree line, hazy
    const Rgba farTrees = Mix(pal("forest.leaf.0"), pal("sky.3"), 120);
    for (int i = 0; i < 70; ++i) {
        const int x = i * 7 + static_cast<int>(Hash(i, 0, 51) % 6);
        if (x > kW) break;
        PaintPine(c, x, 276 + static_cast<int>(Hash(i, 1, 51) % 6), 14 + static_cast<int>(Hash(i, 2, 51) % 16), farTrees,
                  kClear, 52);
    }
    // the valley floor under them fades into the haze
    for (int x = 0; x < kW; ++x)
        for (int y = 276; y < kH; ++y) {
            if (c.Get(x, y) == farTrees) continue;
            // The tree bases lie on rows 276 to 281. Below that the floor is solid; within those
            // rows about a third of the pixels are filled, so its top edge is ragged.
            if (y > 281 || Hash(x, y, 55) % 3 == 0) c.Set(x, y, farTrees);
        }
    const Rgba farTrees2 = Mix(pal("forest.leaf.0"), pal("sky.2"), 110);
    for (int i = 0; i < 80; ++i) {
        const int x = i * 6 + static_cast<int>(Hash(i, 5, 56) % 5);
        if (x > kW) break;
        PaintPine(c, x, 292 + static_cast<int>(Hash(i, 6, 56) % 5), 12 + static_cast<int>(Hash(i, 7, 56) % 14),
                  farTrees2, kClear, 57);
    }
    for (int x = 0; x < kW; ++x)
        for (int y = 292; y < kH; ++y)
            if (!(c.Get(x, y) == farTrees2) && (y > 296 || Hash(x, y, 58) % 2 == 0)) c.Set(x, y, farTrees2);
    // The lake must follow both valley floors, which fill the full width and would bury it, and
    // come before the mist that lies over its far end.
    PaintLake(pal, c);
    // mist between the far and the middle trees
    for (int y = 264; y < 304; ++y) {
        // This value sets how many pixels are misted, not how strongly: each one blends at 70. Row
        // 286 gives 90, so all pass; row 270 gives 26, so only Bayer4 values 0 to 4 do.
        const int alpha = 90 - std::abs(y - 286) * 4;
        for (int x = 0; x < kW; ++x)
            if (alpha > 0 && Bayer4(x, y) * 16 < alpha * 3) c.Blend(x, y, WithAlpha(pal("sky.5"), 70));
    }
    // middle trees, darker, their sun side picked out
    const Rgba midTrees = Mix(pal("forest.leaf.0"), pal("sky.1"), 110);
    const Rgba midRim = Mix(pal("sky.5"), pal("forest.leaf.1"), 90);
    for (int i = 0; i < 40; ++i) {
        const int x = 120 + i * 12 + static_cast<int>(Hash(i, 3, 53) % 9);
        // Stops the row of trees before it runs out over the lake.
        if (x > 400) break;
        PaintPine(c, x, 312, 30 + static_cast<int>(Hash(i, 4, 53) % 30), midTrees, midRim, 54);
    }
    // The ground ends 30 px short of the shore, leaving a strip of the paler valley floor between
    // the trees and the water.
    for (int y = 310; y < kH; ++y)
        for (int x = 0; x < Shore(y) - 30; ++x) c.Set(x, y, midTrees);
    // a front row, nearly black, in front of the middle trees
    const Rgba nearTrees = Mix(pal("shadow"), pal("forest.leaf.0"), 120);
    const Rgba nearRim = Mix(nearTrees, pal("sky.4"), 90);
    for (int i = 0; i < 14; ++i) {
        const int x = 70 + i * 22 + static_cast<int>(Hash(i, 8, 59) % 14);
        if (x > 350) break;
        PaintPine(c, x, 342, 44 + static_cast<int>(Hash(i, 9, 59) % 36), nearTrees, nearRim, 60);
    }
    // bushes along the ground line
    for (int i = 0; i < 40; ++i) {
        const float bx = static_cast<float>(i) * 17.f + static_cast<float>(Hash(i, 10, 59) % 12);
        const float br = 5.f + static_cast<float>(Hash(i, 11, 59) % 6);
        // The bushes are centred on row 340. PaintForeground later covers their lower halves with
        // ground, so only the domes remain.
        c.FillEllipse(bx, 340.f, br * 1.4f, br, nearTrees);
        c.Set(static_cast<int>(bx), static_cast<int>(340.f - br), nearRim);
        c.Set(static_cast<int>(bx) + 1, static_cast<int>(340.f - br), nearRim);
    }
}

void PaintCliffAndHero(const Palette& pal, Canvas& c) {
    const Rgba rock = Mix(pal("violet.0"), pal("shadow"), 110);
    const Rgba rockRim = pal("sky.6");
    Canvas cliff(kW, kH);
    cliff.FillPolygon({{352.f, 360.f}, {384.f, 318.f}, {398.f, 304.f}, {430.f, 300.f}, {466.f, 301.f},
                       {488.f, 306.f}, {512.f, 322.f}, {548.f, 340.f}, {580.f, 360.f}},
                      rock);
    const Rgba rockLight = Mix(rock, pal("sky.3"), 70);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (cliff.Opaque(x, y) && Fbm(static_cast<float>(x) / 7.f, static_cast<float>(y) / 3.f, 39) > 0.6f)
                cliff.Set(x, y, rockLight);
    // The rim comes after the light patches, which would otherwise paint over it. A pixel is on
    // the rim when the one above it is empty; right of x = 430 a softer second row is added.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (cliff.Opaque(x, y) && !cliff.Opaque(x, y - 1)) {
                cliff.Set(x, y, rockRim);
                if (x > 430) cliff.Set(x, y + 1, Mix(rock, rockRim, 110));
            }
    c.Blit(cliff, 0, 0);
    // the hero looks out toward the city, cape in the wind
    const Rgba hero = pal("shadow");
    const Rgba heroRim = pal("sky.8");
    // The hero's feet point: every part is an offset from it. It sits on the ledge, whose outline
    // passes rows 300 and 301 here, so a change to the cliff polygon needs a matching change here.
    const int fx = 450, fy = 300;
    Canvas h(kW, kH);
    h.FillRect(fx - 2, fy - 6, 2, 6, hero);   // legs
    h.FillRect(fx + 1, fy - 6, 2, 6, hero);
    h.FillRect(fx - 3, fy - 13, 6, 8, hero);  // body
    h.FillRect(fx - 2, fy - 17, 4, 4, hero);  // head
    h.FillPolygon({{static_cast<float>(fx - 3), static_cast<float>(fy - 13)},
                   {static_cast<float>(fx - 10), static_cast<float>(fy - 8)},
                   {static_cast<float>(fx - 13), static_cast<float>(fy - 4)},
                   {static_cast<float>(fx - 6), static_cast<float>(fy - 6)},
                   {static_cast<float>(fx - 2), static_cast<float>(fy - 5)}},
                  hero);                                        // cape
    h.Line(fx - 4, fy - 18, fx + 1, fy - 9, hero);              // sword on the back
    // He stands left of the sun, so his right-hand edges are lit. On his own layer the test sees
    // only him and not the rock or sky.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (h.Opaque(x, y) && !h.Opaque(x + 1, y)) h.Set(x, y, heroRim);
    c.Blit(h, 0, 0);
    // a checkpoint statue on the ledge with its warm light
    const int sx = 408, sy = 302;
    // Nested dithered discs build the halo. Radius 8 lets two Bayer4 values through and radius 2
    // fourteen, and the blends add up, so the glow is thin outside and dense in the middle.
    for (int r = 9; r >= 2; --r)
        for (int y = sy - 16 - r; y <= sy - 16 + r; ++y)
            for (int x = sx - r; x <= sx + r; ++x) {
                const int dx = x - sx, dy = y - (sy - 16);
                if (dx * dx + dy * dy <= r * r && Bayer4(x, y) < 18 - r * 2)
                    c.Blend(x, y, WithAlpha(pal("forest.glow.1"), 60));
            }
    Canvas s(kW, kH);
    s.FillRect(sx - 4, sy - 3, 9, 3, rock);      // plinth
    s.FillRect(sx - 2, sy - 14, 5, 11, rock);    // robe
    s.FillRect(sx - 1, sy - 18, 3, 4, rock);     // head
    s.Set(sx - 3, sy - 10, rock); s.Set(sx + 3, sy - 10, rock);
    c.Blit(s, 0, 0);
    // Drawn after the statue is placed, because these two pixels lie on its head and would be
    // covered by it.
    c.Set(sx, sy - 16, pal("forest.glow.3"));
    c.Set(sx, sy - 15, pal("forest.glow.2"));
}

void PaintForeground(const Palette& pal, Canvas& c) {
    const Rgba ground = Mix(pal("shadow"), pal("forest.leaf.0"), 60);
    const Rgba leaf = Mix(pal("forest.leaf.0"), pal("shadow"), 110);
    const Rgba leafLit = Mix(pal("forest.leaf.1"), pal("sky.3"), 90);
    const Rgba bark = Mix(pal("forest.wood.0"), pal("shadow"), 120);
    const Rgba barkLit = Mix(pal("forest.wood.1"), pal("sky.3"), 70);
    // the ground and its grass
    for (int x = 0; x < kW; ++x) {
        // The ground's top edge wanders between rows 338 and 344; the bushes and mushrooms are
        // placed to meet it.
        const int top = 338 + static_cast<int>(6.f * Fbm(static_cast<float>(x) / 40.f, 2.f, 61));
        for (int y = top; y < kH; ++y) c.Set(x, y, ground);
        if (Hash(x, 0, 62) % 3 == 0) {
            const int blade = 2 + static_cast<int>(Hash(x, 1, 62) % 5);
            c.VLine(x, top - blade, top, ground);
        }
    }
    // the great tree on the left: trunk, roots, and a canopy over the title
    Canvas tree(kW, kH);
    for (int y = 0; y < kH; ++y) {
        // The trunk is 14 px to each side of its centre down to row 300, then spreads a pixel
        // every three rows into the roots, reaching 33 at the bottom. The bark loop's limit of x <
        // 60 covers that width.
        const int half = 14 + (y > 300 ? (y - 300) / 3 : 0);
        const int cx = 16 + static_cast<int>(3.f * std::sin(static_cast<float>(y) / 37.f));
        tree.HLine(cx - half, cx + half, y, bark);
    }
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < 60; ++x) {
            if (!tree.Opaque(x, y)) continue;
            if (!tree.Opaque(x + 1, y) || !tree.Opaque(x + 2, y)) tree.Set(x, y, barkLit);
            else if (Fbm(static_cast<float>(x) / 3.f, static_cast<float>(y) / 16.f, 63) > 0.62f) tree.Set(x, y, Mix(bark, barkLit, 60));
        }
    // a branch reaching right under the canopy
    for (int x = 20; x < 150; ++x) {
        const int y = 44 - (x - 20) / 6 + static_cast<int>(2.f * std::sin(static_cast<float>(x) / 11.f));
        const int th = std::max(1, 4 - (x - 20) / 35);
        tree.FillRect(x, y, 1, th, bark);
        tree.Set(x, y + th, barkLit);
    }
    c.Blit(tree, 0, 0);
    // canopy clusters, each a dim ball lit faintly from the sky above
    Canvas leaves(kW, kH);
    // Ordered from dark to light, since the shading below picks a shade by index.
    const std::array<Rgba, 4> leafRamp = {Mix(pal("shadow"), pal("forest.leaf.0"), 70), leaf,
                                          Mix(pal("forest.leaf.0"), pal("sky.2"), 80), leafLit};
    leaves.FillRect(0, 0, 150, 10, leafRamp[0]);
    for (int i = 0; i < 46; ++i) {
        const float lx = -10.f + static_cast<float>(i) * 5.6f + static_cast<float>(Hash(i, 0, 64) % 10);
        // Past x = 160 the clusters ride higher, and past 150 they shrink, so the canopy tapers
        // off to the right.
        const float ly = 4.f + static_cast<float>(Hash(i, 1, 64) % 30) - std::max(0.f, lx - 160.f) * 0.22f;
        const float r = 8.f + static_cast<float>(Hash(i, 2, 64) % 8) - std::max(0.f, lx - 150.f) * 0.05f;
        if (r < 3.f) continue;
        Canvas ball(kW, kH);
        for (int y = static_cast<int>(ly - r) - 1; y <= static_cast<int>(ly + r) + 1; ++y)
            for (int x = static_cast<int>(lx - r * 1.4f) - 1; x <= static_cast<int>(lx + r * 1.4f) + 1; ++x) {
                const float dx = (static_cast<float>(x) - lx) / (r * 1.4f), dy = (static_cast<float>(y) - ly) / r;
                const float wob = (Fbm(static_cast<float>(x) / 2.5f, static_cast<float>(y) / 2.5f, 65) - 0.5f) * 0.6f;
                // The noise moves the limit between 0.7 and 1.3, which gives each cluster a leafy,
                // uneven edge.
                if (dx * dx + dy * dy < 1.f + wob) ball.Set(x, y, leaf);
            }
        for (int y = 0; y < kH; ++y)
            for (int x = static_cast<int>(lx - r * 1.6f); x <= static_cast<int>(lx + r * 1.6f); ++x) {
                if (!ball.Opaque(x, y)) continue;
                const float ny = (static_cast<float>(y) - ly) / r;
                const float nx = (static_cast<float>(x) - lx) / (r * 1.4f);
                // Light comes from above and a little from the left. Without the noise, the top of
                // a ball scores 0.8 and takes the lightest shade, the centre 0 takes the second
                // darkest, and the bottom -0.8 the darkest. The noise of up to 0.25 speckles the
                // borders.
                const float lit = -0.5f * nx - 0.8f * ny + (Hash01(x, y, 66) - 0.5f) * 0.5f;
                const int idx = lit > 0.75f ? 3 : lit > 0.25f ? 2 : lit > -0.35f ? 1 : 0;
                leaves.Set(x, y, leafRamp[idx]);
            }
    }
    // hanging vines
    for (int i = 0; i < 9; ++i) {
        const int vx = 40 + i * 23 + static_cast<int>(Hash(i, 0, 67) % 9);
        int vy = 0;
        while (vy < kH && leaves.Opaque(vx, vy)) ++vy;
        // The vine hangs 8 to 33 px from the first open pixel below the leaves in its column, and
        // sways one pixel sideways every five rows.
        const int len = 8 + static_cast<int>(Hash(i, 1, 67) % 26);
        for (int k = 0; k < len; ++k) {
            const int wx = vx + ((k / 5) % 2);
            leaves.Set(wx, vy + k, leaf);
            if (k % 4 == 2) leaves.Set(wx + 1, vy + k, leafLit);
        }
    }
    c.Blit(leaves, 0, 0);
    // tall pines framing the right edge
    const Rgba edgePine = Mix(pal("shadow"), pal("forest.leaf.0"), 90);
    PaintPine(c, 628, 346, 150, edgePine, Mix(edgePine, pal("sky.5"), 70), 68);
    PaintPine(c, 604, 350, 96, edgePine, Mix(edgePine, pal("sky.5"), 70), 69);
}

void PaintFireflies(const Palette& pal, Canvas& c) {
    for (int i = 0; i < 26; ++i) {
        const int x = 40 + static_cast<int>(Hash(i, 0, 81) % 330);
        const int y = 212 + static_cast<int>(Hash(i, 1, 81) % 126);
        // Four half-strength blends make a soft cross, and the solid core goes on afterwards. The
        // ranges keep the fireflies between x 40 and 369 and rows 212 and 337, over the trees.
        c.Blend(x - 1, y, WithAlpha(pal("forest.glow.1"), 110));
        c.Blend(x + 1, y, WithAlpha(pal("forest.glow.1"), 110));
        c.Blend(x, y - 1, WithAlpha(pal("forest.glow.1"), 110));
        c.Blend(x, y + 1, WithAlpha(pal("forest.glow.1"), 110));
        c.Set(x, y, Hash(i, 2, 81) % 3 == 0 ? pal("forest.glow.3") : pal("forest.glow.2"));
    }
}

// Life in the picture: birds crossing the glow, and glowing mushrooms at the
// great tree's roots (painted after the darkening, so they stay bright).
void PaintDetails(const Palette& pal, Canvas& c) {
    const Rgba bird = Mix(pal("sky.1"), pal("shadow"), 120);
    static constexpr int kBirds[][2] = {{392, 150}, {401, 146}, {412, 153}, {560, 132}, {571, 136}};
    for (const auto& b : kBirds) {
        c.Set(b[0] - 2, b[1] - 1, bird); c.Set(b[0] - 1, b[1], bird); c.Set(b[0], b[1], bird);
        c.Set(b[0] + 1, b[1], bird); c.Set(b[0] + 2, b[1] - 1, bird);
    }
    // mushrooms: violet caps with a pale glow
    static constexpr int kShrooms[][3] = {{36, 341, 3}, {43, 343, 2}, {52, 340, 2}, {30, 344, 2}};
    // Each entry is x, foot row and cap half-width. Doubling the squared row distance flattens the
    // glow. For r = 3 the limits are 16 and 49: four pixels to the side blends at 60, five at 28.
    for (const auto& m : kShrooms) {
        const int x = m[0], y = m[1], r = m[2];
        for (int gy = -r - 3; gy <= r + 2; ++gy)
            for (int gx = -r - 4; gx <= r + 4; ++gx)
                if (gx * gx + gy * gy * 2 <= (r + 4) * (r + 4))
                    c.Blend(x + gx, y - r + gy, WithAlpha(pal("violet.3"), gx * gx + gy * gy * 2 <= (r + 1) * (r + 1) ? 60 : 28));
        c.VLine(x, y - r + 1, y, pal("white.1"));
        c.HLine(x - r, x + r, y - r, pal("violet.3"));
        c.HLine(x - r + 1, x + r - 1, y - r - 1, pal("violet.4"));
        c.Set(x - r + 1, y - r - 1, pal("white.3"));
    }
}

void CalmAndFrame(const Palette& pal, Canvas& c) {
    const Rgba dark = pal("shadow");
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // left third: darkened for the white title and buttons
            float k = std::max(0.f, 1.f - static_cast<float>(x) / 300.f) * 0.5f;
            // soft frame darkening at the edges
            const float ex = (static_cast<float>(x) - kW / 2.f) / (kW / 2.f);
            const float ey = (static_cast<float>(y) - kH / 2.f) / (kH / 2.f);
            // The frame term stays at zero until the squared distance from the centre passes 0.7,
            // so the middle of the picture is not touched by it.
            k += std::max(0.f, (ex * ex + ey * ey) - 0.7f) * 0.35f;
            // The cap gives at most 6.4 steps, so the level reaches 7 at most and the mix 224 of
            // 256: the corners never turn fully to the shadow colour.
            k = std::min(k, 0.8f);
            // quantised to eighths and dithered between them: keeps the pixel look
            const float steps = k * 8.f;
            int level = static_cast<int>(steps);
            // At the left edge of the middle row k is 0.605, or 4.84 steps: Bayer4 values 0 to 12
            // go up to level 5 and the others stay at 4.
            if ((steps - static_cast<float>(level)) * 16.f > static_cast<float>(Bayer4(x, y)) + 0.5f) ++level;
            if (level > 0) c.Set(x, y, Mix(c.Get(x, y), dark, level * 32));
        }
}

}  // namespace

// Runs the painters from far to near on one opaque canvas; each relies on what is already there,
// so the order matters. Fireflies go on before the darkening and are dimmed with the rest.
// Enlarging comes last, so all painters work in 640 x 360 and the result is 1920 x 1080.
Canvas DrawMenuBackground(const Palette& pal) {
    Canvas c(kW, kH, pal("sky.0"));
    PaintSky(pal, c);
    PaintClouds(pal, c);
    PaintMountains(pal, c);
    PaintCity(pal, c);
    PaintForest(pal, c);
    PaintCliffAndHero(pal, c);
    PaintForeground(pal, c);
    PaintFireflies(pal, c);
    CalmAndFrame(pal, c);
    PaintDetails(pal, c);
    return c.Upscale(kUpscale);
}

}  // namespace uiart
