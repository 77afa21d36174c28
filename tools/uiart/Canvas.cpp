/*
 * Draws pixel pictures on an in-memory RGBA grid, and reads the named colours and text-drawn
 * sprites that such pictures are made from. The shape routines end in Set, which ignores positions
 * off the canvas, so shapes may hang over the edges without checks of their own. Set replaces a
 * pixel, while Blend lays a translucent one over it. A palette has to be loaded before a sprite
 * book, because sprite rows are turned into colours while they are read. Loading reports problems
 * through its error string, but looking up an unknown name ends the program.
 */
#include "Canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace uiart {

Rgba WithAlpha(Rgba c, int alpha) {
    c.a = static_cast<std::uint8_t>(std::clamp(alpha, 0, 255));
    return c;
}

// The weight runs to 256, not 255, so both ends are exact: 0 gives a and 256 gives b. From 10 to
// 20 at 128 is 10 + 1280 / 256 = 15. Alpha is mixed like the colours.
Rgba Mix(Rgba a, Rgba b, int t256) {
    t256 = std::clamp(t256, 0, 256);
    auto lerp = [t256](int x, int y) { return static_cast<std::uint8_t>(x + ((y - x) * t256) / 256); };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

// The same position and seed give the same value on every run; unsigned overflow simply wraps. The
// rotation and the separate multipliers keep x and y from being interchangeable, and the closing
// shifts carry high bits down into the low ones that Hash01 uses.
std::uint32_t Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
    h *= 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x165667B1u;
    h ^= h >> 13;
    return h;
}

// Keeps 24 bits, as many as a float holds exactly, so the result starts at 0 and never rounds up
// to 1.
float Hash01(int x, int y, std::uint32_t seed) {
    return static_cast<float>(Hash(x, y, seed) & 0xFFFFFFu) / static_cast<float>(0x1000000);
}

