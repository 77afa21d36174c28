// Slimes (three looks on one layout), their two projectiles, and the Frog.
#include "chars.hpp"
#include "fxutil.hpp"

#include <sstream>

namespace art {

namespace {

constexpr int kSw = 40, kSh = 28;  // slime frame; hit box 0.7 fw x fh = 28 x 28
constexpr int kPw = 22, kPh = 22;  // projectile frame
const std::vector<std::string> kSlimeOrder = {"IDLE", "WALK", "ATTACK", "DEAD"};

struct SlimeLook {
    std::string body;
    bool skull = false;    // the necro slime carries a bone in its jelly
    bool bubbles = false;  // the city slime fizzes
};

void DrawSlime(Layers& L, const Palette& P, const Pose& p, const SlimeLook& k) {
    Canvas& c = L.body;
    const Ramp& body = P.R(k.body);
    float sx = p.G("sx", 1), sy = p.G("sy", 1), lean = p.G("lean"), hop = p.G("hop");
    float flat = p.G("flat"), fade = p.G("fade");
    float rx = 13.f * sx, ry = 12.5f * sy;
    float cx = kSw / 2.f, ground = static_cast<float>(kSh) - hop;
    // facing left: "forward" is -x
    V2 ctr{cx - lean * 0.5f, ground - ry * 0.92f};
    Mask blob = Ellipse(ctr, rx, ry);
    // the top leans forward: a second lobe shifted by the lean
    blob = Union(blob, Ellipse(ctr + V2{-lean, -ry * 0.25f}, rx * 0.78f, ry * 0.8f));
    blob = Subtract(blob, Rect(0, ground, kSw, 40));
    if (flat > 0) {
        // melting: a puddle spreads on the ground
        blob = Union(blob, Ellipse({cx, ground - 1.f}, 14.f + 5.f * flat, 2.f + 1.f * flat));
        blob = Subtract(blob, Rect(0, ground, kSw, 40));
    }
    Paint(c, blob, body, {0, true, 0.22f, 0.6f});
    // glossy highlight upper left and a rim of light at the bottom (translucency)
    V2 hl = ctr + V2{-rx * 0.35f, -ry * 0.45f};
    if (ry > 5) {
        PaintFlat(c, Ellipse(hl, std::max(1.2f, rx * 0.18f), std::max(1.f, ry * 0.14f), -30), P.C("slime.shine"));
        c.Set(static_cast<int>(hl.x + rx * 0.3f), static_cast<int>(hl.y - 0.5f), P.R(k.body).c[3]);
    }
    if (k.skull && ry > 6) {
        // a little skull floating in the jelly, behind the face
        V2 b = ctr + V2{rx * 0.45f, ry * 0.3f};
        Col bone = P.R("plant.tooth").c[1];
        PaintFlat(c, Ellipse(b, 2.6f, 2.2f), bone);
        PaintFlat(c, Rect(b.x - 1.5f, b.y + 1.5f, 3.f, 1.5f), bone);
        c.Set(static_cast<int>(b.x - 1), static_cast<int>(b.y), P.R(k.body).c[0]);
        c.Set(static_cast<int>(b.x + 1), static_cast<int>(b.y), P.R(k.body).c[0]);
    }
    if (k.bubbles && ry > 6) {
        int fr = p.frame;
        for (int i = 0; i < 3; ++i) {
            V2 q = ctr + V2{-4.f + i * 4.5f, ry * 0.5f - ((fr * 2 + i * 5) % 9)};
            c.Set(static_cast<int>(q.x), static_cast<int>(q.y), body.c[3]);
        }
    }
    // face: eye and mouth on the front (left) side
    if (ry > 5) {
        V2 eye = ctr + V2{-rx * 0.42f - lean * 0.6f, -ry * 0.22f};
        bool blink = p.G("blink") > 0.5f;
        if (!blink) {
            PaintFlat(c, Ellipse(eye, 2.6f, 3.0f), P.C("slime.shine"));
            PaintFlat(c, Ellipse(eye + V2{-0.8f, 0.5f}, 1.3f, 1.8f), P.C("slime.eye"));
            c.Set(static_cast<int>(eye.x - 1.f), static_cast<int>(eye.y - 0.5f), P.C("slime.shine"));
        } else {
            PaintFlat(c, Capsule(eye - V2{2, -0.5f}, eye + V2{2, 0.5f}, 0.6f, 0.6f), P.C("slime.eye"));
        }
        V2 eye2 = eye + V2{6.f, -0.5f};
        if (!blink) {
            PaintFlat(c, Ellipse(eye2, 2.0f, 2.6f), P.C("slime.shine"));
            PaintFlat(c, Ellipse(eye2 + V2{-0.8f, 0.5f}, 1.0f, 1.5f), P.C("slime.eye"));
        }
        float m = p.G("mouth");
        V2 mouth = ctr + V2{-rx * 0.55f - lean * 0.4f, ry * 0.3f};
        if (m > 0.05f)
            PaintFlat(c, Ellipse(mouth, 1.5f + 2.f * m, 0.8f + 2.2f * m), body.c[0]);
        else
            PaintFlat(c, Capsule(mouth - V2{1.5f, 0}, mouth + V2{1.5f, 0.5f}, 0.5f, 0.5f), body.c[0]);
    }
    if (p.G("tint") > 0) Tint(c, P.C("hero.flash"), p.G("tint"));
    if (fade > 0)
        for (Col& q : c.px)
            if (q.a) q.a = static_cast<std::uint8_t>(255 * (1.f - fade * 0.55f));
    if (p.G("spit") > 0.5f) {
        V2 mz{p.G("mx"), p.G("my")};
        Glow(L.fx, mz, 4.5f, WithAlpha(body.c[3], 220));
    }
}

void DrawProjectile(Layers& L, const Palette& P, int f, const std::string& ramp) {
    Canvas& c = L.body;
    const Ramp& r = P.R(ramp);
    V2 ctr{11.f, 11.f};
    if (f == 0) {
        // a drop flying upward: round head on top, tail trailing below
        Mask drop = Union(Ellipse(ctr + V2{0, -2.f}, 4.2f, 4.5f),
                          Poly({ctr + V2{-3.6f, -0.5f}, ctr + V2{3.6f, -0.5f}, ctr + V2{0.5f, 9.f}}));
        Paint(c, drop, r, {0, true, 0.3f, 0.65f});
        c.Set(10, 7, r.c[3]);
        c.Set(9, 8, P.C("slime.shine"));
        Glow(L.fx, ctr + V2{0, -2}, 7, WithAlpha(r.c[2], 90));
        return;
    }
    // splash: a burst of droplets that spreads and fades
    float t = f / 5.f;
    Rng rng(77);
    int n = 9;
    for (int i = 0; i < n; ++i) {
        float a = i * 360.f / n + rng.Range(-12, 12);
        float d = 2.f + t * 8.5f + rng.Range(-1, 1);
        float rr = std::max(0.6f, 2.4f - t * 1.8f + rng.Range(-0.3f, 0.3f));
        V2 q = ctr + Dir(a) * d;
        Paint(c, Ellipse(q, rr, rr), r, {0, false});
    }
    if (f <= 2) Paint(c, Ellipse(ctr, 4.5f - f * 1.2f, 3.5f - f), r, {0, false});
    if (f >= 3)
        for (Col& q : c.px)
            if (q.a) q.a = static_cast<std::uint8_t>(255 - (f - 2) * 50);
}

void DrawFrog(Layers& L, const Palette& P, const Pose& p) {
    Canvas& c = L.body;
    const Ramp& skin = P.R("frog.skin");
    const Ramp& belly = P.R("frog.belly");
    float crouch = p.G("crouch"), leap = p.G("leap"), flip = p.G("flip"), throat = p.G("throat");
    float g = 48.f;
    // facing left: forward = -x. Body about 35 x 25 on the bottom centre.
    Canvas tmp(64, 48);
    Canvas& d = flip > 0 ? tmp : c;
    float cx = 32.f;
    if (leap > 0.5f) {
        // in the air: `tilt` turns the body (negative nose up at take-off,
        // positive nose down on the way down) and `tuck` folds the long
        // trailing hind legs under it at the top of the jump
        const float tilt = p.G("tilt", -22.f), tuck = p.G("tuck", 0.f);
        V2 b{cx - 4, g - 14 + tuck * 2.f};
        const float turn = Rad(-(tilt + 22.f));  // the offsets below are drawn for a -22 degree body
        auto at = [&](V2 v) { return b + V2{v.x * std::cos(turn) - v.y * std::sin(turn), v.x * std::sin(turn) + v.y * std::cos(turn)}; };
        auto leg = [&](V2 trail, V2 folded) { return at(trail + (folded - trail) * tuck); };
        Paint(d, Capsule(at({6, 3}), leg({17, 10}, {12, 9}), 3.2f, 2.6f), skin, {-1});        // far thigh
        Paint(d, Capsule(leg({17, 10}, {12, 9}), leg({24, 15}, {6, 11}), 2.4f, 2.0f), skin, {-1});
        Paint(d, Ellipse(b, 14.f, 8.f, tilt), skin);
        Paint(d, Ellipse(at({-3, 4}), 9.f, 4.f, tilt), belly, {0, false});
        Paint(d, Capsule(at({7, 2}), leg({19, 8}, {14, 8}), 3.6f, 3.0f), skin);               // near thigh
        Paint(d, Capsule(leg({19, 8}, {14, 8}), leg({27, 12}, {8, 10}), 2.6f, 2.2f), skin);
        Paint(d, Ellipse(leg({28, 13}, {7, 11}), 3.2f, 1.6f, tilt + 2.f), skin);
        // arms reach ahead, and down toward the ground once it falls
        const V2 hand = tilt > 0.f ? V2{-14, 8} : V2{-16, 0};
        Paint(d, Capsule(at({-9, 4}), at(hand), 2.0f, 1.6f), skin);
        Paint(d, Ellipse(at({-9, -8}), 3.6f, 3.6f), skin);                                      // eye bump
        PaintFlat(d, Ellipse(at({-10, -8.5f}), 2.f, 2.f), P.C("frog.eye"));
        PaintFlat(d, Capsule(at({-10.5f, -9}), at({-10.5f, -8}), 0.5f, 0.5f), P.C("slime.eye"));
        return;
    }
    float lift = crouch * 1.5f;
    V2 b{cx + 2, g - 10.f + lift};
    // far hind leg, body, belly, near hind leg folded, front legs, head and eyes
    Paint(d, Ellipse(b + V2{9, 3}, 7.f, 5.f), skin, {-1});
    Paint(d, Ellipse(b + V2{-2, 8 - lift}, 5.f, 2.f), skin, {-1});
    Mask body = Union(Ellipse(b, 15.f, 9.5f - lift * 0.4f), Ellipse(b + V2{-9, -3}, 9.f, 7.f));
    body = Subtract(body, Rect(0, g, 64, 10));
    Paint(d, body, skin);
    Paint(d, Ellipse(b + V2{-8, 4}, 8.f + throat * 1.5f, 4.f + throat * 2.f), belly, {0, false});
    // spots on the back
    PaintFlat(d, Ellipse(b + V2{2, -6}, 1.8f, 1.2f), skin.c[1]);
    PaintFlat(d, Ellipse(b + V2{8, -4}, 1.4f, 1.0f), skin.c[1]);
    PaintFlat(d, Ellipse(b + V2{-3, -8}, 1.2f, 0.9f), skin.c[1]);
    Mask thigh = Ellipse(b + V2{8, 1}, 8.f, 6.f, 10);
    thigh = Subtract(thigh, Rect(0, g, 64, 10));
    Paint(d, thigh, skin);
    Paint(d, Ellipse(b + V2{4, 9.f - lift}, 7.f, 1.8f), skin);  // near foot
    Paint(d, Capsule(b + V2{-11, 3}, b + V2{-13, 9.f - lift}, 1.8f, 1.6f), skin);
    Paint(d, Ellipse(b + V2{-14.5f, 9.2f - lift}, 2.8f, 1.3f), skin);
    // eyes on top of the head
    for (int i = 0; i < 2; ++i) {
        V2 e = b + V2{-11.f + i * 5.f, -9.5f + lift * 0.3f};
        Paint(d, Ellipse(e, 3.4f, 3.4f), skin, {i == 1 ? -1 : 0});
        if (p.G("blink") > 0.5f) {
            PaintFlat(d, Capsule(e - V2{2, 0}, e + V2{2, 0}, 0.6f, 0.6f), skin.c[0]);
        } else {
            PaintFlat(d, Ellipse(e + V2{-0.5f, 0}, 2.2f, 2.2f), P.C("frog.eye"));
            PaintFlat(d, Capsule(e + V2{-1.5f, -0.8f}, e + V2{-1.5f, 0.8f}, 0.6f, 0.6f), P.C("slime.eye"));
        }
    }
    // mouth line
    PaintFlat(d, Capsule(b + V2{-17, 0}, b + V2{-9, 1.5f}, 0.5f, 0.5f), skin.c[0]);
    if (p.G("tint") > 0) Tint(d, P.C("hero.flash"), p.G("tint"));
    if (flip > 0) {
        // rolling onto its back: turn the drawing about its middle, then settle
        float a = Rad(180.f * flip);
        float cs = std::cos(a), sn = std::sin(a);
        V2 pc{32.f, g - 10.f};
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                float dx = x + 0.5f - pc.x, dy = y + 0.5f - pc.y;
                float sx = cs * dx + sn * dy + pc.x, sy = -sn * dx + cs * dy + pc.y;
                Col q = tmp.Get(static_cast<int>(std::floor(sx)), static_cast<int>(std::floor(sy)));
                int oy = y + static_cast<int>(flip * 1.f);
                if (q.a && oy < 48) c.Set(x, oy, q);
            }
        if (flip >= 1)
            for (int x = 20; x < 44; x += 5) c.Set(x, 47, skin.c[0]);
    }
}

}  // namespace

