#pragma once
// A private asset tree for the room tests: the hand-written fixture maps and
// tilesets copied from tests/world/fixtures, plus pictures made here (a test
// tileset whose 32 x 32 cells each have their own colour, a background).

#include <SFML/Graphics.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "world/Room.hpp"

namespace worldtest {

// One tree per test process: CTest runs the tests of this binary in parallel.
inline std::filesystem::path AssetTree()
{
    return std::filesystem::path(VK_BINARY_DIR) / ("test-world-assets-" + std::to_string(getpid()));
}

inline void RemoveAssetTree()
{
    std::error_code ignored;
    std::filesystem::remove_all(AssetTree(), ignored);
}

// Colour of tileset cell `id` in the generated pictures.
inline sf::Color CellColor(int id) { return sf::Color(static_cast<sf::Uint8>(10 * id + 5), 100, 200, 255); }

inline void MakeTilesetPicture(const std::filesystem::path& path)
{
    constexpr unsigned kColumns = 10;
    constexpr unsigned kRows = 2;
    sf::Image image;
    image.create(kColumns * 32, kRows * 32);
    for (unsigned y = 0; y < image.getSize().y; ++y) {
        for (unsigned x = 0; x < image.getSize().x; ++x) {
            image.setPixel(x, y, CellColor(static_cast<int>((y / 32) * kColumns + x / 32)));
        }
    }
    ASSERT_TRUE(image.saveToFile(path.string()));
}

// Copies the fixtures into a clean tree and points the room module at it.
inline void PrepareAssetTree()
{
    namespace fs = std::filesystem;
    const fs::path root = AssetTree();
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(fs::path(VK_SOURCE_DIR) / "tests/world/fixtures", root, fs::copy_options::recursive);
    fs::create_directories(root / "Assets/Saves/Elevator");
    fs::create_directories(root / "Assets/Maps/RoomBackground");
    for (const char* name : {"Test", "City", "Boss", "Sanctum"}) {
        MakeTilesetPicture(root / "Assets/Maps/Tilesets" / (std::string(name) + ".png"));
    }
    sf::Image sky;
    sky.create(100, 50, sf::Color::Blue);
    ASSERT_TRUE(sky.saveToFile((root / "Assets/Maps/RoomBackground/sky.png").string()));
    world::assetRoot = root.string() + "/";
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file << text;
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace worldtest