// Blends the hashes of the four surrounding grid points, first along x on the upper and lower
// side, then along y between them.
float ValueNoise(float x, float y, std::uint32_t seed) {
    // floor rather than a plain cast, which would round towards zero: -0.25 belongs to cell -1
    // with a fraction of 0.75.
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(ix);
    const float fy = y - static_cast<float>(iy);
    // Smoothstep flattens the slope at the grid points, so cells join without visible creases:
    // 0.25 becomes 0.0625 * 2.5 = 0.156.
    const float sx = fx * fx * (3.f - 2.f * fx);
    const float sy = fy * fy * (3.f - 2.f * fy);
    const float a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
    const float c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Ordered-dither thresholds, with each of 0 to 15 once per 4 x 4 tile. The mask repeats the tile
// and also works left of and above the origin: -1 & 3 is 3.
int Bayer4(int x, int y) {
    static constexpr int kMatrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return kMatrix[y & 3][x & 3];
}

Canvas::Canvas(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

Rgba Canvas::Get(int x, int y) const {
    // Positions off the canvas read as clear, which the neighbour tests, Crop and the copying
    // routines rely on.
    if (!Inside(x, y)) return kClear;
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Canvas::Set(int x, int y, Rgba c) {
    if (Inside(x, y)) pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

void Canvas::Blend(int x, int y, Rgba c) {
    if (!Inside(x, y) || c.a == 0) return;
    Rgba& d = pixels_[static_cast<std::size_t>(y) * width_ + x];
    // An opaque source hides what is below, and a fully clear target has no colour worth mixing
    // in, so both cases just copy.
    if (c.a == 255 || d.a == 0) {
        d = c;
        return;
    }
    // source-over with integer maths
    const int sa = c.a;
    // Colours are stored unmultiplied, so each is weighted by its alpha and divided by the total.
    // 200 at alpha 128 over an opaque 100: the target keeps weight 127, the total is 255, and
    // (25600 + 12700) / 255 gives 150.
    const int da = d.a * (255 - sa) / 255;
    const int oa = sa + da;
    auto ch = [&](int s, int dd) { return static_cast<std::uint8_t>((s * sa + dd * da) / std::max(oa, 1)); };
    d = {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), static_cast<std::uint8_t>(oa)};
}

// The right and lower ends are excluded, so a zero or negative size draws nothing.
void Canvas::FillRect(int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Set(i, j, c);
}

// Both ends are drawn, in whichever order they are given; VLine does the same.
void Canvas::HLine(int x0, int x1, int y, Rgba c) {
    if (x0 > x1) std::swap(x0, x1);
    for (int x = x0; x <= x1; ++x) Set(x, y, c);
}

void Canvas::VLine(int x, int y0, int y1, Rgba c) {
    if (y0 > y1) std::swap(y0, y1);
    for (int y = y0; y <= y1; ++y) Set(x, y, c);
}

// Bresenham's line: err tracks how far the integer steps stray from the true line. From (0,0) to
// (3,1) it sets (0,0), (1,0), (2,1) and (3,1). Both ends are included, and equal ends give one
// pixel.
void Canvas::Line(int x0, int y0, int x1, int y1, Rgba c) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (true) {
        Set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        // Taken once before both tests, so that the x step's change to err does not sway the
        // decision about y.
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

void Canvas::FillCircle(float cx, float cy, float r, Rgba c) { FillEllipse(cx, cy, r, r, c); }

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, Rgba c) {
    // The box is rounded outwards so that no pixel is missed; the centre test below decides. With
    // centre 8 and radius 8, the middle rows fill columns 0 to 15, evenly on both sides.
    const int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
    const int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // sample at the pixel centre
            const float dx = (static_cast<float>(x) + 0.5f - cx) / rx;
            const float dy = (static_cast<float>(y) + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.f) Set(x, y, c);
        }
}

void Canvas::Ring(float cx, float cy, float rInner, float rOuter, Rgba c) {
    const int x0 = static_cast<int>(std::floor(cx - rOuter)), x1 = static_cast<int>(std::ceil(cx + rOuter));
    const int y0 = static_cast<int>(std::floor(cy - rOuter)), y1 = static_cast<int>(std::ceil(cy + rOuter));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx;
            const float dy = static_cast<float>(y) + 0.5f - cy;
            const float d2 = dx * dx + dy * dy;
            // Comparing squares saves a root per pixel. Pixels exactly on either radius belong to
            // the ring.
            if (d2 <= rOuter * rOuter && d2 >= rInner * rInner) Set(x, y, c);
        }
}

// Even-odd scanline fill: every row collects where the edges cross its centre line, sorts the
// crossings and fills between pairs. The outline closes itself from the last point to the first,
// and where it overlaps itself an area covered twice stays empty.
void Canvas::FillPolygon(const std::vector<Vec2>& p, Rgba c) {
    if (p.size() < 3) return;
    float minY = p[0].y, maxY = p[0].y;
    for (const Vec2& v : p) { minY = std::min(minY, v.y); maxY = std::max(maxY, v.y); }
    for (int y = static_cast<int>(std::floor(minY)); y <= static_cast<int>(std::ceil(maxY)); ++y) {
        const float sy = static_cast<float>(y) + 0.5f;
        std::vector<float> xs;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const Vec2 a = p[i], b = p[(i + 1) % p.size()];
            // One end of the edge counts and the other does not, so a corner on the scanline is
            // not counted twice along a side and crossings always come in pairs. Level edges never
            // match, which also keeps the division below from dividing by zero.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Fills the pixels whose centres lie between the two crossings: 2.0 and 5.0 give
            // ceil(1.5) = 2 to floor(4.5) = 4.
            const int xa = static_cast<int>(std::ceil(xs[i] - 0.5f));
            const int xb = static_cast<int>(std::floor(xs[i + 1] - 0.5f));
            for (int x = xa; x <= xb; ++x) Set(x, y, c);
        }
    }
}

