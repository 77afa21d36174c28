#pragma once
#include <string>

#include "world/Room.hpp"

// One small text file per room with elevators: where each cabin rests and
// which levers are usable, kept across room changes and runs.

namespace world {

[[nodiscard]] std::string ElevatorStatePath(int roomId);

// The id of the stop the cabin rests on exactly (first in list order), 0 when none.
[[nodiscard]] int GetCurrentStop(const Elevator& elevator);

// Replaces the file atomically. False when it cannot be written: "Error
// writing file : <path>" is printed on stdout, the old file stays, play goes on.
bool WriteElevatorStates(const Room& source);
// Restores the file, or creates it from the map's state when it is missing.
void ReadElevatorStates(Room& target);

}  // namespace world
