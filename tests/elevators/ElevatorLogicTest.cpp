// Elevators and levers on a hand-built room: trips, durations, the ride from
// inside the cabin, lever calls, the carried hero, gears and sparks. No
// pictures are needed: the textures' absence only prints a message.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Tween.hpp"
#include "objects/Elevators.hpp"
#include "world/Camera.hpp"
#include "world/ElevatorStates.hpp"
#include "world/RoomLoader.hpp"
#include "world/Room.hpp"

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr float kTile = 96.f;  // world px

// One cabin, its stops given in list order as (id, position).
struct StopSpec {
    int id;
    sf::Vector2f position;
};

class ElevatorLogic : public ::testing::Test {
protected:
    void TearDown() override
    {
        objects::DestroyElevatorObjects();
        world::room.reset();
        world::camera = world::Camera{};
    }

    // A room with one elevator: a 288 x 192 cabin zone above the first stop
    // of id 0, one collision box, and one lever per stop (lever j at stop id j).
    static world::Elevator& BuildRoom(const std::vector<StopSpec>& stops, int roomId = 900)
    {
        world::Room& room = world::room.emplace();
        room.roomId = roomId;
        world::Elevator& e = room.elevators.emplace_back();
        e.id = 0;
        sf::Vector2f start{0.f, 0.f};
        for (const StopSpec& s : stops) {
            e.stops.push_back({s.position, s.id});
            if (s.id == 0) start = s.position;
        }
        e.sprite.setPosition(start);
        // the loader's layout: the zone starts half a cabin height above the 192 px cabin
        e.triggerZone.setSize({288.f, 288.f});
        e.triggerZone.setPosition(start.x - 144.f, start.y - 288.f);
        sf::RectangleShape box({kTile, 20.f});
        box.setPosition(start.x - 144.f, start.y - 81.f);
        e.collisionShapes.push_back(box);
        room.collisions.push_back({sf::RectangleShape({kTile, kTile}), world::kCollisionSolid, true});  // a tile
        e.collisionIndices.push_back(static_cast<int>(room.collisions.size()));
        room.collisions.push_back({box, world::kCollisionSolid, true});
        for (std::size_t j = 0; j < stops.size(); ++j) {
            world::Lever& lever = e.levers.emplace_back();
            lever.id = static_cast<int>(j);
            lever.isActive = true;
            // each lever's zone lies 1000 px right of its stop, away from the cabin
            const sf::Vector2f at = StopOf(e, lever.id) + sf::Vector2f{1000.f, 0.f};
            lever.position = at;
            lever.zone.setSize({kTile, kTile});
            lever.zone.setPosition(at.x - 48.f, at.y - kTile);
        }
        testing::internal::CaptureStdout();
        objects::CreateElevatorObjects();
        objects::AddRoomLevers();
        testing::internal::GetCapturedStdout();
        return world::room->elevators[0];
    }
    static sf::Vector2f StopOf(const world::Elevator& e, int id)
    {
        for (const world::ElevatorStop& s : e.stops)
            if (s.id == id) return s.position;
        return {0.f, 0.f};
    }
    // A hero box standing on the floor at `feet` (80 x 180, origin bottom centre).
    static sf::FloatRect BoxAt(sf::Vector2f feet) { return {feet.x - 40.f, feet.y - 180.f, 80.f, 180.f}; }
    static sf::FloatRect InLeverZone(const world::Elevator& e, int lever)
    {
        return BoxAt(e.levers[static_cast<std::size_t>(lever)].position);
    }
    static sf::FloatRect InCabin(const world::Elevator& e) { return BoxAt(e.sprite.getPosition() - sf::Vector2f{0.f, 81.f}); }
    static sf::FloatRect Nowhere() { return {-5000.f, -5000.f, 1.f, 1.f}; }

