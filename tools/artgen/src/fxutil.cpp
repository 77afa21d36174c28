#include "fxutil.hpp"

#include <algorithm>

namespace art {

namespace {

constexpr float kFrameMargin = 1.f;  // px a smear keeps free of the frame's border

// The crescent of Smear; `tooth` > 0 bites a sawtooth of that period (degrees)
// into the band's inner edge.
void Crescent(Canvas& fx, V2 c, float rIn, float rOut, float a0, float a1, Col core, Col edge, float tooth) {
    if (std::abs(a1 - a0) < 1.f) return;
    float lo = std::min(a0, a1), hi = std::max(a0, a1);
    int x0 = static_cast<int>(c.x - rOut - 1), x1 = static_cast<int>(c.x + rOut + 1);
    int y0 = static_cast<int>(c.y - rOut - 1), y1 = static_cast<int>(c.y + rOut + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float dx = x + 0.5f - c.x, dy = y + 0.5f - c.y;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d < rIn || d > rOut) continue;
            float a = std::atan2(dx, dy) * 180.f / kPi;
            float hit = -10000.f;
            for (float off = -720.f; off <= 720.f; off += 360.f)
                if (a + off >= lo && a + off <= hi) hit = a + off;
            if (hit < -9000.f) continue;
            float t = (hit - a0) / (a1 - a0);  // 0 at the oldest end, 1 at the blade
            t = std::clamp(t, 0.f, 1.f);
            // near the frame's border the band is pressed flat (drawn smaller,
            // rims and all) so that no part of it is cut off
            float edgeR = std::min(rOut, FitRadius(c, hit, hit, fx.w, fx.h, kFrameMargin));
            float outR = edgeR, inR = rIn * edgeR / rOut;
            if (d > outR) continue;
            // the band thins toward its tail: the inner radius rises as t falls
            float inner = outR - (outR - inR) * (0.15f + 0.6f * t);
            if (tooth > 0.f) {
                // 0 at a tooth's root, 1 at its point: the band loses up to
                // half its depth between the teeth
                float phase = std::fmod(std::abs(hit - a1), tooth) / tooth;
                inner += (outR - inner) * 0.5f * phase;
            }
            if (d < inner) continue;
            float u = (d - inner) / std::max(0.5f, outR - inner);  // 0 inner .. 1 outer
            Col col = u > 0.55f ? core : edge;
            int alpha = static_cast<int>((u > 0.55f ? 235 : 150) * (0.35f + 0.65f * t));
            fx.Blend(x, y, WithAlpha(col, static_cast<std::uint8_t>(std::clamp(alpha, 0, 255))));
        }
}

}  // namespace

void Smear(Canvas& fx, V2 c, float rIn, float rOut, float a0, float a1, Col core, Col edge) {
    Crescent(fx, c, rIn, rOut, a0, a1, core, edge, 0.f);
}

void JaggedSmear(Canvas& fx, V2 c, float rIn, float rOut, float a0, float a1, Col core, Col edge, float toothDeg) {
    Crescent(fx, c, rIn, rOut, a0, a1, core, edge, std::max(toothDeg, 1.f));
}