void MakeSlimes(const Ctx& ctx) {
    PoseSet ps = ctx.LoadPoses("slime");
    int mx = ps.H("mx"), my = ps.H("my");
    const std::vector<std::pair<std::string, SlimeLook>> looks = {
        {"Slime SpriteSheet", {"slime.green", false, false}},
        {"NecroSlime SpriteSheet", {"slime.necro", true, false}},
        {"BlueSlime SpriteSheet", {"slime.blue", false, true}},
    };
    for (const auto& [name, lookEntry] : looks) {
        const SlimeLook& look = lookEntry;  // clang 14 cannot capture a structured binding in a lambda
        DrawFn draw = [&](Layers& L, const Pose& p, int) {
            Pose q = p;
            q.v["mx"] = static_cast<float>(mx);
            q.v["my"] = static_cast<float>(my);
            DrawSlime(L, ctx.pal, q, look);
        };
        Canvas sheet = RenderRows(ctx, ps, kSlimeOrder, kSw, kSh, draw);
        SavePng(sheet, ctx.out + "/Sprites/Enemies/Slime/" + name + ".png");
        std::vector<RowInfo> rows;
        for (const std::string& n : kSlimeOrder)
            rows.push_back({ps.Get(n).frames, {{kSw * 0.15f, 0, kSw * 0.7f, static_cast<float>(kSh)}, {mx - 0.5f, my - 0.5f, 1, 1}}, n});
        WriteContact(ctx, name, sheet, kSw, kSh, rows, {kSw / 2.f, static_cast<float>(kSh)});
    }
    std::ostringstream o;
    o << "size : (" << kSw << "," << kSh << ")\n";
    // no line break before the muzzle line: the pattern after "(%d,%d)" may
    // start with its literal, and white space in a pattern also matches none
    o << "first Frame Position : (0,0)";
    o << "projectile position : (" << mx << "," << my << ")\n";
    for (const std::string& n : kSlimeOrder) {
        const Clip& c = ps.Get(n);
        o << n << " | " << NbRate(c);
        if (n == "ATTACK") o << " / Damage Frame : " << c.Extra("d");
        o << "\n";
    }
    WriteText(ctx.out + "/Sprites/Enemies/Slime/SlimeAnimData.txt", o.str());

    // projectiles: 6 frames of 22 x 22 in one row, frame 0 the drop in flight
    for (const auto& [name, ramp] : std::vector<std::pair<std::string, std::string>>{
             {"Slime-Projectile-SpriteSheet", "slime.spitg"}, {"BlueSlime-Projectile-SpriteSheet", "slime.spitb"}}) {
        Canvas sheet(6 * kPw, kPh);
        for (int f = 0; f < 6; ++f) {
            Layers L{Canvas(kPw, kPh), Canvas(kPw, kPh)};
            DrawProjectile(L, ctx.pal, f, ramp);
            if (f < 3) Outline(L.body, ctx.outline);
            for (int y = 0; y < kPh; ++y)
                for (int x = 0; x < kPw; ++x) L.body.Blend(x, y, L.fx.Get(x, y));
            sheet.Blit(L.body, f * kPw, 0);
        }
        SavePng(sheet, ctx.out + "/Sprites/Enemies/Slime/" + name + ".png");
        WriteContact(ctx, name, sheet, kPw, kPh, {{6, {{6, 6, 10, 10}}, "FLIGHT_AND_SPLASH"}}, {11, 11});
    }
}

void MakeFrog(const Ctx& ctx) {
    PoseSet ps = ctx.LoadPoses("frog");
    const std::vector<std::string> order = {"IDLE", "JUMP", "DEAD"};
    DrawFn draw = [&](Layers& L, const Pose& p, int) { DrawFrog(L, ctx.pal, p); };
    Canvas sheet = RenderRows(ctx, ps, order, 64, 48, draw);
    SavePng(sheet, ctx.out + "/Sprites/Enemies/frog.png");
    std::vector<RowInfo> rows;
    for (const std::string& n : order) rows.push_back({ps.Get(n).frames, {{32 - 17.5f, 48 - 25.f, 35, 25}}, n});
    WriteContact(ctx, "frog", sheet, 64, 48, rows, {32, 48});
}

}  // namespace art
