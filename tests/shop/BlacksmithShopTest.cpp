// The blacksmith's menu and shop in the real game, room 13 of the generated
// world: opening beside him, the opening and folding animations, the pad and
// mouse, prices by the saved potion count, purchases with and without enough
// money, and the ways the shop closes. Runs in a scratch Assets tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../support/GameSession.hpp"
#include "../support/LiningFigures.hpp"
#include "../support/ScratchAssets.hpp"
#include "app/App.hpp"
#include "app/Events.hpp"
#include "core/Sound.hpp"
#include "objects/Coins.hpp"
#include "objects/Shop.hpp"
#include "player/Player.hpp"
#include "player/Save.hpp"
#include "ui/SettingsFiles.hpp"
#include "world/Blacksmith.hpp"
#include "world/Camera.hpp"
#include "world/Room.hpp"

namespace {

// Goes into the save as the room to start in. SetUp spells out the file name Room13.json, so the
// two have to change together.
constexpr int kBlacksmithRoom = 13;
// Animation lengths are counted in frames, at 60 frames to the second.
constexpr int kFramesPerHalfSecond = 30;

// Drives the real game through simulated input. StartWithPotions writes a save and only then
// starts the session and enters the game scene, so it comes first in a test. The helpers place the
// hero, press keys or click, and run the frames that let the game react. Results are read from the
// global flags, the menu and shop objects, the money, the save record and the save file.
class BlacksmithShop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists("Assets/Maps/Rooms/Room13.json")) << "content not generated";
        player::SetSaveFilePath(player::kSaveFilePath);
    }
    // Ends the game before the members are destroyed, while the scratch tree it runs in still
    // exists.
    void TearDown() override { session.reset(); }

    // The potion count goes through the current abilities, so the other defaults stay as they are.
    // A failed ASSERT in this helper or in OpenMenuAndWait leaves only the helper; the calling
    // test goes on with its next line.
    void StartWithPotions(int savedPotions)
    {
        player::CreateDefaultSave();
        player::AbilitiesData abilities = player::GetAbilities();
        abilities.potionCount = savedPotions;
        player::WriteSave(abilities);
        player::WriteCheckpointSave(0, kBlacksmithRoom);
        session.emplace();
        app::ChangeScene(app::SceneState::GAME);
        ASSERT_TRUE(world::room && world::room->hasBlacksmith);
        ASSERT_TRUE(world::blacksmith.has_value());
        session->Frames(5);
    }
    static player::Player& Hero() { return player::GetPlayer(); }
    static core::OverlayFlags& Flags() { return core::overlayFlags; }
    static sf::Vector2f Smith() { return world::blacksmith->sprite.getPosition(); }

    // Puts the hero on the ground at x and lets it settle.
    void StandAt(float x)
    {
        // The hero is put at the blacksmith's height with no leftover speed, then gets up to 60
        // frames to touch the ground. The contact may already be set from the old place, so one
        // more frame runs in either case.
        Hero().sprite.setPosition(x, Smith().y);
        Hero().body.velocity = {0.f, 0.f};
        for (int i = 0; i < 60 && !Hero().body.contacts[player::Sensor::SENSOR_BOTTOM]; ++i) session->Frame();
        session->Frame();
    }
    // Press and release each get a frame of their own, so that the game sees the key go down and
    // up again.
    void Interact()
    {
        session->Key(static_cast<sf::Keyboard::Key>(core::keyBindings.interact), true);
        session->Frame();
        session->Key(static_cast<sf::Keyboard::Key>(core::keyBindings.interact), false);
        session->Frame();
    }
    // Opening takes about 60 frames: half a second to grow and half a second for LEAVE to slide.
    // Waiting 90 leaves a margin, and the menu is then idle and ready for selection and clicks.
    void OpenMenuAndWait()
    {
        StandAt(Smith().x);
        Interact();
        ASSERT_TRUE(Flags().isBlacksmithMenuOpen);
        session->Frames(3 * kFramesPerHalfSecond);
        ASSERT_FALSE(objects::IsBlacksmithMenuOpening());
    }
    // The window pixel that the game view shows at this world point.
    static sf::Vector2f PixelOf(sf::Vector2f worldPoint)
    {
        const sf::View& view = world::camera.view;
        const float k = view.getSize().x / 1920.f;
        // Takes the offset from the view's top left corner and divides by k, the world units per
        // pixel. With a view of 960 by 540 centred on (1000, 500), k is 0.5 and the corner is
        // (520, 230), so the point (1000, 500) gives (480, 270) / 0.5 = (960, 540), the middle of
        // the window.
        return (worldPoint - (view.getCenter() - view.getSize() / 2.f)) / k;
    }
    // Needs an open menu. The pixel is worked out again for the click, because the frame after the
    // move may have shifted the camera. Callers check the effect right after this returns.
    void ClickMenuButton(int index)
    {
        session->Move(PixelOf(objects::GetBlacksmithMenu()->buttons[static_cast<std::size_t>(index)].shape.getPosition()));
        session->Frame();
        session->Click(PixelOf(objects::GetBlacksmithMenu()->buttons[static_cast<std::size_t>(index)].shape.getPosition()));
    }
    // Clicks a BUY of the shop (canvas coordinates are window pixels).
    std::string ClickShopBuy(bool potion)
    {
        // Needs an open shop. Capturing starts after the mouse has moved and a frame has run, so
        // the returned text holds only what the click itself printed.
        const objects::Shop* shop = objects::GetShop();
        const sf::Vector2f at = (potion ? shop->potionItem : shop->attackItem).buyButton.shape.getPosition();
        session->Move(at);
        session->Frame();
        testing::internal::CaptureStdout();
        session->Click(at);
        return testing::internal::GetCapturedStdout();
    }
    // Both amounts are set because the purchases are checked on both: 2000 less 500 must give 1500
    // in each.
    static void SetMoney(int amount)
    {
        objects::GetMoney().money = amount;
        objects::GetMoney().displayedMoney = amount;
    }
    static std::string SavedText() { return vktest::ScratchAssets::ReadFile("Assets/Saves/PlayerSave.txt"); }

    // Declared before session, so it is also destroyed after it.
    vktest::ScratchAssets scratch;
    std::optional<vktest::GameSession> session;
};

