// The game scene end to end on the fixture rooms: load from the save, a door
// crossing with its fade, walk and glide, and a death with its respawn.
#include <gtest/gtest.h>

#include <filesystem>

#include "WorldFixture.hpp"
#include "app/Events.hpp"
#include "app/Game.hpp"
#include "objects/Coins.hpp"
#include "player/Player.hpp"
#include "player/Save.hpp"
#include "world/Camera.hpp"
#include "world/RoomSwitch.hpp"

namespace {

class GameScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        worldtest::PrepareAssetTree();
        savePath = (worldtest::AssetTree() / "Assets/Saves/PlayerSave.txt").string();
        player::SetSaveFilePath(savePath);
        player::CreateDefaultSave();
        player::WriteCheckpointSave(0, 902);
        window.create(sf::VideoMode(480, 270), "game scene test");
        world::camera = world::Camera{};
        app::LoadGame(window);
    }
    void TearDown() override
    {
        app::CleanupGame();
        player::SetSaveFilePath(player::kSaveFilePath);
        world::assetRoot.clear();
        worldtest::RemoveAssetTree();
        window.close();
    }
    // headless, as the runner's --headless: these tests read state, not pixels
    void Frame()
    {
        app::UpdateGame(window, 1.f / 60.f);
        app::KeepViewWithoutDrawing(window);
    }
    static nlohmann::json Trace() { return app::GameTrace(); }
    static player::Player& Hero() { return player::GetPlayer(); }

    std::string savePath;
    sf::RenderWindow window;
};

TEST_F(GameScene, LoadsTheSavedRoomAtTheSavedCheckpoint)
{
    EXPECT_EQ(Trace()["roomId"], 902);
    EXPECT_EQ(Hero().sprite.getPosition(), sf::Vector2f(600.f, 864.f));
    Frame();
    // The load's zero-length transition has settled on the follow set-up, and
    // the small container has been applied by the clamp.
    EXPECT_EQ(world::camera.mode, world::CameraMode::FOLLOW);
    // Room 902's container (1440 x 810) is smaller than the normal view.
    EXPECT_EQ(Trace()["view"]["size"]["x"], 1440.f);
    EXPECT_EQ(Trace()["fadeDone"], true);
    EXPECT_EQ(Trace()["isRoomTransition"], false);
}

TEST_F(GameScene, DoorCrossingChangesRoomWithFadeWalkAndGlide)
{
    Frame();
    Hero().sprite.setPosition(20.f, 864.f);  // feet inside the "Left" door
    int frame = 0;
    bool sawDark = false;
    while (Trace()["roomId"] == 902 && frame < 300) {
        Frame();
        sawDark = sawDark || Trace()["fadeAlpha"] == 255;
        EXPECT_FALSE(Hero().body.controlEnabled);
        ++frame;
    }
    ASSERT_EQ(Trace()["roomId"], 901);
    EXPECT_TRUE(sawDark || Trace()["fadeState"] == world::kFadeClear);
    EXPECT_EQ(Trace()["isRoomTransition"], true);
    // The first background step in the new room starts from the map's origin,
    // not from where the view stood in room 902: the plain picture "Mid"
    // (parallax 0.8) sits at 0.2 x the view centre.
    const sf::Vector2f center = world::camera.view.getCenter();
    Frame();
    ++frame;
    const sf::Vector2f mid = world::room->backgrounds[3].sprite.getPosition();
    EXPECT_NEAR(mid.x, 0.2f * center.x, 0.05f);
    EXPECT_NEAR(mid.y, 0.2f * center.y, 0.05f);
    while (Trace()["isRoomTransition"] == true && frame < 900) {
        Frame();
        ++frame;
    }
    EXPECT_EQ(Trace()["isRoomTransition"], false);
    EXPECT_TRUE(Hero().body.controlEnabled);
    // Glided to the arrival spawn of door id 1 in room 901 (x 60).
    EXPECT_NEAR(Hero().sprite.getPosition().x, 60.f, 1.f);
    EXPECT_EQ(Trace()["fadeAlpha"], 0);
    // Back to the normal follow size in the bigger room.
    EXPECT_EQ(Trace()["view"]["size"]["x"], 1920.f);
    // Leaving the scene writes room 901's elevator state.
}

TEST_F(GameScene, DeathRespawnsAtTheSavedCheckpoint)
{
    Frame();
    Hero().sprite.setPosition(1200.f, 864.f);
    Hero().life = 0;
    player::SetPlayerState(player::PlayerState::DEAD);
    std::vector<int> phases;
    int frame = 0;
    while (frame < 1200) {
        Frame();
        const int phase = Trace()["respawnPhase"];
        if (phase != 0 && (phases.empty() || phases.back() != phase)) {
            phases.push_back(phase);
        }
        if (!phases.empty() && phase == 0) {
            break;
        }
        ++frame;
    }
    // Phase 1 starts and hands over to 2 within the frame that saw the hero down.
    EXPECT_EQ(phases, (std::vector<int>{2, 3, 5, 6, 7, 8}));
    EXPECT_EQ(Trace()["roomId"], 902);
    EXPECT_EQ(Hero().sprite.getPosition().x, 600.f);
    EXPECT_NE(Hero().body.state, player::PlayerState::DEAD);
    EXPECT_GT(Hero().life, 0);
    EXPECT_EQ(world::camera.mode, world::CameraMode::FOLLOW);
}

