// Paints the room tilesets: "<out>/<name>.png" and "<out>/Tileset-<name>.json"
// for Forest, City and Sanctum. Usage: vk-tilepaint <output folder>
//
// Style: 32 x 32 tiles, dark outline where terrain meets air, 3-4 shades per
// material, light from the upper left. The ground and back-wall tiles are the
// 47 "blob" cases, painted from their neighbour mask rather than by hand, so a
// room compiler can pick the tile from the solid/empty mask alone.
#include "Catalog.hpp"
#include "Paint.hpp"
#include "Png.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

using namespace worldgen;
using nlohmann::json;

namespace {

// Draws three tileset sheets pixel by pixel and writes each as a PNG with a matching Tiled JSON
// file. main hands one Palette at a time to WriteTileset, which turns tile ids into sheet
// positions, calls the painters on one shared sf::Image, saves it and then adds collision boxes
// and animations under the same ids. Small tiles go straight onto the sheet, while landmarks are
// built on their own canvas and copied in. Painters work back to front, so later strokes cover
// earlier ones. Variation comes from hashes and noise with fixed seeds.
struct Palette {
    // Serves as the PNG's file name, as part of the JSON's file name and as the tileset's name, so
    // it must be valid in a path.
    std::string name;
    // Chooses shapes as well as colours: masonry, metal and lamps when true, earth, wood and
    // torches when false. It also selects which landmarks go onto the sheet, so a palette that
    // sets it receives the City's landmark set.
    bool city = false;
    sf::Color outline;
    // Index 0 doubles as mortar and shadow, and index 3 is the colour mixed into lit edges, so
    // PaintGround depends on the order from dark to light. Painters that go through Lit rely on
    // the same order in the three-shade sets.
    sf::Color ground[4];   // dark .. light
    sf::Color cap[3];      // grass or paving: dark .. light
    sf::Color accent[3];   // mossy stone or brick
    sf::Color wall[3];     // back wall
    sf::Color wood[3];
    sf::Color metal[3];
    sf::Color liquid[3];
    sf::Color light[3];    // flame / lamp: deep .. bright
    sf::Color cloth[3];
};

// Leaves city at its default of false, which sends the painters down their earth and wood
// branches.
Palette ForestPalette() {
    Palette p;
    p.name = "Forest";
    p.outline = sf::Color(26, 18, 34);  // the shared outline of the art palettes (1a1222)
    p.ground[0] = sf::Color(52, 36, 28); p.ground[1] = sf::Color(78, 54, 38);
    p.ground[2] = sf::Color(104, 74, 50); p.ground[3] = sf::Color(132, 98, 64);
    p.cap[0] = sf::Color(38, 84, 40); p.cap[1] = sf::Color(70, 130, 52); p.cap[2] = sf::Color(128, 184, 78);
    p.accent[0] = sf::Color(66, 74, 66); p.accent[1] = sf::Color(100, 110, 96); p.accent[2] = sf::Color(140, 150, 128);
    p.wall[0] = sf::Color(28, 26, 24); p.wall[1] = sf::Color(40, 36, 30); p.wall[2] = sf::Color(54, 48, 38);
    p.wood[0] = sf::Color(70, 44, 26); p.wood[1] = sf::Color(110, 72, 40); p.wood[2] = sf::Color(150, 104, 60);
    p.metal[0] = sf::Color(60, 62, 58); p.metal[1] = sf::Color(100, 104, 96); p.metal[2] = sf::Color(150, 154, 140);
    // the pools are poisoned: a bright violet that reads as harm against the greens and browns
    p.liquid[0] = sf::Color(56, 18, 64); p.liquid[1] = sf::Color(132, 40, 140); p.liquid[2] = sf::Color(236, 120, 224);
    p.light[0] = sf::Color(200, 90, 30); p.light[1] = sf::Color(250, 170, 60); p.light[2] = sf::Color(255, 236, 150);
    p.cloth[0] = sf::Color(36, 70, 30); p.cloth[1] = sf::Color(60, 110, 44); p.cloth[2] = sf::Color(110, 160, 70);
    return p;
}

Palette CityPalette() {
    Palette p;
    p.name = "City";
    p.city = true;
    p.outline = sf::Color(26, 18, 34);
    p.ground[0] = sf::Color(40, 46, 64); p.ground[1] = sf::Color(58, 68, 92);
    p.ground[2] = sf::Color(80, 94, 122); p.ground[3] = sf::Color(112, 126, 152);
    p.cap[0] = sf::Color(70, 78, 96); p.cap[1] = sf::Color(118, 126, 140); p.cap[2] = sf::Color(168, 172, 178);
    p.accent[0] = sf::Color(86, 40, 36); p.accent[1] = sf::Color(122, 60, 48); p.accent[2] = sf::Color(158, 90, 66);
    p.wall[0] = sf::Color(24, 26, 38); p.wall[1] = sf::Color(34, 38, 54); p.wall[2] = sf::Color(46, 52, 70);
    p.wood[0] = sf::Color(62, 44, 34); p.wood[1] = sf::Color(96, 68, 48); p.wood[2] = sf::Color(132, 98, 66);
    p.metal[0] = sf::Color(50, 56, 70); p.metal[1] = sf::Color(86, 96, 116); p.metal[2] = sf::Color(146, 156, 176);
    p.liquid[0] = sf::Color(40, 80, 24); p.liquid[1] = sf::Color(92, 150, 36); p.liquid[2] = sf::Color(190, 230, 90);
    p.light[0] = sf::Color(210, 130, 40); p.light[1] = sf::Color(255, 200, 100); p.light[2] = sf::Color(255, 244, 190);
    p.cloth[0] = sf::Color(90, 24, 34); p.cloth[1] = sf::Color(140, 40, 48); p.cloth[2] = sf::Color(196, 80, 70);
    return p;
}

// The Sanctum: the City's masonry cut in pale limestone with gilded joints
// over violet-shadowed halls, holy-water pools instead of acid; it shares the
// City's shapes, so its rooms keep the City's biome (music, statues).
Palette SanctumPalette() {
    // Copying the City first keeps its city flag, outline and wood, the members not set again
    // below. A field added to Palette later will carry the City's value here until it is
    // overridden.
    Palette p = CityPalette();
    p.name = "Sanctum";
    p.ground[0] = sf::Color(86, 72, 92); p.ground[1] = sf::Color(132, 116, 128);
    p.ground[2] = sf::Color(176, 162, 160); p.ground[3] = sf::Color(214, 204, 190);
    p.cap[0] = sf::Color(150, 112, 52); p.cap[1] = sf::Color(206, 164, 72); p.cap[2] = sf::Color(246, 214, 120);
    p.accent[0] = sf::Color(120, 88, 46); p.accent[1] = sf::Color(176, 134, 64); p.accent[2] = sf::Color(226, 190, 100);
    p.wall[0] = sf::Color(34, 22, 44); p.wall[1] = sf::Color(50, 34, 62); p.wall[2] = sf::Color(68, 48, 82);
    p.metal[0] = sf::Color(96, 74, 40); p.metal[1] = sf::Color(168, 132, 62); p.metal[2] = sf::Color(232, 200, 110);
    p.liquid[0] = sf::Color(40, 60, 120); p.liquid[1] = sf::Color(80, 120, 200); p.liquid[2] = sf::Color(190, 220, 255);
    p.light[0] = sf::Color(170, 110, 220); p.light[1] = sf::Color(220, 170, 255); p.light[2] = sf::Color(250, 236, 255);
    p.cloth[0] = sf::Color(70, 30, 96); p.cloth[1] = sf::Color(110, 54, 146); p.cloth[2] = sf::Color(170, 110, 210);
    return p;
}

// Many painters use literal offsets that fit a 32 px tile, so a different kTileSize would need
// those redrawn too.
constexpr int kT = kTileSize;

// Noise that matches at every tile border (a field shared by all tiles near the
// edges) but differs inside from one variant to the next, so neighbouring
// tiles join without seams while large areas do not repeat.
float TileNoise(int x, int y, float cell, int variant, std::uint32_t seed) {
    // The shared field wraps after a whole tile: at 8 px per cell the period is 4 cells, so the
    // value past column 31 is that of column 0. A cell size that does not divide the tile evenly
    // would break the match at the border.
    int period = static_cast<int>(kT / cell);
    float shared = ValueNoise(x / cell, y / cell, period, seed);
    // Offsets and seed both depend on the variant, and the huge period keeps this field from
    // wrapping inside a tile.
    float own = ValueNoise(x / cell + variant * 3.1f, y / cell + variant * 1.7f, 1 << 20, seed + 101 + variant);
    // Weight of the tile's own field: 0 on the outermost pixels, rising to 1 from 8 px inwards. At
    // x = 4, y = 16 it is 0.5, so the two fields count half each.
    float edge = std::min(std::min(x, kT - 1 - x), std::min(y, kT - 1 - y)) / 8.f;
    edge = edge > 1 ? 1 : edge;
    return shared * (1 - edge) + own * edge;
}

// Distance (px) from a pixel to the nearest open side of a blob tile, with
// rounded outer corners; negative means outside the terrain (transparent).
float BlobDistance(int mask, int x, int y, int* side) {
    // Pixel centres are used, so the outermost row lies 0.5 px from an open side and the next one
    // 1.5 px. The outline and dither thresholds in the painters depend on these steps.
    float fx = x + 0.5f, fy = y + 0.5f;
    // Stays at 1e9, with side 0, when mask is 255, so a fully enclosed tile gets no edge light,
    // outline or dither.
    float d = 1e9f;
    *side = 0;
    // Strictly smaller wins, so on a tie the side tried first is kept: at the top left pixel with
    // both sides open, N beats W.
    auto take = [&](float v, int s) {
        if (v < d) { d = v; *side = s; }
    };
    // A set bit means the neighbour is solid, so these flags are true for the sides open to air.
    bool n = !(mask & kN), e = !(mask & kE), s = !(mask & kS), w = !(mask & kW);
    if (n) take(fy, kN);
    if (s) take(kT - fy, kS);
    if (w) take(fx, kW);
    if (e) take(kT - fx, kE);
    // inner corners: a notch of air at a diagonal
    if ((mask & kN) && (mask & kE) && !(mask & kNE)) take(std::hypot(kT - fx, fy), kNE);
    // A diagonal counts just where both sides beside it are solid; otherwise an open side already
    // gives an edge at least as near. The notch is treated as a point at the tile's corner, hence
    // the hypot.
    if ((mask & kS) && (mask & kE) && !(mask & kSE)) take(std::hypot(kT - fx, kT - fy), kSE);
    if ((mask & kS) && (mask & kW) && !(mask & kSW)) take(std::hypot(fx, kT - fy), kSW);
    if ((mask & kN) && (mask & kW) && !(mask & kNW)) take(std::hypot(fx, fy), kNW);
    // rounded outer corners
    constexpr float r = 5.f;
    // Rounds a corner where two open sides meet, working in the 5 px square at the tile's corner.
    // Pixel (0, 0) gives 5 - hypot(4.5, 4.5) = -1.36 and is cut away, while (1, 1) gives 5 -
    // hypot(3.5, 3.5) = 0.05 and stays as outline. side is left as it was, because rounding
    // changes the distance but not which way the edge faces.
    auto corner = [&](bool a, bool b, float cx, float cy) {
        if (!(a && b)) return;
        float dx = std::abs(fx - cx), dy = std::abs(fy - cy);
        if (dx < r && dy < r) {
            float rr = r - std::hypot(r - dx, r - dy);
            if (rr < d) d = rr;
        }
    };
    corner(n, w, 0, 0);
    corner(n, e, kT, 0);
    corner(s, w, 0, kT);
    corner(s, e, kT, kT);
    return d;
}

// A few stones (Forest) or darker bricks (City) inside the tile; variant picks the layout.
struct Blotch { int x, y, rx, ry; };

// A hashed value from `base` to `base + spread - 1`.
struct Spread { int base, spread; };

// The stones of one macro-tile (a square of `size` px): their count and radii
// drawn from the spreads, each kept 2 px inside a `band` along the sides, so
// the sides stay free for the field the neighbouring macros share.
std::vector<Blotch> MacroStones(int macro, std::uint32_t seed, int size, int band, Spread count, Spread radiusX,
                                Spread radiusY) {
    std::vector<Blotch> stones;
    const int stoneCount = count.base + static_cast<int>(Hash(macro, 0, seed) % count.spread);
    for (int i = 0; i < stoneCount; ++i) {
        // The second hash argument tells the properties apart, so the radii, column and row of one
        // stone vary independently.
        const int rx = radiusX.base + static_cast<int>(Hash(i, 1, seed) % radiusX.spread);
        const int ry = radiusY.base + static_cast<int>(Hash(i, 2, seed) % radiusY.spread);
        // The centre lies between band + rx + 2 and size - band - rx - 3. With band 8, rx 5 and a
        // 128 px macro that is 15 to 112, so the stone's shadow, which reaches about 6 px from its
        // centre, also stays out of the band. The modulus has to be positive, so size must exceed
        // twice the sum of band, radius and 2.
        const int x = band + rx + 2 + static_cast<int>(Hash(i, 3, seed) % (size - 2 * (band + rx + 2)));
        const int y = band + ry + 2 + static_cast<int>(Hash(i, 4, seed) % (size - 2 * (band + ry + 2)));
        stones.push_back({x, y, rx, ry});
    }
    return stones;
}
// Lays out zero to two stones for a single tile. The result depends on variant alone, so calling
// it again with the same number gives the same stones.
std::vector<Blotch> Blotches(int variant) {
    std::vector<Blotch> list;
    int count = static_cast<int>(Hash(variant, 7, 3) % 3);
    for (int i = 0; i < count; ++i) {
        int rx = 2 + static_cast<int>(Hash(variant, i, 11) % 3);
        int ry = 2 + static_cast<int>(Hash(variant, i, 12) % 2);
        // Keeps the ellipse 3 px from the left and right borders: with rx 4 the centre falls
        // between 7 and 24. Vertically the stones start 8 px down, which leaves the top of the
        // tile free.
        int x = rx + 3 + static_cast<int>(Hash(variant, i, 13) % (kT - 2 * rx - 6));
        int y = ry + 8 + static_cast<int>(Hash(variant, i, 14) % (kT - 2 * ry - 10));
        list.push_back({x, y, rx, ry});
    }
    return list;
}

// City masonry: blocks kBrickLength x kCourse px, every other course shifted
// by half a block, so the bond runs on across tile borders (32 = 2 blocks =
// 4 courses).
constexpr int kBrickLength = 16, kCourse = 8;
// Blocks are laid out from each tile's own corner, so a length that did not divide the tile would
// break the bond where two tiles meet. The second test asks for an even number of courses, or the
// half-block shift would not alternate across a horizontal border.
static_assert(kT % kBrickLength == 0 && kT % (2 * kCourse) == 0, "the bond repeats on the tile grid");

// Whether the block at column x of course `row` reaches over the tile's side.
bool CrossesTileBorder(int x, int row) {
    // Odd courses are shifted by 8 px, so their blocks are cut at x below 8 and from x = 24 on.
    // Even courses start flush with the tile and cross nothing.
    const int shift = (row % 2) * (kBrickLength / 2);
    return row % 2 == 1 && (x < kBrickLength - shift || x >= kT - shift);
}

// Paints one terrain tile with its top left pixel at (ox, oy). The distance from BlobDistance
// decides whether a pixel exists; then the material is chosen, and edge light, cap and outline go
// over it in that order, so the outline wins where they overlap. mask 255 is the fill tile without
// open sides.
void PaintGround(sf::Image& img, int ox, int oy, const Palette& p, int mask, int variant) {
    // features (pebbles, roots, clumps) only in the interior fills, which the
    // compiler mixes at random; edge tiles repeat along every ledge, so they
    // stay plain enough not to show it
    bool fill = mask == 255;
    auto blotches = fill ? Blotches(variant) : std::vector<Blotch>{};
    for (int y = 0; y < kT; ++y) {
        for (int x = 0; x < kT; ++x) {
            int side = 0;
            float d = BlobDistance(mask, x, y, &side);
            if (d < 0) continue;
            sf::Color c;
            // interior material
            if (p.city) {
                // slate blocks, 16 x 8, a few of them old brick
                int row = y / 8;
                // Column inside the block after the half-block shift, with the joint at 15: x = 15
                // and 31 on even courses, 7 and 23 on odd ones. The literals 8 and 16 repeat
                // kCourse and kBrickLength, so both places have to change together.
                int bx = (x + (row % 2) * 8) % 16;
                bool mortar = (y % 8 == 7) || (bx == 15);
                // An odd course holds two cut blocks and a whole one, numbered 0 to 2, which is
                // why a course takes three ids. A factor below 3 would give blocks of neighbouring
                // courses the same id and so the same shade.
                int brickId = ((x + (row % 2) * 8) / 16) + row * 3 + variant * 17;
                float n = Rand01(x / 2, y / 2, 41 + variant);
                // a block cut by the tile border is half in each of two tiles
                // of any variants: it keeps the plain shade so it stays one block
                std::uint32_t pick = CrossesTileBorder(x, row) ? 5 : Hash(brickId, 1, 5) % 10;
                // Picks 0 to 2 make a lighter block. The 5 given to cut blocks lies outside both
                // this range and the 9 that makes an old brick.
                int shade = pick < 3 ? 2 : 1;
                c = mortar ? p.ground[0] : p.ground[shade];
                if (!mortar && n > 0.85f) c = Mix(c, p.ground[0], 0.35f);  // grit
                if (!mortar && y % 8 == 0) c = Mix(c, p.ground[3], 0.3f);  // lit top edge of each block
                if (!mortar && bx == 0) c = Mix(c, p.ground[3], 0.15f);
                if (!mortar && y % 8 == 6) c = Mix(c, p.ground[0], 0.3f);  // shadowed bottom edge
                // Comes last and replaces the grit and bevels mixed in before, so an old brick has
                // two flat shades. It appears where the variant leaves 1 when divided by four,
                // such as fill variant 1 and edge variant 5.
                if (!mortar && pick == 9 && variant % 4 == 1) c = y % 8 == 0 ? p.accent[2] : p.accent[1];
            } else {
                // earth: a calm base with 2 x 2 speckles, so no tile border shows
                float m = Rand01(x / 2, y / 2, 23 + variant * 7);
                float n = TileNoise(x, y, 8.f, variant, 17);
                // m decides the speckle and n, the slow noise, shifts it in patches: a speckle
                // with m = 0.25 is plain earth, but turns dark where n falls below 0.2.
                int shade = m < 0.10f ? 0 : (m > 0.90f ? 2 : 1);
                if (m > 0.97f) shade = 3;
                if (n < 0.2f && m < 0.35f) shade = 0;
                c = p.ground[shade];
                // an old root crossing some tiles, a darker clump in others
                if (fill && variant % 3 == 1) {
                    // The root swings 3 px either side of row 10 + variant % 7. In variant 1 that
                    // is row 11, so it runs between rows 8 and 14, with a broken highlight on the
                    // row above it.
                    int ry = 10 + variant % 7 + static_cast<int>(std::lround(3 * std::sin((x + variant * 5) / 5.0)));
                    if (y == ry) c = p.wood[0];
                    if (y == ry - 1 && (x / 2) % 3 != 0) c = p.wood[1];
                } else if (fill && variant % 3 == 2) {
                    // An ellipse with radii of 7 and 4 px; in variant 2 its centre is (11, 20).
                    // The test on m lets some speckles show through, so the clump has no hard
                    // shape.
                    float ex = (x - 9.f - variant % 11) / 7.f, ey = (y - 20.f) / 4.f;
                    if (ex * ex + ey * ey < 1.f && m < 0.7f) c = p.ground[0];
                }
                for (const auto& b : blotches) {
                    float ex = (x + 0.5f - b.x) / b.rx, ey = (y + 0.5f - b.y) / b.ry;
                    // e is 1 on the stone's rim. From there to 1.45, about a fifth of the radius
                    // further out, the lower right half gets a contact shadow.
                    float e = ex * ex + ey * ey;
                    if (e < 1.f) {
                        c = p.accent[1];
                        if (ex + ey < -0.6f) c = p.accent[2];      // highlight upper left
                        if (ex + ey > 0.7f) c = p.accent[0];
                        if (ey < -0.5f && Rand01(x, y, 31) > 0.5f) c = p.cap[0];  // moss
                    } else if (e < 1.45f && ex + ey > 0) {
                        c = p.ground[0];
                    }
                }
            }
            // light from the upper left: lighter near open N/W edges, darker near S/E
            if (d < 4) {
                // NE and SW notches get neither light nor shade, as they lie halfway between the
                // lit and the shadowed directions.
                if (side == kN || side == kW || side == kNW) c = Mix(c, p.ground[3], 0.35f);
                if (side == kS || side == kE || side == kSE) c = Mix(c, p.ground[0], 0.5f);
            }
            // top cap: grass or paving
            if (!(mask & kN)) {
                // Varies the cap's depth by 0 to 2 px from column to column. The hash takes x
                // within the tile, so tiles whose masks leave the same remainder by 3 share the
                // same ragged edge.
                int jag = static_cast<int>(Hash(x, 0, 99 + mask % 3) % 3);
                int capDepth = (p.city ? 4 : 5) + jag;
                if (y < capDepth && side != kS) {
                    // With a depth of 7, rows 0 and 1 are light, 2 to 5 mid and 6 dark. The
                    // outline then takes row 0, leaving one light row in view.
                    c = y < 2 ? p.cap[2] : (y < capDepth - 1 ? p.cap[1] : p.cap[0]);
                    if (p.city && x % kBrickLength == kBrickLength - 1) c = p.cap[0];  // paving joints on the blocks' rhythm
                }
            }
            // On a straight side just the first row, at 0.5 px, falls under 1.25; the next is at
            // 1.5. In a diagonal notch it is the single corner pixel, at 0.71.
            if (d < 1.25f) c = p.outline;
            Put(img, ox + x, oy + y, c);
        }
    }
}

// One ground macro: kMacroSize x kMacroSize fill tiles painted as one
// picture, so its stones, roots and clumps cross the tile borders inside it.
// Along its outer sides it fades into the field all ground tiles share at
// their borders (see TileNoise), so it meets any neighbour without a seam.
void PaintGroundMacro(sf::Image& img, int ox, int oy, const Palette& p, int macro) {
    // Each tile of a City macro gets its own variant number from 30 upwards, apart from the edge
    // variants 4 to 8 and the fills 1 to 3. No blending is needed, because blocks cut by a tile
    // border keep the plain shade.
    if (p.city) {
        // masonry continues on its own across tiles; the macro's tiles differ by their blocks' shades
        for (int dy = 0; dy < kMacroSize; ++dy)
            for (int dx = 0; dx < kMacroSize; ++dx)
                PaintGround(img, ox + dx * kT, oy + dy * kT, p, 255, 30 + macro * kMacroSize * kMacroSize + dy * kMacroSize + dx);
        return;
    }
    constexpr int kBand = 8;  // px along the macro's sides that follow the shared field
    const int size = kMacroSize * kT;
    // Macros lie 13 seeds apart and this function uses seed to seed + 2, so no two ground macros
    // share a seed.
    const std::uint32_t seed = 200 + static_cast<std::uint32_t>(macro) * 13;
    // Gives four to seven stones with a horizontal radius of 2 to 5 px and a vertical one of 2 to
    // 3 px.
    const std::vector<Blotch> stones = MacroStones(macro, seed, size, kBand, {4, 4}, {2, 4}, {2, 2});
    // rootY lies between 24 and 94, and the two sines added to it below reach 15 px at most, so
    // the root keeps between rows 9 and 109.
    const float rootY = 24.f + 70.f * Rand01(macro, 5, seed), rootPhase = 6.f * Rand01(macro, 6, seed);
    // The root starts 12 to 41 px from the left side and stops within the same range from the
    // right, so both ends lie clear of the band.
    const int rootFrom = kBand + 4 + static_cast<int>(Hash(macro, 7, seed) % 30), rootTo = size - kBand - 4 - static_cast<int>(Hash(macro, 8, seed) % 30);
    const float clumpX = 30.f + 60.f * Rand01(macro, 9, seed), clumpY = 30.f + 60.f * Rand01(macro, 10, seed);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float m = Rand01(x / 2, y / 2, seed + 1);
            // Has to match what PaintGround asks of TileNoise: 8 px cells, the same period and
            // seed 17, read at the position within the tile. Changing one of the two alone would
            // show a seam between macros and single tiles.
            const float shared = ValueNoise((x % kT) / 8.f, (y % kT) / 8.f, kT / 8, 17);
            const float own = ValueNoise(x / 8.f + macro * 5.3f, y / 8.f, 1 << 20, seed + 2);
            // 0 on the macro's outermost pixels and 1 from kBand px inwards, the same fade
            // TileNoise applies within one tile.
            const float edge = std::min(1.f, std::min(std::min(x, size - 1 - x), std::min(y, size - 1 - y)) / static_cast<float>(kBand));
            const float n = shared * (1 - edge) + own * edge;
            int shade = m < 0.10f ? 0 : (m > 0.90f ? 2 : 1);
            if (m > 0.97f) shade = 3;
            if (n < 0.2f && m < 0.35f) shade = 0;
            sf::Color c = p.ground[shade];
            // an old root wandering through, a darker clump
            const int ry = static_cast<int>(std::lround(rootY + 6 * std::sin((x + rootPhase * 9) / 9.0) + 9 * std::sin(x / 31.0 + rootPhase)));
            if (x >= rootFrom && x <= rootTo) {
                if (y == ry) c = p.wood[0];
                if (y == ry - 1 && (x / 2) % 3 != 0) c = p.wood[1];
            }
            const float ex = (x - clumpX) / 11.f, ey = (y - clumpY) / 6.f;
            if (ex * ex + ey * ey < 1.f && m < 0.7f) c = p.ground[0];
            // The shading repeats that of the stones in PaintGround, so a change of look has to be
            // made in both places.
            for (const auto& b : stones) {
                const float sx = (x + 0.5f - b.x) / b.rx, sy = (y + 0.5f - b.y) / b.ry;
                const float e = sx * sx + sy * sy;
                if (e < 1.f) {
                    c = p.accent[1];
                    if (sx + sy < -0.6f) c = p.accent[2];
                    if (sx + sy > 0.7f) c = p.accent[0];
                    if (sy < -0.5f && Rand01(x, y, 31) > 0.5f) c = p.cap[0];
                } else if (e < 1.45f && sx + sy > 0) {
                    c = p.ground[0];
                }
            }
            Put(img, ox + x, oy + y, c);
        }
}

