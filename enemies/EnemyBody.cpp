/*
 * Sets enemies up from sheet and text data, and gives the kinds a common test for noticing the
 * hero and a common way to draw. The functions keep no state of their own: sprites, boxes, sound
 * pools and the aggro flag belong to the caller and are changed in place. Sheet sizes have to be
 * read before sprites and body boxes are made, because both take their geometry from the frame
 * size.
 */
#include "enemies/EnemyBody.hpp"

#include <cstdio>
#include <string>

#include "enemies/Tell.hpp"
#include "world/Containers.hpp"

namespace enemies {

namespace {

constexpr float kEnemySoundVolume = core::kFullVolume;

}  // namespace

void SetUpSheetSprite(sf::Sprite& sprite, const sf::Texture* texture, sf::Vector2i frameSize,
                      sf::Vector2f originFactor, float scale, sf::Vector2f position)
{
    sf::IntRect frame(0, 0, frameSize.x, frameSize.y);
    if (texture == nullptr) {
        std::printf("\nerror function CreateSprite : no texture\n");
    } else {
        // A fresh sprite takes the whole texture as its rectangle here, so the frame has to be set
        // afterwards.
        sprite.setTexture(*texture);
        if (frame.width == 0 && frame.height == 0)
            frame = {0, 0, static_cast<int>(texture->getSize().x), static_cast<int>(texture->getSize().y)};
    }
    sprite.setTextureRect(frame);
    sprite.setScale(scale, scale);
    // The origin is in unscaled frame pixels: a 100 x 80 frame with kFeetOrigin gets (50, 80)
    // whatever the scale.
    sprite.setOrigin(static_cast<float>(frame.width) * originFactor.x,
                     static_cast<float>(frame.height) * originFactor.y);
    sprite.setPosition(position);
}

void SetUpOwnHitBox(sf::RectangleShape& box, sf::Vector2f size, float scale, sf::Color fill, sf::Vector2f position)
{
    box.setSize(size);
    box.setOrigin(size.x * kFeetOrigin.x, size.y * kFeetOrigin.y);
    box.setScale(scale, scale);
    box.setFillColor(fill);
    box.setPosition(position);
}

sf::RectangleShape MakeSharedBodyBox(sf::Vector2i frameSize, sf::Vector2f factors, sf::Color fill)
{
    // No scale is set on this box, so the factors must already include the sprite's scale. The
    // position is left to whoever measures with it.
    const sf::Vector2f size(factors.x * static_cast<float>(frameSize.x), factors.y * static_cast<float>(frameSize.y));
    sf::RectangleShape box(size);
    box.setOrigin(size.x * kFeetOrigin.x, size.y * kFeetOrigin.y);
    box.setFillColor(fill);
    return box;
}

void LoadEnemySounds(std::string_view folder, std::initializer_list<SoundFile> files, bool spatial)
{
    for (const SoundFile& file : files) {
        const std::string path = std::string(folder) + file.name;
        core::LoadSoundArray(*file.pool, path, kEnemySoundVolume, false, core::SoundType::SOUND_EFFECT, spatial);
    }
}

void FollowSounds(sf::Vector2f emitter, std::initializer_list<core::SoundArray*> pools)
{
    for (core::SoundArray* pool : pools)
        core::UpdateSoundArray(*pool, emitter);
}

void ReadSheetSize(core::AnimDataReader& reader, sf::Vector2i& frameSize, sf::Vector2i& firstFrame)
{
    core::SheetHeader header;
    // Seeded with the caller's size so that an unread size survives the copy back; firstFrame is
    // not seeded and is overwritten in any case.
    header.frameSize = frameSize;
    core::ReadSheetHeader(reader, header);
    frameSize = header.frameSize;
    firstFrame = header.firstFrame;
}

void ReadClipRows(core::AnimDataReader& reader, const char* const* labels, int count, int* frameCounts,
                  int* frameRates, std::initializer_list<ClipRowExtra> extras)
{
    for (int s = 0; s < count; ++s) {
        frameCounts[s] = 0;
        frameRates[s] = 0;
        const ClipRowExtra* extra = nullptr;
        // When two extras name the same row, the later one wins.
        for (const ClipRowExtra& e : extras) {
            if (e.row == s)
                extra = &e;
        }
        if (extra != nullptr)
            core::ReadClipLine(reader, labels[s], frameCounts[s], frameRates[s], extra->pattern, extra->fields);
        else
            core::ReadClipLine(reader, labels[s], frameCounts[s], frameRates[s]);
    }
}

bool NoticeHero(bool& isAggro, int containerId, sf::Vector2f target, bool facesHero, bool isHurt)
{
    // Tested before anything else, so even a hurt enemy forgets a hero who leaves. On his return
    // the hurt alone is enough to notice him again.
    if (!world::IsInContainer(target, containerId)) {
        isAggro = false;
        return false;
    }
    if (!isAggro)
        isAggro = facesHero || isHurt;
    return isAggro;
}

void DrawBody(sf::RenderTarget& target, const sf::Sprite& sprite, const Tell* tell, const sf::RectangleShape* hitBox)
{
    target.draw(sprite);
    if (tell != nullptr)
        DrawTellGlint(target, sprite, *tell);
    if (hitBox != nullptr)
        target.draw(*hitBox);
}

}  // namespace enemies
