#pragma once
// The sub-screen shown by the main menu and by the pause menu (one value for
// both: the pause menu's settings are the main menu's settings screen).

namespace ui {

enum class MenuScreen : int { MAIN = 0, SETTINGS = 2, CREDITS = 3 };

extern MenuScreen menuScreen;

}  // namespace ui
