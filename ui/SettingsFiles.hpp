#pragma once
// The player's key bindings and volumes: two module-level records read by
// everyone, and the operations that move them between memory and the two
// text files under Assets/Settings/. There are no built-in defaults: both
// records are zero until the first read, and a file that cannot be read ends
// the program (core::FatalExit). Writing replaces each file atomically; a
// write that fails is told and leaves the old file.
#include <cstdint>
#include <string>

namespace ui {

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

inline constexpr const char* kSoundSettingsPath = "Assets/Settings/SoundSettings.txt";
inline constexpr const char* kBindingSettingsPath = "Assets/Settings/BindingSettings.txt";

// Field access in file order (index 0..8 / 0..2); out-of-range gives null.
std::int32_t* BindingField(KeyBindings& bindings, int index);
std::int32_t* VolumeField(SoundSettings& settings, int index);
// The volume setting that a sound pool of this type uses (0 for a bad type).
int VolumeForType(int type);

// The game's operations on the fixed paths.
void LoadSoundSettings();
void LoadKeyBindings();
// False when a file could not be written (the old one is kept; the message
// "<path>: Erreur de d'écriture" has been printed on stdout).
[[nodiscard]] bool SaveSettings();

// The same on any path (tests). Reading follows scanf's rules: a blank of the
// format matches any run of white space (CR and LF included), words must
// match, and at the first mismatch that field and every later one keep their
// previous value.
void LoadSoundSettingsFrom(const std::string& path, SoundSettings& settings);
void LoadKeyBindingsFrom(const std::string& path, KeyBindings& bindings);
bool SaveSoundSettingsTo(const std::string& path, const SoundSettings& settings);
bool SaveKeyBindingsTo(const std::string& path, const KeyBindings& bindings);
// The text each writer puts on disk.
[[nodiscard]] std::string FormatSoundSettings(const SoundSettings& settings);
[[nodiscard]] std::string FormatKeyBindings(const KeyBindings& bindings);

// The scanning of already-read file text (the file readers' core).
void ParseSoundSettings(const std::string& text, SoundSettings& settings);
void ParseKeyBindings(const std::string& text, KeyBindings& bindings);

}  // namespace ui
