#pragma once
#include <SFML/Graphics.hpp>

#include <functional>
#include <string>

#include "core/Tween.hpp"

// Building and releasing rooms, door crossings, the respawn after a death and
// the black fade overlay that covers both.

namespace world {

// The side through which the hero leaves; any other text counts as LEFT.
enum class TransitionKind : int { LEFT = 0, RIGHT = 1, UP = 2, DOWN = 3 };
[[nodiscard]] TransitionKind TransitionKindFromText(const std::string& text);

constexpr float kDoorFadeDuration = 0.8f;  // s, each way
// px: a rise through a hole ends this far above its spawn's floor and steps
// sideways onto the spawn there, then drops. More than one frame's fastest
// fall (20 px), so the body never sinks into the floor beside the hole.
constexpr float kRiseClearance = 32.f;

// Door transition and respawn state (cleared by LoadGame).
// The respawn's phases, in their order (the trace shows the numbers). There is
// no 4: loading the checkpoint room and placing the hero there share a frame.
enum class RespawnPhase : int {
    IDLE = 0,          // no respawn runs
    ZOOM_IN = 1,       // darken; zoom onto the fallen hero once no other camera transition runs
    WAIT_ZOOM_IN = 2,  // until the zoom has finished
    LOAD_ROOM = 3,     // the saved room, the hero at its checkpoint
    REVIVE = 5,        // until the revive has brought the hero back to IDLE
    ZOOM_OUT = 6,      // clear; back to the room's own view size
    WAIT_ZOOM_OUT = 7, // until the camera follows again
    GIVE_CONTROL = 8,  // control back, a safe position recorded
};

struct RoomSwitchState {
    bool isRoomTransition = false;
    int transitionDoorIndex = 0;
    TransitionKind transitionKind = TransitionKind::LEFT;
    bool bossIntroPending = false;
    sf::Vector2f walkTarget{0.f, 0.f};
    core::Tween walkTween;  // zeroed whenever a crossing starts, enters its room or ends
    float midAirTime = 0.f;  // s the hero has been dropping in the arrival room
    RespawnPhase respawnPhase = RespawnPhase::IDLE;
};

// fadeState: 0 darkens to opaque black, 1 clears to transparent.
constexpr int kFadeDarken = 0;
constexpr int kFadeClear = 1;

struct FadeOverlay {
    sf::RectangleShape fadeOverlay;
    int fadeState = kFadeClear;
    core::Tween fadeTween;
    float fadeDuration = 0.f;
    bool fadeDone = true;
};

extern RoomSwitchState roomSwitch;
extern FadeOverlay fade;

// What the room switch needs of the hero. The game scene fills it with the
// player module's operations; tests fill it with a stand-in. Every hook may be
// left empty: the step that needs it is then skipped.
struct HeroLink {
    std::function<sf::Vector2f()> getPosition;
    std::function<void(sf::Vector2f)> setPosition;
    std::function<sf::Vector2f()> getScale;
    std::function<void(sf::Vector2f)> setScale;
    std::function<float()> getHitBoxTop;        // top of the body box placed at the hero's position
    std::function<bool()> isOnGround;           // contacts[SENSOR_BOTTOM]
    std::function<void(bool)> setOnGround;
    std::function<void(bool)> setControlEnabled;  // controlEnabled alone
    std::function<void()> storeSafePosition;    // safePosition = position
    std::function<void()> startArrivalGrace;    // control is back after a crossing
    std::function<int()> getState;
    std::function<void(int)> setState;          // SetPlayerState
    float moveSpeed = 700.f;    // px/s
    float maxFallSpeed = 20.f;  // px per frame
};
extern HeroLink hero;

// Hero state numbers the room switch uses (equal to the hero's clip indices).
constexpr int kHeroIdle = 0;
constexpr int kHeroWalk = 1;
constexpr int kHeroDead = 15;
constexpr int kHeroRevive = 17;

// What the room switch needs from the modules that live in a room (statues,
// doors, chests, elevators objects, the blacksmith's menu, enemies, boss
// bars). The game scene fills it as those modules arrive.
struct RoomObjectsLink {
    std::function<void(int roomNumber)> build;  // every object of the freshly loaded room
    std::function<void()> release;              // before the room itself goes
    // Centre of the last enemy's hit box in kind order 0..7, or false.
    std::function<bool(sf::Vector2f&)> lastEnemyCenter;
};
extern RoomObjectsLink roomObjects;

// Saved respawn point (the save file's checkpointID and roomID).
struct RespawnPoint {
    int checkpointID = 0;
    int roomID = 1;
};
extern RespawnPoint respawnPoint;

// Builds room N; the previous room must already be unloaded. False when the
// map cannot be read: the message has been printed and there is no room.
bool LoadNextTargetRoom(sf::RenderWindow& window, int roomNumber);
void UnloadRoom();

// The view size a room is seen at: the normal 1920 x 1080, shrunk to a
// container smaller than that; rooms 14 and 23 show their whole container.
[[nodiscard]] sf::Vector2f RoomViewSize();

void ResetRoomSwitch();  // LoadGame: transitions and respawn cleared, overlay clear
void StartFade(int fadeState, float duration);
// A quick dip of the screen that clears at once: a death zone has just put
// the hero back. Nothing happens while another fade is running.
void StartReturnFlash();

void CheckTransitionDoors();
void UpdateRoomTransition(float dt, sf::RenderWindow& window);
bool UpdateTransitionWalk(TransitionKind kind, int doorIndex, float dt);
void EnterTargetRoom(sf::RenderWindow& window);
void EndRoomTransition();
void UpdateRespawn(sf::RenderWindow& window, float dt);
void UpdateFadeOverlay(float dt, sf::Vector2f center, sf::Vector2f size);

// A room that failed to load during play: the game scene goes back to the
// main menu at the next safe point of the frame.
extern bool roomLoadFailed;

// Counts the rooms built so far; a change tells the game scene that a new
// room stands (its backgrounds' drift baseline starts afresh).
extern int roomLoadSerial;

}  // namespace world