void ThrustSmear(Canvas& fx, V2 from, V2 tip, float halfWidth, Col core, Col edge) {
    V2 along = tip - from;
    float len = Len(along);
    if (len < 1.f) return;
    V2 d = along * (1.f / len), n{-d.y, d.x};
    // the spindle: widest two thirds of the way out, a needle point past the tip
    const float kReachPast = 0.5f;  // of the length, beyond the tip
    V2 point = tip + d * (len * kReachPast);
    V2 wide = Lerp(from, tip, 0.66f);
    Mask outer = Poly({from, wide + n * halfWidth, point, wide - n * halfWidth});
    Mask inner = Poly({Lerp(from, tip, 0.25f), wide + n * (halfWidth * 0.4f), Lerp(tip, point, 0.6f),
                       wide - n * (halfWidth * 0.4f)});
    for (int y = outer.y0; y < outer.y0 + outer.h; ++y)
        for (int x = outer.x0; x < outer.x0 + outer.w; ++x) {
            if (!outer.At(x, y)) continue;
            // fainter toward the back, where the blade was a moment ago
            float t = std::clamp(((x + 0.5f - from.x) * d.x + (y + 0.5f - from.y) * d.y) / len, 0.f, 1.f);
            bool hot = inner.At(x, y);
            int alpha = static_cast<int>((hot ? 240 : 160) * (0.3f + 0.7f * t));
            fx.Blend(x, y, WithAlpha(hot ? core : edge, static_cast<std::uint8_t>(std::clamp(alpha, 0, 255))));
        }
    // speed lines: thin, shorter, a little behind and beside the spindle
    for (int side = -1; side <= 1; side += 2) {
        V2 off = n * (halfWidth * 1.6f * side);
        V2 a = Lerp(from, tip, 0.1f) + off, b = Lerp(from, tip, 0.8f) + off;
        const int steps = static_cast<int>(Len(b - a)) + 1;
        for (int i = 0; i <= steps; ++i) {
            float t = static_cast<float>(i) / steps;
            V2 q = Lerp(a, b, t);
            fx.Blend(static_cast<int>(std::floor(q.x)), static_cast<int>(std::floor(q.y)),
                     WithAlpha(edge, static_cast<std::uint8_t>(60 + 110 * t)));
        }
    }
}

V2 KeepInside(V2 c, float r, const Canvas& cv) {
    const float lo = r + kFrameMargin;
    return {std::clamp(c.x, lo, std::max(lo, cv.w - lo)), std::clamp(c.y, lo, std::max(lo, cv.h - lo))};
}

float FitRadius(V2 c, float a0, float a1, int w, int h, float margin) {
    float lo = std::min(a0, a1), hi = std::max(a0, a1);
    float best = 1e9f;
    const float kStepDeg = 2.f;
    for (float a = lo;; a += kStepDeg) {
        a = std::min(a, hi);
        V2 d = Dir(a);
        // distance along d to each border the direction heads for
        if (d.x > 1e-4f) best = std::min(best, (w - margin - c.x) / d.x);
        if (d.x < -1e-4f) best = std::min(best, (margin - c.x) / d.x);
        if (d.y > 1e-4f) best = std::min(best, (h - margin - c.y) / d.y);
        if (d.y < -1e-4f) best = std::min(best, (margin - c.y) / d.y);
        if (a >= hi) break;
    }
    return std::max(best, 0.f);
}

void Glow(Canvas& fx, V2 c, float r, Col col, float strength) {
    int x0 = static_cast<int>(c.x - r - 1), x1 = static_cast<int>(c.x + r + 1);
    int y0 = static_cast<int>(c.y - r - 1), y1 = static_cast<int>(c.y + r + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float dx = x + 0.5f - c.x, dy = y + 0.5f - c.y;
            float d = std::sqrt(dx * dx + dy * dy) / r;
            if (d > 1) continue;
            // stepped falloff keeps the glow pixel-art-like (three bands)
            float a = d < 0.35f ? 0.75f : d < 0.7f ? 0.45f : 0.2f;
            fx.Blend(x, y, WithAlpha(col, static_cast<std::uint8_t>(std::clamp(a * strength * col.a, 0.f, 255.f))));
        }
}

void Star(Canvas& cv, V2 c, float len, Col core, Col rim, float deg) {
    for (int k = 0; k < 4; ++k) {
        float a = deg + k * 90.f;
        V2 d = Dir(a);
        V2 tip = c + d * len;
        V2 side = V2{-d.y, d.x} * (len * 0.18f + 0.6f);
        Mask arm = Poly({c + side, tip, c - side});
        PaintFlat(cv, arm, rim);
        Mask inner = Poly({c + side * 0.5f, c + d * (len * 0.75f), c - side * 0.5f});
        PaintFlat(cv, inner, core);
    }
    PaintFlat(cv, Ellipse(c, len * 0.22f + 0.8f, len * 0.22f + 0.8f), core);
}

void Tint(Canvas& cv, Col col, float t) {
    for (Col& p : cv.px)
        if (p.a) {
            std::uint8_t a = p.a;
            p = Mix(p, col, t);
            p.a = a;
        }
}

}  // namespace art
