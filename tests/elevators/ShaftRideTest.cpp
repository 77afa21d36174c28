// The real game on the generated maps: room 12, the tall shaft, crossed with
// its elevator (interact inside the cabin, the ride up with the camera's
// zoom, out through the top door), and the cabin's state kept across a
// visit of room 13 through the state file. Runs in a scratch Assets tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "../support/GameSession.hpp"
#include "../support/ScratchAssets.hpp"
#include "app/App.hpp"
#include "app/Game.hpp"
#include "enemies/Enemies.hpp"
#include "objects/Elevators.hpp"
#include "player/Player.hpp"
#include "player/Save.hpp"
#include "ui/SettingsFiles.hpp"
#include "world/Camera.hpp"
#include "world/ElevatorStates.hpp"
#include "world/Room.hpp"
#include "world/RoomSwitch.hpp"

namespace {

constexpr int kShaft = 12;
constexpr float kMapScale = 3.f;
// From Room12.json (map px): the lower door spawn, the two stops (id 1 on
// top). The stops sit 27 px under the landings, so the cabin's floor is flush.
const sf::Vector2f kLowerDoorSpawn{752.f * kMapScale, 2752.f * kMapScale};
const sf::Vector2f kTopStop{944.f * kMapScale, 347.f * kMapScale};
const sf::Vector2f kBottomStop{944.f * kMapScale, 2779.f * kMapScale};

class ShaftRide : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(std::filesystem::exists("Assets/Maps/Rooms/Room12.json")) << "content not generated";
        player::SetSaveFilePath(player::kSaveFilePath);
        player::CreateDefaultSave();
    }
    void TearDown() override { session.reset(); }

    void StartIn(int roomId, int checkpoint)
    {
        player::WriteCheckpointSave(checkpoint, roomId);
        session.emplace();
        app::ChangeScene(app::SceneState::GAME);
        ASSERT_TRUE(world::room.has_value());
        ASSERT_EQ(world::room->roomId, roomId);
        // The shaft's flying knights would knock the hero about: this is
        // about the ride.
        enemies::ClearEnemies();
    }
    // The events and the update of one frame, without the drawing (the
    // ride is long; nothing drawn feeds back into the world).
    void QuickFrame()
    {
        session->Events();
        app::UpdateGame(*session->App().window, 1.f / 60.f);
    }
    // Quick frames until `done` holds (at most `limit`); returns whether it did.
    template <typename Done>
    bool RunUntil(Done done, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            QuickFrame();
        }
        return done();
    }
    static player::Player& Hero() { return player::GetPlayer(); }
    static world::Elevator& Cabin() { return world::room->elevators.at(0); }
    void Hold(int key, bool down) { session->Key(static_cast<sf::Keyboard::Key>(key), down); }

    // Walks the hero from the lower door into the cabin and presses interact.
    void BoardAtTheBottom()
    {
        Hero().sprite.setPosition(kLowerDoorSpawn);
        Hero().body.velocity = {0.f, 0.f};
        ASSERT_TRUE(RunUntil([] { return Hero().body.contacts[player::Sensor::SENSOR_BOTTOM]; }, 120));
        Hold(core::keyBindings.right, true);
        const sf::FloatRect zone = Cabin().triggerZone.getGlobalBounds();
        ASSERT_TRUE(RunUntil([&] { return Hero().sprite.getPosition().x > zone.left + zone.width / 2.f - 20.f; }, 240));
        Hold(core::keyBindings.right, false);
        ASSERT_TRUE(RunUntil([] { return Hero().body.contacts[player::Sensor::SENSOR_BOTTOM] &&
                                          Hero().body.velocity.x == 0.f; }, 120));
        ASSERT_TRUE(zone.contains(Hero().sprite.getPosition().x, Hero().sprite.getPosition().y - 30.f));
        Hold(core::keyBindings.interact, true);
        session->Frame();
        Hold(core::keyBindings.interact, false);
        session->Frame();
    }

    vktest::ScratchAssets scratch;
    std::optional<vktest::GameSession> session;
};