// Paints one back-wall tile from the same masks and distances as the ground, but without cap, edge
// light or outline. Variants 1 to 3 add wear or roots; the edge tiles use 4 to 8, which match none
// of those cases and stay plain.
void PaintWall(sf::Image& img, int ox, int oy, const Palette& p, int mask, int variant) {
    for (int y = 0; y < kT; ++y) {
        for (int x = 0; x < kT; ++x) {
            int side = 0;
            float d = BlobDistance(mask, x, y, &side);
            if (d < 0) continue;
            sf::Color c;
            if (p.city) {
                int row = y / 8;
                int bx = (x + (row % 2) * 8) % 16;
                bool mortar = (y % 8 == 7) || (bx == 15);
                c = mortar ? p.wall[0] : p.wall[1];
                if (!mortar && y % 8 == 0) c = p.wall[2];
                int brick = ((x + (row % 2) * 8) / 16) + row * 3;
                const bool whole = !CrossesTileBorder(x, row);  // see PaintGround
                // Choosing by brick id darkens whole blocks. The test on whole leaves out those
                // cut by the border, whose other half may belong to a tile of another variant.
                if (!mortar && whole && variant == 1 && Hash(brick, 3, 7) % 3 == 0) c = Mix(c, p.wall[0], 0.5f);   // soot
                if (!mortar && whole && variant == 2 && Hash(brick, 4, 7) % 4 == 0) c = Mix(c, p.accent[0], 0.45f);  // old brick
                if (variant == 3 && mortar && Hash(x, y, 8) % 3 == 0) c = p.wall[2];                        // worn mortar
            } else {
                float m = Rand01(x / 2, y / 2, 54 + variant * 5);
                c = m < 0.15f ? p.wall[0] : (m > 0.9f ? p.wall[2] : p.wall[1]);
                // a buried stone or two, different in each variant; only in the
                // interior (the edge tiles repeat along every wall's rim and
                // the macros carry the stones of the fill)
                for (const auto& b : mask == 255 ? Blotches(variant + 40) : std::vector<Blotch>{}) {
                    // The added 1 makes wall stones a little larger than the layout says. Their
                    // colours are mixed mostly from wall shades, which keeps them from reading as
                    // solid ground.
                    float ex = (x + 0.5f - b.x) / (b.rx + 1), ey = (y + 0.5f - b.y) / (b.ry + 1);
                    float e = ex * ex + ey * ey;
                    if (e < 1.f) c = ex + ey < -0.4f ? Mix(p.wall[2], p.accent[0], 0.3f) : Mix(p.wall[1], p.accent[0], 0.25f);
                    else if (e < 1.5f && ex + ey > 0) c = p.wall[0];
                }
                // faint roots in the variants
                if (variant > 0 && variant < 4) {
                    // Puts the root of variants 1, 2 and 3 around columns 13, 20 and 27. It sways
                    // 2 px to either side, which keeps it inside the tile.
                    int rx = 6 + variant * 7;
                    int wob = static_cast<int>(std::lround(2 * std::sin((y + variant * 5) / 4.f)));
                    if (std::abs(x - rx - wob) < 1) c = Mix(p.wood[0], p.wall[0], 0.3f);
                }
            }
            // soft dithered edge instead of an outline: it is scenery, not ground
            if (d < 3 && ((x + y) % 2 == 0 || d < 1.5f)) continue;
            // On a straight open side row 0 is left out whole, rows 1 and 2 form a checkerboard
            // and row 3 is the first solid one, since their distances are 0.5, 1.5, 2.5 and 3.5.
            Put(img, ox + x, oy + y, c);
        }
    }
}

