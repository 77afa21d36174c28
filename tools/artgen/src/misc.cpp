// The Plant trap, the hero's cloud and parry spark, blood and elevator sparks.
#include "chars.hpp"
#include "fxutil.hpp"
#include "rig.hpp"

#include <sstream>

namespace art {

namespace {

// Paints the plant, the cloud and the spark and blood effects, none of which use the puppet. The
// plant takes its shape from pose clips and goes through RenderRows like the characters. The rest
// are computed from a frame number: each frame is painted on a small canvas of its own and copied
// into its cell of the sheet. Scattered drops and sparks come from generators with fixed seeds, so
// a rebuild gives the same pictures, and adding or reordering a random draw changes everything
// drawn after it.
V2 Turn(V2 p, V2 about, float deg) {
    float c = std::cos(Rad(deg)), s = std::sin(Rad(deg));
    V2 q = p - about;
    return about + V2{q.x * c - q.y * s, q.x * s + q.y * c};
}

// Scales alpha and leaves the colour alone; alpha 200 with keep 0.5 becomes 100. The clamp comes
// before the cast because a value above 255 does not fit the byte.
void FadeAll(Canvas& c, float keep) {
    for (Col& q : c.px)
        if (q.a) q.a = static_cast<std::uint8_t>(std::clamp(q.a * keep, 0.f, 255.f));
}

// ---------------------------------------------------------------- Plant
void DrawPlant(Layers& L, const Palette& P, const Pose& p) {
    Canvas& c = L.body;
    // All plant coordinates are fixed to the 168 x 146 frame: 84 is its middle, and the root lies
    // 22 px above the bottom edge. At rest the hinge is 48 px over the root.
    const V2 root{84.f, 124.f};
    float hx = p.G("hx"), hy = p.G("hy"), open = p.G("open", 14), sway = p.G("sway"), leaf = p.G("leaf");
    V2 hinge{84.f + hx, 76.f + hy};
    const Ramp& stem = P.R("plant.stem");
    const Ramp& lf = P.R("plant.leaf");
    // bulb and roots under the ground line (hidden by tiles in the game)
    Paint(c, Ellipse(root + V2{0, 8}, 13.f, 9.f), stem);
    // Five roots fan out from 5 px apart at the bulb to 9 px apart at their ends, the middle one
    // reaching deepest.
    for (int i = -2; i <= 2; ++i)
        Paint(c, Capsule(root + V2{i * 5.f, 12}, root + V2{i * 9.f, 21.f - std::abs(i)}, 1.6f, 0.8f), stem, {-1});
    // leaves at the base
    for (int i = 0; i < 4; ++i) {
        float side = (i % 2) ? 1.f : -1.f;
        // Leaves alternate sides and lie flatter as i grows, from 58 to 85 degrees off the
        // vertical. Multiplying leaf by side makes both sides dip together.
        float a = side * (58.f + i * 9.f) + leaf * side * 4.f + 180.f;
        V2 tip = root + Dir(a) * (30.f - i * 3.f);
        V2 mid = Lerp(root, tip, 0.5f);
        // The tilt is worked out again with atan2, which measures from the x axis, while Dir
        // counts from straight down.
        Paint(c, Ellipse(mid, 16.f - i * 1.5f, 5.f, std::atan2(tip.y - root.y, tip.x - root.x) * 180.f / kPi), lf,
              {i < 2 ? -1 : 0});
    }
    // the stem: a bent chain from the bulb to the head
    V2 ctl{84.f + sway * 3.f - hx * 0.4f, (root.y + hinge.y) / 2.f};
    V2 prev = root;
    for (int i = 1; i <= 10; ++i) {
        float t = i / 10.f;
        // Two nested blends give a quadratic curve from root to hinge that bends towards ctl
        // without touching it; sway therefore bends the stem but leaves both ends in place.
        V2 q = Lerp(Lerp(root, ctl, t), Lerp(ctl, hinge, t), t);
        // The segments taper towards the head, and each starts half a pixel wider than it ends,
        // which covers the joints.
        Paint(c, Capsule(prev, q, 6.f - 2.f * t + 0.5f, 6.f - 2.f * t), stem);
        prev = q;
    }
    // two lobes hinged at the bottom of the head, opening like a V
    const float rx = 23.f, ry = 28.f;
    for (int side = -1; side <= 1; side += 2) {
        std::vector<V2> pts;
        // Half an ellipse: from 56 px above the hinge, out 23 px to the side, and back to the
        // hinge. Poly closes it with the straight cut edge where the lobes meet.
        for (int k = 0; k <= 16; ++k) {
            float th = Rad(-90.f + k * 180.f / 16);
            pts.push_back(hinge + V2{side * rx * std::cos(th), -ry + ry * std::sin(th)});
        }
        // Each lobe turns by half of open, in opposite directions. At 30 degrees each leans 15,
        // and its top moves about 14.5 px outward.
        for (V2& q : pts) q = Turn(q, hinge, side * open * 0.5f);
        Mask lobe = Poly(pts);
        // inner rim (red) along the cut edge, then the green outside
        Paint(c, lobe, P.R("plant.jaw"), {side < 0 ? 0 : -1});
        // A smaller half ellipse about the same centre, turned by the same angle. Taking it out of
        // the lobe leaves a green band up to 6 px wide and keeps the red inside.
        std::vector<V2> inner;
        for (int k = 0; k <= 16; ++k) {
            float th = Rad(-90.f + k * 180.f / 16);
            inner.push_back(hinge + V2{side * (rx - 6.f) * std::cos(th), -ry + (ry - 4.f) * std::sin(th)});
        }
        for (V2& q : inner) q = Turn(q, hinge, side * open * 0.5f);
        Paint(c, Subtract(lobe, Poly(inner)), lf, {side < 0 ? 0 : -1, false});
        // spots on the outer skin
        V2 spot = Turn(hinge + V2{side * rx * 0.6f, -ry * 1.1f}, hinge, side * open * 0.5f);
        PaintFlat(c, Ellipse(spot, 2.f, 1.5f), lf.c[1]);
        // teeth along the cut edge, pointing across the mouth
        for (int k = 0; k < 7; ++k) {
            // Teeth are placed on the closed centre line, from 6 to 51 px above the hinge, and
            // then turned with their lobe, so they stay on its edge at any opening.
            V2 base = hinge + V2{0, -6.f - k * 7.5f};
            V2 b0 = Turn(base, hinge, side * open * 0.5f);
            V2 b1 = Turn(base + V2{0, -4.f}, hinge, side * open * 0.5f);
            V2 tip = Turn(base + V2{-side * 4.5f, -2.f}, hinge, side * open * 0.5f);
            PaintFlat(c, Poly({b0, tip, b1}), P.R("plant.tooth").c[2]);
            c.Set(static_cast<int>(tip.x), static_cast<int>(tip.y), P.R("plant.tooth").c[3]);
        }
    }
    if (open > 25) {
        // the gullet glows between the open jaws
        Glow(L.fx, hinge + V2{0, -ry * 0.8f}, 10.f, WithAlpha(P.R("plant.inside").c[3], 120));
    }
    if (p.G("snap") > 0.5f) Star(L.fx, hinge + V2{0, -ry * 2.f - 2}, 6, P.C("fx.smearcore"), P.C("fx.parryglow"), 0);
}

// ---------------------------------------------------------------- cloud
void DrawCloud(Canvas& c, const Palette& P, int phase, int f, int frames) {
    // phase 0 forming, 1 resting, 2 dissolving; the walkable top is row 5
    const Ramp& r = P.R("cloud.body");
    // Runs from 0 on the first frame to 1 on the last; a single frame counts as finished and
    // avoids dividing by zero.
    float t = frames > 1 ? f / float(frames - 1) : 1.f;
    float grow = phase == 0 ? 0.3f + 0.7f * t : 1.f;
    // Over four resting frames this gives 0, 0.6, 0, -0.6, so the loop closes without a jump.
    float wob = phase == 1 ? std::sin(f * kPi / 2.f) * 0.6f : 0.f;
    const float cx = 24.f;
    struct Puff {
        float x, y, r;
    };
    const Puff puffs[] = {{-14, 13, 6}, {-6, 11, 7.5f}, {4, 11, 8}, {13, 13, 6.5f}, {-1, 15, 7}, {18, 15, 4}, {-18, 15, 4}};
    Mask m = MakeMask(0, 0, 0, 0);
    int i = 0;
    for (const Puff& pf : puffs) {
        float rr = pf.r * grow;
        // Odd and even puffs bob in opposite directions, so the cloud's outline changes rather
        // than sliding as a whole.
        float dx = pf.x, dy = pf.y + (i % 2 ? wob : -wob);
        if (phase == 2) {
            // puffs drift apart and shrink
            dx *= 1.f + 0.5f * t;
            // By index, a puff rises, stays or sinks, by up to 3 px on the last frame.
            dy += (i % 3 - 1) * 3.f * t;
            rr *= 1.f - 0.75f * t;
        }
        // While forming, grow also pulls the puffs towards the centre, so the cloud spreads as it
        // swells.
        if (rr > 0.8f) m = Union(m, Ellipse({cx + dx * grow, dy}, rr, rr * 0.85f));
        ++i;
    }
    // flatten the top onto the walkable row 5
    m = Subtract(m, Rect(0, 0, 48, 5));
    Paint(c, m, r, {0, true, 0.35f, 0.75f});
    if (phase == 2) FadeAll(c, 1.f - 0.6f * t);
}

// ---------------------------------------------------------------- parry spark
void DrawParry(Layers& L, const Palette& P, int f) {
    V2 ctr{39.f, 38.f};
    float t = f / 4.f;
    Col core = P.C("fx.smearcore"), gold = P.C("fx.parryglow");
    // Alpha falls to 0 on frame 4, as does the ring's, so the last frame holds nothing but the
    // sparks, at a fifth of full strength.
    Glow(L.fx, ctr, 14.f + 16.f * t, WithAlpha(gold, static_cast<std::uint8_t>(200 * (1 - t))));
    // Two stars turn 45 degrees a frame, set 22.5 apart: this one shrinks 18, 15, 12 while the
    // other grows from 10 to 16.
    if (f < 3) Star(L.fx, ctr, 18.f - f * 3.f, core, gold, 45.f * f);
    if (f < 4) Star(L.fx, ctr, 10.f + f * 2.f, core, gold, 22.5f + 45.f * f);
    // a ring that spreads
    float rr = 8.f + 26.f * t;
    Mask ring = Subtract(Ellipse(ctr, rr, rr), Ellipse(ctr, rr - 2.f, rr - 2.f));
    BlendMask(L.fx, ring, WithAlpha(core, static_cast<std::uint8_t>(230 * (1 - t))));
    // sparks thrown outward
    Rng rng(5);
    // The generator restarts with the same seed on each frame, so spark i keeps its angle and
    // speed and appears to fly outward. Its streak shortens from 6 px to 1.
    for (int i = 0; i < 12; ++i) {
        float a = rng.Range(0, 360);
        float d0 = 6.f + 28.f * t * rng.Range(0.7f, 1.2f);
        V2 q0 = ctr + Dir(a) * d0, q1 = ctr + Dir(a) * (d0 + 5.f * (1 - t) + 1);
        Mask s = Capsule(q0, q1, 0.8f, 0.5f);
        BlendMask(L.fx, s, WithAlpha(i % 2 ? gold : core, static_cast<std::uint8_t>(255 * (1 - t * 0.8f))));
    }
}

// ---------------------------------------------------------------- blood
void DrawBlood(Canvas& c, const Palette& P, int f) {
    const Ramp& r = P.R("fx.blood");
    V2 ctr{67.f, 53.f};
    // Starts at 0.2 instead of 0, so the drops have already left the centre on the first frame.
    float t = (f + 1) / 5.f;
    Rng rng(31);
    for (int i = 0; i < 30; ++i) {
        // spray to the right in a wide cone; fast drops are small, slow ones big,
        // and every drop falls a little more each frame
        float a = rng.Range(35, 145);
        float sp = rng.Range(12, 64);
        // A drop of speed 12 gets a radius near 3.9 and one of speed 64 near 1, give or take 0.4.
        float rr = 4.6f - sp / 18.f + rng.Range(-0.4f, 0.4f);
        V2 q = ctr + Dir(a) * (sp * t) + V2{0, 16.f * t * t};
        float size = rr * (1.f - 0.4f * t);
        // The skip comes after the three random draws, so dropping a small one does not change
        // those that follow.
        if (size < 0.7f) continue;
        V2 tail = q - Dir(a) * (size * (0.6f + sp / 30.f)) - V2{0, 2.f * t};
        Paint(c, Union(Ellipse(q, size, size), Capsule(tail, q, size * 0.45f, size * 0.9f)), r, {0, false, 0.3f, 0.7f});
    }
    if (f < 2) Paint(c, Ellipse(ctr + V2{4, 0}, 7.f - f * 3.f, 5.f - f * 2.f), r, {0, false});
    if (f >= 3) FadeAll(c, f == 3 ? 0.8f : 0.55f);
}

// ---------------------------------------------------------------- elevator sparks
void DrawSparks(Canvas& c, const Palette& P, int f, bool up) {
    const Ramp& r = P.R("fx.spark");
    // The seed changes with the frame, so the streaks jump about instead of travelling. It ignores
    // up, which makes the rising sheet a mirror of the falling one.
    Rng rng(static_cast<std::uint32_t>(200 + f * 13));
    V2 src{7.5f, 4.f};
    for (int i = 0; i < 7; ++i) {
        float a = rng.Range(-28, 28);
        float len = rng.Range(5, 22);
        V2 q0 = src + Dir(a) * (len * 0.35f), q1 = src + Dir(a) * len;
        Mask s = Capsule(q0, q1, 0.5f, 0.5f);
        PaintFlat(c, s, r.c[i % 3 == 0 ? 1 : 2]);
        c.Set(static_cast<int>(q1.x), static_cast<int>(q1.y), r.c[3]);
    }
    PaintFlat(c, Ellipse(src, 2.5f, 1.8f), r.c[3]);
    if (up) {
        // Flipping needs a second canvas, since writing in place would overwrite rows not yet
        // read. The source moves from y 4 to y 23.
        Canvas flip(c.w, c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) flip.Set(x, c.h - 1 - y, c.Get(x, y));
        c = flip;
    }
}

}  // namespace

void MakePlant(const Ctx& ctx) {
    constexpr int kFw = 168, kFh = 146;
    PoseSet ps = ctx.LoadPoses("plant");
    const std::vector<std::string> order = {"IDLE", "ATTACK", "CLOSE"};
    DrawFn draw = [&](Layers& L, const Pose& p, int) { DrawPlant(L, ctx.pal, p); };
    Canvas sheet = RenderRows(ctx, ps, order, kFw, kFh, draw);
    SavePng(sheet, ctx.out + "/Sprites/Enemies/Plant/PlantTrap.png");
    std::ostringstream o;
    // The size is typed out here, so it must be changed along with kFw and kFh.
    o << "size : (168,146)\nfirst Frame Position : (0,0)\n";
    for (const std::string& n : order) {
        const Clip& c = ps.Get(n);
        o << n << " | " << NbRate(c);
        if (n == "ATTACK") o << " / Damage Frame : " << c.Extra("d");
        o << "\n";
    }
    WriteText(ctx.out + "/Sprites/Enemies/Plant/PlantAnimData.txt", o.str());
    std::vector<RowInfo> rows;
    for (const std::string& n : order)
        rows.push_back({ps.Get(n).frames, {{42.84f, 40.56f, 84.f, 146.f - 40.56f}}, n});
    WriteContact(ctx, "PlantTrap", sheet, kFw, kFh, rows, {84.f, 124.1f});
}

void MakeHeroFx(const Ctx& ctx) {
    // cloud: 48 x 24 frames, CREATION 5, STATIC 4, DESTRUCTION 5
    constexpr int kCw = 48, kCh = 24;
    // Drives the drawing, the text file and the contact rows. The sheet is 5 cells wide for the
    // longest rows, so the fifth cell of the resting row stays undrawn.
    const int counts[3] = {5, 4, 5};
    const int rates[3] = {15, 6, 12};
    Canvas cloud(5 * kCw, 3 * kCh);
    for (int ph = 0; ph < 3; ++ph)
        for (int f = 0; f < counts[ph]; ++f) {
            Canvas fr(kCw, kCh);
            DrawCloud(fr, ctx.pal, ph, f, counts[ph]);
            // Outlined after the fade and before the copy, so the rim keeps its own strength and
            // cannot spill into the next cell.
            Outline(fr, ctx.outline);
            cloud.Blit(fr, f * kCw, ph * kCh);
        }
    SavePng(cloud, ctx.out + "/Sprites/Player/PlatformCapacity-SpriteSheet.png");
    std::ostringstream o;
    o << "size : (" << kCw << "," << kCh << ")\nfirst Frame Position : (0,0)\n\n";
    o << "CREATION | NbFrame : " << counts[0] << " / FrameRate : " << rates[0] << "\n";
    o << "STATIC | NbFrame : " << counts[1] << " / FrameRate : " << rates[1] << "\n\n";
    o << "DESTRUCTION | NbFrame : " << counts[2] << " / FrameRate : " << rates[2] << "\n";
    WriteText(ctx.out + "/Sprites/Player/PlatformCapacityAnimData.txt", o.str());
    std::vector<RowInfo> rows;
    // The box starts at y 5, the row to which DrawCloud flattens the top.
    for (int ph = 0; ph < 3; ++ph) rows.push_back({counts[ph], {{kCw * 0.15f, 5.f, kCw * 0.7f, kCh * 0.7f}}, ph == 0 ? "CREATION" : ph == 1 ? "STATIC" : "DESTRUCTION"});
    WriteContact(ctx, "PlatformCapacity", cloud, kCw, kCh, rows, {kCw / 2.f, 0});

    // parry spark: 5 frames of 78 x 76 in one row
    Canvas parry(5 * 78, 76);
    for (int f = 0; f < 5; ++f) {
        Layers L{Canvas(78, 76), Canvas(78, 76)};
        DrawParry(L, ctx.pal, f);
        // DrawParry paints into fx alone, so the body layer is not copied.
        parry.Blit(L.fx, f * 78, 0);
    }
    SavePng(parry, ctx.out + "/Sprites/FX/PlayerparryFX.png");
    WriteContact(ctx, "PlayerparryFX", parry, 78, 76, {{5, {}, "SPARK"}}, {39, 38});
}

void MakeFx(const Ctx& ctx) {
    Canvas blood(5 * 135, 106);
    for (int f = 0; f < 5; ++f) {
        Canvas fr(135, 106);
        DrawBlood(fr, ctx.pal, f);
        // a dark rim keeps the drops readable over any background
        Col rim = ctx.pal.R("fx.blood").c[0];
        // DrawBlood has already faded frames 3 and 4; the rim is added later and needs its own
        // lower alpha to match.
        rim.a = f >= 3 ? 150 : 255;
        Outline(fr, rim);
        blood.Blit(fr, f * 135, 0);
    }
    SavePng(blood, ctx.out + "/Sprites/FX/DamageBloodFX.png");
    WriteContact(ctx, "DamageBloodFX", blood, 135, 106, {{5, {}, "SPRAY"}}, {67.5f, 53});
    // Both directions run through the same code; up selects the flip and the file name.
    for (bool up : {false, true}) {
        Canvas sp(4 * 15, 28);
        for (int f = 0; f < 4; ++f) {
            Canvas fr(15, 28);
            DrawSparks(fr, ctx.pal, f, up);
            sp.Blit(fr, f * 15, 0);
        }
        std::string name = up ? "SparkUpFX" : "SparkDownFX";
        SavePng(sp, ctx.out + "/Sprites/FX/" + name + ".png");
        WriteContact(ctx, name, sp, 15, 28, {{4, {}, "SPARKS"}}, {7.5f, 14});
    }
}

}  // namespace art