TEST_F(ShaftRide, CabinCarriesTheHeroUpTheShaftAndTheTopDoorLeadsOn)
{
    StartIn(kShaft, 0);
    ASSERT_EQ(world::room->elevators.size(), 1u);
    ASSERT_EQ(Cabin().sprite.getPosition(), kBottomStop);
    const float duration = objects::GetElevatorTravelDuration(0);
    EXPECT_GT(duration, 10.f);  // 76 tiles: the long shaft

    BoardAtTheBottom();
    ASSERT_TRUE(Cabin().isMoving);
    bool zoomedOut = false;
    const bool arrived = RunUntil(
        [&] {
            zoomedOut = zoomedOut || world::camera.view.getSize().x > 2000.f;
            return !Cabin().isMoving;
        },
        static_cast<int>(duration * 60.f) + 30);
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(zoomedOut) << "the camera widens during the ride";
    EXPECT_EQ(Cabin().sprite.getPosition(), kTopStop);
    EXPECT_EQ(objects::GetCurrentStop(0), 1);
    // The hero rode along: it stands in the cabin at the top, alive.
    const sf::Vector2f hero = Hero().sprite.getPosition();
    EXPECT_NEAR(hero.y, kTopStop.y - 81.f, 20.f);
    EXPECT_GT(Hero().life, 0);
    const sf::FloatRect zone = Cabin().triggerZone.getGlobalBounds();
    EXPECT_TRUE(zone.contains(hero.x, hero.y - 30.f));
    // The cabin's boxes stand last in the room's list (the shaft has no
    // locked doors) and their copies there went up with the cabin.
    const std::vector<int>& indices = Cabin().collisionIndices;
    ASSERT_EQ(indices.size(), Cabin().collisionShapes.size());
    for (std::size_t k = 0; k < indices.size(); ++k) {
        EXPECT_EQ(indices[k], static_cast<int>(world::room->collisions.size() - indices.size() + k));
        EXPECT_EQ(world::room->collisions[static_cast<std::size_t>(indices[k])].shape.getPosition(),
                  Cabin().collisionShapes[k].getPosition());
        EXPECT_LT(Cabin().collisionShapes[k].getPosition().y, kTopStop.y);
    }

    // Out to the right, through the top door into room 13. The cabin's
    // floor is flush with the landing: the hero walks out, no jump.
    Hold(core::keyBindings.right, true);
    ASSERT_TRUE(RunUntil([] { return world::roomSwitch.isRoomTransition; }, 600))
        << "hero stuck at " << Hero().sprite.getPosition().x << ", " << Hero().sprite.getPosition().y;
    Hold(core::keyBindings.right, false);
    ASSERT_TRUE(RunUntil([] { return world::room && world::room->roomId == 13; }, 300));
    // The shaft's state file now says the cabin rests at the top.
    const std::string file = vktest::ScratchAssets::ReadFile(world::ElevatorStatePath(kShaft));
    EXPECT_NE(file.find("#Elevator ID : 0\nPos ID : 1\n"), std::string::npos) << file;
}

TEST_F(ShaftRide, CabinStateSurvivesARoomVisitAndTheLeverCallsItDown)
{
    StartIn(kShaft, 0);
    // Leave the cabin at the top (as a ride would), then leave the room.
    const sf::Vector2f delta = kTopStop - Cabin().sprite.getPosition();
    Cabin().sprite.move(delta);
    Cabin().levers[0].isActive = false;
    world::UnloadRoom();
    const std::string file = vktest::ScratchAssets::ReadFile(world::ElevatorStatePath(kShaft));
    EXPECT_EQ(file,
              "#Elevator ID : 0\nPos ID : 1\n- Lever ID : 0\nLever is active : 0\n- Lever ID : 1\n"
              "Lever is active : 1\n\n");

    // Back in the room: the cabin stands at the top, its boxes and zone laid under it.
    sf::RenderWindow& window = *session->App().window;
    ASSERT_TRUE(world::LoadNextTargetRoom(window, kShaft));
    enemies::ClearEnemies();
    EXPECT_EQ(Cabin().sprite.getPosition(), kTopStop);
    EXPECT_FALSE(Cabin().levers[0].isActive);
    const sf::FloatRect b = Cabin().sprite.getGlobalBounds();
    ASSERT_FALSE(Cabin().collisionShapes.empty());
    for (std::size_t k = 0; k < Cabin().collisionShapes.size(); ++k) {
        EXPECT_EQ(Cabin().collisionShapes[k].getPosition(),
                  sf::Vector2f(b.left + static_cast<float>(k) * 96.f, b.top + 111.f));
    }
    EXPECT_EQ(Cabin().triggerZone.getPosition(), sf::Vector2f(b.left, b.top - b.height / 2.f));
    // The objects were rebuilt for the new room: two levers, four gears.
    ASSERT_NE(objects::GetElevatorObjects(), nullptr);
    EXPECT_EQ(objects::GetElevatorObjects()->leverSprites.size(), 2u);
    EXPECT_EQ(objects::GetElevatorObjects()->gears.size(), 4u);

    // The lower lever, restored unusable, cannot call it; once usable it does.
    Hero().sprite.setPosition(kLowerDoorSpawn);
    ASSERT_TRUE(RunUntil([] { return Hero().body.contacts[player::Sensor::SENSOR_BOTTOM]; }, 120));
    auto pressInteract = [this] {
        Hold(core::keyBindings.interact, true);
        session->Frame();
        Hold(core::keyBindings.interact, false);
        session->Frame();
    };
    pressInteract();
    EXPECT_FALSE(Cabin().isMoving);
    EXPECT_TRUE(Cabin().levers[1].isActive);
    Cabin().levers[0].isActive = true;
    pressInteract();
    EXPECT_TRUE(Cabin().isMoving);
    ASSERT_TRUE(RunUntil([] { return !Cabin().isMoving; }, 1200));
    EXPECT_EQ(Cabin().sprite.getPosition(), kBottomStop);
}

}  // namespace