    // Runs frames until the trip ends (or `limit` frames); returns the frames run.
    static int RunTrip(sf::Vector2f& hero, int limit = 5000)
    {
        int frames = 0;
        testing::internal::CaptureStdout();
        while (world::room->elevators[0].isMoving && frames < limit) {
            hero = objects::UpdateElevators(kDt, hero, BoxAt(hero));
            ++frames;
        }
        testing::internal::GetCapturedStdout();
        return frames;
    }
    static void Pull(const sf::FloatRect& box)
    {
        testing::internal::CaptureStdout();
        objects::PullLevers(box);
        testing::internal::GetCapturedStdout();
    }
    static float Duration(int index = 0)
    {
        testing::internal::CaptureStdout();
        const float d = objects::GetElevatorTravelDuration(index);
        testing::internal::GetCapturedStdout();
        return d;
    }
};

TEST_F(ElevatorLogic, TravelDurationFollowsTheTileRuleAndShortensLongTrips)
{
    struct Case {
        float tiles;
        float seconds;
    };
    // 16 tiles -> 3.2 s; 100 tiles is exactly 20 s (not shortened); 150 tiles
    // would be 30 s and becomes about 18.8 s; part of a tile is dropped.
    const Case cases[] = {{16.f, 3.2f}, {16.9f, 3.2f}, {100.f, 20.f}, {150.f, 18.84f}, {0.f, 0.f}};
    for (const Case& c : cases) {
        BuildRoom({{0, {500.f, 1000.f}}, {1, {500.f, 1000.f + c.tiles * kTile}}});
        EXPECT_NEAR(Duration(), c.seconds, 0.01f) << c.tiles << " tiles";
        objects::DestroyElevatorObjects();
    }
    // The measure is stop 0 to stop 1 of the list, whatever the trip.
    BuildRoom({{0, {500.f, 1000.f}}, {1, {500.f + 16.f * kTile, 1000.f}}, {2, {500.f, 9000.f}}});
    EXPECT_NEAR(Duration(), 3.2f, 1e-4f);
    testing::internal::CaptureStdout();
    static_cast<void>(objects::GetElevatorTravelDuration(0));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "elevator duration : 3.200000\n");
    // A cabin with a single stop, or an index the room does not have, has no trip.
    BuildRoom({{0, {500.f, 1000.f}}});
    EXPECT_EQ(Duration(), 0.f);
    EXPECT_EQ(Duration(3), 0.f);
}

TEST_F(ElevatorLogic, LeverCallsTheCabinToItsStopWhateverTheStopOrder)
{
    // The map may list the stops in either order: the lever at stop id 1
    // always brings the cabin to stop id 1.
    const std::vector<std::vector<StopSpec>> orders = {
        {{0, {500.f, 3000.f}}, {1, {500.f, 1000.f}}},
        {{1, {500.f, 1000.f}}, {0, {500.f, 3000.f}}},
    };
    for (const auto& order : orders) {
        world::Elevator& e = BuildRoom(order);
        ASSERT_EQ(objects::GetCurrentStop(0), 0);
        Pull(InLeverZone(e, 1));
        ASSERT_TRUE(e.isMoving);
        sf::Vector2f hero{-3000.f, 0.f};
        const int frames = RunTrip(hero);
        // 2000 px = 20 tiles = 4 s
        EXPECT_NEAR(frames, 240, 1);
        EXPECT_EQ(e.sprite.getPosition(), sf::Vector2f(500.f, 1000.f));
        EXPECT_EQ(objects::GetCurrentStop(0), 1);
        objects::DestroyElevatorObjects();
    }
}

