#pragma once
// Ability chests, the item that rises out of an opened chest and flies into
// the hero, and the explanation panel that grants and explains the ability.
//
// Chests are rebuilt closed on every room load (their opening is not saved),
// so a chest can be opened again on a later visit: it grants and saves the
// same ability again. The panel freezes the world while it is shown. World
// objects are in world px; the panel is laid out in 1920 x 1080 screen px.
#include <SFML/Graphics.hpp>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "core/Anim.hpp"
#include "core/Factories.hpp"
#include "core/Settings.hpp"
#include "core/Tween.hpp"

namespace objects {

enum Ability : int { ABILITY_DASH = 0, ABILITY_RUN = 1, ABILITY_CLOUD_CREATION = 2 };
inline constexpr int kAbilityCount = 3;

inline constexpr const char* kChestTexturePath = "Assets/Sprites/Objects/Chest.png";
inline constexpr const char* kChestOutlinePath = "Assets/Sprites/Objects/ChestOutline.png";
inline constexpr const char* kChestTriggerName = "Chest trigger";
inline constexpr float kChestScale = 3.f;  // mirrored (-3) when the map's "Right" is 0
inline const sf::IntRect kChestClosedFrame{0, 0, 37, 29};
inline const sf::IntRect kChestOpeningFrame{0, 29, 37, 29};
inline const sf::Vector2f kChestOrigin{18.5f, 27.55f};  // the chest's base, 1.45 px above the frame bottom
inline const sf::Vector2f kChestOutlineOriginFactor{0.49f, 0.95f};
inline constexpr int kChestOpeningFrameCount = 2;
inline constexpr int kChestOpeningFrameRate = 6;  // frames per second
inline constexpr float kPickupScale = 3.f;
inline constexpr float kPickupRiseDuration = 1.f;  // s
inline constexpr float kPickupFlyDuration = 1.f;   // s
inline constexpr float kPickupRiseHeight = 1.5f;   // chest heights above the chest's base
inline constexpr float kPickupStartHeight = 0.5f;  // chest heights, where it appears
inline constexpr float kPickupAimHeight = 1.5f;    // pickup heights above the hero's feet

struct Chest {
    sf::Sprite sprite;
    sf::Sprite outline;
    bool isOpen = false;
    int currentClip = 0;  // 0 closed, 1 opening (rests on the open frame)
    std::array<core::AnimClip, 2> clips{};
    bool isPlayerNear = false;
    int ability = ABILITY_DASH;
    std::optional<sf::Sprite> pickup;
    std::unique_ptr<sf::Texture> pickupTexture;
    core::Tween riseTween;
    core::Tween flyTween;
    bool isPickupActive = false;
};

// ---- chests (room-bound) ----
// One chest per ChestSpawn of world::room, closed.
void CreateChests();
void DestroyChests();
[[nodiscard]] int GetChestCount();
[[nodiscard]] Chest& GetChest(int index);
// The highlight pass's last step: every chest trigger applies to every chest,
// and the last chest trigger of the room decides.
void UpdateChestHighlights(const sf::FloatRect& playerBox);
// The interact press's last step: opens every closed chest when the box meets
// a chest trigger.
void OpenChests(const sf::FloatRect& playerBox);
// Once per running game frame: the chests' animations and the pickups.
void UpdateChests(float dt, sf::Vector2f heroPosition);
// Rise for 1 s, then home on the hero for 1 s; on arrival the panel shows.
void UpdateAbilityPickup(int index, float dt, sf::Vector2f heroPosition);
void DrawChests(sf::RenderTarget& target);
// The rising item pictures, drawn after the hero: the hero stands at the
// chest it opened and would hide the item otherwise.
void DrawChestPickups(sf::RenderTarget& target);

// ---- explanation panel (game-bound) ----
struct AbilityPanel {
    core::ScreenCanvas canvas;
    std::unique_ptr<sf::Texture> baseTexture;
    sf::Sprite base;
    std::unique_ptr<sf::Font> font;
    std::unique_ptr<sf::Texture> iconTexture;
    sf::Sprite icon;
    sf::Text title;
    sf::Text description;
    sf::Text closeHint;  // how to close: pad button 0 and the jump key
    bool isFadingIn = false;
    bool isFadingOut = false;
    core::Tween baseTween;
    core::Tween iconTween;
    bool* isPanelOpen = nullptr;  // the game's flag, set and cleared here
};

inline constexpr const char* kPanelBasePath = "Assets/Sprites/ExplanationHUD/block.png";
inline constexpr const char* kPanelFontPath = "Assets/Fonts/alagard.ttf";
inline constexpr float kPanelBaseScale = 1.25f;
inline const sf::Vector2f kPanelIconOffset{50.f, 30.f};  // from the base's top-left
inline constexpr float kPanelTextGap = 25.f;             // px right of the icon
inline constexpr float kPanelDescriptionDrop = 70.f;     // px below the title's top
inline constexpr unsigned kPanelTitleSize = 55;
inline constexpr unsigned kPanelDescriptionSize = 25;
inline constexpr unsigned kPanelHintSize = 22;
inline const sf::Vector2f kPanelHintMargin{70.f, 40.f};  // from the base's bottom-right corner
inline constexpr float kPanelFadeInDuration = 1.f;   // s
inline constexpr float kPanelFadeOutDuration = 0.5f; // s

// The description with the bound key's name; empty for an unknown ability.
[[nodiscard]] std::string AbilityDescription(int ability, const core::KeyBindings& bindings);
[[nodiscard]] const char* AbilityTitle(int ability);
// The panel's closing line: pad button 0 (named as on the pad) and the
// current jump key.
[[nodiscard]] std::string AbilityPanelCloseHint(const core::KeyBindings& bindings);

void CreateAbilityPanel(bool* isPanelOpen);
void DestroyAbilityPanel();
[[nodiscard]] const AbilityPanel* GetAbilityPanel();
// Shows, grants and saves the ability (0 dash, 1 run, 2 cloud creation).
void ShowAbilityPanel(int ability);
// Every frame while the panel is open (the world is frozen then).
void UpdateAbilityPanel(float dt);
// The jump key or pad button 0: folds up once the fade-in has finished.
void RequestAbilityPanelClose();
void DrawAbilityPanel(sf::RenderTarget& target);

}  // namespace objects
