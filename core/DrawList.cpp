/*
 * Records sprites and texts as pointers for drawing and, in step, as a flat run of 64-bit numbers
 * for comparing. Each Add appends one item and its record, so the order of calls shapes both the
 * picture and the fingerprint. DrawTo replays the pointers and reads each drawable as it is then,
 * so changing one after its Add makes the fingerprint stale.
 */
#include "core/DrawList.hpp"

#include <bit>

namespace core {

namespace {

// Opens each record, so a sprite's numbers are not taken for a text's.
enum class Kind : std::uint64_t { SPRITE = 1, TEXT = 2 };

// The six entries of a 2D transform in SFML's 4 x 4 matrix (column-major).
constexpr int kTransformEntries[] = {0, 1, 4, 5, 12, 13};

std::uint64_t Address(const void* pointer) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer)); }

}  // namespace

// Compares bits, not values: 0 and -0 count as different, which at worst reports a change that
// cannot be seen.
void DrawList::AddFloat(float value) { fingerprint_.push_back(std::bit_cast<std::uint32_t>(value)); }

void DrawList::AddTransform(const sf::Transform& transform)
{
    const float* matrix = transform.getMatrix();
    for (int entry : kTransformEntries) AddFloat(matrix[entry]);
}

void DrawList::Add(const sf::Sprite& sprite)
{
    items_.push_back(&sprite);
    fingerprint_.push_back(static_cast<std::uint64_t>(Kind::SPRITE));
    const sf::Texture* texture = sprite.getTexture();
    fingerprint_.push_back(Address(texture));
    // Without a texture the record holds just the null address, as there is no size or flag to ask
    // for.
    if (texture != nullptr) {
        fingerprint_.push_back(texture->getNativeHandle());
        fingerprint_.push_back((static_cast<std::uint64_t>(texture->getSize().x) << 32) | texture->getSize().y);
        // Smooth is bit 0 and repeated is bit 1, so a texture with both gives 3.
        fingerprint_.push_back(static_cast<std::uint64_t>(texture->isSmooth()) | (texture->isRepeated() ? 2u : 0u));
    }
    const sf::IntRect rect = sprite.getTextureRect();
    // Going through uint32 first keeps a negative top in the low half; widened directly, -1 would
    // set the upper 32 bits too and hide left.
    fingerprint_.push_back((static_cast<std::uint64_t>(static_cast<std::uint32_t>(rect.left)) << 32) |
                           static_cast<std::uint32_t>(rect.top));
    fingerprint_.push_back((static_cast<std::uint64_t>(static_cast<std::uint32_t>(rect.width)) << 32) |
                           static_cast<std::uint32_t>(rect.height));
    fingerprint_.push_back(sprite.getColor().toInteger());
    AddTransform(sprite.getTransform());
}

void DrawList::Add(const sf::Text& text)
{
    items_.push_back(&text);
    fingerprint_.push_back(static_cast<std::uint64_t>(Kind::TEXT));
    fingerprint_.push_back(Address(text.getFont()));
    fingerprint_.push_back((static_cast<std::uint64_t>(text.getCharacterSize()) << 32) | text.getStyle());
    fingerprint_.push_back((static_cast<std::uint64_t>(text.getFillColor().toInteger()) << 32) |
                           text.getOutlineColor().toInteger());
    AddFloat(text.getOutlineThickness());
    AddFloat(text.getLetterSpacing());
    AddFloat(text.getLineSpacing());
    AddTransform(text.getTransform());
    const sf::String& string = text.getString();
    // The length goes first and marks where the characters end and the next record starts.
    fingerprint_.push_back(string.getSize());
    for (sf::Uint32 character : string) fingerprint_.push_back(character);
}

void DrawList::Clear()
{
    // Both lists are emptied together, since the fingerprint has to describe exactly the items
    // held.
    items_.clear();
    fingerprint_.clear();
}

void DrawList::DrawTo(sf::RenderTarget& target) const
{
    for (const sf::Drawable* item : items_) target.draw(*item);
}

}  // namespace core
