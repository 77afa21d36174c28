#pragma once
// The player's key bindings and volumes: two records read by the hero, the
// sound pool, the panels and the menus. ui/SettingsFiles moves them between
// memory and their text files; both are zero until the first read.
#include <cstdint>

namespace core {

// Nine SFML 2 key codes (sf::Keyboard::Key values), in file order.
struct KeyBindings {
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t down = 0;
    std::int32_t jump = 0;
    std::int32_t parry = 0;
    std::int32_t dash = 0;  // dash, and run when held after a dash
    std::int32_t interact = 0;
    std::int32_t heal = 0;
    std::int32_t cloudCreation = 0;
};
inline constexpr int kBindingCount = 9;

// Three volumes in percent, in file order. The order is part of the sound
// pool's contract: SoundArray.type indexes it (core::SOUND_MASTER = 0,
// SOUND_MUSIC = 1, SOUND_EFFECT = 2).
struct SoundSettings {
    std::int32_t masterVolume = 0;
    std::int32_t musicVolume = 0;
    std::int32_t soundsVolume = 0;
};
inline constexpr int kVolumeCount = 3;

extern KeyBindings keyBindings;
extern SoundSettings soundSettings;

// Field access in file order (index 0..8 / 0..2); out-of-range gives null.
std::int32_t* BindingField(KeyBindings& bindings, int index);
std::int32_t* VolumeField(SoundSettings& settings, int index);
// The volume setting that a sound pool of this type uses (0 for a bad type).
int VolumeForType(int type);

}  // namespace core