// A map that exists but cannot be read (here a number beyond a double, which
// once ended the game through an uncaught exception) sends the game back to
// the menu with the map's line and leaves the save as it was.
TEST_F(GameScene, BrokenMapGoesBackToTheMenuAndLeavesTheSave)
{
    app::CleanupGame();
    const std::filesystem::path fixtures = std::filesystem::path(VK_SOURCE_DIR) / "tests/fixtures/tiled";
    for (const char* fixture : {"number-overflow-in-map.json", "number-overflow-minimized.json", "fuzzer-crash-54583d18.json"}) {
        worldtest::WriteFile(worldtest::AssetTree() / "Assets/Maps/Rooms/Room905.json",
                             worldtest::ReadFile(fixtures / fixture));
        player::WriteCheckpointSave(0, 905);
        const std::string before = worldtest::ReadFile(savePath);
        testing::internal::CaptureStdout();
        app::LoadGame(window);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("Room905.json: "), std::string::npos) << fixture << "\n" << out;
        EXPECT_FALSE(world::room.has_value()) << fixture;
        app::DrawGame(window);  // nothing to draw, no crash
        app::UpdateGame(window, 1.f / 60.f);
        EXPECT_EQ(app::GetSceneState(), app::SceneState::MENU) << fixture;
        EXPECT_EQ(worldtest::ReadFile(savePath), before) << fixture;
        EXPECT_FALSE(std::filesystem::exists(savePath + player::kBadSaveSuffix)) << fixture;
        app::CleanupGame();
    }
}

// A save naming a room this game lacks used to send PLAY back to the menu for
// ever. It starts from room 1 keeping what was earned, says so once, and
// keeps the file it could not use beside the save.
TEST_F(GameScene, UnknownRoomStartsFromRoomOneKeepingAbilitiesAndMoney)
{
    app::CleanupGame();
    worldtest::WriteFile(worldtest::AssetTree() / "Assets/Maps/Rooms/Room1.json",
                         worldtest::ReadFile(worldtest::AssetTree() / "Assets/Maps/Rooms/Room902.json"));
    const std::string badSave =
        "////////////////////\nCHECKPOINT DATA :\ncheckpointID 0\nroomID 999\n////////////////////\n"
        "ABILITIES DATA :\ncanDash 1\ncanRun 1\nCanCreatePlatform 0\npotionCount 2\n"
        "////////////////////\nPROGRESS DATA :\nmoney 340\n";
    worldtest::WriteFile(savePath, badSave);

    testing::internal::CaptureStdout();
    app::LoadGame(window);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("The save names room 999, which does not exist; starting from room 1"), std::string::npos)
        << out;
    ASSERT_TRUE(world::room.has_value());
    EXPECT_EQ(world::room->roomId, 1);
    EXPECT_EQ(Hero().sprite.getPosition(), sf::Vector2f(600.f, 864.f));  // its checkpoint 0
    EXPECT_EQ(objects::GetMoney().money, 340);
    EXPECT_EQ(objects::GetMoney().displayedMoney, 340);
    EXPECT_EQ(worldtest::ReadFile(savePath + player::kBadSaveSuffix), badSave);
    const player::SaveData& save = player::GetSaveData();
    EXPECT_EQ(save.roomID, 1);
    EXPECT_EQ(save.checkpointID, 0);
    EXPECT_EQ(save.canDash, 1);
    EXPECT_EQ(save.canRun, 1);
    EXPECT_EQ(save.potionCount, 2);
    EXPECT_EQ(save.money, 340);

    // the next start reads the repaired save and says nothing
    app::CleanupGame();
    testing::internal::CaptureStdout();
    app::LoadGame(window);
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("does not exist"), std::string::npos);
    ASSERT_TRUE(world::room.has_value());
    EXPECT_EQ(world::room->roomId, 1);
}

// A checkpoint the room lacks put the hero at the map's top-left corner, on
// the roof; it starts at the room's first checkpoint instead.
TEST_F(GameScene, UnknownCheckpointStartsAtTheRoomsFirstCheckpoint)
{
    app::CleanupGame();
    player::WriteCheckpointSave(5, 902);
    const std::string badSave = worldtest::ReadFile(savePath);
    testing::internal::CaptureStdout();
    app::LoadGame(window);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Room 902 has no checkpoint 5; starting at its checkpoint 0"), std::string::npos) << out;
    ASSERT_TRUE(world::room.has_value());
    EXPECT_EQ(Hero().sprite.getPosition(), sf::Vector2f(600.f, 864.f));
    EXPECT_EQ(player::GetSaveData().checkpointID, 0);
    EXPECT_EQ(worldtest::ReadFile(savePath + player::kBadSaveSuffix), badSave);
}

// Below the map's bottom edge by more than a screen no floor can catch the
// hero: it is handled as a death zone (30 life, back to the safe position)
// instead of falling for ever. Just above that depth nothing happens.
TEST_F(GameScene, FallingFarBelowTheMapIsADeathZone)
{
    for (int i = 0; i < 90; ++i) {
        Frame();  // the load's fade and settling
    }
    ASSERT_FALSE(Trace()["isRoomTransition"].get<bool>());
    const float bottom = static_cast<float>(world::room->pixelHeight);
    const sf::Vector2f safe = Hero().safePosition;
    const int life = Hero().life;

    Hero().sprite.setPosition(600.f, bottom + 1000.f);  // below the floor, not yet past the depth
    Hero().body.velocity = {0.f, 0.f};
    Frame();
    EXPECT_EQ(Hero().life, life);
    EXPECT_GT(Hero().sprite.getPosition().y, bottom + 900.f);

    Hero().sprite.setPosition(600.f, bottom + 1200.f);
    Frame();
    EXPECT_EQ(Hero().life, life - 30);
    EXPECT_EQ(Hero().sprite.getPosition(), safe);
}

}  // namespace
