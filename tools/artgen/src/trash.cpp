// Trash, the common grunt: a mossy goblin with a rusty cleaver in the Forest,
// a hooded thug with a long knife in the City. Frame 64 x 64, facing left,
// body about 16 x 44 px in the 25 x 45 hit box; the blade reaches 30-35 px.
#include "chars.hpp"
#include "figure.hpp"

#include <sstream>

namespace art {

namespace {

constexpr int kFw = 64, kFh = 64;
// The sheet's rows, the lines of the AnimData text and the contact sheet's rows all follow this
// order, so they stay matched by position.
const std::vector<std::string> kOrder = {"IDLE", "WALK", "ATTACK", "DEAD"};

Look ForestLook() {
    Look k;
    k.scale = 0.75f;
    k.bulk = 1.12f;
    k.skin = "trashf.skin";
    k.hair = "trashf.bark";
    k.top = "trashf.cloth";
    k.pants = "trashf.bark";
    k.boot = "trashf.bark";
    k.glove = "trashf.skin";
    k.belt = "trashf.cloth";
    k.shoulder = "trashf.moss";
    k.back = "trashf.moss";
    k.metal = "trashf.blade";
    k.trim = "trashf.bark";
    k.eye = "trashf.eye";
    k.head = HeadStyle::GOBLIN;
    k.smearEdge = "fx.trashfsmear";  // a short, mossy hack
    k.smearBand = 0.7f;
    k.smear = SmearStyle::HACK;
    k.weapon = WeaponStyle::CLEAVER;
    k.backStyle = BackStyle::CAPE;  // a cloak of leaves
    k.blade = 15.f;
    k.headR = 7.2f;
    return k;
}

// Shares the forest look's scale and is drawn from the same poses; colours, head, back and weapon
// differ, and the blade is 19 long instead of 15.
Look CityLook() {
    Look k;
    k.scale = 0.75f;
    k.bulk = 1.1f;
    k.skin = "trashc.skin";
    k.hair = "trashc.hood";
    k.top = "trashc.cloth";
    k.pants = "trashc.hood";
    k.boot = "trashc.leather";
    k.glove = "trashc.leather";
    k.belt = "trashc.leather";
    k.shoulder = "trashc.hood";
    k.back = "trashc.hood";
    k.metal = "trashc.blade";
    k.trim = "trashc.leather";
    k.eye = "trashc.eye";
    k.head = HeadStyle::HOOD;
    k.smearEdge = "fx.trashcsmear";  // a rusty slash
    k.smearBand = 0.7f;
    k.smear = SmearStyle::HACK;
    k.weapon = WeaponStyle::SWORD;
    k.backStyle = BackStyle::SCARF;
    k.blade = 19.f;
    k.headR = 6.3f;
    return k;
}

// Writes one variant: the sheet, its AnimData text and, if enabled, a contact sheet. Frame counts
// in the text and the contact rows come from the same clips that were drawn.
void MakeOne(const Ctx& ctx, const PoseSet& ps, const Look& look, const std::string& name) {
    DrawFn draw = [&](Layers& L, const Pose& p, int) {
        // The feet stand at the middle of the frame's bottom edge, (32, 64), and -1 makes the
        // figure face left.
        DrawFigure(L, ctx.pal, p, {kFw / 2.f, static_cast<float>(kFh)}, -1, look);
    };
    Canvas sheet = RenderRows(ctx, ps, kOrder, kFw, kFh, draw);
    SavePng(sheet, ctx.out + "/Sprites/Enemies/Trash/" + name + ".png");
    std::ostringstream o;
    o << "size : (" << kFw << "," << kFh << ")\n";
    o << "first Frame Position : (0,0)\n";
    for (const std::string& n : kOrder) {
        const Clip& c = ps.Get(n);
        o << n << " | " << NbRate(c);
        if (n == "ATTACK") o << " / Damage Frame : " << c.Extra("d");
        o << "\n";
    }
    WriteText(ctx.out + "/Sprites/Enemies/Trash/" + name + "AnimData.txt", o.str());
    std::vector<RowInfo> rows;
    for (const std::string& n : kOrder) {
        // The body box spans x 19.5 to 44.5 and y 19 to 64, centred on the feet.
        RowInfo r{ps.Get(n).frames, {{kFw / 2.f - 12.5f, kFh - 45.f, 25.f, 45.f}}, n};
        // The attack box is 0.55 * 64 = 35.2 wide and ends at the figure's centre, so it runs from
        // x -3.2 to 32, slightly past the frame's left edge.
        if (n == "ATTACK") r.boxes.push_back({kFw / 2.f - 0.55f * kFw, 0, 0.55f * kFw, static_cast<float>(kFh)});
        rows.push_back(r);
    }
    WriteContact(ctx, name, sheet, kFw, kFh, rows, {kFw / 2.f, static_cast<float>(kFh)});
}

}  // namespace

void MakeTrash(const Ctx& ctx) {
    // Loaded once for both variants, which therefore share their timing and damage frames.
    PoseSet ps = ctx.LoadPoses("trash");
    MakeOne(ctx, ps, ForestLook(), "TrashForest");
    MakeOne(ctx, ps, CityLook(), "TrashCity");
}

}  // namespace art
