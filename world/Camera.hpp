#pragma once
#include <SFML/Graphics.hpp>

#include <utility>

#include "core/Tween.hpp"

// The game view. Other modules steer it only through the request fields of
// `camera`, always between two camera updates; the camera never decides by
// itself when to zoom.

namespace world {

enum class CameraMode : int { FOLLOW = 0, FIXED = 1, TRANSITION = 2 };

constexpr float kViewWidth = 1920.f;   // world px, the normal follow size
constexpr float kViewHeight = 1080.f;
constexpr float kAimRaise = 0.14f;     // the hero is shown this fraction of the view height below the centre

struct Camera {
    sf::View view;  // created by LoadGame; the window is set to it at draw step 17
    CameraMode mode = CameraMode::FOLLOW;
    CameraMode nextMode = CameraMode::FOLLOW;  // where a TRANSITION ends

    sf::Vector2f fixedCenter{0.f, 0.f};
    float fixedRotation = 0.f;  // degrees
    sf::Vector2f fixedSize{0.f, 0.f};

    float followRotation = 0.f;  // degrees
    sf::Vector2f followSize{0.f, 0.f};

    bool tweenCenter = false;  // a TRANSITION toward FOLLOW also eases the centre
    core::Tween centerTween;
    core::Tween rotationTween;
    core::Tween sizeTween;
    float transitionDuration = 0.f;  // s
    int centerEasing = 0;
    int sizeEasing = 0;
    int rotationEasing = 0;

    bool shakeEnabled = false;
    int shakeAmplitude = 0;  // px, width of the shake range

    sf::Vector2f panTarget{0.f, 0.f};
    float panDuration = 0.f;  // s per leg
    int panPhase = 0;         // 0 going, 1 holding, 2 coming back
    float holdTimer = 0.f;    // s
    float holdDuration = 0.f;  // s
    core::Tween panTween;
    bool isPanning = false;  // while set the mode step and the shake are skipped
};

// Lives for the whole program, but CleanupGame empties it: a new game scene
// never inherits a zoom, a pan or a shake of the last one.
extern Camera camera;

// Back to a fresh record (FOLLOW, no transition, no pan, no shake).
void ResetCamera();

// The per-frame step, with the hero sprite's position (the middle of its feet).
void UpdateCamera(float dt, sf::Vector2f heroPosition);

// Largest size of the view's current aspect ratio that fits inside `size`.
[[nodiscard]] sf::Vector2f FitViewToSize(sf::Vector2f size);

// One eased step of the view centre toward `target`; true once finished.
bool TweenViewCenter(sf::View& view, float duration, sf::Vector2f target, float dt, core::Tween& tween, int easing);

// Moves a view-sized rectangle into the room's camera container; second is
// true when no move was needed. Without a container it prints
// "Camera container is not set !" and clamps to an empty rectangle at (0, 0).
[[nodiscard]] std::pair<sf::FloatRect, bool> ClampToCameraContainer(sf::FloatRect rect);

// The follow rule (leash, 3 % step, 7 px dead zone; rotation and size 1 % steps).
void FollowTarget(sf::Vector2f target);

// The current mode's target size: followSize in FOLLOW, fixedSize in FIXED,
// the view's own size in TRANSITION (used by the parry zoom and room entry).
[[nodiscard]] sf::Vector2f CurrentTargetSize();

// Requests a zoom toward FOLLOW ending in the given set-up (room 12, respawn).
void RequestFollowTransition(sf::Vector2f size, float rotation, float duration, bool tweenCenter,
                             int centerEasing, int sizeEasing, int rotationEasing);

}  // namespace world