// Leaving the room while the cabin travels: the state file keeps the stop it
// was heading for (it used to record stop 0, and the cabin was back at the
// bottom on return), whichever way the trip goes.
TEST_F(ElevatorLogic, ARoomLeftMidTripKeepsTheStopTheCabinWasTravellingTo)
{
    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / "vk-elevator-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    fs::create_directories(fs::path(folder) / "Assets/Saves/Elevator");
    const std::string savedRoot = world::assetRoot;
    world::assetRoot = folder + "/";
    const auto stateText = [&folder] {
        std::ifstream file(fs::path(folder) / "Assets/Saves/Elevator/ElevatorRoom-900.txt");
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    };
    struct Trip {
        int from;
        int to;
    };
    for (const Trip trip : {Trip{0, 1}, Trip{1, 0}}) {
        SCOPED_TRACE(testing::Message() << "stop " << trip.from << " to stop " << trip.to);
        world::Elevator& e = BuildRoom({{0, {500.f, 3000.f}}, {1, {500.f, 1000.f}}});
        e.sprite.setPosition(StopOf(e, trip.from));
        Pull(InLeverZone(e, trip.to));
        ASSERT_TRUE(e.isMoving);
        sf::Vector2f hero{-3000.f, 0.f};
        RunTrip(hero, 120);  // half of the 4 s trip
        ASSERT_TRUE(e.isMoving);
        testing::internal::CaptureStdout();
        world::WriteElevatorStates(*world::room);
        testing::internal::GetCapturedStdout();
        EXPECT_NE(stateText().find("Pos ID : " + std::to_string(trip.to) + "\n"), std::string::npos) << stateText();

        // back in the room, the cabin stands at that stop
        e.isMoving = false;
        e.sprite.setPosition(StopOf(e, trip.from));
        testing::internal::CaptureStdout();
        world::ReadElevatorStates(*world::room);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(e.sprite.getPosition(), StopOf(e, trip.to));
        objects::DestroyElevatorObjects();
    }
    world::assetRoot = savedRoot;
    fs::remove_all(folder);
}

TEST_F(ElevatorLogic, PullingTheLeverAtTheCabinsStopOnlyEnablesTheNextLever)
{
    world::Elevator& e = BuildRoom({{0, {500.f, 3000.f}}, {1, {500.f, 1000.f}}});
    e.levers[1].isActive = false;
    Pull(InLeverZone(e, 0));
    EXPECT_FALSE(e.isMoving);
    EXPECT_EQ(e.sprite.getPosition(), sf::Vector2f(500.f, 3000.f));
    EXPECT_TRUE(e.levers[1].isActive);
    // An inactive lever cannot call the cabin, but pulling it still enables
    // the next one.
    world::Elevator& f = BuildRoom({{0, {500.f, 3000.f}}, {1, {500.f, 1000.f}}});
    f.levers[1].isActive = false;
    f.levers[0].isActive = false;
    Pull(InLeverZone(f, 1));
    EXPECT_FALSE(f.isMoving);
    EXPECT_TRUE(f.levers[0].isActive);
}

TEST_F(ElevatorLogic, RideFromInsideGoesToTheNextStopIdAndWrapsToZero)
{
    // Three stops; the cabin rests on stop 2: the next is stop 0 (2 + 1 >= 3).
    world::Elevator& e = BuildRoom({{0, {500.f, 3000.f}}, {1, {500.f, 2000.f}}, {2, {500.f, 1000.f}}});
    const sf::Vector2f delta = StopOf(e, 2) - e.sprite.getPosition();
    e.sprite.move(delta);
    e.triggerZone.move(delta);
    ASSERT_EQ(objects::GetCurrentStop(0), 2);
    Pull(InCabin(e));
    ASSERT_TRUE(e.isMoving);
    EXPECT_EQ(objects::GetElevatorObjects()->targetStop, 0);
    sf::Vector2f hero{-3000.f, 0.f};
    RunTrip(hero);
    EXPECT_EQ(objects::GetCurrentStop(0), 0);
    // and from stop 0 on to stop 1
    Pull(InCabin(e));
    EXPECT_EQ(objects::GetElevatorObjects()->targetStop, 1);
    // A ride needs the lever of the cabin's stop to be usable.
    RunTrip(hero);
    ASSERT_EQ(objects::GetCurrentStop(0), 1);
    e.levers[1].isActive = false;
    Pull(InCabin(e));
    EXPECT_FALSE(e.isMoving);
}

