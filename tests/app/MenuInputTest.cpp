// Input while a screen is open, in the running game: the pause (on its
// settings page), the console, the checkpoint menu, the blacksmith menu and
// its shop must keep the pad, the keyboard and the mouse away from the hero
// and from whatever lies under them. Room 2 starts at a statue; room 13 has
// the blacksmith. Runs in a scratch Assets tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "../support/GameSession.hpp"
#include "../support/ScratchAssets.hpp"
#include "app/App.hpp"
#include "app/Events.hpp"
#include "objects/Shop.hpp"
#include "objects/Statues.hpp"
#include "player/Player.hpp"
#include "player/Save.hpp"
#include "ui/MainMenu.hpp"
#include "ui/Minimap.hpp"
#include "ui/SettingsFiles.hpp"
#include "ui/SettingsScreen.hpp"
#include "world/Blacksmith.hpp"
#include "world/Camera.hpp"
#include "world/Room.hpp"

namespace {

using vktest::GameSession;
using vktest::ScratchAssets;

// The expected text in the statue's save test spells this room out as "roomID 2", so the two have
// to change together.
constexpr int kStatueRoom = 2;
constexpr int kBlacksmithRoom = 13;
// Buttons are clicked where their shapes stand at that moment, so a click before the menu has
// settled would aim at a moving target.
constexpr int kMenuSettleFrames = 90;  // grown and slid out
// SFML joystick axes run from -100 to 100. In these tests positive is up on the hat, and
// OpenPauseSettings passes the negative to step down.
constexpr float kHatUp = 100.f;
// The far negative end of the Z axis, so the pull is as strong as a pad can report.
constexpr float kTriggerDash = -100.f;
// Start writes this file before PLAY and the statue rewrites it. Two tests delete it, so that
// finding it again proves a write.
constexpr const char* kSavePath = "Assets/Saves/PlayerSave.txt";

// The two potions are what the free play check counts down from: one push of the hat leaves 1.
std::string SaveText(int room)
{
    // the dash is owned so that a trigger pull could queue one
    return "////////////////////\nCHECKPOINT DATA :\ncheckpointID 0\nroomID " + std::to_string(room) +
           "\n////////////////////\nABILITIES DATA :\ncanDash 1\ncanRun 0\nCanCreatePlatform 0\npotionCount 2\n";
}

// Tests call Start themselves instead of relying on SetUp, because the room differs and some tests
// start twice. From there they feed input through the session and read the result straight from
// the game's global player, room and overlay flags. The session is optional, so it can be ended
// and built anew within one test.
class MenuInput : public ::testing::Test {
protected:
    // Brings the game from the main menu to a hero standing in the given room. A failed ASSERT in
    // a helper like this one ends the helper, not the test that called it, so the first failure
    // reported is the one to look at.
    void Start(int room)
    {
        // The save has to be on disk before PLAY is clicked, since it decides the room; the room
        // assertion below confirms that it was read.
        ScratchAssets::WriteFile(kSavePath, SaveText(room));
        game.emplace();
        game->Move(ui::GetMenuButtonCentre(static_cast<int>(ui::MainMenuButton::PLAY)));
        game->Press();
        game->Release();
        game->Frame();
        ASSERT_EQ(app::GetSceneState(), app::SceneState::GAME);
        ASSERT_TRUE(world::room.has_value());
        ASSERT_EQ(world::room->roomId, room);
        game->PadConnect();
        game->Frames(60);  // the room's first fade
        // The walking and interaction steps start from a hero on the ground, so a room whose start
        // leaves it falling stops here.
        ASSERT_TRUE(Hero().body.contacts[player::Sensor::SENSOR_BOTTOM]);
    }
    // Resetting an empty optional does nothing, so a test that has already ended its last session
    // passes through here unharmed.
    void TearDown() override { game.reset(); }
    static player::Player& Hero() { return player::GetPlayer(); }
    static core::OverlayFlags& Flags() { return core::overlayFlags; }
    // Turns a point of the world into the window pixel that shows it. k is world units per pixel,
    // and the view's top left corner is its centre less half its size. With a 960 by 540 view
    // centred on (480, 270), k is 0.5 and the world point (100, 50) lands on pixel (200, 100). It
    // assumes a window 1920 pixels wide, an unrotated view and the same scale on both axes.
    static sf::Vector2f PixelOf(sf::Vector2f worldPoint)
    {
        const sf::View& view = world::camera.view;
        const float k = view.getSize().x / 1920.f;
        return (worldPoint - (view.getCenter() - view.getSize() / 2.f)) / k;
    }
    // Uses the current binding, not a fixed key. Press and release get a frame apiece, so the game
    // sees both edges.
    void Interact()
    {
        game->Key(static_cast<sf::Keyboard::Key>(core::keyBindings.interact));
        game->Frame();
        game->Key(static_cast<sf::Keyboard::Key>(core::keyBindings.interact), false);
        game->Frame();
    }
    void PadPress(unsigned button)
    {
        game->PadButton(button);
        game->Frame();
        game->PadButton(button, false);
        game->Frame();
    }
    // The frame after the release lets the game see the key up before the next hold begins.
    void HoldKey(sf::Keyboard::Key key, int frames)
    {
        game->Key(key);
        game->Frames(frames);
        game->Key(key, false);
        game->Frame();
    }
    // Works without moving the hero because the statue room starts at its statue, so it has to
    // follow Start(kStatueRoom) directly.
    void OpenCheckpointMenu()
    {
        Interact();
        ASSERT_TRUE(Flags().isCheckpointMenuOpen);
        game->Frames(kMenuSettleFrames);
    }
    // Places the hero on the blacksmith instead of walking it there, then interacts. Needs
    // Start(kBlacksmithRoom) first, as world::blacksmith is dereferenced unchecked.
    void OpenBlacksmithMenu()
    {
        Hero().sprite.setPosition(world::blacksmith->sprite.getPosition());
        // Speed left from before the move would carry the hero away from the spot.
        Hero().body.velocity = {0.f, 0.f};
        for (int i = 0; i < 60 && !Hero().body.contacts[player::Sensor::SENSOR_BOTTOM]; ++i) game->Frame();
        game->Frame();
        Interact();
        ASSERT_TRUE(Flags().isBlacksmithMenuOpen);
        game->Frames(kMenuSettleFrames);
        // Confirms that kMenuSettleFrames covers the opening: a longer animation fails here
        // instead of in some later click that misses.
        ASSERT_FALSE(objects::IsBlacksmithMenuOpening());
    }
    // Needs the menu to exist, since its pointer is dereferenced. The pixel is worked out anew at
    // each call because camera and button may have moved.
    void ClickBlacksmithButton(int index)
    {
        const sf::Vector2f at =
            PixelOf(objects::GetBlacksmithMenu()->buttons[static_cast<std::size_t>(index)].shape.getPosition());
        // The frame between move and click gives the menu an update with the pointer already over
        // the button.
        game->Move(at);
        game->Frame();
        game->Click(at);
    }
    // The enum value serves as the index, so the order of CheckpointButton must match the order of
    // the menu's buttons.
    void ClickCheckpointButton(objects::CheckpointButton button)
    {
        const sf::Vector2f at =
            PixelOf(objects::GetCheckpointMenu()->buttons[static_cast<std::size_t>(button)].shape.getPosition());
        game->Move(at);
        game->Frame();
        game->Click(at);
    }
    // The pause through the pad: button 7, hat down onto SETTINGS, button 0.
    void OpenPauseSettings()
    {
        PadPress(7);
        ASSERT_TRUE(Flags().isPauseOpen);
        // The hat is an axis and keeps its value until told otherwise, so one push is a frame down
        // and then back to centre before the button confirms.
        game->PadAxis(sf::Joystick::PovY, -kHatUp);
        game->Frame();
        game->PadAxis(sf::Joystick::PovY, 0.f);
        PadPress(0);
        ASSERT_EQ(ui::menuScreen, ui::MenuScreen::SETTINGS);
        ASSERT_NE(ui::GetSettingsScreen(), nullptr);
    }
    // Pushes the hat up and pulls the dash trigger, each released again, and
    // checks that neither reached the hero.
    void ExpectPadAxesHeld(const char* screen)
    {
        // Life is set low so that a drunk potion could show in life as well as in the count.
        Hero().life = 30;
        const int potions = Hero().potions;
        // With no potion left the hat would have nothing to drink, and the check below would pass
        // for the wrong reason.
        ASSERT_GE(potions, 1);
        game->PadAxis(sf::Joystick::PovY, kHatUp);
        game->PadAxis(sf::Joystick::Z, kTriggerDash);
        // Events, not Frame: the hero is looked at right after the input is handled, before a full
        // frame could use up a queued dash.
        game->Events();
        EXPECT_EQ(Hero().potions, potions) << screen << ": the hat drank a potion";
        EXPECT_EQ(Hero().life, 30) << screen;
        EXPECT_FALSE(Hero().body.dashRequested) << screen << ": the trigger queued a dash";
        game->PadAxis(sf::Joystick::PovY, 0.f);
        game->PadAxis(sf::Joystick::Z, 0.f);
        game->Frame();
    }