// One back-wall macro (see PaintGroundMacro): buried stones and faint roots
// spread over kMacroSize x kMacroSize tiles, kept off the macro's sides so
// none is cut where a different macro lies next to it.
void PaintWallMacro(sf::Image& img, int ox, int oy, const Palette& p, int macro) {
    // The City's tiles cycle through the plain look and the three wear variants of PaintWall.
    // Blocks cut by a tile border get no soot or old brick there, so unlike variants can lie side
    // by side.
    if (p.city) {
        for (int dy = 0; dy < kMacroSize; ++dy)
            for (int dx = 0; dx < kMacroSize; ++dx)
                PaintWall(img, ox + dx * kT, oy + dy * kT, p, 255, (macro * kMacroSize * kMacroSize + dy * kMacroSize + dx) % 4);
        return;
    }
    constexpr int kBand = 6;  // px kept clear of stones along the macro's sides
    const int size = kMacroSize * kT;
    const std::uint32_t seed = 400 + static_cast<std::uint32_t>(macro) * 17;
    const std::vector<Blotch> stones = MacroStones(macro, seed, size, kBand, {3, 4}, {3, 4}, {2, 3});
    // rootX lies between 20 and 108 and wob moves the root up to 9 px to either side, so it keeps
    // between columns 11 and 117.
    const float rootX = 20.f + 88.f * Rand01(macro, 5, seed), rootPhase = 6.f * Rand01(macro, 6, seed);
    const int rootFrom = kBand + static_cast<int>(Hash(macro, 7, seed) % 40), rootTo = size - kBand - static_cast<int>(Hash(macro, 8, seed) % 40);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // No shared border field is needed as in PaintGroundMacro: the base is 2 px speckle
            // without slow noise, so there is no large shape for a border to cut.
            const float m = Rand01(x / 2, y / 2, seed + 1);
            sf::Color c = m < 0.15f ? p.wall[0] : (m > 0.9f ? p.wall[2] : p.wall[1]);
            for (const auto& b : stones) {
                const float ex = (x + 0.5f - b.x) / (b.rx + 1), ey = (y + 0.5f - b.y) / (b.ry + 1);
                const float e = ex * ex + ey * ey;
                if (e < 1.f) c = ex + ey < -0.4f ? Mix(p.wall[2], p.accent[0], 0.3f) : Mix(p.wall[1], p.accent[0], 0.25f);
                else if (e < 1.5f && ex + ey > 0) c = p.wall[0];
            }
            const int wob = static_cast<int>(std::lround(3 * std::sin((y + rootPhase * 5) / 6.f) + 6 * std::sin(y / 23.f + rootPhase)));
            // The compared values are whole numbers, so a distance below 1 means equal and the
            // root is one pixel wide.
            if (y >= rootFrom && y <= rootTo && std::abs(x - static_cast<int>(rootX) - wob) < 1) c = Mix(p.wood[0], p.wall[0], 0.3f);
            Put(img, ox + x, oy + y, c);
        }
}

// The plank fills the top kPlatformBoxHeight rows, the same height WriteTileset gives one-way
// collision boxes, so picture and box agree; the brackets hang below that height. An end flag adds
// the closing outline and a bracket on its side, and the middle piece has neither, so it can
// repeat.
void PaintPlatform(sf::Image& img, int ox, int oy, const Palette& p, bool leftEnd, bool rightEnd) {
    for (int y = 0; y < kPlatformBoxHeight; ++y) {
        for (int x = 0; x < kT; ++x) {
            sf::Color c;
            if (p.city) {
                c = y < 2 ? p.metal[2] : (y < 7 ? p.metal[1] : p.metal[0]);
                if ((x % 8 == 3) && y == 4) c = p.metal[2];  // rivets
            } else {
                c = y < 2 ? p.wood[2] : (y < 7 ? p.wood[1] : p.wood[0]);
                if (x % 16 == 15) c = p.wood[0];  // plank joints
                if ((x % 16 == 3 || x % 16 == 12) && y == 4) c = p.outline;  // nails
            }
            // Written after the shading, so of the two light rows the upper one becomes outline
            // and the other stays in view.
            if (y == 0 || y == kPlatformBoxHeight - 1) c = p.outline;
            if ((leftEnd && x == 0) || (rightEnd && x == kT - 1)) c = p.outline;
            Put(img, ox + x, oy + y, c);
        }
    }
    // brackets under the ends
    auto bracket = [&](int bx, int dir) {
        // Climbs one pixel per step: the left bracket starts at column 3, nine rows lower than it
        // ends at column 12 right under the plank. dir mirrors it, so the right one runs from
        // column 28 back to 19.
        for (int i = 0; i < 10; ++i) {
            int x = bx + dir * i;
            int y = kPlatformBoxHeight + (9 - i);
            Put(img, ox + x, oy + y, p.outline);
            Put(img, ox + x + dir, oy + y, p.city ? p.metal[1] : p.wood[1]);
        }
    };
    if (leftEnd) bracket(3, 1);
    if (rightEnd) bracket(kT - 4, -1);
}

void PaintSpikes(sf::Image& img, int ox, int oy, const Palette& p) {
    for (int k = 0; k < 4; ++k) {
        int cx = 4 + k * 8;
        // Heights of 14 to 18 px. The city flag serves as the seed, so the two looks draw from
        // different hashes.
        int h = 14 + static_cast<int>(Hash(k, 1, p.city) % 5);
        for (int y = 0; y < h; ++y) {
            // Integer division widens the spike in steps to a half width of 3, 7 px in all. With
            // centres 8 px apart, a one-pixel gap remains between neighbours, also across tile
            // borders.
            int half = (y * 4) / h;
            for (int x = cx - half; x <= cx + half; ++x) {
                sf::Color c = p.city ? (x < cx ? p.metal[2] : p.metal[1]) : (x < cx ? p.cap[1] : p.wood[0]);
                if (y < 3) c = p.city ? sf::Color(220, 224, 230) : sf::Color(230, 220, 180);
                if (x == cx - half || x == cx + half) c = p.outline;
                Put(img, ox + x, oy + kT - h + y, c);
            }
        }
    }
    // the base they grow from
    for (int x = 0; x < kT; ++x)
        for (int y = kT - 4; y < kT; ++y) Put(img, ox + x, oy + y, y == kT - 4 ? p.outline : (p.city ? p.metal[0] : p.wood[0]));
}

// Paints one animation frame of a liquid tile. With top set it has a waving surface and empty
// pixels above it; otherwise it is filled from its first row. The alpha of 220 lets a little of
// what lies behind show through.
void PaintLiquid(sf::Image& img, int ox, int oy, const Palette& p, bool top, int frame) {
    for (int y = 0; y < kT; ++y) {
        for (int x = 0; x < kT; ++x) {
            // The wave moves 8 px a frame and is 32 px long, so four frames bring it back to the
            // start. Its length equals the tile's width, which lets neighbouring surfaces join.
            float phase = frame * (kT / 4.f);
            // The surface lies between rows 4 and 8. The value -1 makes the test below skip no
            // row.
            int surface = top ? 6 + static_cast<int>(std::lround(2 * std::sin((x + phase) * 2 * 3.14159f / kT))) : -1;
            if (y < surface) continue;
            sf::Color c = y < surface + 2 ? p.liquid[2] : (y < 16 ? p.liquid[1] : p.liquid[0]);
            // Eight cells of 4 px make one tile width, so the shimmer wraps from one tile to the
            // next. Adding frame to the seed changes the pattern as well as moving it.
            float shimmer = ValueNoise((x + phase) / 4.f, y / 3.f, 8, 77 + frame);
            if (shimmer > 0.8f) c = Mix(c, p.liquid[2], 0.5f);
            c.a = 220;
            Put(img, ox + x, oy + y, c);
        }
    }
}

void PaintTorch(sf::Image& img, int ox, int oy, const Palette& p, int frame) {
    if (p.city) {
        // street lamp: post, lantern head with a flickering glow
        FillRect(img, ox + 15, oy + 12, 3, 20, p.metal[0]);
        FillRect(img, ox + 15, oy + 12, 1, 20, p.metal[1]);
        FillRect(img, ox + 10, oy + 2, 12, 11, p.outline);
        // Gives one of four brightness steps from 0.75 to 0.99. The same factor scales the halo
        // further down, so head and halo brighten together.
        float glow = 0.75f + 0.08f * static_cast<float>(Hash(frame, 2, 9) % 4);
        FillRect(img, ox + 11, oy + 3, 10, 9, Mix(p.light[0], p.light[2], glow));
        FillRect(img, ox + 12, oy + 4, 3, 3, p.light[2]);
        for (int y = 0; y < kT; ++y)
            for (int x = 0; x < kT; ++x) {
                float r = std::hypot(x - 16.f, y - 7.f);
                // Blended rather than put, so the post under the halo stays visible. Just outside
                // the 7 px radius the alpha is about 40 at full glow, and it falls to 0 at 15 px.
                if (r > 7 && r < 15) Blend(img, ox + x, oy + y, WithAlpha(p.light[1], static_cast<sf::Uint8>((15 - r) * 5 * glow)));
            }
    } else {
        // wall torch: a stick and a flame that flickers in 4 frames
        for (int y = 16; y < 30; ++y) {
            int x = 15 + (y - 16) / 5;
            Put(img, ox + x, oy + y, p.outline);
            Put(img, ox + x + 1, oy + y, p.wood[1]);
            Put(img, ox + x + 2, oy + y, p.outline);
        }
        // Frames 0 to 3 give 0, 1, 0 and -1, so the tip swings right, back, left and back. Rows
        // from 9 down ignore it, which keeps the foot of the flame on the stick.
        int sway = (frame % 2 == 0) ? 0 : (frame == 1 ? 1 : -1);
        for (int y = 2; y < 17; ++y) {
            float t = (y - 2) / 15.f;
            // Half the flame's width: 1 at the tip, 5 around row 10 and 3 at the foot. The factor
            // 0.9 stops the sine short of its end, so the flame does not close to a point where it
            // meets the stick.
            int half = static_cast<int>(std::lround(1 + 4 * std::sin(t * 3.14159f * 0.9f)));
            int cx = 16 + (y < 9 ? sway : 0);
            for (int x = cx - half; x <= cx + half; ++x) {
                float e = std::abs(x - cx) / static_cast<float>(half + 1);
                sf::Color c = e > 0.66f ? p.light[0] : (e > 0.3f ? p.light[1] : p.light[2]);
                if (y < 5 + frame % 2) c = p.light[0];
                Put(img, ox + x, oy + y, c);
            }
        }
        for (int y = 0; y < kT; ++y)
            for (int x = 0; x < kT; ++x) {
                float r = std::hypot(x - 16.f, y - 10.f);
                if (r > 8 && r < 16) Blend(img, ox + x, oy + y, WithAlpha(p.light[1], static_cast<sf::Uint8>((16 - r) * (4 + frame % 2))));
            }
    }
}

// A lantern hanging from a post, for light in the open (no wall to hold a torch).
void PaintLampPost(sf::Image& img, int ox, int oy, const Palette& p, int frame) {
    sf::Color post = p.city ? p.metal[1] : p.wood[1];
    sf::Color postDark = p.city ? p.metal[0] : p.wood[0];
    // The dark rectangle is a pixel wider on both sides than the post drawn into it, which leaves
    // an outline. Arm and lantern are built the same way, so each pair has to keep its order.
    FillRect(img, ox + 5, oy + 4, 4, 28, p.outline);
    FillRect(img, ox + 6, oy + 4, 2, 28, post);
    FillRect(img, ox + 5, oy + 3, 16, 3, p.outline);
    FillRect(img, ox + 6, oy + 4, 14, 1, post);
    FillRect(img, ox + 17, oy + 6, 1, 3, postDark);
    FillRect(img, ox + 13, oy + 9, 9, 10, p.outline);
    float glow = 0.7f + 0.1f * static_cast<float>(Hash(frame, 5, 9) % 4);
    FillRect(img, ox + 14, oy + 10, 7, 8, Mix(p.light[0], p.light[2], glow));
    FillRect(img, ox + 15, oy + 11, 2, 3, p.light[2]);
    for (int y = 0; y < kT; ++y)
        for (int x = 0; x < kT; ++x) {
            // The halo's centre is the middle of the lantern, which spans columns 13 to 21 and
            // rows 9 to 18, so the two must be moved together.
            float r = std::hypot(x - 17.5f, y - 14.f);
            if (r > 6 && r < 14) Blend(img, ox + x, oy + y, WithAlpha(p.light[1], static_cast<sf::Uint8>((14 - r) * 5 * glow)));
        }
}

void PaintBanner(sf::Image& img, int ox, int oy, const Palette& p, int frame) {
    if (p.city) {
        FillRect(img, ox + 6, oy + 1, 20, 2, p.metal[1]);
        for (int y = 3; y < 30; ++y) {
            // Shifts a whole row of cloth by up to 2 px, and frame moves the wave along it. The
            // shading, crest and edge tests add the same wave, so they travel with the cloth.
            int wave = static_cast<int>(std::lround(1.5 * std::sin((y + frame * 4) / 4.0)));
            // From row 26 on the hem draws in on both sides, by one px for every two rows: at row
            // 29 tail is 5, so the cloth is 12 px wide instead of 16.
            int tail = y > 24 ? (y - 24) : 0;
            for (int x = 8 + wave + tail / 2; x < 24 + wave - tail / 2; ++x) {
                sf::Color c = x < 12 + wave ? p.cloth[2] : (x > 20 + wave ? p.cloth[0] : p.cloth[1]);
                if (y > 10 && y < 16 && std::abs(x - 16 - wave) < 3) c = p.light[1];  // crest
                if (x == 8 + wave + tail / 2 || x == 23 + wave - tail / 2) c = p.outline;
                Put(img, ox + x, oy + y, c);
            }
        }
    } else {
        // hanging vine that sways
        for (int y = 0; y < kT; ++y) {
            // The swing grows from nothing at the top to about 3 px at the bottom, so the vine
            // hangs from a fixed point. 1.57 is a quarter turn in radians, so four frames make a
            // full swing.
            int x = 16 + static_cast<int>(std::lround((y / 32.f) * 3 * std::sin((frame + y / 8.f) * 1.57)));
            Put(img, ox + x, oy + y, p.outline);
            Put(img, ox + x + 1, oy + y, p.cap[0]);
            if (y % 6 == 3) {
                FillRect(img, ox + x - 3, oy + y, 3, 2, p.cap[1]);
                FillRect(img, ox + x + 2, oy + y + 1, 3, 2, p.cap[2]);
            }
        }
    }
}

