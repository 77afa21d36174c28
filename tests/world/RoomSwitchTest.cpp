// Door crossings, the fade overlay and the respawn, with a stand-in hero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "WorldFixture.hpp"
#include "world/Camera.hpp"
#include "world/RoomLoader.hpp"
#include "world/RoomSwitch.hpp"

namespace {

struct StandInHero {
    sf::Vector2f position;
    sf::Vector2f scale{3.f, 3.f};
    bool onGround = true;
    bool control = true;
    int state = world::kHeroIdle;
    sf::Vector2f safePosition;
};

StandInHero standIn;

void LinkStandIn()
{
    world::hero = {};
    world::hero.getPosition = [] { return standIn.position; };
    world::hero.setPosition = [](sf::Vector2f p) { standIn.position = p; };
    world::hero.getScale = [] { return standIn.scale; };
    world::hero.setScale = [](sf::Vector2f s) { standIn.scale = s; };
    world::hero.getHitBoxTop = [] { return standIn.position.y - 180.f; };
    world::hero.isOnGround = [] { return standIn.onGround; };
    world::hero.setOnGround = [](bool g) { standIn.onGround = g; };
    world::hero.setControlEnabled = [](bool c) { standIn.control = c; };
    world::hero.storeSafePosition = [] { standIn.safePosition = standIn.position; };
    world::hero.getState = [] { return standIn.state; };
    world::hero.setState = [](int s) {
        // The revive ends in IDLE at once for these tests.
        standIn.state = s == world::kHeroRevive ? world::kHeroIdle : s;
    };
}

class RoomSwitch : public ::testing::Test {
protected:
    void SetUp() override
    {
        worldtest::PrepareAssetTree();
        standIn = {};
        LinkStandIn();
        world::roomObjects = {};
        world::camera = world::Camera{};
        world::camera.view = sf::View({960.f, 540.f}, {1920.f, 1080.f});
        world::camera.followSize = {1920.f, 1080.f};
        world::ResetRoomSwitch();
        window.create(sf::VideoMode(320, 180), "room switch test");
    }
    void TearDown() override
    {
        world::room.reset();
        world::hero = {};
        world::assetRoot.clear();
        worldtest::RemoveAssetTree();
        window.close();
    }
    // One game frame of what the room switch owns (the tail of the update).
    void Frame(float dt = 1.f / 60.f)
    {
        world::UpdateFadeOverlay(dt, world::camera.view.getCenter(), world::camera.view.getSize());
        if (world::roomSwitch.isRoomTransition) {
            world::UpdateRoomTransition(dt, window);
        } else if (world::roomSwitch.respawnPhase == world::RespawnPhase::IDLE) {
            world::CheckTransitionDoors();
        }
        if (world::roomSwitch.respawnPhase != world::RespawnPhase::IDLE) {
            world::UpdateRespawn(window, dt);
        }
        world::UpdateCamera(dt, standIn.position);
    }
    sf::RenderWindow window;
};

TEST(TransitionKind, TextsAndTheLeftDefault)
{
    EXPECT_EQ(world::TransitionKindFromText("Left"), world::TransitionKind::LEFT);
    EXPECT_EQ(world::TransitionKindFromText("Right"), world::TransitionKind::RIGHT);
    EXPECT_EQ(world::TransitionKindFromText("Up"), world::TransitionKind::UP);
    EXPECT_EQ(world::TransitionKindFromText("Down"), world::TransitionKind::DOWN);
    EXPECT_EQ(world::TransitionKindFromText("down"), world::TransitionKind::LEFT);
    EXPECT_EQ(world::TransitionKindFromText(""), world::TransitionKind::LEFT);
}

TEST_F(RoomSwitch, FadeDarkensWithCubicOutAndStartsFromTheCurrentColour)
{
    world::StartFade(world::kFadeDarken, 0.8f);
    world::UpdateFadeOverlay(0.4f, {10.f, 20.f}, {300.f, 200.f});
    EXPECT_FALSE(world::fade.fadeDone);
    // Cubic out at one half: 0.875 of the way.
    EXPECT_EQ(world::fade.fadeOverlay.getFillColor().a, static_cast<sf::Uint8>(255 * 0.875f));
    EXPECT_EQ(world::fade.fadeOverlay.getSize(), sf::Vector2f(300.f, 200.f));
    EXPECT_EQ(world::fade.fadeOverlay.getPosition(), sf::Vector2f(10.f, 20.f));
    // Clearing halfway through starts from that grey.
    world::StartFade(world::kFadeClear, 1.f);
    world::UpdateFadeOverlay(0.5f, {0.f, 0.f}, {1.f, 1.f});
    const float start = static_cast<float>(static_cast<sf::Uint8>(255 * 0.875f));
    EXPECT_EQ(world::fade.fadeOverlay.getFillColor().a, static_cast<sf::Uint8>(start - start * 0.125f));
    world::UpdateFadeOverlay(0.5f, {0.f, 0.f}, {1.f, 1.f});
    EXPECT_TRUE(world::fade.fadeDone);
    EXPECT_EQ(world::fade.fadeOverlay.getFillColor().a, 0);
}

TEST_F(RoomSwitch, DoorCrossingLoadsTheTargetRoomAndGlidesToTheSpawn)
{
    ASSERT_TRUE(world::LoadNextTargetRoom(window, 901));
    int built = 0;
    world::roomObjects.build = [&built](int) { ++built; };
    // The hero walks into the "Right" door of room 901 (x 432..480 world px, y 96..288).
    standIn.position = {440.f, 280.f};
    Frame();
    ASSERT_TRUE(world::roomSwitch.isRoomTransition);
    EXPECT_FALSE(standIn.control);
    EXPECT_EQ(world::roomSwitch.transitionKind, world::TransitionKind::RIGHT);
    EXPECT_EQ(world::fade.fadeState, world::kFadeDarken);

    int frames = 0;
    while (world::room->roomId == 901 && frames < 200) {
        Frame();
        ++frames;
        if (world::room->roomId == 901) {
            EXPECT_EQ(standIn.state, world::kHeroIdle);  // a side door: arrived at once, waiting for the dark
        }
    }
    // The room changes once the 0.8 s darkening is over.
    EXPECT_NEAR(frames, 48, 2);
    ASSERT_EQ(world::room->roomId, 902);
    EXPECT_EQ(built, 1);
    // A "Right" crossing arrives at the left edge of the arrival door (x 0..48, bottom 864).
    EXPECT_EQ(standIn.position, sf::Vector2f(0.f, 864.f));
    EXPECT_EQ(world::roomSwitch.walkTarget, sf::Vector2f(240.f, 864.f));
    // The new room's container (1440 x 810) is smaller than the view: the view shrinks to it.
    EXPECT_EQ(world::camera.view.getSize(), sf::Vector2f(1440.f, 810.f));
    EXPECT_EQ(world::camera.followSize, sf::Vector2f(1440.f, 810.f));

    while (world::roomSwitch.isRoomTransition && frames < 600) {
        Frame();
        ++frames;
    }
    EXPECT_FALSE(world::roomSwitch.isRoomTransition);
    EXPECT_TRUE(standIn.control);
    EXPECT_NEAR(standIn.position.x, 240.f, 0.5f);
    EXPECT_EQ(standIn.safePosition, standIn.position);
    EXPECT_EQ(standIn.scale.x, 3.f);
}

TEST_F(RoomSwitch, EnteringABigRoomStartsAgainFromTheNormalSize)
{
    // Coming back from the small room 902 into 901 (container 3840 x 2160).
    ASSERT_TRUE(world::LoadNextTargetRoom(window, 902));
    world::camera.view.setSize(1440.f, 810.f);
    world::camera.followSize = {1440.f, 810.f};
    standIn.position = {20.f, 860.f};  // in the "Left" door
    Frame();
    ASSERT_TRUE(world::roomSwitch.isRoomTransition);
    int frames = 0;
    while (world::room->roomId == 902 && frames < 200) {
        Frame();
        ++frames;
    }
    ASSERT_EQ(world::room->roomId, 901);
    EXPECT_EQ(world::camera.view.getSize(), sf::Vector2f(1920.f, 1080.f));
    EXPECT_EQ(world::camera.followSize, sf::Vector2f(1920.f, 1080.f));
    // A "Left" crossing arrives at the right-bottom corner of door id 1 of room 901.
    EXPECT_EQ(standIn.position, sf::Vector2f(480.f, 288.f));
    EXPECT_EQ(standIn.scale.x, -3.f);
}

TEST_F(RoomSwitch, RoomsFourteenAndTwentyThreeShowTheirWholeContainer)
{
    // Room 901's map (container 3840 x 2160) under the number 14.
    std::filesystem::copy_file(worldtest::AssetTree() / "Assets/Maps/Rooms/Room901.json",
                               worldtest::AssetTree() / "Assets/Maps/Rooms/Room14.json");
    // The game's load asks for a settling transition toward FOLLOW: the fit must survive it.
    world::camera.mode = world::CameraMode::TRANSITION;
    world::camera.nextMode = world::CameraMode::FOLLOW;
    world::camera.transitionDuration = 0.f;
    ASSERT_TRUE(world::LoadNextTargetRoom(window, 14));
    EXPECT_EQ(world::camera.view.getSize(), sf::Vector2f(3840.f, 2160.f));
    EXPECT_EQ(world::camera.followSize, sf::Vector2f(3840.f, 2160.f));
    EXPECT_EQ(world::RoomViewSize(), sf::Vector2f(3840.f, 2160.f));
    world::UpdateCamera(1.f / 60.f, {0.f, 0.f});
    EXPECT_EQ(world::camera.mode, world::CameraMode::FOLLOW);
    EXPECT_EQ(world::camera.view.getSize(), sf::Vector2f(3840.f, 2160.f));
    // The same map under another number is seen at the normal size.
    world::UnloadRoom();
    ASSERT_TRUE(world::LoadNextTargetRoom(window, 901));
    EXPECT_EQ(world::RoomViewSize(), sf::Vector2f(1920.f, 1080.f));
    world::UnloadRoom();
    std::filesystem::remove(worldtest::AssetTree() / "Assets/Saves/Elevator/ElevatorRoom-14.txt");
}

// The arrival half of a crossing: the new room is in, its fade is over.
void ArriveBy(world::TransitionKind kind, sf::Vector2f start, sf::Vector2f spawn)
{
    world::roomSwitch.isRoomTransition = true;
    world::roomSwitch.transitionKind = kind;
    world::roomSwitch.walkTarget = spawn;
    world::roomSwitch.walkTween = {};
    world::fade.fadeState = world::kFadeClear;
    world::fade.fadeDone = true;
    standIn.position = start;
}

// A rise through a hole: straight up with the glide's back in-out easing,
// then sideways, held just above the spawn's floor, onto a spawn that may
// stand beside the hole (stopping over the hole drops the hero back in).
TEST_F(RoomSwitch, UpArrivalRisesStraightUpThenStepsOntoTheSpawn)
{
    constexpr float kStartX = 240.f;
    constexpr float kStartY = 1200.f;
    constexpr float kSpawnY = 864.f;
    constexpr float kStepSpeed = 500.f;  // px/s, the glide's finishing speed
    struct Case {
        const char* name;
        float spawnX;
    };
    const Case cases[] = {{"spawn right above the hole", kStartX}, {"spawn beside the hole", 600.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(world::LoadNextTargetRoom(window, 902));
        ArriveBy(world::TransitionKind::UP, {kStartX, kStartY}, {c.spawnX, kSpawnY});
        const float heldAt = kSpawnY - world::kRiseClearance;
        float highest = 1e9f;
        float lowest = -1e9f;
        int frames = 0;
        int sidewaysFrames = 0;
        while (world::roomSwitch.isRoomTransition && frames < 300) {
            world::UpdateRoomTransition(1.f / 60.f, window);
            ++frames;
            highest = std::min(highest, standIn.position.y);
            lowest = std::max(lowest, standIn.position.y);
            if (standIn.position.x != kStartX) {
                ++sidewaysFrames;
                // only once the rise is over, and at the held height
                EXPECT_GE(frames, 60);
                EXPECT_EQ(standIn.position.y, heldAt);
            }
        }
        world::UnloadRoom();
        EXPECT_FALSE(world::roomSwitch.isRoomTransition);
        EXPECT_EQ(standIn.position, sf::Vector2f(c.spawnX, heldAt));
        const int stepFrames = static_cast<int>(std::ceil(std::abs(c.spawnX - kStartX) / kStepSpeed * 60.f));
        EXPECT_NEAR(frames, 60 + stepFrames, 2);  // a 1 s rise, then the step
        EXPECT_NEAR(sidewaysFrames, stepFrames, 1);
        // Back in-out: it first dips below its start and overshoots above where it stops.
        EXPECT_GT(lowest, kStartY);
        EXPECT_LT(highest, heldAt);
    }
}

TEST_F(RoomSwitch, DownArrivalFallsTwentyPixelsAFrame)
{
    ASSERT_TRUE(world::LoadNextTargetRoom(window, 902));
    ArriveBy(world::TransitionKind::DOWN, {240.f, 500.f}, {600.f, 864.f});
    // Whatever the frame time: the fall is per frame.
    world::UpdateRoomTransition(0.001f, window);
    EXPECT_EQ(standIn.position, sf::Vector2f(240.f, 520.f));
    int frames = 1;
    while (world::roomSwitch.isRoomTransition && frames < 300) {
        world::UpdateRoomTransition(1.f / 60.f, window);
        ++frames;
    }
    EXPECT_EQ(frames, 19);  // 364 px at 20 px a frame, the last step snapping on
    EXPECT_EQ(standIn.position.y, 864.f);
}

TEST_F(RoomSwitch, NothingMovesWhileTheNewRoomFadesIn)
{
    ASSERT_TRUE(world::LoadNextTargetRoom(window, 902));
    ArriveBy(world::TransitionKind::LEFT, {40.f, 864.f}, {600.f, 864.f});
    world::fade.fadeDone = false;
    for (int i = 0; i < 10; ++i) {
        world::UpdateRoomTransition(1.f / 60.f, window);
    }
    EXPECT_EQ(standIn.position, sf::Vector2f(40.f, 864.f));
    EXPECT_EQ(standIn.state, world::kHeroWalk);
    EXPECT_TRUE(world::roomSwitch.isRoomTransition);
}

TEST_F(RoomSwitch, MidAirHeroDropsBeforeWalking)
{
    ASSERT_TRUE(world::LoadNextTargetRoom(window, 901));
    standIn.position = {440.f, 200.f};
    Frame();
    ASSERT_TRUE(world::roomSwitch.isRoomTransition);
    standIn.onGround = false;
    const float y = standIn.position.y;
    Frame(0.1f);
    EXPECT_NEAR(standIn.position.y, y + 50.f, 1e-3f);
    EXPECT_EQ(world::room->roomId, 901);
}

// A hero that never finds a floor (it fell out of the map, or sank while the
// world was held) still ends the crossing: it is put on the arrival spawn.
TEST_F(RoomSwitch, AHeroThatNeverLandsIsPutOnTheArrivalSpawn)
{
    ASSERT_TRUE(world::LoadNextTargetRoom(window, 901));
    standIn.position = {440.f, 200.f};
    Frame();
    ASSERT_TRUE(world::roomSwitch.isRoomTransition);
    standIn.onGround = false;
    world::hero.setOnGround = [](bool) {};  // nothing below: every landing is undone at once
    int frames = 0;
    while (world::roomSwitch.isRoomTransition && frames < 600) {
        Frame();
        ++frames;
        standIn.onGround = false;
    }
    EXPECT_FALSE(world::roomSwitch.isRoomTransition) << "still crossing after " << frames << " frames";
    ASSERT_EQ(world::room->roomId, 902);
    EXPECT_TRUE(standIn.control);
    EXPECT_NEAR(standIn.position.x, 240.f, 0.5f);
    EXPECT_NEAR(standIn.position.y, 864.f, 0.5f);
}

// A crossing whose walk reported arrival before its glide ran out leaves the
// glide half-done; the next crossing must not resume it with the old room's
// coordinates (its overshooting easing threw the hero off the floor).
TEST_F(RoomSwitch, EveryCrossingGlidesFromItsOwnArrivalDoor)
{
    ASSERT_TRUE(world::LoadNextTargetRoom(window, 901));
    world::roomSwitch.walkTween.isStarted = true;
    world::roomSwitch.walkTween.duration = 1.f;
    world::roomSwitch.walkTween.elapsed = 0.4f;
    world::roomSwitch.walkTween.easing = core::EASE_BACK_IN_OUT;
    world::roomSwitch.walkTween.startPosition = {5280.f, 3166.f};
    standIn.position = {440.f, 280.f};
    Frame();
    ASSERT_TRUE(world::roomSwitch.isRoomTransition);
    int frames = 0;
    float leftmost = 1e9f;
    float rightmost = -1e9f;
    while (world::roomSwitch.isRoomTransition && frames < 600) {
        Frame();
        ++frames;
        if (world::room->roomId == 902) {
            leftmost = std::min(leftmost, standIn.position.x);
            rightmost = std::max(rightmost, standIn.position.x);
        }
    }
    EXPECT_FALSE(world::roomSwitch.isRoomTransition);
    // From the arrival door's left edge (x 0) to the spawn (x 240), give or
    // take the easing's slight overshoot.
    EXPECT_GE(leftmost, -30.f);
    EXPECT_LE(rightmost, 270.f);
    EXPECT_NEAR(standIn.position.x, 240.f, 0.5f);
}

TEST_F(RoomSwitch, MissingTargetRoomEndsTheTransitionWithoutARoom)
{
    ASSERT_TRUE(world::LoadNextTargetRoom(window, 901));
    // The second door of 901 targets room 0, which has no map.
    standIn.position = {20.f, 280.f};
    Frame();
    ASSERT_TRUE(world::roomSwitch.isRoomTransition);
    int frames = 0;
    while (world::roomSwitch.isRoomTransition && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_FALSE(world::room.has_value());
    EXPECT_TRUE(world::roomLoadFailed);
}

TEST_F(RoomSwitch, BossRoomArrivalPansBeforeHandingBackControl)
{
    // Room 903 is a boss room; arrive by a door from 902's layout (same doors).
    ASSERT_TRUE(world::LoadNextTargetRoom(window, 903));
    world::roomObjects.lastEnemyCenter = [](sf::Vector2f& c) {
        c = {2000.f, 500.f};
        return true;
    };
    world::roomSwitch.isRoomTransition = true;
    world::roomSwitch.bossIntroPending = true;
    world::roomSwitch.transitionKind = world::TransitionKind::LEFT;
    world::fade.fadeState = world::kFadeClear;
    world::fade.fadeDone = true;
    world::roomSwitch.walkTarget = standIn.position = {240.f, 864.f};
    world::UpdateRoomTransition(1.f / 60.f, window);
    EXPECT_TRUE(world::camera.isPanning);
    EXPECT_EQ(world::camera.panTarget, sf::Vector2f(2000.f, 500.f));
    EXPECT_TRUE(world::roomSwitch.isRoomTransition);
    int frames = 0;
    while (world::roomSwitch.isRoomTransition && frames < 1000) {
        world::UpdateCamera(1.f / 60.f, standIn.position);
        world::UpdateRoomTransition(1.f / 60.f, window);
        ++frames;
    }
    EXPECT_NEAR(frames, 360, 5);  // 2 s out, 2 s held, 2 s back
    EXPECT_TRUE(standIn.control);
}

TEST_F(RoomSwitch, RespawnRunsItsPhasesAndBringsTheHeroBackAtTheCheckpoint)
{
    ASSERT_TRUE(world::LoadNextTargetRoom(window, 901));
    world::respawnPoint = {0, 902};
    standIn.position = {300.f, 288.f};
    standIn.state = world::kHeroDead;
    world::camera.mode = world::CameraMode::FOLLOW;
    world::roomSwitch.respawnPhase = world::RespawnPhase::ZOOM_IN;
    std::vector<world::RespawnPhase> phases;
    int frames = 0;
    while (world::roomSwitch.respawnPhase != world::RespawnPhase::IDLE && frames < 1000) {
        if (phases.empty() || phases.back() != world::roomSwitch.respawnPhase) {
            phases.push_back(world::roomSwitch.respawnPhase);
        }
        Frame();
        EXPECT_TRUE(world::roomSwitch.respawnPhase == world::RespawnPhase::IDLE || !standIn.control);
        ++frames;
    }
    using world::RespawnPhase;
    EXPECT_EQ(phases, (std::vector<RespawnPhase>{RespawnPhase::ZOOM_IN, RespawnPhase::WAIT_ZOOM_IN,
                                                 RespawnPhase::LOAD_ROOM, RespawnPhase::REVIVE, RespawnPhase::ZOOM_OUT,
                                                 RespawnPhase::WAIT_ZOOM_OUT, RespawnPhase::GIVE_CONTROL}));
    // the trace keeps the numbers 1 .. 8 without 4
    const std::vector<int> numbers{1, 2, 3, 5, 6, 7, 8};
    for (std::size_t i = 0; i < phases.size() && i < numbers.size(); ++i)
        EXPECT_EQ(static_cast<int>(phases[i]), numbers[i]);
    ASSERT_TRUE(world::room.has_value());
    EXPECT_EQ(world::room->roomId, 902);
    EXPECT_TRUE(standIn.control);
    EXPECT_EQ(standIn.state, world::kHeroIdle);
    // 5 s of zoom, then 3 s back.
    EXPECT_NEAR(frames, 8 * 60, 8);
    EXPECT_EQ(world::camera.mode, world::CameraMode::FOLLOW);
    // Back to the room's own size: room 902's container is smaller than the normal view.
    EXPECT_EQ(world::camera.view.getSize(), sf::Vector2f(1440.f, 810.f));
    EXPECT_EQ(world::fade.fadeState, world::kFadeClear);
    EXPECT_EQ(standIn.safePosition, standIn.position);
}

TEST_F(RoomSwitch, RespawnDuringAnotherCameraTransitionWaitsAndStillCompletes)
{
    ASSERT_TRUE(world::LoadNextTargetRoom(window, 902));
    world::respawnPoint = {0, 902};
    standIn.state = world::kHeroDead;
    world::RequestFollowTransition({3840.f, 2160.f}, 0.f, 1.f, false, 0, 3, 3);
    world::roomSwitch.respawnPhase = world::RespawnPhase::ZOOM_IN;
    int frames = 0;
    while (world::roomSwitch.respawnPhase != world::RespawnPhase::IDLE && frames < 2000) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(world::roomSwitch.respawnPhase, world::RespawnPhase::IDLE);
    EXPECT_TRUE(standIn.control);
}

}  // namespace
