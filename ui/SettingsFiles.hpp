#pragma once
// The operations that move the player's key bindings and volumes
// (core/Settings) between memory and the two text files under
// Assets/Settings/. There are no built-in defaults: both records are zero
// until the first read, and a file that cannot be read ends the program
// (core::FatalExit). Writing replaces each file atomically; a write that fails
// is told and leaves the old file.
#include <string>

#include "core/Settings.hpp"

namespace ui {

inline constexpr const char* kSoundSettingsPath = "Assets/Settings/SoundSettings.txt";
inline constexpr const char* kBindingSettingsPath = "Assets/Settings/BindingSettings.txt";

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
void LoadSoundSettingsFrom(const std::string& path, core::SoundSettings& settings);
void LoadKeyBindingsFrom(const std::string& path, core::KeyBindings& bindings);
bool SaveSoundSettingsTo(const std::string& path, const core::SoundSettings& settings);
bool SaveKeyBindingsTo(const std::string& path, const core::KeyBindings& bindings);
// The text each writer puts on disk.
[[nodiscard]] std::string FormatSoundSettings(const core::SoundSettings& settings);
[[nodiscard]] std::string FormatKeyBindings(const core::KeyBindings& bindings);

// The scanning of already-read file text (the file readers' core).
void ParseSoundSettings(const std::string& text, core::SoundSettings& settings);
void ParseKeyBindings(const std::string& text, core::KeyBindings& bindings);

}  // namespace ui
