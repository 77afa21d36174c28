/*
 * Plays short sprite animations from a shared template. LoadEffectPool prepares the sheet, sprite
 * and clip; SpawnEffect copies sprite and clip into a new instance, UpdateEffects advances the
 * instances and drops finished ones, and DrawEffects shows the rest. The template and the
 * instances' sprites point at the pool's texture, so that texture has to outlive them.
 */
#include "core/Effects.hpp"

#include <cstdio>
#include <new>

namespace core {

void LoadEffectPool(EffectPool& pool, const EffectPoolDesc& desc)
{
    // The old instances go first, because their sprites point at the texture replaced on the next
    // line.
    pool.instances.clear();
    pool.texture = std::make_unique<sf::Texture>();
    if (!pool.texture->loadFromFile(desc.texturePath))
        pool.texture.reset();

    pool.templateSprite = sf::Sprite();
    pool.templateSprite.setPosition(0.f, 0.f);
    if (!pool.texture) {
        std::printf("\nerror function CreateSprite : no texture\n");
    } else {
        sf::IntRect rect = desc.firstFrame;
        if (rect.width == 0 && rect.height == 0)
            rect = {0, 0, static_cast<int>(pool.texture->getSize().x), static_cast<int>(pool.texture->getSize().y)};
        pool.templateSprite.setTexture(*pool.texture);
        pool.templateSprite.setTextureRect(rect);
        pool.templateSprite.setScale(1.f, 1.f);
        // The origin follows the frame, not the sheet: a 64 x 32 frame with factors (0.5, 0.5)
        // gets (32, 16).
        pool.templateSprite.setOrigin(static_cast<float>(rect.width) * desc.originFactor.x,
                                      static_cast<float>(rect.height) * desc.originFactor.y);
    }

    // Starts from a fresh clip so that nothing of an earlier load stays; this also runs when the
    // sheet is missing.
    pool.templateClip = AnimClip{};
    pool.templateClip.frameCount = desc.frameCount;
    pool.templateClip.frameRate = desc.frameRate;
    pool.templateClip.frameRect = desc.firstFrame;
    pool.templateClip.isLooping = desc.isLooping;
}

void DestroyEffectPool(EffectPool& pool)
{
    // Users of the texture are cleared before the texture itself, so no sprite is left pointing at
    // freed memory.
    pool.instances.clear();
    pool.templateSprite = sf::Sprite();
    pool.texture.reset();
}

void SpawnEffect(EffectPool& pool, sf::Vector2f position, float rotation, sf::Vector2f scale)
{
    try {
        // Growing the list first means the push_back below needs no new memory for it; if this or
        // the sprite's allocation throws, the list still holds what it held.
        pool.instances.reserve(pool.instances.size() + 1);
        EffectInstance instance;
        instance.sprite = std::make_unique<sf::Sprite>(pool.templateSprite);
        instance.sprite->setPosition(position);
        instance.sprite->setRotation(rotation);
        instance.sprite->setScale(scale);

        instance.clip = pool.templateClip;
        // Points at the heap sprite, whose address does not change when the instance is moved into
        // the list.
        instance.clip.sprite = instance.sprite.get();
        const sf::Texture* texture = instance.sprite->getTexture();
        instance.clip.textureSize = texture != nullptr ? texture->getSize() : sf::Vector2u(0u, 0u);
        instance.clip.currentFrame = 0;
        instance.clip.frameTimer = 0.f;
        instance.clip.isFinished = false;
        instance.clip.isPaused = false;
        pool.instances.push_back(std::move(instance));
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "Erreur realloc dans AddNomadEnemy\n");
    }
}

void UpdateEffects(float dt, EffectPool& pool)
{
    // Runs backwards so that an erase shifts only instances already updated: with three, erasing
    // index 1 moves the last one to 1 and the loop goes on at 0.
    for (int i = pool.instanceCount() - 1; i >= 0; --i) {
        EffectInstance& instance = pool.instances[static_cast<std::size_t>(i)];
        UpdateAnimation(instance.clip, *instance.sprite, dt);
        if (instance.clip.isFinished)
            pool.instances.erase(pool.instances.begin() + i);
    }
}

void DrawEffects(sf::RenderTarget& target, const EffectPool& pool)
{
    // Oldest first, so a newer effect covers an older one where they overlap.
    for (const EffectInstance& instance : pool.instances)
        target.draw(*instance.sprite);
}

}  // namespace core
