// Paints the parallax pictures of the rooms into "<out>/" (the RoomBackground
// folder). Usage: vk-bgpaint <output folder>
//
// Per set (Forest, City, Sanctum, and Cave and Grotto for the Forest's caves) three pictures, 640 x 360 px (x3 in the game
// = one 1920 x 1080 view):
//   <Set>Sky.png  - the sky, loops in x and is kept under the view (FollowY);
//   <Set>Far.png  - distant silhouettes, loops in x, kept under the view (FollowY);
//   <Set>Near.png - closer silhouettes, loops in x, FollowY.
// Transparent above the silhouettes so the layers stack.
#include "Paint.hpp"
#include "Png.hpp"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <string>

using namespace worldgen;

namespace {

constexpr int kW = 640;
constexpr int kH = 360;
constexpr float kPi = 3.14159265f;

struct Set {
    std::string name;
    sf::Color skyA, skyB, speck;
    sf::Color farA, farB, farLight;
    sf::Color nearA, nearB, nearLight;
    bool city;
};

int Wrap(int x) { return ((x % kW) + kW) % kW; }

sf::Image Sky(const Set& s) {
    sf::Image img;
    img.create(kW, kH, s.skyA);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // dark at the top, light towards the horizon, soft clouds that loop in x
            float t = static_cast<float>(y) / kH;
            float n = ValueNoise(x / 40.f, y / 30.f, 16, 5);
            float m = ValueNoise(x / 80.f + 7, y / 50.f, 8, 6);
            float shade = 0.1f + 0.75f * t * t + 0.18f * (n - 0.5f) + 0.12f * (m - 0.5f);
            sf::Color c = Mix(s.skyA, s.skyB, shade);
            // 2-pixel dithering between bands keeps the pixel look of the tiles
            if ((x + y) % 2 == 0 && n > 0.6f) c = Mix(c, s.skyB, 0.12f);
            img.setPixel(x, y, c);
        }
    // specks: stars or floating spores, thinning towards the horizon
    for (int i = 0; i < 110; ++i) {
        int x = static_cast<int>(Hash(i, 1, 91) % kW);
        int y = static_cast<int>(Hash(i, 2, 91) % (kH * 2 / 3));
        float b = 0.3f + 0.7f * Rand01(i, 3, 91);
        img.setPixel(x, y, Mix(img.getPixel(x, y), s.speck, b));
        if (b > 0.85f) {
            img.setPixel(Wrap(x + 1), y, Mix(img.getPixel(Wrap(x + 1), y), s.speck, 0.4f));
            img.setPixel(x, y + 1, Mix(img.getPixel(x, y + 1), s.speck, 0.4f));
        }
    }
    return img;
}

// A ridge line that loops in x: height above the bottom edge at column x.
float Ridge(int x, float base, float amp, int cells, std::uint32_t seed) {
    float n = ValueNoise(x * cells / static_cast<float>(kW), 0.5f, cells, seed);
    float m = ValueNoise(x * cells * 3 / static_cast<float>(kW), 1.5f, cells * 3, seed + 1);
    return base + amp * (0.75f * n + 0.25f * m);
}