TEST_F(BlacksmithShop, MenuOpensOnlyBesideHimGrowsSlidesAndFoldsAfterEscape)
{
    StartWithPotions(1);
    // a few steps away from him: nothing
    StandAt(Smith().x + 400.f);
    Interact();
    EXPECT_FALSE(Flags().isBlacksmithMenuOpen);
    EXPECT_EQ(objects::GetBlacksmithMenu(), nullptr);

    StandAt(Smith().x);
    Interact();
    ASSERT_TRUE(Flags().isBlacksmithMenuOpen);
    // This reference is good only while the menu exists. The checks after folding ask
    // GetBlacksmithMenu again, which then returns null.
    const objects::BlacksmithMenu& menu = *objects::GetBlacksmithMenu();
    EXPECT_EQ(menu.anchor, Smith());
    const sf::Vector2f origin = Smith() + sf::Vector2f{-250.f, -200.f};
    EXPECT_EQ(menu.origin, origin);
    EXPECT_EQ(menu.buttons[0].text.getString().toAnsiString(), "BUY");
    EXPECT_EQ(menu.buttons[1].text.getString().toAnsiString(), "LEAVE");
    EXPECT_EQ(menu.selected, 0);
    EXPECT_FALSE(Hero().body.controlEnabled);
    // it grows from a flat line
    EXPECT_LT(menu.buttons[0].shape.getScale().y, 0.2f);

    // Escape during the opening: the menu first finishes opening.
    session->Frames(10);
    // The key is taken by the menu and does not reach the pause screen. The request is noted in
    // isClosing at once, but acted on only after the opening ends.
    session->Tap(sf::Keyboard::Escape);
    EXPECT_FALSE(Flags().isPauseOpen);
    EXPECT_TRUE(objects::GetBlacksmithMenu()->isClosing);
    // Counts the two frames run by Interact and the ten before Escape. What Tap itself runs is not
    // counted and falls within the tolerance of 3 below.
    int frames = 12;
    float lowestLeave = 0.f;
    // Keeps the last LEAVE position seen while the menu was still opening; y grows downwards. The
    // limit of 200 ends the loop if the opening never finishes.
    while (objects::IsBlacksmithMenuOpening() && frames < 200) {
        lowestLeave = objects::GetBlacksmithMenu()->buttons[1].shape.getPosition().y;
        session->Frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 2 * kFramesPerHalfSecond, 3);  // grow 0.5 s, then LEAVE slides 0.5 s
    EXPECT_NEAR(objects::GetBlacksmithMenu()->buttons[1].shape.getPosition().y, origin.y + 65.f, 0.01f);
    // The slide must already be within 5 px of its end at 65 in the last opening frame, so LEAVE
    // does not jump there.
    EXPECT_GT(lowestLeave, origin.y + 60.f);
    EXPECT_TRUE(Flags().isBlacksmithMenuOpen);
    // then it folds in half a second and the hero takes input again
    int folding = 0;
    while (Flags().isBlacksmithMenuOpen && folding < 100) {
        session->Frame();
        ++folding;
    }
    EXPECT_NEAR(folding, kFramesPerHalfSecond, 3);
    EXPECT_EQ(objects::GetBlacksmithMenu(), nullptr);
    EXPECT_TRUE(Hero().body.controlEnabled);
}

