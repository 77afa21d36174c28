#pragma once
// Drawing a list of tagged drawables (the afterimage lists the Goddess keeps):
// each node's tag says what it holds, 0 a sprite, 1 a circle shape, 2 a
// rectangle shape; the nodes are drawn in list order, oldest first.

#include <SFML/Graphics.hpp>

#include "player/Trail.hpp"

namespace enemies {

void DrawDrawableList(const player::Trail& list, sf::RenderTarget& target);

}  // namespace enemies
