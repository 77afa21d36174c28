// One entry point per character or effect family; each writes its sheets,
// its AnimData file and its contact sheet.
#pragma once

#include "sheet.hpp"

namespace art {

void MakeHero(const Ctx& ctx);
void MakeHeroFx(const Ctx& ctx);   // cloud platform, parry spark
void MakeTrash(const Ctx& ctx);
void MakeSlimes(const Ctx& ctx);   // three looks and two projectiles
void MakeFrog(const Ctx& ctx);
void MakeNomad(const Ctx& ctx);
void MakePlant(const Ctx& ctx);
void MakeKnight(const Ctx& ctx);
void MakeKing(const Ctx& ctx);
void MakeGoddess(const Ctx& ctx);
void MakeBlacksmith(const Ctx& ctx);
void MakeFx(const Ctx& ctx);       // blood, elevator sparks

}  // namespace art
