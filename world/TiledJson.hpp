#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Our own reader of the published Tiled JSON format (maps and external
// tilesets), limited to the fields the room loader uses. Layers, objects and
// properties keep their file order.

namespace world::tiled {

enum class PropertyType { INT, FLOAT, BOOL, STRING, OTHER };

struct Property {
    std::string name;
    PropertyType type = PropertyType::OTHER;
    long long intValue = 0;  // ints, bools (0/1) and floats (truncated)
    std::string stringValue;

    // As the loader reads a "first property": ints and bools by value, floats
    // truncated, texts and anything else 0.
    [[nodiscard]] int AsInt() const;
};

struct Object {
    std::string name;
    bool point = false;
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;  // map px
    std::vector<Property> properties;
};

struct Layer {
    std::string name;
    bool hasData = false;
    std::vector<std::uint32_t> data;  // row-major tile numbers, width x height
    int width = 0, height = 0;
    std::vector<Object> objects;
    std::vector<Layer> layers;  // children of a group
    std::vector<Property> properties;
    bool hasImage = false;
    std::string image;
    float offsetx = 0.f, offsety = 0.f;
    float parallaxx = 1.f, parallaxy = 1.f;  // the editor leaves out the default 1
};

struct Map {
    int width = 0, height = 0;
    std::vector<Layer> layers;
    std::vector<Property> properties;
};

struct AnimationFrame {
    int tileid = 0;
    int duration = 0;  // ms
};

struct TilesetTile {
    int id = 0;
    bool hasObjectGroup = false;
    std::vector<Object> objects;
    std::vector<AnimationFrame> animation;
};

struct Tileset {
    std::vector<TilesetTile> tiles;
};

// Either the parsed file or one line that names the file and the fault.
template <typename T>
struct Result {
    std::optional<T> value;
    std::string error;
};

// Missing files give the lines "Unable to find map file." and
// "Unable to find external tileset file.".
[[nodiscard]] Result<Map> LoadMap(const std::string& path);
[[nodiscard]] Result<Tileset> LoadTileset(const std::string& path);
// The same from text already in memory (`name` only labels messages).
[[nodiscard]] Result<Map> ParseMap(const std::string& text, const std::string& name);
[[nodiscard]] Result<Tileset> ParseTileset(const std::string& text, const std::string& name);

// Lookups in file order; nullptr when absent.
[[nodiscard]] const Property* FindProperty(const std::vector<Property>& properties, const std::string& name);
// A named property as an int, `fallback` when absent.
[[nodiscard]] int IntProperty(const std::vector<Property>& properties, const std::string& name, int fallback = 0);
// A named property as text ("" when absent or not a text).
[[nodiscard]] std::string StringProperty(const std::vector<Property>& properties, const std::string& name);
// The first property in file order as an int; 0 without any.
[[nodiscard]] int FirstPropertyInt(const std::vector<Property>& properties);

}  // namespace world::tiled
