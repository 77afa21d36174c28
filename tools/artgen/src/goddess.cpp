// The Goddess: body, wings and hair, whip, lightning beam, orbs and the band
// of light between them. White, gold and violet. Frame sizes follow the file
// names (518 x 347, 838 x 372, 211 x 388, 100 x 100) and the band is 1000 x 104.
#include "chars.hpp"
#include "figure.hpp"
#include "fxutil.hpp"

#include <sstream>

namespace art {

namespace {

constexpr int kBw = 518, kBh = 347;
constexpr int kPw = 838, kPh = 372;
constexpr int kLw = 211, kLh = 388;
constexpr int kOw = 100, kOh = 100;
constexpr int kVw = 1000, kVh = 104;
const V2 kFeet{kBw / 2.f, 312.f};  // the gown's hem on the hit box's bottom

Look GoddessLook() {
    Look k;
    k.scale = 3.f;
    k.bulk = 0.9f;
    k.skin = "god.skin";
    k.hair = "god.hair";
    k.top = "god.robe";
    k.pants = "god.robe";
    k.boot = "god.robe";
    k.glove = "god.skin";
    k.belt = "god.gold";
    k.shoulder = "god.gold";
    k.back = "god.robe";
    k.metal = "god.gold";
    k.trim = "god.gold";
    k.eye = "god.eye";
    k.head = HeadStyle::HERO;
    k.weapon = WeaponStyle::NONE;
    k.backStyle = BackStyle::NONE;
    k.legs = false;
    k.longSkirt = true;
    k.headR = 5.6f;
    return k;
}

Skel GoddessSkel(const Pose& p0) {
    Look k = GoddessLook();
    Pose p = p0;
    for (const char* n : {"bx", "by"})
        if (p.Has(n)) p.v[n] *= k.scale;
    Build b;
    b.thigh *= k.scale;
    b.shin *= k.scale;
    b.ankleUp *= k.scale;
    b.torso *= k.scale;
    b.neckToHead *= k.scale;
    b.upperArm *= k.scale;
    b.foreArm *= k.scale;
    b.shoulderDown *= k.scale;
    b.hipSpread *= k.scale;
    return Solve(b, p, kFeet, +1);
}

void DrawBody(Layers& L, const Palette& P, const Pose& p) {
    Skel s = GoddessSkel(p);
    float halo = p.G("halo");
    if (halo > 0) {
        Glow(L.fx, s.head, 26.f, WithAlpha(P.C("god.light"), 90), halo);
        Mask ring = Subtract(Ellipse(s.head + V2{-4, -4}, 24, 24), Ellipse(s.head + V2{-4, -4}, 21, 21));
        PaintFlat(L.body, ring, P.R("god.gold").c[2]);
    }
    DrawFigure(L, P, p, kFeet, +1, GoddessLook());
    // a violet gem at the breast
    V2 gem = Lerp(s.hip, s.neck, 0.7f);
    PaintFlat(L.body, Ellipse(gem, 3.5f, 3.5f), P.R("god.violet").c[2]);
    L.body.Set(static_cast<int>(gem.x) - 1, static_cast<int>(gem.y) - 1, P.R("god.violet").c[3]);
    if (p.G("hand") > 0) Glow(L.fx, s.handN, 16.f, WithAlpha(P.C("god.light"), 200), p.G("hand"));
    if (p.G("fhand") > 0) Glow(L.fx, s.handF, 16.f, WithAlpha(P.C("god.light"), 200), p.G("fhand"));
    float fade = p.G("fade");
    if (fade > 0) {
        Tint(L.body, P.R("god.violet").c[1], fade);
        for (Col& q : L.body.px)
            if (q.a) q.a = static_cast<std::uint8_t>(255 * (1.f - fade * 0.5f));
    }
}

// wings spread from between the shoulders, flapping over 8 frames, and the
// long hair flowing from the head, both behind the body
void DrawWings(Layers& L, const Palette& P, int f, V2 shoulder, V2 head) {
    Canvas& c = L.body;
    float ph = f / 8.f * 2.f * kPi;
    float flap = std::sin(ph) * 12.f;
    const Ramp& wing = P.R("god.wing");
    for (int side = -1; side <= 1; side += 2) {
        // three rows of feathers, longest at the back
        for (int row = 0; row < 3; ++row) {
            int n = 7 - row;
            for (int i = 0; i < n; ++i) {
                float t = float(i) / (n - 1);
                float a = 180.f - side * (40.f + t * 80.f - flap * (0.5f + t));  // from up-out to out-down
                float len = (150.f - row * 38.f) * (0.55f + 0.45f * std::sin(t * kPi * 0.85f + 0.3f));
                V2 base = shoulder + V2{side * (10.f + row * 4.f), 6.f + row * 6.f};
                V2 tip = base + Dir(a) * len;
                V2 mid = Lerp(base, tip, 0.55f);
                float ang = std::atan2(tip.y - base.y, tip.x - base.x) * 180.f / kPi;
                Paint(c, Ellipse(mid, len * 0.5f, 9.f - row * 1.5f, ang), wing, {row == 0 ? -1 : 0});
            }
        }
        // a gold bone along the leading edge
        V2 b0 = shoulder + V2{side * 8.f, 4.f};
        V2 b1 = b0 + Dir(180.f - side * (45.f - flap * 0.4f)) * 70.f;
        V2 b2 = b1 + Dir(180.f - side * (85.f - flap)) * 60.f;
        Paint(c, Union(Capsule(b0, b1, 4.f, 3.f), Capsule(b1, b2, 3.f, 1.5f)), P.R("god.gold"));
    }
    // hair: one long flowing mane down the back, rippling
    const Ramp& hair = P.R("god.hair");
    std::vector<V2> left, right;
    const int kN = 14;
    for (int k = 0; k <= kN; ++k) {
        float t = float(k) / kN;
        V2 spine = head + V2{-4.f - t * 26.f + std::sin(ph + t * 4.f) * 6.f * t, -10.f + t * 118.f};
        float w = 17.f - 8.f * t;
        left.push_back(spine + V2{-w, 0});
        right.push_back(spine + V2{w * 0.8f, 0});
    }
    std::vector<V2> mane = left;
    for (int k = kN; k >= 0; --k) mane.push_back(right[static_cast<size_t>(k)]);
    Mask m = Union(Poly(mane), Ellipse(head + V2{-3, -3}, 19, 19));
    Paint(c, m, hair, {0, true, 0.25f, 0.7f});
    // strands: darker lines along the flow
    for (int i = 0; i < 3; ++i) {
        V2 prev = head + V2{-8.f + i * 6.f, 4.f};
        for (int k = 1; k <= 8; ++k) {
            float t = k / 8.f;
            V2 q = head + V2{-8.f + i * 6.f - t * 26.f + std::sin(ph + t * 4.f) * 6.f * t, 4.f + t * 96.f};
            PaintFlat(c, Capsule(prev, q, 0.7f, 0.7f), hair.c[1]);
            prev = q;
        }
    }
    // glints drifting in the feathers
    Rng rng(static_cast<std::uint32_t>(300 + f));
    for (int i = 0; i < 10; ++i) {
        V2 q = shoulder + V2{rng.Range(-200, 200), rng.Range(-120, 60)};
        if (c.Opaque(static_cast<int>(q.x), static_cast<int>(q.y))) Star(L.fx, q, 3.f, P.C("fx.smearcore"), P.C("god.light"));
    }
}

// the energy whip: a lash from the hand sweeping out to the right
void DrawWhip(Layers& L, const Palette& P, int f, V2 hand) {
    if (f == 0 || f == 6) return;  // at rest the whip is not there
    const Ramp& beam = P.R("god.beam");
    // control shapes per frame: reach, droop, and how far above the hand it starts
    struct K {
        float reach, lift, curl;
    };
    const K keys[7] = {{0, 0, 0}, {120, -120, 1.0f}, {260, -60, 0.6f}, {400, 60, 0.1f}, {410, 90, -0.2f}, {220, 60, -0.6f}, {0, 0, 0}};
    const K& k = keys[f];
    std::vector<V2> pts;
    const int kSeg = 40;
    for (int i = 0; i <= kSeg; ++i) {
        float t = float(i) / kSeg;
        float x = hand.x + k.reach * t;
        float y = hand.y + k.lift * t + std::sin(t * kPi * 2.f + f) * 14.f * t + k.curl * 80.f * t * (1 - t);
        pts.push_back({x, y});
    }
    Mask lash = MakeMask(0, 0, 0, 0);
    for (int i = 0; i < kSeg; ++i) {
        float t = float(i) / kSeg;
        float r = 8.f - 5.5f * t;
        if (i % 3 == 0) Glow(L.fx, pts[static_cast<size_t>(i)], r * 3.5f, WithAlpha(P.R("god.violet").c[3], 90));
        lash = Union(lash, Capsule(pts[static_cast<size_t>(i)], pts[static_cast<size_t>(i) + 1], r, r - 0.1f));
    }
    Paint(L.body, lash, beam, {0, false, 0.4f, 0.8f});
    // the crack at the tip on the blow
    if (f == 3 || f == 4) Star(L.fx, pts.back(), 16.f, P.C("fx.smearcore"), P.R("god.violet").c[3], f * 20.f);
    if (f == 3) {
        // the lash's sweep
        for (int i = 4; i < kSeg; i += 2) {
            V2 q = pts[static_cast<size_t>(i)] + V2{0, 18.f};
            Glow(L.fx, q, 8.f, WithAlpha(P.R("god.beam").c[1], 60));
        }
    }
}

void DrawBeam(Layers& L, const Palette& P, int f) {
    const Ramp& beam = P.R("god.beam");
    float cx = kLw / 2.f;
    float thick[6] = {2.f, 9.f, 13.f, 11.f, 6.f, 2.f};
    float alpha[6] = {0.6f, 1.f, 1.f, 1.f, 0.7f, 0.35f};
    Rng rng(static_cast<std::uint32_t>(400 + f));
    Glow(L.fx, {cx, kLh - 10.f}, 60.f * alpha[f], WithAlpha(P.C("god.light"), 160));
    std::vector<V2> pts;
    for (int y = 0; y <= kLh - 4; y += 24) pts.push_back({cx + rng.Range(-16, 16), static_cast<float>(y)});
    pts.back() = {cx, static_cast<float>(kLh - 4)};
    // one mask per layer, so the joints of the zigzag do not blend twice
    Mask outer = MakeMask(0, 0, 0, 0), core = MakeMask(0, 0, 0, 0);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        Glow(L.fx, pts[i], thick[f] * 3.f, WithAlpha(beam.c[0], static_cast<std::uint8_t>(60 * alpha[f])));
        outer = Union(outer, Capsule(pts[i], pts[i + 1], thick[f], thick[f]));
        core = Union(core, Capsule(pts[i], pts[i + 1], thick[f] * 0.45f, thick[f] * 0.45f));
    }
    BlendMask(L.fx, outer, WithAlpha(beam.c[1], static_cast<std::uint8_t>(230 * alpha[f])));
    BlendMask(L.fx, core, WithAlpha(beam.c[3], static_cast<std::uint8_t>(255 * alpha[f])));
    // side forks
    for (int i = 0; i < 4 && f > 0 && f < 5; ++i) {
        size_t at = 2 + static_cast<size_t>(rng.Next() % (pts.size() - 4));
        V2 a = pts[at];
        V2 b = a + V2{rng.Range(-40, 40), rng.Range(14, 40)};
        BlendMask(L.fx, Capsule(a, b, 2.f, 0.8f), WithAlpha(beam.c[2], static_cast<std::uint8_t>(220 * alpha[f])));
    }
    // the strike's splash on the ground
    if (f >= 1 && f <= 4) Star(L.fx, {cx, kLh - 6.f}, 20.f + f * 4.f, P.C("fx.smearcore"), beam.c[1]);
}

void DrawOrb(Layers& L, const Palette& P, int f) {
    V2 c{kOw / 2.f, kOh / 2.f};
    float t = (f + 1) / 6.f;
    float r = 6.f + 26.f * t;
    Glow(L.fx, c, r * 1.5f, WithAlpha(P.C("god.light"), 150));
    Paint(L.body, Ellipse(c, r, r), P.R("god.beam"), {0, true, 0.3f, 0.7f});
    // a violet core and a gold ring round it
    PaintFlat(L.body, Ellipse(c + V2{2, 2}, r * 0.35f, r * 0.35f), P.R("god.violet").c[2]);
    Mask ring = Subtract(Ellipse(c, r + 5, r + 5), Ellipse(c, r + 3, r + 3));
    PaintFlat(L.body, ring, P.R("god.gold").c[2]);
    for (int k = 0; k < 4; ++k) {
        V2 q = c + Dir(45.f + k * 90.f) * (r + 4);
        PaintFlat(L.body, Ellipse(q, 2.5f, 2.5f), P.R("god.gold").c[3]);
    }
    PaintFlat(L.body, Ellipse(c + V2{-r * 0.4f, -r * 0.4f}, r * 0.15f, r * 0.12f), P.C("fx.smearcore"));
}

void DrawBand(Layers& L, const Palette& P, int f) {
    // the visible band: rows 1-67, centred on row 34 (the orbs' height)
    const Ramp& beam = P.R("god.beam");
    const float mid = 34.f;
    for (int x = 0; x < kVw; ++x) {
        float ripple = std::sin(x * 0.045f + f * kPi / 2.f) * 3.f + std::sin(x * 0.013f - f * kPi / 2.f) * 2.f;
        float half = 14.f + ripple;
        for (int y = 1; y < 68; ++y) {
            float d = std::abs(y + 0.5f - mid);
            Col col{};
            if (d < half * 0.35f) col = beam.c[3];
            else if (d < half * 0.7f) col = beam.c[2];
            else if (d < half) col = WithAlpha(beam.c[1], 230);
            else if (d < half + 12.f) col = WithAlpha(P.R("god.violet").c[3], static_cast<std::uint8_t>(120 - (d - half) * 9));
            if (col.a) L.fx.Set(x, y, col);
        }
    }
    Rng rng(static_cast<std::uint32_t>(500 + f));
    for (int i = 0; i < 40; ++i) {
        V2 q{rng.Range(0, kVw), mid + rng.Range(-16, 16)};
        Star(L.fx, q, rng.Range(2, 5), P.C("fx.smearcore"), beam.c[2]);
    }
}

}  // namespace

