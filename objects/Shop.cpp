/*
 * Runs the blacksmith's two-button menu and the shop panel it opens, from creation through input
 * and drawing to removal. Menu and panel each live in an optional, and most entry points do
 * nothing while theirs is empty. Pointer moves store hover flags, and clicks act on those flags,
 * so a move has to be handled before the click that relies on it. The menu advances through
 * opening, idle and closing in its per-frame update. The panel is laid out once in canvas pixels
 * and drawn through an off-screen canvas, with prices held apart from it so that they outlast a
 * closed panel.
 */
#include "objects/Shop.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "core/SoundBank.hpp"
#include "objects/Coins.hpp"
#include "objects/Statues.hpp"  // the menus' shared layout and timing
#include "core/Tween.hpp"
#include "player/Player.hpp"
#include "player/Save.hpp"
#include "world/Blacksmith.hpp"
#include "world/Room.hpp"

namespace objects {

namespace {

constexpr std::array<const char*, kBlacksmithButtonCount> kMenuLabels = {"BUY", "LEAVE"};
const sf::Vector2f kFlat{1.f, 0.f};
const sf::Vector2f kFull{1.f, 1.f};

// Shop layout, 1920 x 1080 canvas px.
const sf::Vector2f kShopBackgroundSize{1440.f, 810.f};
const sf::Vector2f kShopCentre{core::kDesignWidth / 2.f, core::kDesignHeight / 2.f};
const sf::Color kShopVeil{0, 0, 0, 200};
constexpr float kHeadingInset = 100.f;       // px from the veil's left (or middle) and top
constexpr float kItemDrop = 220.f;           // px from the veil's top to the items' middle line
constexpr unsigned kHeadingSize = 63;
constexpr float kItemsHeadingOrigin = 0.8f;  // of the heading's height
constexpr float kSkillsHeadingOrigin = 0.85f;
constexpr float kItemPictureScale = 1.75f;
constexpr float kItemTextGap = 25.f;         // px right of the picture
constexpr unsigned kItemLabelSize = 48;
constexpr unsigned kItemPriceSize = 30;
const sf::Vector2f kBuyButtonSize{144.f, 43.2f};
constexpr float kBuyButtonGap = 250.f;       // px from the picture's right to the button's centre
constexpr float kBuyButtonDrop = 30.f;       // px below the picture's middle
constexpr float kBuyButtonClearance = 30.f;  // px at least between the price line's end and the button
const sf::Color kSoldOutTint{100, 100, 100, 100};

std::optional<BlacksmithMenu> menu;
std::optional<Shop> shop;
// Kept outside the panel: OpenShop sets the prices before building the items, and purchases change
// them afterwards.
ShopPrices prices;

// Only the first button's shape is tweened. Copying its scale to its text and to the other button
// keeps all four parts in step with a single tween record.
void CopyButtonZeroScale(BlacksmithMenu& m)
{
    const sf::Vector2f scale = m.buttons[0].shape.getScale();
    m.buttons[0].text.setScale(scale);
    m.buttons[1].shape.setScale(scale);
    m.buttons[1].text.setScale(scale);
}

void ActivateBlacksmithButton(int index, bool& isShopOpen)
{
    if (index == kBlacksmithBuy) {
        // A second BUY while the panel is up would rebuild it under the
        // pointer and reset the raised potion price.
        if (!shop) {
            OpenShop();
        }
        // Set even when the panel was already up, so the caller's flag agrees with it.
        isShopOpen = true;
    } else if (index == kBlacksmithLeave) {
        // This only raises a flag. The menu object survives the click and is removed by
        // UpdateBlacksmithMenu once it has folded.
        RequestBlacksmithMenuClose();
    }
}

std::string PriceString(int price)
{
    // A 32-bit int needs at most 11 characters and the terminator, so 20 bytes hold any price.
    char text[20];
    std::snprintf(text, sizeof text, "%d", price);
    return text;
}

// The BUY button stands kBuyButtonGap right of the picture, or further right
// when the price line would otherwise run under it.
void PlaceBuyButton(ShopItem& item)
{
    // Both bounds are measured here, so the price string has to be set before the call, and the
    // call repeated whenever that string changes.
    const sf::FloatRect picture = item.sprite.getGlobalBounds();
    const sf::FloatRect price = item.priceText.getGlobalBounds();
    const float halfWidth = item.buyButton.shape.getSize().x / 2.f;
    // With the picture ending at 400 and the price line at 600, the choices are 400 + 250 = 650
    // and 600 + 30 + 72 = 702, so the button's centre goes to 702. A price line ending at 500
    // would leave it at 650.
    const float x = std::max(picture.left + picture.width + kBuyButtonGap,
                             price.left + price.width + kBuyButtonClearance + halfWidth);
    const sf::Vector2f at{x, picture.top + picture.height / 2.f + kBuyButtonDrop};
    item.buyButton.shape.setPosition(at);
    item.buyButton.text.setPosition(at);
}

// The upgrade's price line: the price and the level reached of the cap, or
// "SOLD OUT" (and the greyed picture) once the cap is reached.
void ShowWeaponLevel(ShopItem& item)
{
    // The level is read from the save data and the price from the shared prices, so both have to
    // be up to date first. ShopPurchases therefore calls this after its save and price change.
    const int level = player::GetSaveData().weaponLevel;
    if (level >= player::kMaxWeaponLevel) {
        item.priceText.setString("SOLD OUT");
        item.sprite.setColor(kSoldOutTint);
    } else {
        char text[40];
        std::snprintf(text, sizeof text, "%d   LEVEL %d / %d", prices.attackPrice, level, player::kMaxWeaponLevel);
        item.priceText.setString(text);
    }
    // The two strings differ in width, so the button is placed again in either case.
    PlaceBuyButton(item);
}

void MakeHeading(sf::Text& heading, const sf::Font* font, const char* string, float originFactor,
                 sf::Vector2f position)
{
    heading = sf::Text{};
    if (font != nullptr) {
        heading.setFont(*font);
    }
    heading.setString(string);
    heading.setFillColor(sf::Color::White);
    heading.setCharacterSize(kHeadingSize);
    // The height depends on font, string and character size, so it is measured after all three are
    // set. Without a font it is 0 and the origin stays at the top.
    const sf::FloatRect bounds = heading.getGlobalBounds();
    // A height of 50 with a factor of 0.8 puts the origin at y = 40, and that point of the text
    // lands on the given position.
    heading.setOrigin(0.f, originFactor * bounds.height);
    heading.setPosition(position);
}

// Money after a purchase: both counters lose the price, the shown one never
// goes below 0.
void Pay(int price)
{
    // Nothing here checks the balance; callers ask CanPay first. With 120 shown, 150 owned and a
    // price of 100, the counters end at 20 and 50.
    core::PlayEffect(core::Effect::SHOP_BUY);
    MoneyState& money = GetMoney();
    money.displayedMoney -= price;
    money.money -= price;
    if (money.displayedMoney < 0) {
        money.displayedMoney = 0;
    }
    SetMoneyText(money.displayedMoney);
}

bool CanPay(int price)
{
    // With 80 shown and 100 owned, a price of 90 is refused until the shown counter catches up. A
    // price of 0 passes for any balance that is not negative.
    const MoneyState& money = GetMoney();
    // The shown counter lags behind money; both must cover the price so that
    // money can never go below 0.
    return money.displayedMoney >= price && money.money >= price;
}

}  // namespace

// ---- the menu ----

void OpenBlacksmithMenu(bool& isBlacksmithMenuOpen, player::Player& hero)
{
    // Emplacing discards a menu that is still up, along with its tween progress, so opening always
    // starts from the beginning.
    BlacksmithMenu& m = menu.emplace();
    // The blacksmith's sprite gives the anchor, then the room's stored position, then the world
    // origin. The closing distance is later measured from this point, not from the offset menu
    // origin.
    m.anchor = world::blacksmith ? world::blacksmith->sprite.getPosition()
                                 : (world::room ? world::room->blacksmithPosition : sf::Vector2f{0.f, 0.f});
    m.origin = m.anchor + kBlacksmithMenuOffset;
    m.font = core::LoadFont(world::assetRoot + kShopFontPath);
    m.buttonTexture = core::LoadTexture(world::assetRoot + kShopButtonTexturePath);
    for (int i = 0; i < kBlacksmithButtonCount; ++i) {
        core::Button& button = m.buttons[static_cast<std::size_t>(i)];
        // Both buttons are created on the same spot; the second one slides out from there once
        // they have unfolded.
        core::CreateButton(button, kMenuButtonSize, m.font.get(), kMenuLabels[static_cast<std::size_t>(i)],
                           kMenuCharacterSize, sf::Color::White, sf::Color::White, m.origin);
        if (m.buttonTexture) {
            button.shape.setTexture(m.buttonTexture.get(), true);
        }
        // Full width and zero height, so the menu unfolds vertically from a line.
        button.shape.setScale(kFlat);
        button.text.setScale(kFlat);
    }
    m.selected = 0;
    m.isOpening = true;
    m.isClosing = false;
    isBlacksmithMenuOpen = true;
    hero.body.controlEnabled = false;
}

// Opening has two phases: both buttons unfold together, then the second slides down to its place.
// Returns true while either phase is running, and false when done or when there is no menu.
bool AnimateBlacksmithMenuOpening(float dt)
{
    if (!menu) {
        return false;
    }
    BlacksmithMenu& m = *menu;
    const bool grown = core::TweenShapeScale(m.buttons[0].shape, kMenuTweenDuration, kFull, dt, m.scaleTween);
    CopyButtonZeroScale(m);
    // The slide's first step is held back until the unfolding has finished.
    if (!grown) {
        return true;
    }
    const sf::Vector2f target{m.origin.x, m.origin.y + kBlacksmithButtonSpacing};
    const float slide = core::TweenPosition(m.buttons[1].shape, target, kMenuTweenDuration, core::EASE_CUBIC_IN_OUT, dt,
                                      m.slideTween);
    m.isOpening = slide < 1.f;
    // Only the shape is tweened, so the label is moved after it each frame.
    m.buttons[1].text.setPosition(m.buttons[1].shape.getPosition());
    if (!m.isOpening) {
        // The closing fold uses the same scale record, and a finished one would make it end at
        // once instead of animating.
        m.scaleTween = {};
        m.slideTween = {};
    }
    return m.isOpening;
}

void UpdateBlacksmithMenu(float dt, bool& isBlacksmithMenuOpen, sf::Vector2f heroPosition)
{
    if (!menu) {
        isBlacksmithMenuOpen = false;
        return;
    }
    BlacksmithMenu& m = *menu;
    // Highlighting waits for the idle state because it writes the same scale the opening and
    // closing tweens drive. It snaps the shapes between normal and selected size and leaves the
    // labels alone.
    if (!m.isOpening && !m.isClosing) {
        for (int i = 0; i < kBlacksmithButtonCount; ++i) {
            sf::RectangleShape& shape = m.buttons[static_cast<std::size_t>(i)].shape;
            if (i != m.selected && shape.getScale().x > 1.f) {
                shape.setScale(kFull);
            }
            if (i == m.selected && shape.getScale().x < kSelectedButtonScale) {
                shape.setScale(kSelectedButtonScale, kSelectedButtonScale);
            }
        }
    }
    // Copied because the menu may be destroyed below, which would leave the reference m dangling
    // before the distance test.
    const sf::Vector2f anchor = m.anchor;
    // Opening is tested before closing, so a close requested during the opening waits until the
    // buttons have reached their places.
    if (m.isOpening) {
        AnimateBlacksmithMenuOpening(dt);
    } else if (m.isClosing) {
        const bool folded = core::TweenShapeScale(m.buttons[0].shape, kMenuTweenDuration, kFlat, dt, m.scaleTween);
        CopyButtonZeroScale(m);
        if (folded) {
            // From here on m refers to a destroyed object; the distance test below checks the
            // optional again for this reason.
            menu.reset();
            isBlacksmithMenuOpen = false;
        }
    } else {
        // Idle frames keep both records zeroed, ready for the next fold.
        m.scaleTween = {};
        m.slideTween = {};
    }
    // Only the horizontal distance counts, so jumping or standing higher does not close the menu.
    // Setting the flag again on later frames changes nothing.
    if (menu && std::fabs(static_cast<double>(anchor.x) - static_cast<double>(heroPosition.x)) >
                    static_cast<double>(kBlacksmithMenuCloseDistance)) {
        menu->isClosing = true;
    }
}

void RequestBlacksmithMenuClose()
{
    if (menu) {
        menu->isClosing = true;
    }
}

bool IsBlacksmithMenuOpening() { return menu && menu->isOpening; }

// The pointer is valid only until the menu is folded away, destroyed or opened again.
const BlacksmithMenu* GetBlacksmithMenu() { return menu ? &*menu : nullptr; }

void OnBlacksmithMouseMoved(sf::Vector2f worldPoint)
{
    if (!menu) {
        return;
    }
    for (int i = 0; i < kBlacksmithButtonCount; ++i) {
        core::Button& button = menu->buttons[static_cast<std::size_t>(i)];
        button.isHovered = core::UpdateButtonHover(worldPoint, button);
        if (button.isHovered) {
            // Hovering moves the same selection the pad uses. Leaving a button keeps it selected,
            // and where two overlap, the later one wins.
            menu->selected = i;
        }
    }
}

void OnBlacksmithLeftClick(bool& isShopOpen)
{
    if (!menu) {
        return;
    }
    // The menu is checked again on each turn, so the loop would end if an activation removed it.
    for (int i = 0; i < kBlacksmithButtonCount && menu; ++i) {
        if (menu->buttons[static_cast<std::size_t>(i)].isHovered) {
            ActivateBlacksmithButton(i, isShopOpen);
        }
    }
}

void OnBlacksmithPadConfirm(bool& isShopOpen)
{
    if (menu) {
        // The pad acts on the selection and ignores hover flags, so it works wherever the pointer
        // rests.
        ActivateBlacksmithButton(menu->selected, isShopOpen);
    }
}

void OnBlacksmithPadMoved(float position)
{
    if (!menu) {
        return;
    }
    // A negative position steps to the next button and a positive one back, one step per call
    // without wrapping. From button 0, two calls with -1 select button 1 and stay there.
    if (position < 0.f && menu->selected < kBlacksmithButtonCount - 1) {
        ++menu->selected;
    } else if (position > 0.f && menu->selected > 0) {
        --menu->selected;
    }
}

void DrawBlacksmithMenu(sf::RenderTarget& target)
{
    if (!menu) {
        return;
    }
    // The second button is drawn last, so it covers the first while both still share one spot.
    for (const core::Button& button : menu->buttons) {
        target.draw(button.shape);
        target.draw(button.text);
    }
}

void DestroyBlacksmithMenu() { menu.reset(); }

// ---- the shop ----

void OpenShop()
{
    // The saved potion count indexes the price table. A count outside the table leaves the potion
    // price as it was.
    const int count = player::GetSaveData().potionCount;
    if (count >= 0 && count < static_cast<int>(kPotionPrices.size())) {
        prices.potionPrice = kPotionPrices[static_cast<std::size_t>(count)];
    }
    // at the cap the upgrade is sold out and costs nothing
    prices.attackPrice = player::GetSaveData().weaponLevel >= player::kMaxWeaponLevel ? 0 : kAttackPrice;

    // The panel has to exist before its items are built, because CreateShopItem takes the fonts
    // and the button texture from it.
    Shop& s = shop.emplace();
    core::CreateScreenCanvas(s.canvas);
    if (!s.canvas.canvas) {
        std::printf("\nerror function CreateSprite : no texture\n");
    }
    s.shopButtonTexture = core::LoadTexture(world::assetRoot + kShopButtonTexturePath);

    s.shopBackground.setSize(kShopBackgroundSize);
    s.shopBackground.setOrigin(kShopBackgroundSize / 2.f);
    s.shopBackground.setPosition(kShopCentre);
    s.shopBackground.setScale(1.f, 1.f);
    s.shopBackground.setFillColor(kShopVeil);
    // On a 1920 x 1080 canvas the veil's left is 960 - 720 = 240 and its top 540 - 405 = 135. The
    // item column then starts at x = 340, the skill column at x = 1060, and the items' middle line
    // lies at y = 355.
    const sf::FloatRect veil = s.shopBackground.getGlobalBounds();

    s.shopFont = core::LoadFont(world::assetRoot + kShopFontPath);
    s.figuresFont = core::LoadFont(world::assetRoot + kFiguresFontPath);
    MakeHeading(s.itemsHeading, s.shopFont.get(), "ITEMS : ", kItemsHeadingOrigin,
                {veil.left + kHeadingInset, veil.top + kHeadingInset});
    MakeHeading(s.skillsHeading, s.shopFont.get(), "SKILLS : ", kSkillsHeadingOrigin,
                {veil.left + veil.width / 2.f + kHeadingInset, veil.top + kHeadingInset});

    CreateShopItem(s.potionItem, kShopPotionTexturePath, "POTION", prices.potionPrice,
                   {veil.left + kHeadingInset, veil.top + kItemDrop});
    if (prices.potionPrice == 0) {
        s.potionItem.sprite.setColor(kSoldOutTint);
    }
    CreateShopItem(s.attackItem, kShopAttackTexturePath, "WEAPON DAMAGE +", prices.attackPrice,
                   {veil.left + veil.width / 2.f + kHeadingInset, veil.top + kItemDrop});
    // Replaces the plain price CreateShopItem wrote with the level line or the sold-out text.
    ShowWeaponLevel(s.attackItem);
}

void CreateShopItem(ShopItem& item, const std::string& texturePath, const std::string& label, int price,
                    sf::Vector2f position)
{
    item.texture = core::LoadTexture(world::assetRoot + texturePath);
    item.sprite = sf::Sprite{};
    // The position is the middle of the picture's left edge, which lines up pictures of different
    // heights.
    core::CreateSprite(item.sprite, item.texture.get(), position, {}, {0.f, 0.5f},
                       {kItemPictureScale, kItemPictureScale});
    // Measured after scaling, so the label, price and button are spaced from the picture as drawn.
    const sf::FloatRect b = item.sprite.getGlobalBounds();
    const sf::Font* font = shop ? shop->shopFont.get() : nullptr;
    core::CreateText(item.labelText, font, label, {b.left + b.width + kItemTextGap, b.top}, kItemLabelSize, {0.f, 0.f},
                     sf::Color::White);
    core::CreateText(item.priceText, shop ? shop->figuresFont.get() : nullptr, "0", {b.left + b.width + kItemTextGap, b.top + b.height / 2.f},
                     kItemPriceSize, {0.f, 0.f}, sf::Color::White);
    core::CreateButton(item.buyButton, kBuyButtonSize, font, "BUY", kItemPriceSize, sf::Color::White,
                       sf::Color::White,
                       {b.left + b.width + kBuyButtonGap, b.top + b.height / 2.f + kBuyButtonDrop});
    // The texture belongs to the panel and SFML shapes keep only a pointer to it, so it has to
    // outlive the buttons.
    if (shop && shop->shopButtonTexture) {
        item.buyButton.shape.setTexture(shop->shopButtonTexture.get(), true);
    }
    // The real price replaces the "0" before the button is placed, since its width decides how far
    // right the button goes.
    item.priceText.setString(PriceString(price));
    PlaceBuyButton(item);
}

void CloseShop() { shop.reset(); }

const Shop* GetShop() { return shop ? &*shop : nullptr; }

// The reference stays valid while the shop is closed, and changes made through it affect the next
// purchase. OpenShop sets the prices anew.
ShopPrices& GetShopPrices() { return prices; }

void PlaceShop(sf::Vector2f viewCenter)
{
    if (shop) {
        // Only the finished canvas follows the view; the items keep their canvas coordinates.
        shop->canvas.sprite.setPosition(viewCenter);
    }
}

void OnShopMouseMoved(sf::Vector2f pixel)
{
    if (!shop) {
        return;
    }
    // The point has to be in canvas pixels, the space the buttons are laid out in, unlike the
    // world point the menu takes.
    shop->potionItem.buyButton.isHovered = core::UpdateButtonHover(pixel, shop->potionItem.buyButton);
    shop->attackItem.buyButton.isHovered = core::UpdateButtonHover(pixel, shop->attackItem.buyButton);
}

// Buys whatever the last pointer move left hovered. Each item is paid for and saved on its own,
// and a refused one only plays a sound.
void ShopPurchases(player::Player& hero)
{
    if (!shop) {
        return;
    }
    if (shop->potionItem.buyButton.isHovered) {
        std::printf("potion +\n");
        // Three potions is all a hero can carry; the saved count is what the
        // next set-up hands out, so it is capped too (the price 0 of a full
        // stock would otherwise give potions away).
        player::AbilitiesData abilities = player::GetAbilities();
        if (hero.potions < kMaxPotions && abilities.potionCount < kMaxPotions && CanPay(prices.potionPrice)) {
            ++abilities.potionCount;
            // Paid before the price is raised below, so the buyer is charged the amount that was
            // on display.
            Pay(prices.potionPrice);
            // the money spent goes into the same write, or quitting now would
            // give the potion back for free
            player::GetSaveData().money = GetMoney().money;
            player::WriteSave(abilities);
            prices.potionPrice *= kPotionPriceFactor;
            shop->potionItem.priceText.setString(PriceString(prices.potionPrice));
            // A longer price may now reach the button, so it is placed again.
            PlaceBuyButton(shop->potionItem);
        } else {
            core::PlayEffect(core::Effect::SHOP_REFUSED);
        }
    }
    if (shop->attackItem.buyButton.isHovered) {
        std::printf("attack +\n");
        // each purchase is one weapon level, saved with the abilities; at the
        // cap nothing is sold (and nothing paid)
        player::AbilitiesData abilities = player::GetAbilities();
        if (abilities.weaponLevel < player::kMaxWeaponLevel && CanPay(prices.attackPrice)) {
            ++abilities.weaponLevel;
            player::WriteSave(abilities);
            Pay(prices.attackPrice);
            // The price drops to 0 only after Pay has run, or the last level would cost nothing.
            if (abilities.weaponLevel >= player::kMaxWeaponLevel) {
                prices.attackPrice = 0;
            }
            ShowWeaponLevel(shop->attackItem);
        } else {
            core::PlayEffect(core::Effect::SHOP_REFUSED);
        }
    }
}

void DrawShop(sf::RenderTarget& target)
{
    if (!shop) {
        return;
    }
    sf::RenderTexture* canvas = core::BeginScreenCanvas(shop->canvas);
    // Without a usable canvas the panel is skipped for this frame.
    if (canvas == nullptr) {
        return;
    }
    canvas->draw(shop->shopBackground);
    canvas->draw(shop->itemsHeading);
    canvas->draw(shop->skillsHeading);
    // Drawing order is stacking order: each button's label follows its shape, and the veil lies
    // beneath everything.
    for (const ShopItem* item : {&shop->potionItem, &shop->attackItem}) {
        canvas->draw(item->sprite);
        canvas->draw(item->labelText);
        canvas->draw(item->priceText);
        canvas->draw(item->buyButton.shape);
        canvas->draw(item->buyButton.text);
    }
    core::DrawScreenCanvas(shop->canvas, target);
}

}  // namespace objects