TEST_F(BlacksmithShop, IdleMenuEnlargesTheSelectedButtonAndThePadMovesTheSelection)
{
    StartWithPotions(1);
    OpenMenuAndWait();
    const objects::BlacksmithMenu& menu = *objects::GetBlacksmithMenu();
    EXPECT_EQ(menu.buttons[0].shape.getScale(), sf::Vector2f(1.2f, 1.2f));
    EXPECT_EQ(menu.buttons[1].shape.getScale(), sf::Vector2f(1.f, 1.f));
    session->PadConnect();
    session->PadAxis(sf::Joystick::PovY, -100.f);
    session->Frame();
    EXPECT_EQ(menu.selected, 1);
    EXPECT_EQ(menu.buttons[1].shape.getScale(), sf::Vector2f(1.2f, 1.2f));
    EXPECT_EQ(menu.buttons[0].shape.getScale(), sf::Vector2f(1.f, 1.f));
    session->PadAxis(sf::Joystick::PovY, -100.f);  // already the last one
    session->Frame();
    // The selection stops at the end and does not wrap round to BUY.
    EXPECT_EQ(menu.selected, 1);
    // pad A on LEAVE folds the menu
    session->PadButton(0, true);
    session->Frame();
    session->PadButton(0, false);
    session->Frames(kFramesPerHalfSecond + 5);
    EXPECT_FALSE(Flags().isBlacksmithMenuOpen);
    EXPECT_FALSE(Flags().isShopOpen);
}

TEST_F(BlacksmithShop, MenuFoldsOnlyWhenTheHeroIsMoreThan150PxAway)
{
    StartWithPotions(1);
    OpenMenuAndWait();
    // Copied, because the loop below folds this menu and opens new ones.
    const float anchor = objects::GetBlacksmithMenu()->anchor.x;
    struct Case {
        float offset;
        bool closes;
    };
    // Tries both sides of the limit in both directions: exactly 150 still keeps the menu open,
    // 150.5 folds it.
    for (const Case c : {Case{150.f, false}, Case{-150.f, false}, Case{150.5f, true}, Case{-151.f, true}}) {
        objects::RequestBlacksmithMenuClose();  // reset by a fresh menu below
        session->Frames(kFramesPerHalfSecond + 5);
        ASSERT_FALSE(Flags().isBlacksmithMenuOpen);
        OpenMenuAndWait();
        bool flag = true;
        // Called directly with a made-up hero position, because real frames would let movement and
        // ground contact disturb the exact offset. The local flag is handed over in place of the
        // game's own overlay flag.
        objects::UpdateBlacksmithMenu(1.f / 60.f, flag, {anchor + c.offset, Smith().y});
        EXPECT_EQ(objects::GetBlacksmithMenu()->isClosing, c.closes) << c.offset;
    }
}

