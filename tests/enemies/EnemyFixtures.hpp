#pragma once
// Small worlds for the enemy tests: a room with enemy containers and solid
// boxes, Trashes built from a known AnimData description (no files needed),
// and a hero record placed by hand.

#include <SFML/Graphics.hpp>

#include "enemies/Enemies.hpp"
#include "enemies/Trash.hpp"
#include "player/Player.hpp"
#include "world/Room.hpp"

namespace fixtures {

// 64 x 64 frames; ATTACK: 5 frames at 10 per second, it hurts on frame 3.
inline enemies::TrashAnimData TrashData()
{
    enemies::TrashAnimData data;
    data.frameSize = {64, 64};
    data.firstFrame = {0, 0};
    data.frameCounts = {4, 6, 5, 4};
    data.frameRates = {8, 10, 10, 8};
    data.attackDamageFrame = 3;
    return data;
}

inline constexpr int kFloorContainer = 1;
inline constexpr float kFloorY = 1000.f;  // feet line of the test floor

// A 2000 px wide, 600 px tall zone standing on the floor line, from x = 0.
inline void MakeRoom()
{
    world::room.emplace();
    world::EnemyContainer zone;
    zone.id = kFloorContainer;
    zone.shape.setPosition(0.f, kFloorY - 600.f);
    zone.shape.setSize({2000.f, 600.f});
    world::room->enemyContainers.push_back(zone);
}

inline void AddSolid(sf::FloatRect r)
{
    world::CollisionBox box;
    box.shape.setPosition(r.left, r.top);
    box.shape.setSize({r.width, r.height});
    box.kind = world::kCollisionSolid;
    box.isActive = true;
    world::room->collisions.push_back(box);
}

// A Trash standing on the floor; facingRight flips the left-facing sheet.
inline enemies::Trash& AddTrashAt(float x, bool facingRight)
{
    enemies::Trash& t =
        enemies::AddTrashFromData({x, kFloorY}, kFloorContainer, 0, TrashData(), /*loadSounds=*/false);
    t.body.sprite.setScale(facingRight ? -enemies::kTrashScale : enemies::kTrashScale, enemies::kTrashScale);
    return t;
}

// The hero's target point (hit-box centre) for a hero whose feet are at x.
inline sf::Vector2f HeroCentre(float x) { return {x, kFloorY - 90.f}; }

// Shows frame `frameNumber` (1-based) of the Trash's ATTACK clip.
inline void ShowAttackFrame(enemies::Trash& t, int frameNumber)
{
    enemies::SetTrashState(t, enemies::TrashState::ATTACK);
    t.clips[static_cast<int>(enemies::TrashState::ATTACK)].currentFrame = static_cast<unsigned>(frameNumber - 1);
}

// A hero built by hand: 64 x 64 frames at scale 3 (192 x 192), feet at pos,
// an 80 x 180 body; every attack state hurts on frame 2.
inline void PlaceHero(player::Player& hero, sf::Vector2f pos, bool facingRight)
{
    hero.frameSize = {64, 64};
    hero.sprite.setTextureRect({0, 0, 64, 64});
    hero.sprite.setOrigin(32.f, 64.f);
    hero.sprite.setScale(facingRight ? player::kPlayerSpriteScale : -player::kPlayerSpriteScale,
                         player::kPlayerSpriteScale);
    hero.sprite.setPosition(pos);
    hero.hitBox.setSize({player::kPlayerHitBoxWidth, player::kPlayerHitBoxHeight});
    hero.hitBox.setOrigin(player::kPlayerHitBoxWidth * 0.5f, player::kPlayerHitBoxHeight);
    hero.hitBox.setPosition(pos);
    for (int s = 0; s < player::kPlayerStateCount; ++s) {
        hero.clips[s].frameCount = 4;
        hero.clips[s].frameRate = 10;
        hero.clips[s].frameRect = {0, s * 64, 64, 64};
    }
    for (player::PlayerState s : {player::PlayerState::LIGHT_ATTACK_1, player::PlayerState::LIGHT_ATTACK_2,
                                  player::PlayerState::LIGHT_ATTACK_3, player::PlayerState::HEAVY_ATTACK_HIT,
                                  player::PlayerState::JUMP_ATTACK_HIT})
        hero.damageFrames[static_cast<int>(s)] = 2;
    hero.life = player::kPlayerStartLife;
    hero.body.state = player::PlayerState::IDLE;
    hero.invulnerability.Refill();  // a fresh hero can be hurt at once
}

inline void ShowHeroFrame(player::Player& hero, player::PlayerState state, int frameNumber)
{
    hero.body.state = state;
    hero.clips[static_cast<int>(state)].currentFrame = static_cast<unsigned>(frameNumber - 1);
}

}  // namespace fixtures