// Clear source pixels leave the target as it is, since Blend skips them; use Paste to have them
// erase what is there.
void Canvas::Blit(const Canvas& src, int dx, int dy) {
    for (int y = 0; y < src.height_; ++y)
        for (int x = 0; x < src.width_; ++x) Blend(dx + x, dy + y, src.Get(x, y));
}

void Canvas::Paste(const Canvas& src, int dx, int dy) {
    for (int y = 0; y < src.height_; ++y)
        for (int x = 0; x < src.width_; ++x) Set(dx + x, dy + y, src.Get(x, y));
}

// The area may reach beyond the canvas; those parts come out clear.
Canvas Canvas::Crop(int x, int y, int w, int h) const {
    Canvas out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out.Set(i, j, Get(x + i, y + j));
    return out;
}

Canvas Canvas::Upscale(int factor) const {
    Canvas out(width_ * factor, height_ * factor);
    // Integer division repeats each source pixel as a block, with no smoothing: at factor 3,
    // columns 3 to 5 all read source column 1. The targets are in range by construction, so Set's
    // check is skipped.
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x)
            out.pixels_[static_cast<std::size_t>(y) * out.width_ + x] = Get(x / factor, y / factor);
    return out;
}

Canvas Canvas::FlipX() const {
    Canvas out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.Set(width_ - 1 - x, y, Get(x, y));
    return out;
}

// Recolours the opaque shape as if lit from the upper left and keeps each pixel's alpha. The
// bounding box found first makes the diagonal split follow the shape rather than the canvas.
void Canvas::ShadeByEdges(const std::array<Rgba, 4>& ramp) {
    int minX = width_, minY = height_, maxX = -1, maxY = -1;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (Opaque(x, y)) {
                minX = std::min(minX, x); maxX = std::max(maxX, x);
                minY = std::min(minY, y); maxY = std::max(maxY, y);
            }
    if (maxX < 0) return;
    // The added 1 keeps a single-pixel shape from dividing by zero.
    const float span = static_cast<float>((maxX - minX) + (maxY - minY) + 1);
    Canvas src = *this;
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            if (!src.Opaque(x, y)) continue;
            const std::uint8_t a = src.Get(x, y).a;
            const bool lightEdge = !src.Opaque(x - 1, y) || !src.Opaque(x, y - 1);
            const bool darkEdge = !src.Opaque(x + 1, y) || !src.Opaque(x, y + 1);
            // In a 4 x 4 shape span is 7: the pixel at offset (1,1) gets 2/7 and takes ramp[2],
            // the one at (2,2) gets 4/7 and takes ramp[1].
            const float diag = static_cast<float>((x - minX) + (y - minY)) / span;
            Rgba c = diag < 0.5f ? ramp[2] : ramp[1];
            // The dark edge wins where a pixel has both, so a line one pixel wide becomes ramp[0]
            // all along.
            if (darkEdge) c = ramp[0];
            else if (lightEdge) c = ramp[3];
            Set(x, y, WithAlpha(c, a));
        }
}

// Colours the non-opaque pixels that touch the shape above, below, left or right. The canvas does
// not grow, so a shape that reaches its border gets no outline there.
void Canvas::Outline(Rgba c) {
    // Neighbours are tested on a copy; otherwise freshly set outline pixels could count as shape
    // and spread across the canvas.
    Canvas src = *this;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (!src.Opaque(x, y) &&
                (src.Opaque(x - 1, y) || src.Opaque(x + 1, y) || src.Opaque(x, y - 1) || src.Opaque(x, y + 1)))
                Set(x, y, c);
}

