#pragma once
// Checkpoint statues, the interact key's one handler and the checkpoint menu.
//
// A statue stands at every checkpoint of the room (none in room 1); its
// outline lights up behind it while the hero stands in the statue's
// "Interaction spawn" trigger. Interacting there saves the checkpoint and the
// room, refills life and pops up TELEPORT / SAVE / LEAVE beside the statue.
// The same interact press also serves the blacksmith, the levers and the
// chests: HandleInteraction runs every step in that order, so one press can
// do several things at once. World pixels throughout.
#include <SFML/Graphics.hpp>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "core/Factories.hpp"
#include "core/SceneFlags.hpp"
#include "core/Tween.hpp"
#include "world/Room.hpp"

namespace app {
struct OverlayFlags;
}
namespace player {
struct Player;
}

namespace objects {

inline constexpr float kStatueScale = 3.f;
inline constexpr int kLifeRefill = 100;             // a rest heals fully
inline constexpr int kRoomWithoutStatues = 1;       // the start room has a checkpoint but no statue
inline constexpr const char* kInteractionSpawnName = "Interaction spawn";

// Checkpoint menu layout, world px.
inline constexpr int kCheckpointButtonCount = 3;
inline const sf::Vector2f kCheckpointMenuOffset{280.f, -365.f};  // from the statue to button 0
inline const sf::Vector2f kMenuButtonSize{175.f, 52.f};
inline constexpr unsigned kMenuCharacterSize = 25;
inline constexpr float kMenuButtonSpacing = 65.f;      // px between two buttons, top to top
inline constexpr float kMenuTweenDuration = 0.5f;      // s, growing, sliding and folding each
inline constexpr float kSelectedButtonScale = 1.2f;
inline constexpr float kMenuCloseDistance = 200.f;     // px sideways from the statue
inline constexpr const char* kMenuFontPath = "Assets/Fonts/alagard.ttf";
inline constexpr const char* kMenuButtonTexturePath = "Assets/Sprites/WorldHUD/button.png";
// SAVE's confirmation: a line above the menu that fades out.
inline constexpr const char* kSavedText = "GAME SAVED";
inline constexpr unsigned kSavedCharacterSize = 28;
inline constexpr float kSavedShowDuration = 1.6f;     // s, the fade takes the last part
inline constexpr float kSavedFadeDuration = 0.5f;     // s
inline constexpr float kSavedRise = 40.f;             // px the line climbs over its life
inline const sf::Vector2f kSavedOffset{0.f, -70.f};   // from button 0, world px

struct CheckpointStatue {
    sf::Sprite sprite;
    sf::Sprite outline;  // drawn behind the statue while the hero is near
    bool isPlayerNear = false;
};

// ---- statues (room-bound) ----
// Loads the two textures shared by every statue of the room, by biome.
void LoadStatueTextures(world::Biome biome);
void AddCheckpointStatue(sf::Vector2f position);
// Every statue goes, and the shared textures with them.
void DestroyCheckpointStatues();
// The room load's statue step: statue i at checkpoint i (0, 0 if the map
// lacks it), for i = 0 .. checkpoint count - 1; room 1 gets none.
void BuildCheckpointStatues(const world::Room& room);
[[nodiscard]] int GetStatueCount();
[[nodiscard]] const CheckpointStatue& GetStatue(int index);
void DrawCheckpointStatues(sf::RenderTarget& target);

// ---- interaction ----
// The steps of other modules that the interact press and the highlight pass
// run in their place of the order. Left empty, a step is skipped.
struct InteractionHooks {
    // The blacksmith menu's opening (anchor, buttons, its flag, hero control).
    std::function<void()> openBlacksmithMenu;
    // Lever pull and lever highlights, given the player box.
    std::function<void(const sf::FloatRect&)> leverStep;
    std::function<void(const sf::FloatRect&)> leverHighlights;
    // The checkpoint menu's TELEPORT: the minimap opens for a teleport, as
    // the map key does beside a statue.
    std::function<void()> openTeleportMap;
};
extern InteractionHooks interactionHooks;

// Once per game frame: statue outlines, then levers, then chests.
void UpdateInteractionHighlights();
void UpdateInteractionHighlights(player::Player& hero);
// The interact key (or pad button 1) in free play. Nothing at all happens
// while the hero is in the air.
void HandleInteraction();
void HandleInteraction(player::Player& hero, core::OverlayFlags& flags);

// ---- checkpoint menu ----
enum class CheckpointButton : int { TELEPORT = 0, SAVE = 1, LEAVE = 2 };

struct CheckpointMenu {
    std::array<core::Button, kCheckpointButtonCount> buttons;
    int selected = 0;
    bool isOpening = false;
    bool isClosing = false;
    sf::Vector2f anchor{0.f, 0.f};  // the statue
    sf::Vector2f origin{0.f, 0.f};  // where button 0 stands
    std::unique_ptr<sf::Font> font;
    std::unique_ptr<sf::Texture> buttonTexture;
    core::Tween scaleTween;                  // button 0's rectangle
    std::array<core::Tween, 2> slideTweens;  // buttons 1 and 2
    int checkpointId = 0;                    // the statue's checkpoint, for SAVE
    bool isTeleportRequested = false;        // TELEPORT: the map opens at the next update
    sf::Text savedText;                      // SAVE's confirmation
    float savedTimeLeft = 0.f;               // s it still shows; 0 hidden
};

// The menu while it exists (opening, open or folding up), else null.
[[nodiscard]] const CheckpointMenu* GetCheckpointMenu();
[[nodiscard]] bool IsCheckpointMenuOnScreen();
// Builds the menu at the checkpoint's statue, flat; takes the hero's controls.
void OpenCheckpointMenu(int checkpointId, bool& isCheckpointMenuOpen, player::Player& hero);
// Every frame while the flag is set; clears it once the menu has folded up,
// or at once after TELEPORT (the map takes over).
void UpdateCheckpointMenu(float dt, sf::Vector2f heroPosition, bool& isCheckpointMenuOpen);
// The menu's input while it is open.
void RequestCheckpointMenuClose();
void OnCheckpointMouseMoved(sf::Vector2f worldPoint);
void OnCheckpointLeftClick();
void OnCheckpointPadConfirm();
void OnCheckpointPadMoved(float position);  // the vertical hat, -100..100
void ActivateCheckpointButton(int index);
void DrawCheckpointMenu(sf::RenderTarget& target);
// Game cleanup: the menu goes at once.
void DestroyCheckpointMenu();

// A window pixel seen through the game view: the same factor on both axes.
[[nodiscard]] sf::Vector2f WindowPixelToWorld(const sf::View& view, sf::Vector2i pixel);

}  // namespace objects
