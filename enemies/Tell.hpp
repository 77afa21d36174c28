#pragma once
// An attack's announcement: a glint (the attacker drawn once more in warm,
// added light, fading out) and one sound, given a fixed time before the blow
// lands. Parried blows glint exactly kParryCueLead ahead, the hero's whole
// parry time, so "parry as it glints" works for every kind alike; the heavy
// blows glint as their wind-up begins.
//
// A Tell lives in the attacker's record; the attack re-arms it on entry.

#include <SFML/Graphics.hpp>

#include "core/Anim.hpp"
#include "core/Sound.hpp"

namespace enemies {

inline constexpr float kParryCueLead = 0.3f;     // s before a parried blow's damage frame
inline constexpr float kTellGlintTime = 0.25f;   // s the glint takes to fade out
inline constexpr const char* kTellSoundPath = "Assets/Sounds/SFX/Enemy/Tell.wav";
inline constexpr float kTellSoundVolume = core::kFullVolume;

struct Tell {
    bool armed = false;  // set on the attack's entry, spent when it fires
    float glint = 0.f;   // s of glint left
};

// Seconds until the clip first shows the 1-based frame `frameNumber` (0 once
// it shows or has passed; a clip that never advances is never there).
[[nodiscard]] float TimeUntilFrame(const core::AnimClip& clip, int frameNumber);

// Arms the tell (the attack begins).
void ArmTell(Tell& tell);
// Fires the armed tell once `timeToBlow` has come down to `lead`: the glint
// starts and `sound` plays (null for kinds whose own attack sound already
// starts with the wind-up). Returns true on the frame it fires. The glint
// fades by dt every call: call it once a frame whatever the state.
bool UpdateTell(Tell& tell, float timeToBlow, float lead, core::SoundArray* sound, float dt);
// A lead that fires the tell on the attack's first frame (its whole wind-up
// is the warning).
inline constexpr float kTellAtOnce = 1.0e9f;
// The glint over the attacker's sprite (nothing when it has faded).
void DrawTellGlint(sf::RenderTarget& target, const sf::Sprite& sprite, const Tell& tell);

}  // namespace enemies
