// The Nomad, the King, the Flying Knight with its sword, and the blacksmith:
// all dressed variants of the shared puppet.
#include "chars.hpp"
#include "figure.hpp"
#include "fxutil.hpp"

#include <sstream>

namespace art {

namespace {

// Turns pose clips into sheets for four dressed characters and a separate flying sword. The Make
// functions share one path: load the poses, fill a Look, let RenderRows call a lambda that paints
// one frame, then save the sheet and write a contact sheet from the same clip order. All but the
// blacksmith's also write a text file with frame rates and key frames taken from the clips. The
// sword bypasses DrawFigure and is painted from simple shapes, and the blacksmith solves one pose
// beforehand to learn where his anvil must stand.
std::string Header(int fw, int fh) {
    return "size : (" + std::to_string(fw) + "," + std::to_string(fh) + ")\nfirst Frame Position : (0,0)\n";
}

}  // namespace

// ---------------------------------------------------------------- Nomad
void MakeNomad(const Ctx& ctx) {
    constexpr int kFw = 128, kFh = 112;
    PoseSet ps = ctx.LoadPoses("nomad");
    Look k;
    k.scale = 0.97f;
    k.skin = "nomad.skin";
    k.hair = "nomad.wrap";
    k.top = "nomad.cloth";
    k.pants = "nomad.leather";
    k.boot = "nomad.leather";
    k.glove = "nomad.leather";
    k.belt = "nomad.wrap";
    k.shoulder = "nomad.leather";
    k.back = "nomad.wrap";
    k.metal = "nomad.blade";
    k.trim = "hero.gold";
    k.eye = "hero.eye";
    k.head = HeadStyle::WRAP;
    k.smearEdge = "fx.nomadsmear";  // the scimitar leaves a thin golden line
    k.smearBand = 0.45f;
    k.weapon = WeaponStyle::SCIMITAR;
    k.backStyle = BackStyle::SCARF;
    k.blade = 27.f;
    k.longSkirt = true;
    // Row order of the sheet, and also the clip names used for the text lines and the contact
    // boxes, so one edit here moves all of them together.
    const std::vector<std::string> order = {"IDLE", "WALK", "LIGHT_ATTACK", "HEAVY_ATTACK", "ESCAPE_DASH", "RUSH_DASH", "DEAD"};
    // The lambda captures by reference, so it must not outlive this function; RenderRows uses it
    // while ps, k and ctx are still alive.
    DrawFn draw = [&](Layers& L, const Pose& p, int) {
        DrawFigure(L, ctx.pal, p, {kFw / 2.f, static_cast<float>(kFh)}, +1, k);
    };
    Canvas sheet = RenderRows(ctx, ps, order, kFw, kFh, draw);
    SavePng(sheet, ctx.out + "/Sprites/Enemies/Nomad.png");
    std::ostringstream o;
    o << Header(kFw, kFh);
    for (const std::string& n : order) {
        const Clip& c = ps.Get(n);
        o << n << " | " << NbRate(c);
        // The attacks keep their key frame under "d" and the dashes under "k", so a new clip needs
        // its name in the matching test as well as the value in the pose file.
        if (n == "LIGHT_ATTACK" || n == "HEAVY_ATTACK") o << " / Damage Frame : " << c.Extra("d");
        if (n == "ESCAPE_DASH" || n == "RUSH_DASH") o << " / Dash Frame : " << c.Extra("k");
        o << "\n";
    }
    WriteText(ctx.out + "/Sprites/Enemies/NomadAnimData.txt", o.str());
    std::vector<RowInfo> rows;
    for (const std::string& n : order) {
        // The first box is the body: x 51.2 to 76.8 and y 56 to 112, centred on the feet at x 64.
        RowInfo r{ps.Get(n).frames, {{kFw * 0.4f, kFh * 0.5f, kFw * 0.2f, kFh * 0.5f}}, n};
        // Attack boxes start at the centre line and reach the right edge, the side he faces. The
        // light one covers the lower half, the heavy one the full height.
        if (n == "LIGHT_ATTACK") r.boxes.push_back({kFw * 0.5f, kFh * 0.5f, kFw * 0.5f, kFh * 0.5f});
        if (n == "HEAVY_ATTACK") r.boxes.push_back({kFw * 0.5f, 0, kFw * 0.5f, static_cast<float>(kFh)});
        rows.push_back(r);
    }
    WriteContact(ctx, "Nomad", sheet, kFw, kFh, rows, {kFw / 2.f, static_cast<float>(kFh)});
}

// ---------------------------------------------------------------- King
// His bones at this scale make his body about 104 px tall in his 144-px frame, so
// drawn at the game's x3 he stands over 1.8 times the hero (57 px, x3) and
// reads as a boss in his fitted arena view. Only the picture grows: his hit
// and attack boxes are fractions of the frame, which keeps its size.
constexpr float kKingBoneScale = 1.86f;

void MakeKing(const Ctx& ctx) {
    constexpr int kFw = 192, kFh = 144;
    PoseSet ps = ctx.LoadPoses("king");
    Look k;
    k.scale = kKingBoneScale;
    k.bulk = 1.45f;
    k.skin = "king.skin";
    k.hair = "king.beard";
    k.top = "king.armor";
    k.pants = "king.armor";
    k.boot = "king.armor";
    k.glove = "king.armor";
    k.belt = "king.gold";
    k.shoulder = "king.gold";
    k.back = "king.cape";
    k.metal = "king.blade";
    k.trim = "king.gold";
    k.eye = "king.eye";
    k.head = HeadStyle::KING;
    k.smearCore = "fx.kingcore";  // the greatsword's crimson, heavy crescent
    k.smearEdge = "fx.kingsmear";
    k.smearBand = 1.4f;
    k.smear = SmearStyle::CLEAVE;
    k.weapon = WeaponStyle::GREATSWORD;
    k.backStyle = BackStyle::CAPE;
    k.blade = 30.f;  // shorter at his larger scale, so the raised sword stays inside the frame
    k.twoHanded = true;
    k.longSkirt = true;
    k.headR = 6.4f;
    const std::vector<std::string> order = {"IDLE", "WALK", "ATTACK", "DASH_ATTACK", "JUMP_ATTACK", "DEAD"};
    DrawFn draw = [&](Layers& L, const Pose& p, int) {
        // The -1 turns him to the left, unlike the other figures here, and his ATTACK box below
        // leans to that side too.
        DrawFigure(L, ctx.pal, p, {kFw / 2.f, static_cast<float>(kFh)}, -1, k);
    };
    Canvas sheet = RenderRows(ctx, ps, order, kFw, kFh, draw);
    SavePng(sheet, ctx.out + "/Sprites/Enemies/Boss/King.png");
    std::ostringstream o;
    // Written out by hand because this header ends with a blank line, while Header stops after a
    // single newline.
    o << "size : (" << kFw << "," << kFh << ")\nfirst Frame Position : (0,0)\n\n";
    const Clip& atk = ps.Get("ATTACK");
    const Clip& dash = ps.Get("DASH_ATTACK");
    const Clip& jump = ps.Get("JUMP_ATTACK");
    o << "IDLE | " << NbRate(ps.Get("IDLE")) << "\n";
    o << "WALK | " << NbRate(ps.Get("WALK")) << "\n";
    o << "ATTACK | " << NbRate(atk) << " / Damage Frame : " << atk.Extra("d") << "\n";
    // The dash frame comes from "d" here, whereas the Nomad's dashes keep theirs under "k".
    o << "DASH ATTACK | " << NbRate(dash) << " / Dash Frame : " << dash.Extra("d") << "\n";
    // This clip carries three key frames of its own: "jump", "fall" and "d" for the damage.
    o << "JUMP ATTACK | " << NbRate(jump) << " / Jump Frame : " << jump.Extra("jump") << " / Fall Frame "
      << jump.Extra("fall") << " / Damage Frame : " << jump.Extra("d") << "\n";
    o << "DEAD | " << NbRate(ps.Get("DEAD")) << "\n";
    WriteText(ctx.out + "/Sprites/Enemies/Boss/KingAnimData.txt", o.str());
    std::vector<RowInfo> rows;
    for (const std::string& n : order) {
        // Body box of x 80 to 112 and y 76.8 to 144. The top is one minus the same 1.4/3 used for
        // the height, so the box ends exactly at the feet; change both together.
        RowInfo r{ps.Get(n).frames, {{kFw * 5.f / 12.f, kFh * (1 - 1.4f / 3), kFw / 6.f, kFh * 1.4f / 3}}, n};
        // Spans x 19.2 to 115.2 over the full height, so most of it lies left of the centre at 96.
        if (n == "ATTACK") r.boxes.push_back({kFw * 0.1f, 0, kFw * 0.5f, static_cast<float>(kFh)});
        if (n == "DASH_ATTACK") r.boxes.push_back({kFw * 0.4f, kFh * 0.6f, kFw * 0.2f, kFh * 0.4f});
        // Reaches equally far to both sides of the centre, x 38.4 to 153.6, over the full height.
        if (n == "JUMP_ATTACK") r.boxes.push_back({kFw * 0.2f, 0, kFw * 0.6f, static_cast<float>(kFh)});
        rows.push_back(r);
    }
    WriteContact(ctx, "King", sheet, kFw, kFh, rows, {kFw / 2.f, static_cast<float>(kFh)});
}

// ---------------------------------------------------------------- Flying Knight
namespace {

// Paints the sword from the hilt up, steel into the body layer and light into fx. The steel has to
// come first: the afterimages and streaks further down test the body layer for opaque pixels so
// that they stay off the blade.
void DrawKnightSword(Layers& L, const Palette& P, const Pose& p, int sw, int sh) {
    Canvas& c = L.body;
    float tilt = p.G("tilt"), glow = p.G("glow");
    // The hilt sits one pixel above the bottom edge. In a 32 x 56 frame it is at (16, 55), and
    // with no tilt the guard lies at y 47 and the tip at y 1.
    V2 hilt{sw / 2.f, sh - 1.f};
    float a = 180.f + tilt;  // upright
    // The whole sword is laid out along d and across n, so a tilt turns all its parts together
    // about the hilt.
    V2 d = Dir(a), n = Perp(d);
    float len = sh - 2.f;
    V2 guard = hilt + d * 8.f;
    V2 tip = hilt + d * len;
    const Ramp& blade = P.R("knight.blade");
    const Ramp& trim = P.R("knight.trim");
    if (glow > 0) Glow(L.fx, Lerp(guard, tip, 0.5f), 14.f, WithAlpha(P.C("knight.glow"), 70), glow);
    PaintFlat(c, Ellipse(hilt - d * 0.5f, 2.2f, 2.2f), trim.c[2]);
    Paint(c, Capsule(hilt, guard, 1.4f, 1.4f), P.R("knight.cloth"), {0, false});
    // Five corners: the edges narrow from 3.6 to 3.2 px either side, then close to the point. The
    // shoulders are measured from the guard but the tip from the hilt, 8 px lower, so for a 54 px
    // sword the point takes up the last 6 px, not 14.
    Mask bl = Poly({guard + n * 3.6f, guard + d * (len - 14) + n * 3.2f, tip, guard + d * (len - 14) - n * 3.2f,
                    guard - n * 3.6f});
    Paint(c, bl, blade, {0, true, 0.45f, 0.8f});
    PaintFlat(c, Capsule(guard + d * 3.f, guard + d * (len - 18), 0.6f, 0.6f), P.C("knight.glow"));
    // Painted after the blade so that the crossguard and its boss cover the blade's lower end.
    Paint(c, Union(Capsule(guard + n * 9.f, guard - n * 9.f, 1.6f, 1.6f), Ellipse(guard, 3.f, 3.f)), trim, {0, false});
    PaintFlat(c, Ellipse(guard, 1.2f, 1.2f), P.C("knight.glow"));
    if (p.G("sm") > 0.5f) {
        // afterimages of the blade along the cut (an arc would leave the narrow frame)
        for (int i = 1; i <= 3; ++i) {
            // The ghosts trail from near the end angle sm1 back to halfway towards the start sm0.
            // With sm0 at -60 and sm1 at 0 they stand at -10, -20 and -30 degrees from upright.
            float a = 180.f + p.G("sm1") + (p.G("sm0") - p.G("sm1")) * (i / 3.f) * 0.5f;
            V2 dd = Dir(a), nn = Perp(dd);
            V2 g0 = hilt + dd * 8.f, t0 = hilt + dd * len;
            Mask ghost = Poly({g0 + nn * 3.f, t0, g0 - nn * 3.f});
            // The further back the ghost, the fainter it is: alpha 110, 70, then 30.
            Col gc = WithAlpha(P.C("knight.glow"), static_cast<std::uint8_t>(150 - i * 40));
            for (int y = ghost.y0; y < ghost.y0 + ghost.h; ++y)
                for (int x = ghost.x0; x < ghost.x0 + ghost.w; ++x)
                    if (ghost.At(x, y) && !c.Opaque(x, y)) L.fx.Blend(x, y, gc);  // behind the blade
        }
        // the cut comes down: speed lines stream straight up from the blade's
        // edges to the frame's top, brightest where they leave the steel
        constexpr int kStreaks = 5;
        constexpr float kStreakSpan = 7.f;  // px either side of the blade's middle
        for (int i = 0; i < kStreaks; ++i) {
            // u runs -1, -0.5, 0, 0.5, 1, which puts the streaks up to 7 px to either side of the
            // blade's middle.
            float u = -1.f + 2.f * i / (kStreaks - 1);
            // The middle streak starts halfway from guard to tip and the outer ones at 0.35, so on
            // an upright blade they begin at about y 24 and y 31.
            V2 from = Lerp(guard, tip, 0.35f + 0.15f * (1.f - std::abs(u))) + n * (kStreakSpan * u);
            // Floor, not a bare cast: a cast would round -0.5 up to column 0 and pull a streak
            // from outside the frame onto its edge.
            int x = static_cast<int>(std::floor(from.x));
            int top = static_cast<int>(from.y);
            for (int y = top; y >= 0; --y) {
                // The max keeps the division valid when the streak starts on row 0; a start above
                // the frame never enters the loop.
                float t = static_cast<float>(top - y) / std::max(1, top);  // 0 at the blade .. 1 at the top
                if (!c.Opaque(x, y))
                    L.fx.Blend(x, y, WithAlpha(P.C("fx.knightsmear"), static_cast<std::uint8_t>(200 * (1.f - t))));
            }
        }
    }
}

}  // namespace

void MakeKnight(const Ctx& ctx) {
    // Knight and sword have different widths but share one height, so kSh follows kKh.
    constexpr int kKw = 48, kKh = 56, kSw = 32, kSh = kKh;
    PoseSet ps = ctx.LoadPoses("knight");
    Look k;
    k.scale = 1.05f;
    k.bulk = 1.3f;
    k.skin = "knight.armor";
    k.hair = "knight.armor";
    k.top = "knight.armor";
    k.pants = "knight.armor";
    k.boot = "knight.armor";
    k.glove = "knight.armor";
    k.belt = "knight.trim";
    k.shoulder = "knight.trim";
    k.back = "knight.cloth";
    k.metal = "knight.blade";
    k.trim = "knight.trim";
    k.eye = "knight.glow";
    k.head = HeadStyle::HELM;
    k.smearEdge = "fx.knightsmear";  // a ghostly violet sweep
    // The sword is drawn by DrawKnightSword into a sheet of its own, so the figure holds nothing.
    k.weapon = WeaponStyle::NONE;
    k.backStyle = BackStyle::NONE;
    k.legs = false;
    const std::vector<std::string> order = {"IDLE", "DEATH", "REVIVE"};
    DrawFn draw = [&](Layers& L, const Pose& p, int) {
        DrawFigure(L, ctx.pal, p, {kKw / 2.f, static_cast<float>(kKh)}, +1, k);
        // the spirit inside the armour: a faint glow at the chest while it lives
        if (p.G("tint") < 0.01f && p.G("rot") < 1.f) Glow(L.fx, {kKw / 2.f + 1, kKh - 28.f}, 7, WithAlpha(ctx.pal.C("knight.glow"), 60));
    };
    Canvas knight = RenderRows(ctx, ps, order, kKw, kKh, draw);
    SavePng(knight, ctx.out + "/Sprites/Enemies/Flying Knight/GladiatorSpriteSheet.png");
    // These clips come from the same pose set as the armour's, but fill a second sheet with its
    // own frame size.
    const std::vector<std::string> sorder = {"SWORD_STATIC", "SWORD_ATTACK"};
    DrawFn sdraw = [&](Layers& L, const Pose& p, int) { DrawKnightSword(L, ctx.pal, p, kSw, kSh); };
    Canvas sword = RenderRows(ctx, ps, sorder, kSw, kSh, sdraw);
    SavePng(sword, ctx.out + "/Sprites/Enemies/Flying Knight/SwordSpriteSheet.png");

    const Clip& atk = ps.Get("SWORD_ATTACK");
    std::ostringstream o;
    // One text file describes both sheets, so each section opens with its own size line.
    o << "KNIGHT :\n" << Header(kKw, kKh);
    o << "IDLE | " << NbRate(ps.Get("IDLE")) << "\n";
    o << "DEATH | " << NbRate(ps.Get("DEATH")) << "\n";
    o << "REVIVE | " << NbRate(ps.Get("REVIVE")) << "\n";
    o << "SWORD :\n" << Header(kSw, kSh);
    o << "STATIC | " << NbRate(ps.Get("SWORD_STATIC")) << "\n";
    // The sword's attack has two damage frames, "d1" and "d2", where the other attacks have a
    // single "d".
    o << "ATTACK | " << NbRate(atk) << " / DamageFrame : " << atk.Extra("d1") << " /Damage Frame " << atk.Extra("d2")
      << "\n";
    WriteText(ctx.out + "/Sprites/Enemies/Flying Knight/FlyingKnightAnimData.txt", o.str());

    std::vector<RowInfo> rows;
    for (const std::string& n : order)
        rows.push_back({ps.Get(n).frames, {{kKw * 0.15f, kKh * 0.2f, kKw * 0.7f, kKh * 0.8f}}, n});
    WriteContact(ctx, "FlyingKnight", knight, kKw, kKh, rows, {kKw / 2.f, static_cast<float>(kKh)});
    std::vector<RowInfo> srows;
    // The sword's box is the middle third of the frame over its full height, about x 10.7 to 21.3.
    for (const std::string& n : sorder) srows.push_back({ps.Get(n).frames, {{kSw / 3.f, 0, kSw / 3.f, static_cast<float>(kSh)}}, n});
    WriteContact(ctx, "FlyingKnightSword", sword, kSw, kSh, srows, {kSw / 2.f, static_cast<float>(kSh)});
}

// ---------------------------------------------------------------- blacksmith
void MakeBlacksmith(const Ctx& ctx) {
    constexpr int kFw = 123, kFh = 129;
    PoseSet ps = ctx.LoadPoses("smith");
    Look k;
    k.scale = 1.3f;
    k.bulk = 1.45f;
    k.skin = "smith.skin";
    k.hair = "smith.beard";
    k.top = "smith.shirt";
    k.pants = "smith.apron";
    k.boot = "smith.apron";
    k.glove = "smith.skin";
    k.belt = "smith.apron";
    k.shoulder = "smith.skin";
    k.back = "smith.apron";
    k.metal = "smith.metal";
    k.trim = "smith.metal";
    k.eye = "hero.eye";
    k.head = HeadStyle::BALD;
    k.weapon = WeaponStyle::HAMMER;
    k.backStyle = BackStyle::NONE;
    k.blade = 18.f;
    k.longSkirt = true;
    k.apron = true;
    // He stands at x 45.5, 16 px left of the middle, which leaves room on his right for the anvil.
    V2 origin{kFw / 2.f - 16.f, static_cast<float>(kFh)};
    // the anvil's face sits where the hammer lands on the strike frame
    const Clip& work = ps.Get("WORK");
    V2 strike;
    {
        // One pose is solved here, before any drawing, and the result is reused for all frames;
        // solving it per frame would make the anvil follow the hammer.
        Pose p = work.Sample(5);
        // Positions must grow with the bones, while angles stay as they are. The Has test keeps []
        // from adding an absent key.
        for (const char* n : {"bx", "by", "nfx", "nfy", "ffx", "ffy"})
            if (p.Has(n)) p.v[n] *= k.scale;
        // Lengths are scaled by hand so that this skeleton matches the figure drawn with the same
        // k.scale. A bone left out here would shift the anvil away from the hammer.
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
        Skel s = Solve(b, p, origin, +1);
        // Three quarters of the way along the hammer from the hand: 18 x 1.3 x 0.75, about 17.6
        // px.
        strike = s.handN + Dir(s.A(p.G("w"))) * (k.blade * k.scale * 0.75f);
    }
    float anvilTop = strike.y + 4.f;
    const Ramp& metal = ctx.pal.R("smith.metal");
    DrawFn draw = [&](Layers& L, const Pose& p, int) {
        // The anvil goes in before the figure, so the smith and his hammer overlap it.
        Canvas& c = L.body;
        // anvil on a wooden block, a glowing bar on its face
        float ax = strike.x + 2.f;
        // The height is whatever remains from 8 px below the anvil's face to the frame's bottom,
        // so the block stays on the floor if the strike point moves.
        Paint(c, Rect(ax - 8, anvilTop + 8, 16, kFh - anvilTop - 8), ctx.pal.R("smith.wood"));
        // The waist runs from 3 to 9 px below the face and so overlaps both the top and the block,
        // leaving no gap.
        Paint(c, Poly({{ax - 5, anvilTop + 9}, {ax + 6, anvilTop + 9}, {ax + 4, anvilTop + 3}, {ax - 3, anvilTop + 3}}), metal);
        Paint(c, Poly({{ax - 16, anvilTop}, {ax + 12, anvilTop}, {ax + 10, anvilTop + 4}, {ax - 6, anvilTop + 4}, {ax - 12, anvilTop + 2}}), metal);
        Paint(c, Capsule({ax - 4, anvilTop - 1.2f}, {ax + 7, anvilTop - 1.2f}, 1.1f, 1.1f), ctx.pal.R("smith.hot"), {0, false});
        DrawFigure(L, ctx.pal, p, origin, +1, k);
        float sp = p.G("spark");
        if (sp > 0.5f) {
            // The seed depends on the frame alone, so every run draws the same sparks.
            Rng rng(static_cast<std::uint32_t>(91 + p.frame));
            V2 at{ax + 1.f, anvilTop - 2.f};
            Glow(L.fx, at, 9.f * sp, WithAlpha(ctx.pal.C("fx.parryglow"), 160));
            // sparks fly up and out of the anvil as short streaks; on the
            // second frame they have flown further and cooled to orange
            const Ramp& spark = ctx.pal.R("fx.spark");
            for (int i = 0; i < 14; ++i) {
                // 180 is straight up, so this range fans almost level to both sides.
                float a = rng.Range(95, 265);
                // A spark value of 1 starts the streaks 3.2 to 9.6 px out, a value of 2 twice as
                // far.
                float d0 = rng.Range(2, 6) * sp * 1.6f, d1 = d0 + rng.Range(3, 7);
                V2 q0 = at + Dir(a) * d0, q1 = at + Dir(a) * d1;
                Col hot = sp > 1.5f ? spark.c[i % 2] : spark.c[2 + i % 2];
                // Five points stand in for a line; on a 7 px streak they are 1.75 px apart, so
                // long streaks look slightly broken.
                for (int s = 0; s <= 4; ++s) {
                    V2 q = Lerp(q0, q1, s / 4.f);
                    L.fx.Set(static_cast<int>(q.x), static_cast<int>(q.y), hot);
                }
            }
            if (sp < 1.5f) Star(L.fx, at, 6, ctx.pal.C("fx.smearcore"), ctx.pal.R("smith.hot").c[2], 0);
        }
    };
    Canvas sheet = RenderRows(ctx, ps, {"WORK"}, kFw, kFh, draw);
    SavePng(sheet, ctx.out + "/Sprites/Merchant/blackSmith.png");
    // No boxes and no text file for him; the contact point is the frame's middle, not the 45.5 he
    // stands on.
    WriteContact(ctx, "blackSmith", sheet, kFw, kFh, {{work.frames, {}, "WORK"}}, {61.5f, static_cast<float>(kFh)});
}

}  // namespace art
