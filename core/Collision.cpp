#include "core/Collision.hpp"

namespace core {

sf::Vector2f ContainerCorrection(const sf::FloatRect& r, const sf::FloatRect& zone)
{
    sf::Vector2f d(0.f, 0.f);

    // The left / top edge only counts when the object fits on that axis; the
    // right / bottom edge always counts and is added on top.
    if (zone.width >= r.width && zone.left > r.left)
        d.x = zone.left - r.left;
    if (r.left + r.width > zone.left + zone.width)
        d.x += (zone.left + zone.width) - (r.left + r.width);

    if (zone.height >= r.height && zone.top > r.top)
        d.y = zone.top - r.top;
    if (r.top + r.height > zone.top + zone.height)
        d.y += (zone.top + zone.height) - (r.top + r.height);

    return d;
}

bool ClampToZone(sf::Transformable* object, MoveTag tag, const sf::FloatRect& r, bool apply,
                 const sf::FloatRect& zone)
{
    const sf::Vector2f d = ContainerCorrection(r, zone);
    const bool movable = tag == MoveTag::SPRITE || tag == MoveTag::RECTANGLE_SHAPE;
    if (apply && movable && object != nullptr)
        object->move(d);
    return d.x != 0.f || d.y != 0.f;
}

bool IsInZone(sf::Vector2f p, const sf::FloatRect& zone)
{
    return zone.contains(p);
}

}  // namespace core
