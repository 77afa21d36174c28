/*
 * Times and draws the warning before a blow. The attack arms a Tell, a per-frame update fires it
 * once when the blow is near enough, and the glint then fades by the same update's clock.
 */
#include "enemies/Tell.hpp"

#include <algorithm>
#include <limits>

namespace enemies {

namespace {

// The glint's colour at full strength, added onto the sprite's own pixels.
const sf::Color kGlintColour{255, 225, 150};

}  // namespace

float TimeUntilFrame(const core::AnimClip& clip, int frameNumber)
{
    const int shown = static_cast<int>(clip.currentFrame) + 1;
    if (shown >= frameNumber)
        return 0.f;
    if (clip.frameRate == 0 || clip.isPaused)
        return std::numeric_limits<float>::infinity();
    const float frameTime = 1.f / static_cast<float>(clip.frameRate);
    // Whole frames still to go, less the time already spent on this one: at 10 frames per second,
    // from frame 3 to 6 with 0.04 s spent, 0.3 - 0.04 = 0.26 s.
    return static_cast<float>(frameNumber - shown) * frameTime - clip.frameTimer;
}

void ArmTell(Tell& tell) { tell.armed = true; }

bool UpdateTell(Tell& tell, float timeToBlow, float lead, core::SoundArray* sound, float dt)
{
    // Faded before firing, so a new glint starts at full length.
    tell.glint = std::max(0.f, tell.glint - dt);
    if (!tell.armed || timeToBlow > lead)
        return false;
    tell.armed = false;
    tell.glint = kTellGlintTime;
    if (sound != nullptr)
        core::CreateSoundArray(*sound, true);
    return true;
}

void DrawTellGlint(sf::RenderTarget& target, const sf::Sprite& sprite, const Tell& tell)
{
    if (tell.glint <= 0.f)
        return;
    sf::Sprite glint = sprite;
    // Added black changes nothing, so scaling the colour fades it: half the time left adds half
    // the light.
    const float strength = tell.glint / kTellGlintTime;
    sf::Color colour = kGlintColour;
    colour.r = static_cast<sf::Uint8>(static_cast<float>(colour.r) * strength);
    colour.g = static_cast<sf::Uint8>(static_cast<float>(colour.g) * strength);
    colour.b = static_cast<sf::Uint8>(static_cast<float>(colour.b) * strength);
    glint.setColor(colour);
    target.draw(glint, sf::BlendAdd);
}

}  // namespace enemies
