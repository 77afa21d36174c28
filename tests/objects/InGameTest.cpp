// The world objects in the running game: the real scenes, rooms, routing and
// frame order, with scripted input, inside a scratch Assets tree.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../support/GameSession.hpp"
#include "../support/ScratchAssets.hpp"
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

std::string SaveText(int room, int checkpoint, int canDash)
{
    return "////////////////////\nCHECKPOINT DATA :\ncheckpointID " + std::to_string(checkpoint) + "\nroomID " +
           std::to_string(room) + "\n////////////////////\nABILITIES DATA :\ncanDash " + std::to_string(canDash) +
           "\ncanRun 0\nCanCreatePlatform 0\npotionCount 1\n";
}

// What the game writes back: the same lines and the money carried.
std::string WrittenSaveText(int room, int checkpoint, int canDash, int money)
{
    return SaveText(room, checkpoint, canDash) + "////////////////////\nPROGRESS DATA :\nmoney " +
           std::to_string(money) + "\n";
}

class InGame : public ::testing::Test {
protected:
    void Start(int room)
    {
        ScratchAssets::WriteFile(savePath, SaveText(room, 0, 0));
        game.emplace();
        game->Move(ui::GetMenuButtonCentre(static_cast<int>(ui::MainMenuButton::PLAY)));
        game->Press();
        game->Release();
        game->Frame();
        ASSERT_EQ(app::GetSceneState(), app::SceneState::GAME);
        ASSERT_TRUE(world::room.has_value());
        ASSERT_EQ(world::room->roomId, room);
        game->Frames(60);  // the room's first fade
    }
    void TearDown() override { game.reset(); }
    static player::Player& Hero() { return player::GetPlayer(); }
    // The window pixel under a world point, through the game view.
    static sf::Vector2f PixelOf(sf::Vector2f world)
    {
        const sf::View& view = world::camera.view;
        const float k = view.getSize().x / 1920.f;
        return (world - (view.getCenter() - view.getSize() / 2.f)) / k;
    }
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
    Start(2);
    ASSERT_EQ(objects::GetStatueCount(), 1);
    EXPECT_TRUE(objects::GetStatue(0).isPlayerNear) << "the hero starts at the statue";
    Hero().life = 40;
    PressInteract();
    EXPECT_TRUE(app::overlayFlags.isCheckpointMenuOpen);
    EXPECT_EQ(Hero().life, 100);
    EXPECT_FALSE(Hero().body.controlEnabled);
    EXPECT_EQ(ScratchAssets::ReadFile(savePath), WrittenSaveText(2, 0, 0, 0));
    game->Frames(70);  // grown and slid out

    // the pointer on LEAVE, a click: the menu folds up in half a second
    const objects::CheckpointMenu& menu = *objects::GetCheckpointMenu();
    game->Move(PixelOf(menu.buttons[2].shape.getPosition()));
    game->Frame();
    EXPECT_EQ(menu.selected, 2);
    game->Press();
    game->Release();
    game->Frames(40);
    EXPECT_FALSE(app::overlayFlags.isCheckpointMenuOpen);
    EXPECT_FALSE(objects::IsCheckpointMenuOnScreen());
    EXPECT_TRUE(Hero().body.controlEnabled);

    // pad button 1 interacts as well; Escape asks the menu to close
    game->PadConnect();
    game->PadButton(1);
    game->Frame();
    game->PadButton(1, false);
    EXPECT_TRUE(app::overlayFlags.isCheckpointMenuOpen);
    game->Tap(sf::Keyboard::Escape);
    EXPECT_FALSE(app::overlayFlags.isPauseOpen) << "Escape belongs to the menu";
    game->Frames(100);
    EXPECT_FALSE(app::overlayFlags.isCheckpointMenuOpen);
}

TEST_F(InGame, ChestGivesTheDashBehindTheFrozenPanelThatJumpCloses)
{
    Start(7);
    ASSERT_EQ(objects::GetChestCount(), 1);
    const sf::Vector2f chest = objects::GetChest(0).sprite.getPosition();
    Hero().sprite.setPosition(chest.x - 100.f, chest.y - 10.f);
    game->Frames(30);  // lands beside the chest
    ASSERT_TRUE(Hero().body.contacts[player::Sensor::SENSOR_BOTTOM]);
    EXPECT_TRUE(objects::GetChest(0).isPlayerNear);
    PressInteract();
    EXPECT_TRUE(objects::GetChest(0).isOpen);
    game->Frames(125);
    ASSERT_TRUE(app::overlayFlags.isPanelOpen);
    game->Frame();
    EXPECT_TRUE(app::overlayFlags.isGameFrozen);
    EXPECT_EQ(player::GetSaveData().canDash, 1);
    EXPECT_EQ(ScratchAssets::ReadFile(savePath), WrittenSaveText(7, 0, 1, 0));
    game->Frames(70);  // faded in
    game->Tap(sf::Keyboard::Space);
    game->Frames(35);
    EXPECT_FALSE(app::overlayFlags.isPanelOpen);
    game->Frame();
    EXPECT_FALSE(app::overlayFlags.isGameFrozen);
}

TEST_F(InGame, TheArenaDoorsShutWhenTheHeroWalksIntoTheLockTrigger)
{
    Start(14);
    ASSERT_GE(objects::GetDoorSpriteCount(), 2);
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
            EXPECT_FALSE(world::room->collisions.at(static_cast<std::size_t>(part.collisionIndex)).isActive);
        }
    }
    const sf::FloatRect zone = lock->shape.getGlobalBounds();
    Hero().sprite.setPosition(zone.left + zone.width / 2.f, zone.top + zone.height);
    game->Frame();
    for (const world::Door& door : world::room->doors) {
        if (door.id != lock->value) {
            continue;
        }
        EXPECT_TRUE(door.isLocked || door.isOpen);
        for (const world::DoorPart& part : door.parts) {
            EXPECT_EQ(world::room->collisions.at(static_cast<std::size_t>(part.collisionIndex)).isActive,
                      door.isLocked);
        }
    }
    EXPECT_TRUE(objects::GetDoorSprite(0).isClosing);
}

}  // namespace
