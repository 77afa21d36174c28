#include "world/TiledJson.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace world::tiled {

namespace {

using nlohmann::json;

// Thrown inside the reader only; turned into the one-line message.
struct FormatError {
    std::string what;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what)
{
    throw FormatError{where.empty() ? what : where + ": " + what};
}

const json* Member(const json& node, const char* key)
{
    if (!node.is_object()) {
        return nullptr;
    }
    const auto it = node.find(key);
    return it == node.end() ? nullptr : &*it;
}

bool IsNumber(const json& value) { return value.is_number(); }

int RequireInt(const json& node, const char* key, const std::string& where)
{
    const json* value = Member(node, key);
    if (value == nullptr) {
        Fail(where, std::string("lacks \"") + key + "\"");
    }
    if (!IsNumber(*value)) {
        Fail(where, std::string("\"") + key + "\" is not a number");
    }
    const double number = value->get<double>();
    if (!std::isfinite(number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max()) {
        Fail(where, std::string("\"") + key + "\" is out of range");
    }
    return static_cast<int>(number);
}

float OptionalFloat(const json& node, const char* key, float fallback, const std::string& where)
{
    const json* value = Member(node, key);
    if (value == nullptr || value->is_null()) {
        return fallback;
    }
    if (!IsNumber(*value)) {
        Fail(where, std::string("\"") + key + "\" is not a number");
    }
    const double number = value->get<double>();
    if (!std::isfinite(number) || std::fabs(number) > 1e9) {
        Fail(where, std::string("\"") + key + "\" is out of range");
    }
    return static_cast<float>(number);
}

std::string OptionalString(const json& node, const char* key, const std::string& where)
{
    const json* value = Member(node, key);
    if (value == nullptr || value->is_null()) {
        return {};
    }
    if (!value->is_string()) {
        Fail(where, std::string("\"") + key + "\" is not a text");
    }
    return value->get<std::string>();
}

bool OptionalBool(const json& node, const char* key, const std::string& where)
{
    const json* value = Member(node, key);
    if (value == nullptr || value->is_null()) {
        return false;
    }
    if (!value->is_boolean()) {
        Fail(where, std::string("\"") + key + "\" is not true or false");
    }
    return value->get<bool>();
}

const json* OptionalArray(const json& node, const char* key, const std::string& where)
{
    const json* value = Member(node, key);
    if (value == nullptr || value->is_null()) {
        return nullptr;
    }
    if (!value->is_array()) {
        Fail(where, std::string("\"") + key + "\" is not a list");
    }
    return value;
}

std::vector<Property> ReadProperties(const json& node, const std::string& where)
{
    std::vector<Property> properties;
    const json* list = OptionalArray(node, "properties", where);
    if (list == nullptr) {
        return properties;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        const std::string here = where + " property " + std::to_string(i + 1);
        if (!entry.is_object()) {
            Fail(here, "is not an object");
        }
        Property property;
        property.name = OptionalString(entry, "name", here);
        const std::string type = OptionalString(entry, "type", here);
        const json* value = Member(entry, "value");
        if (value == nullptr || value->is_null()) {
            property.type = PropertyType::OTHER;
        } else if (value->is_boolean()) {
            property.type = PropertyType::BOOL;
            property.intValue = value->get<bool>() ? 1 : 0;
        } else if (value->is_number_integer()) {
            property.type = PropertyType::INT;
            property.intValue = value->is_number_unsigned()
                                    ? static_cast<long long>(std::min<std::uint64_t>(
                                          value->get<std::uint64_t>(), std::numeric_limits<int>::max()))
                                    : value->get<long long>();
        } else if (value->is_number()) {
            property.type = PropertyType::FLOAT;
            const double number = value->get<double>();
            property.intValue = std::isfinite(number) && std::fabs(number) < 2e9 ? static_cast<long long>(number) : 0;
        } else if (value->is_string()) {
            property.type = PropertyType::STRING;
            property.stringValue = value->get<std::string>();
        } else {
            property.type = PropertyType::OTHER;  // class members and the like: read as 0
        }
        (void)type;
        properties.push_back(std::move(property));
    }
    return properties;
}

Object ReadObject(const json& node, const std::string& where)
{
    if (!node.is_object()) {
        Fail(where, "is not an object");
    }
    Object object;
    object.name = OptionalString(node, "name", where);
    object.point = OptionalBool(node, "point", where);
    object.x = OptionalFloat(node, "x", 0.f, where);
    object.y = OptionalFloat(node, "y", 0.f, where);
    // Objects without sizes (points, or a careless tool) are 0 x 0.
    object.width = OptionalFloat(node, "width", 0.f, where);
    object.height = OptionalFloat(node, "height", 0.f, where);
    object.properties = ReadProperties(node, where);
    return object;
}

std::vector<Object> ReadObjects(const json& list, const std::string& where)
{
    std::vector<Object> objects;
    objects.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        objects.push_back(ReadObject(list[i], where + " object " + std::to_string(i + 1)));
    }
    return objects;
}

constexpr int kMaxLayerDepth = 32;    // groups nested deeper than this are refused
constexpr long long kMaxMapCells = 16'000'000;  // tiles per layer
constexpr int kMaxMapSide = 65'536;             // tiles; keeps the world's pixel sizes in range

Layer ReadLayer(const json& node, const std::string& where, int depth)
{
    if (!node.is_object()) {
        Fail(where, "is not an object");
    }
    if (depth > kMaxLayerDepth) {
        Fail(where, "groups are nested too deeply");
    }
    Layer layer;
    const json* name = Member(node, "name");
    if (name == nullptr) {
        Fail(where, "lacks \"name\"");
    }
    if (!name->is_string()) {
        Fail(where, "\"name\" is not a text");
    }
    layer.name = name->get<std::string>();
    const std::string here = where + " \"" + layer.name + "\"";
    layer.properties = ReadProperties(node, here);

    if (const json* data = Member(node, "data"); data != nullptr && !data->is_null()) {
        if (data->is_string()) {
            Fail(here, "encoded tile data is not supported (save the map with CSV tile data)");
        }
        if (!data->is_array()) {
            Fail(here, "\"data\" is not a list");
        }
        layer.hasData = true;
        layer.width = RequireInt(node, "width", here);
        layer.height = RequireInt(node, "height", here);
        if (layer.width < 0 || layer.height < 0 ||
            static_cast<long long>(layer.width) * layer.height > kMaxMapCells) {
            Fail(here, "has an impossible size " + std::to_string(layer.width) + " x " + std::to_string(layer.height));
        }
        const std::size_t expected = static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);
        if (data->size() != expected) {
            Fail(here, "holds " + std::to_string(data->size()) + " tile numbers instead of " +
                           std::to_string(layer.width) + " x " + std::to_string(layer.height));
        }
        layer.data.reserve(expected);
        for (const json& cell : *data) {
            if (!cell.is_number_integer() || cell.get<long long>() < 0 ||
                cell.get<long long>() > std::numeric_limits<std::uint32_t>::max()) {
                Fail(here, "holds a tile number that is not a whole number from 0 to 4294967295");
            }
            layer.data.push_back(static_cast<std::uint32_t>(cell.get<long long>()));
        }
    }
    if (const json* objects = OptionalArray(node, "objects", here); objects != nullptr) {
        layer.objects = ReadObjects(*objects, here);
    }
    if (const json* children = OptionalArray(node, "layers", here); children != nullptr) {
        layer.layers.reserve(children->size());
        for (std::size_t i = 0; i < children->size(); ++i) {
            layer.layers.push_back(ReadLayer((*children)[i], here + " > layer " + std::to_string(i + 1), depth + 1));
        }
    }
    if (const json* image = Member(node, "image"); image != nullptr && !image->is_null()) {
        if (!image->is_string()) {
            Fail(here, "\"image\" is not a text");
        }
        layer.image = image->get<std::string>();
        layer.hasImage = !layer.image.empty();
    }
    layer.offsetx = OptionalFloat(node, "offsetx", 0.f, here);
    layer.offsety = OptionalFloat(node, "offsety", 0.f, here);
    layer.parallaxx = OptionalFloat(node, "parallaxx", 1.f, here);
    layer.parallaxy = OptionalFloat(node, "parallaxy", 1.f, here);
    return layer;
}