// Every line of an item stays clear of its BUY button, whatever the upgrade
// shows ("500   LEVEL n / 2" is wider than a price), and the button stays on
// the shop's veil.
TEST_F(BlacksmithShop, PriceLinesNeverRunUnderTheirBuyButtons)
{
    StartWithPotions(0);
    for (int level = 0; level <= player::kMaxWeaponLevel; ++level) {
        SCOPED_TRACE(level);
        // Set before OpenShop, because the price line is built from the saved level when the shop
        // opens.
        player::GetSaveData().weaponLevel = level;
        objects::OpenShop();
        const objects::Shop& shop = *objects::GetShop();
        const sf::FloatRect veil = shop.shopBackground.getGlobalBounds();
        for (const objects::ShopItem* item : {&shop.potionItem, &shop.attackItem}) {
            const sf::FloatRect button = item->buyButton.shape.getGlobalBounds();
            const sf::FloatRect price = item->priceText.getGlobalBounds();
            const sf::FloatRect label = item->labelText.getGlobalBounds();
            // A text without a font has no width and could not overlap anything, so the checks
            // below would pass without testing much.
            ASSERT_GT(price.width, 0.f) << "the price line has its font";
            EXPECT_FALSE(price.intersects(button)) << item->priceText.getString().toAnsiString();
            EXPECT_FALSE(label.intersects(button)) << item->labelText.getString().toAnsiString();
            EXPECT_LE(price.left + price.width, button.left);
            EXPECT_GE(button.left, veil.left);
            EXPECT_LE(button.left + button.width, veil.left + veil.width);
            // the button's label goes with it
            EXPECT_EQ(item->buyButton.text.getPosition(), item->buyButton.shape.getPosition());
        }
        objects::CloseShop();
    }
}

TEST_F(BlacksmithShop, PotionPriceFollowsTheSavedCountAndIsGreyWhenSoldOut)
{
    StartWithPotions(0);
    const int expected[] = {500, 750, 1000, 0};
    for (int count = 0; count < 4; ++count) {
        player::GetSaveData().potionCount = count;
        objects::OpenShop();
        const objects::Shop& shop = *objects::GetShop();
        EXPECT_EQ(objects::GetShopPrices().potionPrice, expected[count]);
        // A sold-out potion shows its price of 0 as a number, whereas the weapon at its cap shows
        // words.
        EXPECT_EQ(shop.potionItem.priceText.getString().toAnsiString(), std::to_string(expected[count]));
        EXPECT_EQ(shop.attackItem.priceText.getString().toAnsiString(), "500   LEVEL 0 / 2");
        EXPECT_EQ(shop.potionItem.sprite.getColor(),
                  count == 3 ? sf::Color(100, 100, 100, 100) : sf::Color::White);
        objects::CloseShop();
        EXPECT_EQ(objects::GetShop(), nullptr);
    }
    // A count the table does not know keeps the last price.
    player::GetSaveData().potionCount = 7;
    objects::OpenShop();
    // The loop ended on count 3 with price 0, and that price survives closing and reopening when
    // count 7 matches no entry.
    EXPECT_EQ(objects::GetShopPrices().potionPrice, 0);
    objects::CloseShop();
    objects::CloseShop();  // closing twice is harmless
}

