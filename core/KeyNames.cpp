/*
 * Turns a key code into display text by one lookup in a constant table, whose entries must follow
 * the numeric order of the key codes.
 */
#include "core/KeyNames.hpp"

#include <array>

namespace core {

namespace {

constexpr int kFirstCode = -1;  // sf::Keyboard::Unknown
// Fixes the table at 102 entries. Leaving a name out still compiles, but shifts the later names
// and leaves a null pointer in the last slot.
constexpr int kLastCode = 100;  // sf::Keyboard::Pause

// Index = code + 1.
constexpr std::array<const char*, kLastCode - kFirstCode + 1> kNames = {
    "Unknown",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    // Num0..Num9 as the AZERTY number row prints them
    "\xE0", "&", "\xE9", "\"", "'", "(", "-", "\xE8", "_", "\xE7",
    "Escape", "L Control", "L Shift", "L Alt", "L Windows",
    "R Control", "R Shift", "R Alt", "R Windows", "Menu",
    "[", "]", ";", ",", ".", "'", "/", "\\", "~", "=", "-",
    "Space", "Enter", "Return", "Tab", "Page Up", "Page Down", "End", "Home",
    "Insert", "Delete", "Add", "-", "*", "/",
    "Left", "Right", "Up", "Down",
    "Num 0", "Num 1", "Num 2", "Num 3", "Num 4", "Num 5", "Num 6", "Num 7", "Num 8", "Num 9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "F13", "F14", "F15",
    "Pause",
};

}  // namespace

const char* GetKeyName(int keyCode) {
    if (keyCode < kFirstCode || keyCode > kLastCode) return " ";
    // Code 0 reads slot 1, "A"; code 100 reads slot 101, "Pause".
    return kNames[static_cast<std::size_t>(keyCode - kFirstCode)];
}

}  // namespace core
