#pragma once
// Everything that moves or is drawn for the room's elevators: the cabins'
// trips between their stops (carrying the hero and their own collision boxes),
// the levers at the stops, the gears that spin beside the levers during a
// trip and the sparks at the cabin's corners. The Elevator, ElevatorStop and
// Lever records themselves belong to the room (world/Room.hpp); where each
// cabin rests and which levers are usable is kept in the room's elevator state
// file (world/ElevatorStates.hpp).
//
// Stops are addressed by their id everywhere here, whatever their order in
// the map: a lever calls the cabin to the stop it stands at, and the ride from
// inside the cabin goes to the next stop id.
//
// World pixels, seconds, degrees. Gear steps are per frame.
#include <SFML/Graphics.hpp>

#include <array>
#include <memory>
#include <vector>

#include "core/Anim.hpp"
#include "core/Tween.hpp"

namespace objects {

inline constexpr const char* kLeverTexturePath = "Assets/Sprites/Objects/Elevator-Lever.png";
inline constexpr const char* kLeverOutlineTexturePath = "Assets/Sprites/Objects/Elevator-LeverOutline.png";
inline constexpr const char* kGearBigTexturePath = "Assets/Sprites/Objects/Gear-Big.png";
inline constexpr const char* kGearSmallTexturePath = "Assets/Sprites/Objects/Gear-Small.png";
inline constexpr const char* kSparkDownTexturePath = "Assets/Sprites/FX/SparkDownFX.png";
inline constexpr const char* kSparkUpTexturePath = "Assets/Sprites/FX/SparkUpFX.png";

inline constexpr float kElevatorObjectScale = 3.f;
inline const sf::IntRect kLeverFrame{0, 0, 68, 47};
inline const sf::Vector2f kLeverOrigin{34.f, 40.89f};        // the lever's base, 6.1 px above the frame bottom
inline const sf::Vector2f kLeverOutlineOriginFactor{0.5f, 0.87f};
inline constexpr int kLeverFrameCount = 5;
inline constexpr int kLeverFrameRate = 10;                   // frames per second, played once per pull
inline const sf::IntRect kSparkFrame{0, 0, 15, 28};
inline const sf::Vector2f kSparkOrigin{7.5f, 14.f};
inline constexpr int kSparkFrameCount = 4;
inline constexpr int kSparkFrameRate = 12;
inline constexpr int kSparkSlotCount = 4;                    // 0, 1 "down" sparks; 2, 3 "up" sparks
inline const sf::Vector2f kSmallGearOffset{-100.f, -100.f};  // from the lever point

inline constexpr int kGearBig = 0;
inline constexpr int kGearSmall = 1;
inline constexpr float kGearAcceleration = 0.03f;  // degrees per frame, each frame of a trip
inline constexpr float kGearDeceleration = 0.05f;  // degrees per frame, each frame after it
inline constexpr float kGearMaxSpeed = 5.f;        // degrees per frame

inline constexpr float kTileTravelTime = 0.2f;        // s per tile between stop 0 and stop 1
inline constexpr float kLongTripThreshold = 20.f;     // s; longer trips are shortened logarithmically
inline constexpr double kLongTripShortening = 0.5;
inline constexpr double kLongTripReference = 100.0;
inline constexpr float kCarryFootRaise = 30.f;        // px above the hero's feet tested against the cabin zone
inline constexpr double kKeepInsideFraction = 0.9;    // of the trip, after which a sideways rider is held in
inline constexpr float kSparkFadeInFraction = 0.4f;   // of the trip
inline constexpr float kSparkFadeOutFraction = 0.6f;  // of the trip

struct LeverSprite {
    sf::Sprite sprite;
    sf::Sprite outline;  // shown while the hero can pull it, once its animation has finished
    bool isPlayerNear = false;
    core::AnimClip anim;
};

struct Gear {
    sf::Sprite sprite;
    int kind = kGearBig;
};

struct SparkSlot {
    sf::Sprite sprite;
    core::AnimClip anim;
    core::Tween fadeIn;
    core::Tween fadeOut;
};

// One set for the whole room; exists from CreateElevatorObjects to
// DestroyElevatorObjects.
struct ElevatorObjects {
    std::unique_ptr<sf::Texture> leverTexture;
    std::unique_ptr<sf::Texture> leverOutlineTexture;
    std::vector<LeverSprite> leverSprites;  // in AddLever order: elevator by elevator, lever by lever
    std::array<std::unique_ptr<sf::Texture>, 2> gearTextures;  // by kind
    std::vector<Gear> gears;                                   // two per lever
    std::array<std::unique_ptr<sf::Texture>, 2> sparkTextures;  // down, up
    std::array<SparkSlot, kSparkSlotCount> sparks;
    int targetStop = 0;       // stop id the travelling cabin heads for
    core::Tween travelTween;  // shared: one cabin travels at a time
    float gearSpeed = 0.f;    // degrees per frame
    bool gearsSpinning = false;
    bool isPlayerOnElevator = false;  // the hero was carried this frame
};

// Room load: textures, the four spark slots, two gears per lever of every
// elevator of world::room. Replaces whatever the previous room left.
void CreateElevatorObjects();
// One lever sprite at the position; called once per lever, elevators and
// levers in list order. Its pull animation plays once when the room loads.
void AddLever(sf::Vector2f position);
// The room load's lever step: AddLever for every lever of world::room.
void AddRoomLevers();
void AddGear(sf::Vector2f position, int kind);
// Room unload: every sprite and texture goes; the travel state is reset.
void DestroyElevatorObjects();
[[nodiscard]] const ElevatorObjects* GetElevatorObjects();

// Every game frame: lever animations, gears, the travelling cabin with its
// boxes and zone, and the hero riding it. Returns the hero's new position.
sf::Vector2f UpdateElevators(float dt, sf::Vector2f heroPosition, const sf::FloatRect& heroBox);
// The interact press: the ride from inside a cabin and the lever pulls.
void PullLevers(const sf::FloatRect& playerBox);
// The highlight pass: a lever lights while the hero can pull it.
void UpdateLeverHighlights(const sf::FloatRect& playerBox);

// The id of the stop the cabin rests on exactly, 0 when none.
[[nodiscard]] int GetCurrentStop(int elevatorIndex);
// Trip length in seconds, measured from stop 0 to stop 1 of the list.
[[nodiscard]] float GetElevatorTravelDuration(int elevatorIndex);
// Elapsed time of the running trip, 0 when no cabin travels.
[[nodiscard]] float GetElevatorTravelTime();
// 1 when the running trip goes straight up or down, else 0.
[[nodiscard]] int IsVerticalTravel();

// Room 12's shaft: the camera zooms out during the middle of the ride and
// back to the room's fitted size toward its end.
void UpdateRoom12ElevatorZoom();

void DrawElevatorGears(sf::RenderTarget& target);
void DrawElevatorSparks(sf::RenderTarget& target);
void DrawLevers(sf::RenderTarget& target);

}  // namespace objects