TEST_F(ElevatorLogic, RiderMovesExactlyWithTheCabinAndTheBoxesFollow)
{
    // vertical trip, then a sideways one (which also holds the rider in)
    const std::vector<std::vector<StopSpec>> trips = {
        {{0, {500.f, 3000.f}}, {1, {500.f, 1000.f}}},
        {{0, {500.f, 3000.f}}, {1, {2500.f, 3000.f}}},
    };
    for (const auto& stops : trips) {
        world::Elevator& e = BuildRoom(stops);
        const sf::Vector2f travel = StopOf(e, 1) - StopOf(e, 0);
        Pull(InCabin(e));
        sf::Vector2f rider = e.sprite.getPosition() - sf::Vector2f{0.f, 81.f};  // feet on the cabin's floor box
        const sf::Vector2f riderStart = rider;
        const sf::Vector2f boxStart = e.collisionShapes[0].getPosition();
        const sf::Vector2f zoneStart = e.triggerZone.getPosition();
        testing::internal::CaptureStdout();
        int frames = 0;
        while (e.isMoving && frames < 1000) {
            const sf::Vector2f cabinBefore = e.sprite.getPosition();
            const sf::Vector2f riderBefore = rider;
            rider = objects::UpdateElevators(kDt, rider, BoxAt(rider));
            const sf::Vector2f moved = e.sprite.getPosition() - cabinBefore;
            EXPECT_EQ(rider - riderBefore, moved) << "frame " << frames;
            EXPECT_TRUE(objects::GetElevatorObjects()->isPlayerOnElevator);
            ++frames;
            if (HasFailure()) break;
        }
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(e.sprite.getPosition(), StopOf(e, 1));
        EXPECT_NEAR(rider.x, riderStart.x + travel.x, 0.01f);
        EXPECT_NEAR(rider.y, riderStart.y + travel.y, 0.01f);
        const sf::Vector2f boxEnd = e.collisionShapes[0].getPosition();
        EXPECT_NEAR(boxEnd.x - boxStart.x, travel.x, 0.01f);
        EXPECT_NEAR(boxEnd.y - boxStart.y, travel.y, 0.01f);
        EXPECT_NEAR(e.triggerZone.getPosition().y - zoneStart.y, travel.y, 0.01f);
        // the room's copy of the box went along (it is what the bodies collide with)
        EXPECT_EQ(world::room->collisions[1].shape.getPosition(), boxEnd);
        EXPECT_EQ(world::room->collisions[0].shape.getPosition(), sf::Vector2f(0.f, 0.f));

        // back again with the hero standing beside the cabin: not carried
        sf::Vector2f bystander = StopOf(e, 1) + sf::Vector2f{400.f, 0.f};
        Pull(InCabin(e));
        ASSERT_TRUE(e.isMoving);
        const sf::Vector2f before = bystander;
        RunTrip(bystander);
        EXPECT_EQ(bystander, before);
        EXPECT_FALSE(objects::GetElevatorObjects()->isPlayerOnElevator);
        objects::DestroyElevatorObjects();
    }
}