    ScratchAssets scratch;
    // Declared after scratch: members are destroyed in reverse order, so the session goes before
    // the tree it works in.
    std::optional<GameSession> game;
};

TEST_F(MenuInput, PadAxesNeverReachTheHeroUnderAnOpenScreen)
{
    Start(kStatueRoom);
    // the same pushes in free play do reach it: the check below can fail
    Hero().life = 30;
    game->PadAxis(sf::Joystick::PovY, kHatUp);
    game->Events();
    EXPECT_EQ(Hero().potions, 1) << "free play: the hat drinks";
    game->PadAxis(sf::Joystick::PovY, 0.f);
    game->Frame();
    // Undoes the potion drunk above, so the screens are probed with the saved count.
    Hero().potions = 2;

    OpenPauseSettings();
    ExpectPadAxesHeld("pause, settings page");
    game->Tap(sf::Keyboard::Escape);  // settings page -> pause buttons
    game->Tap(sf::Keyboard::Escape);  // pause closed
    ASSERT_FALSE(Flags().isPauseOpen);
    // A dash kept back during the pause would start only once the hero is updated again, so a few
    // frames run before its state is read.
    game->Frames(5);
    EXPECT_NE(Hero().body.state, player::PlayerState::DASH) << "no dash waited for the pause to close";

    game->Tap(sf::Keyboard::F1);
    ASSERT_TRUE(Flags().isConsoleOpen);
    ExpectPadAxesHeld("console");
    // A real Enter gives a key press and a '\r' text event. Key supplies the first alone, so the
    // second is pushed by hand and both reach the console in the same frame.
    game->Key(sf::Keyboard::Enter);
    sf::Event enter{};
    enter.type = sf::Event::TextEntered;
    enter.text.unicode = '\r';
    core::PushScriptedEvent(enter);
    game->Frame();
    ASSERT_FALSE(Flags().isConsoleOpen);
}

// The shop opens on top of the blacksmith menu, so both are up during the one probe.
TEST_F(MenuInput, PadAxesNeverReachTheHeroUnderTheBlacksmithMenuOrItsShop)
{
    Start(kBlacksmithRoom);
    OpenBlacksmithMenu();
    ClickBlacksmithButton(objects::kBlacksmithBuy);
    ASSERT_TRUE(Flags().isShopOpen);
    ExpectPadAxesHeld("shop");
    game->Tap(sf::Keyboard::Escape);
    ASSERT_FALSE(Flags().isShopOpen);
    game->Frames(5);
    EXPECT_NE(Hero().body.state, player::PlayerState::DASH);
}

// Buttons 1 (interact), 6 (map) and 7 (pause) belong to free play only.
TEST_F(MenuInput, FreePlayPadButtonsDoNothingUnderTheConsoleOrTheShop)
{
    Start(kStatueRoom);
    game->Tap(sf::Keyboard::F1);
    ASSERT_TRUE(Flags().isConsoleOpen);
    // With the file gone, its mere existence later shows that the statue was used.
    std::filesystem::remove(kSavePath);
    // Second trace of the statue: a refill would move life off 40. The hero stands at the statue,
    // so button 1 would reach it if the console let it through.
    Hero().life = 40;
    PadPress(1);
    EXPECT_EQ(Hero().life, 40) << "the statue refilled life under the console";
    EXPECT_FALSE(std::filesystem::exists(kSavePath)) << "the statue rewrote the save under the console";
    EXPECT_FALSE(Flags().isCheckpointMenuOpen);
    PadPress(7);
    EXPECT_FALSE(Flags().isPauseOpen) << "the pause opened under the console";
    PadPress(6);
    EXPECT_FALSE(Flags().isMinimapOpen);
    // The first session has to end before Start writes the next save and builds another game.
    game.reset();

    Start(kBlacksmithRoom);
    OpenBlacksmithMenu();
    ClickBlacksmithButton(objects::kBlacksmithBuy);
    ASSERT_TRUE(Flags().isShopOpen);
    PadPress(7);
    EXPECT_FALSE(Flags().isPauseOpen) << "the pause opened under the shop";
    PadPress(6);
    EXPECT_FALSE(Flags().isMinimapOpen) << "the map opened under the shop";
    EXPECT_TRUE(Flags().isShopOpen);
}

// Holding a direction with either menu up leaves the hero where it stands
// and the menu open; once the menu has gone the same key walks again.
TEST_F(MenuInput, BothMenusHoldTheHeroUntilTheyHaveGone)
{
    struct Case {
        const char* name;
        int room;
        // A reference to the global flag, so the test reads its present value; a plain bool would
        // keep the value from when the table was built.
        bool& isOpenFlag;
    };
    const Case cases[] = {
        {"checkpoint menu", kStatueRoom, core::overlayFlags.isCheckpointMenuOpen},
        {"blacksmith menu", kBlacksmithRoom, core::overlayFlags.isBlacksmithMenuOpen},
    };
    for (const Case& c : cases) {
        const auto isOpen = [&c] { return c.isOpenFlag; };
        Start(c.room);
        if (c.room == kBlacksmithRoom) {
            OpenBlacksmithMenu();
        } else {
            OpenCheckpointMenu();
        }
        const sf::Vector2f before = Hero().sprite.getPosition();
        for (sf::Keyboard::Key key : {static_cast<sf::Keyboard::Key>(core::keyBindings.right),
                                      static_cast<sf::Keyboard::Key>(core::keyBindings.left)}) {
            HoldKey(key, 120);
            // Compared after each key, so a walk right followed by a walk left cannot cancel out.
            EXPECT_NEAR(Hero().sprite.getPosition().x, before.x, 0.5f) << c.name << ": the hero walked";
            EXPECT_TRUE(isOpen()) << c.name << ": the menu folded";
            EXPECT_FALSE(Hero().body.controlEnabled) << c.name;
        }
        game->Tap(sf::Keyboard::Escape);
        // Leaves time for the menu to fold, as control comes back only when it has gone.
        game->Frames(60);
        ASSERT_FALSE(isOpen()) << c.name;
        EXPECT_TRUE(Hero().body.controlEnabled) << c.name;
        HoldKey(static_cast<sf::Keyboard::Key>(core::keyBindings.right), 30);
        // 50 units is far beyond the half unit allowed above, so a small nudge does not pass for
        // walking.
        EXPECT_GT(Hero().sprite.getPosition().x, before.x + 50.f) << c.name << ": control came back";
        game.reset();
    }
}

// The same LEAVE click is made twice, under the shop and after it. The second one working shows
// that the first was well aimed and was really ignored.
TEST_F(MenuInput, BlacksmithMenuUnderTheShopIgnoresTheMouseUntilTheShopCloses)
{
    Start(kBlacksmithRoom);
    OpenBlacksmithMenu();
    ClickBlacksmithButton(objects::kBlacksmithBuy);
    ASSERT_TRUE(Flags().isShopOpen);
    ClickBlacksmithButton(objects::kBlacksmithLeave);
    game->Frames(60);
    EXPECT_TRUE(Flags().isBlacksmithMenuOpen) << "LEAVE under the veil folded the menu";
    ASSERT_NE(objects::GetBlacksmithMenu(), nullptr);
    // Catches a menu that has begun to fold while its open flag is still up.
    EXPECT_FALSE(objects::GetBlacksmithMenu()->isClosing);
    EXPECT_TRUE(Flags().isShopOpen);

    game->Tap(sf::Keyboard::Escape);
    ASSERT_FALSE(Flags().isShopOpen);
    ClickBlacksmithButton(objects::kBlacksmithLeave);
    game->Frames(60);
    EXPECT_FALSE(Flags().isBlacksmithMenuOpen) << "LEAVE works once the shop has closed";
}

TEST_F(MenuInput, StatueTeleportOpensTheMapInPlaceOfTheMenu)
{
    Start(kStatueRoom);
    OpenCheckpointMenu();
    ClickCheckpointButton(objects::CheckpointButton::TELEPORT);
    game->Frame();
    EXPECT_TRUE(Flags().isMinimapOpen);
    EXPECT_TRUE(Flags().isGameFrozen);
    EXPECT_TRUE(ui::IsMinimapLoaded());
    EXPECT_FALSE(Flags().isCheckpointMenuOpen) << "the map takes the menu's place";
    // The flag alone could drop while the menu object stayed behind, so the object is checked too.
    EXPECT_EQ(objects::GetCheckpointMenu(), nullptr);

    // the map closes as after M; the hero is free again, no menu left behind
    game->Tap(sf::Keyboard::M);
    game->Frames(3);
    EXPECT_FALSE(Flags().isMinimapOpen);
    EXPECT_TRUE(Hero().body.controlEnabled);
}

TEST_F(MenuInput, StatueSaveWritesTheSaveAndShowsItForAMoment)
{
    Start(kStatueRoom);
    OpenCheckpointMenu();
    // Start wrote this file, so it has to go first; otherwise the check after the click would find
    // the old one.
    std::filesystem::remove(kSavePath);
    ClickCheckpointButton(objects::CheckpointButton::SAVE);
    ASSERT_TRUE(std::filesystem::exists(kSavePath));
    const std::string saved = ScratchAssets::ReadFile(kSavePath);
    EXPECT_NE(saved.find("checkpointID 0\nroomID 2\n"), std::string::npos) << saved;

    // Used just for the checks before time moves on; after the frames below the menu is fetched
    // again.
    const objects::CheckpointMenu& menu = *objects::GetCheckpointMenu();
    EXPECT_GT(menu.savedTimeLeft, 0.f);
    EXPECT_EQ(menu.savedText.getString().toAnsiString(), objects::kSavedText);
    EXPECT_GT(menu.savedText.getFillColor().a, 200) << "shown clearly at first";
    EXPECT_TRUE(Flags().isCheckpointMenuOpen) << "SAVE leaves the menu up";
    // Seconds become frames at 60 a second, with 5 to spare: a duration of 1.5 would give 95
    // frames.
    game->Frames(static_cast<int>(objects::kSavedShowDuration * 60.f) + 5);
    // Exact equality, so the countdown has to stop at zero and not run below it.
    EXPECT_EQ(objects::GetCheckpointMenu()->savedTimeLeft, 0.f) << "the confirmation is gone after a moment";
}

}  // namespace
