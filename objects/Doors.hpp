#pragma once
// Locked arena doors. A room's "Door group" (world::Room::doors) holds doors
// made of parts; each part is a passage rectangle with a solid box that is
// off while the door is open. Walking into a "Locked Door trigger" locks the
// doors with the trigger's id: the passage turns solid at once and the
// picture drops from above it with a bounce. Once enough enemies of the room
// have died since the lock, the door opens again, for the rest of the visit.
// Nothing of it is saved. World px and seconds.
#include <SFML/Graphics.hpp>

#include <memory>

#include "core/Tween.hpp"
#include "world/Room.hpp"

namespace objects {

inline constexpr const char* kLockedDoorTriggerName = "Locked Door trigger";
inline constexpr float kDoorScale = 3.f;
inline constexpr float kDoorCloseDuration = 0.8f;  // s, the drop (bounce)
inline constexpr float kDoorOpenDuration = 1.f;    // s, the rise (cubic in)

struct DoorSprite {
    std::unique_ptr<sf::Texture> texture;  // body and bottom piece merged
    sf::Sprite sprite;                     // origin at its bottom centre
    core::Tween moveTween;
    bool isClosing = false;
    bool isOpening = false;
    int doorIndex = 0;  // into world::room->doors
    int partIndex = 0;  // into that door's parts
};

// One sprite per door part of world::room, open (hanging above its passage).
// biome: 0 Forest, 1 City; any other value keeps the previous textures.
void CreateDoors(int biome);
void DestroyDoors();
[[nodiscard]] int GetDoorSpriteCount();
[[nodiscard]] const DoorSprite& GetDoorSprite(int index);
[[nodiscard]] int GetKillBaseline();

// The passage turns solid and the picture starts to drop.
void LockDoor(int doorIndex);
// The game frame's lock step: every door whose id is the value of a "Locked
// Door trigger" the box meets, that is neither open nor locked and has parts.
void LockDoorsTouchedBy(const sf::FloatRect& heroBox);
// deadCount: the room's dead enemies over all kinds, this frame.
void UpdateDoors(int deadCount, float dt);
void DrawDoors(sf::RenderTarget& target);

}  // namespace objects
