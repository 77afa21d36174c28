// Elevator state files: written on unload, restored on load, garbage survived.
#include <gtest/gtest.h>

#include "WorldFixture.hpp"
#include "world/Camera.hpp"
#include "world/ElevatorStates.hpp"
#include "world/RoomLoader.hpp"

namespace {

// Checks the text file that keeps each elevator's stop and lever states while its room is
// unloaded. Loading a room restores the states from the file, or writes the file on a first visit;
// DestroyRoom writes them again. Most cases go through that cycle or plant a file and then load,
// so a planted file has to be in place before Load. The room, the camera and the asset root are
// globals, which SetUp and TearDown put in order between cases.
class ElevatorStates : public ::testing::Test {
protected:
    void SetUp() override
    {
        worldtest::PrepareAssetTree();
        world::camera.view = sf::View({960.f, 540.f}, {1920.f, 1080.f});
    }
    void TearDown() override
    {
        world::room.reset();
        world::assetRoot.clear();
        worldtest::RemoveAssetTree();
    }
    static std::filesystem::path StateFile() { return worldtest::AssetTree() / "Assets/Saves/Elevator/ElevatorRoom-901.txt"; }
    static bool Load() { return world::LoadRoomMap(nullptr, "Assets/Maps/Rooms/Room901.json", 32, 3.f, 901); }
    // The reference points into the loaded room and dies with it, so it is fetched afresh after
    // each reload instead of being kept.
    static world::Elevator& Cabin() { return world::room->elevators[0]; }
};

TEST_F(ElevatorStates, PathUsesTheRoomNumber)
{
    EXPECT_EQ(world::ElevatorStatePath(12), "Assets/Saves/Elevator/ElevatorRoom-12.txt");
}

TEST_F(ElevatorStates, FirstVisitWritesTheMapsState)
{
    // The file must be absent, or Load would restore from it instead of writing the map's state.
    ASSERT_FALSE(std::filesystem::exists(StateFile()));
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Load());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Path : Assets/Saves/Elevator/ElevatorRoom-901.txt\n"), std::string::npos);
    // Stop 0 is the start, lever 0 is on and lever 1 is off; a blank line closes the elevator's
    // block.
    EXPECT_EQ(worldtest::ReadFile(StateFile()),
              "#Elevator ID : 5\nPos ID : 0\n- Lever ID : 0\nLever is active : 1\n- Lever ID : 1\n"
              "Lever is active : 0\n\n");
    // The boxes keep their map places on a first visit.
    EXPECT_EQ(Cabin().collisionShapes[0].getPosition(), sf::Vector2f(0.f, 207.f));
}

TEST_F(ElevatorStates, RoundTripRestoresStopLeversAndLaysBoxesUnderTheCabin)
{
    ASSERT_TRUE(Load());
    // The cabin has travelled to the stop with id 1 and lever 1 was enabled.
    Cabin().sprite.setPosition(Cabin().stops[0].position);
    // Both levers get the opposite of their map values, so a reload that ignored the file would
    // show.
    Cabin().levers[1].isActive = true;
    Cabin().levers[0].isActive = false;
    world::DestroyRoom();
    EXPECT_NE(worldtest::ReadFile(StateFile()).find("Pos ID : 1\n"), std::string::npos);

    testing::internal::CaptureStdout();
    ASSERT_TRUE(Load());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Entered in file !\n"), std::string::npos);
    EXPECT_NE(out.find("Buffer : #\n"), std::string::npos);
    EXPECT_NE(out.find("Elevator ID : 5\n"), std::string::npos);
    EXPECT_EQ(Cabin().sprite.getPosition(), sf::Vector2f(192.f, 96.f));
    EXPECT_EQ(world::GetCurrentStop(Cabin()), 1);
    EXPECT_FALSE(Cabin().levers[0].isActive);
    EXPECT_TRUE(Cabin().levers[1].isActive);
    const sf::FloatRect cabin = Cabin().sprite.getGlobalBounds();
    for (std::size_t k = 0; k < 3; ++k) {
        // The boxes keep fixed offsets from the cabin: 0, 96 and 192 px to the right of its left
        // edge and 111 px below its top.
        EXPECT_EQ(Cabin().collisionShapes[k].getPosition(), sf::Vector2f(cabin.left + k * 96.f, cabin.top + 111.f));
        // The copies in the room's collision list ride along.
        EXPECT_EQ(world::room->collisions[static_cast<std::size_t>(Cabin().collisionIndices[k])].shape.getPosition(),
                  Cabin().collisionShapes[k].getPosition());
    }
    EXPECT_EQ(Cabin().triggerZone.getPosition(), sf::Vector2f(cabin.left, cabin.top - cabin.height / 2.f));
}

TEST_F(ElevatorStates, StopIdsAreIdsWhateverTheirOrderInTheMap)
{
    // Stop id 1 is listed first in the map; "Pos ID : 1" must mean the stop
    // whose id is 1, and a saved id is checked against the ids that exist.
    worldtest::WriteFile(StateFile(), "#Elevator ID : 5\nPos ID : 1\n");
    ASSERT_TRUE(Load());
    EXPECT_EQ(Cabin().sprite.getPosition(), Cabin().stops[0].position);
    EXPECT_EQ(Cabin().stops[0].id, 1);
}

