#include "fxutil.hpp"

#include <algorithm>

namespace art {

void Smear(Canvas& fx, V2 c, float rIn, float rOut, float a0, float a1, Col core, Col edge) {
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
            // the band thins toward its tail: the inner radius rises as t falls
            float inner = rOut - (rOut - rIn) * (0.15f + 0.6f * t);
            if (d < inner) continue;
            float u = (d - inner) / std::max(0.5f, rOut - inner);  // 0 inner .. 1 outer
            Col col = u > 0.55f ? core : edge;
            int alpha = static_cast<int>((u > 0.55f ? 235 : 150) * (0.35f + 0.65f * t));
            fx.Blend(x, y, WithAlpha(col, static_cast<std::uint8_t>(std::clamp(alpha, 0, 255))));
        }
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
