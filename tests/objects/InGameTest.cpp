// The world objects in the running game: the real scenes, rooms, routing and
// frame order, with scripted input, inside a scratch Assets tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "../support/GameSession.hpp"
#include "../support/ScratchAssets.hpp"
#include "app/App.hpp"
#include "objects/Chests.hpp"
#include "objects/Doors.hpp"
#include "objects/Statues.hpp"
#include "player/Player.hpp"
#include "ui/MainMenu.hpp"
#include "world/Camera.hpp"
#include "world/Room.hpp"

namespace {

using vktest::GameSession;
using vktest::ScratchAssets;

// Apart from room, checkpoint and dash, the values are fixed: no boss beaten, one potion, weapon
// level 0. The tests compare whole files with this text, so a changed space, label or line order
// here fails them.
std::string SaveText(int room, int checkpoint, int canDash)
{
    return "////////////////////\nCHECKPOINT DATA :\ncheckpointID " + std::to_string(checkpoint) + "\nroomID " +
           std::to_string(room) + "\nkingDefeated 0\ngoddessDefeated 0\n////////////////////\nABILITIES DATA :\ncanDash " +
           std::to_string(canDash) + "\ncanRun 0\nCanCreatePlatform 0\npotionCount 1\nweaponLevel 0\n";
}

// What the game writes back: the same lines and the money carried.
std::string WrittenSaveText(int room, int checkpoint, int canDash, int money)
{
    // The money block is added to the text Start writes, so a save the game has rewritten differs
    // from the one it was given even when no other value changed; with money 0 it ends in "money
    // 0".
    return SaveText(room, checkpoint, canDash) + "////////////////////\nPROGRESS DATA :\nmoney " +
           std::to_string(money) + "\n";
}

// Runs a full session per test, entered through the main menu with a save written beforehand.
// scratch is declared ahead of game, so the Assets tree is there before the session and outlives
// it.
class InGame : public ::testing::Test {
protected:
    // Brings a session into the wanted room the way a user would: save on disk, pointer on PLAY,
    // click, one frame for the scene change. The ASSERT macros return from the function they stand
    // in, which is why this helper returns void.
    void Start(int room)
    {
        // Written before the session is created, so the save is in place at whatever moment the
        // game reads it.
        ScratchAssets::WriteFile(savePath, SaveText(room, 0, 0));
        game.emplace();
        game->Move(ui::GetMenuButtonCentre(static_cast<int>(ui::MainMenuButton::PLAY)));
        game->Press();
        game->Release();
        game->Frame();
        ASSERT_EQ(app::GetSceneState(), app::SceneState::GAME);
        ASSERT_TRUE(world::room.has_value());
        // Shows that the save was really used: a game that started from defaults would stand in
        // another room than the one asked for.
        ASSERT_EQ(world::room->roomId, room);
        game->Frames(60);  // the room's first fade
    }
    // Ends the session while the scratch tree still stands, since scratch goes later with the
    // fixture's members.
    void TearDown() override { game.reset(); }
    static player::Player& Hero() { return player::GetPlayer(); }
    // The window pixel under a world point, through the game view.
    static sf::Vector2f PixelOf(sf::Vector2f world)
    {
        // k is the number of world units under one window pixel, for a window 1920 pixels wide.
        // With a view 3840 wide centred on x 5000, k is 2 and the left edge lies at 3080, so world
        // x 5000 gives (5000 - 3080) / 2 = pixel 960. One factor serves both axes, so the view
        // must keep the window's proportions.
        const sf::View& view = world::camera.view;
        const float k = view.getSize().x / 1920.f;
        return (world - (view.getCenter() - view.getSize() / 2.f)) / k;
    }
    // One frame runs with the key down and the release follows it, so the caller sees the state
    // exactly one frame after the press.
    void PressInteract()
    {
        game->Key(sf::Keyboard::E);
        game->Frame();
        game->Key(sf::Keyboard::E, false);
    }