sf::Image Far(const Set& s) {
    sf::Image img;
    img.create(kW, kH, sf::Color(0, 0, 0, 0));
    // haze rising from the horizon
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            float t = static_cast<float>(y) / kH;
            if (t > 0.35f) Blend(img, x, y, WithAlpha(s.farLight, static_cast<sf::Uint8>(70 * (t - 0.35f) / 0.65f)));
        }
    for (int x = 0; x < kW; ++x) {
        float h = Ridge(x, 90, 80, 8, 11);
        if (s.city) {
            // towers: flat tops in 20-px blocks
            int block = x / 20;
            float th = 80 + 130 * Rand01(block % (kW / 20), 0, 12);
            if (block % 5 == 2) th += 40;  // a spire now and then
            h = th;
        }
        for (int y = kH - static_cast<int>(h); y < kH; ++y) {
            float t = (y - (kH - h)) / h;
            Put(img, x, y, Mix(s.farA, s.farB, 0.3f + 0.7f * t));
        }
        if (!s.city) {
            // tree crowns: small bumps along the ridge
            int top = kH - static_cast<int>(h);
            int bump = static_cast<int>(6 * std::abs(std::sin(x * kPi / 9)));
            for (int y = top - bump; y < top; ++y) Put(img, x, y, s.farA);
        }
    }
    if (s.city) {  // lit windows
        for (int i = 0; i < 260; ++i) {
            int x = static_cast<int>(Hash(i, 4, 13) % kW) / 4 * 4;
            int y = kH - 10 - static_cast<int>(Hash(i, 5, 13) % 190) / 6 * 6;
            if (img.getPixel(x, y).a == 255 && img.getPixel(x, y - 6).a == 255) {
                FillRect(img, x, y, 2, 3, WithAlpha(s.farLight, 200));
            }
        }
    } else {  // fireflies
        for (int i = 0; i < 40; ++i) {
            int x = static_cast<int>(Hash(i, 4, 14) % kW);
            int y = 120 + static_cast<int>(Hash(i, 5, 14) % 200);
            Blend(img, x, y, WithAlpha(s.farLight, 220));
        }
    }
    return img;
}

sf::Image Near(const Set& s) {
    sf::Image img;
    img.create(kW, kH, sf::Color(0, 0, 0, 0));
    if (s.city) {
        // rooftops with chimneys and a lamp here and there
        for (int b = 0; b < 8; ++b) {
            int x0 = b * 80 + static_cast<int>(Hash(b, 0, 21) % 20);
            int w = 60 + static_cast<int>(Hash(b, 1, 21) % 30);
            int h = 70 + static_cast<int>(Hash(b, 2, 21) % 70);
            int roof = static_cast<int>(Hash(b, 3, 21) % 3);
            for (int i = 0; i < w; ++i) {
                int x = Wrap(x0 + i);
                int top = kH - h;
                if (roof == 1) top -= std::min(i, w - i) / 2;  // gable
                for (int y = top; y < kH; ++y) {
                    sf::Color c = (i < 3) ? s.nearLight : (y < top + 3 ? s.nearB : s.nearA);
                    Put(img, x, y, c);
                }
            }
            int cx = Wrap(x0 + w / 3);
            FillRect(img, cx, kH - h - 22, 8, 22, s.nearA);
            for (int j = 0; j < 4; ++j) {
                int wx = Wrap(x0 + 8 + j * 14), wy = kH - h + 20 + (j % 2) * 24;
                if (Hash(b, j, 22) % 3 != 0) FillRect(img, wx, wy, 5, 7, WithAlpha(s.farLight, 230));
            }
        }
    } else {
        // trunks and low foliage
        for (int t = 0; t < 9; ++t) {
            int cx = t * 71 + static_cast<int>(Hash(t, 0, 31) % 30);
            int w = 10 + static_cast<int>(Hash(t, 1, 31) % 12);
            for (int y = 0; y < kH; ++y) {
                int sway = static_cast<int>(3 * std::sin(y / 40.f + t));
                for (int i = -w / 2; i <= w / 2; ++i) {
                    sf::Color c = i < -w / 4 ? s.nearB : s.nearA;
                    if (y % 23 == t % 23 && std::abs(i) < w / 3) c = s.nearB;  // bark rings
                    Put(img, Wrap(cx + i + sway), y, c);
                }
            }
        }
        for (int x = 0; x < kW; ++x) {
            float h = Ridge(x, 40, 50, 10, 33);
            for (int y = kH - static_cast<int>(h); y < kH; ++y) Put(img, x, y, (y < kH - h + 3) ? s.nearB : s.nearA);
        }
        for (int i = 0; i < 30; ++i) {  // warm light specks in the undergrowth
            int x = static_cast<int>(Hash(i, 6, 32) % kW);
            int y = kH - 8 - static_cast<int>(Hash(i, 7, 32) % 30);
            FillRect(img, x, y, 2, 2, WithAlpha(s.nearLight, 200));
        }
    }
    return img;
}


