// Small pixel-painting helpers shared by the tileset and background painters.
// Everything is a pure function of its arguments so the pictures come out
// byte-identical on every build.
#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>

#include <cmath>
#include <cstdint>

namespace worldgen {

// Unsigned arithmetic wraps modulo 2^32, so overflow is well defined and a negative int passed in
// converts to the same value each time. Changing a constant or a shift changes the picture that is
// drawn from it.
inline std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// 0..1 from the hash
inline float Rand01(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    // The low 16 bits over 65535 reach both ends, so exactly 1 can come out and scaling the result
    // to an index needs a guard.
    return static_cast<float>(Hash(x, y, seed) & 0xFFFFu) / 65535.f;
}

// Smooth value noise with a period (in cells) so strips loop seamlessly.
inline float ValueNoise(float x, float y, int period, std::uint32_t seed) {
    // Only x wraps, y does not. C++ keeps the sign in %, so the period is added and reduced again:
    // with period 16, cell -1 gives -1 + 16 = 15. A period of 0 would divide by zero.
    auto cell = [&](int cx, int cy) {
        int px = ((cx % period) + period) % period;
        return Rand01(static_cast<std::uint32_t>(px), static_cast<std::uint32_t>(cy), seed);
    };
    // Floor instead of a plain cast, which would round negative coordinates towards zero and push
    // fx out of 0..1.
    int x0 = static_cast<int>(std::floor(x));
    int y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    // Smoothstep flattens the slope at the cell borders so no creases show: 0.25 becomes 0.0625 *
    // 2.5 = 0.156.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = cell(x0, y0), b = cell(x0 + 1, y0), c = cell(x0, y0 + 1), d = cell(x0 + 1, y0 + 1);
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}

inline sf::Color Mix(sf::Color a, sf::Color b, float t) {
    // Callers may overshoot; unclamped, a channel could leave 0..255 and wrap in the cast.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    auto m = [t](sf::Uint8 p, sf::Uint8 q) { return static_cast<sf::Uint8>(std::lround(p + (q - p) * t)); };
    return sf::Color(m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a));
}

inline sf::Color WithAlpha(sf::Color c, sf::Uint8 a) { return sf::Color(c.r, c.g, c.b, a); }

// Alpha-blend `c` over the pixel.
inline void Blend(sf::Image& img, int x, int y, sf::Color c) {
    auto size = img.getSize();
    if (x < 0 || y < 0 || x >= static_cast<int>(size.x) || y >= static_cast<int>(size.y)) return;
    sf::Color d = img.getPixel(x, y);
    float a = c.a / 255.f;
    float outA = a + d.a / 255.f * (1 - a);
    // Both pixels are fully transparent, and the division by outA below would be by zero.
    if (outA <= 0) return;
    auto ch = [&](sf::Uint8 s, sf::Uint8 t) {
        // Colours are stored unmultiplied, so the weighted sum is divided by the resulting alpha.
        // Over an empty pixel this gives back the colour of c itself.
        return static_cast<sf::Uint8>(std::lround((s * a + t * (d.a / 255.f) * (1 - a)) / outA));
    };
    img.setPixel(x, y, sf::Color(ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), static_cast<sf::Uint8>(std::lround(outA * 255))));
}

// Replaces the pixel, alpha included, where Blend would mix; outside the picture it does nothing.
inline void Put(sf::Image& img, int x, int y, sf::Color c) {
    auto size = img.getSize();
    if (x < 0 || y < 0 || x >= static_cast<int>(size.x) || y >= static_cast<int>(size.y)) return;
    img.setPixel(x, y, c);
}

inline void FillRect(sf::Image& img, int x, int y, int w, int h, sf::Color c) {
    // Blend clips each pixel, so a rectangle may hang over an edge; it is cut there and does not
    // wrap round.
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Blend(img, i, j, c);
}

}  // namespace worldgen