TEST_F(BlacksmithShop, BuyingPotionsAndTheWeaponTakesMoneyOnlyWhenThereIsEnough)
{
    StartWithPotions(0);
    OpenMenuAndWait();
    ClickMenuButton(objects::kBlacksmithBuy);
    ASSERT_TRUE(Flags().isShopOpen);
    ASSERT_NE(objects::GetShop(), nullptr);
    EXPECT_TRUE(Flags().isBlacksmithMenuOpen);  // the menu stays underneath
    EXPECT_FALSE(Hero().body.controlEnabled);

    SetMoney(2000);
    std::string out = ClickShopBuy(true);
    EXPECT_NE(out.find("potion +\n"), std::string::npos);
    EXPECT_EQ(objects::GetMoney().money, 1500);
    EXPECT_EQ(objects::GetMoney().displayedMoney, 1500);
    EXPECT_EQ(player::GetSaveData().potionCount, 1);
    EXPECT_NE(SavedText().find("potionCount 1\n"), std::string::npos);
    // While the shop stays open, each sale triples the potion price: 500, 1500, 4500. Reopening it
    // instead takes the price for the saved count, which for one potion would be 750. The order of
    // purchases and reopenings in this test therefore matters for its sums.
    EXPECT_EQ(objects::GetShop()->potionItem.priceText.getString().toAnsiString(), "1500");
    EXPECT_EQ(Hero().potions, 0);  // the hero gets it at its next set-up

    ClickShopBuy(true);  // 1500: exactly enough
    EXPECT_EQ(objects::GetMoney().money, 0);
    EXPECT_EQ(player::GetSaveData().potionCount, 2);
    EXPECT_EQ(objects::GetShop()->potionItem.priceText.getString().toAnsiString(), "4500");

    out = ClickShopBuy(true);  // nothing left to pay with
    // The line is printed for a refused click as well, so it only proves that the click arrived;
    // money and count tell whether a sale took place.
    EXPECT_NE(out.find("potion +\n"), std::string::npos);
    EXPECT_EQ(objects::GetMoney().money, 0);
    EXPECT_EQ(player::GetSaveData().potionCount, 2);
    EXPECT_NE(SavedText().find("potionCount 2\n"), std::string::npos);

    // the third costs nine times the first; a fourth is never sold
    SetMoney(4500);
    ClickShopBuy(true);
    EXPECT_EQ(objects::GetMoney().money, 0);
    EXPECT_EQ(player::GetSaveData().potionCount, 3);
    // Even a price tripled once more, 13500, could be paid from this, so only the full stock can
    // be the reason for the refusal.
    SetMoney(20000);
    ClickShopBuy(true);
    EXPECT_EQ(objects::GetMoney().money, 20000);
    EXPECT_EQ(player::GetSaveData().potionCount, 3);

    SetMoney(600);
    out = ClickShopBuy(false);
    EXPECT_NE(out.find("attack +\n"), std::string::npos);
    EXPECT_EQ(objects::GetMoney().money, 100);
    EXPECT_EQ(player::GetSaveData().weaponLevel, 1) << "the purchase upgrades the weapon";
    EXPECT_NE(SavedText().find("weaponLevel 1\n"), std::string::npos);
    EXPECT_EQ(objects::GetShop()->attackItem.priceText.getString().toAnsiString(), "500   LEVEL 1 / 2");
    ClickShopBuy(false);
    EXPECT_EQ(objects::GetMoney().money, 100);
    EXPECT_EQ(objects::GetMoney().displayedMoney, 100);
    EXPECT_EQ(player::GetSaveData().weaponLevel, 1) << "not paid, not upgraded";

    // the second level reaches the cap: sold out, free, and nothing more is sold
    SetMoney(1200);
    ClickShopBuy(false);
    EXPECT_EQ(objects::GetMoney().money, 700);
    EXPECT_EQ(player::GetSaveData().weaponLevel, 2);
    EXPECT_EQ(objects::GetShop()->attackItem.priceText.getString().toAnsiString(), "SOLD OUT");
    // With a price of 0 the money cannot show a further sale, so the level staying at 2 is the
    // check that counts.
    EXPECT_EQ(objects::GetShopPrices().attackPrice, 0);
    ClickShopBuy(false);
    EXPECT_EQ(objects::GetMoney().money, 700);
    EXPECT_EQ(player::GetSaveData().weaponLevel, 2);
    EXPECT_NE(SavedText().find("weaponLevel 2\n"), std::string::npos);

    // The first Escape closes the shop, the next one folds the menu.
    session->Tap(sf::Keyboard::Escape);
    // Escape closes one layer at a time, so the menu underneath must be open and not yet folding.
    EXPECT_FALSE(Flags().isShopOpen);
    EXPECT_EQ(objects::GetShop(), nullptr);
    EXPECT_TRUE(Flags().isBlacksmithMenuOpen);
    EXPECT_FALSE(objects::GetBlacksmithMenu()->isClosing);
    // reopening shows the price for the new saved count (3: sold out)
    ClickMenuButton(objects::kBlacksmithBuy);
    ASSERT_TRUE(Flags().isShopOpen);
    EXPECT_EQ(objects::GetShop()->potionItem.priceText.getString().toAnsiString(), "0");
    EXPECT_EQ(objects::GetShop()->potionItem.sprite.getColor(), sf::Color(100, 100, 100, 100));
    session->Tap(sf::Keyboard::Escape);
    session->Tap(sf::Keyboard::Escape);
    EXPECT_TRUE(objects::GetBlacksmithMenu()->isClosing);
    EXPECT_FALSE(Flags().isPauseOpen);
}