// Returns only a silhouette in colour c: the shape itself plus a margin around it, cut off at the
// canvas border.
Canvas Canvas::Grown(int pixels, Rgba c) const {
    Canvas out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            bool hit = false;
            // The break below leaves just the inner loop, so this condition has to stop the outer
            // one.
            for (int j = -pixels; j <= pixels && !hit; ++j)
                for (int i = -pixels; i <= pixels; ++i) {
                    // At 2 pixels the corner offset (2,2) sums to 4 and is dropped, while (2,1)
                    // stays. At 1 pixel nothing is dropped and the margin is square.
                    if (std::abs(i) + std::abs(j) > pixels + 1) continue;  // round corners
                    if (Opaque(x + i, y + j)) { hit = true; break; }
                }
            if (hit) out.Set(x, y, c);
        }
    return out;
}

// Each line holds a name and a colour. A repeated name takes the later colour, and a failure part
// way keeps the colours read up to there.
bool Palette::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // getline leaves the carriage return of Windows line ends, which would otherwise count
        // towards the colour's length.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto hashPos = line.find_first_not_of(" \t");
        if (hashPos == std::string::npos || line[hashPos] == '#') continue;
        std::istringstream ss(line);
        std::string name, hex;
        ss >> name >> hex;
        // The lengths include the leading sign: 7 is #RRGGBB, 9 is #RRGGBBAA.
        if (hex.size() != 7 && hex.size() != 9) {
            error = path + ":" + std::to_string(lineNo) + ": bad colour '" + hex + "'";
            return false;
        }
        const unsigned long v = std::strtoul(hex.c_str() + 1, nullptr, 16);
        Rgba c;
        if (hex.size() == 7) {
            // The casts keep the low 8 bits: for #3366FF the shifts by 16, 8 and 0 give 0x33, 0x66
            // and 0xFF. Without alpha digits the colour is opaque.
            c = {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v), 255};
        } else {
            c = {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                 static_cast<std::uint8_t>(v)};
        }
        colours_[name] = c;
    }
    return true;
}

Rgba Palette::operator()(const std::string& name) const {
    const auto it = colours_.find(name);
    if (it == colours_.end()) {
        std::fprintf(stderr, "uiart: colour '%s' is not in the palette\n", name.c_str());
        std::exit(1);
    }
    return it->second;
}

// Looks up four consecutive names: prefix "stone" with first 1 reads stone.1 to stone.4, and all
// four have to exist.
std::array<Rgba, 4> Palette::Ramp(const std::string& prefix, int first) const {
    std::array<Rgba, 4> out;
    for (int i = 0; i < 4; ++i) out[i] = (*this)(prefix + "." + std::to_string(first + i));
    return out;
}

// A line reader with two states. Between sprites it takes comments, shared keys and sprite
// headers; inside a sprite it takes the sprite's own keys, then its pixel rows, up to "end".
// Sprites finished before an error stay in the book.
bool SpriteBook::Load(const std::string& path, const Palette& pal, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::map<char, std::string> globalKeys, keys;
    std::string line, name;
    // row holds the state: -1 between sprites, otherwise the number of pixel rows read so far.
    int width = 0, height = 0, row = -1, lineNo = 0;
    Canvas current;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string where = path + ":" + std::to_string(lineNo) + ": ";
        if (row >= 0) {
            if (line == "end") {
                if (row != height) {
                    error = where + name + " has " + std::to_string(row) + " rows, not " + std::to_string(height);
                    return false;
                }
                // Stored only once the row count is right; a later sprite of the same name
                // replaces the earlier one.
                sprites_[name] = current;
                row = -1;
                continue;
            }
            // Keys inside a sprite count only above its first pixel row; further down such a line
            // is treated as pixels.
            if (line.rfind("key ", 0) == 0 && row == 0) {
                std::istringstream ss(line.substr(4));
                char ch = 0;
                std::string colour;
                ss >> ch >> colour;
                keys[ch] = colour;
                continue;
            }
            // Blank lines and comments are not skipped inside a sprite, so they are checked as
            // pixel rows too.
            if (static_cast<int>(line.size()) != width || row >= height) {
                error = where + name + ": row of " + std::to_string(line.size()) + " pixels, expected " + std::to_string(width);
                return false;
            }
            for (int x = 0; x < width; ++x) {
                const char ch = line[static_cast<std::size_t>(x)];
                // A dot is always an empty pixel and needs no key.
                if (ch == '.') continue;
                const auto it = keys.find(ch);
                if (it == keys.end()) {
                    error = where + name + ": no key for '" + std::string(1, ch) + "'";
                    return false;
                }
                // A key naming a colour the palette lacks ends the program here rather than
                // returning an error.
                current.Set(x, row, pal(it->second));
            }
            ++row;
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ss(line);
        std::string word;
        ss >> word;
        if (word == "key") {
            char ch = 0;
            std::string colour;
            ss >> ch >> colour;
            globalKeys[ch] = colour;
        } else if (word == "sprite") {
            ss >> name >> width >> height;
            if (name.empty() || width <= 0 || height <= 0) {
                error = where + "bad sprite header";
                return false;
            }
            current = Canvas(width, height);
            // Each sprite starts from a copy of the shared keys, so its own keys can override them
            // without affecting later sprites. Shared keys have to stand above the sprites that
            // use them.
            keys = globalKeys;
            row = 0;
        } else {
            error = where + "unexpected '" + word + "'";
            return false;
        }
    }
    // The file ran out inside a sprite, which is therefore not stored.
    if (row >= 0) {
        error = path + ": sprite " + name + " has no end";
        return false;
    }
    return true;
}

