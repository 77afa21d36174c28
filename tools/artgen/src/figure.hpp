// The dressed humanoid puppet shared by the hero, the Trash, the Nomad, the
// King, the Flying Knight and the blacksmith: the rig of rig.hpp with clothes,
// a head style and a weapon chosen by a Look.
#pragma once

#include "rig.hpp"
#include "sheet.hpp"

#include <string>

namespace art {

enum class HeadStyle { HERO, GOBLIN, HOOD, WRAP, KING, HELM, BALD };
enum class WeaponStyle { NONE, SWORD, CLEAVER, SCIMITAR, GREATSWORD, HAMMER };
enum class BackStyle { NONE, SCARF, CAPE };
// The shape a character's cuts leave: the hero's clean crescent, a crude
// blade's ragged hack, a greatsword's wide cleave with a second, trailing
// crescent behind it. A pose may turn any of them into a thrust (@smt=1).
enum class SmearStyle { CRESCENT, HACK, CLEAVE };

struct Look {
    float scale = 1.f;  // bones
    float bulk = 1.f;   // thickness of torso and limbs
    std::string skin, hair, top, pants, boot, glove, belt, shoulder, back, metal, trim;
    std::string eye;          // eye colour (a glow for the monsters)
    HeadStyle head = HeadStyle::HERO;
    WeaponStyle weapon = WeaponStyle::SWORD;
    BackStyle backStyle = BackStyle::SCARF;
    float blade = 23.f;       // blade length (px at scale 1)
    bool legs = true;         // the Flying Knight has none: a tattered skirt instead
    bool longSkirt = false;   // robes down to the knees
    bool twoHanded = false;   // the far hand joins the near one on the grip
    float headR = 6.f;        // head radius at scale 1
    bool strap = false;       // a baldric across the chest
    bool apron = false;       // a leather apron over the front (the smith)
    // The strike's smear: its colours (palette names, the outer rim and the
    // inner band) and the thickness of the band (1 = from guard to tip).
    std::string smearCore = "fx.smearcore", smearEdge = "fx.smearedge";
    float smearBand = 1.f;
    SmearStyle smear = SmearStyle::CRESCENT;
};

void DrawFigure(Layers& L, const Palette& P, const Pose& p, V2 origin, int dir, const Look& look);

}  // namespace art
