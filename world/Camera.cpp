/*
 * Moves the one global camera, whose view is changed in place. Each UpdateCamera call derives an
 * aim point from the hero, clamps it to the room's container, and then lets either a running pan
 * or the current mode move the view; a shake is added last. FollowTarget closes the gaps by small
 * steps per call, while transitions and pans use tweens kept in the camera between frames. A
 * transition hands over to nextMode when its size tween ends, and a pan hands over to FOLLOW.
 */
#include "world/Camera.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "world/Room.hpp"

namespace world {

Camera camera;

// Besides the view this clears the mode, any pan, the shake and all tweens, as the whole object is
// replaced.
void ResetCamera() { camera = Camera{}; }

namespace {

constexpr float kLeashLength = 100.f;      // px: the centre never trails the aim point further
// Slightly above the leash length, so that a centre just placed 100 px away does not trip the
// leash again through rounding.
constexpr float kLeashTrigger = 100.01f;   // px
constexpr float kFollowStep = 0.03f;       // of the distance, per frame
constexpr float kDeadZone = 7.f;           // px
constexpr float kSettleDivisor = 100.f;    // rotation and size move 1 % of their gap per frame
constexpr float kSettleSnap = 1.f;         // below this gap they snap
constexpr int kPanEasing = core::EASE_CUBIC_IN_OUT;

sf::FloatRect RectAround(sf::Vector2f center, sf::Vector2f size)
{
    return {center.x - size.x / 2.f, center.y - size.y / 2.f, size.x, size.y};
}

sf::Vector2f CenterOf(const sf::FloatRect& rect) { return {rect.left + rect.width / 2.f, rect.top + rect.height / 2.f}; }

float Length(sf::Vector2f v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Needed after each transition: a centre tween with elapsed at 0 is how the next one knows that it
// has not begun.
void ClearTweens()
{
    camera.centerTween = {};
    camera.rotationTween = {};
    camera.sizeTween = {};
}

void UpdateCameraTransition(float dt, sf::Vector2f aim)
{
    sf::View& view = camera.view;
    sf::Vector2f centerTarget{0.f, 0.f};
    float rotationTarget = 0.f;
    sf::Vector2f sizeTarget{0.f, 0.f};
    if (camera.nextMode == CameraMode::FOLLOW) {
        centerTarget = aim;
        rotationTarget = camera.followRotation;
        sizeTarget = camera.followSize;
        // With tweenCenter set this runs just until the centre tween has started. Without it the
        // tween is never stepped, so the ordinary follow moves the centre during the whole
        // transition.
        if (camera.centerTween.elapsed == 0.f) {
            FollowTarget(aim);
        }
    } else if (camera.nextMode == CameraMode::FIXED) {
        centerTarget = camera.fixedCenter;
        rotationTarget = camera.fixedRotation;
        sizeTarget = camera.fixedSize;
    }

    // centre
    if (camera.tweenCenter || camera.nextMode != CameraMode::FOLLOW) {
        TweenViewCenter(view, camera.transitionDuration, centerTarget, dt, camera.centerTween, camera.centerEasing);
    }

    // rotation
    float rotation = view.getRotation();
    core::StepRotationTween(rotation, rotationTarget, camera.transitionDuration, camera.rotationEasing, dt,
                            camera.rotationTween);
    view.setRotation(rotation);

    // size: this channel alone decides when the transition is over
    sf::Vector2f size = view.getSize();
    const bool done =
        core::StepScaleTween(size, sizeTarget, camera.transitionDuration, camera.sizeEasing, dt, camera.sizeTween)
            .done;
    view.setSize(size);

    // Centre and rotation stop wherever they are. In FOLLOW the remaining gaps are closed by
    // FollowTarget; in FIXED the centre is set outright on the next update.
    if (done) {
        camera.mode = camera.nextMode;
        camera.tweenCenter = false;
        ClearTweens();
    }
}

void UpdatePan(float dt, sf::Vector2f aim)
{
    // Clamped on every frame with the current view size and written back, so the pan heads for a
    // point where the view fits in the container.
    const auto [moved, inside] = ClampToCameraContainer(RectAround(camera.panTarget, camera.view.getSize()));
    if (!inside) {
        camera.panTarget = CenterOf(moved);
    }
    if (camera.panPhase == 0) {
        if (TweenViewCenter(camera.view, camera.panDuration, camera.panTarget, dt, camera.panTween, kPanEasing)) {
            camera.panPhase = 1;
            // The way back shares this tween, so it must be empty before phase 2 starts it from
            // the new centre.
            camera.panTween = {};
        }
    } else if (camera.panPhase == 1) {
        if (camera.holdTimer < camera.holdDuration) {
            camera.holdTimer += dt;
        }
        if (camera.holdTimer >= camera.holdDuration) {
            camera.panPhase = 2;
        }
    } else if (camera.panPhase == 2) {
        // The return heads for this frame's aim, so it still finds the hero if he moved during the
        // pan.
        if (TweenViewCenter(camera.view, camera.panDuration, aim, dt, camera.panTween, kPanEasing)) {
            camera.panTarget = {0.f, 0.f};
            camera.panDuration = 0.f;
            camera.panPhase = 0;
            camera.holdTimer = 0.f;
            camera.holdDuration = 0.f;
            camera.panTween = {};
            camera.isPanning = false;
            // Whatever mode was active before the pan, FOLLOW comes after it.
            camera.mode = CameraMode::FOLLOW;
        }
    }
}

}  // namespace

// Gives the largest size with the view's proportions that fits inside the given one, without
// applying it. A 1920x1080 view and 960x1080 give factors 0.5 and 1, hence 960x540. A zero view
// axis gives a zero size.
sf::Vector2f FitViewToSize(sf::Vector2f size)
{
    const sf::Vector2f view = camera.view.getSize();
    const float kx = view.x != 0.f ? size.x / view.x : 0.f;
    const float ky = view.y != 0.f ? size.y / view.y : 0.f;
    return view * std::min(kx, ky);
}

bool TweenViewCenter(sf::View& view, float duration, sf::Vector2f target, float dt, core::Tween& tween, int easing)
{
    sf::Vector2f center = view.getCenter();
    // a view already centred on its target ends the tween there
    if (center == target) {
        if (!tween.isStarted) {
            core::BeginTween(tween, duration, easing);
            tween.startPosition = center;
        }
        tween.elapsed = tween.duration;
    }
    const bool done = core::StepPositionTween(center, target, duration, easing, dt, tween).done;
    view.setCenter(center);
    return done;
}

// With a box from 0 to 1000, a rect at 900 of width 200 ends at 1100 and is moved by -100 to 800.
// The flag is true when nothing had to move. Without a container the box is empty at the origin,
// and a rect reaching past 0 is pulled back to end there.
std::pair<sf::FloatRect, bool> ClampToCameraContainer(sf::FloatRect rect)
{
    sf::FloatRect box{0.f, 0.f, 0.f, 0.f};
    if (room && room->cameraContainer) {
        box = room->cameraContainer->getGlobalBounds();
    } else {
        std::printf("Camera container is not set !\n");
    }
    const float boxRight = box.left + box.width;
    const float boxBottom = box.top + box.height;
    const float rectRight = rect.left + rect.width;
    const float rectBottom = rect.top + rect.height;
    float dx = 0.f;
    float dy = 0.f;
    // A container narrower than the view pins only its right edge, one lower
    // than the view only its bottom edge.
    if (box.width >= rect.width && box.left > rect.left) {
        dx += box.left - rect.left;
    }
    if (rectRight > boxRight) {
        dx += boxRight - rectRight;
    }
    if (box.height >= rect.height && box.top > rect.top) {
        dy += box.top - rect.top;
    }
    if (rectBottom > boxBottom) {
        dy += boxBottom - rectBottom;
    }
    rect.left += dx;
    rect.top += dy;
    return {rect, dx == 0.f && dy == 0.f};
}

void FollowTarget(sf::Vector2f target)
{
    sf::View& view = camera.view;

    // centre: leash, then a 3 % step, then a dead zone
    sf::Vector2f c = view.getCenter();
    const sf::Vector2f away = c - target;
    const float d = Length(away);
    if (d > kLeashTrigger) {
        // Puts the centre on the same line at 100 px: from (250, 0) with the target at the origin
        // it goes to (100, 0). The centre tween is dropped because its starting point no longer
        // holds.
        c = target + away * (kLeashLength / d);
        camera.centerTween = {};
    } else if (d > kDeadZone) {
        // Both axes get the full step: an offset of (30, 40) is 50 px long, so x and y each move
        // by 1.5. An axis with less than that left lands on the target.
        const float s = kFollowStep * d;
        auto axis = [s](float from, float to) {
            if (std::fabs(to - from) < s) {
                return to;
            }
            return to > from ? from + s : from - s;
        };
        c = {axis(c.x, target.x), axis(c.y, target.y)};
    }
    view.setCenter(c);

    // rotation
    const float r = view.getRotation();
    const float rotationGap = std::fabs(camera.followRotation - r);
    const float rotationStep = rotationGap / kSettleDivisor;
    if (rotationStep == 0.f) {
        view.setRotation(camera.followRotation);
    } else {
        float t = camera.followRotation;
        // Takes the short way round. From 350 to 10 degrees the raw gap is 340, so the step is
        // 3.4; the target becomes 370 and the view turns forward through 0.
        if (std::fabs(t - r) > core::kHalfTurn) {
            t = t > r ? t - core::kFullTurn : t + core::kFullTurn;
        }
        if (std::fabs(t - r) < rotationStep) {
            view.setRotation(t);
        } else {
            view.rotate(t > r ? rotationStep : -rotationStep);
        }
    }
    if (rotationGap < kSettleSnap) {
        view.setRotation(camera.followRotation);
    }

    // size, along the straight line so both axes arrive together
    const sf::Vector2f size = view.getSize();
    // The width alone sets the pace: from 1920 to 960 the step is 9.6 along the diagonal. If the
    // widths already match, the height is set at once.
    const float sizeGap = std::fabs(size.x - camera.followSize.x);
    const float sizeStep = sizeGap / kSettleDivisor;
    if (sizeStep == 0.f) {
        view.setSize(camera.followSize);
    } else {
        const sf::Vector2f v = camera.followSize - size;
        const float l = Length(v);
        if (sizeStep <= l) {
            view.setSize(size + v / l * sizeStep);
        }
    }
    if (sizeGap < kSettleSnap) {
        view.setSize(camera.followSize);
    }
}

void UpdateCamera(float dt, sf::Vector2f heroPosition)
{
    // aim a little above the hero
    sf::Vector2f aim{heroPosition.x, heroPosition.y - kAimRaise * camera.view.getSize().y};

    // container
    const auto [moved, inside] = ClampToCameraContainer(RectAround(aim, camera.view.getSize()));
    if (!inside) {
        aim = CenterOf(moved);
    }

    // A pan replaces both the mode step and the shake for this frame.
    if (camera.isPanning) {
        UpdatePan(dt, aim);
        return;
    }

    // mode step
    switch (camera.mode) {
    case CameraMode::FOLLOW:
        FollowTarget(aim);
        break;
    case CameraMode::FIXED:
        camera.view.setCenter(camera.fixedCenter);
        break;
    case CameraMode::TRANSITION:
        UpdateCameraTransition(dt, aim);
        break;
    }

    // shake
    if (camera.shakeEnabled && camera.shakeAmplitude > 0) {
        const int a = camera.shakeAmplitude;
        const int h = a / 2;
        const sf::Vector2f base = camera.mode == CameraMode::FOLLOW ? camera.view.getCenter() : aim;
        // An amplitude of 10 gives whole offsets from -5 to 4. The test for a positive amplitude
        // also keeps the remainder from dividing by zero.
        const int offsetX = std::rand() % a - h;
        const int offsetY = std::rand() % a - h;
        camera.view.setCenter(base.x + static_cast<float>(offsetX), base.y + static_cast<float>(offsetY));
    }
}

sf::Vector2f CurrentTargetSize()
{
    switch (camera.mode) {
    case CameraMode::FOLLOW:
        return camera.followSize;
    case CameraMode::FIXED:
        return camera.fixedSize;
    default:
        // During a transition this is the size reached so far, not the one being approached.
        return camera.view.getSize();
    }
}

void RequestFollowTransition(sf::Vector2f size, float rotation, float duration, bool tweenCenter, int centerEasing,
                             int sizeEasing, int rotationEasing)
{
    // Nothing moves until the next UpdateCamera. If a pan is running it goes first and ends in
    // FOLLOW, so these targets are then approached by FollowTarget's small steps instead of the
    // tweens.
    camera.followSize = size;
    camera.followRotation = rotation;
    camera.transitionDuration = duration;
    camera.tweenCenter = tweenCenter;
    camera.centerEasing = centerEasing;
    camera.sizeEasing = sizeEasing;
    camera.rotationEasing = rotationEasing;
    camera.mode = CameraMode::TRANSITION;
    camera.nextMode = CameraMode::FOLLOW;
}

}  // namespace world