TEST_F(BlacksmithShop, PricesUseLiningFigures)
{
    StartWithPotions(0);
    OpenMenuAndWait();
    ClickMenuButton(objects::kBlacksmithBuy);
    ASSERT_NE(objects::GetShop(), nullptr);
    for (const objects::ShopItem* item : {&objects::GetShop()->potionItem, &objects::GetShop()->attackItem}) {
        ASSERT_NE(item->priceText.getFont(), nullptr);
        vktest::ExpectLiningFigures(*item->priceText.getFont(), item->labelText.getString().toAnsiString().c_str());
    }
}

TEST_F(BlacksmithShop, AFullStockCannotBeBoughtEvenForFree)
{
    StartWithPotions(3);
    // The shop goes by the saved count of 3 and not by what the hero carries, so the two are made
    // to differ.
    Hero().potions = 1;  // drunk two since the last set-up
    OpenMenuAndWait();
    ClickMenuButton(objects::kBlacksmithBuy);
    ASSERT_TRUE(Flags().isShopOpen);
    EXPECT_EQ(objects::GetShopPrices().potionPrice, 0);
    SetMoney(5000);
    ClickShopBuy(true);
    EXPECT_EQ(player::GetSaveData().potionCount, 3);
    EXPECT_EQ(objects::GetMoney().money, 5000);
}

TEST_F(BlacksmithShop, ShopClosesWhenTheHeroIsMovedAwayAndIsDrawnAtTheViewCentre)
{
    StartWithPotions(1);
    OpenMenuAndWait();
    ClickMenuButton(objects::kBlacksmithBuy);
    ASSERT_TRUE(Flags().isShopOpen);
    session->Frame();
    EXPECT_EQ(objects::GetShop()->canvas.sprite.getPosition(), world::camera.view.getCenter());
    EXPECT_EQ(objects::GetShop()->canvas.sprite.getScale(), sf::Vector2f(1.f, -1.f));
    // Moves the hero 200 px, beyond the 150 px at which the menu folds, and one frame is enough to
    // close the shop.
    Hero().sprite.move(200.f, 0.f);
    session->Frame();
    EXPECT_FALSE(Flags().isShopOpen);
    EXPECT_EQ(objects::GetShop(), nullptr);
}

TEST_F(BlacksmithShop, APurchaseChimesAndARefusalBuzzes)
{
    // the sound log of the frame that took the click: a sale or a "no", never both
    const auto heard = [](const char* name) {
        // Read right after the click, before another frame runs, because the log covers a single
        // frame. Names must match in full.
        const std::vector<std::string>& log = core::GetStartedSounds();
        return std::find(log.begin(), log.end(), name) != log.end();
    };
    StartWithPotions(0);
    OpenMenuAndWait();
    ClickMenuButton(objects::kBlacksmithBuy);
    ASSERT_TRUE(Flags().isShopOpen);

    SetMoney(2000);
    ClickShopBuy(true);
    // Confirms that the sale happened before the sounds are judged; otherwise a missing chime
    // could just mean a missed click.
    ASSERT_EQ(objects::GetMoney().money, 1500);
    EXPECT_TRUE(heard("SFX/UI/Shop_Buy"));
    EXPECT_FALSE(heard("SFX/UI/Shop_Refused"));

    SetMoney(100);
    ClickShopBuy(false);  // the weapon costs 500
    ASSERT_EQ(objects::GetMoney().money, 100);
    EXPECT_TRUE(heard("SFX/UI/Shop_Refused"));
    EXPECT_FALSE(heard("SFX/UI/Shop_Buy"));
}

}  // namespace
