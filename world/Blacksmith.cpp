/*
 * Keeps the room's one optional blacksmith: creation sets up picture, clip and sound, and each
 * update advances the clip and times the hammer blow by its frame. Updating and drawing do nothing
 * while he is absent. The sprite points at the texture and the clip is built on the sprite's
 * address, so he is made in place and cannot be copied.
 */
#include "world/Blacksmith.hpp"

#include <cstdio>

#include "world/Room.hpp"

namespace world {

std::optional<Blacksmith> blacksmith;

namespace {

constexpr const char* kBlacksmithPicture = "Assets/Sprites/Merchant/blackSmith.png";
constexpr const char* kAnvilSound = "Assets/Sounds/SFX/PNJ/PNJ_Hit_Anvil.wav";
const sf::IntRect kFirstFrame{0, 0, 123, 129};
constexpr float kScale = 3.f;
constexpr int kFrameCount = 12;
constexpr int kFrameRate = 10;
constexpr unsigned kAnvilFrame = 5;    // the hammer meets the anvil
constexpr unsigned kReleaseFrame = 6;  // re-arms the latch
constexpr float kAnvilVolume = core::kFullVolume;

}  // namespace

void CreateBlacksmith(sf::Vector2f position)
{
    Blacksmith& smith = blacksmith.emplace();
    // A picture that fails to load is not fatal: the sprite draws nothing, but the clip and sound
    // are still set up.
    if (smith.texture.loadFromFile(assetRoot + kBlacksmithPicture)) {
        smith.sprite.setTexture(smith.texture);
    } else {
        std::printf("\nerror function CreateSprite : no texture\n");
    }
    smith.sprite.setTextureRect(kFirstFrame);
    smith.sprite.setScale(kScale, kScale);
    // In unscaled pixels, (61.5, 129). At scale 3 he stands 387 px high above the given position.
    smith.sprite.setOrigin(kFirstFrame.width / 2.f, static_cast<float>(kFirstFrame.height));
    smith.sprite.setPosition(position);
    smith.clip = core::BuildClip(&smith.sprite, {kFirstFrame.width, kFirstFrame.height}, {0, 0}, 0, kFrameCount,
                                 kFrameRate, true);
    core::LoadSoundArray(smith.anvilSound, assetRoot + kAnvilSound, kAnvilVolume, false,
                         core::SoundType::SOUND_EFFECT, true);
}

void DestroyBlacksmith() { blacksmith.reset(); }

void UpdateBlacksmith(float dt)
{
    if (!blacksmith) {
        return;
    }
    Blacksmith& smith = *blacksmith;
    core::UpdateAnimation(smith.clip, smith.sprite, dt);
    // A frame lasts 0.1 s, longer than one update, so without the latch the blow would start again
    // on each update.
    if (smith.clip.currentFrame == kAnvilFrame && !smith.anvilSoundPlayed) {
        core::CreateSoundArray(smith.anvilSound, true);
        smith.anvilSoundPlayed = true;
    }
    if (smith.clip.currentFrame == kReleaseFrame) {
        smith.anvilSoundPlayed = false;
    }
    core::UpdateSoundArray(smith.anvilSound, smith.sprite.getPosition());
}

void DrawBlacksmith(sf::RenderTarget& target)
{
    if (blacksmith) {
        target.draw(blacksmith->sprite);
    }
}

}  // namespace world