TEST_F(ElevatorStates, SavedStopMustBeAnIdTheElevatorHas)
{
    // Stop ids 5 and 7: 7 is a real stop although it is above the stop count;
    // 2 is within the count but names no stop, so it is reported.
    world::Room room;
    // The read and write calls take the room itself, so no map is loaded and the number just picks
    // the file name.
    room.roomId = 903;
    world::Elevator& elevator = room.elevators.emplace_back();
    elevator.id = 1;
    elevator.stops = {{{100.f, 200.f}, 5}, {{100.f, 900.f}, 7}};
    struct Case {
        int saved;
        sf::Vector2f expected;
        bool reported;
    };
    const Case cases[] = {{7, {100.f, 900.f}, false}, {5, {100.f, 200.f}, false}, {2, {0.f, 0.f}, true}};
    for (const Case& c : cases) {
        worldtest::WriteFile(worldtest::AssetTree() / "Assets/Saves/Elevator/ElevatorRoom-903.txt",
                             "#Elevator ID : 1\nPos ID : " + std::to_string(c.saved) + "\n");
        // -1, -1 is neither a stop nor the origin, so a cabin that was not moved differs from each
        // expected outcome.
        elevator.sprite.setPosition(-1.f, -1.f);
        testing::internal::CaptureStderr();
        world::ReadElevatorStates(room);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(elevator.sprite.getPosition(), c.expected) << c.saved;
        EXPECT_EQ(!err.empty(), c.reported) << c.saved;
    }
    // What is written back is the id of the stop the cabin rests on.
    elevator.sprite.setPosition(100.f, 900.f);
    world::WriteElevatorStates(room);
    EXPECT_EQ(worldtest::ReadFile(worldtest::AssetTree() / "Assets/Saves/Elevator/ElevatorRoom-903.txt"),
              "#Elevator ID : 1\nPos ID : 7\n\n");
}

TEST_F(ElevatorStates, UnknownStopIsReportedAndTheCabinGoesToTheOrigin)
{
    // 5 is the elevator's id but names no stop. The load still succeeds; the cabin just ends up at
    // 0, 0.
    worldtest::WriteFile(StateFile(), "#Elevator ID : 5\nPos ID : 5\n");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Load());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("You give a wrong posId also the Vector going to be 0 !\n"), std::string::npos);
    EXPECT_EQ(Cabin().sprite.getPosition(), sf::Vector2f(0.f, 0.f));
}

TEST_F(ElevatorStates, OneLeverPairIsAppliedTwiceAndExtraPairsAreSkipped)
{
    // The file says nothing about lever 0, which keeps its map value of 1, while lever 1 goes from
    // 0 to 1.
    worldtest::WriteFile(StateFile(),
                         "#Elevator ID : 5\nPos ID : 0\n- Lever ID : 1\nLever is active : 1\n\n");
    ASSERT_TRUE(Load());
    EXPECT_TRUE(Cabin().levers[0].isActive);  // the map's value
    EXPECT_TRUE(Cabin().levers[1].isActive);

    world::room.reset();
    // The third pair would switch lever 0 back on, so the lever's final state tells whether that
    // pair was read.
    worldtest::WriteFile(StateFile(),
                         "#Elevator ID : 5\nPos ID : 0\n- Lever ID : 0\nLever is active : 0\n- Lever ID : 1\n"
                         "Lever is active : 1\n- Lever ID : 0\nLever is active : 1\n");
    ASSERT_TRUE(Load());
    EXPECT_FALSE(Cabin().levers[0].isActive);  // the third pair is not read as a pair
    EXPECT_TRUE(Cabin().levers[1].isActive);
}

TEST_F(ElevatorStates, UnknownElevatorIdAppliesToTheFirstElevator)
{
    // The map starts at stop 0, so arriving at stop 1 proves that the block was applied despite
    // the id 77.
    worldtest::WriteFile(StateFile(), "#Elevator ID : 77\nPos ID : 1\n");
    ASSERT_TRUE(Load());
    EXPECT_EQ(world::GetCurrentStop(Cabin()), 1);
}

TEST_F(ElevatorStates, GarbageNeverCrashes)
{
    // In turn: an empty file, raw bytes, numbers too large or out of range, labels without usable
    // values, and a lone marker.
    const char* files[] = {
        "",
        "\x01\x02\xff garbage ### # # #",
        "#Elevator ID : 99999999999999999999\nPos ID : -2147483648\n- Lever ID : -1\nLever is active : 7\n",
        "#Elevator ID : \n#Pos ID : x\n#- Lever ID : 100000\n",
        "#",
    };
    for (const char* text : files) {
        world::room.reset();
        worldtest::WriteFile(StateFile(), text);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(Load());
        // Both captures have to be ended in each round, because GoogleTest aborts when a second
        // capture of the same stream starts.
        testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(world::room->elevators.size(), 1u);
    }
}

TEST_F(ElevatorStates, RoomWithoutElevatorsWritesNoFile)
{
    ASSERT_TRUE(world::LoadRoomMap(nullptr, "Assets/Maps/Rooms/Room902.json", 32, 3.f, 902));
    // Loading and unloading are the two moments that write the file; with no elevators neither may
    // create it.
    world::DestroyRoom();
    EXPECT_FALSE(std::filesystem::exists(worldtest::AssetTree() / "Assets/Saves/Elevator/ElevatorRoom-902.txt"));
}

}  // namespace
