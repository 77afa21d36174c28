// The elevator state reader, on a room with one cabin (two stops, two
// levers). Oracle: the state read is written by the game's writer and read
// into a fresh room gives the same cabin place and levers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCommon.hpp"
#include "world/ElevatorStates.hpp"
#include "world/Room.hpp"

namespace {

constexpr int kRoomId = 12;

world::Room MakeRoom()
{
    world::Room room;
    room.roomId = kRoomId;
    world::Elevator& elevator = room.elevators.emplace_back();
    elevator.id = 0;
    elevator.stops = {{{100.f, 200.f}, 1}, {{100.f, 900.f}, 0}};
    elevator.sprite.setPosition(100.f, 900.f);
    elevator.levers.resize(2);
    elevator.collisionShapes.resize(3);
    return room;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    world::assetRoot = vkfuzz::WorkFolder().string() + "/";
    const std::string path = world::assetRoot + world::ElevatorStatePath(kRoomId);
    vkfuzz::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));

    vkfuzz::StdoutCapture quiet;
    world::Room first = MakeRoom();
    world::ReadElevatorStates(first);
    VK_FUZZ_CHECK(world::WriteElevatorStates(first), "the write succeeds");
    world::Room second = MakeRoom();
    world::ReadElevatorStates(second);
    const world::Elevator& a = first.elevators.front();
    const world::Elevator& b = second.elevators.front();
    // a stop the file names that does not exist sends the cabin to (0,0) in
    // both reads; the written file names the stop it rests on, or 0
    VK_FUZZ_CHECK(world::GetCurrentStop(a) == world::GetCurrentStop(b), "same stop after the round trip");
    for (std::size_t i = 0; i < a.levers.size(); ++i) {
        VK_FUZZ_CHECK(a.levers[i].isActive == b.levers[i].isActive, "same levers after the round trip");
    }
    return 0;
}
