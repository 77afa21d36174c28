/*
 * Runs the room's elevators and the pictures around them: lever sprites, gears, sparks and the
 * camera zoom of one room. CreateElevatorObjects comes first, then AddRoomLevers; without that
 * state no trip can start. PullLevers starts a trip by setting the cabin's isMoving and the shared
 * target stop, and UpdateElevators then moves each travelling cabin, its boxes and its rider until
 * the tween ends. Cabins, stops and levers belong to world::room, while objectsState holds the
 * pictures and a single target stop and travel tween for all cabins.
 */
#include "objects/Elevators.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "core/Factories.hpp"
#include "core/SoundBank.hpp"
#include "world/Camera.hpp"
#include "world/ElevatorStates.hpp"
#include "world/Room.hpp"

namespace objects {

namespace {

// The roomId for which UpdateRoom12ElevatorZoom does anything.
constexpr int kShaftRoom = 12;
constexpr float kZoomStartFraction = 0.2f;  // of the trip: the zoom-out begins
constexpr float kZoomBackFraction = 0.6f;   // of the trip: the zoom toward the fitted size begins
const sf::Vector2f kShaftZoomSize{3840.f, 2160.f};  // twice the normal view
constexpr float kShaftZoomDuration = 5.f;   // s

const sf::Color kSparkHidden{255, 255, 255, 0};
const sf::Color kSparkShown{255, 255, 255, 255};

// Spark placement against the cabin's bounds B (left, top, right, bottom),
// per slot: vertical trips spray under and over the cabin, the others from
// its sides, turned on their side.
struct SparkPlace {
    float x;  // px from B.left (fromRight false) or B.right (fromRight true)
    bool fromRight;
    float y;  // px from B.top (fromBottom false) or B.bottom (fromBottom true)
    bool fromBottom;
    float rotation;  // degrees
};
// Slots 0 and 1 sit at the cabin's bottom edge, 2 and 3 at its top. For a cabin from x = 100 to
// 300, slot 0 lands at 252 and slot 1 at 148.
constexpr std::array<SparkPlace, kSparkSlotCount> kVerticalSparks = {{
    {-48.f, true, 42.f, true, 0.f},
    {48.f, false, 42.f, true, 0.f},
    {-48.f, true, 6.f, false, 0.f},
    {48.f, false, 6.f, false, 0.f},
}};
// The slot pairs match the textures and the choice in DrawElevatorSparks: 0 and 1 for a trip to
// the right, 2 and 3 for one to the left. The angles -90 and 270 are the same turn.
constexpr std::array<SparkPlace, kSparkSlotCount> kSidewaysSparks = {{
    {11.f, true, 60.f, false, -90.f},
    {108.f, false, 60.f, false, -90.f},
    {-108.f, true, 60.f, false, 270.f},
    {-12.f, false, 60.f, false, 270.f},
}};

// Empty before CreateElevatorObjects and after DestroyElevatorObjects. The sprites point at
// textures owned in here, so they go together.
std::optional<ElevatorObjects> objectsState;

// Points into the room's own list, so the result must not be kept across a change of room. Null
// stands for no room or an index out of range.
world::Elevator* ElevatorAt(int index)
{
    if (!world::room || index < 0 || static_cast<std::size_t>(index) >= world::room->elevators.size()) {
        return nullptr;
    }
    return &world::room->elevators[static_cast<std::size_t>(index)];
}

// The position of the last stop with this id; (0, 0) with the message when
// the id is out of the stops' range, (0, 0) when no stop has it.
sf::Vector2f StopPosition(const world::Elevator& elevator, int stopId)
{
    if (stopId < 0 || stopId > static_cast<int>(elevator.stops.size())) {
        std::fprintf(stderr, "You give a wrong posId also the Vector going to be 0 !\n");
        return {0.f, 0.f};
    }
    sf::Vector2f position{0.f, 0.f};
    for (const world::ElevatorStop& stop : elevator.stops) {
        if (stop.id == stopId) {
            position = stop.position;
        }
    }
    return position;
}

// The elevator that travels (the last one in list order), or -1.
int MovingElevatorIndex()
{
    if (!world::room) {
        return -1;
    }
    int found = -1;
    for (std::size_t i = 0; i < world::room->elevators.size(); ++i) {
        if (world::room->elevators[i].isMoving) {
            found = static_cast<int>(i);
        }
    }
    return found;
}

// Ends a trip's shared state. The tween is cleared so that the next trip starts from the cabin's
// resting place, and both fades so that the sparks can appear again. The gears only lose their
// drive here; UpdateGears lets them run down.
void ResetTravel(ElevatorObjects& state)
{
    state.travelTween = {};
    for (SparkSlot& slot : state.sparks) {
        slot.sprite.setColor(kSparkHidden);
        slot.fadeIn = {};
        slot.fadeOut = {};
    }
    state.gearsSpinning = false;
}

void StartTrip(world::Elevator& elevator, int targetStop)
{
    if (!objectsState) {
        return;
    }
    // There is one target for all cabins, so a trip started while another is running redirects
    // that one too.
    objectsState->targetStop = targetStop;
    // The tween is shared; a cabin already under way keeps its progress.
    if (MovingElevatorIndex() < 0) {
        // This test has to come before isMoving is set below, or the elevator would count itself
        // as under way and the old tween would never be cleared.
        objectsState->travelTween = {};
    }
    // The start sound plays only for a cabin at rest, not when a moving one is given a new target.
    if (!elevator.isMoving) core::PlayEffect(core::Effect::ELEVATOR_START);
    elevator.isMoving = true;
    elevator.travelStop = targetStop;
}

// Offsets are measured from the chosen edges of the cabin's current bounds, so this has to be
// repeated each frame as the cabin moves.
void PlaceSpark(SparkSlot& slot, const sf::FloatRect& cabin, const SparkPlace& place)
{
    const float right = cabin.left + cabin.width;
    const float bottom = cabin.top + cabin.height;
    slot.sprite.setPosition((place.fromRight ? right : cabin.left) + place.x,
                            (place.fromBottom ? bottom : cabin.top) + place.y);
    slot.sprite.setRotation(place.rotation);
}

// One frame of the four spark slots of the travelling cabin: animate, place
// at the corners, fade in over the first 0.4 of the trip, then out.
void UpdateElevatorSparks(ElevatorObjects& state, float dt, const world::Elevator& elevator, int elevatorIndex)
{
    const bool vertical = IsVerticalTravel() == 1;
    const sf::FloatRect cabin = elevator.sprite.getGlobalBounds();
    // Both fades are fractions of this time, so a longer trip has slower fades.
    const float duration = GetElevatorTravelDuration(elevatorIndex);
    for (int s = 0; s < kSparkSlotCount; ++s) {
        SparkSlot& slot = state.sparks[static_cast<std::size_t>(s)];
        core::UpdateAnimation(slot.anim, slot.sprite, dt);
        PlaceSpark(slot, cabin, (vertical ? kVerticalSparks : kSidewaysSparks)[static_cast<std::size_t>(s)]);
        // A finished fade-in is not stepped again: it would put the sparks
        // back at full strength under the fade-out every frame.
        bool fadedIn = slot.fadeIn.isStarted && slot.fadeIn.elapsed >= slot.fadeIn.duration;
        sf::Color color = slot.sprite.getColor();
        if (!fadedIn) {
            fadedIn = core::TweenColor(color, kSparkShown, duration * kSparkFadeInFraction, core::EASE_CUBIC_IN, dt,
                                 slot.fadeIn, color);
            slot.sprite.setColor(color);
        }
        // On the frame that completes the fade-in, the fade-out already takes its first step.
        if (fadedIn) {
            core::TweenColor(slot.sprite.getColor(), kSparkHidden, duration * kSparkFadeOutFraction,
                       core::EASE_CUBIC_IN_OUT, dt, slot.fadeOut, color);
            slot.sprite.setColor(color);
        }
    }
}

// The speed changes by a fixed step per call, not by dt. It rises only if the whole step fits
// under kGearMaxSpeed, and once the drive is off it falls until it reaches 0.
void UpdateGears(ElevatorObjects& state)
{
    if (state.gearsSpinning) {
        if (state.gearSpeed + kGearAcceleration <= kGearMaxSpeed) {
            state.gearSpeed += kGearAcceleration;
        }
    } else {
        // never below 0: the gears slow down, they do not turn back
        state.gearSpeed = std::max(0.f, state.gearSpeed - kGearDeceleration);
    }
    for (Gear& gear : state.gears) {
        // Big and small gears turn opposite ways, as a meshing pair does.
        gear.sprite.rotate(gear.kind == kGearBig ? state.gearSpeed : -state.gearSpeed);
    }
}

// One frame of one travelling cabin, its boxes and its rider.
void UpdateTrip(ElevatorObjects& state, float dt, int index, sf::Vector2f& heroPosition, const sf::FloatRect& heroBox)
{
    world::Elevator& elevator = world::room->elevators[static_cast<std::size_t>(index)];
    const sf::Vector2f target = StopPosition(elevator, state.targetStop);
    // Taken before the tween moves the cabin; the difference afterwards is what the boxes, the
    // zone and the rider are moved by.
    const sf::Vector2f old = elevator.sprite.getPosition();
    const float duration = GetElevatorTravelDuration(index);
    const float progress =
        core::TweenPosition(elevator.sprite, target, duration, core::EASE_CUBIC_IN_OUT, dt, state.travelTween);
    if (progress >= 1.f) {
        core::PlayEffect(core::Effect::ELEVATOR_STOP);
        // Cleared before the rest of the frame runs, so the boxes and the rider still get this
        // last step and ResetTravel follows at the end.
        elevator.isMoving = false;
    }

    // the boxes and the ride zone go with the cabin
    const sf::Vector2f delta = elevator.sprite.getPosition() - old;
    elevator.triggerZone.move(delta);
    for (sf::RectangleShape& shape : elevator.collisionShapes) {
        shape.move(delta);
    }
    // Comes after the shapes have moved, so that the room's collisions take this frame's places
    // and not the last one's.
    world::SyncElevatorCollisions(*world::room, static_cast<std::size_t>(index));

    // the rider: feet inside the zone where it stood before this frame's move
    state.isPlayerOnElevator = false;
    sf::FloatRect zone = elevator.triggerZone.getGlobalBounds();
    // The hero has not been moved yet, so the zone is put back by the same step and the two are
    // compared as they stood together. Otherwise a fast cabin could leave its rider behind.
    zone.left -= delta.x;
    zone.top -= delta.y;
    // The point tested is raised above the feet, because contains() leaves out the rectangle's
    // bottom edge and feet standing right on it would miss.
    if (zone.contains(heroPosition.x, heroPosition.y - kCarryFootRaise)) {
        heroPosition += delta;
        state.isPlayerOnElevator = true;
    }

    // at the end of a sideways trip the rider is held inside the cabin
    if (IsVerticalTravel() == 0 && state.isPlayerOnElevator &&
        static_cast<double>(GetElevatorTravelTime()) > kKeepInsideFraction * static_cast<double>(duration)) {
        heroPosition.x = std::clamp(heroPosition.x, zone.left, zone.left + zone.width);
        // heroPosition.y is at the feet, so the head is one box height above. With the zone's top
        // at 100, a box 80 high and feet at 170, the head is at 90 and the feet are set to 180.
        if (heroPosition.y - heroBox.height < zone.top) {
            heroPosition.y = zone.top + heroBox.height;
        }
    }

    UpdateElevatorSparks(state, dt, elevator, index);
    // UpdateGears has already run this frame, so the gears pick up speed from the next one. An
    // arrival clears the flag again just below.
    state.gearsSpinning = true;

    if (!elevator.isMoving) {
        ResetTravel(state);
    }
}

}  // namespace

void CreateElevatorObjects()
{
    // Replaces any earlier state, with its levers and gears. Levers are not added here, so
    // AddRoomLevers has to follow.
    ElevatorObjects& state = objectsState.emplace();
    state.leverTexture = core::LoadTexture(world::assetRoot + kLeverTexturePath);
    state.leverOutlineTexture = core::LoadTexture(world::assetRoot + kLeverOutlineTexturePath);
    state.gearTextures[kGearBig] = core::LoadTexture(world::assetRoot + kGearBigTexturePath);
    state.gearTextures[kGearSmall] = core::LoadTexture(world::assetRoot + kGearSmallTexturePath);
    state.sparkTextures[0] = core::LoadTexture(world::assetRoot + kSparkDownTexturePath);
    state.sparkTextures[1] = core::LoadTexture(world::assetRoot + kSparkUpTexturePath);

    for (int s = 0; s < kSparkSlotCount; ++s) {
        SparkSlot& slot = state.sparks[static_cast<std::size_t>(s)];
        // Slots 0 and 1 take the down texture, 2 and 3 the up texture; DrawElevatorSparks relies
        // on this pairing.
        const sf::Texture* texture = state.sparkTextures[s < 2 ? 0 : 1].get();
        slot.sprite = sf::Sprite{};
        if (texture != nullptr) {
            slot.sprite.setTexture(*texture);
        } else {
            std::printf("\nerror function CreateSprite : no texture\n");
        }
        // A new sprite takes the whole texture as its rectangle, so it has to be cut down to a
        // single frame.
        slot.sprite.setTextureRect(kSparkFrame);
        slot.sprite.setScale(kElevatorObjectScale, kElevatorObjectScale);
        slot.sprite.setOrigin(kSparkOrigin);
        slot.sprite.setPosition(0.f, 0.f);
        slot.anim = core::AnimClip{};
        slot.anim.textureSize = texture != nullptr ? texture->getSize() : sf::Vector2u{0u, 0u};
        slot.anim.frameCount = kSparkFrameCount;
        slot.anim.frameRate = kSparkFrameRate;
        slot.anim.frameRect = kSparkFrame;
        slot.anim.isLooping = true;
        core::RestartClip(slot.anim);
        slot.sprite.setColor(kSparkHidden);
    }

    if (world::room) {
        for (const world::Elevator& elevator : world::room->elevators) {
            for (const world::Lever& lever : elevator.levers) {
                // Each lever gets a pair of gears: a big one at its position and a small one
                // beside it.
                AddGear(lever.position, kGearBig);
                AddGear(lever.position + kSmallGearOffset, kGearSmall);
            }
        }
    }
    state.isPlayerOnElevator = false;
}

// A kind other than the two known ones is ignored, which keeps the texture index below in range.
void AddGear(sf::Vector2f position, int kind)
{
    if (!objectsState || (kind != kGearBig && kind != kGearSmall)) {
        return;
    }
    Gear& gear = objectsState->gears.emplace_back();
    gear.kind = kind;
    core::CreateSprite(gear.sprite, objectsState->gearTextures[static_cast<std::size_t>(kind)].get(), position, {},
                       {0.5f, 0.5f}, {kElevatorObjectScale, kElevatorObjectScale});
}

// The order of calls matters: UpdateLeverHighlights matches sprites to levers by their place in
// the list, so levers must be added once each, in room order.
void AddLever(sf::Vector2f position)
{
    if (!objectsState) {
        return;
    }
    LeverSprite& lever = objectsState->leverSprites.emplace_back();
    const sf::Texture* texture = objectsState->leverTexture.get();
    if (texture != nullptr) {
        lever.sprite.setTexture(*texture);
    } else {
        std::printf("\nerror function CreateSprite : no texture\n");
    }
    lever.sprite.setTextureRect(kLeverFrame);
    lever.sprite.setScale(kElevatorObjectScale, kElevatorObjectScale);
    lever.sprite.setOrigin(kLeverOrigin);
    lever.sprite.setPosition(position);
    core::CreateSprite(lever.outline, objectsState->leverOutlineTexture.get(), position, {},
                       kLeverOutlineOriginFactor, {kElevatorObjectScale, kElevatorObjectScale});
    lever.isPlayerNear = false;
    lever.anim.textureSize = texture != nullptr ? texture->getSize() : sf::Vector2u{0u, 0u};
    lever.anim.frameCount = kLeverFrameCount;
    lever.anim.frameRate = kLeverFrameRate;
    lever.anim.frameRect = kLeverFrame;
    // Plays once per restart, which is what lets DrawLevers wait for isFinished.
    lever.anim.isLooping = false;
    core::RestartClip(lever.anim);
}

// Walks elevators and then their levers, the same order in which UpdateLeverHighlights counts
// them.
void AddRoomLevers()
{
    if (!world::room) {
        return;
    }
    for (const world::Elevator& elevator : world::room->elevators) {
        for (const world::Lever& lever : elevator.levers) {
            AddLever(lever.position);
        }
    }
}

void DestroyElevatorObjects() { objectsState.reset(); }

const ElevatorObjects* GetElevatorObjects() { return objectsState ? &*objectsState : nullptr; }

// An unknown elevator also gives 0, which is a stop id in its own right, so the result does not
// tell the two apart.
int GetCurrentStop(int elevatorIndex)
{
    const world::Elevator* elevator = ElevatorAt(elevatorIndex);
    return elevator != nullptr ? world::GetCurrentStop(*elevator) : 0;
}

// Uses the gap between the first two stops, whichever stop is the target. With a scale of 3 and 16
// px tiles, a gap of 480 px is 10 tiles, which takes 2 s. Fewer than two stops give 0.
float GetElevatorTravelDuration(int elevatorIndex)
{
    const world::Elevator* elevator = ElevatorAt(elevatorIndex);
    if (elevator == nullptr || elevator->stops.size() < 2) {
        return 0.f;
    }
    const sf::Vector2f gap = elevator->stops[1].position - elevator->stops[0].position;
    const float distance = std::hypot(gap.x, gap.y);
    const float scale = world::room->scale > 0.f ? world::room->scale : world::kRoomScale;
    // Only whole tiles count, so a gap shorter than one tile gives a duration of 0.
    const int tiles = static_cast<int>((distance / scale) / static_cast<float>(world::room->tileSize));
    // in single precision, so that 100 tiles make exactly the 20 s threshold
    double duration = static_cast<double>(static_cast<float>(tiles) * kTileTravelTime);
    if (duration > static_cast<double>(kLongTripThreshold)) {
        // Longer trips are shortened by a share that grows with the logarithm of the time. At
        // exactly kLongTripReference seconds the share is kLongTripShortening; a trip right on the
        // threshold is not shortened.
        duration *= 1.0 - kLongTripShortening * std::log1p(duration) / std::log1p(kLongTripReference);
    }
    std::printf("elevator duration : %f\n", duration);
    return static_cast<float>(duration);
}

// Elapsed time of the shared tween, so it does not say which cabin it belongs to; 0 while none is
// moving.
float GetElevatorTravelTime()
{
    if (!objectsState || MovingElevatorIndex() < 0) {
        return 0.f;
    }
    return objectsState->travelTween.elapsed;
}

// 1 only for a trip with equal x and different y. A slanted trip gives 0, and so does having no
// trip at all, so 0 alone does not prove a sideways ride.
int IsVerticalTravel()
{
    const int index = MovingElevatorIndex();
    if (index < 0 || !objectsState) {
        return 0;
    }
    const world::Elevator& elevator = world::room->elevators[static_cast<std::size_t>(index)];
    const sf::Vector2f to = StopPosition(elevator, objectsState->targetStop);
    // Where the trip left from: the tween's start once it runs, else the cabin.
    const sf::Vector2f from =
        objectsState->travelTween.isStarted ? objectsState->travelTween.startPosition : elevator.sprite.getPosition();
    if (to.x != from.x) {
        return 0;
    }
    return to.y != from.y ? 1 : 0;
}

// The hero's position comes in by value and goes back carried along by the cabin; the caller has
// to store the result or the rider stays behind. Of heroBox only the height is used.
sf::Vector2f UpdateElevators(float dt, sf::Vector2f heroPosition, const sf::FloatRect& heroBox)
{
    if (!objectsState) {
        return heroPosition;
    }
    ElevatorObjects& state = *objectsState;
    for (LeverSprite& lever : state.leverSprites) {
        core::UpdateAnimation(lever.anim, lever.sprite, dt);
    }
    // Levers and gears are stepped before the room is checked, so they keep animating without one.
    UpdateGears(state);
    if (!world::room) {
        return heroPosition;
    }
    for (std::size_t i = 0; i < world::room->elevators.size(); ++i) {
        if (world::room->elevators[i].isMoving) {
            UpdateTrip(state, dt, static_cast<int>(i), heroPosition, heroBox);
        }
    }
    return heroPosition;
}

void PullLevers(const sf::FloatRect& playerBox)
{
    if (!world::room || !objectsState) {
        return;
    }
    ElevatorObjects& state = *objectsState;
    for (std::size_t e = 0; e < world::room->elevators.size(); ++e) {
        world::Elevator& elevator = world::room->elevators[e];
        std::printf("linked id : %d\n", static_cast<int>(e));
        // Both read once: a ride started by the first lever does not block the others.
        const int current = world::GetCurrentStop(elevator);
        // Stays as it was at the start of the pass, so a later lever can call StartTrip again and
        // replace the target.
        const bool moving = elevator.isMoving;
        const std::size_t leverCount = elevator.levers.size();
        for (std::size_t j = 0; j < leverCount; ++j) {
            world::Lever& lever = elevator.levers[j];
            // The lever after this one in list order, wrapping from the last to the first. With a
            // single lever it is the lever itself.
            const std::size_t next = j + 1 < leverCount ? j + 1 : 0;
            std::printf("Lever is active : %d\n", lever.isActive ? 1 : 0);

            // the ride from inside the cabin: on to the next stop id
            if (playerBox.intersects(elevator.triggerZone.getGlobalBounds())) {
                const int here = world::GetCurrentStop(elevator);
                const auto atStop = std::find_if(elevator.levers.begin(), elevator.levers.end(),
                                                 [here](const world::Lever& l) { return l.id == here; });
                // The ride needs an active lever at the stop where the cabin stands; a cabin at a
                // stop without one cannot be started from inside.
                if (atStop != elevator.levers.end() && atStop->isActive && !moving) {
                    // Stop ids wrap by the number of levers: with 3 levers, stop 1 leads to 2, and
                    // stop 2 leads back to 0.
                    const int target = current + 1 >= static_cast<int>(leverCount) ? 0 : current + 1;
                    elevator.levers[next].isActive = true;
                    StartTrip(elevator, target);
                }
            }

            // a pull calls the cabin to the lever's own stop
            if (playerBox.intersects(lever.zone.getGlobalBounds())) {
                // No call goes out when the cabin is already at this stop, is moving, or the lever
                // is inactive.
                if (!moving && lever.isActive && current != lever.id) {
                    core::PlayEffect(core::Effect::LEVER);
                    StartTrip(elevator, lever.id);
                    // Restarts the clip of every lever in the room, not just the one pulled.
                    for (LeverSprite& sprite : state.leverSprites) {
                        core::RestartClip(sprite.anim);
                    }
                }
                // Happens even if no trip started, so touching the lever at the cabin's own stop
                // is enough to make the next one active.
                elevator.levers[next].isActive = true;
            }
        }
    }
}

void UpdateLeverHighlights(const sf::FloatRect& playerBox)
{
    if (!world::room || !objectsState) {
        return;
    }
    // Position of the lever across all elevators, which is its index in leverSprites. It advances
    // even when no sprite exists for it, so the count stays in step with the room.
    std::size_t flat = 0;
    for (std::size_t e = 0; e < world::room->elevators.size(); ++e) {
        const world::Elevator& elevator = world::room->elevators[e];
        std::printf("linked id : %d\n", static_cast<int>(e));
        for (const world::Lever& lever : elevator.levers) {
            if (flat < objectsState->leverSprites.size()) {
                LeverSprite& sprite = objectsState->leverSprites[flat];
                // Written anew on each call, so the highlight goes out as soon as the hero leaves
                // the zone or the cabin sets off.
                sprite.isPlayerNear =
                    !elevator.isMoving && lever.isActive && playerBox.intersects(lever.zone.getGlobalBounds());
                if (sprite.isPlayerNear) {
                    std::printf("show : %d\n\n", 1);
                }
            }
            ++flat;
        }
    }
}

void UpdateRoom12ElevatorZoom()
{
    if (!world::room || world::room->roomId != kShaftRoom) {
        return;
    }
    const float t = GetElevatorTravelTime();
    const float d = GetElevatorTravelDuration(0);
    world::Camera& camera = world::camera;
    // Without a trip t is 0 and this returns. A transition in progress is left to finish, so the
    // zoom back can start later than its fraction of the trip.
    if (t <= kZoomStartFraction * d || camera.mode == world::CameraMode::TRANSITION) {
        return;
    }
    sf::Vector2f size = kShaftZoomSize;
    // For a 10 s trip, a request made after 2 s asks for the wide view, and one made from 6 s on
    // asks for the size fitted to the camera container.
    if (t >= kZoomBackFraction * d) {
        sf::Vector2f container{0.f, 0.f};
        if (world::room->cameraContainer) {
            container = world::room->cameraContainer->getSize();
        } else {
            std::printf("Camera container is not set !\n");
        }
        size = world::FitViewToSize(container);
    }
    world::RequestFollowTransition(size, 0.f, kShaftZoomDuration, false, core::EASE_LINEAR, core::EASE_CUBIC_IN_OUT,
                                   core::EASE_CUBIC_IN_OUT);
}

void DrawElevatorGears(sf::RenderTarget& target)
{
    if (!objectsState) {
        return;
    }
    for (const Gear& gear : objectsState->gears) {
        target.draw(gear.sprite);
    }
}

void DrawElevatorSparks(sf::RenderTarget& target)
{
    if (!objectsState) {
        return;
    }
    // Down wins over the sideways test, and a trip that goes up and to the right counts as right.
    // With no trip the second pair is drawn, hidden since ResetTravel made it transparent.
    bool downOrRight = false;
    const int index = MovingElevatorIndex();
    if (index >= 0) {
        const world::Elevator& elevator = world::room->elevators[static_cast<std::size_t>(index)];
        const sf::Vector2f cabin = elevator.sprite.getPosition();
        const auto stop = std::find_if(elevator.stops.begin(), elevator.stops.end(),
                                       [](const world::ElevatorStop& s) { return s.id == objectsState->targetStop; });
        if (stop != elevator.stops.end()) {
            downOrRight = stop->position.y > cabin.y || (stop->position.y <= cabin.y && stop->position.x > cabin.x);
        }
    }
    const std::size_t first = downOrRight ? 0 : 2;
    target.draw(objectsState->sparks[first].sprite);
    target.draw(objectsState->sparks[first + 1].sprite);
}

void DrawLevers(sf::RenderTarget& target)
{
    if (!objectsState) {
        return;
    }
    for (const LeverSprite& lever : objectsState->leverSprites) {
        // The outline goes under the lever, and only once its clip has finished, so it does not
        // show around a lever still in motion.
        if (lever.isPlayerNear && lever.anim.isFinished) {
            target.draw(lever.outline);
        }
        target.draw(lever.sprite);
    }
}

}  // namespace objects
