/*
 * Looks up an enemy container's rectangle in the loaded room by id and hands it to the clamp and
 * inside tests of core/Collision as their zone.
 */
#include "world/Containers.hpp"

#include "world/Room.hpp"

namespace world {

sf::FloatRect FindContainerZone(std::span<const EnemyContainer> containers, int containerId)
{
    for (const EnemyContainer& container : containers) {
        if (container.id == containerId)
            return container.shape.getGlobalBounds();
    }
    return sf::FloatRect(0.f, 0.f, 0.f, 0.f);
}

namespace {

sf::FloatRect RoomContainerZone(int containerId)
{
    // Without a loaded room the answer is the same empty rectangle as for an unknown id.
    if (!room)
        return sf::FloatRect(0.f, 0.f, 0.f, 0.f);
    return FindContainerZone(room->enemyContainers, containerId);
}

}  // namespace

bool ClampToContainer(sf::Transformable* object, core::MoveTag tag, const sf::FloatRect& r, bool apply,
                      int containerId)
{
    return core::ClampToZone(object, tag, r, apply, RoomContainerZone(containerId));
}

bool IsInContainer(sf::Vector2f p, int containerId)
{
    return core::IsInZone(p, RoomContainerZone(containerId));
}

}  // namespace world
