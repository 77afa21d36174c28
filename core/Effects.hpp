#pragma once
// One-shot animated sprites (blood on a hit, the hero's parry spark): a sheet,
// a template sprite and clip, and the instances playing now. An instance shows
// every frame of its clip once and is removed when the last frame has run out.

#include <SFML/Graphics.hpp>

#include <memory>
#include <string>
#include <vector>

#include "core/Anim.hpp"

namespace core {

struct EffectInstance {
    AnimClip clip;                  // clip.sprite points at *sprite
    std::unique_ptr<sf::Sprite> sprite;   // heap-held so the clip's pointer survives list growth
};

struct EffectPool {
    std::unique_ptr<sf::Texture> texture;  // null when the sheet failed to load
    sf::Sprite templateSprite;
    AnimClip templateClip;           // its sprite stays null
    std::vector<EffectInstance> instances;

    int instanceCount() const { return static_cast<int>(instances.size()); }
};

// Description of a pool: its sheet and one clip starting at `firstFrame`.
struct EffectPoolDesc {
    const char* texturePath = "";
    sf::IntRect firstFrame{};
    sf::Vector2f originFactor{0.5f, 0.5f};
    unsigned frameCount = 0;
    unsigned frameRate = 0;  // frames per second
    bool isLooping = false;
};

// Loads the sheet and builds the template (the sprite rule: a missing sheet
// prints the CreateSprite message and leaves the template blank).
void LoadEffectPool(EffectPool& pool, const EffectPoolDesc& desc);
void DestroyEffectPool(EffectPool& pool);

// A new instance: a copy of the template at `position`, rotated (degrees) and
// scaled. Prints "Erreur realloc dans AddNomadEnemy\n" on the error stream and
// adds nothing when the list cannot grow.
void SpawnEffect(EffectPool& pool, sf::Vector2f position, float rotation, sf::Vector2f scale);
void UpdateEffects(float dt, EffectPool& pool);
void DrawEffects(sf::RenderTarget& target, const EffectPool& pool);

}  // namespace core
