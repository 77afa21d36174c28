/*
 * Draws one jointed humanoid by painting its parts from back to front, so the order of the calls
 * decides what hides what. The pose and body lengths are scaled first, then solved into joint
 * positions, and every later shape is placed from those joints. Solid parts go to the body layer,
 * while smears, glows, sparks and dust go to the fx layer. The look selects colours, proportions,
 * head, weapon and cloth; the pose supplies angles, offsets and switches for the frame. Head and
 * weapon helpers share the facing, scale and palette of the main routine.
 */
#include "figure.hpp"

#include "fxutil.hpp"

#include <algorithm>

namespace art {

namespace {

// Multiplies the radial width of the smear. The extra width grows inward from the outer radius, so
// it does not lengthen the reach.
constexpr float kHeavySmearBand = 1.7f;   // of guard-to-tip: the heavy blow's thick crescent
constexpr float kHeavySmearReach = 2.f;   // px at scale 1 past the tip
constexpr float kHackToothDeg = 14.f;     // the ragged hack: one tooth per this many degrees of sweep
constexpr float kCleaveEchoLag = 0.25f;   // of the sweep: how far the cleave's echo trails the blade
// Both factors are below 1, so the echo stays inside the main band: with an inner radius of 10 it
// covers 5.5 to 9.2.
constexpr float kCleaveEchoInner = 0.55f, kCleaveEchoOuter = 0.92f;  // of the main band's inner radius
constexpr float kThrustTail = 0.2f;       // of the blade: the thrust's light starts this far behind the hand
constexpr float kThrustHalfWidth = 8.f;  // px at scale 1

// Floor rather than a plain cast, because a cast rounds toward zero: -0.5 must land on pixel -1,
// not on pixel 0.
void Px(Canvas& c, V2 p, Col col) { c.Set(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)), col); }

// Builds the weapon from the hand outward, with d running along the blade and n across it. The
// caller has already scaled bladeLen, so it must not be multiplied by s again; s serves the
// thicknesses and grip.
void DrawWeapon(Canvas& c, const Palette& P, const Look& k, V2 hand, float a, float bladeLen, bool hot, float s) {
    V2 d = Dir(a);
    V2 n = Perp(d);
    // This lookup runs before the switch, so the chosen ramp name must exist in the palette even
    // for a look without a weapon.
    const Ramp& metal = P.R(hot ? "hero.steelhot" : k.metal);
    PaintOpts shiny{0, true, 0.45f, 0.8f};
    switch (k.weapon) {
    case WeaponStyle::NONE:
        return;
    case WeaponStyle::SWORD:
    case WeaponStyle::GREATSWORD: {
        float w = k.weapon == WeaponStyle::GREATSWORD ? 2.6f * s : 1.4f * s;
        float gw = k.weapon == WeaponStyle::GREATSWORD ? 6.f * s : 3.2f * s;
        float grip = k.weapon == WeaponStyle::GREATSWORD ? 6.f * s : 2.5f * s;
        V2 guard = hand + d * grip;
        // The grip comes on top of the blade length: a greatsword at scale 1 with a blade of 20
        // ends 26 pixels from the hand.
        V2 tip = guard + d * bladeLen;
        PaintFlat(c, Ellipse(hand - d * (grip + 0.5f), 1.3f * s, 1.3f * s), P.C(k.trim));
        Paint(c, Capsule(hand - d * grip, guard, 1.0f * s, 1.0f * s), P.R(k.belt), {0, false});
        // The sides narrow to 85 percent of the half width, then close to a point over the last 3
        // * s pixels. A blade must be longer than that for the outline to keep its order.
        Mask blade = Poly({guard + n * w, guard + d * (bladeLen - 3 * s) + n * (w * 0.85f), tip,
                           guard + d * (bladeLen - 3 * s) - n * (w * 0.85f), guard - n * w});
        Paint(c, blade, metal, shiny);
        if (k.weapon == WeaponStyle::GREATSWORD)  // a fuller down the middle
            Paint(c, Capsule(guard + d * 2.f, guard + d * (bladeLen * 0.7f), 0.5f, 0.5f), P.R(k.metal), {-1, false});
        // Painted after the blade so the crossguard covers its square root end.
        Paint(c, Capsule(guard + n * gw, guard - n * gw, 1.1f * s, 1.1f * s), P.R(k.trim), {0, false});
        return;
    }
    case WeaponStyle::CLEAVER: {
        V2 base = hand + d * 2.f;
        Paint(c, Capsule(hand - d * 2.5f, base, 1.0f, 1.0f), P.R(k.belt), {0, false});
        float L = bladeLen;
        // The outline is lopsided on purpose of shape: the +n side is nearly straight, while the
        // -n side bulges to 3.8 pixels at 45 percent of the length. These widths are plain pixels;
        // only the length carries the scale.
        Mask blade = Poly({base + n * 1.2f, base + d * L + n * 1.6f, base + d * (L + 1.5f) - n * 1.5f,
                           base + d * (L * 0.45f) - n * 3.8f, base - n * 2.2f});
        Paint(c, blade, metal, shiny);
        return;
    }
    case WeaponStyle::SCIMITAR: {
        V2 base = hand + d * 2.5f;
        Paint(c, Capsule(hand - d * 2.5f, base, 1.0f, 1.0f), P.R(k.belt), {0, false});
        std::vector<V2> top, bot;
        const int kSeg = 8;
        for (int i = 0; i <= kSeg; ++i) {
            float t = float(i) / kSeg;
            // The square keeps the root straight and puts the curve near the tip: at scale 1 the
            // offset is about 1.1 pixels halfway and 4.5 at the end. The width meanwhile shrinks
            // from 2.2 to 0.44.
            float bend = 4.5f * s * t * t;  // curves back toward the spine
            float wdt = (1.0f - 0.8f * t) * 2.2f * s;
            V2 c0 = base + d * (bladeLen * t) - n * bend;
            top.push_back(c0 + n * (wdt * 0.4f));
            bot.push_back(c0 - n * wdt);
        }
        std::vector<V2> pts = top;
        // The second side is added from tip to root, so the outline runs once around the blade
        // instead of crossing itself.
        for (int i = kSeg; i >= 0; --i) pts.push_back(bot[static_cast<size_t>(i)]);
        Paint(c, Poly(pts), metal, shiny);
        Paint(c, Capsule(base + n * 2.6f, base - n * 2.6f, 0.9f, 0.9f), P.R(k.trim), {0, false});
        return;
    }
    case WeaponStyle::HAMMER: {
        // The head sits at three quarters of bladeLen from the hand, and the handle stops at its
        // centre, where the head painted afterwards covers the end.
        V2 head = hand + d * (bladeLen * 0.75f);
        Paint(c, Capsule(hand - d * 3.f, head, 1.2f * s, 1.2f * s), P.R("smith.wood"), {0, false});
        Mask hm = Poly({head + n * 4.5f * s - d * 2.6f * s, head + n * 4.5f * s + d * 2.6f * s,
                        head - n * 3.5f * s + d * 2.6f * s, head - n * 3.5f * s - d * 2.6f * s});
        Paint(c, hm, hot ? P.R("smith.hot") : metal, shiny);
        return;
    }
    }
}