template <typename T, typename Reader>
Result<T> ParseWith(const std::string& text, const std::string& name, Reader reader)
{
    Result<T> result;
    json root;
    // Every exception the JSON library can throw stops here: a number beyond a
    // double ("1e400") is an out_of_range, not a parse_error, and used to end
    // the game through std::terminate.
    try {
        root = json::parse(text);
    } catch (const json::exception& error) {
        result.error = name + ": not valid JSON (" + error.what() + ")";
        return result;
    } catch (const std::exception& error) {  // bad_alloc, length_error
        result.error = name + ": cannot be read (" + error.what() + ")";
        return result;
    }
    if (!root.is_object()) {
        result.error = name + ": not a Tiled JSON object";
        return result;
    }
    try {
        result.value = reader(root);
    } catch (const FormatError& error) {
        result.error = name + ": " + error.what;
    } catch (const json::exception& error) {
        result.error = name + ": " + error.what();
    } catch (const std::exception& error) {
        result.error = name + ": " + error.what();
    }
    return result;
}

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

}  // namespace

int Property::AsInt() const
{
    switch (type) {
    case PropertyType::INT:
    case PropertyType::BOOL:
    case PropertyType::FLOAT:
        if (intValue > std::numeric_limits<int>::max()) {
            return std::numeric_limits<int>::max();
        }
        if (intValue < std::numeric_limits<int>::min()) {
            return std::numeric_limits<int>::min();
        }
        return static_cast<int>(intValue);
    default:
        return 0;
    }
}