TEST_F(ElevatorLogic, GearsSpinUpToFiveDegreesAndStopWithinHundredFrames)
{
    world::Elevator& e = BuildRoom({{0, {500.f, 9000.f}}, {1, {500.f, 1000.f}}});
    const objects::ElevatorObjects& state = *objects::GetElevatorObjects();
    ASSERT_EQ(state.gears.size(), 4u);  // two per lever
    EXPECT_EQ(state.gears[1].sprite.getPosition(), e.levers[0].position + sf::Vector2f(-100.f, -100.f));
    Pull(InLeverZone(e, 1));
    sf::Vector2f hero{-3000.f, 0.f};
    float top = 0.f;
    testing::internal::CaptureStdout();
    for (int i = 0; i < 400 && e.isMoving; ++i) {
        hero = objects::UpdateElevators(kDt, hero, BoxAt(hero));
        top = std::max(top, state.gearSpeed);
        EXPECT_LE(state.gearSpeed, 5.f);
    }
    EXPECT_GT(top, 4.9f);  // a long trip reaches the top speed
    // Big gears turn one way, small ones the other.
    const float big = state.gears[0].sprite.getRotation();
    const float small = state.gears[1].sprite.getRotation();
    EXPECT_GT(big, 0.f);
    EXPECT_NEAR(std::fmod(big + small + 180.f, 360.f), 180.f, 0.01f);
    testing::internal::GetCapturedStdout();
    RunTrip(hero);
    testing::internal::CaptureStdout();
    int frames = 0;
    while (state.gearSpeed > 0.f && frames < 200) {
        hero = objects::UpdateElevators(kDt, hero, BoxAt(hero));
        ++frames;
    }
    testing::internal::GetCapturedStdout();
    EXPECT_LE(frames, 101);
    EXPECT_EQ(state.gearSpeed, 0.f);
}

TEST_F(ElevatorLogic, SparksFadeInThenOutDuringTheTripAndHideAtTheEnd)
{
    world::Elevator& e = BuildRoom({{0, {500.f, 3000.f}}, {1, {500.f, 1000.f}}});
    const objects::ElevatorObjects& state = *objects::GetElevatorObjects();
    EXPECT_EQ(state.sparks[0].sprite.getColor().a, 0);
    Pull(InLeverZone(e, 1));
    sf::Vector2f hero{-3000.f, 0.f};
    const float d = Duration();
    int peak = 0;
    float peakTime = 0.f;
    testing::internal::CaptureStdout();
    while (e.isMoving) {
        hero = objects::UpdateElevators(kDt, hero, BoxAt(hero));
        EXPECT_EQ(objects::IsVerticalTravel(), e.isMoving ? 1 : 0);
        const int a = state.sparks[2].sprite.getColor().a;
        if (a > peak) {
            peak = a;
            peakTime = objects::GetElevatorTravelTime();
        }
    }
    testing::internal::GetCapturedStdout();
    // full strength is reached at 0.4 of the trip, and the fade-out starts in that same frame
    EXPECT_GE(peak, 250);
    EXPECT_NEAR(peakTime, 0.4f * d, 2.f * kDt);
    for (const objects::SparkSlot& slot : state.sparks) {
        EXPECT_EQ(slot.sprite.getColor().a, 0);
        EXPECT_FALSE(slot.fadeIn.isStarted);
    }
    EXPECT_EQ(objects::GetElevatorTravelTime(), 0.f);
    EXPECT_FALSE(state.travelTween.isStarted);
}

TEST_F(ElevatorLogic, LeverLightsOnlyWhenUsableAndReplaysItsPullAnimation)
{
    world::Elevator& e = BuildRoom({{0, {500.f, 3000.f}}, {1, {500.f, 1000.f}}});
    const objects::ElevatorObjects& state = *objects::GetElevatorObjects();
    ASSERT_EQ(state.leverSprites.size(), 2u);
    auto highlight = [](const sf::FloatRect& box) {
        testing::internal::CaptureStdout();
        objects::UpdateLeverHighlights(box);
        return testing::internal::GetCapturedStdout();
    };
    const std::string out = highlight(InLeverZone(e, 1));
    EXPECT_TRUE(state.leverSprites[1].isPlayerNear);
    EXPECT_FALSE(state.leverSprites[0].isPlayerNear);
    EXPECT_NE(out.find("show : 1\n\n"), std::string::npos);
    highlight(Nowhere());
    EXPECT_FALSE(state.leverSprites[1].isPlayerNear);
    e.levers[1].isActive = false;
    highlight(InLeverZone(e, 1));
    EXPECT_FALSE(state.leverSprites[1].isPlayerNear);
    e.levers[1].isActive = true;

    // The load plays every lever's pull once; a pull replays all of them.
    sf::Vector2f hero{-3000.f, 0.f};
    testing::internal::CaptureStdout();
    for (int i = 0; i < 60; ++i) hero = objects::UpdateElevators(kDt, hero, BoxAt(hero));
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(state.leverSprites[0].anim.isFinished);
    Pull(InLeverZone(e, 1));
    EXPECT_FALSE(state.leverSprites[0].anim.isFinished);
    EXPECT_EQ(state.leverSprites[0].anim.currentFrame, 0u);
    // While the cabin travels no lever lights.
    highlight(InLeverZone(e, 1));
    EXPECT_FALSE(state.leverSprites[1].isPlayerNear);
}

