/*
 * Checks the lookup from key code to display name: chosen entries and the fallback, agreement with
 * SFML's key numbering, and the length of the longest name.
 */
#include "core/KeyNames.hpp"

#include <SFML/Window/Keyboard.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct NameCase {
    int code;
    const char* name;
};

TEST(KeyNames, NamesOfTheTable) {
    // Code -1 has a name of its own, while codes past either end, such as -2 and 101, give a
    // single space. The names with escapes are one byte each, and the comparison is byte for byte.
    const NameCase cases[] = {
        {-1, "Unknown"}, {0, "A"}, {25, "Z"}, {26, "\xE0"}, {27, "&"}, {28, "\xE9"}, {29, "\""}, {33, "\xE8"},
        {35, "\xE7"}, {36, "Escape"}, {40, "L Windows"}, {44, "R Windows"}, {53, "\\"}, {56, "-"},
        {57, "Space"}, {58, "Enter"}, {59, "Return"}, {61, "Page Up"}, {62, "Page Down"}, {67, "Add"},
        {68, "-"}, {70, "/"}, {71, "Left"}, {74, "Down"}, {75, "Num 0"}, {84, "Num 9"}, {85, "F1"},
        {95, "F11"}, {99, "F15"}, {100, "Pause"}, {101, " "}, {-2, " "}, {100000, " "}, {-100000, " "},
    };
    for (const NameCase& c : cases) EXPECT_STREQ(core::GetKeyName(c.code), c.name) << "code " << c.code;
}

TEST(KeyNames, CodesFollowSfmlNumbering) {
    // the table is indexed by the windowing library's codes; a shift would
    // put every later name on the wrong key
    EXPECT_STREQ(core::GetKeyName(sf::Keyboard::LShift), "L Shift");
    EXPECT_STREQ(core::GetKeyName(sf::Keyboard::Tab), "Tab");
    EXPECT_STREQ(core::GetKeyName(sf::Keyboard::Home), "Home");
    EXPECT_STREQ(core::GetKeyName(sf::Keyboard::Numpad5), "Num 5");
    EXPECT_STREQ(core::GetKeyName(sf::Keyboard::Pause), "Pause");
}

TEST(KeyNames, EveryNameFitsTheButtonBuffer) {
    std::size_t longest = 0;
    // Runs a little past both ends of the table, so the fallback is also held to being non-null
    // and non-empty.
    for (int code = -3; code <= 103; ++code) {
        const char* name = core::GetKeyName(code);
        ASSERT_NE(name, nullptr);
        EXPECT_GT(std::strlen(name), 0u) << code;
        longest = std::max(longest, std::strlen(name));
    }
    // Equality works both ways: a longer name fails, and so does a constant larger than needed.
    EXPECT_EQ(longest, static_cast<std::size_t>(core::kLongestKeyName));
}

}  // namespace
