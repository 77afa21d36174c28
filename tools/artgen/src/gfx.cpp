/*
 * Turns shapes into pixels in two stages: shape functions test pixel centres and record the
 * covered cells in a Mask, then the painters put that mask's colours on a Canvas. Masks keep
 * canvas coordinates and may hang over its border, since clipping waits until pixels are written.
 * Parts are layered in call order, because Paint reads what already lies beneath an edge. Outline
 * likewise sees just the pixels present when it runs, so it has to follow the parts it should
 * surround.
 */
#include "gfx.hpp"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>

namespace art {

// Adding 0.5 rounds to nearest: 10 toward 20 at t = 0.25 gives 13. Alpha is mixed as well, so a
// caller that wants to keep it must put it back, as Tint does.
Col Mix(Col x, Col y, float t) {
    auto m = [t](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(std::clamp(a + (b - a) * t + 0.5f, 0.f, 255.f));
    };
    return {m(x.r, y.r), m(x.g, y.g), m(x.b, y.b), m(x.a, y.a)};
}

Col WithAlpha(Col c, std::uint8_t a) {
    c.a = a;
    return c;
}

V2 Lerp(V2 a, V2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

void Canvas::Blend(int x, int y, Col c) {
    if (!In(x, y) || c.a == 0) return;
    Col& d = px[static_cast<size_t>(y) * w + x];
    float sa = c.a / 255.f, da = d.a / 255.f;
    float oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    // Stored colours are not premultiplied, hence the division by oa. Without it a
    // half-transparent colour laid on an empty pixel would come out darkened instead of unchanged.
    auto ch = [&](std::uint8_t s, std::uint8_t dd) {
        return static_cast<std::uint8_t>(std::clamp((s * sa + dd * da * (1 - sa)) / oa + 0.5f, 0.f, 255.f));
    };
    d = {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), static_cast<std::uint8_t>(std::clamp(oa * 255.f + 0.5f, 0.f, 255.f))};
}

// Replaces rather than blends: a source pixel of alpha 100 overwrites an opaque one and leaves
// alpha 100 there. Fully transparent source pixels are skipped.
void Canvas::Blit(const Canvas& src, int dx, int dy) {
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            Col c = src.px[static_cast<size_t>(y) * src.w + x];
            if (c.a) Set(dx + x, dy + y, c);
        }
}

void Canvas::BlitScaled(const Canvas& src, int dx, int dy, int scale) {
    for (int y = 0; y < src.h * scale; ++y)
        for (int x = 0; x < src.w * scale; ++x) {
            // Integer division repeats each texel: at scale 3, columns 0 to 2 read source column
            // 0. Unlike Blit, partly transparent texels are blended.
            Col c = src.px[static_cast<size_t>(y / scale) * src.w + x / scale];
            if (c.a == 255)
                Set(dx + x, dy + y, c);
            else if (c.a)
                Blend(dx + x, dy + y, c);
        }
}

Canvas Canvas::FlippedX() const {
    Canvas o(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) o.px[static_cast<size_t>(y) * w + x] = px[static_cast<size_t>(y) * w + (w - 1 - x)];
    return o;
}

bool Canvas::Save(const std::string& path) const {
    sf::Image img;
    // The cast relies on Col being exactly four bytes in r, g, b, a order, the layout SFML reads;
    // reordering or adding fields would corrupt the image.
    img.create(static_cast<unsigned>(w), static_cast<unsigned>(h),
               reinterpret_cast<const sf::Uint8*>(px.data()));
    return img.saveToFile(path);
}

bool Mask::Empty() const {
    return std::none_of(m.begin(), m.end(), [](std::uint8_t v) { return v != 0; });
}

// Pads the box with spare cells around the shape: 2.3 to 5.1 gives columns 1 to 7. Inverted bounds
// yield an empty mask instead of a negative size.
Mask MakeMask(float minx, float miny, float maxx, float maxy) {
    Mask k;
    k.x0 = static_cast<int>(std::floor(minx)) - 1;
    k.y0 = static_cast<int>(std::floor(miny)) - 1;
    k.w = std::max(0, static_cast<int>(std::ceil(maxx)) + 2 - k.x0);
    k.h = std::max(0, static_cast<int>(std::ceil(maxy)) + 2 - k.y0);
    k.m.assign(static_cast<size_t>(k.w) * k.h, 0);
    return k;
}

template <class F>
static void Fill(Mask& k, F inside) {
    for (int y = 0; y < k.h; ++y)
        for (int x = 0; x < k.w; ++x)
            if (inside(k.x0 + x + 0.5f, k.y0 + y + 0.5f)) k.m[static_cast<size_t>(y) * k.w + x] = 1;
}

