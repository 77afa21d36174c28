#pragma once
// Enemy containers: the zones of a room that bound its enemies. Two questions
// every enemy asks about its zone: does a rectangle lie inside it (and how far
// must it move back), and does a point lie inside it. world/Containers asks
// them of the loaded room's containers.

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Transformable.hpp>
#include <SFML/System/Vector2.hpp>


namespace core {

// What ClampToContainer may move. Any other value moves nothing (callers that
// only want the answer pass a null object anyway).
enum class MoveTag : int { SPRITE = 0, RECTANGLE_SHAPE = 2 };

// The correction (dx, dy) that brings r back inside zone. On an axis where the
// object is larger than the zone only the right / bottom edge is enforced, so
// an empty zone at the origin drags everything toward the origin.
sf::Vector2f ContainerCorrection(const sf::FloatRect& r, const sf::FloatRect& zone);

// True when r sticks out of zone on at least one side. With apply set, the
// object (a sprite or a rectangle shape, by tag) is moved by the correction.
bool ClampToZone(sf::Transformable* object, MoveTag tag, const sf::FloatRect& r, bool apply,
                 const sf::FloatRect& zone);

// The windowing library's containment: left <= x < right, top <= y < bottom.
bool IsInZone(sf::Vector2f p, const sf::FloatRect& zone);

}  // namespace core