// Head shapes are placed in fractions of the radius R, and forward offsets are multiplied by dir,
// so one set of numbers serves both facings. Small marks such as brows and pupils use fixed pixels
// in several styles, which keeps them visible on small heads.
void DrawHead(Canvas& c, const Palette& P, const Look& k, const Skel& s, const Pose& p, float sc) {
    int dir = s.dir;
    V2 hc = s.head;
    float R = k.headR * sc;
    Col eye = P.C(k.eye);
    bool open = p.G("eyes", 1) > 0.5f;
    auto eyes = [&](V2 at, bool tall) {
        // Above scale 1.5 there is room for shaped eyes; at or below it single pixels are set.
        // Closed eyes drop lower in both cases, and the small form puts its second pixel behind
        // the first.
        if (sc > 1.5f) {
            // large figures: an eye of a few pixels with a lash line
            if (open) {
                PaintFlat(c, Ellipse(at + V2{0, 0.5f * sc}, 0.55f * sc, 0.8f * sc), eye);
                PaintFlat(c, Capsule(at + V2{-0.8f * sc * dir, -0.5f * sc}, at + V2{0.7f * sc * dir, -0.3f * sc}, 0.4f * sc, 0.3f * sc),
                          P.R(k.hair).c[0]);
            } else {
                PaintFlat(c, Capsule(at + V2{-0.8f * sc * dir, 0.6f * sc}, at + V2{0.7f * sc * dir, 0.6f * sc}, 0.35f * sc, 0.35f * sc),
                          P.R(k.hair).c[0]);
            }
            return;
        }
        if (open) {
            Px(c, at, eye);
            if (tall) Px(c, at + V2{0, 1}, eye);
        } else {
            Px(c, at + V2{0, 1}, eye);
            Px(c, at + V2{-1.f * dir, 1}, eye);
        }
    };
    switch (k.head) {
    case HeadStyle::HERO: {
        // the face looks forward into the shadow side: keep it in the base tone
        Paint(c, Ellipse(hc, R * 0.93f, R), P.R(k.skin), {0, true, 0.2f, 0.86f});
        // Cutting a smaller ellipse, moved forward and down, out of the hair leaves the face open
        // and keeps hair on the crown and back.
        Mask hair = Subtract(Ellipse(hc + V2{-0.2f * R * dir, -0.27f * R}, R * 1.07f, R * 0.93f),
                             Ellipse(hc + V2{0.6f * R * dir, 0.4f * R}, R * 0.77f, R * 0.73f));
        hair = Union(hair, Capsule(hc + V2{-0.75f * R * dir, 0.17f * R}, hc + V2{-1.08f * R * dir, 0.92f * R}, 0.33f * R,
                                   0.2f * R));
        Paint(c, hair, P.R(k.hair), {0, false});
        eyes(hc + V2{0.43f * R * dir, 0.03f * R}, true);
        return;
    }
    case HeadStyle::GOBLIN: {
        // a long ear sweeping back and up, a hooked nose, a mossy bark cap
        Paint(c, Poly({hc + V2{-0.2f * R * dir, -0.25f * R}, hc + V2{-2.1f * R * dir, -1.05f * R},
                       hc + V2{-1.3f * R * dir, -0.35f * R}, hc + V2{-0.45f * R * dir, 0.45f * R}}),
              P.R(k.skin));
        Paint(c, Ellipse(hc, R, R * 0.88f), P.R(k.skin), {0, true, 0.2f, 0.8f});
        Paint(c, Poly({hc + V2{0.55f * R * dir, -0.1f * R}, hc + V2{1.55f * R * dir, 0.45f * R},
                       hc + V2{0.75f * R * dir, 0.6f * R}}),
              P.R(k.skin), {0, true, 0.2f, 0.8f});
        // The rectangle begins 0.3 R above the head centre and is wider than the ellipse, so it
        // removes all of the cap below a straight brim.
        Mask cap = Subtract(Ellipse(hc + V2{-0.15f * R * dir, -0.55f * R}, R * 1.05f, R * 0.7f),
                            Rect(hc.x - 2 * R, hc.y - 0.3f * R, 4 * R, 3 * R));
        Paint(c, cap, P.R(k.hair), {0, true});
        // moss tufts on the cap
        PaintFlat(c, Ellipse(hc + V2{-0.4f * R * dir, -1.05f * R}, 1.6f, 1.0f), P.R(k.back).c[2]);
        PaintFlat(c, Ellipse(hc + V2{0.3f * R * dir, -1.1f * R}, 1.2f, 0.8f), P.R(k.back).c[3]);
        // brow, glowing eye, grinning mouth with a tusk
        V2 e = hc + V2{0.45f * R * dir, -0.05f * R};
        PaintFlat(c, Capsule(e + V2{-1.2f * dir, -1.2f}, e + V2{1.4f * dir, -0.6f}, 0.5f, 0.5f), P.R(k.skin).c[0]);
        if (open) {
            Px(c, e, eye);
            Px(c, e + V2{1.f * dir, 0}, eye);
        } else {
            Px(c, e + V2{0, 0.5f}, P.R(k.skin).c[0]);
            Px(c, e + V2{1.f * dir, 0.5f}, P.R(k.skin).c[0]);
        }
        PaintFlat(c, Capsule(hc + V2{0.2f * R * dir, 0.55f * R}, hc + V2{0.8f * R * dir, 0.62f * R}, 0.5f, 0.5f),
                  P.R(k.skin).c[0]);
        Px(c, hc + V2{0.7f * R * dir, 0.45f * R}, P.R("trashf.blade").c[3]);
        return;
    }
    case HeadStyle::HOOD: {
        Mask hood = Union(Ellipse(hc + V2{-0.1f * R * dir, -0.1f * R}, R * 1.12f, R * 1.1f),
                          Poly({hc + V2{-0.6f * R * dir, -0.9f * R}, hc + V2{-2.0f * R * dir, -0.2f * R},
                                hc + V2{-0.9f * R * dir, 0.6f * R}}));
        Paint(c, hood, P.R(k.hair));
        Mask face = Ellipse(hc + V2{0.45f * R * dir, 0.2f * R}, R * 0.6f, R * 0.62f);
        // The face is filled flat with the darkest skin shade, so that the eyes set afterwards
        // stand out from the shadow of the hood.
        PaintFlat(c, face, P.R(k.skin).c[0]);
        eyes(hc + V2{0.55f * R * dir, 0.1f * R}, false);
        Px(c, hc + V2{0.55f * R * dir - 2.f * dir, 0.1f * R}, eye);
        return;
    }
    case HeadStyle::WRAP: {
        Paint(c, Ellipse(hc, R * 0.93f, R), P.R(k.skin));
        // The turban is cut off from 0.05 R above the centre downwards, and the veil below is cut
        // off down to 0.2 R under it. The strip between them stays open for the eyes, which sit at
        // 0.05 R; with R = 6 it is 1.5 pixels high.
        Mask turban = Subtract(Ellipse(hc + V2{-0.15f * R * dir, -0.35f * R}, R * 1.15f, R * 0.85f),
                               Rect(hc.x - 2 * R, hc.y - 0.05f * R, 4 * R, 3 * R));
        turban = Union(turban, Capsule(hc + V2{-0.8f * R * dir, -0.2f * R}, hc + V2{-1.6f * R * dir, 0.9f * R}, 0.35f * R,
                                       0.2f * R));
        Paint(c, turban, P.R(k.hair));
        Mask veil = Subtract(Ellipse(hc + V2{0.1f * R * dir, 0.55f * R}, R * 0.98f, R * 0.6f),
                             Rect(hc.x - 2 * R, hc.y - 2 * R, 4 * R, 2.2f * R));
        Paint(c, veil, P.R(k.back), {0, true});
        eyes(hc + V2{0.45f * R * dir, 0.05f * R}, false);
        return;
    }
    case HeadStyle::KING: {
        // a gaunt face under a heavy crown, white mane and beard, burning eyes
        Paint(c, Ellipse(hc + V2{-0.35f * R * dir, 0.1f * R}, R * 0.95f, R * 1.0f), P.R(k.hair), {-1});
        Paint(c, Ellipse(hc, R * 0.9f, R * 1.0f), P.R(k.skin), {0, true, 0.2f, 0.85f});
        Mask beard = Poly({hc + V2{-0.45f * R * dir, 0.15f * R}, hc + V2{1.0f * R * dir, 0.45f * R},
                           hc + V2{0.75f * R * dir, 1.5f * R}, hc + V2{0.25f * R * dir, 2.2f * R},
                           hc + V2{-0.35f * R * dir, 1.3f * R}});
        Paint(c, beard, P.R(k.hair));
        PaintFlat(c, Capsule(hc + V2{0.2f * R * dir, 0.55f * R}, hc + V2{0.8f * R * dir, 0.6f * R}, 0.5f, 0.5f),
                  P.R(k.hair).c[0]);
        V2 e = hc + V2{0.5f * R * dir, -0.08f * R};
        PaintFlat(c, Capsule(e + V2{-1.6f * dir, -1.3f}, e + V2{1.6f * dir, -0.9f}, 0.6f, 0.6f), P.R(k.hair).c[1]);
        Px(c, e, eye);
        Px(c, e + V2{1.f * dir, 0}, eye);
        // crown: a gold band with three points and a violet gem
        V2 cb = hc + V2{0, -0.75f * R};
        Paint(c, Capsule(cb - V2{R * 0.95f, 0}, cb + V2{R * 0.95f, 0}, 1.5f * sc, 1.5f * sc), P.R(k.trim));
        for (int i = -1; i <= 1; ++i) {
            // The three points stand at -0.62 R, 0 and 0.62 R. No dir is needed, as the crown is
            // symmetrical.
            V2 b0 = cb + V2{i * R * 0.62f, -0.5f};
            Paint(c, Poly({b0 - V2{1.7f * sc, 0}, b0 + V2{0, -4.2f * sc}, b0 + V2{1.7f * sc, 0}}), P.R(k.trim), {0, false});
        }
        PaintFlat(c, Ellipse(cb + V2{0, 0}, 1.0f, 1.0f), P.C("god.violet"));
        return;
    }
    case HeadStyle::HELM: {
        // plume behind, then the round helmet with a glowing slit
        float wave = p.G("wave", 10);
        V2 pl0 = hc + V2{-0.2f * R * dir, -0.9f * R};
        V2 pl1 = pl0 + s.D(-100 + wave) * (R * 1.2f);
        // The second part turns by twice the wave, so the plume bends more toward its tip: at the
        // default of 10 the two angles are -90 and -40.
        V2 pl2 = pl1 + s.D(-60 + wave * 2) * (R * 1.0f);
        Paint(c, Union(Capsule(pl0, pl1, 0.45f * R, 0.35f * R), Capsule(pl1, pl2, 0.35f * R, 0.15f * R)), P.R(k.back));
        Paint(c, Union(Ellipse(hc, R, R * 1.05f), Rect(hc.x - R * 0.7f, hc.y, R * 1.4f, R * 0.9f)), P.R(k.metal));
        Paint(c, Capsule(hc + V2{-R, -0.1f * R}, hc + V2{R, -0.1f * R}, 0.2f * R, 0.2f * R), P.R(k.trim), {0, false});
        PaintFlat(c, Capsule(hc + V2{0.05f * R * dir, 0.25f * R}, hc + V2{0.95f * R * dir, 0.25f * R}, 0.6f, 0.6f), eye);
        return;
    }
    case HeadStyle::BALD: {
        Paint(c, Ellipse(hc, R * 0.95f, R), P.R(k.skin), {0, true, 0.2f, 0.85f});
        // a big bushy beard and moustache, a brow, a red headband
        Mask beard = Poly({hc + V2{-0.55f * R * dir, 0.15f * R}, hc + V2{0.35f * R * dir, 0.35f * R},
                           hc + V2{1.05f * R * dir, 0.35f * R}, hc + V2{1.0f * R * dir, 1.2f * R},
                           hc + V2{0.35f * R * dir, 1.85f * R}, hc + V2{-0.45f * R * dir, 1.05f * R}});
        // The beard is painted before the moustache, headband and eyes, which would otherwise be
        // covered where they overlap.
        Paint(c, beard, P.R(k.hair));
        PaintFlat(c, Capsule(hc + V2{0.35f * R * dir, 0.38f * R}, hc + V2{1.0f * R * dir, 0.42f * R}, 0.7f, 0.7f),
                  P.R(k.hair).c[3]);
        Px(c, hc + V2{1.0f * R * dir, 0.12f * R}, P.R(k.skin).c[1]);  // nose
        Paint(c, Capsule(hc + V2{-R * 0.95f, -0.45f * R}, hc + V2{R * 0.95f, -0.45f * R}, 0.9f, 0.9f),
              P.R("hero.scarf"), {0, false});
        PaintFlat(c, Capsule(hc + V2{0.25f * R * dir, -0.2f * R}, hc + V2{0.75f * R * dir, -0.15f * R}, 0.5f, 0.5f),
                  P.R(k.hair).c[1]);
        eyes(hc + V2{0.5f * R * dir, 0.0f}, false);
        return;
    }
    }
}

}  // namespace