void PaintTuft(sf::Image& img, int ox, int oy, const Palette& p, int variant) {
    int blades = 5 + variant * 2;
    // Blades grow from the bottom row upwards, as row y is drawn at kT - 1 - y. Variants 0, 1 and
    // 2 have 5, 7 and 9 blades, up to 9, 11 and 13 px tall.
    for (int b = 0; b < blades; ++b) {
        int bx = 3 + static_cast<int>(Hash(b, variant, 61) % 26);
        int h = 4 + static_cast<int>(Hash(b, variant, 62) % (6 + variant * 2));
        int lean = static_cast<int>(Hash(b, variant, 63) % 3) - 1;
        for (int y = 0; y < h; ++y) {
            int x = bx + (lean * y) / 3;
            sf::Color c = y > h - 2 ? (p.city ? p.cap[1] : p.cap[2]) : (p.city ? sf::Color(70, 96, 60) : p.cap[1]);
            Put(img, ox + x, oy + kT - 1 - y, c);
            Put(img, ox + x + 1, oy + kT - 1 - y, p.city ? sf::Color(40, 60, 40) : p.cap[0]);
        }
    }
}

void PaintHang(sf::Image& img, int ox, int oy, const Palette& p, int variant) {
    if (p.city) {
        // Column 10 or 22, so the two variants hang on different sides of the tile. Seven links
        // follow at 4 px intervals, and the weight drawn at row 26 covers the end of the last one.
        int cx = 10 + variant * 12;
        for (int y = 0; y < 26; y += 4) {
            FillRect(img, ox + cx - 1, oy + y, 3, 3, p.outline);
            Put(img, ox + cx, oy + y + 1, p.metal[2]);
        }
        FillRect(img, ox + cx - 3, oy + 26, 7, 4, p.metal[0]);
    } else {
        for (int r = 0; r < 3; ++r) {
            // Three roots at columns 5, 14 and 23, moved 2 px to the right in variant 1, each 10
            // to 25 px long.
            int bx = 5 + r * 9 + variant * 2;
            int len = 10 + static_cast<int>(Hash(r, variant, 71) % 16);
            for (int y = 0; y < len; ++y) {
                int x = bx + static_cast<int>(std::lround(1.5 * std::sin((y + r * 3) / 3.0)));
                Put(img, ox + x, oy + y, p.outline);
                Put(img, ox + x + 1, oy + y, y < len - 3 ? p.wood[0] : p.wood[1]);
            }
        }
    }
}

void PaintSign(sf::Image& img, int ox, int oy, const Palette& p) {
    FillRect(img, ox + 14, oy + 14, 4, 18, p.outline);
    FillRect(img, ox + 15, oy + 14, 2, 18, p.wood[1]);
    FillRect(img, ox + 3, oy + 4, 26, 13, p.outline);
    FillRect(img, ox + 4, oy + 5, 24, 11, p.city ? p.metal[1] : p.wood[1]);
    FillRect(img, ox + 4, oy + 5, 24, 2, p.city ? p.metal[2] : p.wood[2]);
    // an arrow pointing onward
    for (int i = 0; i < 4; ++i) FillRect(img, ox + 19 + i, oy + 7 + i, 1, 7 - 2 * i, p.outline);
    // The shaft's three rows centre on row 10, as do the head's columns of 7, 5, 3 and 1 px, so
    // shaft and head meet evenly.
    FillRect(img, ox + 8, oy + 9, 11, 3, p.outline);
}


// A signpost whose board carries a sign of what lies ahead instead of the
// plain arrow. The board is lighter than kSign's so the sign reads at a glance.
enum class SignMark { DASH, RUN, CHEST, STATUE, UP, POND, THORNS, CLOUD };

// Draws post, board and then one pictogram. The face of the board spans columns 3 to 28 and rows 3
// to 16, and the marks sit inside it by fixed offsets. The switch has no default, so a new
// SignMark without a case would give a blank board.
void PaintMarkedSign(sf::Image& img, int ox, int oy, const Palette& p, SignMark mark) {
    FillRect(img, ox + 14, oy + 16, 4, 16, p.outline);
    FillRect(img, ox + 15, oy + 16, 2, 16, p.wood[1]);
    FillRect(img, ox + 2, oy + 2, 28, 16, p.outline);
    const sf::Color board = p.city ? p.metal[2] : p.wood[2];
    FillRect(img, ox + 3, oy + 3, 26, 14, board);
    FillRect(img, ox + 3, oy + 3, 26, 1, Mix(board, sf::Color::White, 0.3f));
    const sf::Color ink = p.outline;
    const sf::Color glow = p.light[2];
    auto chevron = [&](int x, int y, int h) {  // pointing right, h px tall, 2 px thick
        for (int i = 0; i < h; ++i) {
            // Steps right to the middle and back: with h = 10 the offsets run from 0 to 4 and then
            // from 4 to 0, so the tip is two rows high and the mark 6 px wide.
            const int dx = i < h / 2 ? i : h - 1 - i;
            FillRect(img, ox + x + dx, oy + y + i, 2, 1, ink);
        }
    };
    switch (mark) {
        case SignMark::DASH:
            for (int i = 0; i < 3; ++i) FillRect(img, ox + 5, oy + 6 + 3 * i, 6 - 2 * (i % 2), 1, glow);  // speed lines
            chevron(13, 5, 10);
            chevron(19, 5, 10);
            break;
        case SignMark::RUN:
            chevron(6, 5, 10);
            chevron(12, 5, 10);
            chevron(18, 5, 10);
            FillRect(img, ox + 5, oy + 15, 20, 1, glow);
            break;
        case SignMark::CHEST:
            FillRect(img, ox + 9, oy + 7, 14, 9, ink);
            FillRect(img, ox + 10, oy + 8, 12, 7, p.wood[1]);
            FillRect(img, ox + 10, oy + 10, 12, 1, ink);
            FillRect(img, ox + 15, oy + 10, 2, 3, glow);
            break;
        case SignMark::STATUE:
            FillRect(img, ox + 14, oy + 5, 4, 4, ink);     // head
            FillRect(img, ox + 13, oy + 9, 6, 5, ink);     // body
            FillRect(img, ox + 9, oy + 10, 14, 1, ink);    // arms out
            FillRect(img, ox + 11, oy + 14, 10, 2, ink);   // plinth
            FillRect(img, ox + 15, oy + 6, 2, 2, glow);
            break;
        case SignMark::UP:
            for (int i = 0; i < 5; ++i) FillRect(img, ox + 16 - i, oy + 5 + i, 2 * i + 1, 1, ink);
            FillRect(img, ox + 15, oy + 10, 3, 6, ink);
            break;
        case SignMark::POND:
            for (int i = 0; i < 9; ++i) {
                const int half = i < 4 ? i / 2 : std::min(4, 8 - i / 2);
                FillRect(img, ox + 16 - half, oy + 5 + i, 2 * half + 1, 1, p.liquid[1]);
            }
            FillRect(img, ox + 7, oy + 15, 18, 1, p.liquid[2]);
            break;
        case SignMark::THORNS:
            // Each thorn widens from 1 to 3 to 5 px, and at a spacing of 5 px their feet touch and
            // form a hedge.
            for (int t = 0; t < 4; ++t)
                for (int i = 0; i < 7; ++i) FillRect(img, ox + 9 + t * 5 - i / 3, oy + 8 + i, 1 + 2 * (i / 3), 1, ink);
            FillRect(img, ox + 5, oy + 15, 22, 1, sf::Color(200, 40, 40));
            break;
        case SignMark::CLOUD:
            for (int i = 0; i < 4; ++i) FillRect(img, ox + 16 - i, oy + 4 + i, 2 * i + 1, 1, ink);  // arrow up
            FillRect(img, ox + 15, oy + 8, 3, 2, ink);
            FillRect(img, ox + 8, oy + 12, 16, 4, ink);  // the cloud: a flat base and two puffs
            FillRect(img, ox + 10, oy + 10, 5, 2, ink);
            FillRect(img, ox + 16, oy + 10, 6, 2, ink);
            FillRect(img, ox + 9, oy + 13, 14, 2, glow);
            break;
    }
}

void PaintShroom(sf::Image& img, int ox, int oy, const Palette& p) {
    if (p.city) {  // crate
        FillRect(img, ox + 4, oy + 12, 24, 20, p.outline);
        FillRect(img, ox + 5, oy + 13, 22, 18, p.wood[1]);
        FillRect(img, ox + 5, oy + 13, 22, 2, p.wood[2]);
        for (int i = 0; i < 18; ++i) Put(img, ox + 6 + i, oy + 13 + i, p.wood[0]);
    } else {
        FillRect(img, ox + 13, oy + 22, 5, 10, sf::Color(220, 210, 180));
        FillRect(img, ox + 17, oy + 22, 1, 10, sf::Color(160, 150, 130));
        // Drawn after the stem, so the cap's lowest row covers the stem's top. The half width
        // grows from 3 to 9 px over nine rows.
        for (int y = 0; y < 9; ++y) {
            int half = 3 + (y * 7) / 9;
            for (int x = 16 - half; x <= 16 + half; ++x) {
                sf::Color c = x < 14 ? sf::Color(220, 96, 70) : sf::Color(176, 56, 46);
                if ((x + y) % 5 == 0 && y > 2) c = sf::Color(240, 226, 200);
                if (x == 16 - half || x == 16 + half || y == 0) c = p.outline;
                Put(img, ox + x, oy + 14 + y, c);
            }
        }
    }
}

void PaintPipe(sf::Image& img, int ox, int oy, const Palette& p, int kind) {
    // Draws a pipe 12 px thick, starting at row or column i and running len px from the tile's
    // left or top side. The shading goes across it from light to dark. The darker collar repeats
    // every 16 px, which fits the tile, so the rhythm carries on over borders.
    auto band = [&](int i, int len, bool horizontal) {
        for (int t = 0; t < len; ++t)
            for (int s = 0; s < 12; ++s) {
                sf::Color c = s < 3 ? p.metal[2] : (s < 8 ? p.metal[1] : p.metal[0]);
                if (s == 0 || s == 11) c = p.outline;
                if (t % 16 == 0 && s > 0 && s < 11) c = Mix(c, p.outline, 0.4f);
                if (horizontal) Put(img, ox + t, oy + i + s, c);
                else Put(img, ox + i + s, oy + t, c);
            }
    };
    // Kind 2 is an elbow joining the left and the top side. Its arms are 22 px long, the offset of
    // 10 plus the thickness of 12, so they end flush at the outer corner. The last branch holds a
    // decoration: a valve in the City, a rock otherwise.
    if (kind == 0) band(10, kT, true);
    else if (kind == 1) band(10, kT, false);
    else if (kind == 2) { band(10, 22, true); band(10, 22, false); }
    else {
        if (p.city) {  // valve wheel on a pipe stub
            band(10, kT, true);
            for (int y = 0; y < kT; ++y)
                for (int x = 0; x < kT; ++x) {
                    float r = std::hypot(x - 16.f, y - 16.f);
                    if (r > 7 && r < 10) Put(img, ox + x, oy + y, r < 8 ? p.light[0] : p.cloth[0]);
                }
        } else {  // a mossy rock
            for (int y = 0; y < 14; ++y)
                for (int x = 4; x < 28; ++x) {
                    // ey runs from -1 to just under 0, so this is the upper half of an ellipse and
                    // the rock sits flat on the tile's bottom edge.
                    float ex = (x - 16) / 12.f, ey = (y - 14) / 14.f;
                    float e = ex * ex + ey * ey;
                    if (e > 1) continue;
                    sf::Color c = e > 0.8f ? p.outline : (ex + ey < -0.5f ? p.accent[2] : p.accent[1]);
                    if (y < 4 && e < 0.8f) c = p.cap[1];
                    Put(img, ox + x, oy + 18 + y, c);
                }
        }
    }
}

void PaintCabin(sf::Image& img, int ox, int oy, const Palette& p, int column, int row) {
    // 3 x 2 tiles: a frame with a roof beam, the floor plate at y 5..15 of row 2
    for (int y = 0; y < kT; ++y)
        for (int x = 0; x < kT; ++x) {
            // Works in coordinates of the whole 96 x 64 px cabin, so the six calls made by
            // WriteTileset give parts that line up. A change of size has to be made in the tests
            // below and in the loops there.
            int gx = column * kT + x, gy = row * kT + y;
            sf::Color c(0, 0, 0, 0);
            bool post = gx < 4 || gx >= 3 * kT - 4;
            bool roof = gy < 6;
            bool floor = gy >= kT + kCabinFloorY && gy < kT + kCabinFloorY + kCabinBoxHeight;
            bool under = gy >= kT + kCabinFloorY + kCabinBoxHeight && gy < 2 * kT && (gx % 24 < 4 || std::abs(gx - 48) < 6);
            if (roof || floor || post || under) {
                c = p.metal[1];
                if (roof && gy < 2) c = p.metal[2];
                if (floor && gy < kT + kCabinFloorY + 2) c = p.metal[2];
                if (post && (gx == 1 || gx == 3 * kT - 3)) c = p.metal[2];
                // Checked after the highlights, so the outline wins on the cabin's top and outer
                // sides, on the floor plate's lowest row and on the underside of the roof.
                if (gy == 0 || gx == 0 || gx == 3 * kT - 1 || gy == kT + kCabinFloorY + kCabinBoxHeight - 1 || gy == 5) c = p.outline;
            } else if (gy > 6 && gy < kT + kCabinFloorY && (gx % 16 == 8)) {
                c = WithAlpha(p.metal[0], 200);  // cage bars
            }
            // Pixels that belong to no part keep alpha 0 and are not written, so the sheet stays
            // transparent between the bars.
            if (c.a) Put(img, ox + x, oy + y, c);
        }
    if (row == 0 && column == 1) {  // the cable
        FillRect(img, ox + 15, oy, 2, 6, p.outline);
    }
}

void PaintWindow(sf::Image& img, int ox, int oy, const Palette& p) {
    if (p.city) {
        FillRect(img, ox + 6, oy + 4, 20, 24, p.outline);
        FillRect(img, ox + 8, oy + 6, 16, 20, p.light[1]);
        FillRect(img, ox + 8, oy + 6, 6, 6, p.light[2]);
        FillRect(img, ox + 15, oy + 6, 2, 20, p.outline);
        FillRect(img, ox + 8, oy + 15, 16, 2, p.outline);
    } else {
        // a hollow in a trunk with two glowing eyes
        for (int y = 0; y < kT; ++y)
            for (int x = 0; x < kT; ++x) {
                float ex = (x - 16) / 9.f, ey = (y - 16) / 12.f;
                float e = ex * ex + ey * ey;
                // The rim from 0.75 outwards is bark and the inside nearly black, so the eyes
                // drawn afterwards stand out.
                if (e < 1) Put(img, ox + x, oy + y, e > 0.75f ? p.wood[0] : sf::Color(14, 12, 10));
            }
        FillRect(img, ox + 12, oy + 13, 2, 2, p.light[2]);
        FillRect(img, ox + 18, oy + 13, 2, 2, p.light[2]);
    }
}