// Hands out a reference to the stored picture, not a copy, so it is valid only as long as the book
// keeps that entry.
const Canvas& SpriteBook::operator()(const std::string& name) const {
    const auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        std::fprintf(stderr, "uiart: no sprite '%s' in sprites.txt\n", name.c_str());
        std::exit(1);
    }
    return it->second;
}

namespace {
// 3x5 glyphs, one row of three bits a line, top to bottom.
struct Glyph {
    char ch;
    // In each row 4 is the left pixel, 2 the middle and 1 the right: A starts with 2 (.#.), 5
    // (#.#) and 7 (###).
    std::array<std::uint8_t, 5> rows;
};
constexpr Glyph kGlyphs[] = {
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}},
    {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
    {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}},
    {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}},
    {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}}, {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}},
    {'2', {6, 1, 2, 4, 7}}, {'3', {6, 1, 2, 1, 6}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 6, 1, 6}},
    {'6', {3, 4, 7, 5, 7}}, {'7', {7, 1, 2, 2, 2}}, {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 6}},
    {'-', {0, 0, 7, 0, 0}}, {'.', {0, 0, 0, 0, 2}}, {'/', {1, 1, 2, 4, 4}}, {'_', {0, 0, 0, 0, 7}},
    {'(', {1, 2, 2, 2, 1}}, {')', {4, 2, 2, 2, 4}}, {':', {0, 2, 0, 2, 0}},
};
}  // namespace

void DrawLabel(Canvas& c, int x, int y, const std::string& text, Rgba colour, int scale) {
    int cx = x;
    for (char raw : text) {
        // The table has only capitals, so small letters are drawn as capitals.
        const char ch = (raw >= 'a' && raw <= 'z') ? static_cast<char>(raw - 'a' + 'A') : raw;
        for (const Glyph& g : kGlyphs) {
            if (g.ch != ch) continue;
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (g.rows[row] & (4 >> col)) c.FillRect(cx + col * scale, y + row * scale, scale, scale, colour);
            break;
        }
        // Three columns plus one of gap. This also runs when no glyph matched, so a space or an
        // unknown character leaves a blank of the same width.
        cx += 4 * scale;
    }
}

// Takes off the gap after the last character: three characters at scale 2 are 24 - 2 = 22 pixels
// wide.
int LabelWidth(const std::string& text, int scale) { return static_cast<int>(text.size()) * 4 * scale - scale; }

}  // namespace uiart