Mask Capsule(V2 a, V2 b, float ra, float rb) {
    float r = std::max(ra, rb);
    Mask k = MakeMask(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r);
    V2 d = b - a;
    float L2 = d.x * d.x + d.y * d.y;
    Fill(k, [&](float x, float y) {
        // Position of the nearest point on the segment, clamped so that the ends come out round.
        // If a equals b the result is a disc of radius ra, and rb merely enlarges the box.
        float t = L2 > 0 ? ((x - a.x) * d.x + (y - a.y) * d.y) / L2 : 0.f;
        t = std::clamp(t, 0.f, 1.f);
        V2 p = a + d * t;
        float rr = ra + (rb - ra) * t;
        float dx = x - p.x, dy = y - p.y;
        return dx * dx + dy * dy <= rr * rr;
    });
    return k;
}

Mask Ellipse(V2 c, float rx, float ry, float deg) {
    float r = std::max(rx, ry);
    Mask k = MakeMask(c.x - r, c.y - r, c.x + r, c.y + r);
    float cs = std::cos(Rad(deg)), sn = std::sin(Rad(deg));
    Fill(k, [&](float x, float y) {
        float dx = x - c.x, dy = y - c.y;
        // Turns the offset back into the ellipse's own axes. The box uses the larger radius both
        // ways, so it holds the shape at any angle.
        float u = dx * cs + dy * sn, v = -dx * sn + dy * cs;
        return (u * u) / (rx * rx) + (v * v) / (ry * ry) <= 1.f;
    });
    return k;
}

Mask Poly(const std::vector<V2>& pts) {
    if (pts.size() < 3) return MakeMask(0, 0, 0, 0);
    float minx = pts[0].x, maxx = pts[0].x, miny = pts[0].y, maxy = pts[0].y;
    for (const V2& p : pts) {
        minx = std::min(minx, p.x);
        maxx = std::max(maxx, p.x);
        miny = std::min(miny, p.y);
        maxy = std::max(maxy, p.y);
    }
    Mask k = MakeMask(minx, miny, maxx, maxy);
    Fill(k, [&](float x, float y) {
        bool in = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const V2 &pi = pts[i], &pj = pts[j];
            // Counts the edges crossed to the right of the pixel; an odd number means inside. The
            // paired > tests count a shared vertex once and skip horizontal edges, which would
            // otherwise divide by zero.
            if ((pi.y > y) != (pj.y > y) && x < (pj.x - pi.x) * (y - pi.y) / (pj.y - pi.y) + pi.x) in = !in;
        }
        return in;
    });
    return k;
}

Mask Arc(V2 c, float rIn, float rOut, float a0, float a1) {
    Mask k = MakeMask(c.x - rOut, c.y - rOut, c.x + rOut, c.y + rOut);
    float lo = std::min(a0, a1), hi = std::max(a0, a1);
    Fill(k, [&](float x, float y) {
        float dx = x - c.x, dy = y - c.y;
        float d = std::sqrt(dx * dx + dy * dy);
        if (d < rIn || d > rOut) return false;
        // Dir(a) = (sin a, cos a), so a = atan2(dx, dy)
        float a = std::atan2(dx, dy) * 180.f / kPi;
        // atan2 yields -180 to 180, but a sweep may run beyond that. For 200 to 260, a pixel at
        // -130 matches after adding 360, as 230.
        for (float off = -720.f; off <= 720.f; off += 360.f)
            if (a + off >= lo && a + off <= hi) return true;
        return false;
    });
    return k;
}

// op 0 keeps cells in either mask, 1 those in a but not b, 2 those in both. The result's box spans
// both inputs whatever the op, so an intersection may carry many empty cells.
static Mask Combine(const Mask& a, const Mask& b, int op) {
    int x0 = std::min(a.x0, b.x0), y0 = std::min(a.y0, b.y0);
    int x1 = std::max(a.x0 + a.w, b.x0 + b.w), y1 = std::max(a.y0 + a.h, b.y0 + b.h);
    Mask k;
    k.x0 = x0;
    k.y0 = y0;
    k.w = x1 - x0;
    k.h = y1 - y0;
    k.m.assign(static_cast<size_t>(k.w) * k.h, 0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            bool p = a.At(x, y), q = b.At(x, y);
            bool v = op == 0 ? (p || q) : op == 1 ? (p && !q) : (p && q);
            if (v) k.Put(x, y, true);
        }
    return k;
}

Mask Union(const Mask& a, const Mask& b) { return Combine(a, b, 0); }
Mask Subtract(const Mask& a, const Mask& b) { return Combine(a, b, 1); }
Mask Intersect(const Mask& a, const Mask& b) { return Combine(a, b, 2); }