void PaintFlower(sf::Image& img, int ox, int oy, const Palette& p) {
    if (p.city) {  // a broken lantern lying in the street
        FillRect(img, ox + 8, oy + 24, 16, 8, p.outline);
        FillRect(img, ox + 9, oy + 25, 14, 6, p.metal[1]);
        FillRect(img, ox + 12, oy + 26, 6, 4, p.light[0]);
    } else {
        for (int f = 0; f < 3; ++f) {
            // Gives heights of 8, 11 and 14 px: the product is taken before the remainder, so f *
            // 3 % 7 is 0, 3 and 6.
            int fx = 6 + f * 10, h = 8 + f * 3 % 7;
            FillRect(img, ox + fx, oy + kT - h, 1, h, p.cap[0]);
            sf::Color petal = f == 1 ? sf::Color(230, 200, 90) : sf::Color(200, 120, 190);
            FillRect(img, ox + fx - 2, oy + kT - h - 2, 5, 3, petal);
            // Crossed with the 5 x 3 rectangle above, this 3 x 5 one rounds off the blossom around
            // the pale pixel in its middle.
            FillRect(img, ox + fx - 1, oy + kT - h - 3, 3, 5, petal);
            Put(img, ox + fx, oy + kT - h - 1, sf::Color(250, 240, 200));
        }
    }
}

// ---- landmarks ----------------------------------------------------------------
// Each is painted whole on its own canvas (w x h tiles) and then copied into
// its block of the sheet, so the picture runs across tile borders. Shapes are
// filled first; one pass then draws the dark outline around everything opaque,
// and soft glows go only where the picture is still empty.

using Canvas = sf::Image;

// getSize returns unsigned values. The signed result lets the landmark painters subtract from it
// and compare it with negative coordinates.
int Width(const Canvas& c) { return static_cast<int>(c.getSize().x); }
int Height(const Canvas& c) { return static_cast<int>(c.getSize().y); }

// Run this before anything translucent is laid on the canvas: a pixel with some alpha no longer
// counts as empty and gets no outline, and one below 200 does not count as solid. The four direct
// neighbours are tested, which gives a line one pixel thick. A shape that reaches the canvas edge
// has no outline along that edge.
void OutlineOpaque(Canvas& c, sf::Color outline) {
    // The tests read a copy. On the canvas being written, fresh outline pixels would count as
    // solid and the outline would spread to the pixels after them.
    const Canvas src = c;
    const int w = Width(c), h = Height(c);
    auto solid = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && src.getPixel(x, y).a >= 200; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (src.getPixel(x, y).a == 0 && (solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1)))
                c.setPixel(x, y, outline);
}

// A halo of `colour` fading out over `reach` px around the opaque pixels,
// laid only on empty pixels.
void Glow(Canvas& c, sf::Color colour, int reach) {
    const Canvas src = c;
    const int w = Width(c), h = Height(c);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (src.getPixel(x, y).a) continue;
            // Holds the distance to the nearest solid pixel found so far, with reach + 1 standing
            // for none. The search samples every second row and column, which cuts the work to
            // about a quarter and is fine enough for a soft halo.
            int best = reach + 1;
            for (int dy = -reach; dy <= reach && best > 1; dy += 2)
                for (int dx = -reach; dx <= reach; dx += 2) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h || src.getPixel(sx, sy).a < 200) continue;
                    best = std::min(best, static_cast<int>(std::hypot(dx, dy)));
                }
            if (best > reach) continue;
            // The alpha falls with the square of t. With reach 14, an alpha of 120 and a solid
            // pixel 5 px away, t is 1 - 5 / 15 = 0.67 and the alpha comes to 53.
            const float t = 1.f - static_cast<float>(best) / static_cast<float>(reach + 1);
            c.setPixel(x, y, WithAlpha(colour, static_cast<sf::Uint8>(colour.a * t * t)));
        }
}

// Three shades lit from the upper left: `side` -1 (lit) .. 1 (shadow).
sf::Color Lit(const sf::Color shade[3], float side) {
    // For a side value running evenly from -1 to 1, the middle shade takes 40 percent of the
    // width, the light about 33 and the shadow about 27. Callers scale or shift side to move these
    // bands.
    return side < -0.35f ? shade[2] : (side > 0.45f ? shade[0] : shade[1]);
}

// room 1: a giant hollow tree, its canopy over the whole block
void PaintTree(Canvas& c, const Palette& p) {
    // Painted back to front: branches, trunk, hollow, canopy, vines. The canopy has to cover the
    // branch tips, and the vines look for its lower edge in the pixels already drawn, so the order
    // matters.
    const int w = Width(c), h = Height(c);
    const float cx = w / 2.f;
    auto trunkHalf = [&](float y) {
        float half = 40.f;
        // At y = 290 the flare adds 3600 / 60 = 60 px to the 40. The limit of 150 is reached near
        // y = 311.
        if (y > 230) half += (y - 230) * (y - 230) / 60.f;  // the flare into the roots
        return std::min(half, 150.f);
    };
    // branches into the canopy
    struct Branch { float x0, y0, x1, y1, width; };
    const Branch branches[] = {{cx - 10, 170, 70, 92, 16}, {cx + 10, 160, 252, 84, 15}, {cx, 150, cx + 6, 60, 18}, {cx - 20, 190, 36, 150, 9}};
    for (const Branch& b : branches)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float vx = b.x1 - b.x0, vy = b.y1 - b.y0;
                // t tells how far along the branch the nearest point lies, held to 0 .. 1 so the
                // ends come out round. d is the distance to that point. A branch of width 16 thins
                // from 8 px on each side at its base to 3.2 at its tip.
                const float t = std::clamp(((x - b.x0) * vx + (y - b.y0) * vy) / (vx * vx + vy * vy), 0.f, 1.f);
                const float d = std::hypot(x - (b.x0 + t * vx), y - (b.y0 + t * vy));
                const float half = b.width * (1.f - 0.6f * t) / 2.f;
                if (d < half) c.setPixel(x, y, Lit(p.wood, (x - (b.x0 + t * vx)) / half - 0.2f));
            }
    // the trunk, with bark grooves and the hollow at its foot
    for (int y = 120; y < h; ++y) {
        const float half = trunkHalf(static_cast<float>(y));
        for (int x = 0; x < w; ++x) {
            const float u = (x - cx) / half;  // -1 .. 1 across the trunk
            // The sine in the next test is near 0 at u = -0.67, 0 and 0.67. Leaving out the middle
            // one gives two gaps and so three feet.
            if (std::abs(u) > 1) continue;
            // roots: the flare splits into three feet near the ground
            if (y > 280 && std::abs(std::sin(u * 4.7f)) < 0.25f && std::abs(u) > 0.3f) continue;
            // The noise is stretched five times longer down the trunk than across it and bends the
            // grooves, so the bark does not run in ruled lines.
            const float groove = std::sin(u * 9.f + ValueNoise(x / 6.f, y / 30.f, 1 << 16, 71) * 3.f);
            sf::Color col = Lit(p.wood, u * 0.9f + 0.1f);
            if (groove > 0.8f) col = p.wood[0];
            if (groove < -0.92f && u < 0.3f) col = Mix(p.wood[2], p.cap[2], 0.25f);
            if (Rand01(x / 3, y / 3, 72) > 0.93f) col = Mix(col, p.cap[0], 0.6f);  // moss
            c.setPixel(x, y, col);
        }
    }
    const float hx = cx + 4, hy = 262;
    for (int y = 200; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float ex = (x - hx) / 30.f, ey = (y - hy) / 50.f;
            const float e = ex * ex + ey * ey;
            if (e > 1.f) continue;
            sf::Color col = e > 0.8f ? p.wood[0] : sf::Color(16, 12, 14);
            // The light starts 10 px below the hollow's centre and strengthens downwards: 30 px
            // below the centre the share is 0.45 * 20 / 40 = 0.225.
            if (e < 0.8f && y > hy + 10) col = Mix(sf::Color(16, 12, 14), p.light[0], 0.45f * (y - hy - 10) / 40.f);  // a warm light inside
            c.setPixel(x, y, col);
        }
    FillRect(c, static_cast<int>(hx) - 9, static_cast<int>(hy) - 14, 3, 3, p.light[2]);  // two eyes in the dark
    FillRect(c, static_cast<int>(hx) + 6, static_cast<int>(hy) - 14, 3, 3, p.light[2]);
    // the canopy: overlapping leaf clumps, lit from the upper left
    for (int i = 0; i < 16; ++i) {
        // every clump inside the block at the sides: one cut by the block's edge shows a straight line
        const float r = 34 + 22 * Rand01(i, 3, 73);
        // Keeps the centre at least r + 2 px from both sides. At the top a clump may run out of
        // the block, which is why the pixel loop tests its bounds.
        const float bx = r + 2 + (w - 2 * r - 4) * Rand01(i, 1, 73), by = 22 + 118 * Rand01(i, 2, 73);
        for (int y = static_cast<int>(by - r); y <= by + r; ++y)
            for (int x = static_cast<int>(bx - r); x <= bx + r; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const float dx = (x - bx) / r, dy = (y - by) / r;
                // Lowers the limit on the squared radius by up to 0.12, varying from place to
                // place, which frays the clump's rim.
                const float wobble = 0.12f * ValueNoise(x / 7.f, y / 7.f, 1 << 16, 74);
                if (dx * dx + dy * dy > 1.f - wobble) continue;
                const float leaf = Rand01(x / 3, y / 3, 75 + i);
                // leaf shifts the light by up to 0.3 either way in 3 px patches, so the bands
                // between the shades break up into leaves.
                sf::Color col = Lit(p.cap, (dx + dy) * 0.8f + (leaf - 0.5f) * 0.6f);
                if (dx * dx + dy * dy > 0.8f && dx + dy > 0.3f) col = Mix(p.cap[0], p.outline, 0.3f);
                c.setPixel(x, y, col);
            }
    }
    // vines hanging from the canopy
    for (int i = 0; i < 7; ++i) {
        // vx can reach 40 + 6 * 38 + 13 = 281 and the sway adds one more, so the block must be at
        // least 283 px wide: sf::Image does not check pixel coordinates.
        const int vx = 40 + i * 38 + static_cast<int>(Hash(i, 5, 76) % 14);
        int vy = 0;
        while (vy < h && c.getPixel(vx, vy).a == 0) ++vy;
        while (vy < h && c.getPixel(vx, vy).a != 0) ++vy;
        // The two loops above pass the empty rows over the canopy and then the opaque ones, so vy
        // is now the first free row beneath. If the column has no such row, vy equals h and no
        // vine is drawn.
        const int length = 30 + static_cast<int>(Hash(i, 6, 76) % 60);
        for (int y = vy; y < std::min(h, vy + length); ++y)
            if (c.getPixel(vx, y).a == 0) c.setPixel(vx + static_cast<int>(std::lround(std::sin(y / 9.f + i))), y, p.cap[0]);
    }
    OutlineOpaque(c, p.outline);
}

// room 2: the roots of the tree above, through the hub's ceiling
void PaintRoots(Canvas& c, const Palette& p) {
    const int w = Width(c), h = Height(c);
    for (int i = 0; i < 6; ++i) {
        const float x0 = 14 + i * 33 + 6 * Rand01(i, 1, 81);
        const float thick = 24 - 6 * (i % 3);
        // Lengths differ by index: root 0 runs to 8 px above the bottom, while root 5 stops 96 +
        // 80 px earlier. In a block of 184 px or less root 5 would vanish.
        const float end = h - 8 - (i % 2) * 96 - (i % 3) * 40;
        for (int y = 0; y < end; ++y) {
            const float t = y / end;
            const float mid = x0 + 16 * std::sin(y / 42.f + i * 1.7f) + 8 * std::sin(y / 17.f + i);
            // Tapers to 15 percent of the full thickness but not below 1.5 px, so thin ends stay
            // visible. A 24 px root starts with a half width of 12 and ends near 1.8.
            const float half = std::max(1.5f, thick * (1.f - 0.85f * t) / 2.f);
            for (int x = static_cast<int>(mid - half); x <= mid + half; ++x) {
                if (x < 0 || x >= w) continue;
                const float u = (x - mid) / half;
                sf::Color col = Lit(p.wood, u);
                if (std::sin(y / 5.f + u * 2.f + i) > 0.85f) col = p.wood[0];
                c.setPixel(x, y, col);
            }
            // thin rootlets off the big ones
            if (Hash(i, y, 82) % 37 == 0 && t > 0.2f) {
                const int dir = Hash(i, y, 83) % 2 ? 1 : -1;
                for (int k = 0; k < 22; ++k) {
                    // The rootlet droops faster the further it reaches: 20 px out it is 10 + 10 =
                    // 20 px lower than where it began.
                    const int rx = static_cast<int>(mid + dir * (half + k)), ry = y + k / 2 + k * k / 40;
                    if (rx >= 0 && rx < w && ry < h) c.setPixel(rx, ry, p.wood[1]);
                }
            }
        }
    }
    // earth still clinging where they come through the rock
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < w; ++x)
            if (c.getPixel(x, y).a && ValueNoise(x / 5.f, y / 5.f, 1 << 16, 84) > 0.35f + y / 30.f) c.setPixel(x, y, p.ground[1]);
    OutlineOpaque(c, p.outline);
}

// room 3: a cluster of glowing crystals on a rock
void PaintCrystals(Canvas& c, const Palette& p) {
    const int w = Width(c), h = Height(c);
    const sf::Color ice[3] = {sf::Color(30, 110, 150), sf::Color(80, 200, 220), sf::Color(200, 255, 250)};
    struct Prism { float x, lean, length, half; };
    const Prism prisms[] = {{96, 0.05f, 140, 16}, {66, -0.45f, 104, 12}, {126, 0.5f, 112, 13}, {42, -0.8f, 64, 9},
                            {150, 0.85f, 70, 9},  {84, -0.2f, 60, 8},    {112, 0.25f, 58, 8}};
    const float baseY = h - 14;
    // Scales the longest prism so its tip ends about 6 px below the top. In a block 128 px high,
    // baseY is 114 and reach 0.77, and the 140 px prism becomes 108 px long.
    const float reach = (baseY - 6) / 140.f;  // the tallest prism's tip stays inside the block
    // Later prisms are drawn over earlier ones, so the short ones at the end of the list stand in
    // front.
    for (const Prism& unscaled : prisms) {
        Prism pr = unscaled;
        pr.length *= reach;
        const float ax = std::sin(pr.lean), ay = -std::cos(pr.lean);  // axis, pointing up
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float rx = x - pr.x, ry = y - baseY;
                // Turns the pixel's position into the prism's own axes. Without lean, along is the
                // height above baseY and across the offset to the right.
                const float along = rx * ax + ry * ay, across = rx * -ay + ry * ax;
                if (along < 0 || along > pr.length) continue;
                const float t = along / pr.length;
                // The last 22 percent of the length narrows to a point: at t = 0.89 the half width
                // is halved.
                const float half = t < 0.78f ? pr.half : pr.half * (1.f - t) / 0.22f;
                if (std::abs(across) > half) continue;
                sf::Color col = across < -half * 0.15f ? ice[2] : (across < half * 0.5f ? ice[1] : ice[0]);
                if (std::abs(across + half * 0.15f) < 1.f) col = sf::Color(240, 255, 255);  // the ridge
                c.setPixel(x, y, col);
            }
    }
    // the rock they grow from
    for (int y = static_cast<int>(baseY) - 10; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The ellipse is centred on the bottom edge, so its upper half is what shows. Drawn
            // after the prisms, it hides their square feet.
            const float ex = (x - w / 2.f) / (w / 2.f - 6), ey = (y - h) / 22.f;
            if (ex * ex + ey * ey > 1.f) continue;
            c.setPixel(x, y, Lit(p.accent, ex + ey));
        }
    OutlineOpaque(c, p.outline);
    // Has to follow OutlineOpaque, which would find no empty pixels beside the crystals once the
    // halo lies there.
    Glow(c, sf::Color(120, 230, 255, 120), 14);
}

