// Small effect painters used by several characters (sword smears, glows, stars).
#pragma once

#include "gfx.hpp"

namespace art {

// A sword smear: a ring sector from angle a0 (oldest, faint) to a1 (newest,
// bright) around c. Angles in the Dir convention of the frame.
void Smear(Canvas& fx, V2 c, float rIn, float rOut, float a0, float a1, Col core, Col edge);

// A soft round glow (alpha falls off to the rim).
void Glow(Canvas& fx, V2 c, float r, Col col, float strength = 1.f);

// A four-pointed star of light with arms of length len.
void Star(Canvas& cv, V2 c, float len, Col core, Col rim, float deg = 0);

// Moves every opaque pixel of cv toward col by t (hit flashes, glows on bodies).
void Tint(Canvas& cv, Col col, float t);

}  // namespace art