Result<Map> ParseMap(const std::string& text, const std::string& name)
{
    return ParseWith<Map>(text, name, [](const json& root) {
        Map map;
        map.width = RequireInt(root, "width", "map");
        map.height = RequireInt(root, "height", "map");
        if (map.width < 0 || map.height < 0 || map.width > kMaxMapSide || map.height > kMaxMapSide) {
            Fail("map", "has an impossible size " + std::to_string(map.width) + " x " + std::to_string(map.height));
        }
        map.properties = ReadProperties(root, "map");
        const json* layers = Member(root, "layers");
        if (layers == nullptr) {
            Fail("map", "lacks \"layers\"");
        }
        if (!layers->is_array()) {
            Fail("map", "\"layers\" is not a list");
        }
        map.layers.reserve(layers->size());
        for (std::size_t i = 0; i < layers->size(); ++i) {
            map.layers.push_back(ReadLayer((*layers)[i], "layer " + std::to_string(i + 1), 0));
        }
        return map;
    });
}

Result<Tileset> ParseTileset(const std::string& text, const std::string& name)
{
    return ParseWith<Tileset>(text, name, [](const json& root) {
        Tileset tileset;
        const json* tiles = OptionalArray(root, "tiles", "tileset");
        if (tiles == nullptr) {
            return tileset;
        }
        for (std::size_t i = 0; i < tiles->size(); ++i) {
            const json& node = (*tiles)[i];
            const std::string where = "tile entry " + std::to_string(i + 1);
            if (!node.is_object()) {
                Fail(where, "is not an object");
            }
            TilesetTile tile;
            tile.id = RequireInt(node, "id", where);
            if (const json* group = Member(node, "objectgroup"); group != nullptr && !group->is_null()) {
                if (!group->is_object()) {
                    Fail(where, "\"objectgroup\" is not an object");
                }
                tile.hasObjectGroup = true;
                if (const json* objects = OptionalArray(*group, "objects", where); objects != nullptr) {
                    tile.objects = ReadObjects(*objects, where);
                }
            }
            if (const json* frames = OptionalArray(node, "animation", where); frames != nullptr) {
                for (std::size_t k = 0; k < frames->size(); ++k) {
                    const std::string here = where + " frame " + std::to_string(k + 1);
                    if (!(*frames)[k].is_object()) {
                        Fail(here, "is not an object");
                    }
                    tile.animation.push_back(
                        {RequireInt((*frames)[k], "tileid", here), RequireInt((*frames)[k], "duration", here)});
                }
            }
            tileset.tiles.push_back(std::move(tile));
        }
        return tileset;
    });
}

Result<Map> LoadMap(const std::string& path)
{
    const auto text = ReadWholeFile(path);
    if (!text) {
        return {std::nullopt, "Unable to find map file."};
    }
    return ParseMap(*text, path);
}

Result<Tileset> LoadTileset(const std::string& path)
{
    const auto text = ReadWholeFile(path);
    if (!text) {
        return {std::nullopt, "Unable to find external tileset file."};
    }
    return ParseTileset(*text, path);
}

const Property* FindProperty(const std::vector<Property>& properties, const std::string& name)
{
    for (const Property& property : properties) {
        if (property.name == name) {
            return &property;
        }
    }
    return nullptr;
}

int IntProperty(const std::vector<Property>& properties, const std::string& name, int fallback)
{
    const Property* property = FindProperty(properties, name);
    return property == nullptr ? fallback : property->AsInt();
}

std::string StringProperty(const std::vector<Property>& properties, const std::string& name)
{
    const Property* property = FindProperty(properties, name);
    if (property == nullptr || property->type != PropertyType::STRING) {
        return {};
    }
    return property->stringValue;
}

int FirstPropertyInt(const std::vector<Property>& properties)
{
    return properties.empty() ? 0 : properties.front().AsInt();
}

}  // namespace world::tiled
