#pragma once
#include <SFML/Graphics.hpp>

#include <optional>

#include "core/Anim.hpp"
#include "core/Sound.hpp"

// The blacksmith's pictures and anvil sound, made when the room has a "Pnj"
// layer and released with the room. His menu and shop live in objects/.

namespace world {

struct Blacksmith {
    Blacksmith() = default;
    Blacksmith(const Blacksmith&) = delete;
    Blacksmith& operator=(const Blacksmith&) = delete;

    sf::Texture texture;  // "Assets/Sprites/Merchant/blackSmith.png"
    sf::Sprite sprite;    // origin at the middle of the feet
    core::AnimClip clip;  // 12 frames at 10 per second, looping
    core::SoundArray anvilSound;
    bool anvilSoundPlayed = false;  // latch: one hammer blow per loop
};

extern std::optional<Blacksmith> blacksmith;

void CreateBlacksmith(sf::Vector2f position);
void DestroyBlacksmith();
// Animates him and strikes the anvil on the sixth frame (index 5).
void UpdateBlacksmith(float dt);
void DrawBlacksmith(sf::RenderTarget& target);

}  // namespace world