Mask Rect(float x, float y, float w, float h) {
    Mask k = MakeMask(x, y, x + w, y + h);
    // Half-open edges let rectangles that share a side meet without overlap or gap.
    Fill(k, [&](float px, float py) { return px >= x && px < x + w && py >= y && py < y + h; });
    return k;
}

void Paint(Canvas& cv, const Mask& mk, const Ramp& ramp, PaintOpts o) {
    constexpr int kMaxDepth = 400;  // px; deeper than any shape we draw
    constexpr Col kInnerLineInk{10, 8, 16, 255};
    // decide every colour first, so the inner line test sees the canvas before this part
    std::vector<std::pair<int, Col>> out;
    out.reserve(mk.m.size());
    for (int y = mk.y0; y < mk.y0 + mk.h; ++y)
        for (int x = mk.x0; x < mk.x0 + mk.w; ++x) {
            // Skipping off-canvas pixels here keeps the unchecked writes at the end in range. The
            // mask beyond the border still counts toward depth, so a clipped shape keeps its
            // shading.
            if (!mk.At(x, y) || !cv.In(x, y)) continue;
            // dl and dd count mask pixels toward the upper left and lower right, this one
            // included. On a diagonal of nine with default options, the first has t = 0.1 and is
            // lit, the fifth 0.5 and stays mid, the seventh 0.7 and is shaded, and the last drops
            // to the darkest shade.
            int dl = 1, dd = 1;
            while (dl < kMaxDepth && mk.At(x - dl, y - dl)) ++dl;
            while (dd < kMaxDepth && mk.At(x + dd, y + dd)) ++dd;
            float t = float(dl) / float(dl + dd);
            int s = 2;
            if (t < o.lit || (o.rim && dl == 1 && t < 0.5f)) s = 3;
            else if (t >= o.shade) s = 1;
            // a lone pixel row at the lower-right edge of a broad shape goes darkest
            if (dd == 1 && dl > 5) s = 0;
            bool edge = !mk.At(x - 1, y) || !mk.At(x + 1, y) || !mk.At(x, y - 1) || !mk.At(x, y + 1);
            if (o.innerLine && edge) {
                // Only a side where the mask ends on something already drawn gets the line; edges
                // over empty canvas are left for Outline.
                bool over = (!mk.At(x - 1, y) && cv.Opaque(x - 1, y)) || (!mk.At(x + 1, y) && cv.Opaque(x + 1, y)) ||
                            (!mk.At(x, y - 1) && cv.Opaque(x, y - 1)) || (!mk.At(x, y + 1) && cv.Opaque(x, y + 1));
                if (over) s = -1;
            }
            // the inner line is the material's shadow pulled toward the outline colour
            Col c = s == -1 ? Mix(ramp.c[0], kInnerLineInk, 0.35f) : ramp.c[std::clamp(s + o.shift, 0, 3)];
            out.push_back({y * cv.w + x, c});
        }
    for (auto& [i, c] : out) cv.px[static_cast<size_t>(i)] = c;
}

void PaintFlat(Canvas& cv, const Mask& mk, Col c) {
    for (int y = mk.y0; y < mk.y0 + mk.h; ++y)
        for (int x = mk.x0; x < mk.x0 + mk.w; ++x)
            if (mk.At(x, y)) cv.Set(x, y, c);
}

// Each pixel is blended once per call, so one mask tints evenly, while overlapping masks build up.
void BlendMask(Canvas& cv, const Mask& mk, Col c) {
    for (int y = mk.y0; y < mk.y0 + mk.h; ++y)
        for (int x = mk.x0; x < mk.x0 + mk.w; ++x)
            if (mk.At(x, y)) cv.Blend(x, y, c);
}

void Outline(Canvas& cv, Col c) {
    // Positions are gathered before any is coloured; otherwise fresh outline pixels would count as
    // body and the line would spread across the canvas.
    std::vector<int> add;
    for (int y = 0; y < cv.h; ++y)
        for (int x = 0; x < cv.w; ++x) {
            // Anything below half alpha counts as empty, so faint glows get no outline and can be
            // overwritten by one. A shape touching the canvas border has no line on that side.
            if (cv.Get(x, y).a >= 128) continue;
            if (cv.Get(x - 1, y).a >= 128 || cv.Get(x + 1, y).a >= 128 || cv.Get(x, y - 1).a >= 128 ||
                cv.Get(x, y + 1).a >= 128)
                add.push_back(y * cv.w + x);
        }
    for (int i : add) cv.px[static_cast<size_t>(i)] = c;
}

}  // namespace art
