// Pixel canvas, shape masks and the shading/outline rules shared by every
// character of the art generator. Everything is drawn at 1x: a pixel here is
// one texel of the sheet (the game draws it at 3x).
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct Col {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

inline bool operator==(Col x, Col y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }

Col Mix(Col x, Col y, float t);
Col WithAlpha(Col c, std::uint8_t a);

// Four shades of one material, darkest first; index 3 is the lit side.
struct Ramp {
    Col c[4];
};

struct V2 {
    float x = 0, y = 0;
};
inline V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
inline V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
inline V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
inline float Len(V2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }
V2 Lerp(V2 a, V2 b, float t);

constexpr float kPi = 3.14159265358979f;
inline float Rad(float deg) { return deg * kPi / 180.f; }

// A direction by an angle in degrees: 0 points down, 90 forward (+x), 180 up.
inline V2 Dir(float deg) { return {std::sin(Rad(deg)), std::cos(Rad(deg))}; }

struct Canvas {
    int w = 0, h = 0;
    std::vector<Col> px;
    Canvas() = default;
    Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height) {}
    bool In(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    Col Get(int x, int y) const { return In(x, y) ? px[static_cast<size_t>(y) * w + x] : Col{}; }
    void Set(int x, int y, Col c) {
        if (In(x, y)) px[static_cast<size_t>(y) * w + x] = c;
    }
    // Alpha-over blend (used for glows and semi-transparent effects).
    void Blend(int x, int y, Col c);
    bool Opaque(int x, int y) const { return Get(x, y).a > 0; }
    void Blit(const Canvas& src, int dx, int dy);
    void BlitScaled(const Canvas& src, int dx, int dy, int scale);
    Canvas FlippedX() const;
    bool Save(const std::string& path) const;
};

// A boolean coverage mask over a bounding box, in canvas coordinates.
struct Mask {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<std::uint8_t> m;
    bool At(int x, int y) const {
        x -= x0;
        y -= y0;
        return x >= 0 && y >= 0 && x < w && y < h && m[static_cast<size_t>(y) * w + x];
    }
    void Put(int x, int y, bool on) {
        x -= x0;
        y -= y0;
        if (x >= 0 && y >= 0 && x < w && y < h) m[static_cast<size_t>(y) * w + x] = on;
    }
    bool Empty() const;
};

Mask MakeMask(float minx, float miny, float maxx, float maxy);
// Capsule from a to b with radii ra (at a) and rb (at b): limbs, blades, tails.
Mask Capsule(V2 a, V2 b, float ra, float rb);
// Ellipse centred on c with radii rx, ry, turned by deg degrees.
Mask Ellipse(V2 c, float rx, float ry, float deg = 0);
// Polygon by the even-odd rule.
Mask Poly(const std::vector<V2>& pts);
// A ring sector (crescent of a sword smear) around c, from angle a0 to a1 (Dir angles).
Mask Arc(V2 c, float rIn, float rOut, float a0, float a1);
Mask Union(const Mask& a, const Mask& b);
Mask Subtract(const Mask& a, const Mask& b);
Mask Intersect(const Mask& a, const Mask& b);
Mask Rect(float x, float y, float w, float h);

struct PaintOpts {
    int shift = 0;        // shade offset: -1 for parts on the far side of a body
    bool innerLine = true; // dark line where this part's edge lies over earlier parts
    float lit = 0.2f;      // share of the depth that gets the lit shade
    float shade = 0.62f;   // from this depth on the shadow shade
    bool rim = true;       // the pixel row on the upper-left edge is always lit
};

// Fill a mask with a ramp, light from the upper left: each pixel's shade comes
// from how deep it lies inside the shape along the light's diagonal.
void Paint(Canvas& cv, const Mask& mk, const Ramp& ramp, PaintOpts o = {});
void PaintFlat(Canvas& cv, const Mask& mk, Col c);
void BlendMask(Canvas& cv, const Mask& mk, Col c);

// 1-px outline on every transparent pixel that touches an opaque one (4-neighbourhood).
void Outline(Canvas& cv, Col c);

// Deterministic pseudo-random numbers (xorshift), seeded per drawing.
struct Rng {
    std::uint32_t s;
    explicit Rng(std::uint32_t seed) : s(seed ? seed : 0x9e3779b9u) {}
    std::uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    float Unit() { return (Next() & 0xffffff) / float(0x1000000); }
    float Range(float a, float b) { return a + (b - a) * Unit(); }
};

}  // namespace art
