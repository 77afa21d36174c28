#pragma once
// The game scene's flags read below the scene itself: which screen or panel
// captures input (the statues open their menus through it, the menus close
// themselves) and the debug drawing of boxes. app/Events routes by them.

namespace core {

// Which screen or panel of the game scene captures input. All cleared by
// LoadGame (app::ClearOverlayFlags).
struct OverlayFlags {
    bool isGameFrozen = false;  // the world does not update (recomputed by UpdateGame)
    bool isPauseOpen = false;
    bool isConsoleOpen = false;
    bool isCheckpointMenuOpen = false;
    bool isBlacksmithMenuOpen = false;
    bool isMinimapOpen = false;
    bool isShopOpen = false;
    bool isPanelOpen = false;
};

extern OverlayFlags overlayFlags;
extern bool showHitboxes;  // debug drawing of collision, hit and attack boxes (Home, console)

}  // namespace core