// room 4: a waterfall out of a crack in the cave's roof, foaming at its foot.
// Frame `frame` of kLiquidFrames: the streaks fall kFallsLoop px per loop
// (their noise repeats every kFallsLoop px down), the foam churns between two
// fields and back.
constexpr int kFallsLoop = 64;  // px
void PaintFalls(Canvas& c, const Palette& p, int frame) {
    const int w = Width(c), h = Height(c);
    const sf::Color water[3] = {sf::Color(40, 90, 150), sf::Color(80, 150, 210), sf::Color(200, 235, 255)};
    // Frame 0 starts at 0, and the frame after the last would stand at a full 64 px, so the loop
    // closes. With four frames the water moves 16 px at a time. The division is between whole
    // numbers, so the steps are even if kLiquidFrames divides kFallsLoop.
    const float shift = static_cast<float>(frame * kFallsLoop / kLiquidFrames);
    constexpr float kStreakCell = 8;  // px down one noise cell
    for (int y = 0; y < h; ++y) {
        const float left = 10 + 3 * std::sin(y / 17.f), right = w - 10 - 3 * std::sin(y / 13.f + 1);
        for (int x = 0; x < w; ++x) {
            if (x < left || x > right) continue;
            // the noise's looping axis runs down the fall
            const float flow = ValueNoise((y - shift) / kStreakCell, x / 4.f, static_cast<int>(kFallsLoop / kStreakCell), 92);
            // The first term is fixed for a 3 px column and makes the vertical streaks; flow adds
            // the moving part. A column at 0.9 is mid blue where flow is 0.2 and turns bright
            // where it passes 0.3.
            const float streak = Rand01(x / 3, 0, 91) + 0.5f * flow;
            sf::Color col = streak > 1.05f ? water[2] : (streak > 0.55f ? water[1] : water[0]);
            if (x < left + 3 || x > right - 3) col = water[0];
            c.setPixel(x, y, col);
        }
    }
    // the lip of rock it pours from, and the foam it lands in
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < w; ++x)
            if (y < 8 - 3 * std::sin(x / 9.f) || y < 3) c.setPixel(x, y, Lit(p.accent, (y - 6) / 6.f));
    // 0 at the first frame, 1 halfway round and 0 again after a full loop, so the foam fades from
    // one noise field to the other and returns without a jump.
    const float churn = 0.5f - 0.5f * std::cos(2 * 3.14159265f * frame / kLiquidFrames);
    for (int y = h - 40; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float a = ValueNoise(x / 6.f, y / 6.f, 1 << 16, 93), b = ValueNoise(x / 6.f, y / 6.f, 1 << 16, 94);
            // The ramp grows from 0 to 0.975 over the last 40 rows. At its top the noise must pass
            // 0.9 to make foam, while the bottom row is foam even with the noise at 0.
            const float foam = a * (1 - churn) + b * churn + (y - (h - 40)) / 40.f;
            if (foam > 0.9f) c.setPixel(x, y, foam > 1.3f ? sf::Color(240, 250, 255) : water[2]);
        }
    OutlineOpaque(c, p.outline);
    Glow(c, sf::Color(170, 220, 255, 90), 10);
}

// room 7: a carved stone arch with glowing runes, round the dash chest
void PaintShrine(Canvas& c, const Palette& p) {
    const int w = Width(c), h = Height(c);
    const float cx = w / 2.f, archY = 72, inner = 52, outer = 76;
    auto stone = [&](int x, int y) {
        const int course = y / 12;
        // Courses are 12 px high with joints 24 px apart, moved by 9 px from one course to the
        // next so they do not line up.
        const bool joint = y % 12 == 0 || (x + course * 9) % 24 == 0;
        sf::Color col = Lit(p.accent, (x - cx) / (w / 2.f) * 0.3f + (Rand01(x / 4, y / 4, 101) - 0.5f));
        return joint ? p.accent[0] : col;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float r = std::hypot(x - cx, y - archY);
            // Arch and pillars use the same inner and outer measure, so at archY, where r equals
            // the sideways distance, they meet without a step.
            const bool arch = y <= archY && r >= inner && r <= outer;
            const bool pillar = y > archY && y < h - 12 && std::abs(x - cx) >= inner && std::abs(x - cx) <= outer;
            const bool step = y >= h - 12 && std::abs(x - cx) <= outer + 12;
            if (!(arch || pillar || step)) continue;
            sf::Color col = stone(x, y);
            if (arch && std::abs(x - cx) < 9 && r > inner + 2) col = p.accent[2];  // the keystone
            c.setPixel(x, y, col);
        }
    // runes down the pillars and round the arch
    const sf::Color rune = sf::Color(120, 240, 220);
    for (int i = 0; i < 9; ++i) {
        // Spreads nine runes from 18 to 162 degrees along the arch's middle line, 64 px from its
        // centre. The fifth, at 90 degrees, lies on the keystone.
        const float a = 3.14159f * (0.1f + 0.8f * i / 8.f);
        const int rx = static_cast<int>(cx - std::cos(a) * (inner + outer) / 2), ry = static_cast<int>(archY - std::sin(a) * (inner + outer) / 2);
        const std::uint32_t g = Hash(i, 0, 102);
        // The hash sets the length or place of the strokes, so the runes differ in shape. In the
        // last stroke a width of 0 stands for leaving it out.
        FillRect(c, rx - 3, ry - 3, g % 2 ? 7 : 2, 2, rune);
        FillRect(c, rx - 3 + static_cast<int>(g % 5), ry - 3, 2, 7, rune);
        FillRect(c, rx - 3, ry + 3, 7, g % 3 ? 2 : 0, rune);
    }
    for (int side : {-1, 1})
        for (int i = 0; i < 4; ++i) {
            const int rx = static_cast<int>(cx + side * (inner + outer) / 2), ry = static_cast<int>(archY) + 14 + i * 16;
            // side + 2 gives 1 and 3, which keeps the hash input positive and the runes of the two
            // pillars apart.
            const std::uint32_t g = Hash(i, side + 2, 103);
            FillRect(c, rx - 4, ry, 9, 2, rune);
            FillRect(c, rx - 4 + static_cast<int>(g % 7), ry - 4, 2, 9, rune);
        }
    // Comes before the light in the opening. Those pixels get an alpha of 20 to 59, so they would
    // no longer count as empty and the arch's inner edge would lose its outline.
    OutlineOpaque(c, p.outline);
    // a faint light filling the arch
    for (int y = 0; y < h - 12; ++y)
        for (int x = 0; x < w; ++x) {
            const float r = std::hypot(x - cx, y - archY);
            const bool inside = (y <= archY && r < inner - 1) || (y > archY && std::abs(x - cx) < inner - 1);
            if (inside && c.getPixel(x, y).a == 0) c.setPixel(x, y, sf::Color(120, 240, 220, static_cast<sf::Uint8>(20 + 40 * y / h)));
        }
}

// room 9: giant mushrooms glowing blue in the dark
void PaintMushrooms(Canvas& c, const Palette& p) {
    const int w = Width(c), h = Height(c);
    const sf::Color capShade[3] = {sf::Color(30, 70, 140), sf::Color(60, 130, 210), sf::Color(150, 210, 255)};
    const sf::Color stemShade[3] = {sf::Color(150, 140, 130), sf::Color(200, 196, 180), sf::Color(236, 232, 214)};
    struct Shroom { float x, capY, r; };
    const Shroom shrooms[] = {{58, 56, 46}, {138, 86, 32}, {172, 124, 18}, {20, 128, 14}};
    // Stem first, then cap, one mushroom after another: a cap hides the top of its own stem, and a
    // later mushroom stands in front of an earlier one.
    for (const Shroom& s : shrooms) {
        const float stemHalf = s.r * 0.22f + 2;
        for (int y = static_cast<int>(s.capY); y < h; ++y)
            for (int x = static_cast<int>(s.x - stemHalf - 4); x <= s.x + stemHalf + 4; ++x) {
                // Thickens the foot over the last 12 rows, reaching 11 / 3 = 3.7 px on the bottom
                // row.
                const float bulge = y > h - 12 ? (y - (h - 12)) / 3.f : 0;
                const float u = (x - s.x - 3 * std::sin(y / 20.f)) / (stemHalf + bulge);
                if (std::abs(u) <= 1 && x >= 0 && x < w) c.setPixel(x, y, Lit(stemShade, u));
            }
        for (int y = static_cast<int>(s.capY - s.r * 0.75f); y <= s.capY + 5; ++y)
            for (int x = static_cast<int>(s.x - s.r); x <= s.x + s.r; ++x) {
                if (x < 0 || x >= w || y < 0) continue;
                // The cap is the upper half of an ellipse whose height is three quarters of its
                // radius. From capY down follows a dark underside of six rows, which narrows by a
                // twelfth of the radius per row.
                const float dx = (x - s.x) / s.r, dy = (y - s.capY) / (s.r * 0.75f);
                if (dx * dx + dy * dy > 1.f && y < s.capY) continue;
                if (y >= s.capY && std::abs(dx) > 1.f - (y - s.capY) / 12.f) continue;
                sf::Color col = y >= s.capY ? capShade[0] : Lit(capShade, dx + dy * 0.6f);
                // glowing spots
                const float sx = (x - s.x) / 9.f, sy = (y - s.capY) / 7.f;
                // sx and sy divide the cap into cells of 9 x 7 px. The random test picks some of
                // the cells and the hypot test draws a dot in their middle. Adding 50 keeps the
                // cell numbers positive to the left of and above the cap's centre.
                if (y < s.capY - 3 && Rand01(static_cast<int>(std::floor(sx + 50)), static_cast<int>(std::floor(sy + 50)), 111) > 0.6f &&
                    std::hypot(sx - std::floor(sx) - 0.5f, sy - std::floor(sy) - 0.5f) < 0.28f)
                    col = sf::Color(220, 250, 255);
                c.setPixel(x, y, col);
            }
    }
    OutlineOpaque(c, p.outline);
    Glow(c, sf::Color(110, 190, 255, 110), 12);
}

// room 16: the tower's great bronze bell in its timber frame
void PaintBell(Canvas& c, const Palette& p) {
    const int w = Width(c), h = Height(c);
    const sf::Color bronze[3] = {sf::Color(104, 62, 30), sf::Color(168, 112, 48), sf::Color(232, 184, 96)};
    const float cx = w / 2.f;
    // frame: two posts, a beam and braces
    FillRect(c, 8, 16, 14, h - 16, p.wood[1]);
    FillRect(c, w - 22, 16, 14, h - 16, p.wood[1]);
    FillRect(c, 8, 16, 4, h - 16, p.wood[2]);
    FillRect(c, w - 22, 16, 4, h - 16, p.wood[2]);
    FillRect(c, 0, 12, w, 18, p.wood[1]);
    FillRect(c, 0, 12, w, 4, p.wood[2]);
    FillRect(c, 0, 26, w, 4, p.wood[0]);
    for (int i = 0; i < 26; ++i) {
        FillRect(c, 22 + i, 30 + i, 6, 5, p.wood[0]);
        FillRect(c, w - 28 - i, 30 + i, 6, 5, p.wood[0]);
    }
    // the bell: yoke, shoulder, waist and a flared lip
    const float top = 48, bottom = 150;
    // The yoke spans rows 30 to 47, so it joins the beam, which ends at row 29, to the bell's top
    // at row 48.
    FillRect(c, static_cast<int>(cx) - 12, 30, 24, 18, p.metal[1]);
    for (int y = static_cast<int>(top); y <= bottom; ++y) {
        const float t = (y - top) / (bottom - top);
        // The waist widens from 24 to 36 px by t = 0.82 and the lip then adds up to 16 more, so
        // the half width at the bottom is 24 + 18 + 16 = 58.
        float half = 24 + 18 * t * t;
        // The square root rises steeply at first, which rounds the crown: the half width is 6 px
        // at the top and already 23 at t = 0.06.
        if (t < 0.12f) half = 24 * std::sqrt(t / 0.12f) + 6;
        if (t > 0.82f) half += 16 * (t - 0.82f) / 0.18f;
        for (int x = static_cast<int>(cx - half); x <= cx + half; ++x) {
            const float u = (x - cx) / half;
            sf::Color col = Lit(bronze, u * 1.1f + 0.15f);
            // The test u < 0 keeps the shine left of the middle, on the side the light comes from.
            if (std::abs(u) < 0.08f + 0.02f * t && u < 0) col = sf::Color(255, 226, 150);  // the shine
            if ((y > 68 && y < 73) || (y > bottom - 14 && y < bottom - 9)) col = bronze[0];  // cast rings
            c.setPixel(x, y, col);
        }
    }
    // the clapper under the lip
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (std::hypot(x - cx, y - (bottom + 10)) < 9) c.setPixel(x, y, Lit(p.metal, (x - cx) / 9.f));
    OutlineOpaque(c, p.outline);
}

// room 18: a round stained-glass window lit from outside
void PaintRose(Canvas& c, const Palette& p) {
    const int w = Width(c), h = Height(c);
    // Leaves 4 px free around the window, room for the outline and the inner part of the glow.
    const float cx = w / 2.f, cy = h / 2.f, R = std::min(cx, cy) - 4;
    const sf::Color glass[5] = {sf::Color(210, 50, 60), sf::Color(50, 100, 220), sf::Color(240, 190, 60), sf::Color(140, 60, 200),
                                sf::Color(60, 180, 120)};
    constexpr int kSectors = 12;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float r = std::hypot(x - cx, y - cy);
            if (r > R) continue;
            sf::Color col;
            if (r > R - 12) {
                col = Lit(p.cap, ((x - cx) + (y - cy)) / R);  // the stone ring
                if (static_cast<int>((std::atan2(y - cy, x - cx) + 3.14159f) / (2 * 3.14159f) * 24) % 2 == 0 && r > R - 10 && r < R - 2)
                    col = Mix(col, p.cap[0], 0.3f);
            } else {
                const float a = (std::atan2(y - cy, x - cx) + 3.14159f) / (2 * 3.14159f) * kSectors;
                // Where the angle closes on the left, a can come out at 12, as 3.14159 is slightly
                // less than pi. The remainder folds it back to sector 0.
                const int sector = static_cast<int>(a) % kSectors;
                const int ring = r < 16 ? 0 : (r < R * 0.55f ? 1 : 2);
                // Turns the angle to the nearest sector border into px, using the arc length of a
                // sector. At r = 40 a sector is 20.9 px wide, so a = 3.05 lies 1.05 px from the
                // border and counts as lead.
                const float fromLead = std::min(a - std::floor(a), std::ceil(a) - a) * r * 2 * 3.14159f / kSectors;
                const bool lead = (ring > 0 && fromLead < 1.6f) || std::abs(r - 16) < 1.5f || std::abs(r - R * 0.55f) < 1.5f;
                // Neighbouring sectors are one colour step apart and the two outer rings two
                // steps, so panes that meet in those rings differ, also between sectors 11 and 0.
                col = ring == 0 ? glass[2] : glass[(sector + ring * 2) % 5];
                col = Mix(col, sf::Color::White, 0.35f * ValueNoise(x / 5.f, y / 5.f, 1 << 16, 121) - 0.05f);
                if (ring > 0 && (x - cx) + (y - cy) < -R * 0.5f) col = Mix(col, sf::Color::White, 0.2f);  // the light comes from the upper left
                if (lead) col = p.outline;
            }
            c.setPixel(x, y, col);
        }
    OutlineOpaque(c, p.outline);
    Glow(c, sf::Color(255, 220, 160, 70), 10);
}

