/*
 * Turns the JSON text of a Tiled map or external tileset into the plain structs the header
 * declares. A load function reads the file into a string and passes it to the matching parse
 * function, which gives ParseWith a reader that walks the root object down through layers, objects
 * and properties. A wrong shape met on the way makes Fail throw, and ParseWith turns that into the
 * error line of the Result, so one fault discards the whole file. The simdjson elements passed
 * around are views into a parser kept per thread, so the readers copy what they keep into the
 * structs before that thread parses again.
 */
#include "world/TiledJson.hpp"

#include <simdjson.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>

namespace world::tiled {

namespace {

// The document is read with simdjson's DOM (the whole text is checked, then
// walked): the 23 room maps parse about twenty times faster than into a
// tree of nlohmann values, which was most of a room load's reading.
using json = simdjson::dom::element;

// Thrown inside the reader only; turned into the one-line message.
struct FormatError {
    // Place and fault without the file's name, which ParseWith puts in front.
    std::string what;
};

// With the name "a.json", the place `layer 2 "Walls"` and the fault `lacks "width"`, the final
// line reads `a.json: layer 2 "Walls": lacks "width"`. Callers depend on this not returning: right
// after the check they dereference the value it guarded.
[[noreturn]] void Fail(const std::string& where, const std::string& what)
{
    throw FormatError{where.empty() ? what : where + ": " + what};
}

// A member's value, or nothing when the node is no object or lacks the key.
std::optional<json> Member(const json& node, const char* key)
{
    simdjson::dom::object object;
    if (node.get_object().get(object) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    json value;
    // A key whose value is null still succeeds here and returns an element. Folding null and
    // absent together is left to IsNull, which is why RequireInt can refuse a null that the
    // optional readers accept.
    if (object.at_key(key).get(value) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    return value;
}

bool IsNumber(const json& value) { return value.is_number(); }
// Goes by how the number is written: 3 is an integer, 3.0 is a double to simdjson and gives false.
bool IsInteger(const json& value) { return value.is_int64() || value.is_uint64(); }

// Callers have checked the type.
double Double(const json& value) { return value.get_double().value_unsafe(); }
// Has to copy, since the view from get_string points into the parser's buffers, which the thread's
// next parse reuses.
std::string String(const json& value) { return std::string(value.get_string().value_unsafe()); }
// Absent and null count the same for optional members. Once this is false the optional holds an
// element, so callers may dereference it.
bool IsNull(const std::optional<json>& value) { return !value || value->is_null(); }

// For members without a usable default: absent, null and non-numbers all fail. A fraction is
// accepted and cut towards zero, so 12.7 gives 12.
int RequireInt(const json& node, const char* key, const std::string& where)
{
    const std::optional<json> value = Member(node, key);
    if (!value) {
        Fail(where, std::string("lacks \"") + key + "\"");
    }
    if (!IsNumber(*value)) {
        Fail(where, std::string("\"") + key + "\" is not a number");
    }
    const double number = Double(*value);
    // Must come before the cast, because converting a double outside the int range is undefined
    // behaviour.
    if (!std::isfinite(number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max()) {
        Fail(where, std::string("\"") + key + "\" is out of range");
    }
    return static_cast<int>(number);
}

// The fallback covers absent and null; a value of the wrong type is still a fault and does not
// fall back.
float OptionalFloat(const json& node, const char* key, float fallback, const std::string& where)
{
    const std::optional<json> value = Member(node, key);
    if (IsNull(value)) {
        return fallback;
    }
    if (!IsNumber(*value)) {
        Fail(where, std::string("\"") + key + "\" is not a number");
    }
    const double number = Double(*value);
    if (!std::isfinite(number) || std::fabs(number) > 1e9) {
        Fail(where, std::string("\"") + key + "\" is out of range");
    }
    return static_cast<float>(number);
}

std::string OptionalString(const json& node, const char* key, const std::string& where)
{
    const std::optional<json> value = Member(node, key);
    if (IsNull(value)) {
        return {};
    }
    if (!value->is_string()) {
        Fail(where, std::string("\"") + key + "\" is not a text");
    }
    return String(*value);
}

// Accepts JSON true and false; a 0 or 1 is refused.
bool OptionalBool(const json& node, const char* key, const std::string& where)
{
    const std::optional<json> value = Member(node, key);
    if (IsNull(value)) {
        return false;
    }
    if (!value->is_bool()) {
        Fail(where, std::string("\"") + key + "\" is not true or false");
    }
    return value->get_bool().value_unsafe();
}

// An empty list comes back as an array of size 0, distinct from the nullopt for absent or null.
// The array is a view into the parsed document, so it must be used up before the next parse on
// this thread.
std::optional<simdjson::dom::array> OptionalArray(const json& node, const char* key, const std::string& where)
{
    const std::optional<json> value = Member(node, key);
    if (IsNull(value)) {
        return std::nullopt;
    }
    if (!value->is_array()) {
        Fail(where, std::string("\"") + key + "\" is not a list");
    }
    return value->get_array().value_unsafe();
}

// The kind of a property follows from its JSON value, not from its declared "type": one declared
// as float but written as 2 is stored as INT.
std::vector<Property> ReadProperties(const json& node, const std::string& where)
{
    std::vector<Property> properties;
    const std::optional<simdjson::dom::array> list = OptionalArray(node, "properties", where);
    if (!list) {
        return properties;
    }
    std::size_t i = 0;
    for (const json entry : *list) {
        const std::string here = where + " property " + std::to_string(++i);
        if (!entry.is_object()) {
            Fail(here, "is not an object");
        }
        Property property;
        property.name = OptionalString(entry, "name", here);
        // Read for its check: a "type" that is not a text fails the file.
        const std::string type = OptionalString(entry, "type", here);
        const std::optional<json> value = Member(entry, "value");
        if (IsNull(value)) {
            property.type = PropertyType::OTHER;
        } else if (value->is_bool()) {
            property.type = PropertyType::BOOL;
            property.intValue = value->get_bool().value_unsafe() ? 1 : 0;
        } else if (IsInteger(*value)) {
            // A whole number at or above 0 is capped at the int range, one below
            // is kept (AsInt clamps it).
            property.type = PropertyType::INT;
            // Negatives are split off first because get_uint64 reports an error for them, which
            // value_unsafe would not notice.
            if (value->is_int64() && value->get_int64().value_unsafe() < 0) {
                property.intValue = value->get_int64().value_unsafe();
            } else {
                // 3000000000 becomes 2147483647 here, while -3000000000 takes the branch above and
                // keeps its value until AsInt.
                property.intValue = static_cast<long long>(std::min<std::uint64_t>(
                    value->get_uint64().value_unsafe(), std::numeric_limits<int>::max()));
            }
        } else if (value->is_number()) {
            property.type = PropertyType::FLOAT;
            const double number = Double(*value);
            // The cast truncates towards zero, so 2.9 gives 2 and -2.9 gives -2. From 2e9 upwards
            // in size the result is 0, not the nearest int: 3e9 gives 0.
            property.intValue = std::isfinite(number) && std::fabs(number) < 2e9 ? static_cast<long long>(number) : 0;
        } else if (value->is_string()) {
            property.type = PropertyType::STRING;
            property.stringValue = String(*value);
        } else {
            property.type = PropertyType::OTHER;  // class members and the like: read as 0
        }
        (void)type;
        // Entries of kind OTHER are added too, so positions match the file. With a null first and
        // a 5 second, FirstPropertyInt gives 0, not 5.
        properties.push_back(std::move(property));
    }
    return properties;
}

// The fields may all be missing: an empty JSON object becomes an unnamed 0 x 0 object at (0, 0). A
// field that is present with the wrong type still fails.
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

std::vector<Object> ReadObjects(const simdjson::dom::array& list, const std::string& where)
{
    std::vector<Object> objects;
    objects.reserve(list.size());
    std::size_t i = 0;
    for (const json entry : list) {
        // Counts from 1, so messages say "object 1" for the first entry.
        objects.push_back(ReadObject(entry, where + " object " + std::to_string(++i)));
    }
    return objects;
}

constexpr int kMaxLayerDepth = 32;    // groups nested deeper than this are refused
// Below 16777215, where the size() of a simdjson array stops counting, so the cell count that
// ReadLayer compares is exact.
constexpr long long kMaxMapCells = 16'000'000;  // tiles per layer
constexpr int kMaxMapSide = 65'536;             // tiles; keeps the world's pixel sizes in range

// Reads tile, object, image and group layers alike: which members are present decides what gets
// filled, and the layer's "type" is not consulted. Groups recurse through "layers".
Layer ReadLayer(const json& node, const std::string& where, int depth)
{
    if (!node.is_object()) {
        Fail(where, "is not an object");
    }
    // Bounds the recursion. Top layers arrive with depth 0, so a layer inside 32 groups passes and
    // one inside 33 is refused.
    if (depth > kMaxLayerDepth) {
        Fail(where, "groups are nested too deeply");
    }
    Layer layer;
    // Fetched directly because OptionalString would give "" for a missing name as well. Here a
    // missing name is a fault, while an empty one passes.
    const std::optional<json> name = Member(node, "name");
    if (!name) {
        Fail(where, "lacks \"name\"");
    }
    if (!name->is_string()) {
        Fail(where, "\"name\" is not a text");
    }
    layer.name = String(*name);
    // From here on messages carry the layer's name as well as its number.
    const std::string here = where + " \"" + layer.name + "\"";
    layer.properties = ReadProperties(node, here);

    if (const std::optional<json> data = Member(node, "data"); !IsNull(data)) {
        // Tiled writes base64 tile data as a string. Testing for that before the list check lets
        // the message say how to save the map instead.
        if (data->is_string()) {
            Fail(here, "encoded tile data is not supported (save the map with CSV tile data)");
        }
        if (!data->is_array()) {
            Fail(here, "\"data\" is not a list");
        }
        layer.hasData = true;
        // Width and height are required just for layers with tile data; other layers keep 0 x 0.
        layer.width = RequireInt(node, "width", here);
        layer.height = RequireInt(node, "height", here);
        // The product is taken as long long because 65536 x 65536 is 4294967296, which overflows
        // an int. A side of 0 is allowed and then needs an empty list.
        if (layer.width < 0 || layer.height < 0 ||
            static_cast<long long>(layer.width) * layer.height > kMaxMapCells) {
            Fail(here, "has an impossible size " + std::to_string(layer.width) + " x " + std::to_string(layer.height));
        }
        const std::size_t expected = static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);
        const simdjson::dom::array cells = data->get_array().value_unsafe();
        const std::size_t count = cells.size();
        // An exact match keeps the row-major index y * width + x inside the vector for each cell
        // of the layer.
        if (count != expected) {
            Fail(here, "holds " + std::to_string(count) + " tile numbers instead of " +
                           std::to_string(layer.width) + " x " + std::to_string(layer.height));
        }
        layer.data.reserve(expected);
        for (const json cell : cells) {
            std::uint64_t number = 0;
            // Unsigned 32 bits are needed because Tiled keeps flip flags in the top bits: tile 1
            // flipped horizontally is 2147483649, too large for an int. Both -1 and 1.0 fail
            // get_uint64 and so fail the file.
            if (cell.get_uint64().get(number) != simdjson::SUCCESS || number > std::numeric_limits<std::uint32_t>::max()) {
                Fail(here, "holds a tile number that is not a whole number from 0 to 4294967295");
            }
            layer.data.push_back(static_cast<std::uint32_t>(number));
        }
    }
    if (const auto objects = OptionalArray(node, "objects", here); objects) {
        layer.objects = ReadObjects(*objects, here);
    }
    if (const auto children = OptionalArray(node, "layers", here); children) {
        layer.layers.reserve(children->size());
        std::size_t i = 0;
        for (const json child : *children) {
            // The place grows with each level, as in `layer 2 "Back" > layer 1 "Trees"`, so a
            // fault deep in a group can be found in the editor.
            layer.layers.push_back(ReadLayer(child, here + " > layer " + std::to_string(++i), depth + 1));
        }
    }
    if (const std::optional<json> image = Member(node, "image"); !IsNull(image)) {
        if (!image->is_string()) {
            Fail(here, "\"image\" is not a text");
        }
        layer.image = String(*image);
        // An empty image text counts as no image.
        layer.hasImage = !layer.image.empty();
    }
    layer.offsetx = OptionalFloat(node, "offsetx", 0.f, here);
    layer.offsety = OptionalFloat(node, "offsety", 0.f, here);
    // Falls back to 1, unlike the offsets: a missing factor means the layer moves with the camera,
    // and 0 would pin it.
    layer.parallaxx = OptionalFloat(node, "parallaxx", 1.f, here);
    layer.parallaxy = OptionalFloat(node, "parallaxy", 1.f, here);
    return layer;
}

// Runs the reader on the parsed root and returns either a value or an error line. The reader must
// return a T that owns its data, since the document behind the root is replaced by the thread's
// next parse.
template <typename T, typename Reader>
Result<T> ParseWith(const std::string& text, const std::string& name, Reader reader)
{
    Result<T> result;
    // One parser per thread keeps its buffers from one file to the next.
    thread_local simdjson::dom::parser parser;
    json root;
    // No exception leaves the parse: a number beyond a double ("1e400"), a
    // broken text or a document too deep for the parser all come back as
    // an error code.
    if (const simdjson::error_code code = parser.parse(text).get(root); code != simdjson::SUCCESS) {
        // These two codes concern memory and size limits, not the text, so the message does not
        // call the JSON invalid.
        if (code == simdjson::MEMALLOC || code == simdjson::CAPACITY) {
            result.error = name + ": cannot be read (" + simdjson::error_message(code) + ")";
        } else {
            result.error = name + ": not valid JSON (" + simdjson::error_message(code) + ")";
        }
        return result;
    }
    if (!root.is_object()) {
        result.error = name + ": not a Tiled JSON object";
        return result;
    }
    // The value is assigned after the reader has returned, so a throw halfway leaves it empty and
    // no partly filled map gets out.
    try {
        result.value = reader(root);
    } catch (const FormatError& error) {
        // FormatError does not derive from std::exception, so the last handler would not catch it.
        result.error = name + ": " + error.what;
    } catch (const simdjson::simdjson_error& error) {
        result.error = name + ": " + error.what();
    } catch (const std::exception& error) {
        // Covers failures of the standard library while the structs grow, such as std::bad_alloc.
        result.error = name + ": " + error.what();
    }
    return result;
}

// Gives nullopt when the file cannot be opened, whatever the cause. An empty file gives an empty
// text, which then fails in the parser as invalid JSON.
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
        // Clamps before the narrowing cast: the -3000000000 that ReadProperties keeps comes out as
        // -2147483648.
        if (intValue > std::numeric_limits<int>::max()) {
            return std::numeric_limits<int>::max();
        }
        if (intValue < std::numeric_limits<int>::min()) {
            return std::numeric_limits<int>::min();
        }
        return static_cast<int>(intValue);
    // Texts are not converted, so a property holding "5" gives 0.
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
        // Sides from 0 to 65536 inclusive pass. This limits the map's own size; layers are checked
        // by their cell count in ReadLayer.
        if (map.width < 0 || map.height < 0 || map.width > kMaxMapSide || map.height > kMaxMapSide) {
            Fail("map", "has an impossible size " + std::to_string(map.width) + " x " + std::to_string(map.height));
        }
        map.properties = ReadProperties(root, "map");
        const std::optional<json> layers = Member(root, "layers");
        // Unlike the "tiles" of a tileset, "layers" must be there, though the list may be empty.
        if (!layers) {
            Fail("map", "lacks \"layers\"");
        }
        if (!layers->is_array()) {
            Fail("map", "\"layers\" is not a list");
        }
        const simdjson::dom::array list = layers->get_array().value_unsafe();
        map.layers.reserve(list.size());
        std::size_t i = 0;
        for (const json layer : list) {
            map.layers.push_back(ReadLayer(layer, "layer " + std::to_string(++i), 0));
        }
        return map;
    });
}

Result<Tileset> ParseTileset(const std::string& text, const std::string& name)
{
    return ParseWith<Tileset>(text, name, [](const json& root) {
        Tileset tileset;
        const auto tiles = OptionalArray(root, "tiles", "tileset");
        // A tileset without "tiles" is a success with an empty list, not an error.
        if (!tiles) {
            return tileset;
        }
        std::size_t i = 0;
        for (const json node : *tiles) {
            const std::string where = "tile entry " + std::to_string(++i);
            if (!node.is_object()) {
                Fail(where, "is not an object");
            }
            TilesetTile tile;
            tile.id = RequireInt(node, "id", where);
            if (const std::optional<json> group = Member(node, "objectgroup"); !IsNull(group)) {
                if (!group->is_object()) {
                    Fail(where, "\"objectgroup\" is not an object");
                }
                // Set even when the group holds no objects, so a tile with an empty group can be
                // told from a tile without one.
                tile.hasObjectGroup = true;
                if (const auto objects = OptionalArray(*group, "objects", where); objects) {
                    tile.objects = ReadObjects(*objects, where);
                }
            }
            if (const auto frames = OptionalArray(node, "animation", where); frames) {
                std::size_t k = 0;
                for (const json frame : *frames) {
                    const std::string here = where + " frame " + std::to_string(++k);
                    if (!frame.is_object()) {
                        Fail(here, "is not an object");
                    }
                    // Both members are required, and braces evaluate from left to right, so a
                    // frame lacking both is reported for "tileid".
                    tile.animation.push_back({RequireInt(frame, "tileid", here), RequireInt(frame, "duration", here)});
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
    // The path doubles as the label in front of parse errors.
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

// With duplicate names the first in file order wins. The pointer refers into the given vector and
// is valid until that vector changes or goes.
const Property* FindProperty(const std::vector<Property>& properties, const std::string& name)
{
    for (const Property& property : properties) {
        if (property.name == name) {
            return &property;
        }
    }
    return nullptr;
}

// The fallback is for an absent name. A property that is present but holds a text or null gives 0,
// even with a fallback of 7.
int IntProperty(const std::vector<Property>& properties, const std::string& name, int fallback)
{
    const Property* property = FindProperty(properties, name);
    return property == nullptr ? fallback : property->AsInt();
}

// Numbers are not turned into text: a property holding 5 gives "", the same as an absent one.
std::string StringProperty(const std::vector<Property>& properties, const std::string& name)
{
    const Property* property = FindProperty(properties, name);
    if (property == nullptr || property->type != PropertyType::STRING) {
        return {};
    }
    return property->stringValue;
}

// Goes by position and ignores the name, so reordering the properties in a map changes the result.
int FirstPropertyInt(const std::vector<Property>& properties)
{
    return properties.empty() ? 0 : properties.front().AsInt();
}

}  // namespace world::tiled
