#pragma once
// The enemy-container questions of core/Collision asked of the loaded room's
// containers, found by id.

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Transformable.hpp>
#include <SFML/System/Vector2.hpp>

#include <span>

#include "core/Collision.hpp"

namespace world {

struct EnemyContainer;

// The zone of the first container with this id, in list order; the empty
// rectangle (0, 0, 0, 0) when no container has it.
sf::FloatRect FindContainerZone(std::span<const EnemyContainer> containers, int containerId);

// The same questions against the loaded room's enemy containers.
bool ClampToContainer(sf::Transformable* object, core::MoveTag tag, const sf::FloatRect& r, bool apply,
                      int containerId);
bool IsInContainer(sf::Vector2f p, int containerId);

}  // namespace world