    ScratchAssets scratch;
    const std::string savePath = "Assets/Saves/PlayerSave.txt";
    std::optional<GameSession> game;
};

TEST_F(InGame, StatueSavesOpensItsMenuAndLeaveGivesControlBack)
{
    // Room 2 has one statue, and the save's checkpoint 0 puts the hero next to it, so no walking
    // is needed before the press.
    Start(2);
    ASSERT_EQ(objects::GetStatueCount(), 1);
    EXPECT_TRUE(objects::GetStatue(0).isPlayerNear) << "the hero starts at the statue";
    // Lowered first, otherwise the refill to 100 could not be told from a hero who was never hurt.
    Hero().life = 40;
    PressInteract();
    EXPECT_TRUE(core::overlayFlags.isCheckpointMenuOpen);
    EXPECT_EQ(Hero().life, 100);
    EXPECT_FALSE(Hero().body.controlEnabled);
    EXPECT_EQ(ScratchAssets::ReadFile(savePath), WrittenSaveText(2, 0, 0, 0));
    game->Frames(70);  // grown and slid out

    // the pointer on LEAVE, a click: the menu folds up in half a second
    const objects::CheckpointMenu& menu = *objects::GetCheckpointMenu();
    // Button positions are world coordinates while the pointer moves in window pixels, hence the
    // conversion. It is done after the slide has ended, because a position read earlier would
    // belong to a button still on its way.
    game->Move(PixelOf(menu.buttons[2].shape.getPosition()));
    game->Frame();
    EXPECT_EQ(menu.selected, 2);
    game->Press();
    game->Release();
    game->Frames(40);
    EXPECT_FALSE(core::overlayFlags.isCheckpointMenuOpen);
    EXPECT_FALSE(objects::IsCheckpointMenuOnScreen());
    EXPECT_TRUE(Hero().body.controlEnabled);

    // pad button 1 interacts as well; Escape asks the menu to close
    game->PadConnect();
    // The press stays down through one frame and is then released, the same pattern as
    // PressInteract uses for the key.
    game->PadButton(1);
    game->Frame();
    game->PadButton(1, false);
    EXPECT_TRUE(core::overlayFlags.isCheckpointMenuOpen);
    // Sent while the menu is still opening, so the request has to wait. The opening takes about 60
    // frames and the folding about 30, which the 100 frames below cover.
    game->Tap(sf::Keyboard::Escape);
    EXPECT_FALSE(core::overlayFlags.isPauseOpen) << "Escape belongs to the menu";
    game->Frames(100);
    EXPECT_FALSE(core::overlayFlags.isCheckpointMenuOpen);
}

TEST_F(InGame, ChestGivesTheDashBehindTheFrozenPanelThatJumpCloses)
{
    Start(7);
    ASSERT_EQ(objects::GetChestCount(), 1);
    const sf::Vector2f chest = objects::GetChest(0).sprite.getPosition();
    // Set slightly above the chest's level so that the hero falls onto the floor and gets a real
    // ground contact; interacting in the air does nothing.
    Hero().sprite.setPosition(chest.x - 100.f, chest.y - 10.f);
    game->Frames(30);  // lands beside the chest
    ASSERT_TRUE(Hero().body.contacts[player::Sensor::SENSOR_BOTTOM]);
    EXPECT_TRUE(objects::GetChest(0).isPlayerNear);
    PressInteract();
    EXPECT_TRUE(objects::GetChest(0).isOpen);
    // The panel comes up some time after the chest opens, so the frames are run first and the flag
    // is asserted afterwards.
    game->Frames(125);
    ASSERT_TRUE(core::overlayFlags.isPanelOpen);
    // The frozen flag is checked one frame after the panel flag, here and again after closing, so
    // the two need not change within the same frame.
    game->Frame();
    EXPECT_TRUE(core::overlayFlags.isGameFrozen);
    EXPECT_EQ(player::GetSaveData().canDash, 1);
    // The file must already hold canDash 1 while the panel is still showing, so the ability is
    // kept even if the game ends before the panel is closed.
    EXPECT_EQ(ScratchAssets::ReadFile(savePath), WrittenSaveText(7, 0, 1, 0));
    game->Frames(70);  // faded in
    // Pressed after the fade-in has finished; the 35 frames that follow leave time for the panel
    // to go away again.
    game->Tap(sf::Keyboard::Space);
    game->Frames(35);
    EXPECT_FALSE(core::overlayFlags.isPanelOpen);
    game->Frame();
    EXPECT_FALSE(core::overlayFlags.isGameFrozen);
}

// A sprite's texel under a world point; transparent outside the sprite.
sf::Color TexelAt(const sf::Sprite& sprite, const sf::Image& image, sf::Vector2f world)
{
    // The inverse transform undoes the sprite's position, origin, scale and rotation, which leaves
    // a point measured from the corner of its texture rectangle.
    const sf::Vector2f local = sprite.getInverseTransform().transformPoint(world);
    const sf::IntRect rect = sprite.getTextureRect();
    // The upper limits are exclusive: in a rectangle 32 wide, 31.9 is inside and 32 is not.
    // sf::Image::getPixel does not check its arguments, so this test has to come first.
    if (local.x < 0.f || local.y < 0.f || local.x >= static_cast<float>(rect.width) ||
        local.y >= static_cast<float>(rect.height)) {
        return sf::Color::Transparent;
    }
    // The rectangle's corner is added because the image holds the whole sheet: local (5.7, 2.2) in
    // a rectangle at (64, 0) reads texel (69, 2).
    return image.getPixel(static_cast<unsigned>(rect.left + static_cast<int>(local.x)),
                          static_cast<unsigned>(rect.top + static_cast<int>(local.y)));
}

int ColourDistance(sf::Color a, sf::Color b)
{
    // The channels are promoted to int before subtracting, so a negative difference does not wrap.
    // Alpha is left out; the result runs from 0 for equal colours to 765 for black against white.
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The item that rises from an opened chest is seen in front of the hero
// standing at the chest: where both cover a screen pixel, and their colours
// differ clearly, the screen shows the item's colour.
TEST_F(InGame, TheRisingChestItemIsDrawnInFrontOfTheHero)
{
    Start(7);
    const sf::Vector2f chest = objects::GetChest(0).sprite.getPosition();
    // Nearer than in the dash test, 30 px instead of 100, so that the item and the hero overlap on
    // screen.
    Hero().sprite.setPosition(chest.x - 30.f, chest.y - 10.f);
    game->Frames(30);
    PressInteract();
    game->Frames(10);  // rising out of the chest, over the hero
    ASSERT_TRUE(objects::GetChest(0).pickup.has_value());

    // Both counters live outside the callback, because an ASSERT failing inside it leaves just the
    // callback; compared then stays 0 and the check after the frame stops the test.
    int compared = 0;
    int itemShown = 0;
    app::RunFrame(game->App(), 1.f / 60.f, [&](sf::RenderWindow& window) {
        const sf::Sprite& item = *objects::GetChest(0).pickup;
        const sf::Sprite& hero = Hero().sprite;
        ASSERT_NE(item.getTexture(), nullptr);
        ASSERT_NE(hero.getTexture(), nullptr);
        // Copying a texture back from the graphics card is slow, so it is done once per texture
        // here and not per pixel in the loop.
        const sf::Image itemImage = item.getTexture()->copyToImage();
        const sf::Image heroImage = hero.getTexture()->copyToImage();
        sf::Texture capture;
        ASSERT_TRUE(capture.create(window.getSize().x, window.getSize().y));
        // Copies what has been drawn in this frame; after display the contents of the back buffer
        // are no longer defined.
        capture.update(window);
        const sf::Image screen = capture.copyToImage();
        const sf::View& view = world::camera.view;
        const sf::FloatRect bounds = item.getGlobalBounds();
        // The camera's view is passed explicitly, so the result does not depend on which view the
        // window has active at the end of the frame.
        const sf::Vector2i from = window.mapCoordsToPixel({bounds.left, bounds.top}, view);
        const sf::Vector2i to = window.mapCoordsToPixel({bounds.left + bounds.width, bounds.top + bounds.height}, view);
        // When the two colours are closer than this, the shown pixel could be matched to the wrong
        // one, so such pixels are skipped.
        constexpr int kStrongContrast = 120;  // summed over r, g, b
        // Clamped to the picture, since the item's bounds may reach past the window and getPixel
        // accepts no outside coordinates.
        for (int py = std::max(0, from.y); py < std::min(to.y, static_cast<int>(screen.getSize().y)); ++py) {
            for (int px = std::max(0, from.x); px < std::min(to.x, static_cast<int>(screen.getSize().x)); ++px) {
                // the world point at the pixel's centre
                const sf::Vector2f corner = window.mapPixelToCoords({px, py}, view);
                const sf::Vector2f next = window.mapPixelToCoords({px + 1, py + 1}, view);
                // Halfway between this pixel's corner and the next one's: at two world units per
                // pixel, corners 3080 and 3082 give 3081. The corner itself could fall on the
                // border between two texels.
                const sf::Vector2f at = (corner + next) / 2.f;
                const sf::Color itemColour = TexelAt(item, itemImage, at);
                const sf::Color heroColour = TexelAt(hero, heroImage, at);
                // Both texels must be fully opaque. A half-transparent one would blend the two
                // sprites and say nothing clear about their order.
                if (itemColour.a != 255 || heroColour.a != 255 ||
                    ColourDistance(itemColour, heroColour) < kStrongContrast) {
                    continue;
                }
                const sf::Color shown = screen.getPixel(static_cast<unsigned>(px), static_cast<unsigned>(py));
                ++compared;
                // The nearer colour wins instead of an exact match, so a slightly altered shade
                // still counts. A tie goes against the item.
                if (ColourDistance(shown, itemColour) < ColourDistance(shown, heroColour)) {
                    ++itemShown;
                }
            }
        }
    });
    ASSERT_GE(compared, 20) << "the item and the hero hardly overlap: nothing to compare";
    // Integer arithmetic rounds the limit down: with 25 compared pixels, 225 / 10 asks for 22. The
    // tenth left over allows for a few odd pixels.
    EXPECT_GE(itemShown, compared * 9 / 10) << "the hero hides the rising item";
}

TEST_F(InGame, TheArenaDoorsShutWhenTheHeroWalksIntoTheLockTrigger)
{
    Start(14);
    ASSERT_GE(objects::GetDoorSpriteCount(), 2);
    // Points into the room's own trigger list and is read again after the frame, so it relies on
    // that list staying in place until the end of the test.
    const world::Trigger* lock = nullptr;
    for (const world::Trigger& trigger : world::room->triggers) {
        if (trigger.name == objects::kLockedDoorTriggerName) {
            lock = &trigger;
            break;
        }
    }
    ASSERT_NE(lock, nullptr);
    for (const world::Door& door : world::room->doors) {
        for (const world::DoorPart& part : door.parts) {
            // The way must be free at the start, otherwise the check after the trigger could pass
            // without anything having changed. at() throws on an index outside the collision list.
            EXPECT_FALSE(world::room->collisions.at(static_cast<std::size_t>(part.collisionIndex)).isActive);
        }
    }
    const sf::FloatRect zone = lock->shape.getGlobalBounds();
    // Bottom centre of the zone, because a hero's sprite position is at the feet.
    Hero().sprite.setPosition(zone.left + zone.width / 2.f, zone.top + zone.height);
    game->Frame();
    for (const world::Door& door : world::room->doors) {
        // A lock trigger speaks to the doors whose id equals its value; the others are left out of
        // the check.
        if (door.id != lock->value) {
            continue;
        }
        EXPECT_TRUE(door.isLocked || door.isOpen);
        for (const world::DoorPart& part : door.parts) {
            // The collision has to follow the lock state: solid for a locked door, passable for
            // one that is not.
            EXPECT_EQ(world::room->collisions.at(static_cast<std::size_t>(part.collisionIndex)).isActive,
                      door.isLocked);
        }
    }
    // Checked one frame after the trigger, while the door's picture is still on its way shut.
    EXPECT_TRUE(objects::GetDoorSprite(0).isClosing);
}

}  // namespace
