// The hero: a young swordsman in a teal tunic and a red scarf, facing right.
// Frame 96 x 80, feet at the bottom centre, body about 16 x 58 px inside the
// 27 x 60 hit box; the blade reaches 46 px in front of the centre line.
#include "chars.hpp"
#include "fxutil.hpp"
#include "figure.hpp"

#include <algorithm>
#include <sstream>

namespace art {

namespace {

// Builds the hero's sprite sheet, the text file describing its rows, and his contact sheet.
// MakeHero loads the poses, and RenderRows calls back into a lambda that hands the pose and the
// fixed look to DrawFigure. The clip list here sets the row order for picture, text and contact
// boxes alike. The label list and the row numbers tested in MakeHero follow it by position, so
// inserting a clip in the middle means changing all three.
const std::vector<std::string> kHeroOrder = {
    "IDLE", "WALK", "DASH", "RUN", "JUMP", "FALL", "LIGHT_ATTACK_1", "LIGHT_ATTACK_2", "LIGHT_ATTACK_3",
    "HEAVY_PREPARATION", "HEAVY_WAIT", "HEAVY_HIT", "JUMP_ATTACK_AIR", "JUMP_ATTACK_HIT", "TAKE_DAMAGE", "DEAD",
    "PARRY", "REVIVE"};

// Entry i is the printed name of clip kHeroOrder[i]: row 12 is looked up as JUMP_ATTACK_AIR but
// written as JUMP ATTACK_IN_THE_AIR.
const std::vector<std::string> kHeroLabels = {
    "IDLE", "WALK", "DASH", "RUN", "JUMP", "FALL", "LIGHT ATTACK_1", "LIGHT ATTACK_2", "LIGHT ATTACK_3",
    "HEAVY ATTACK_PREPARATION", "HEAVY ATTACK_WAIT", "HEAVY ATTACK_HIT", "JUMP ATTACK_IN_THE_AIR",
    "JUMP ATTACK_HIT", "TAKE DAMAGE", "DEAD", "PARRY", "REVIVE"};

constexpr int kFw = 96, kFh = 80;

}  // namespace

Look HeroLook() {
    Look k;
    k.skin = "hero.skin";
    k.hair = "hero.hair";
    k.top = "hero.tunic";
    k.pants = "hero.pants";
    k.boot = "hero.boot";
    k.glove = "hero.leather";
    k.belt = "hero.leather";
    k.shoulder = "hero.steel";
    k.back = "hero.scarf";
    k.metal = "hero.steel";
    k.trim = "hero.gold";
    k.eye = "hero.eye";
    k.head = HeadStyle::HERO;
    k.weapon = WeaponStyle::SWORD;
    k.backStyle = BackStyle::SCARF;
    k.strap = true;
    return k;
}

void MakeHero(const Ctx& ctx) {
    PoseSet ps = ctx.LoadPoses("hero");
    const Palette& P = ctx.pal;
    const Look look = HeroLook();
    const Clip& parry = ps.Get("PARRY");
    int px = parry.Extra("px"), py = parry.Extra("py");
    DrawFn draw = [&](Layers& L, const Pose& p, int) {
        // The pose arrives const, so the impact point goes into a copy; the text file prints the
        // same px and py.
        Pose q = p;
        if (q.G("flash") > 0.5f) {
            q.v["fpx"] = static_cast<float>(px);
            q.v["fpy"] = static_cast<float>(py);
        }
        DrawFigure(L, P, q, {kFw / 2.f, static_cast<float>(kFh)}, +1, look);
    };
    Canvas sheet = RenderRows(ctx, ps, kHeroOrder, kFw, kFh, draw);
    SavePng(sheet, ctx.out + "/Sprites/Player/Hero1.png");

    std::ostringstream o;
    o << "size : (" << kFw << "," << kFh << ")\n";
    o << "first Frame Position : (0,0)\n\n";
    for (size_t i = 0; i < kHeroOrder.size(); ++i) {
        const Clip& c = ps.Get(kHeroOrder[i]);
        o << kHeroLabels[i] << " | " << NbRate(c);
        // Rows 6 to 8 are the light attacks, 11 the heavy hit and 13 the jump attack's hit; their
        // damage frame is the clip's "d" value.
        if (i == 6 || i == 7 || i == 8 || i == 11 || i == 13) o << " / DAMAGE FRAME : " << c.Extra("d");
        if (i == 16) o << " / PARRY IMPACT FX POSITIOJN ( " << px << "," << py << ")";
        o << "\n";
    }
    WriteText(ctx.out + "/Sprites/Player/Hero1AnimData.txt", o.str());

    std::vector<RowInfo> rows;
    for (const std::string& n : kHeroOrder) {
        RowInfo r{ps.Get(n).frames, {}, n};
        // body box 80 x 180 world = 26.7 x 60 frame px on the feet
        r.boxes.push_back({kFw / 2.f - 13.33f, kFh - 60.f, 26.67f, 60.f});
        // A starts-with test, true for all three light attacks. The box spans x 48 to 96 and y 32
        // to 80.
        if (n.rfind("LIGHT", 0) == 0 || n == "HEAVY_HIT" || n == "JUMP_ATTACK_HIT")
            r.boxes.push_back({kFw / 2.f, kFh - 0.6f * kFh, 0.5f * kFw, 0.6f * kFh});
        rows.push_back(r);
    }
    WriteContact(ctx, "hero", sheet, kFw, kFh, rows, {kFw / 2.f, static_cast<float>(kFh)});
}

}  // namespace art