// ---- the Forest's caves: deep rock, roots and the light that falls in -------
//
// The cave set keeps the three layers of the others: CaveSky is the far rock
// face itself (strata, damp glints, a glow where daylight leaks in), CaveFar
// stands rock columns and hanging stone in front of it with slanted shafts of
// light, CaveNear hangs roots from the top and props boulders at the bottom.
// Two looks share the painting: "Cave", dry rock under shafts of daylight, and
// "Grotto", the deep wet caves (the thorn gauntlet, the pond, the dash gate),
// blue-green stone lit by glow-worms with a single faint shaft.
struct CaveLook {
    std::string name;
    sf::Color deep, rock, strata, glint, shaft, column, columnLit, root, rootLit, boulder;
    int shafts;        // light shafts per picture width
    float shaftLight;  // how strongly they light the rock, 0..1
    int glowWorms;     // bright specks hanging in the far layer
};
const CaveLook kCave{"Cave", {12, 10, 10}, {38, 32, 28}, {54, 44, 36}, {120, 150, 130}, {210, 230, 170},
                     {24, 22, 20}, {58, 52, 42}, {30, 22, 14}, {78, 60, 34}, {20, 18, 16}, 3, 1.f, 0};
const CaveLook kGrotto{"Grotto", {6, 12, 16}, {22, 40, 46}, {34, 60, 64}, {140, 230, 220}, {150, 210, 230},
                       {12, 22, 26}, {36, 64, 70}, {18, 30, 26}, {44, 80, 66}, {10, 18, 20}, 1, 0.6f, 120};
constexpr float kShaftSlant = 0.35f;   // px sideways per px down
constexpr int kShaftHalfWidth = 26;    // px at the top
constexpr std::uint32_t kCaveSeed = 71;

// 0..1: how much a slanted shaft of daylight lights the pixel
float ShaftLight(const CaveLook& look, int x, int y) {
    float best = 0;
    for (int i = 0; i < look.shafts; ++i) {
        const float cx = (i + 0.3f + 0.4f * Rand01(i, 0, kCaveSeed)) * kW / look.shafts + kShaftSlant * y;
        const float half = kShaftHalfWidth * (0.7f + 0.6f * Rand01(i, 1, kCaveSeed)) + y * 0.08f;
        float d = std::abs(static_cast<float>(x) - cx);
        d = std::min(d, std::abs(static_cast<float>(x) + kW - cx));
        d = std::min(d, std::abs(static_cast<float>(x) - kW - cx));
        if (d < half) best = std::max(best, (1 - d / half) * (1 - 0.6f * y / kH));
    }
    return best * look.shaftLight;
}

sf::Image CaveSky(const CaveLook& look) {
    sf::Image img;
    img.create(kW, kH, look.deep);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // strata: wavy bands of lighter stone, broken up by noise
            const float n = ValueNoise(x / 24.f, y / 18.f, kW / 24, kCaveSeed + 1);
            const float band = 0.5f + 0.5f * std::sin((y + 14 * ValueNoise(x / 60.f, 0.5f, kW / 60, kCaveSeed + 2)) / 9.f);
            float shade = 0.25f + 0.45f * n + 0.2f * band;
            // darker towards the top and the bottom: the rock recedes into the dark
            const float t = static_cast<float>(y) / kH;
            shade *= 0.55f + 0.45f * std::sin(t * kPi);
            sf::Color c = Mix(look.deep, look.rock, shade);
            if (band > 0.92f && n > 0.45f) c = Mix(c, look.strata, 0.6f);
            c = Mix(c, look.shaft, 0.22f * ShaftLight(look, x, y));
            img.setPixel(x, y, c);
        }
    // damp glints
    for (int i = 0; i < 90; ++i) {
        const int x = static_cast<int>(Hash(i, 3, kCaveSeed) % kW), y = static_cast<int>(Hash(i, 4, kCaveSeed) % kH);
        Blend(img, x, y, WithAlpha(look.glint, static_cast<sf::Uint8>(60 + Hash(i, 5, kCaveSeed) % 120)));
    }
    return img;
}

