#include "world/ElevatorStates.hpp"

#include <cstdio>
#include <fstream>

#include "core/Anim.hpp"
#include "core/AtomicFile.hpp"
#include "world/RoomLoader.hpp"

namespace world {

namespace {

// Box k of a cabin lies k tiles to the right, on a line one tile and 15 px
// below the cabin's top (where the cabin floor sits).
constexpr float kBoxSpacing = 96.f;
constexpr float kBoxDrop = 96.f + 15.f;
constexpr int kLeverPairsRead = 2;

std::string BuildStateText(const Room& source)
{
    std::string text;
    char line[64];
    for (const Elevator& elevator : source.elevators) {
        std::snprintf(line, sizeof line, "#Elevator ID : %d\n", elevator.id);
        text += line;
        // A cabin left under way is kept at the stop it was travelling to:
        // between stops it stands at none, and the trip would be lost.
        const int stop = elevator.isMoving ? elevator.travelStop : GetCurrentStop(elevator);
        std::snprintf(line, sizeof line, "Pos ID : %d\n", stop);
        text += line;
        for (std::size_t j = 0; j < elevator.levers.size(); ++j) {
            std::snprintf(line, sizeof line, "- Lever ID : %d\n", static_cast<int>(j));
            text += line;
            std::snprintf(line, sizeof line, "Lever is active : %d\n", elevator.levers[j].isActive ? 1 : 0);
            text += line;
        }
        text += "\n";
    }
    return text;
}

// The file is replaced whole or not at all. A full, read-only or missing
// folder used to end the game; now the failure is told and play goes on (the
// cabins then start from the map's or the old file's state next time).
bool WriteStateFile(const Room& source, const std::string& path)
{
    if (core::WriteFileAtomically(assetRoot + path, BuildStateText(source))) {
        return true;
    }
    std::printf("Error writing file : %s\n", path.c_str());
    return false;
}

// Lays the cabin's boxes and ride zone out under the cabin, as the state file
// expects them.
void LayOutAroundCabin(Elevator& elevator)
{
    const sf::FloatRect cabin = elevator.sprite.getGlobalBounds();
    for (std::size_t k = 0; k < elevator.collisionShapes.size(); ++k) {
        elevator.collisionShapes[k].setPosition(cabin.left + static_cast<float>(k) * kBoxSpacing,
                                                cabin.top + kBoxDrop);
    }
    elevator.triggerZone.setPosition(cabin.left, cabin.top - cabin.height / 2.f);
}

}  // namespace

std::string ElevatorStatePath(int roomId)
{
    std::string path = "Assets/Saves/Elevator/ElevatorRoom-" + std::to_string(roomId) + ".txt";
    if (path.size() > kMaxPathLength) {
        path.resize(kMaxPathLength);
    }
    return path;
}

int GetCurrentStop(const Elevator& elevator)
{
    const sf::Vector2f position = elevator.sprite.getPosition();
    for (const ElevatorStop& stop : elevator.stops) {
        if (stop.position == position) {
            return stop.id;
        }
    }
    return 0;
}

bool WriteElevatorStates(const Room& source)
{
    const std::string path = ElevatorStatePath(source.roomId);
    std::printf("Path : %s\n", path.c_str());
    return WriteStateFile(source, path);
}

void ReadElevatorStates(Room& target)
{
    const std::string path = ElevatorStatePath(target.roomId);
    std::printf("Path : %s\n", path.c_str());
    auto reader = core::AnimDataReader::Open(assetRoot + path);
    if (!reader) {
        // First visit: the file starts from the map's state; boxes keep their map places.
        (void)WriteStateFile(target, path);  // told on failure; the map's state stands
        return;
    }
    std::printf("Entered in file !\n");
    // Lever pairs keep their values from one block to the next, as a missing
    // pair re-applies the previous one.
    int leverIndex = 0;
    int leverActive = 0;
    while (!reader->AtEnd()) {
        const std::optional<char> c = reader->ReadChar();
        if (!c) {
            break;
        }
        if (*c != '#') {
            reader->SkipWhitespace();
            continue;
        }
        std::printf("Buffer : %c\n", *c);
        int elevatorId = 0;
        reader->Match("Elevator ID : %d\n", {&elevatorId});
        std::printf("Elevator ID : %d\n", elevatorId);
        Elevator* elevator = target.elevators.empty() ? nullptr : &target.elevators.front();
        for (Elevator& candidate : target.elevators) {
            if (candidate.id == elevatorId) {
                elevator = &candidate;
            }
        }
        int stopId = 0;
        reader->Match("Pos ID : %d\n", {&stopId});
        if (elevator != nullptr) {
            // Stop ids are matched as ids, whatever the order of the stops in
            // the map: the stop must exist, else the cabin goes to (0, 0).
            const ElevatorStop* stop = nullptr;
            for (const ElevatorStop& candidate : elevator->stops) {
                if (candidate.id == stopId) {
                    stop = &candidate;
                }
            }
            if (stop == nullptr) {
                std::fprintf(stderr, "You give a wrong posId also the Vector going to be 0 !\n");
            }
            elevator->sprite.setPosition(stop != nullptr ? stop->position : sf::Vector2f{0.f, 0.f});
            LayOutAroundCabin(*elevator);
        }
        for (int pair = 0; pair < kLeverPairsRead; ++pair) {
            reader->Match("- Lever ID : %d\n", {&leverIndex});
            reader->Match("Lever is active : %d\n", {&leverActive});
            if (elevator != nullptr && leverIndex >= 0 &&
                static_cast<std::size_t>(leverIndex) < elevator->levers.size()) {
                elevator->levers[static_cast<std::size_t>(leverIndex)].isActive = leverActive != 0;
            }
        }
        reader->SkipWhitespace();
    }
}

}  // namespace world
