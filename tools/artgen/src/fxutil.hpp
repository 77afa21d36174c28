// Small effect painters used by several characters (sword smears, glows, stars).
#pragma once

#include "gfx.hpp"

namespace art {

// A sword smear: a ring sector from angle a0 (oldest, faint) to a1 (newest,
// bright) around c. Angles in the Dir convention of the frame. Where the ring
// would leave the canvas it is pressed flat against the border instead.
void Smear(Canvas& fx, V2 c, float rIn, float rOut, float a0, float a1, Col core, Col edge);

// The same crescent with a ragged inner edge: teeth every `toothDeg` degrees
// bite into the band (a crude blade hacking, not a clean cut).
void JaggedSmear(Canvas& fx, V2 c, float rIn, float rOut, float a0, float a1, Col core, Col edge, float toothDeg);

// A thrust: a narrow spindle of light along the blade from `from` to `tip`
// (sharpest past the tip), with two faint speed lines beside it.
void ThrustSmear(Canvas& fx, V2 from, V2 tip, float halfWidth, Col core, Col edge);

// The largest outer radius at which a ring sector round c, over the angles
// a0..a1, stays `margin` px inside a w x h frame (a smear that would leave the
// frame is shrunk to fit rather than cut off at the border).
float FitRadius(V2 c, float a0, float a1, int w, int h, float margin);

// c moved just far enough that a glow of radius r round it stays inside cv.
V2 KeepInside(V2 c, float r, const Canvas& cv);

// A soft round glow (alpha falls off to the rim).
void Glow(Canvas& fx, V2 c, float r, Col col, float strength = 1.f);

// A four-pointed star of light with arms of length len.
void Star(Canvas& cv, V2 c, float len, Col core, Col rim, float deg = 0);

// Moves every opaque pixel of cv toward col by t (hit flashes, glows on bodies).
void Tint(Canvas& cv, Col col, float t);

}  // namespace art