// Fills the canvas where `inside(x, y)` holds with `shade(x, y)`.
template <class Inside, class Shade>
void FillWhere(Canvas& c, Inside inside, Shade shade) {
    // Visits the whole canvas whatever the shape's size, so callers need no bounds of their own. A
    // later call paints over an earlier one, which is how the landmarks below layer their parts.
    for (int y = 0; y < Height(c); ++y)
        for (int x = 0; x < Width(c); ++x)
            if (inside(static_cast<float>(x), static_cast<float>(y))) c.setPixel(x, y, shade(static_cast<float>(x), static_cast<float>(y)));
}

// Returns the squared distance from the centre, scaled so that the rim is 1; a test against 1
// therefore needs no square root. With radii of 30 and 24, a point 15 px to the side gives 0.25.
float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy;
}

// room 5: the bones of a great beast, half sunk in the floor
void PaintBones(Canvas& c, const Palette& p) {
    const int w = Width(c), h = Height(c);
    const sf::Color bone[3] = {sf::Color(150, 140, 116), sf::Color(208, 198, 170), sf::Color(240, 234, 214)};
    const float spineY = 54;
    // Arches by 10 px: row 54 at x = 40, row 44 halfway to the right side and 54 again at that
    // side. The ribs take their top from the same curve, so they hang from the spine wherever it
    // is moved.
    auto spine = [&](float x) { return spineY - 10 * std::sin((x - 40) / (w - 40) * 3.14159f); };
    // ribs: arcs from the spine down to the floor
    for (int i = 0; i < 6; ++i) {
        const float rx = 66 + i * 20.f, top = spine(rx), half = 14 - i * 0.8f;
        FillWhere(c, [&](float x, float y) {
            if (y < top) return false;
            const float t = (y - top) / (h - 4 - top);
            // The rib starts and ends at rx and bows out to the right in between, by 14 * 1.6 = 22
            // px for the first one. Its half thickness shrinks from 3.2 to 2.2 px on the way down.
            const float centre = rx + half * std::sin(t * 3.14159f) * 1.6f;
            return t <= 1 && std::abs(x - centre) < 3.2f - t;
        }, [&](float x, float) { return Lit(bone, (x - rx) / 8.f); });
    }
    // the spine: a row of knobbly vertebrae
    FillWhere(c, [&](float x, float y) { return x > 40 && x < w - 20 && std::abs(y - spine(x)) < 5 + 2 * std::sin(x / 3.f); },
              [&](float, float y) { return y < spineY - 8 ? bone[2] : bone[1]; });
    // the skull resting on its jaw, the sockets dark
    FillWhere(c, [&](float x, float y) { return Ellipse(x, y, 34, 66, 30, 24) < 1 || (y > 70 && y < 100 && x > 8 && x < 56 && Ellipse(x, y, 30, 86, 26, 16) < 1); },
              [&](float x, float y) { return Lit(bone, (x - 34) / 30.f + (y - 66) / 40.f); });
    // Sockets and teeth follow the skull, which would otherwise cover them.
    FillWhere(c, [&](float x, float y) { return Ellipse(x, y, 24, 62, 7, 6) < 1 || Ellipse(x, y, 44, 60, 6, 6) < 1; },
              [](float, float) { return sf::Color(20, 16, 18); });
    for (int t = 0; t < 6; ++t) FillRect(c, 14 + t * 7, 88, 3, 6, bone[2]);  // teeth
    // a horn
    FillWhere(c, [&](float x, float y) { return y < 50 && y > 10 && std::abs(x - (40 + (50 - y) * 0.6f + (50 - y) * (50 - y) / 120.f)) < (y - 10) / 8.f + 1; },
              [&](float x, float) { return Lit(bone, (x - 50) / 10.f); });
    OutlineOpaque(c, p.outline);
}

// room 8: an old stone face carved into the grotto's rock, its eyes lit
void PaintFace(Canvas& c, const Palette& p) {
    const int w = Width(c), h = Height(c);
    // Places and lengths are mostly shares of w and h, so the face follows the block's size, while
    // the eyes' radii and the line widths are fixed px.
    const float cx = w / 2.f;
    FillWhere(c, [&](float x, float y) { return Ellipse(x, y, cx, h * 0.52f, w * 0.44f, h * 0.48f) < 1; },
              [&](float x, float y) {
                  sf::Color col = Lit(p.accent, (x - cx) / (w * 0.4f) + (y - h / 2.f) / h * 0.5f);
                  if (Rand01(static_cast<int>(x) / 3, static_cast<int>(y) / 3, 131) > 0.9f) col = Mix(col, p.cap[0], 0.7f);  // moss
                  return col;
              });
    // brow, nose, mouth: carved in shadow
    FillWhere(c, [&](float x, float y) {
        const bool brow = std::abs(y - (h * 0.34f + std::abs(x - cx) * 0.12f)) < 3 && std::abs(x - cx) < w * 0.32f;
        // Kept right of the centre line, where a nose lit from the left casts its shadow, and
        // widening downwards.
        const bool nose = y > h * 0.38f && y < h * 0.62f && std::abs(x - cx - (y - h * 0.38f) * 0.08f) < 2 + (y - h * 0.38f) * 0.12f && x > cx;
        const bool mouth = std::abs(y - (h * 0.74f - std::abs(x - cx) * 0.05f)) < 2 && std::abs(x - cx) < w * 0.18f;
        const bool crack = std::abs(x - (cx - w * 0.2f + 6 * std::sin(y / 9.f))) < 1 && y < h * 0.6f;
        return brow || nose || mouth || crack;
    }, [&](float, float) { return p.accent[0]; });
    // the eyes: closed lids with a glow beneath
    for (int side : {-1, 1})
        FillWhere(c, [&](float x, float y) { return Ellipse(x, y, cx + side * w * 0.17f, h * 0.43f, 13, 5) < 1; },
                  [&](float, float y) { return y < h * 0.43f ? p.accent[0] : sf::Color(140, 240, 230); });
    OutlineOpaque(c, p.outline);
    Glow(c, sf::Color(140, 240, 230, 50), 8);
}

// room 10: a ruined watchtower at the edge of the wood
void PaintTower(Canvas& c, const Palette& p) {
    const int w = Width(c), h = Height(c);
    const float cx = w / 2.f;
    // Half the tower's width: 48 px at the top, 58 at the foot. The shading divides by the same
    // value, so light and shadow follow the slope.
    auto half = [&](float y) { return 48 + 10 * y / h; };
    // The wall's upper edge lies 40 to 70 px down, and right of the centre it drops by another 0.7
    // px per column: 40 columns out that is 28 px. The noise is read along a fixed row, so it
    // varies with x alone.
    auto top = [&](float x) { return 40 + 30 * ValueNoise(x / 9.f, 0.5f, 1 << 16, 141) + (x > cx ? (x - cx) * 0.7f : 0); };  // broken crown
    FillWhere(c, [&](float x, float y) { return std::abs(x - cx) < half(y) && y > top(x); },
              [&](float x, float y) {
                  const int course = static_cast<int>(y) / 12;
                  const bool joint = static_cast<int>(y) % 12 == 0 || (static_cast<int>(x) + course * 11) % 22 == 0;
                  sf::Color col = joint ? p.accent[0] : Lit(p.accent, (x - cx) / half(y) * 0.9f + 0.1f);
                  if (ValueNoise(x / 10.f, y / 10.f, 1 << 16, 142) > 0.68f) col = Lit(p.cap, (x - cx) / half(y));  // ivy
                  return col;
              });
    // a lit window and the doorway
    FillWhere(c, [&](float x, float y) {
        // Window and door are each a rectangle under a rounded head: below the head the y test is
        // enough, above it the ellipse cuts the corners. Their shared colour choice splits them at
        // row 150, so the door's top at h - 62 has to lie below that row.
        const bool window = std::abs(x - cx + 8) < 9 && y > 110 && y < 146 && (y > 119 || Ellipse(x, y, cx - 8, 119, 9, 9) < 1);
        const bool door = std::abs(x - cx) < 18 && y > h - 62 && (y > h - 44 || Ellipse(x, y, cx, h - 44, 18, 18) < 1);
        return window || door;
    }, [&](float, float y) { return y < 150 ? p.light[1] : sf::Color(18, 14, 16); });
    // fallen stones at its foot
    for (int i = 0; i < 5; ++i) {
        const float sx = 10 + 30.f * i + 8 * Rand01(i, 1, 143), sr = 6 + 5 * Rand01(i, 2, 143);
        // The centre is 0.6 of the radius above the bottom edge and the stone reaches 0.7 below
        // it, so the ground cuts it slightly flat.
        FillWhere(c, [&](float x, float y) { return Ellipse(x, y, sx, h - sr * 0.6f, sr, sr * 0.7f) < 1; },
                  [&](float x, float y) { return Lit(p.accent, (x - sx) / sr + (y - h) / sr); });
    }
    OutlineOpaque(c, p.outline);
}

// room 11: washing hung on lines across the street
void PaintWashing(Canvas& c, const Palette& p) {
    const int w = Width(c);
    const sf::Color cloths[5] = {p.cloth[1], sf::Color(220, 214, 196), sf::Color(70, 110, 170), sf::Color(200, 170, 80), sf::Color(150, 70, 120)};
    for (int line = 0; line < 2; ++line) {
        const float y0 = 30 + line * 30.f, sag = 12;  // tied to the house fronts on both sides
        auto lineY = [&](float x) { return y0 + sag * 4 * (x / w) * (1 - x / w); };
        for (int x = 0; x < w; ++x) c.setPixel(x, static_cast<int>(lineY(x)), p.outline);
        for (int i = 0; i < 7; ++i) {
            const float x0 = 14 + i * 44.f + line * 20 + 6 * Rand01(i, line, 151);
            // A garment is at most 30 px wide, so stopping here keeps the washing and its pegs
            // inside the block.
            if (x0 + 30 >= w) break;
            const float cw = 16 + 14 * Rand01(i, line + 2, 151), ch = 16 + 20 * Rand01(i, line + 4, 151);
            const sf::Color cloth = cloths[Hash(i, line, 152) % 5];
            // The upper edge follows the sagging line. The hem runs ch px below it and is drawn up
            // by as much as 3 px in the middle of the garment.
            FillWhere(c, [&](float x, float y) { return x >= x0 && x < x0 + cw && y > lineY(x) && y < lineY(x) + ch - 3 * std::sin((x - x0) / cw * 3.14159f); },
                      [&](float x, float) {
                          const float t = (x - x0) / cw;
                          return t < 0.3f ? Mix(cloth, sf::Color::White, 0.2f) : (t > 0.8f ? Mix(cloth, p.outline, 0.3f) : cloth);
                      });
            FillRect(c, static_cast<int>(x0) + 2, static_cast<int>(lineY(x0)) - 2, 2, 4, p.wood[2]);  // pegs
            FillRect(c, static_cast<int>(x0 + cw) - 4, static_cast<int>(lineY(x0 + cw)) - 2, 2, 4, p.wood[2]);
        }
    }
    OutlineOpaque(c, p.outline);
}

// room 20: a foundry's furnace, its mouth glowing
void PaintFurnace(Canvas& c, const Palette& p) {
    const int w = Width(c), h = Height(c);
    const float cx = w / 2.f;
    // 22 px down to row 60, then half a px more per row: 72 at row 160. The fill limits it to 4 px
    // from the block's sides, while the brick shading uses the value without that limit.
    auto half = [&](float y) { return y < 60 ? 22.f : 22 + (y - 60) * 0.5f; };  // the chimney widening into the hearth
    FillWhere(c, [&](float x, float y) { return std::abs(x - cx) < std::min(half(y), w / 2.f - 4); },
              [&](float x, float y) {
                  const int row = static_cast<int>(y) / 8;
                  const int bx = (static_cast<int>(x) + (row % 2) * 8) % 16;
                  sf::Color col = bx == 15 || static_cast<int>(y) % 8 == 7 ? p.accent[0] : Lit(p.accent, (x - cx) / half(y));
                  // The soot takes a share of 0.35 at the top and fades to nothing at row 70.
                  if (y < 70) col = Mix(col, p.outline, 0.35f * (1 - y / 70));  // soot
                  return col;
              });
    // the glowing mouth, hottest at its heart
    FillWhere(c, [&](float x, float y) { return std::abs(x - cx) < 40 && y > h - 70 && y < h - 10 && (y > h - 50 || Ellipse(x, y, cx, h - 50, 40, 20) < 1); },
              [&](float x, float y) {
                  // Heat is 1 at a point 20 px above the bottom and 0 at 44 px from it. The
                  // brightest colour ends about 28 px out and the middle one about 39.
                  const float heat = 1 - Ellipse(x, y, cx, h - 20, 44, 44);
                  return heat > 0.6f ? p.light[2] : (heat > 0.2f ? p.light[1] : p.light[0]);
              });
    FillRect(c, static_cast<int>(cx) - 48, h - 12, 96, 12, p.metal[1]);  // the iron sill
    FillRect(c, static_cast<int>(cx) - 48, h - 12, 96, 2, p.metal[2]);
    OutlineOpaque(c, p.outline);
    Glow(c, WithAlpha(p.light[1], 90), 12);
    // The sparks come after outline and halo, so they stay single bright pixels without a rim.
    for (int i = 0; i < 14; ++i)  // sparks rising
        Put(c, static_cast<int>(cx - 30 + 60 * Rand01(i, 1, 161)), static_cast<int>(h - 80 - 60 * Rand01(i, 2, 161)), p.light[2]);
}

