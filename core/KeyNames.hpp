#pragma once
// Short display names of keyboard key codes (SFML 2 sf::Keyboard::Key values),
// shown on the settings screen's key buttons and in the ability explanation
// texts. The number row is named after the characters an AZERTY keyboard
// prints on it without Shift ("&" for the key of the digit 1).
//
// Texts are single-byte Windows-1252 strings (à é è ç are 0xE0 0xE9 0xE8 0xE7);
// pass them through core::FromWindows1252 (core/Factories.hpp) to show them.

namespace core {

inline constexpr int kLongestKeyName = 9;  // "L Control", "Page Down", ...

// Never null, never empty: unknown codes give "Unknown" (-1) or a single space.
const char* GetKeyName(int keyCode);

}  // namespace core