sf::Image CaveFar(const CaveLook& look) {
    sf::Image img;
    img.create(kW, kH, sf::Color(0, 0, 0, 0));
    // rock columns from floor to ceiling, lit on the side the light comes from
    for (int c = 0; c < 6; ++c) {
        const int cx = c * kW / 6 + static_cast<int>(Hash(c, 0, kCaveSeed + 3) % 40);
        const int half = 12 + static_cast<int>(Hash(c, 1, kCaveSeed + 3) % 18);
        for (int y = 0; y < kH; ++y) {
            // pinched in the middle like a stalactite grown into a stalagmite
            const float t = static_cast<float>(y) / kH;
            const int w = static_cast<int>(half * (0.45f + 0.55f * std::abs(2 * t - 1)) + 3 * std::sin(y / 11.f + c));
            for (int i = -w; i <= w; ++i) {
                const float side = static_cast<float>(i + w) / (2 * w + 1);
                Put(img, Wrap(cx + i), y, Mix(look.column, look.columnLit, side > 0.75f ? 0.7f : 0.15f * side));
            }
        }
    }
    // hanging stone and stone teeth between the columns
    for (int x = 0; x < kW; ++x) {
        const float top = Ridge(x, 10, 46, 14, kCaveSeed + 4);
        const float bottom = Ridge(x, 14, 40, 12, kCaveSeed + 5);
        for (int y = 0; y < static_cast<int>(top); ++y) Put(img, x, y, look.column);
        for (int y = kH - static_cast<int>(bottom); y < kH; ++y) Put(img, x, y, look.column);
    }
    // the shafts themselves: translucent, brightest at the top
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float l = ShaftLight(look, x, y);
            if (l > 0) Blend(img, x, y, WithAlpha(look.shaft, static_cast<sf::Uint8>(70 * l)));
        }
    // glow-worms: bright specks with a soft halo, thicker towards the ceiling
    for (int i = 0; i < look.glowWorms; ++i) {
        const int x = static_cast<int>(Hash(i, 8, kCaveSeed) % kW);
        const int y = static_cast<int>(kH * Rand01(i, 9, kCaveSeed) * Rand01(i, 10, kCaveSeed));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) Blend(img, Wrap(x + dx), y + dy, WithAlpha(look.glint, 70));
        Blend(img, x, y, WithAlpha(look.shaft, 240));
    }
    // motes drifting in the light
    for (int i = 0; i < 70; ++i) {
        const int x = static_cast<int>(Hash(i, 6, kCaveSeed) % kW), y = static_cast<int>(Hash(i, 7, kCaveSeed) % kH);
        if (ShaftLight(look, x, y) > 0.2f) Blend(img, x, y, WithAlpha(look.shaft, 200));
    }
    return img;
}

sf::Image CaveNear(const CaveLook& look) {
    sf::Image img;
    img.create(kW, kH, sf::Color(0, 0, 0, 0));
    // roots hanging from the ceiling: wavy strands that thin out downwards
    for (int r = 0; r < 14; ++r) {
        const int x0 = static_cast<int>(Hash(r, 0, kCaveSeed + 6) % kW);
        const int length = 60 + static_cast<int>(Hash(r, 1, kCaveSeed + 6) % 150);
        const float phase = Rand01(r, 2, kCaveSeed + 6) * 6.f;
        for (int y = 0; y < length; ++y) {
            const float t = static_cast<float>(y) / length;
            const int x = Wrap(x0 + static_cast<int>(5 * std::sin(y / 13.f + phase) + 9 * t * t));
            const int w = std::max(1, static_cast<int>(4 * (1 - t)));
            for (int i = 0; i < w; ++i) Put(img, Wrap(x + i), y, i == 0 ? look.rootLit : look.root);
            // side rootlets
            if (Hash(r, y, kCaveSeed + 7) % 19 == 0)
                for (int k = 1; k < 8; ++k) Put(img, Wrap(x + k), y + k / 2, look.root);
        }
    }
    // boulders along the bottom
    for (int b = 0; b < 7; ++b) {
        const int cx = static_cast<int>(Hash(b, 0, kCaveSeed + 8) % kW);
        const int rx = 22 + static_cast<int>(Hash(b, 1, kCaveSeed + 8) % 30), ry = 12 + static_cast<int>(Hash(b, 2, kCaveSeed + 8) % 18);
        for (int y = kH - ry; y < kH; ++y)
            for (int i = -rx; i <= rx; ++i) {
                const float dy = static_cast<float>(kH - y) / ry, dx = static_cast<float>(i) / rx;
                if (dx * dx + dy * dy > 1) continue;
                Put(img, Wrap(cx + i), y, dy > 0.8f && dx < 0.3f ? look.columnLit : look.boulder);
            }
    }
    return img;
}

