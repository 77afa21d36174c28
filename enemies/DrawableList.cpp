/*
 * Draws a trail by switching on each node's variant index and passing the held shape to the
 * target.
 */
#include "enemies/DrawableList.hpp"

namespace enemies {

namespace {

// Must match the order of the variant's alternatives, or std::get throws std::bad_variant_access.
constexpr std::size_t kTagSprite = 0;
constexpr std::size_t kTagCircle = 1;
constexpr std::size_t kTagRectangle = 2;

}  // namespace

void DrawDrawableList(const player::Trail& list, sf::RenderTarget& target)
{
    for (const player::TrailItem& node : list.nodes) {
        switch (node.drawable.index()) {
        case kTagSprite: target.draw(std::get<sf::Sprite>(node.drawable)); break;
        case kTagCircle: target.draw(std::get<sf::CircleShape>(node.drawable)); break;
        case kTagRectangle: target.draw(std::get<sf::RectangleShape>(node.drawable)); break;
        // Any other index, including a valueless variant's, draws nothing.
        default: break;
        }
    }
}

}  // namespace enemies
