#pragma once
// A small RGBA raster with the few drawing steps our pixel art needs. All
// coordinates are pixels of the picture being drawn (1x art); nothing here
// smooths, so every result is exact and the same on every run.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace uiart {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

constexpr Rgba kClear{0, 0, 0, 0};

// Colour helpers (integer maths only, so results never depend on the FPU).
Rgba WithAlpha(Rgba c, int alpha);
Rgba Mix(Rgba a, Rgba b, int t256);  // t256 = 0 gives a, 256 gives b

// Deterministic value noise and hashing: the same (x, y, seed) always gives
// the same number.
std::uint32_t Hash(int x, int y, std::uint32_t seed);
float Hash01(int x, int y, std::uint32_t seed);
float ValueNoise(float x, float y, std::uint32_t seed);  // smooth, 0..1
int Bayer4(int x, int y);                                // 0..15

struct Vec2 {
    float x = 0.f, y = 0.f;
};

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height, Rgba fill = kClear);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    Rgba Get(int x, int y) const;
    void Set(int x, int y, Rgba c);
    void Blend(int x, int y, Rgba c);  // source-over
    bool Opaque(int x, int y) const { return Inside(x, y) && Get(x, y).a > 0; }

    void FillRect(int x, int y, int w, int h, Rgba c);
    void HLine(int x0, int x1, int y, Rgba c);
    void VLine(int x, int y0, int y1, Rgba c);
    void Line(int x0, int y0, int x1, int y1, Rgba c);
    void FillCircle(float cx, float cy, float r, Rgba c);
    void FillEllipse(float cx, float cy, float rx, float ry, Rgba c);
    void Ring(float cx, float cy, float rInner, float rOuter, Rgba c);
    void FillPolygon(const std::vector<Vec2>& points, Rgba c);

    // Copies src with source-over at (dx, dy).
    void Blit(const Canvas& src, int dx, int dy);
    // Copies src exactly (alpha included) at (dx, dy).
    void Paste(const Canvas& src, int dx, int dy);
    Canvas Crop(int x, int y, int w, int h) const;
    Canvas Upscale(int factor) const;  // nearest neighbour
    Canvas FlipX() const;

    // Replaces every opaque pixel by a shade of the ramp: the edge facing the
    // upper-left light gets the lightest shade, the lower-right edge the
    // darkest, the inside the two middle shades split along the light diagonal.
    void ShadeByEdges(const std::array<Rgba, 4>& ramp);
    // Adds a 1-px outline of colour c around every opaque pixel (4-neighbour).
    void Outline(Rgba c);
    // Silhouette a number of pixels larger, filled with c (for highlight outlines).
    Canvas Grown(int pixels, Rgba c) const;

    const std::vector<Rgba>& Pixels() const { return pixels_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgba> pixels_;
};

// Named colours read from content/uiart/palette.txt.
class Palette {
public:
    bool Load(const std::string& path, std::string& error);
    Rgba operator()(const std::string& name) const;  // exits on an unknown name
    std::array<Rgba, 4> Ramp(const std::string& prefix, int first = 0) const;  // prefix.first .. prefix.first+3

private:
    std::map<std::string, Rgba> colours_;
};

// Hand-drawn pictures read from content/uiart/sprites.txt, one character a
// pixel, each character keyed to a palette colour.
class SpriteBook {
public:
    bool Load(const std::string& path, const Palette& pal, std::string& error);
    const Canvas& operator()(const std::string& name) const;  // exits on an unknown name

private:
    std::map<std::string, Canvas> sprites_;
};

// A tiny 3x5 pixel font (upper-case letters, digits, a few signs) for the
// labels of the contact sheet.
void DrawLabel(Canvas& c, int x, int y, const std::string& text, Rgba colour, int scale = 1);
int LabelWidth(const std::string& text, int scale = 1);

}  // namespace uiart
