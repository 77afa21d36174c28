#pragma once
// A canvas's drawing, written down before it is drawn: what is drawn, in
// order, and a fingerprint of everything that decides how each thing looks
// (texture, rectangle, colours, text, font, transform). Two lists with the
// same fingerprint draw the same pixels, so a canvas whose list did not
// change since its last drawing can be shown as it is.
//
// The list keeps pointers: the drawables must outlive it (it is rebuilt
// every frame). A texture replaced by another one of the same size at the
// same address, with the same GL name, cannot be told apart: owners that
// reload their pictures say so to the canvas instead.
#include <SFML/Graphics.hpp>

#include <cstdint>
#include <vector>

namespace core {

class DrawList {
public:
    void Add(const sf::Sprite& sprite);
    void Add(const sf::Text& text);
    void Clear();
    void DrawTo(sf::RenderTarget& target) const;
    [[nodiscard]] bool IsEmpty() const { return items_.empty(); }
    [[nodiscard]] const std::vector<std::uint64_t>& Fingerprint() const { return fingerprint_; }

private:
    void AddTransform(const sf::Transform& transform);
    void AddFloat(float value);
    std::vector<const sf::Drawable*> items_;
    std::vector<std::uint64_t> fingerprint_;
};

}  // namespace core
