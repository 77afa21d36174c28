// A PNG writer for the content tools: 8-bit RGBA, each row filtered the way
// that packs it best (none, sub or up), zlib at its fastest level. SFML's own
// writer spent four fifths of the background painter's time on its pictures.
// The output depends on the pixels alone, so a rebuild gives the same bytes.
#pragma once

#include <SFML/Graphics/Image.hpp>

#include <string>

namespace worldgen {

bool WritePng(const sf::Image& img, const std::string& path);

}  // namespace worldgen