// room 21: the Goddess in stone under a gilded halo
void PaintGoddess(Canvas& c, const Palette& p) {
    const int w = Width(c), h = Height(c);
    const float cx = w / 2.f;
    // Takes the three lighter ground shades in dark to light order, as Lit expects.
    const sf::Color stone[3] = {p.ground[1], p.ground[2], p.ground[3]};
    // halo, then plinth, robe, arms and head
    FillWhere(c, [&](float x, float y) { const float r = std::hypot(x - cx, y - 46); return r > 26 && r < 32; },
              [&](float x, float y) { return Lit(p.cap, (x - cx + y - 46) / 30.f); });
    // The plinth's top six rows are 6 px narrower on each side, which forms a ledge, and the
    // gilded line at h - 24 marks the step.
    FillWhere(c, [&](float x, float y) { return y > h - 30 && std::abs(x - cx) < 52 - (y > h - 24 ? 0 : 6); },
              [&](float x, float y) { return static_cast<int>(y) == h - 24 ? p.cap[1] : Lit(stone, (x - cx) / 52.f); });
    FillWhere(c, [&](float x, float y) { return y > 60 && y <= h - 30 && std::abs(x - cx) < 12 + (y - 60) * 0.22f; },
              [&](float x, float y) {
                  const float u = (x - cx) / (12 + (y - 60) * 0.22f);
                  // The folds are a function of u, the position across the robe, so they spread as
                  // it widens instead of running straight down.
                  return std::sin(u * 7 + y / 40.f) > 0.7f ? stone[0] : Lit(stone, u);  // folds
              });
    FillWhere(c, [&](float x, float y) {
        const float reach = std::abs(x - cx);
        // The arms rise outwards: 8 px from the centre they are at row 80, 50 px out near row 51.
        return reach > 8 && reach < 50 && std::abs(y - (80 - (reach - 8) * 0.7f)) < 4;  // arms raised
    }, [&](float x, float) { return Lit(stone, (x - cx) / 50.f); });
    FillWhere(c, [&](float x, float y) { return Ellipse(x, y, cx, 46, 11, 13) < 1; },
              [&](float x, float y) { return Lit(stone, (x - cx) / 11.f + (y - 46) / 26.f); });
    OutlineOpaque(c, p.outline);
    Glow(c, WithAlpha(p.cap[2], 60), 8);
}

// room 22: the organ of the Sanctum, its pipes rising to the vault
void PaintOrgan(Canvas& c, const Palette& p) {
    const int w = Width(c), h = Height(c);
    constexpr int kPipes = 9;
    const float pipeW = (w - 16) / static_cast<float>(kPipes);
    for (int i = 0; i < kPipes; ++i) {
        const float x0 = 8 + i * pipeW, mid = x0 + pipeW / 2;
        // The middle pipe, index 4, starts at row 10, and each step to the side starts 16 px
        // lower, down to row 74 for the outermost.
        const float top = 10 + std::abs(i - kPipes / 2) * 16.f;
        // Leaving 2 px free on both sides makes a gap of about 4 px between pipes, where
        // OutlineOpaque can draw their edges.
        FillWhere(c, [&](float x, float y) { return x > x0 + 2 && x < x0 + pipeW - 2 && y > top && y < h - 40; },
                  [&](float x, float y) {
                      const float u = (x - mid) / (pipeW / 2 - 2);
                      sf::Color col = Lit(p.metal, u * 1.2f);
                      if (std::abs(y - (h - 70)) < 5 && std::abs(u) < 0.6f) col = p.outline;  // the pipe's mouth
                      return col;
                  });
        FillWhere(c, [&](float x, float y) { return x > x0 + 2 && x < x0 + pipeW - 2 && y > top && y < top + 5; },
                  [&](float, float) { return p.metal[2]; });
    }
    // the carved case
    FillWhere(c, [&](float, float y) { return y >= h - 40; }, [&](float x, float y) {
        sf::Color col = Lit(p.wood, (x - w / 2.f) / w * 1.5f);
        if (static_cast<int>(y) == h - 40 || static_cast<int>(y) == h - 36) col = p.cap[1];
        if (static_cast<int>(x) % 32 == 0 && y > h - 34) col = p.wood[0];
        return col;
    });
    OutlineOpaque(c, p.outline);
}

// Paints one landmark on a fresh transparent canvas and copies it, empty pixels included, into its
// block. Frames lie side by side: frame f starts f * l.w tiles to the right, so the catalogue must
// keep l.frames * l.w columns free there. Of the painters, PaintFalls alone takes the frame. A
// name without a branch leaves the block transparent and reports nothing, so a new catalogue entry
// needs a branch here.
void PaintLandmark(sf::Image& sheet, const Landmark& l, const Palette& p, int frame) {
    Canvas c;
    c.create(static_cast<unsigned>(l.w * kT), static_cast<unsigned>(l.h * kT), sf::Color(0, 0, 0, 0));
    const std::string name = l.name;
    if (name == "tree") PaintTree(c, p);
    else if (name == "roots") PaintRoots(c, p);
    else if (name == "crystals") PaintCrystals(c, p);
    else if (name == "falls") PaintFalls(c, p, frame);
    else if (name == "shrine") PaintShrine(c, p);
    else if (name == "mushrooms") PaintMushrooms(c, p);
    else if (name == "bell") PaintBell(c, p);
    else if (name == "rose") PaintRose(c, p);
    else if (name == "bones") PaintBones(c, p);
    else if (name == "face") PaintFace(c, p);
    else if (name == "tower") PaintTower(c, p);
    else if (name == "washing") PaintWashing(c, p);
    else if (name == "furnace") PaintFurnace(c, p);
    else if (name == "goddess") PaintGoddess(c, p);
    else if (name == "organ") PaintOrgan(c, p);
    sheet.copy(c, static_cast<unsigned>((l.column + frame * l.w) * kT), static_cast<unsigned>(l.row * kT));
}

// Builds the object layer Tiled stores on a tile, holding one rectangle in tile px. The kind
// property tells a solid box, 0, from a one-way box, 1. In nlohmann::json a brace list made of
// name and value pairs becomes an object, so json::array marks the places where a list is wanted.
json CollisionGroup(int x, int y, int w, int h, int kind) {
    json obj = {{"id", 1}, {"name", ""}, {"type", ""}, {"rotation", 0}, {"visible", true},
                {"x", x}, {"y", y}, {"width", w}, {"height", h},
                {"properties", json::array({{{"name", "kind"}, {"type", "int"}, {"value", kind}}})}};
    return {{"draworder", "index"}, {"id", 2}, {"name", ""}, {"objects", json::array({obj})},
            {"opacity", 1}, {"type", "objectgroup"}, {"visible", true}, {"x", 0}, {"y", 0}};
}

// The frames must have consecutive ids from first on, which is how WriteTileset lays out the
// animated tiles.
json Animation(int first, int frames) {
    json list = json::array();
    for (int f = 0; f < frames; ++f) list.push_back({{"tileid", first + f}, {"duration", kAnimFrameMs}});
    return list;
}

// The frames of an animated landmark's tile, when `id` is one of its frame 0.
json LandmarkAnimation(int id, bool city) {
    json list = json::array();
    for (const Landmark& l : Landmarks()) {
        // The same city test decides in WriteTileset which landmarks are painted, so a sheet gets
        // no animation for a picture it lacks. Landmarks with a single frame need no list.
        if (l.frames < 2 || l.city != city) continue;
        for (int dy = 0; dy < l.h; ++dy)
            for (int dx = 0; dx < l.w; ++dx) {
                // Compares with frame 0, so the tiles of later frames get no animation of their
                // own. Without a match the list stays empty, which the caller tests for.
                if (l.TileAt(dx, dy) != id) continue;
                for (int f = 0; f < l.frames; ++f) list.push_back({{"tileid", l.TileAt(dx, dy, f)}, {"duration", kAnimFrameMs}});
            }
    }
    return list;
}

// Paints the whole sheet in memory, writes the PNG and then the JSON. It stops with a message and
// false at the first file it cannot write, so after a failed PNG no JSON is written. The folder
// has to exist, as std::ofstream does not create one.
bool WriteTileset(const Palette& p, const std::string& outDir) {
    sf::Image img;
    img.create(kTilesetColumns * kT, kTilesetRows * kT, sf::Color(0, 0, 0, 0));
    // Turns a tile id into the px position of its cell. In a sheet 16 columns wide, id 35 would be
    // column 3, row 2. paint is called at once, so the lambdas may capture loop variables by
    // reference.
    auto at = [&](int id, const std::function<void(int, int)>& paint) {
        paint((id % kTilesetColumns) * kT, (id / kTilesetColumns) * kT);
    };
    const auto& masks = BlobMasks();
    for (size_t i = 0; i < masks.size(); ++i) {
        // The id is kGroundBlob plus the mask's index, so the order of BlobMasks is part of the
        // tileset: reordering it would put different pictures under the same ids. The variants run
        // from 4 to 8, apart from the fill variants 1 to 3.
        at(kGroundBlob + static_cast<int>(i), [&](int x, int y) { PaintGround(img, x, y, p, masks[i], 4 + static_cast<int>(i) % 5); });
        at(kWallBlob + static_cast<int>(i), [&](int x, int y) { PaintWall(img, x, y, p, masks[i], 4 + static_cast<int>(i) % 5); });
    }
    for (int v = 1; v <= 3; ++v) {
        at(kGroundFill + v - 1, [&](int x, int y) { PaintGround(img, x, y, p, 255, v); });
        at(kWallFill + v - 1, [&](int x, int y) { PaintWall(img, x, y, p, 255, v); });
    }
    at(kPlatformSingle, [&](int x, int y) { PaintPlatform(img, x, y, p, true, true); });
    at(kPlatformLeft, [&](int x, int y) { PaintPlatform(img, x, y, p, true, false); });
    at(kPlatformMiddle, [&](int x, int y) { PaintPlatform(img, x, y, p, false, false); });
    at(kPlatformRight, [&](int x, int y) { PaintPlatform(img, x, y, p, false, true); });
    at(kSpikes, [&](int x, int y) { PaintSpikes(img, x, y, p); });
    for (int f = 0; f < kLiquidFrames; ++f) {
        at(kLiquidTop + f, [&](int x, int y) { PaintLiquid(img, x, y, p, true, f); });
        at(kLiquidBody + f, [&](int x, int y) { PaintLiquid(img, x, y, p, false, f); });
        at(kTorch + f, [&](int x, int y) { PaintTorch(img, x, y, p, f); });
        at(kBanner + f, [&](int x, int y) { PaintBanner(img, x, y, p, f); });
        at(kLampPost + f, [&](int x, int y) { PaintLampPost(img, x, y, p, f); });
    }
    for (int v = 0; v < 3; ++v) at(kTuft + v, [&](int x, int y) { PaintTuft(img, x, y, p, v); });
    for (int v = 0; v < 2; ++v) at(kHang + v, [&](int x, int y) { PaintHang(img, x, y, p, v); });
    at(kSign, [&](int x, int y) { PaintSign(img, x, y, p); });
    const std::pair<int, SignMark> marked[] = {{kSignDash, SignMark::DASH},     {kSignRun, SignMark::RUN},
                                               {kSignChest, SignMark::CHEST},   {kSignStatue, SignMark::STATUE},
                                               {kSignUp, SignMark::UP},         {kSignPond, SignMark::POND},
                                               {kSignThorns, SignMark::THORNS}, {kSignCloud, SignMark::CLOUD}};
    for (const auto& [id, mark] : marked) at(id, [&](int x, int y) { PaintMarkedSign(img, x, y, p, mark); });
    at(kShroom, [&](int x, int y) { PaintShroom(img, x, y, p); });
    // Relies on the four pipe ids being consecutive and in the order of PaintPipe's kinds.
    for (int k = 0; k < 4; ++k) at(kPipeH + k, [&](int x, int y) { PaintPipe(img, x, y, p, k); });
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) at(kCabin + r * 3 + c, [&](int x, int y) { PaintCabin(img, x, y, p, c, r); });
    at(kWindow, [&](int x, int y) { PaintWindow(img, x, y, p); });
    at(kFlower, [&](int x, int y) { PaintFlower(img, x, y, p); });
    for (const Landmark& l : Landmarks())
        if (l.city == p.city)
            for (int f = 0; f < l.frames; ++f) PaintLandmark(img, l, p, f);
    // Just the macro's first tile is looked up. PaintGroundMacro fills a square of kMacroSize
    // tiles to the right and down from there, so a macro's tiles have to form an unbroken square
    // on the sheet.
    for (int m = 0; m < kGroundMacros; ++m) at(GroundMacroTile(m, 0, 0), [&](int x, int y) { PaintGroundMacro(img, x, y, p, m); });
    for (int m = 0; m < kWallMacros; ++m) at(WallMacroTile(m, 0, 0), [&](int x, int y) { PaintWallMacro(img, x, y, p, m); });

    std::string png = outDir + "/" + p.name + ".png";
    if (!WritePng(img, png)) {
        std::fprintf(stderr, "vk-tilepaint: cannot write %s\n", png.c_str());
        return false;
    }

    json tiles = json::array();
    for (int id = 0; id < kTileCount; ++id) {
        json entry = {{"id", id}};
        // Solid and cabin tiles share kind 0 and differ in their box, while a one-way tile has
        // kind 1. A tile without collision gets no object group at all.
        switch (CollisionOf(id)) {
            case TileCollision::SOLID: entry["objectgroup"] = CollisionGroup(0, 0, kT, kT, 0); break;
            case TileCollision::ONE_WAY: entry["objectgroup"] = CollisionGroup(0, 0, kT, kPlatformBoxHeight, 1); break;
            case TileCollision::CABIN: entry["objectgroup"] = CollisionGroup(0, kCabinBoxY, kT, kCabinBoxHeight, 0); break;
            case TileCollision::NONE: break;
        }
        // Frame 0 of each strip carries the animation, and the ids of its later frames get none
        // here.
        if (id == kLiquidTop || id == kLiquidBody || id == kTorch || id == kBanner || id == kLampPost)
            entry["animation"] = Animation(id, kLiquidFrames);
        if (const json frames = LandmarkAnimation(id, p.city); !frames.empty()) entry["animation"] = frames;
        // An entry holding nothing but its id would add no information, so it is left out.
        if (entry.size() > 1) tiles.push_back(entry);
    }
    // The image is named without a folder because Tiled looks for it relative to the JSON, and
    // both files go to outDir. Image size and tile count come from the constants used for
    // painting, so sheet and description stay in step.
    json ts = {{"type", "tileset"}, {"version", "1.8"}, {"tiledversion", "1.8.2"}, {"name", p.name},
               {"tilewidth", kT}, {"tileheight", kT}, {"margin", 0}, {"spacing", 0},
               {"columns", kTilesetColumns}, {"tilecount", kTileCount},
               {"image", p.name + ".png"}, {"imagewidth", kTilesetColumns * kT}, {"imageheight", kTilesetRows * kT},
               {"tiles", tiles}};
    std::string path = outDir + "/Tileset-" + p.name + ".json";
    std::ofstream out(path, std::ios::binary);
    out << ts.dump(1) << "\n";
    // Also catches a file that could not be opened, since writing to a failed stream does nothing
    // and leaves it failed.
    if (!out) {
        std::fprintf(stderr, "vk-tilepaint: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vk-tilepaint <output folder>\n");
        // Exit codes: 2 for wrong usage, 1 when a file could not be written, 0 when the three
        // tilesets are done.
        return 2;
    }
    // The && stops at the first failure, so the tilesets after it are not attempted, while those
    // written before it stay in the folder.
    bool ok = WriteTileset(ForestPalette(), argv[1]) && WriteTileset(CityPalette(), argv[1]) &&
              WriteTileset(SanctumPalette(), argv[1]);
    return ok ? 0 : 1;
}
