// The game's icon: a sword standing point down in front of a violet keep
// stone ringed in gold, the hero's blade over the Sanctum's colours. Drawn on
// a 32-unit design grid and rendered at each size the desktop asks for, so
// the small ones are drawn, not shrunk (a shrunk pixel picture loses its
// outline).
#include "Art.hpp"

namespace uiart {

namespace {

// The design grid is 32 units a side; `s` maps units to pixels.
Canvas DrawIcon(const Palette& pal, int size) {
    const float s = static_cast<float>(size) / 32.f;
    auto P = [s](float x, float y) { return Vec2{x * s, y * s}; };
    Canvas c(size, size);
    // the keep stone: a rounded shield shape
    c.FillPolygon({P(4.f, 3.f), P(28.f, 3.f), P(28.f, 17.f), P(25.f, 24.f), P(16.f, 30.f), P(7.f, 24.f), P(4.f, 17.f)},
                  pal("gold.2"));
    c.ShadeByEdges(pal.Ramp("gold", 1));
    Canvas field(size, size);
    field.FillPolygon({P(6.5f, 5.5f), P(25.5f, 5.5f), P(25.5f, 16.5f), P(23.f, 22.5f), P(16.f, 27.5f), P(9.f, 22.5f),
                       P(6.5f, 16.5f)},
                      pal("violet.2"));
    field.ShadeByEdges(pal.Ramp("violet", 1));
    c.Blit(field, 0, 0);
    // the sword: blade, guard, grip, pommel
    Canvas sword(size, size);
    sword.FillPolygon({P(14.8f, 9.f), P(17.2f, 9.f), P(17.2f, 24.f), P(16.f, 27.f), P(14.8f, 24.f)}, pal("iron.3"));
    sword.ShadeByEdges(pal.Ramp("iron", 1));
    sword.FillPolygon({P(9.5f, 7.5f), P(22.5f, 7.5f), P(22.5f, 9.5f), P(9.5f, 9.5f)}, pal("gold.3"));
    sword.FillPolygon({P(15.f, 3.5f), P(17.f, 3.5f), P(17.f, 7.5f), P(15.f, 7.5f)}, pal("forest.wood.2"));
    sword.FillCircle(16.f * s, 2.6f * s, 1.6f * s, pal("gold.4"));
    sword.Outline(pal("outline"));
    c.Blit(sword, 0, 0);
    c.Outline(pal("outline"));
    return c;
}

}  // namespace

void DrawIcons(const Palette& pal, Pictures& out) {
    for (int size : kIconSizes) {
        out.push_back({std::string(kIconFolder) + "/Icon-" + std::to_string(size) + ".png", DrawIcon(pal, size),
                       size == kIconSizes[std::size(kIconSizes) - 1] ? Sheet::MENU : Sheet::NONE});
    }
}

}  // namespace uiart