TEST_F(ElevatorLogic, WrongTargetStopSendsTheCabinToTheOrigin)
{
    world::Elevator& e = BuildRoom({{0, {500.f, 3000.f}}, {1, {500.f, 1000.f}}});
    Pull(InLeverZone(e, 1));
    const_cast<objects::ElevatorObjects*>(objects::GetElevatorObjects())->targetStop = 7;
    sf::Vector2f hero{-3000.f, 0.f};
    testing::internal::CaptureStderr();
    RunTrip(hero);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("You give a wrong posId also the Vector going to be 0 !\n"), std::string::npos);
    EXPECT_EQ(e.sprite.getPosition(), sf::Vector2f(0.f, 0.f));
}

TEST_F(ElevatorLogic, ShaftRoomZoomsOutMidTripAndBackTowardTheContainer)
{
    world::Elevator& e = BuildRoom({{0, {500.f, 9000.f}}, {1, {500.f, 1000.f}}}, 12);
    world::room->cameraContainer = sf::RectangleShape({1920.f, 9600.f});
    world::camera.mode = world::CameraMode::FOLLOW;
    world::camera.view = sf::View({960.f, 540.f}, {1920.f, 1080.f});
    const float d = Duration();
    Pull(InLeverZone(e, 1));
    sf::Vector2f hero{-3000.f, 0.f};
    testing::internal::CaptureStdout();
    bool zoomedOut = false;
    bool zoomedBack = false;
    while (e.isMoving) {
        hero = objects::UpdateElevators(kDt, hero, BoxAt(hero));
        const float t = objects::GetElevatorTravelTime();
        world::camera.mode = world::CameraMode::FOLLOW;  // as if the last transition had ended
        objects::UpdateRoom12ElevatorZoom();
        if (t <= 0.2f * d) {
            EXPECT_EQ(world::camera.mode, world::CameraMode::FOLLOW) << t;
        } else if (t < 0.6f * d) {
            EXPECT_EQ(world::camera.mode, world::CameraMode::TRANSITION);
            EXPECT_EQ(world::camera.followSize, sf::Vector2f(3840.f, 2160.f));
            zoomedOut = true;
        } else {
            EXPECT_EQ(world::camera.followSize, world::FitViewToSize({1920.f, 9600.f}));
            zoomedBack = true;
        }
        if (HasFailure()) break;
    }
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(zoomedOut);
    EXPECT_TRUE(zoomedBack);
    EXPECT_EQ(world::camera.transitionDuration, 5.f);
    EXPECT_EQ(world::camera.nextMode, world::CameraMode::FOLLOW);
    // Other rooms never zoom.
    world::room->roomId = 13;
    world::camera.mode = world::CameraMode::FOLLOW;
    Pull(InCabin(e));
    for (int i = 0; i < 300; ++i) {
        testing::internal::CaptureStdout();
        hero = objects::UpdateElevators(kDt, hero, BoxAt(hero));
        objects::UpdateRoom12ElevatorZoom();
        testing::internal::GetCapturedStdout();
    }
    EXPECT_EQ(world::camera.mode, world::CameraMode::FOLLOW);
}

}  // namespace
