// The content tools' PNG writer: whatever the pixels (alpha included, rows
// that favour each filter, odd sizes), SFML's reader must give them back
// exactly, and writing twice must give the same bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Paint.hpp"
#include "Png.hpp"

namespace {

// The folder is shared and never emptied, so tests that may run at the same time need different
// file names.
std::string Scratch(const std::string& name) {
    const auto dir = std::filesystem::path(VK_BINARY_DIR) / "png-writer-tests";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// Noise, flat runs, vertical stripes (an "up" row) and ramps (a "sub" row),
// with every alpha from clear to opaque.
sf::Image Pattern(unsigned w, unsigned h) {
    sf::Image img;
    img.create(w, h, sf::Color(0, 0, 0, 0));
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            // One hash value fills all four channels, from red in the low byte to alpha in the top
            // one.
            const std::uint32_t n = worldgen::Hash(x, y, 7);
            sf::Color c;
            switch (y % 4) {
                case 0: c = sf::Color(n & 255, (n >> 8) & 255, (n >> 16) & 255, (n >> 24) & 255); break;
                case 1: c = sf::Color(40, 80, 120, 255); break;
                // The casts wrap at 256, so the step between neighbours stays constant: red at x =
                // 7 is 259 - 256 = 3. At x = 0 the pixel is clear yet has green 200, which must
                // survive too.
                case 2: c = sf::Color(static_cast<sf::Uint8>(x * 37), 200, static_cast<sf::Uint8>(x), static_cast<sf::Uint8>(x * 5)); break;
                default: c = sf::Color(static_cast<sf::Uint8>(x), static_cast<sf::Uint8>(x * 2), static_cast<sf::Uint8>(255 - x), 128); break;
            }
            img.setPixel(x, y, c);
        }
    return img;
}

// Binary mode keeps the bytes untranslated; a file that cannot be opened reads as an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PngWriter, PixelsComeBackExactlyAtEverySize) {
    // Heights under 4 miss some row kinds: 1 x 1 is a single noise pixel, while 3 x 5 has all
    // four.
    const std::pair<unsigned, unsigned> sizes[] = {{1, 1}, {3, 5}, {64, 64}, {640, 9}, {7, 300}};
    for (const auto& [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        const sf::Image img = Pattern(w, h);
        const std::string path = Scratch("pattern.png");
        ASSERT_TRUE(worldgen::WritePng(img, path));
        sf::Image back;
        ASSERT_TRUE(back.loadFromFile(path));
        // Must stop the test on a mismatch, because getPixel does not check its coordinates.
        ASSERT_EQ(back.getSize(), img.getSize());
        int differing = 0;
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x) differing += back.getPixel(x, y) != img.getPixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}

TEST(PngWriter, SamePixelsGiveTheSameBytes) {
    const sf::Image img = Pattern(97, 41);
    ASSERT_TRUE(worldgen::WritePng(img, Scratch("once.png")));
    ASSERT_TRUE(worldgen::WritePng(img, Scratch("twice.png")));
    const std::string once = Bytes(Scratch("once.png"));
    // Two failed reads would also compare equal.
    EXPECT_FALSE(once.empty());
    EXPECT_EQ(once, Bytes(Scratch("twice.png")));
}

TEST(PngWriter, RefusesAnEmptyPictureAndAnUnwritablePath) {
    EXPECT_FALSE(worldgen::WritePng(sf::Image(), Scratch("empty.png")));
    // Scratch creates only its own folder, not the one inside the name, so the file cannot be
    // opened.
    EXPECT_FALSE(worldgen::WritePng(Pattern(4, 4), Scratch("no-such-folder/x.png")));
}

}  // namespace
