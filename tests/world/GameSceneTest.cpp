// The game scene end to end on the fixture rooms: load from the save, a door
// crossing with its fade, walk and glide, and a death with its respawn.
#include <gtest/gtest.h>

#include "WorldFixture.hpp"
#include "app/Events.hpp"
#include "app/Game.hpp"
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

TEST_F(GameScene, SaveFileIsUntouchedWhenTheRoomCannotLoad)
{
    app::CleanupGame();
    player::WriteCheckpointSave(0, 777);  // no such map
    const std::string before = worldtest::ReadFile(savePath);
    testing::internal::CaptureStdout();
    app::LoadGame(window);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Unable to find map file."), std::string::npos);
    EXPECT_FALSE(world::room.has_value());
    app::DrawGame(window);  // nothing to draw, no crash
    EXPECT_EQ(worldtest::ReadFile(savePath), before);
}

}  // namespace
