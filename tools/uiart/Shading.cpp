/*
 * Shades an already drawn shape as a ball, turning each opaque pixel's offset from the centre into
 * a surface normal whose angle to a fixed light picks the ramp colour.
 */
#include <algorithm>
#include <cmath>

#include "Art.hpp"

namespace uiart {

void ShadeSphere(Canvas& c, float cx, float cy, float r, const std::array<Rgba, 4>& ramp) {
    // light direction: up-left and toward the viewer
    const float lx = -0.55f, ly = -0.6f, lz = 0.58f;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            if (!c.Opaque(x, y)) continue;
            const float nx = (static_cast<float>(x) + 0.5f - cx) / r;
            const float ny = (static_cast<float>(y) + 0.5f - cy) / r;
            const float nn = nx * nx + ny * ny;
            // Pixels beyond r get a flat, sideways normal, which keeps the root's argument
            // positive.
            const float nz = nn < 1.f ? std::sqrt(1.f - nn) : 0.f;
            const float lit = nx * lx + ny * ly + nz * lz;
            // The centre has normal (0, 0, 1), so lit is 0.58 and it takes shade 2.
            int idx = lit > 0.78f ? 3 : lit > 0.42f ? 2 : lit > 0.05f ? 1 : 0;
            c.Set(x, y, WithAlpha(ramp[idx], c.Get(x, y).a));
        }
}

}  // namespace uiart
