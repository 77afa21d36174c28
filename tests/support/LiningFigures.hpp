#pragma once
// Whether a font's digits are lining figures: every digit from 0 to 9 stands
// on the baseline and reaches about the height of a capital. Old-style
// figures fail it: their 0, 1 and 2 stop at the x-height, 3 to 9 hang below.
#include <SFML/Graphics/Font.hpp>

#include <gtest/gtest.h>

namespace vktest {

inline void ExpectLiningFigures(const sf::Font& font, const char* who)
{
    constexpr unsigned kSize = 100;                 // px, large enough for whole-pixel bounds
    constexpr float kHeightTolerance = 0.12f;        // of the capital's height
    constexpr float kBaselineTolerance = 0.04f;      // of the size, for round digits' overshoot
    const sf::FloatRect capital = font.getGlyph('H', kSize, false).bounds;  // top < 0: above the baseline
    ASSERT_GT(capital.height, 0.f) << who << ": the font has no H";
    for (char digit = '0'; digit <= '9'; ++digit) {
        const sf::FloatRect g = font.getGlyph(static_cast<sf::Uint32>(digit), kSize, false).bounds;
        EXPECT_NEAR(g.height, capital.height, kHeightTolerance * capital.height)
            << who << ": '" << digit << "' is not as tall as a capital";
        EXPECT_NEAR(g.top + g.height, 0.f, kBaselineTolerance * static_cast<float>(kSize))
            << who << ": '" << digit << "' does not stand on the baseline";
    }
}

}  // namespace vktest