bool Save(const sf::Image& img, const std::string& path) {
    if (WritePng(img, path)) return true;
    std::fprintf(stderr, "vk-bgpaint: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

// <Set>Fill.png: the night above the sky picture, as tall as the tallest room.
// Rooms 12 and 22 keep their following pictures 270 px above the view's
// centre, so the top quarter of the view lies above the sky picture; this
// still layer (it scrolls with the tiles vertically) fills that quarter with
// the sky's own top colour and a few stars.
constexpr int kFillHeight = 3000;  // px: room 12 is 90 tiles = 2880 px
constexpr int kFillStars = 900;

sf::Image Fill(const Set& s) {
    sf::Image img;
    img.create(kW, kFillHeight, s.skyA);
    for (int i = 0; i < kFillStars; ++i) {
        const int x = static_cast<int>(Hash(i, 11, 53) % kW), y = static_cast<int>(Hash(i, 12, 53) % kFillHeight);
        const sf::Uint8 a = static_cast<sf::Uint8>(60 + Hash(i, 13, 53) % 140);
        Put(img, x, y, Mix(s.skyA, s.speck, a / 255.f));
    }
    return img;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vk-bgpaint <output folder>\n");
        return 2;
    }
    const Set sets[] = {
        {"Forest", sf::Color(20, 44, 40), sf::Color(70, 112, 88), sf::Color(220, 240, 170),
         sf::Color(26, 58, 50), sf::Color(40, 80, 64), sf::Color(230, 200, 120),
         sf::Color(14, 26, 20), sf::Color(30, 46, 32), sf::Color(250, 190, 90), false},
        {"City", sf::Color(22, 26, 46), sf::Color(70, 78, 112), sf::Color(230, 230, 255),
         sf::Color(34, 40, 62), sf::Color(48, 56, 82), sf::Color(255, 206, 120),
         sf::Color(16, 18, 30), sf::Color(36, 40, 60), sf::Color(255, 214, 130), true},
        {"Sanctum", sf::Color(30, 18, 42), sf::Color(108, 70, 110), sf::Color(255, 226, 170),
         sf::Color(44, 30, 60), sf::Color(66, 44, 84), sf::Color(255, 190, 110),
         sf::Color(20, 14, 28), sf::Color(44, 30, 54), sf::Color(255, 200, 120), true},
    };
    std::string dir = argv[1];
    for (const auto& s : sets) {
        if (!Save(Sky(s), dir + "/" + s.name + "Sky.png")) return 1;
        if (!Save(Far(s), dir + "/" + s.name + "Far.png")) return 1;
        if (!Save(Near(s), dir + "/" + s.name + "Near.png")) return 1;
        if (!Save(Fill(s), dir + "/" + s.name + "Fill.png")) return 1;
    }
    for (const CaveLook* look : {&kCave, &kGrotto}) {
        if (!Save(CaveSky(*look), dir + "/" + look->name + "Sky.png")) return 1;
        if (!Save(CaveFar(*look), dir + "/" + look->name + "Far.png")) return 1;
        if (!Save(CaveNear(*look), dir + "/" + look->name + "Near.png")) return 1;
    }
    return 0;
}
