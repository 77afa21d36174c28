#pragma once
// Worlds for the Slime, Frog, Plant and Nomad tests, on top of the Trash
// fixtures: the same 2000 x 600 zone standing on the floor line y = 1000,
// known AnimData layouts (no files needed) and a fixture base that loads the
// registry and the coins and places a hand-built hero.

#include <gtest/gtest.h>

#include "../enemies/EnemyFixtures.hpp"
#include "enemies/Enemies.hpp"
#include "enemies/Frog.hpp"
#include "enemies/Nomad.hpp"
#include "enemies/Plant.hpp"
#include "enemies/Slime.hpp"
#include "objects/Coins.hpp"
#include "world/RoomSwitch.hpp"

namespace more {

inline constexpr float kDt = 1.f / 60.f;
inline constexpr float kFloorY = fixtures::kFloorY;
inline constexpr int kZone = fixtures::kFloorContainer;

// 40 x 28 frames (the body is 84 x 84 world px); the spit leaves the mouth at
// (7, 15) of the left-facing frame on ATTACK frame 4 of 6 (10 per second).
inline enemies::SlimeAnimData SlimeData()
{
    enemies::SlimeAnimData data;
    data.frameSize = {40, 28};
    data.firstFrame = {0, 0};
    data.muzzle = {7, 15};
    data.frameCounts = {4, 6, 6, 5};
    data.frameRates = {6, 10, 10, 10};
    data.attackDamageFrame = 4;
    return data;
}

// The plant's fixed 168 x 146 frame; the bite lands on ATTACK frame 4 of 6.
inline enemies::PlantAnimData PlantData()
{
    enemies::PlantAnimData data;
    data.frameSize = {168, 146};
    data.frameCounts = {6, 6, 5};
    data.frameRates = {8, 12, 10};
    data.attackDamageFrame = 4;
    return data;
}

// 128 x 112 frames: the sprite is 384 x 336, the reach 192 px, the body
// 76.8 x 168 px. Light attack hurts on frame 3, heavy on frame 5.
inline enemies::NomadAnimData NomadData()
{
    enemies::NomadAnimData data;
    data.frameSize = {128, 112};
    data.frameCounts = {6, 8, 6, 8, 3, 3, 6};
    data.frameRates = {8, 10, 12, 10, 15, 15, 8};
    data.lightDamageFrame = 3;
    data.heavyDamageFrame = 5;
    data.escapeDashFrame = 1;
    data.rushDashFrame = 1;
    return data;
}

inline enemies::Slime& AddSlimeAt(float x, bool facingRight, int biome = 0)
{
    enemies::Slime& s = enemies::AddSlimeRecord({x, kFloorY}, kZone, biome, /*loadSounds=*/false);
    s.body.sprite.setScale(facingRight ? -enemies::kSlimeScale : enemies::kSlimeScale, enemies::kSlimeScale);
    return s;
}

inline enemies::Frog& AddFrogAt(float x) { return enemies::AddFrogRecord({x, kFloorY}, kZone, false); }

inline enemies::Plant& AddPlantAt(float x)
{
    return enemies::AddPlantRecord({x, kFloorY}, kZone, PlantData(), false);
}

inline enemies::Nomad& AddNomadAt(float x, bool facingRight)
{
    enemies::Nomad& n = enemies::AddNomadRecord({x, kFloorY}, kZone, false);
    n.body.sprite.setScale(facingRight ? enemies::kNomadScale : -enemies::kNomadScale, enemies::kNomadScale);
    return n;
}

// Shows frame `frameNumber` (1-based) of a clip.
inline void ShowFrame(core::AnimClip& clip, int frameNumber)
{
    clip.currentFrame = static_cast<unsigned>(frameNumber - 1);
    clip.frameTimer = 0.f;
    clip.isFinished = false;
}

// The registry loaded on the test zone, the Slime and Nomad layouts set, the
// money at zero, a hero standing at x = 1000 facing right.
class EnemyWorld : public testing::Test {
protected:
    void SetUp() override
    {
        fixtures::MakeRoom();
        enemies::LoadEnemyAssets();
        enemies::SetSlimeAnimData(SlimeData());
        enemies::SetNomadAnimData(NomadData());
        objects::LoadCoins();
        objects::GetMoney() = objects::MoneyState{};
        objects::GetMoney().popupTimer = objects::kPopupDuration;
        world::roomSwitch.isRoomTransition = false;
        fixtures::PlaceHero(hero, {1000.f, kFloorY}, /*facingRight=*/true);
    }
    void TearDown() override
    {
        enemies::DestroyEnemies();
        objects::CleanupCoins();
        world::room.reset();
    }

    // A floor under the zone, so the frog has solid ground as well as the
    // zone's bottom edge.
    static void AddFloor() { fixtures::AddSolid({0.f, kFloorY, 2000.f, 96.f}); }

    player::Player hero;
};

}  // namespace more