// Paints one frame at origin, with dir used as a sign of 1 or -1 for the facing. The look must
// name ramps that the palette holds, since a missing one throws halfway through, after earlier
// parts are already on the canvas.
void DrawFigure(Layers& L, const Palette& P, const Pose& p0, V2 origin, int dir, const Look& k) {
    const float sc = k.scale, bk = k.bulk * k.scale;
    // A working copy, because the offsets are scaled in place and the caller's pose must stay in
    // its own units.
    Pose p = p0;
    // These entries are distances in pixels, so they grow with the figure; angles and switches
    // must stay as they are. Absent names are not created here, which keeps the Has checks below
    // meaningful.
    for (const char* n : {"bx", "by", "nfx", "nfy", "ffx", "ffy", "tx", "ty", "rx", "ry"})
        if (p.Has(n)) p.v[n] *= sc;
    // The default foot offsets already contain the scale, so they have to be set after the loop.
    // Set earlier, a default of 4 at scale 2 would be doubled again to 8.
    if (!p.Has("nfx")) p.v["nfx"] = 2 * sc;
    if (!p.Has("ffx")) p.v["ffx"] = -2 * sc;
    // Every length is scaled before Solve, and the cape length further down reuses these values
    // without another factor.
    Build b;
    b.thigh *= sc;
    b.shin *= sc;
    b.ankleUp *= sc;
    b.torso *= sc;
    b.neckToHead *= sc;
    b.upperArm *= sc;
    b.foreArm *= sc;
    b.shoulderDown *= sc;
    b.hipSpread *= sc;
    Canvas& c = L.body;
    Skel s = Solve(b, p, origin, dir);
    bool weaponBack = p.G("swb") > 0.5f;
    bool hot = p.G("hot") > 0.5f;
    // With wrel the weapon follows the near forearm: nfa = 30 and wrel = 20 give 50. Without it w
    // is an angle of its own and the arm can move independently.
    float wLocal = p.Has("wrel") ? p.G("nfa", 30) + p.G("wrel") : p.G("w", 60);
    float wa = s.A(wLocal);
    float blade = p.G("blade", k.blade) * sc;
    // A frame of reference that leans with the torso. Belt, skirt, apron and strap are placed
    // along up and side, so they tilt with the body instead of staying level.
    V2 up = Norm(s.neck - s.hip);
    V2 side = Perp(up) * -1.f;

    // scarf or cape behind everything
    float sca = p.G("scarf", -70), wave = p.G("wave", 10);
    if (k.backStyle == BackStyle::SCARF) {
        // Three links, each starting where the last one ends. The wave is added in growing
        // amounts, so the tail swings most: the defaults give -70, -60 and -48 degrees.
        V2 s0 = s.neck + s.D(-90) * (1.5f * sc) + s.D(180) * (0.5f * sc);
        V2 s1 = s0 + s.D(sca) * (6.f * sc);
        V2 s2 = s1 + s.D(sca + wave) * (6.f * sc);
        V2 s3 = s2 + s.D(sca + wave * 2.2f) * (4.f * sc);
        Paint(c, Union(Union(Capsule(s0, s1, 2.4f * bk, 2.0f * bk), Capsule(s1, s2, 2.0f * bk, 1.5f * bk)),
                       Capsule(s2, s3, 1.5f * bk, 0.8f * bk)),
              P.R(k.back), {-1});
    } else if (k.backStyle == BackStyle::CAPE) {
        V2 top = s.neck + s.D(-90) * (2.f * sc);
        float len = (b.torso + b.thigh + b.shin) * 0.92f;
        // Only a fifth of the scarf angle reaches the cape, so it hangs much steeper: the default
        // of -70 turns it by 14 degrees.
        V2 bot = top + s.D(sca * 0.2f) * len;
        V2 mid = Lerp(top, bot, 0.5f) + s.D(-90) * (wave * 0.2f * sc);
        V2 sd = s.D(90);
        V2 dn = s.D(0);
        // a ragged hem: three tails
        std::vector<V2> pts = {top + sd * (2.5f * sc), top - sd * (3.f * sc), mid - sd * (5.5f * sc),
                               bot - sd * (7.f * sc) + s.D(-90) * (wave * 0.15f * sc),
                               bot - sd * (4.5f * sc) - dn * (2.5f * sc), bot - sd * (2.f * sc) + dn * (0.5f * sc),
                               bot + sd * (0.5f * sc) - dn * (2.f * sc), bot + sd * (2.5f * sc),
                               mid + sd * (3.f * sc)};
        Paint(c, Poly(pts), P.R(k.back), {-1});
    }

    // far arm, far leg
    auto arm = [&](V2 sh, V2 el, V2 ha, int shift) {
        Paint(c, Limb(sh, el, 2.1f * bk, 1.9f * bk), P.R(k.top), {shift});
        Paint(c, Limb(el, ha, 1.9f * bk, 1.7f * bk), P.R(k.glove), {shift});
        Paint(c, Ellipse(ha, 1.8f * bk, 1.8f * bk), P.R(k.glove == k.skin ? k.skin : k.glove), {shift});
    };
    auto leg = [&](V2 hip, V2 kn, V2 an, V2 toe, int shift) {
        Paint(c, Limb(hip, kn, 2.9f * bk, 2.5f * bk), P.R(k.pants), {shift});
        Paint(c, Limb(kn, an, 2.5f * bk, 2.2f * bk), P.R(k.boot), {shift});
        Paint(c, Limb(an, toe, 2.0f * bk, 1.6f * bk), P.R(k.boot), {shift});
    };
    // With a two-handed grip the far arm waits until the weapon is down, because its hand has to
    // lie over the grip.
    if (!k.twoHanded) arm(s.shF, s.elbF, s.handF, -1);
    if (k.legs) leg(s.hip, s.kneeF, s.ankleF, s.toeF, -1);
    // Painted here, the weapon ends up behind the near leg, torso and head. The same call after
    // the head handles the other case, so it is drawn once per frame.
    if (weaponBack) DrawWeapon(c, P, k, s.handN, wa, blade, hot, sc);
    if (k.legs) {
        leg(s.hip, s.kneeN, s.ankleN, s.toeN, 0);
        V2 cuff = Lerp(s.kneeN, s.ankleN, 0.25f);
        Paint(c, Ellipse(cuff, 2.9f * bk, 1.6f * bk, 0), P.R(k.belt), {0, false});
    } else {
        // a tattered skirt of cloth below the armour, fluttering
        std::vector<V2> pts = {s.hip + side * (5.f * bk) + up * (1.f * sc), s.hip - side * (5.f * bk) + up * (1.f * sc)};
        const int kTat = k.longSkirt ? 12 : 5;
        // The loop includes both ends, so 5 steps give 6 hem points. In the ragged version the odd
        // ones hang 3 pixels lower before the wave is added.
        for (int i = 0; i <= kTat; ++i) {
            float t = float(i) / kTat;
            // a gown has a soft rippling hem, the knight's skirt hangs in rags
            float len = k.longSkirt ? (23.f + std::sin(t * kPi * 3.f + wave * 0.1f) * 1.2f) * sc
                                    : (9.f + ((i % 2) ? 3.f : 0.f) + std::sin(wave * 0.1f + i) * 2.f) * sc;
            float flare = k.longSkirt ? 1.6f : 1.f;  // a gown widens toward its hem
            V2 base = s.hip - side * (5.5f * bk * flare) + side * (11.f * bk * flare * t);
            // The sideways push grows with t, so one end of the hem stays put while the other
            // moves furthest, 1.5 pixels for a wave of 10 at scale 1.
            pts.push_back(base - up * len + s.D(-90) * (wave * 0.15f * sc * t));
        }
        // (reverse the hem so the polygon runs round)
        std::vector<V2> poly = {pts[0]};
        for (int i = static_cast<int>(pts.size()) - 1; i >= 2; --i) poly.push_back(pts[static_cast<size_t>(i)]);
        poly.push_back(pts[1]);
        Paint(c, Poly(poly), P.R(k.back));
    }

    // torso with skirt and belt
    Mask chest = Capsule(s.hip + up * (2.f * sc), s.neck - up * (1.5f * sc), 4.4f * bk, 5.3f * bk);
    float skirtLen = k.longSkirt ? 12.f : 5.5f;
    Mask skirt = Poly({s.hip + up * (2.f * sc) + side * (4.8f * bk), s.hip + up * (2.f * sc) - side * (4.8f * bk),
                       s.hip - up * (skirtLen * sc) - side * (6.0f * bk + (k.longSkirt ? 1.5f : 0)),
                       s.hip - up * ((skirtLen - 1) * sc) + side * (6.0f * bk + (k.longSkirt ? 1.5f : 0))});
    // Without legs the cloth below the waist is already painted, so only the chest is added; the
    // short skirt would cover that cloth.
    Paint(c, k.legs ? Union(chest, skirt) : chest, P.R(k.top));
    Paint(c, Capsule(s.hip + up * (1.2f * sc) + side * (4.6f * bk), s.hip + up * (1.2f * sc) - side * (4.6f * bk),
                     1.1f * sc, 1.1f * sc),
          P.R(k.belt), {0, false});
    Px(c, s.hip + up * (1.2f * sc) + V2{1.f * dir, 0}, P.C(k.trim));
    if (k.apron) {
        V2 top = s.neck - up * (4.f * sc) + side * (0.5f * sc);
        Mask ap = Poly({top + side * (3.2f * bk), top - side * (2.4f * bk), s.hip - up * (9.f * sc) - side * (4.f * bk),
                        s.hip - up * (9.5f * sc) + side * (5.f * bk)});
        // The apron comes after the belt and hides its middle. It shares the trouser ramp, so
        // changing that colour changes both.
        Paint(c, ap, P.R(k.pants));
    }
    if (k.strap) {
        // a leather baldric across the chest, near shoulder to far hip
        V2 a = s.shN + up * (0.5f * sc) + side * (1.5f * sc), b2 = s.hip + up * (2.5f * sc) - side * (3.5f * sc);
        Paint(c, Capsule(a, b2, 0.9f * sc, 0.9f * sc), P.R(k.belt), {0, false});
        Px(c, Lerp(a, b2, 0.45f), P.C(k.trim));
    }
    if (k.backStyle == BackStyle::SCARF) {
        // the scarf wraps the neck
        Paint(c, Ellipse(s.neck + up * (0.2f * sc), 4.0f * bk, 2.4f * bk, 0), P.R(k.back));
    } else {
        Paint(c, Ellipse(s.shN + up * (0.5f * sc), 3.4f * bk, 2.7f * bk, 0), P.R(k.shoulder));
    }

    // The head follows the torso and neckwear so that chin, beard or hood lies over the collar.
    DrawHead(c, P, k, s, p, sc);

    if (!weaponBack) DrawWeapon(c, P, k, s.handN, wa, blade, hot, sc);
    if (k.twoHanded) {
        // both hands on the long grip: the far arm reaches across to the near hand
        V2 hand2 = s.handN - Dir(wa) * (3.f * sc);
        V2 el2 = Lerp(s.shF, hand2, 0.5f) + V2{0, 2.5f * sc};
        arm(s.shF, el2, hand2, -1);
    }
    // The near arm is last of the limbs, so its hand closes over the grip.
    arm(s.shN, s.elbN, s.handN, 0);

    // The tint must follow all body painting, or parts added later would keep their normal
    // colours. The fx layer is left out of it.
    if (p.G("tint") > 0) Tint(c, P.C("hero.flash"), p.G("tint"));

    if (hot && k.weapon != WeaponStyle::NONE) {
        // a charged blade glows along its length
        V2 from = s.handN + Dir(wa) * (3.f * sc);
        const float r = 4.5f * sc;
        // Five overlapping glows at even steps: for a blade of 20 they sit 0, 5, 10, 15 and 20
        // pixels along it.
        for (int i = 0; i <= 4; ++i)
            Glow(L.fx, KeepInside(from + Dir(wa) * (blade * i / 4.f), r, L.fx), r, WithAlpha(P.C("fx.parryglow"), 150));
    }
    if (p.G("sm") > 0.5f) {
        V2 pivot = s.shN;
        // the sweep keeps its size and turns with the facing (atan2 would wrap it)
        float a1 = s.A(p.G("sm1")), a0 = a1 + dir * (p.G("sm0") - p.G("sm1"));
        V2 guard = s.handN + Dir(wa) * (2.5f * sc);
        V2 tip = guard + Dir(wa) * blade;
        // The radii come from the blade as posed in this frame, so the arc fits the drawn weapon,
        // with a pixel to spare on both sides. The lower limit keeps the light off the shoulder
        // when the hand is close to it.
        float rIn = std::max(6.f * sc, Len(guard - pivot) - 1.f), rOut = Len(tip - pivot) + 1.f;
        // a heavy blow (@smh) sweeps a wider, hotter band that reaches past the tip
        const bool heavy = p.G("smh") > 0.5f;
        const float band = heavy ? kHeavySmearBand : k.smearBand;
        if (heavy) rOut += kHeavySmearReach * sc;
        // Widens the band inward from rOut. At scale 1, radii 20 and 30 become 20 and 32 for a
        // heavy blow; the width of 12 times 1.7 is 20.4, which puts rIn at 11.6. The floor of 2
        // keeps the inner radius positive.
        rIn = std::max(2.f * sc, rOut - (rOut - rIn) * band);
        // Heavy takes precedence over smc, and smc over the look. smc counts by being present, so
        // even a value of 0 selects the parry colour.
        const std::string edgeName = heavy ? "fx.heavyedge" : (p.Has("smc") ? "fx.parryglow" : k.smearEdge);
        const Col core = P.C(heavy ? "fx.smearcore" : k.smearCore), edge = P.C(edgeName);
        if (p.G("smt") > 0.5f) {
            // a thrust: the light runs along the blade, from behind the hand to past the tip
            ThrustSmear(L.fx, s.handN - Dir(wa) * (blade * kThrustTail), tip, kThrustHalfWidth * sc, core, edge);
        } else {
            // A heavy blow always takes the plain crescent, whatever smear style the look asks
            // for.
            if (heavy || k.smear == SmearStyle::CRESCENT) {
                Smear(L.fx, pivot, rIn, rOut, a0, a1, core, edge);
            } else if (k.smear == SmearStyle::HACK) {
                JaggedSmear(L.fx, pivot, rIn, rOut, a0, a1, core, edge, kHackToothDeg);
            } else {
                // the cleave: the heavy band, and inside it a fainter echo lagging behind
                Smear(L.fx, pivot, rIn, rOut, a0, a1, core, edge);
                // The lag keeps the sign of the sweep, so the echo stops short in both directions:
                // a sweep of 120 degrees ends 30 early. Core and edge colours are swapped for it
                // and made more transparent.
                const float lag = (a1 - a0) * kCleaveEchoLag;
                Smear(L.fx, pivot, rIn * kCleaveEchoInner, rIn * kCleaveEchoOuter, a0, a1 - lag,
                      WithAlpha(edge, 200), WithAlpha(core, 150));
            }
            if (heavy) {
                const float r = 5.f * sc;
                // Marks the leading end of the arc, at the outer radius where the sweep stops.
                Glow(L.fx, KeepInside(pivot + Dir(a1) * rOut, r, L.fx), r, WithAlpha(P.C("fx.parryglow"), 170));
            }
        }
    }
    if (p.G("glow") > 0) Glow(L.fx, s.hip + up * (12.f * sc), 24 * sc, P.C("fx.revive"), p.G("glow"));
    if (p.G("flash") > 0.5f) {
        // The flash position is used as given: it is neither scaled nor mirrored nor added to
        // origin, so the pose file states it in canvas pixels.
        V2 at{p.G("fpx"), p.G("fpy")};
        Glow(L.fx, at, 9, P.C("fx.parryglow"));
        Star(L.fx, at, p.G("fsz", 7), P.C("fx.smearcore"), P.C("fx.parryglow"), 45);
    }
    if (p.G("dust") > 0) {
        // The value is both switch and progress. At t = 1, scale 1 and dir 1 the puffs lie 6, 11
        // and 16 pixels behind origin with radii 2.5, 3.7 and 4.9, each higher and fainter than
        // the one before.
        float t = p.G("dust");
        Col d = P.C("fx.dust");
        for (int i = 0; i < 3; ++i) {
            V2 q = origin + V2{(-6.f - i * 5.f * t) * dir * sc, -1.5f - i * 1.2f * t};
            Glow(L.fx, q, (2.5f + i * 1.2f * t) * sc, WithAlpha(d, 200), 1.f - 0.25f * i);
        }
    }
}

}  // namespace art
