#pragma once
// The blacksmith's two-button menu ("BUY", "LEAVE") that pops up beside him,
// and the shop panel behind BUY: one potion and the "WEAPON DAMAGE +" skill,
// each with a picture, a price and a BUY button.
//
// The menu stands in the world (world px, drawn in the game view); the shop
// is laid out in the 1920 x 1080 canvas and shown at the view's centre,
// unscaled. Prices are money units (objects/Coins.hpp).
#include <SFML/Graphics.hpp>

#include <array>
#include <memory>
#include <string>

#include "core/Factories.hpp"
#include "core/Tween.hpp"

namespace player {
struct Player;
}

namespace objects {

inline constexpr int kBlacksmithButtonCount = 2;
inline constexpr int kBlacksmithBuy = 0;
inline constexpr int kBlacksmithLeave = 1;
inline const sf::Vector2f kBlacksmithMenuOffset{-250.f, -200.f};  // from the blacksmith to both buttons
inline constexpr float kBlacksmithMenuCloseDistance = 150.f;      // px sideways from where he stood
inline constexpr float kBlacksmithButtonSpacing = 65.f;           // px, LEAVE below BUY
inline constexpr const char* kShopFontPath = "Assets/Fonts/alagard.ttf";
inline constexpr const char* kShopButtonTexturePath = "Assets/Sprites/WorldHUD/button.png";
inline constexpr const char* kShopPotionTexturePath = "Assets/Sprites/Shop/Potion.png";
inline constexpr const char* kShopAttackTexturePath = "Assets/Sprites/Shop/AttackUp.png";

// Prices by the saved potion count 0, 1, 2, 3 (none left to sell at 3).
inline constexpr std::array<int, 4> kPotionPrices = {500, 750, 1000, 0};
inline constexpr int kAttackPrice = 500;
inline constexpr int kPotionPriceFactor = 3;  // each potion bought triples the next one's price
inline constexpr int kMaxPotions = 3;

struct BlacksmithMenu {
    std::array<core::Button, kBlacksmithButtonCount> buttons;
    int selected = 0;
    bool isOpening = true;
    bool isClosing = false;
    sf::Vector2f anchor{0.f, 0.f};  // the blacksmith's feet at opening
    sf::Vector2f origin{0.f, 0.f};  // where both buttons are created
    std::unique_ptr<sf::Font> font;
    std::unique_ptr<sf::Texture> buttonTexture;
    core::Tween scaleTween;  // button 0's rectangle, opening and closing
    core::Tween slideTween;  // button 1's rectangle, opening
};

struct ShopItem {
    std::unique_ptr<sf::Texture> texture;
    sf::Sprite sprite;
    sf::Text labelText;
    sf::Text priceText;
    core::Button buyButton;
};

struct Shop {
    core::ScreenCanvas canvas;  // shopCanvas and shopSprite
    sf::RectangleShape shopBackground;
    std::unique_ptr<sf::Font> shopFont;
    std::unique_ptr<sf::Font> figuresFont;  // the prices
    sf::Text itemsHeading;
    sf::Text skillsHeading;
    std::unique_ptr<sf::Texture> shopButtonTexture;
    ShopItem potionItem;
    ShopItem attackItem;
};

struct ShopPrices {
    int potionPrice = 0;  // kept between openings: a count outside 0..3 leaves it as it was
    int attackPrice = 0;
};

// ---- the menu ----
// The interaction with the blacksmith: builds the menu flat beside him, sets
// the flag and takes the hero's controls.
void OpenBlacksmithMenu(bool& isBlacksmithMenuOpen, player::Player& hero);
// Every game frame while the flag is set; clears it once the menu has folded up.
void UpdateBlacksmithMenu(float dt, bool& isBlacksmithMenuOpen, sf::Vector2f heroPosition);
// Grows the menu, then slides LEAVE below BUY. True while it still runs.
bool AnimateBlacksmithMenuOpening(float dt);
// Escape, LEAVE, or the hero walking away.
void RequestBlacksmithMenuClose();
[[nodiscard]] bool IsBlacksmithMenuOpening();
[[nodiscard]] const BlacksmithMenu* GetBlacksmithMenu();
// Pointer in world coordinates: hover, and the hovered button is selected.
void OnBlacksmithMouseMoved(sf::Vector2f worldPoint);
// Left click / pad button 0: BUY opens the shop (and sets the shop's flag),
// LEAVE asks the menu to close.
void OnBlacksmithLeftClick(bool& isShopOpen);
void OnBlacksmithPadConfirm(bool& isShopOpen);
void OnBlacksmithPadMoved(float position);  // the vertical hat, -100..100
void DrawBlacksmithMenu(sf::RenderTarget& target);
// Game cleanup: the menu goes at once.
void DestroyBlacksmithMenu();

// ---- the shop ----
void OpenShop();
// Releases the whole panel; does nothing when it is not open. The caller
// clears its flag.
void CloseShop();
[[nodiscard]] const Shop* GetShop();
[[nodiscard]] ShopPrices& GetShopPrices();
void CreateShopItem(ShopItem& item, const std::string& texturePath, const std::string& label, int price,
                    sf::Vector2f position);
// The shop's picture stands at the view's centre, not scaled to the view.
void PlaceShop(sf::Vector2f viewCenter);
// Window pixels, unconverted: the panel's BUY buttons.
void OnShopMouseMoved(sf::Vector2f pixel);
// Left click while the shop is open: buys what is hovered and affordable.
void ShopPurchases(player::Player& hero);
void DrawShop(sf::RenderTarget& target);

}  // namespace objects
