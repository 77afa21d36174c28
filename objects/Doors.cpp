/*
 * Builds a picture for each door part of the current room, shuts and opens the doors, and moves
 * the pictures to match. CreateDoors has to run after world::room is set, because the sprites find
 * their doors by index into the room's lists. After that LockDoorsTouchedBy locks the doors whose
 * trigger the hero's box meets, UpdateDoors counts the kills, opens doors and steps the tweens,
 * and DrawDoors draws the result. Solidity lives in the room and switches at once, while
 * doorModule holds the pictures, their source textures and the kill baseline.
 */
#include "objects/Doors.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "core/Factories.hpp"
#include "core/Fatal.hpp"
#include "core/SoundBank.hpp"
#include "core/Tween.hpp"
#include "world/RoomLoader.hpp"

namespace objects {

namespace {

// Indexed by biome, in step with kBottomPaths. CreateDoors checks the range against this array
// alone, so a new biome needs an entry in both.
constexpr const char* kBodyPaths[] = {
    "Assets/Sprites/Objects/Door/Forest-Door.png",
    "Assets/Sprites/Objects/Door/City-Door.png",
};
constexpr const char* kBottomPaths[] = {
    "Assets/Sprites/Objects/Door/Forest-DoorDownPart.png",
    "Assets/Sprites/Objects/Door/City-DoorDownPart.png",
};
const sf::Vector2f kBottomCentre{0.5f, 1.f};

// The two textures are the sources BuildDoorSprite merges. Each DoorSprite owns its merged
// texture, so loading another biome here does not change doors already built.
struct DoorModule {
    std::unique_ptr<sf::Texture> bodyTexture;
    std::unique_ptr<sf::Texture> bottomTexture;
    std::vector<DoorSprite> sprites;
    int killBaseline = 0;  // dead enemies when the current lock began counting
};

DoorModule doorModule;

sf::FloatRect PartBounds(const world::DoorPart& part) { return part.collision.shape.getGlobalBounds(); }

// The active flag is kept twice, in the part and in the room's collision list at collisionIndex,
// and both are written so that they agree. An index outside the list changes the part alone.
void SetPartSolid(world::Room& room, world::DoorPart& part, bool solid)
{
    part.isClosed = solid;
    part.collision.isActive = solid;
    if (part.collisionIndex >= 0 && part.collisionIndex < static_cast<int>(room.collisions.size())) {
        room.collisions[static_cast<std::size_t>(part.collisionIndex)].isActive = solid;
    }
}

// The door picture of one passage: the repeating body standing on the bottom
// piece, as tall as the passage together. The merge copies its sources with
// their origins reset to (0, 0), so both pieces are laid out here by their
// top-left corners; bottom-centre origins would drop the bottom piece over
// the body and leave the door's lower edge transparent.
void BuildDoorSprite(DoorSprite& door, const sf::FloatRect& r)
{
    // Top centre of the passage. With the origin at the picture's bottom centre, this hangs the
    // door just above the opening, which is its open position.
    const sf::Vector2f anchor{r.left + r.width * 0.5f, r.top};
    const sf::Vector2f scale{kDoorScale, kDoorScale};
    const sf::Vector2f topLeft{0.f, 0.f};
    sf::Sprite bottom;
    const sf::IntRect bottomRect =
        core::CreateSprite(bottom, doorModule.bottomTexture.get(), {0.f, 0.f}, {}, topLeft, scale);
    const int bodyWidth = doorModule.bodyTexture ? static_cast<int>(doorModule.bodyTexture->getSize().x) : 0;
    // The body fills what the bottom piece leaves, counted in texture pixels: a passage 192 px
    // high is 64 at scale 3, and a 16 px bottom piece leaves 48. A passage shorter than the bottom
    // piece gives a body of height 0.
    const int bodyHeight = std::max(0, static_cast<int>(r.height / kDoorScale) - bottomRect.height);
    sf::Sprite body;
    core::CreateSprite(body, doorModule.bodyTexture.get(), {0.f, 0.f}, {0, 0, bodyWidth, bodyHeight}, topLeft,
                       scale);
    const float width = static_cast<float>(std::max(bodyWidth, bottomRect.width)) * kDoorScale;
    // The wider piece sets the width and the narrower one is centred in it: a body of 32 and a
    // bottom of 48 give 144 px at scale 3, with the body at x = 24.
    body.setPosition((width - static_cast<float>(bodyWidth) * kDoorScale) * 0.5f, 0.f);
    bottom.setPosition((width - static_cast<float>(bottomRect.width) * kDoorScale) * 0.5f,
                       static_cast<float>(bodyHeight) * kDoorScale);
    world::MergedSprite merged = world::MergeSprites(body, bottom, sf::Color::Transparent);
    door.texture = std::move(merged.texture);
    door.sprite = merged.sprite;
    // The sprite points at a texture on the heap that the door owns, so the pointer still holds
    // when the sprites vector grows and moves its doors.
    if (door.texture) {
        door.sprite.setTexture(*door.texture, true);
    }
    const sf::FloatRect local = door.sprite.getLocalBounds();
    door.sprite.setOrigin(local.width * 0.5f, local.height);
    door.sprite.setPosition(anchor);
}

}  // namespace

// Rebuilds the sprites in room order, door by door and part by part. They start in the open
// position whatever the doors' flags say, and the kill baseline is left as it was.
void CreateDoors(int biome)
{
    doorModule.sprites.clear();
    if (biome >= 0 && biome < static_cast<int>(std::size(kBodyPaths))) {
        doorModule.bodyTexture = core::LoadTexture(world::assetRoot + kBodyPaths[biome]);
        doorModule.bottomTexture = core::LoadTexture(world::assetRoot + kBottomPaths[biome]);
        if (doorModule.bodyTexture) {
            // The body's rectangle can be taller than its texture; repeating fills the extra
            // height with copies instead of stretching the edge pixels.
            doorModule.bodyTexture->setRepeated(true);
        }
    }
    if (!world::room) {
        return;
    }
    const std::vector<world::Door>& doors = world::room->doors;
    for (std::size_t d = 0; d < doors.size(); ++d) {
        for (std::size_t p = 0; p < doors[d].parts.size(); ++p) {
            DoorSprite* grown = nullptr;
            try {
                grown = &doorModule.sprites.emplace_back();
            } catch (const std::bad_alloc&) {
                core::FatalExit("Re alloc dynamic doorData failed\n");
            }
            // Valid only until the next emplace_back, which may move the elements.
            DoorSprite& door = *grown;
            door.doorIndex = static_cast<int>(d);
            door.partIndex = static_cast<int>(p);
            BuildDoorSprite(door, PartBounds(doors[d].parts[p]));
        }
    }
}

// Unlike CreateDoors, which clears only the sprites, this also frees the source textures.
void DestroyDoors()
{
    // The kill baseline belongs to the room's lock: the next room counts afresh.
    doorModule = DoorModule{};
}

int GetDoorSpriteCount() { return static_cast<int>(doorModule.sprites.size()); }

// A negative index turns into a huge unsigned one, so at() throws for it just as for one past the
// end.
const DoorSprite& GetDoorSprite(int index) { return doorModule.sprites.at(static_cast<std::size_t>(index)); }

int GetKillBaseline() { return doorModule.killBaseline; }

// Takes an index into the room's doors, not a door id, and checks only its range. A door that is
// already locked would sound and drop again, so the caller tests for that first.
void LockDoor(int doorIndex)
{
    if (!world::room || doorIndex < 0 || doorIndex >= static_cast<int>(world::room->doors.size())) {
        return;
    }
    world::Door& door = world::room->doors[static_cast<std::size_t>(doorIndex)];
    core::PlayEffect(core::Effect::GATE);  // slams shut behind the hero
    for (world::DoorPart& part : door.parts) {
        SetPartSolid(*world::room, part, true);
    }
    door.isLocked = true;
    for (DoorSprite& sprite : doorModule.sprites) {
        if (sprite.doorIndex == doorIndex) {
            sprite.isClosing = true;
        }
    }
}

void LockDoorsTouchedBy(const sf::FloatRect& heroBox)
{
    if (!world::room) {
        return;
    }
    for (const world::Trigger& trigger : world::room->triggers) {
        if (trigger.name != kLockedDoorTriggerName || !trigger.shape.getGlobalBounds().intersects(heroBox)) {
            continue;
        }
        for (std::size_t d = 0; d < world::room->doors.size(); ++d) {
            const world::Door& door = world::room->doors[d];
            // Several doors may share the trigger's value and lock together. LockDoor sets
            // isLocked, so a second trigger with the same value skips them in the same pass.
            if (door.id == trigger.value && !door.isOpen && !door.isLocked && !door.parts.empty()) {
                LockDoor(static_cast<int>(d));
            }
        }
    }
}

void UpdateDoors(int deadCount, float dt)
{
    if (!world::room) {
        return;
    }
    std::vector<world::Door>& doors = world::room->doors;
    // baseline: kills made before the first lock do not count
    const bool anyLocked = std::any_of(doors.begin(), doors.end(), [](const world::Door& d) { return d.isLocked; });
    if (!anyLocked) {
        const bool allFresh =
            std::all_of(doors.begin(), doors.end(), [](const world::Door& d) { return !d.isOpen && !d.isLocked; });
        // Until a door has opened, the baseline follows deadCount; a lock freezes it, and it is 0
        // when a door has opened and none is locked. With 3 dead at the lock, a count of 5 gives
        // the door a state of 2.
        doorModule.killBaseline = allFresh ? deadCount : 0;
    }
    for (std::size_t d = 0; d < doors.size(); ++d) {
        world::Door& door = doors[d];
        // the opening test reads last frame's count: a door opens one frame
        // after the kill that completes it
        if (door.isLocked && door.state >= door.enemyToKill) {
            // A door can open while its picture is still dropping. Both flags are then set, and
            // the drop below runs to its end before the rise begins.
            for (DoorSprite& sprite : doorModule.sprites) {
                if (sprite.doorIndex == static_cast<int>(d)) {
                    sprite.isOpening = true;
                }
            }
            core::PlayEffect(core::Effect::GATE);  // the last foe fell: it grinds open
            for (world::DoorPart& part : door.parts) {
                SetPartSolid(*world::room, part, false);
            }
            door.isOpen = true;
            door.isLocked = false;
        }
        // Kills spent on opened doors are not counted again: with a baseline of 0, an open door
        // that needed 4 and 6 dead, the next locked door has 2. The sum is redone for each door
        // because one may have opened earlier in this loop.
        int openedKills = 0;
        for (const world::Door& other : doors) {
            if (other.isOpen) {
                openedKills += other.enemyToKill;
            }
        }
        if (door.isLocked) {
            door.state = std::max(0, deadCount - doorModule.killBaseline - openedKills);
        }
    }
    // the pictures move; solidity changed at once
    for (DoorSprite& sprite : doorModule.sprites) {
        // at() throws if the sprites no longer fit the room's doors, so CreateDoors must follow a
        // change of room.
        const world::Door& door = doors.at(static_cast<std::size_t>(sprite.doorIndex));
        const sf::FloatRect r = PartBounds(door.parts.at(static_cast<std::size_t>(sprite.partIndex)));
        const float centreX = r.left + r.width * 0.5f;
        if (sprite.isClosing) {
            if (core::TweenPosition(sprite.sprite, {centreX, r.top + r.height}, kDoorCloseDuration, core::EASE_BOUNCE_OUT,
                              dt, sprite.moveTween) >= 1.f) {
                sprite.isClosing = false;
                // The drop and the rise share this tween. Clearing it lets the next move begin
                // from where the picture then stands.
                sprite.moveTween = {};
            }
        } else if (sprite.isOpening) {
            if (core::TweenPosition(sprite.sprite, {centreX, r.top}, kDoorOpenDuration, core::EASE_CUBIC_IN, dt,
                              sprite.moveTween) >= 1.f) {
                sprite.isOpening = false;
                sprite.moveTween = {};
            }
        }
    }
}

void DrawDoors(sf::RenderTarget& target)
{
    for (const DoorSprite& sprite : doorModule.sprites) {
        target.draw(sprite.sprite);
    }
}

}  // namespace objects