void MakeGoddess(const Ctx& ctx) {
    PoseSet ps = ctx.LoadPoses("goddess");
    const Palette& P = ctx.pal;
    const std::vector<std::string> order = {"IDLE", "ATTACK_LIGHTNING", "ATTACK_CREATE_SPARK", "ATTACK_TRIGGER_SPARK",
                                            "ATTACK_WHIP", "DEATH"};
    DrawFn draw = [&](Layers& L, const Pose& p, int) { DrawBody(L, P, p); };
    Canvas body = RenderRows(ctx, ps, order, kBw, kBh, draw);
    SavePng(body, ctx.out + "/Sprites/Enemies/Goddess/Body 518x347.png");
    std::vector<RowInfo> rows;
    for (const std::string& n : order) rows.push_back({ps.Get(n).frames, {{kBw * 0.45f, kBh * 0.4f, kBw * 0.1f, kBh * 0.5f}}, n});
    WriteContact(ctx, "Goddess-Body", body, kBw, kBh, rows, {kBw / 2.f, kBh / 2.f});

    Skel rest = GoddessSkel(ps.Get("IDLE").Sample(0));
    Skel whipPose = GoddessSkel(ps.Get("ATTACK_WHIP").Sample(3));
    auto grid = [&](const std::string& path, const std::string& contact, int fw, int fh, int frames, int cols, int rate,
                    const std::function<void(Layers&, int)>& fn, bool outline) {
        Clip c;
        c.frames = frames;
        c.rate = rate;
        c.keys.push_back({});
        DrawFn d = [&](Layers& L, const Pose& p, int) { fn(L, p.frame); };
        Canvas sheet = RenderGrid(ctx, c, fw, fh, cols, d, outline);
        SavePng(sheet, ctx.out + path);
        WriteContact(ctx, contact, sheet, fw, fh, {{frames, {}, "ANIM"}}, {fw / 2.f, fh / 2.f}, frames);
        return c;
    };
    V2 shoulder = Lerp(rest.shN, rest.shF, 0.5f);
    Clip wings = grid("/Sprites/Enemies/Goddess/wings hair 518x347.png", "Goddess-Wings", kBw, kBh, 8, 4, 10,
                      [&](Layers& L, int f) { DrawWings(L, P, f, shoulder, rest.head); }, true);
    // the whip frame is centred 40 world px (13.3 frame px) above the body's centre
    V2 hand = whipPose.handN + V2{(kPw - kBw) / 2.f, (kPh - kBh) / 2.f + 40.f / 3.f};
    const Clip& whipBody = ps.Get("ATTACK_WHIP");
    Clip whip = grid("/Sprites/Enemies/Goddess/Attack_Whip 838x372.png", "Goddess-Whip", kPw, kPh, whipBody.frames, 4,
                     whipBody.rate, [&](Layers& L, int f) { DrawWhip(L, P, f, hand); }, true);
    Clip beam = grid("/Sprites/FX/beam 211x388.png", "Goddess-Beam", kLw, kLh, 6, 3, 12,
                     [&](Layers& L, int f) { DrawBeam(L, P, f); }, false);
    Clip orb = grid("/Sprites/FX/orb 100x100.png", "Goddess-Orb", kOw, kOh, 6, 3, 10,
                    [&](Layers& L, int f) { DrawOrb(L, P, f); }, true);
    Clip band = grid("/Sprites/FX/VerticalLaser.png", "Goddess-Band", kVw, kVh, 4, 1, 12,
                     [&](Layers& L, int f) { DrawBand(L, P, f); }, false);

    if (!ctx.contact.empty()) {
        // how the layers sit together in the game: wings, body, whip (40 px up)
        Canvas comp(kPw * 2, kPh);
        auto cut = [](const Canvas& sheet, int fw, int fh, int col, int row) {
            Canvas f(fw, fh);
            for (int y = 0; y < fh; ++y)
                for (int x = 0; x < fw; ++x) f.Set(x, y, sheet.Get(col * fw + x, row * fh + y));
            return f;
        };
        Canvas wingsSheet = RenderGrid(ctx, wings, kBw, kBh, 4,
                                       [&](Layers& L, const Pose& p, int) { DrawWings(L, P, p.frame, shoulder, rest.head); }, true);
        Canvas whipSheet = RenderGrid(ctx, whip, kPw, kPh, 4, [&](Layers& L, const Pose& p, int) { DrawWhip(L, P, p.frame, hand); }, true);
        for (int panel = 0; panel < 2; ++panel) {
            int ox = panel * kPw;
            for (int y = 0; y < kPh; ++y)
                for (int x = 0; x < kPw; ++x) comp.Set(ox + x, y, ((x / 8 + y / 8) & 1) ? Col{60, 60, 80, 255} : Col{70, 70, 92, 255});
            int bx = ox + (kPw - kBw) / 2, by = static_cast<int>((kPh - kBh) / 2 + 40.f / 3.f);
            Canvas w = cut(wingsSheet, kBw, kBh, 0, 0);
            Canvas b = cut(body, kBw, kBh, panel == 0 ? 0 : 3, panel == 0 ? 0 : 4);
            for (int y = 0; y < kBh; ++y)
                for (int x = 0; x < kBw; ++x) {
                    if (panel == 0) comp.Blend(bx + x, by + y, w.Get(x, y));
                    comp.Blend(bx + x, by + y, b.Get(x, y));
                }
            if (panel == 1) {
                Canvas wp = cut(whipSheet, kPw, kPh, 3, 0);
                for (int y = 0; y < kPh; ++y)
                    for (int x = 0; x < kPw; ++x) comp.Blend(ox + x, y, wp.Get(x, y));
            }
        }
        SavePng(comp, ctx.contact + "/Goddess-Composite.png");
    }

    std::ostringstream o;
    o << "BODY :\nsize : (" << kBw << "," << kBh << ")\n\n";
    o << "IDLE | " << NbRate(ps.Get("IDLE")) << "\n";
    for (const char* n : {"ATTACK_LIGHTNING", "ATTACK_CREATE_SPARK", "ATTACK_TRIGGER_SPARK", "ATTACK_WHIP"})
        o << n << " | " << NbRate(ps.Get(n)) << " / DamageFrame : " << ps.Get(n).Extra("d") << "\n";
    o << "\n";
    auto section = [&](const char* title, int w, int h, const Clip& c) {
        o << title << " :\nsize : (" << w << "," << h << ")\nANIM | " << NbRate(c) << "\n\n";
    };
    section("WINGS", kBw, kBh, wings);
    section("WHIP", kPw, kPh, whip);
    section("LASER", kLw, kLh, beam);
    section("ORBES", kOw, kOh, orb);
    section("VERTICAL LASER", kVw, kVh, band);
    WriteText(ctx.out + "/Sprites/Enemies/Goddess/GoddessAnimData.txt", o.str());
}

}  // namespace art
