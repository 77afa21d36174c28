// The world validator: reads the built maps and tilesets and checks every
// map-author rule a program can check, then walks the world with the hero's
// real movement numbers to prove the intended progression.
// Usage: vk-worldcheck <assets folder> [--quiet]
// Exit code 0 when every check passes; each fault is printed as "RoomN: ...".
#include "Catalog.hpp"

#include "player/HeroModel.hpp"

#include <SFML/Graphics/Image.hpp>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <string>
#include <vector>

using namespace worldgen;
using nlohmann::json;

namespace {

// Rooms are numbered from 1 and main loads them in that order, so room n sits at index n - 1 of
// the maps vector; lookups all through this program count on it.
constexpr int kRooms = 23;
constexpr int kLastCityRoom = 20;  // 21-23, the Sanctum, have their own tileset and stay City for the biome
// Turns map px, the unit of the map files, into world px, the unit of the hero's movement. One 32
// px tile is 96 world px, so the factor is 3. Mixing the two units is the easiest mistake to make
// here: Obj rectangles are in map px, while Sim works wholly in world px.
constexpr double kScale = kRoomScale;
constexpr double kTileWorld = kTileSize * kScale;  // 96
// Rooms that must hold checkpoint statues. Explore's list of teleport targets is separate and not
// the same: it adds room 1 and leaves out 21.
constexpr std::array<int, 5> kStatueRooms = {2, 4, 13, 16, 21};

// the hero, from the game's own model (world px, per frame at 60 fps)
const player::PlayerTuning kTuning{};
constexpr double kFrameTime = 1.0 / 60.0;  // s
// A hero position is the middle of the feet: x is the centre of the hit box and y its bottom edge.
// The box therefore runs from x - kHeroHalfWidth to x + kHeroHalfWidth and from y - kHeroHeight to
// y.
constexpr double kHeroHalfWidth = player::kPlayerHitBoxWidth / 2.0, kHeroHeight = player::kPlayerHitBoxHeight;
// The y axis points down, so the game's take-off speed is negative. The sign is turned here to
// keep a positive size, and a jump starts with vy = -kJumpSpeed.
const double kJumpSpeed = -player::TakeOffSpeed<double>(kTuning);
// Both are distances per frame, not per second: the simulation adds them straight to x once a
// frame.
const double kWalk = player::WalkSpeed(kTuning, kFrameTime), kRun = player::RunSpeed(kTuning, kFrameTime);
const double kDashSpeed = player::DashSpeed(kTuning, kFrameTime);
// Rounded to the nearest whole frame, because the division can come out a hair under a whole
// number and plain truncation would then lose a frame of dash.
const int kDashFrames = static_cast<int>(std::lround(kTuning.dashDuration / kFrameTime));
// half width of the bottom sensor, as the game sizes it (in float: exactly 28)
constexpr double kFootSensor = static_cast<double>(player::kSensorWidthFactor * player::kPlayerHitBoxWidth) / 2.0;
// Six seconds of flight at 60 frames per second. A body still in the air after that yields no
// landing place, which also keeps the flight loops finite.
constexpr int kMaxFrames = 360;

// One airborne frame of gravity on the vertical speed, the game's own step.
double Fall(double vy) { return player::GravityStep(vy, kTuning, kFrameTime, false); }

// Total of broken rules in the whole run. Fail raises it by one, main adds the tileset faults, and
// anything above zero makes the program return 1.
int failures = 0;
bool quiet = false;
// Set by --edited. CheckObjectsOfRoom then accepts background layers that lack their offset and
// parallax keys.
bool edited = false;
bool noTeleport = false;  // diagnostics: walk from room 1 only  // saved again by the editor: default values may be left out

// Reports a broken rule and lets the checks go on, so one run can list many faults. Room 0 is used
// for rules about the world as a whole.
void Fail(int room, const std::string& what) {
    ++failures;
    std::printf("Room%d: %s\n", room, what.c_str());
}

// An axis-aligned box that carries no unit of its own: both sides of a test must be in map px or
// both in world px.
struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    // The left and top edges belong to the box, the right and bottom ones don't. With y = 0 and h
    // = 32, a point at y = 32 is outside, which is why feet standing on a box's lower edge are
    // tested as y - 1.
    bool Contains(double px, double py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    // Strict comparisons, so boxes that merely share an edge do not overlap. A hero standing
    // exactly on top of something therefore doesn't collide with it.
    bool Overlaps(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

// One map object as read from the file. The properties stay a JSON array in file order, because
// First depends on which one comes first.
struct Obj {
    std::string name;
    bool point = false;
    Rect r;  // map px
    json props;
    // Searches by name in file order and returns a copy of the first match, or nothing when the
    // object has no such property.
    std::optional<json> Prop(const std::string& n) const {
        for (const auto& p : props)
            if (p["name"] == n) return p["value"];
        return std::nullopt;
    }
    // Reads a property as a number, with true and false as 1 and 0. A missing property, or one of
    // another type such as text, gives the fallback. The default -99999 lies outside the ids used
    // here, so callers can treat it as "not there".
    int Int(const std::string& n, int fallback = -99999) const {
        auto v = Prop(n);
        if (!v) return fallback;
        if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
        if (v->is_number()) return v->get<int>();
        return fallback;
    }
    // Reads the first property whatever its name. An object without properties gives 0, so it
    // can't be told from one that says 0; for a tile's collision box this makes 0, a solid, the
    // default kind.
    int First() const {
        if (props.empty()) return 0;
        const auto& v = props[0]["value"];
        if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
        return v.is_number() ? v.get<int>() : 0;
    }
};

// Missing fields become empty or zero rather than an error. It also serves for layers, such as the
// doors of a Door group or a background picture, where just the properties matter.
Obj ReadObj(const json& o) {
    Obj obj;
    obj.name = o.value("name", "");
    obj.point = o.value("point", false);
    obj.r = {o.value("x", 0.0), o.value("y", 0.0), o.value("width", 0.0), o.value("height", 0.0)};
    obj.props = o.contains("properties") ? o["properties"] : json::array();
    return obj;
}

struct Tileset {
    int tileCount = 0;
    // Keyed by the tile's own id, which starts at 0. Numbers in map layers start at 1 and use 0
    // for an empty cell, so lookups subtract 1. A tile with no collision has no entry.
    std::map<int, std::vector<std::pair<Rect, int>>> boxes;  // tile id -> (box in tile px, kind)
    sf::Image picture;  // for what a tile hides of the backdrop behind it
    int columns = 0;
    // whether the tile paints the pixel (tx, ty) of its 32 x 32 cell
    bool Covers(int tileId, int tx, int ty) const {
        // When the tile or the picture isn't known the answer is "painted", so the backdrop share
        // can come out too low but not too high.
        if (columns <= 0 || tileId < 0) return true;
        // Tiles are numbered row by row. In a picture 8 columns wide, tile 10 lies in column 2 and
        // row 1, so its cell starts at pixel (64, 32).
        const unsigned px = static_cast<unsigned>(tileId % columns * kTileSize + tx);
        const unsigned py = static_cast<unsigned>(tileId / columns * kTileSize + ty);
        if (px >= picture.getSize().x || py >= picture.getSize().y) return true;
        return picture.getPixel(px, py).a > 0;
    }
};

// One lift, gathered by LoadMap from its own group of layers. The stops stay in file order, and
// CheckElevator demands id 1 first and id 0 second; the code after that check picks them by index.
// The cabin holds tile numbers on the same grid as the map.
struct Elevator {
    std::vector<Obj> stops;
    // Holds the stop points as well as the rectangles of that layer, so a check on triggers has to
    // skip the points.
    std::vector<Obj> stopLayerObjects;
    std::vector<int> cabin;
    int cabinLayerFirstProp = -1;
    bool cabinHasProps = false;
    std::vector<Obj> leverPoints, leverRects;
};

// A door that opens after a number of kills. Its passage and any further objects from the door's
// layers are collected together in parts.
struct DoorGroupDoor {
    int id = -1, enemyToKill = -1;
    std::vector<Obj> parts;
};

// A room as the checks see it: the raw layers plus a collision grid worked out from them. The
// tileset pointer leads into the container given to LoadMap, which must outlive the Map.
struct Map {
    int number = 0;
    bool loaded = false;
    int w = 0, h = 0;
    std::string tsx;
    int bossRoom = 0;
    json raw;
    // Layers in file order, each with its tile numbers row by row: cell (x, y) is at index y * w +
    // x.
    std::vector<std::pair<std::string, std::vector<int>>> tileLayers;  // top level
    // Object layers that share a name are merged into one list. A layer without objects still gets
    // an entry, so its presence can be asked for with count.
    std::map<std::string, std::vector<Obj>> objects;                  // by layer name
    std::vector<Elevator> elevators;
    std::vector<DoorGroupDoor> doorGroup;
    std::vector<json> images;
    const Tileset* tileset = nullptr;
    // derived, in map cells
    std::vector<unsigned char> solid;    // kind 0 full tile
    // A cell can be marked in both grids when its layers or boxes mix the two kinds. The tests for
    // platforms and for walls are therefore made separately.
    std::vector<unsigned char> oneWay;   // kind 1
    bool Solid(int x, int y) const {
        // This test comes before the rows, so beyond the sides even the space above and below the
        // map is solid. Within the map's width, top and bottom are open: the hero can jump out
        // above and fall out below.
        if (x < 0 || x >= w) return true;  // side edges of the map act as walls
        if (y < 0) return false;
        if (y >= h) return false;
        return solid[static_cast<size_t>(y * w + x)] != 0;
    }
    bool OneWay(int x, int y) const {
        if (x < 0 || x >= w || y < 0 || y >= h) return false;
        return oneWay[static_cast<size_t>(y * w + x)] != 0;
    }
    // A layer the map doesn't have gives a shared empty list, so callers can loop or ask for the
    // size without testing first. The reference stays good as long as the Map does.
    const std::vector<Obj>& Layer(const std::string& n) const {
        static const std::vector<Obj> none;
        auto it = objects.find(n);
        return it == objects.end() ? none : it->second;
    }
};

// A file that can't be opened gives nothing silently and leaves the report to the caller. A file
// that opens but doesn't parse prints the parser's message as well.
std::optional<json> LoadJson(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    try { return json::parse(in); } catch (const std::exception& e) {
        std::printf("%s: %s\n", path.c_str(), e.what());
        return std::nullopt;
    }
}

// Faults are counted through the pointer instead of Fail, since a tileset belongs to no single
// room. They do not stop the loading; only unreadable JSON does, and then nothing is returned.
std::optional<Tileset> LoadTileset(const std::string& root, const std::string& name, int* faults) {
    auto j = LoadJson(root + "/Maps/Tilesets/Tileset-" + name + ".json");
    if (!j) return std::nullopt;
    Tileset ts;
    ts.tileCount = j->value("tilecount", 0);
    auto fault = [&](const std::string& s) {
        ++*faults;
        std::printf("Tileset-%s: %s\n", name.c_str(), s.c_str());
    };
    if (j->value("tilewidth", 0) != kTileSize || j->value("tileheight", 0) != kTileSize) fault("tiles are not 32 x 32");
    if (j->value("margin", 0) != 0 || j->value("spacing", 0) != 0) fault("margin or spacing");
    if (j->value("image", "") != name + ".png") fault("image field is not " + name + ".png");
    sf::Image img;
    // Without the picture the column count stays 0, so Covers takes every tile as fully painted
    // and the backdrop measure loses its meaning, while the collision boxes below still load.
    if (!img.loadFromFile(root + "/Maps/Tilesets/" + name + ".png")) fault("picture " + name + ".png missing");
    else {
        if (img.getSize().x % kTileSize || img.getSize().y % kTileSize) fault("picture size not a multiple of 32");
        int cols = static_cast<int>(img.getSize().x) / kTileSize;
        if (cols != j->value("columns", 0)) fault("columns do not match the picture");
        if (cols * static_cast<int>(img.getSize().y / kTileSize) < ts.tileCount) fault("tilecount larger than the picture");
        ts.picture = img;
        ts.columns = cols;
    }
    // A tileset without a "tiles" list loads normally: the missing key reads as null, and a loop
    // over null runs zero times.
    for (const auto& t : (*j)["tiles"]) {
        int id = t["id"];
        if (t.contains("objectgroup")) {
            for (const auto& o : t["objectgroup"]["objects"]) {
                if (o.contains("polygon") || o.contains("ellipse") || o.contains("polyline") || o.value("point", false))
                    fault("tile " + std::to_string(id) + " has a collision that is not a rectangle");
                Obj obj = ReadObj(o);
                // Kind 0 is solid and kind 1 a platform that can be passed from below. A box with
                // no property counts as solid.
                int kind = obj.First();
                // With two properties the kind would depend on which name sorts first, because
                // First looks at the position and not at the name.
                if (obj.props.size() > 1) fault("tile " + std::to_string(id) + " collision has more than one property");
                if (kind == 1 && obj.r.h < 7) fault("tile " + std::to_string(id) + " one-way box thinner than 7 px");
                if (obj.r.x < 0 || obj.r.y < 0 || obj.r.x + obj.r.w > kTileSize || obj.r.y + obj.r.h > kTileSize)
                    fault("tile " + std::to_string(id) + " box leaves the tile");
                ts.boxes[id].push_back({obj.r, kind});
            }
        }
        if (t.contains("animation")) {
            const auto& a = t["animation"];
            // Emptiness is tested first, so the else branch can look at frame 0. The first frame
            // must show the tile itself, or the picture placed in the map would differ from the
            // one the animation starts with.
            if (a.empty() || a.size() > 100) fault("tile " + std::to_string(id) + " animation frame count");
            else if (a[0]["tileid"] != id) fault("tile " + std::to_string(id) + " animation does not start with its own tile");
            for (const auto& f : a)
                if (f["duration"].get<int>() < 16) fault("tile " + std::to_string(id) + " frame shorter than 16 ms");
        }
    }
    return ts;
}

// Reads one room in two steps: first the layers, sorted by type and name, then the collision grid
// made from the top-level tile layers. Faults of form are reported and the reading goes on; just
// an unreadable file leaves loaded false, and such a room keeps its place in the list.
Map LoadMap(const std::string& root, int n, const std::map<std::string, Tileset>& tilesets) {
    Map m;
    m.number = n;
    auto j = LoadJson(root + "/Maps/Rooms/Room" + std::to_string(n) + ".json");
    if (!j) {
        Fail(n, "map file missing or unreadable");
        return m;
    }
    m.raw = *j;
    m.loaded = true;
    m.w = j->value("width", 0);
    m.h = j->value("height", 0);
    if (j->value("orientation", "") != "orthogonal") Fail(n, "not orthogonal");
    // A missing key counts as infinite and is reported, so the map has to state that it is finite.
    if (j->value("infinite", true)) Fail(n, "infinite map");
    // With the tileset starting at 1, a map number minus 1 is the tile id. The grid, the cabin
    // boxes and the backdrop measure all use that shortcut.
    if (!j->contains("tilesets") || (*j)["tilesets"].size() != 1 || (*j)["tilesets"][0].value("firstgid", 0) != 1)
        Fail(n, "needs exactly one tileset with firstgid 1");
    for (const auto& p : (*j)["properties"]) {
        if (p["name"] == "tsx name") m.tsx = p["value"];
        if (p["name"] == "Boss room") m.bossRoom = p["value"];
    }
    // When the tileset isn't found the pointer stays null and the grids stay empty, so the later
    // checks run on a room without any floor.
    auto ts = tilesets.find(m.tsx);
    if (ts == tilesets.end()) Fail(n, "tileset '" + m.tsx + "' not found");
    else m.tileset = &ts->second;
    for (const auto& layer : (*j)["layers"]) {
        std::string name = layer.value("name", "");
        std::string type = layer.value("type", "");
        // Collision is worked out from the cell index alone, so a shifted tile or object layer
        // would no longer match the grid. Picture layers take no part in collision and may be
        // shifted.
        if (layer.value("offsetx", 0.0) != 0 || layer.value("offsety", 0.0) != 0) {
            if (type != "imagelayer") Fail(n, "layer '" + name + "' has an offset");
        }
        if (type == "tilelayer") {
            std::vector<int> data = layer["data"].get<std::vector<int>>();
            if (static_cast<int>(data.size()) != m.w * m.h || layer.value("width", 0) != m.w || layer.value("height", 0) != m.h)
                Fail(n, "tile layer '" + name + "' is not the map size");
            m.tileLayers.push_back({name, data});
        } else if (type == "objectgroup") {
            // Taking the reference creates the entry even if the layer is empty. An empty Pnj
            // layer is thus still noticed by CheckObjectsOfRoom.
            auto& list = m.objects[name];
            for (const auto& o : layer["objects"]) {
                // ReadObj keeps just a bounding rectangle, so another shape would be judged by a
                // box that isn't what the author drew. The object is still added after the report.
                if (o.contains("polygon") || o.contains("ellipse") || o.contains("polyline") || o.contains("text") || o.contains("gid"))
                    Fail(n, "layer '" + name + "' holds a shape other than a rectangle or point");
                list.push_back(ReadObj(o));
            }
        } else if (type == "group" && name == "Background") {
            for (const auto& c : layer["layers"]) m.images.push_back(c);
        } else if (type == "group" && name == "Elevator group") {
            // Each child group is one lift, and its parts are told apart by type: object layer for
            // stops and triggers, tile layer for the cabin, group for the levers.
            for (const auto& e : layer["layers"]) {
                Elevator el;
                bool sawStops = false;
                for (const auto& part : e["layers"]) {
                    if (part["type"] == "objectgroup") {
                        sawStops = true;
                        for (const auto& o : part["objects"]) {
                            Obj obj = ReadObj(o);
                            el.stopLayerObjects.push_back(obj);
                            if (obj.point) el.stops.push_back(obj);
                        }
                    } else if (part["type"] == "tilelayer") {
                        // The order in the file is a rule in itself: the stop layer has to be
                        // listed before the cabin, so a flag is enough to test it.
                        if (!sawStops) Fail(n, "elevator cabin layer comes before its stops");
                        el.cabin = part["data"].get<std::vector<int>>();
                        if (part.contains("properties") && !part["properties"].empty()) {
                            el.cabinHasProps = true;
                            el.cabinLayerFirstProp = part["properties"][0]["value"].get<int>();
                        }
                    } else if (part["type"] == "group" && part["name"] == "Lever group") {
                        for (const auto& lever : part["layers"])
                            for (const auto& o : lever["objects"]) {
                                Obj obj = ReadObj(o);
                                (obj.point ? el.leverPoints : el.leverRects).push_back(obj);
                            }
                    }
                }
                m.elevators.push_back(el);
            }
        } else if (type == "group" && name == "Door group") {
            for (const auto& d : layer["layers"]) {
                DoorGroupDoor door;
                // The door is a layer, not an object, but its property list has the same shape. A
                // missing id or kill count becomes -99999, which CheckEnemies finds as a negative
                // number.
                Obj props = ReadObj(d);
                door.id = props.Int("id");
                door.enemyToKill = props.Int("enemyToKill");
                for (const auto& part : d["layers"])
                    for (const auto& o : part["objects"]) door.parts.push_back(ReadObj(o));
                m.doorGroup.push_back(door);
            }
        } else if (type == "group") {
            // Only top-level tile layers reach the collision grid, so a tile layer in an unrelated
            // group would have no effect on any check. The look goes one level deep.
            for (const auto& c : layer["layers"])
                if (c.value("type", "") == "tilelayer") Fail(n, "tile layer '" + c.value("name", "") + "' hidden inside group '" + name + "'");
        }
    }
    // collision grid from every top-level tile layer
    m.solid.assign(static_cast<size_t>(m.w * m.h), 0);
    m.oneWay.assign(static_cast<size_t>(m.w * m.h), 0);
    if (m.tileset) {
        for (const auto& [name, data] : m.tileLayers) {
            for (size_t i = 0; i < data.size(); ++i) {
                int gid = data[i];
                if (gid == 0) continue;
                // Tiled keeps the flip marks in the top bits of the number. The highest one makes
                // the value negative when read as int, the next two make it at least 2^29, so both
                // tests are needed. The cell is then skipped and stays empty in the grid.
                if (gid < 0 || static_cast<unsigned>(gid) >= (1u << 29)) { Fail(n, "flipped or rotated tile in '" + name + "'"); continue; }
                // Numbers start at 1, so the tile count is itself the last valid number: with 64
                // tiles, 64 is fine and 65 isn't.
                if (gid > m.tileset->tileCount) { Fail(n, "tile number beyond the tileset in '" + name + "'"); continue; }
                auto it = m.tileset->boxes.find(gid - 1);
                if (it == m.tileset->boxes.end()) continue;
                if (name == "Background" || name == "Foreground" || name == "Decor")
                    Fail(n, "decorative layer '" + name + "' uses a tile with collision");
                // A tile may have several boxes, and a single solid one is enough to fill the
                // cell. A kind other than 0 or 1 leaves the grid as it is.
                for (const auto& [box, kind] : it->second) {
                    if (kind == 0 && box.w == kTileSize && box.h == kTileSize) m.solid[i] = 1;
                    else if (kind == 0) m.solid[i] = 1;  // partial solids count as solid for the grid checks
                    else if (kind == 1) m.oneWay[i] = 1;
                }
            }
        }
    }
    return m;
}

// ---- rule checks ----------------------------------------------------------

double FloorAt(const Map& m, double mapX, double mapY) {
    // top of the first solid or one-way cell at or below the point, map px; -1 if none
    int cx = static_cast<int>(std::floor(mapX / kTileSize));
    // The search starts in the cell that holds the point. From y = 319 with row 9 empty and a
    // floor in row 10 the answer is 320. If the point is already inside a floor cell, the top of
    // that cell is returned, which can lie above the point.
    for (int y = static_cast<int>(std::floor(mapY / kTileSize)); y < m.h; ++y)
        if (m.Solid(cx, y) || m.OneWay(cx, y)) return y * kTileSize;
    return -1;
}

// True when feet at (x, y) stand exactly on a tile edge with room for the hero. For y = 320 the
// cell in row 10 must be floor and rows 9 and 8 must not be solid. solidOnly rules out one-way
// platforms as the floor.
bool OnFloor(const Map& m, double x, double y, bool solidOnly = false) {
    // An exact comparison is fine here, because multiples of 32 are stored without rounding.
    if (std::fmod(y, kTileSize) != 0) return false;
    int cx = static_cast<int>(std::floor(x / kTileSize)), cy = static_cast<int>(y / kTileSize);
    bool floor = m.Solid(cx, cy) || (!solidOnly && m.OneWay(cx, cy));
    return floor && !m.Solid(cx, cy - 1) && !m.Solid(cx, cy - 2);
}

void CheckFirstPropertyObjects(const Map& m) {
    // objects read by their first property keep their meaning after Tiled sorts
    // the properties by name: exactly one property each
    auto single = [&](const std::string& layer, const std::string& objName) {
        for (const auto& o : m.Layer(layer))
            if (objName.empty() || o.name == objName)
                if (o.props.size() != 1) Fail(m.number, layer + " object '" + o.name + "' must carry exactly one property");
    };
    // The empty name means all objects of the layer. The two layers below also hold objects that
    // are read by property name and may carry several, so there the rule is limited to one object
    // name.
    single("Trigger", "");
    single("Player", "PlayerCheckpoint");
    single("Enemies", "EnemiesContainer");
    for (const auto& [layer, list] : m.objects)
        for (const auto& o : list) {
            std::vector<std::string> names;
            for (const auto& p : o.props) names.push_back(p["name"]);
            // The order is by byte value, so capitals come before small letters: "EnemyType" sorts
            // ahead of "idContainer".
            if (!std::is_sorted(names.begin(), names.end()))
                Fail(m.number, layer + " object '" + o.name + "' properties not in Tiled's name order");
        }
    // Objects inside the lift group are not in the named layers, so the rule has to be applied to
    // them separately.
    for (const auto& e : m.elevators) {
        for (const auto& o : e.stopLayerObjects)
            if (!o.point && o.props.size() != 1) Fail(m.number, "elevator trigger must carry exactly one property");
        for (const auto& o : e.leverRects)
            if (o.props.size() != 1) Fail(m.number, "lever zone must carry exactly one property");
    }
}

// Checks the rectangle that the camera has to stay in. ViewAt and CheckDoors build on it: one
// takes the visible area from it, the other the edges that door zones must touch.
void CheckCamera(const Map& m) {
    const auto& cams = m.Layer("CameraContainer");
    if (cams.size() != 1) { Fail(m.number, "needs exactly one CameraContainer rectangle"); return; }
    Rect c = cams[0].r;
    if (c.x < 0 || c.y < 0 || c.x + c.w > m.w * kTileSize || c.y + c.h > m.h * kTileSize) Fail(m.number, "camera container leaves the map");
    if (c.w < 640 || c.h < 360) Fail(m.number, "camera container smaller than 640 x 360 map px");
    if (m.number == 12) {
        // 640 map px are 20 tiles, or 1920 world px, which is the width of the view.
        if (c.w != 640) Fail(m.number, "room 12 camera container must be exactly 20 tiles wide");
        if (c.x < 640) Fail(m.number, "room 12 needs 20 tiles of scenery left of its camera container");
        if (c.h < 720) Fail(m.number, "room 12 container lower than 2160 world px");
    }
    if (m.number == 14 || m.number == 23) {
        // A small tolerance allows sizes in whole tiles. 25 x 14 tiles gives 1.786 and passes,
        // since it is 0.008 off; 24 x 14 gives 1.714 and fails.
        if (std::abs(c.w / c.h - 16.0 / 9.0) > 0.01) Fail(m.number, "arena container is not 16:9");
    }
}

// The zone's bottom must lie on a tile edge, with a solid cell under each column it touches; a
// one-way platform is not enough. A zone from x = 40 to 80 touches columns 1 and 2: the left end
// is rounded down, and the right end is rounded up and left out.
bool ZoneOnFloor(const Map& m, const Rect& z) {
    if (std::fmod(z.y + z.h, kTileSize) != 0) return false;
    int row = static_cast<int>((z.y + z.h) / kTileSize);
    for (int cx = static_cast<int>(z.x / kTileSize); cx < static_cast<int>(std::ceil((z.x + z.w) / kTileSize)); ++cx)
        if (!m.Solid(cx, row)) return false;
    return true;
}

// Follows each door through to the other room: by targetedDoorID to the spawn, by the spawn's
// LinkedDoorID to the arrival door, and from there back to this room. It needs all maps loaded,
// because each door is judged together with its target.
void CheckDoors(const std::vector<Map>& maps) {
    for (const auto& m : maps) {
        if (!m.loaded) continue;
        std::set<int> ids;
        const auto& cam = m.Layer("CameraContainer");
        // A room without a camera rectangle, reported elsewhere, is measured against the whole
        // map, so its doors still get checked.
        Rect c = cam.empty() ? Rect{0, 0, double(m.w * kTileSize), double(m.h * kTileSize)} : cam[0].r;
        for (const auto& d : m.Layer("TransitionDoor")) {
            int id = d.Int("id"), room = d.Int("TargetedRoom"), target = d.Int("targetedDoorID");
            auto side = d.Prop("CameraTransition");
            std::string where = "door " + std::to_string(id);
            if (id == -99999 || room == -99999 || target == -99999 || !side) { Fail(m.number, where + " lacks a property"); continue; }
            if (!ids.insert(id).second) Fail(m.number, where + " id used twice");
            std::string s = side->get<std::string>();
            if (s != "Left" && s != "Right" && s != "Up" && s != "Down") Fail(m.number, where + " CameraTransition '" + s + "'");
            if (d.r.w <= 0 || d.r.h <= 0) Fail(m.number, where + " is not a rectangle");
            // the zone sits on the side it leaves by
            if (s == "Left" && d.r.x > c.x) Fail(m.number, where + " Left zone not on the left edge");
            // A zone may reach past the camera rectangle; it fails when it stops short of the
            // edge. With a container from 0 to 640, a Right zone at x = 608 and 32 wide just meets
            // it.
            if (s == "Right" && d.r.x + d.r.w < c.x + c.w) Fail(m.number, where + " Right zone not on the right edge");
            if (s == "Up" && d.r.y > c.y) Fail(m.number, where + " Up zone not at the top");
            if (s == "Down" && d.r.y + d.r.h < c.y + c.h) Fail(m.number, where + " Down zone not at the bottom");
            if ((s == "Left" || s == "Right") && (!ZoneOnFloor(m, d.r) || d.r.h < 2 * kTileSize))
                Fail(m.number, where + " side zone must stand on a floor and be 2+ tiles tall");
            // A vertical door is passed in the air, and a hazard below it in the same columns
            // would catch a hero who falls back. Sharing part of a column is enough, and the
            // hazard's top must not be above the zone's top.
            for (const auto& t : m.Layer("Trigger"))
                if (t.name == "DeathZone" && (s == "Up" || s == "Down") && t.r.x < d.r.x + d.r.w && d.r.x < t.r.x + t.r.w && t.r.y >= d.r.y)
                    Fail(m.number, where + " has a death zone under its vertical zone");
            // the other side
            if (room < 1 || room > kRooms || !maps[room - 1].loaded) { Fail(m.number, where + " targets missing room " + std::to_string(room)); continue; }
            const Map& b = maps[room - 1];
            // The pointers lead into the other room's object lists, which don't change here. With
            // several matches the last one is used.
            const Obj* spawn = nullptr;
            for (const auto& p : b.Layer("Player"))
                if (p.name == "PlayerDoorSpawn" && p.Int("id") == target) spawn = &p;
            if (!spawn) { Fail(m.number, where + ": room " + std::to_string(room) + " has no PlayerDoorSpawn " + std::to_string(target)); continue; }
            const Obj* arrival = nullptr;
            for (const auto& bd : b.Layer("TransitionDoor"))
                if (bd.Int("id") == spawn->Int("LinkedDoorID")) arrival = &bd;
            // Reported under the target room, since the spawn that has to be corrected lies there.
            // Much of what follows is reported in the same way.
            if (!arrival) { Fail(b.number, "spawn " + std::to_string(target) + " links to no TransitionDoor"); continue; }
            // Compares the room alone: the arrival door must lead back here, but not necessarily
            // to this very door.
            if (arrival->Int("TargetedRoom") != m.number) Fail(m.number, where + ": the arrival door in room " + std::to_string(room) + " does not lead back");
            std::string bs = arrival->Prop("CameraTransition") ? arrival->Prop("CameraTransition")->get<std::string>() : "";
            static const std::map<std::string, std::string> opposite = {{"Left", "Right"}, {"Right", "Left"}, {"Up", "Down"}, {"Down", "Up"}};
            // An unknown direction was reported above, so it is skipped here instead of being
            // looked up in the table.
            if (opposite.count(s) && bs != opposite.at(s)) Fail(m.number, where + " (" + s + ") arrives at a '" + bs + "' zone in room " + std::to_string(room));
            // the arrival spawn: feet and head outside every zone, placed by the crossing rule
            double fx = spawn->r.x, fy = spawn->r.y;
            // Feet and head are tested against all zones of the target room, not just the arrival
            // door, because standing in any of them could send the hero on at once. The hero's
            // height is turned into map px for this.
            for (const auto& bd : b.Layer("TransitionDoor"))
                if (bd.r.Contains(fx, fy) || bd.r.Contains(fx, fy - kHeroHeight / kScale))
                    Fail(b.number, "spawn " + std::to_string(target) + " stands inside a door zone");
            if (s == "Left" || s == "Right") {
                // Leaving to the left means arriving at a Right zone, so its right side is the
                // outer edge. The distance is counted from there and includes the zone's own
                // width. An edge at 1280 and a spawn at 1184 are 96 px, or 3 tiles, apart.
                double edge = s == "Left" ? arrival->r.x + arrival->r.w : arrival->r.x;
                double zoneBottom = arrival->r.y + arrival->r.h;
                double dist = std::abs(fx - edge) / kTileSize;
                // The upper limit is half a tile looser than the message says, so a spawn in the
                // middle of a tile is still accepted.
                if (dist < 2 || dist > 4.5) Fail(b.number, "spawn " + std::to_string(target) + " is not 2-4 tiles inside the room");
                if (fy != zoneBottom) Fail(b.number, "spawn " + std::to_string(target) + " is not at its zone's floor height");
                int row = static_cast<int>(zoneBottom / kTileSize);
                // Covers all columns from the spawn to the outer edge. Taking 1 off the right end
                // keeps out the next column when that end lies on a tile edge: 1184 to 1280 gives
                // columns 37 to 39, not 40.
                for (int cx = static_cast<int>(std::min(fx, edge) / kTileSize); cx <= static_cast<int>((std::max(fx, edge) - 1) / kTileSize); ++cx)
                    if (!m.loaded || !b.Solid(cx, row) || b.Solid(cx, row - 1) || b.Solid(cx, row - 2))
                        Fail(b.number, "floor between zone and spawn " + std::to_string(target) + " is not flat and clear");
            } else if (s == "Down") {
                if (!OnFloor(b, fx, fy)) Fail(b.number, "spawn " + std::to_string(target) + " (from above) is not on a floor");
                // The whole body must fit between the zone's bottom and the feet. At exactly the
                // hero's height the head would still touch the edge, so equality fails as well.
                if (fy - (arrival->r.y + arrival->r.h) <= kHeroHeight / kScale) Fail(b.number, "spawn " + std::to_string(target) + " too close under its zone");
            } else if (s == "Up") {
                // Coming from below, the feet must be at or above the top of the arrival zone, or
                // the hero would start inside the opening it came through.
                if (fy > arrival->r.y) Fail(b.number, "spawn " + std::to_string(target) + " (from below) is not above its zone");
            }
        }
        // A loop of its own, so spawns that no door leads to are tested too.
        for (const auto& p : m.Layer("Player"))
            if (p.name == "PlayerDoorSpawn" && !p.point) Fail(m.number, "PlayerDoorSpawn is not a point");
    }
}

// Gathers the checkpoint ids and then judges them by one of three sets of rules: the start room, a
// room without statues, or a statue room. The first two return early, so the pairing of statues
// with their Interaction spawns is done for statue rooms alone.
void CheckCheckpoints(const Map& m) {
    std::vector<int> ids;
    for (const auto& p : m.Layer("Player"))
        if (p.name == "PlayerCheckpoint") {
            ids.push_back(p.First());
            if (!OnFloor(m, p.r.x, p.r.y)) Fail(m.number, "checkpoint " + std::to_string(p.First()) + " is not on a floor");
            if (!p.point) Fail(m.number, "checkpoint is not a point");
        }
    std::sort(ids.begin(), ids.end());
    bool statueRoom = std::find(kStatueRooms.begin(), kStatueRooms.end(), m.number) != kStatueRooms.end();
    int interactions = 0;
    for (const auto& t : m.Layer("Trigger"))
        if (t.name == "Interaction spawn") ++interactions;
    // Room 1 has a start point and no statue: one checkpoint with id 0 and nothing to interact
    // with. Explore begins its walk from that point.
    if (m.number == 1) {
        if (ids != std::vector<int>{0}) Fail(m.number, "start room needs exactly PlayerCheckpoint 0");
        if (interactions) Fail(m.number, "start room must have no Interaction spawn");
        return;
    }
    if (!statueRoom) {
        if (!ids.empty()) Fail(m.number, "has a checkpoint statue but is not a statue room");
        return;
    }
    if (ids.empty() || ids[0] != 0) Fail(m.number, "statue room lacks checkpoint 0");
    // After sorting, id i must be at place i. This finds doubles as well as gaps: 0, 0, 1 fails at
    // the second entry.
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] != static_cast<int>(i)) Fail(m.number, "checkpoint ids have a gap");
    for (const auto& p : m.Layer("Player")) {
        if (p.name != "PlayerCheckpoint") continue;
        bool found = false;
        for (const auto& t : m.Layer("Trigger"))
            if (t.name == "Interaction spawn" && t.First() == p.First()) {
                found = true;
                double cx = t.r.x + t.r.w / 2;
                // The trigger is linked to its statue by number alone, so its position is tested
                // too. The centre may be 200 world px to the side, about two tiles.
                if (std::abs(cx - p.r.x) * kScale > 200) Fail(m.number, "Interaction spawn too far from its statue");
                for (const auto& o : m.Layer("Trigger"))
                    if ((o.name == "Chest trigger") && o.r.Overlaps(t.r)) Fail(m.number, "chest trigger overlaps the statue's");
                for (const auto& o : m.Layer("Pnj"))
                    if (!o.point && o.r.Overlaps(t.r)) Fail(m.number, "blacksmith zone overlaps the statue's");
            }
        if (!found) Fail(m.number, "statue " + std::to_string(p.First()) + " has no Interaction spawn");
    }
}

// Counts that can be judged only for the world as a whole. CheckEnemies and CheckObjectsOfRoom
// fill it room by room, and main reads it after the last one.
struct WorldTally {
    std::map<int, int> kinds;                 // kind -> count
    // The flag is true for any tileset but Forest, so City and Sanctum count as one biome. A set
    // with two entries means the kind appears in both.
    std::map<int, std::set<bool>> kindBiome;  // kind -> biomes (city?)
    std::vector<std::pair<int, int>> chests;  // (room, ability)
    std::set<int> smithRooms;
};

// Checks each enemy against the floor and its container, then the boss rules, then the doors that
// open after kills. The doors come last because they need the number of killable enemies.
void CheckEnemies(const Map& m, WorldTally& tally) {
    std::map<int, Rect> containers;
    for (const auto& o : m.Layer("Enemies"))
        if (o.name == "EnemiesContainer") {
            if (containers.count(o.First())) Fail(m.number, "container id " + std::to_string(o.First()) + " used twice");
            // On a doubled id the later rectangle replaces the earlier one, and enemies with that
            // id are measured against it.
            containers[o.First()] = o.r;
        }
    int killable = 0;
    std::vector<int> kinds;
    for (const auto& o : m.Layer("Enemies")) {
        if (o.name != "EnemySpawn") continue;
        int kind = o.Int("EnemyType"), cid = o.Int("idContainer");
        std::string what = "enemy kind " + std::to_string(kind) + " at (" + std::to_string(int(o.r.x)) + "," + std::to_string(int(o.r.y)) + ")";
        if (kind < 0 || kind > 7) { Fail(m.number, what + ": EnemyType out of range"); continue; }
        kinds.push_back(kind);
        tally.kinds[kind]++;
        tally.kindBiome[kind].insert(m.tsx != "Forest");
        // Kind 5 does not count as a kill, so a door can't rely on it. In a room with two enemies
        // of kind 5 and one of kind 4, enemyToKill may be at most 1.
        if (kind != 5) ++killable;
        if (!containers.count(cid)) { Fail(m.number, what + ": no container " + std::to_string(cid)); continue; }
        Rect c = containers[cid];
        double x = o.r.x, y = o.r.y;
        bool walker = kind == 1 || kind == 2 || kind == 3;
        // Walkers and kind 4 need solid ground, while kind 5 may also stand on a one-way platform.
        // Kinds 0, 6 and 7 are not held to this test.
        if (walker || kind == 4 || kind == 5) {
            if (!OnFloor(m, x, y, walker || kind == 4)) Fail(m.number, what + " is not exactly on a floor");
        }
        if (walker || kind == 4 || kind == 0) {
            if (c.y + c.h != y) Fail(m.number, what + ": container bottom is not its floor");
            // The feet lie exactly on the container's bottom edge, which Contains leaves out, so
            // the point one pixel higher is used.
            if (!c.Contains(x, y - 1)) Fail(m.number, what + ": spawn outside its container");
            int row = static_cast<int>(y / kTileSize);
            // The patrol ground must be level over the container's full width: a floor in each
            // column and no solid cell directly above it. The loop stops at the first bad column,
            // so a long gap gives one message.
            for (int cx = static_cast<int>(c.x / kTileSize); cx < static_cast<int>(std::ceil((c.x + c.w) / kTileSize)); ++cx) {
                bool floor = m.Solid(cx, row) || (kind == 0 && m.OneWay(cx, row));
                if (!floor || m.Solid(cx, row - 1)) { Fail(m.number, what + ": container spans a gap or wall"); break; }
            }
            // The least container height in tiles: 2 for kind 4, 3 for kind 0 and 4 for the
            // walkers, that is 64, 96 and 128 map px.
            double minHeight = kind == 4 ? 2 : (kind == 0 ? 3 : 4);
            if (c.h < minHeight * kTileSize) Fail(m.number, what + ": container too low");
        }
        if (kind == 6) {
            int cx = static_cast<int>(x / kTileSize), cy = static_cast<int>((y - 1) / kTileSize);
            if (m.Solid(cx, cy)) Fail(m.number, what + ": knight hovers inside a wall");
            // This kind hovers, so its container is compared with the first floor found below the
            // spawn rather than with the spawn's own height. Half a pixel of difference is
            // allowed.
            double floor = FloorAt(m, x, y);
            if (floor < 0 || std::abs(c.y + c.h - floor) > 0.5) Fail(m.number, what + ": knight container must reach down to the floor");
            if (c.y > y - 2 * kTileSize) Fail(m.number, what + ": knight container must reach above its body");
        }
    }
    bool boss = m.bossRoom != 0;
    if (boss && m.number != 14 && m.number != 23) Fail(m.number, "is a boss room but should not be");
    if (!boss && (m.number == 14 || m.number == 23)) Fail(m.number, "must be a boss room");
    // Compares the whole list, so a second enemy fails just as a missing or wrong one does.
    if (m.number == 14 && kinds != std::vector<int>{1}) Fail(m.number, "the King's room must hold the King alone");
    if (m.number == 23 && kinds != std::vector<int>{7}) Fail(m.number, "the Goddess's room must hold the Goddess alone");
    if (!boss)
        for (int k : kinds)
            if (k == 1 || k == 7) Fail(m.number, "a boss outside the boss rooms");
    // locked doors
    for (const auto& d : m.doorGroup) {
        if (d.id < 0 || d.enemyToKill < 0) Fail(m.number, "Door group door lacks id or enemyToKill");
        // The door would stay shut for good if it asked for more kills than there are enemies to
        // kill.
        if (d.enemyToKill > killable) Fail(m.number, "Door group door needs more kills than the room holds");
        int passages = 0;
        for (const auto& p : d.parts) {
            if (p.point) continue;
            ++passages;
            // The fallback of -1 makes a missing isClosed fail too; the property has to be there
            // and say false.
            if (p.Int("isClosed", -1) != 0) Fail(m.number, "door passage must start open (isClosed false)");
            int c0 = static_cast<int>(p.r.x / kTileSize), top = static_cast<int>(p.r.y / kTileSize);
            int rows = static_cast<int>(p.r.h / kTileSize);
            // The open door hides in the ceiling, so as many rows above the passage as the passage
            // is high must be solid. With y = 256 and height 96 these are rows 5, 6 and 7. Just
            // the passage's left column is looked at.
            for (int r = top - rows; r < top; ++r)
                if (!m.Solid(c0, r)) { Fail(m.number, "no solid ceiling above a door passage to hide the open door"); break; }
            bool locked = false;
            for (const auto& t : m.Layer("Trigger"))
                if (t.name == "Locked Door trigger" && t.First() == d.id) {
                    locked = true;
                    // The trigger that shuts the door must lie clear of the passage, so that a
                    // hero who sets it off isn't standing where the door comes down.
                    if (t.r.Overlaps(p.r)) Fail(m.number, "lock trigger overlaps its passage");
                }
            if (!locked) Fail(m.number, "door " + std::to_string(d.id) + " has no Locked Door trigger");
        }
        if (passages != 1) Fail(m.number, "each door part needs one passage rectangle");
    }
    if ((m.number == 14 || m.number == 23) && m.doorGroup.empty()) Fail(m.number, "arena needs locked doors");
}

// A Slime spits at the hero's box centre from its mouth, whatever lies
// between; the spit bursts on the first solid box (one-way platforms let it
// through). When the hero is below, the Slime creeps towards it up to its
// container's edge first. So from every spot where the hero can stand and be
// shot at (within the shooting range sideways, within half a screen up or
// down), the spit must not burst on the Slime's own floor at once: a Slime at
// the lip of a ledge, spitting steeply down, never hurts anybody. (A wall in
// between is the hero's cover, and fine.)
constexpr int kSlimeKind = 4;
// 1536 world px are 16 tiles to either side.
constexpr double kSlimeRange = 1536;                 // world px, sideways
constexpr double kSlimeHalfBody = 42;                // hit box 84 x 84 world px, bottom-centred
constexpr double kSlimeBody = 84;
constexpr double kSlimeMouthX = 36, kSlimeMouthUp = 27;  // mouth from the centre line / the feet
constexpr double kSpitHalf = 15;                     // 30 x 30 world px box
constexpr double kSpitStep = 10;                     // 600 px/s at 60 frames/s
constexpr double kSpitClearFlight = 2 * kTileWorld;  // at least this far, or onto the hero
constexpr double kFightHalfHeight = 540;             // half the view

// Tells whether the shot got to the hero and how far it flew in world px. The row has a meaning
// only when it did not; otherwise it is -1.
struct SpitResult { bool reaches; double flight; int row; };  // row: the cell row it burst on

// Moves the spit's box in a straight line from the mouth to the hero's centre, one frame's step at
// a time, and stops at the first thing it touches. All coordinates are world px.
SpitResult Spit(const Map& m, double fromX, double fromY, double toX, double toY) {
    const double dx = toX - fromX, dy = toY - fromY, length = std::hypot(dx, dy);
    // If both points are the same there is no direction to work out; pointing straight up avoids a
    // division by zero.
    const double ux = length > 0 ? dx / length : 0, uy = length > 0 ? dy / length : -1;
    const Rect hero{toX - kHeroHalfWidth, toY - kHeroHeight / 2, 2 * kHeroHalfWidth, kHeroHeight};
    for (double t = 0; t < length + kTileWorld; t += kSpitStep) {
        const double x = fromX + ux * t, y = fromY + uy * t;
        const Rect box{x - kSpitHalf, y - kSpitHalf, 2 * kSpitHalf, 2 * kSpitHalf};
        // The hero is tested before the walls, so a spit that touches both in one step counts as a
        // hit.
        if (box.Overlaps(hero)) return {true, t, -1};
        // Goes through all cells the box touches, including one it just reaches with its edge.
        // Cells beyond the sides of the map are not counted as walls here, although Solid calls
        // them solid.
        for (int cy = static_cast<int>(std::floor(box.y / kTileWorld)); cy <= static_cast<int>(std::floor((box.y + box.h) / kTileWorld)); ++cy)
            for (int cx = static_cast<int>(std::floor(box.x / kTileWorld)); cx <= static_cast<int>(std::floor((box.x + box.w) / kTileWorld)); ++cx)
                if (m.Solid(cx, cy) && cx >= 0 && cx < m.w) return {false, t, cy};
    }
    return {true, length, -1};
}

// For each Slime, goes through all cells where the hero could stand within range and fires at each
// from the places the Slime may shoot from. A spot is bad when one of those shots bursts on the
// Slime's own floor row within two tiles.
void CheckSlimeFire(const Map& m) {
    std::map<int, Rect> containers;
    for (const auto& o : m.Layer("Enemies"))
        if (o.name == "EnemiesContainer") containers[o.First()] = o.r;
    std::vector<Rect> hazards;
    for (const auto& t : m.Layer("Trigger"))
        if (t.name == "DeathZone") hazards.push_back({t.r.x * kScale, t.r.y * kScale, t.r.w * kScale, t.r.h * kScale});
    for (const auto& o : m.Layer("Enemies")) {
        // A Slime without a container was already reported by CheckEnemies and has no limits to
        // move in, so it is left out.
        if (o.name != "EnemySpawn" || o.Int("EnemyType") != kSlimeKind || !containers.count(o.Int("idContainer"))) continue;
        const Rect c = containers[o.Int("idContainer")];
        const double spawnX = o.r.x * kScale, feet = o.r.y * kScale;
        const int floorRow = static_cast<int>(o.r.y / kTileSize);
        // Limits for the body's centre, so that the whole body stays in the container. One from
        // 960 to 1440 world px lets the centre move from 1002 to 1398.
        const double minX = c.x * kScale + kSlimeHalfBody, maxX = (c.x + c.w) * kScale - kSlimeHalfBody;
        int spots = 0, blocked = 0;
        std::string first;
        for (int cy = 1; cy < m.h; ++cy)
            for (int cx = 0; cx < m.w; ++cx) {
                if (!(m.Solid(cx, cy) || m.OneWay(cx, cy)) || m.Solid(cx, cy - 1) || m.Solid(cx, cy - 2)) continue;
                const double heroX = (cx + 0.5) * kTileWorld, heroFeet = cy * kTileWorld, heroY = heroFeet - kHeroHeight / 2;
                // Sideways the distance runs from the spawn, and the height from the Slime's feet
                // to the middle of the hero.
                if (std::abs(heroX - spawnX) >= kSlimeRange || std::abs(heroY - feet) > kFightHalfHeight) continue;
                bool hurts = false;
                for (const auto& h : hazards) hurts = hurts || h.Contains(heroX, heroFeet - 1);
                if (hurts) continue;
                // the hero counts as below under the Slime's feet by half its height
                const bool below = heroY > feet - kSlimeBody + 1.5 * kSlimeBody;
                // "Below" works out as more than 42 px under the feet. The Slime then creeps after
                // the hero, so its nearest place is tested. Otherwise it may be anywhere in its
                // range, and the spawn and both ends are tried.
                std::vector<double> places;
                // The inner maximum protects the clamp, whose upper limit must not be under the
                // lower one. In a container narrower than the body both limits become minX.
                if (below) places.push_back(std::clamp(heroX, minX, std::max(minX, maxX)));
                else places = {std::clamp(spawnX, minX, std::max(minX, maxX)), minX, std::max(minX, maxX)};
                ++spots;
                for (double sx : places) {
                    // The mouth is on the side that faces the hero, 36 px from the centre and 27
                    // above the feet.
                    const double mouthX = heroX < sx ? sx - kSlimeMouthX : sx + kSlimeMouthX, mouthY = feet - kSlimeMouthUp;
                    const SpitResult r = Spit(m, mouthX, mouthY, heroX, heroY);
                    // All three conditions count. A spit that flies two tiles or more, or bursts
                    // in another row, was stopped by cover, and that is allowed. The break after
                    // it counts a spot once however many places fail.
                    if (!r.reaches && r.flight < kSpitClearFlight && r.row == floorRow) {
                        if (first.empty()) first = "(" + std::to_string(cx) + "," + std::to_string(cy) + ")";
                        ++blocked;
                        break;
                    }
                }
            }
        if (blocked > 0)
            Fail(m.number, "slime at (" + std::to_string(int(o.r.x / kTileSize)) + "," + std::to_string(int(o.r.y / kTileSize) - 1) +
                               ") spits into the ground at once at " + std::to_string(blocked) + " of " + std::to_string(spots) +
                               " hero spots, e.g. the floor cell " + first);
        else if (spots == 0)
            Fail(m.number, "slime at (" + std::to_string(int(o.r.x / kTileSize)) + "," + std::to_string(int(o.r.y / kTileSize) - 1) +
                               ") has no hero spot to shoot at");
    }
}

// Under each column of a hurting zone there must be solid ground, somewhere from the zone's top
// row to the row at its bottom edge. A zone from y = 304 to 320 looks at rows 9 and 10.
void CheckHazards(const Map& m) {
    for (const auto& t : m.Layer("Trigger")) {
        if (t.name != "DeathZone") continue;
        int bottomRow = static_cast<int>(std::ceil((t.r.y + t.r.h) / kTileSize));
        int topRow = static_cast<int>(t.r.y / kTileSize);
        for (int cx = static_cast<int>(t.r.x / kTileSize); cx < static_cast<int>(std::ceil((t.r.x + t.r.w) / kTileSize)); ++cx) {
            bool ground = false;
            for (int r = topRow; r <= bottomRow; ++r) ground = ground || m.Solid(cx, r);
            if (!ground) { Fail(m.number, "death zone without solid ground beneath"); break; }
        }
    }
    // The debug layer is compared by the number of objects, not by their positions.
    if (m.Layer("DeathZone").size() != static_cast<size_t>(std::count_if(m.Layer("Trigger").begin(), m.Layer("Trigger").end(),
                                                                         [](const Obj& o) { return o.name == "DeathZone"; })))
        Fail(m.number, "debug DeathZone layer does not mirror the hurting zones");
}

// Checks chests, the blacksmith and the background layers of a room, and adds chests and
// blacksmith to the tally for main to judge.
void CheckObjectsOfRoom(const Map& m, WorldTally& tally) {
    for (const auto& c : m.Layer("Chest")) {
        // The chest itself is a point; other shapes on this layer are passed over.
        if (!c.point) continue;
        tally.chests.push_back({m.number, c.Int("Ability")});
        if (!OnFloor(m, c.r.x, c.r.y)) Fail(m.number, "chest not on a floor");
        if (c.Int("Right", -1) < 0) Fail(m.number, "chest lacks 'Right'");
        bool trig = false;
        // The trigger must hold the point one pixel above the floor, the same kind of point
        // Explore uses to decide whether a standing hero gets the chest.
        for (const auto& t : m.Layer("Trigger"))
            if (t.name == "Chest trigger" && t.r.Contains(c.r.x, c.r.y - 1)) trig = true;
        if (!trig) Fail(m.number, "chest without a Chest trigger around it");
    }
    // Asks whether the layer exists, not whether it holds anything, so an empty one fails below
    // for lack of a point and a rectangle.
    if (m.objects.count("Pnj")) {
        tally.smithRooms.insert(m.number);
        const Obj* point = nullptr;
        const Obj* zone = nullptr;
        // Sorts the objects into the point and the zone by their shape. If there are several of
        // one shape, the last one counts.
        for (const auto& o : m.Layer("Pnj")) (o.point ? point : zone) = &o;
        if (!point || !zone) Fail(m.number, "Pnj layer needs a point and a rectangle");
        else {
            if (!OnFloor(m, point->r.x, point->r.y)) Fail(m.number, "blacksmith not on a floor");
            // Both sides of the zone must be within 150 world px, or 50 map px, of the blacksmith.
            // This limits the width and keeps the zone around him at the same time.
            if (std::abs(zone->r.x - point->r.x) * kScale > 150 || std::abs(zone->r.x + zone->r.w - point->r.x) * kScale > 150)
                Fail(m.number, "blacksmith talk zone wider than +-150 px");
        }
        if (m.Layer("Trigger").empty()) Fail(m.number, "blacksmith room has no Trigger object");
    }
    // backgrounds
    if (m.images.empty()) Fail(m.number, "no Background pictures");
    for (const auto& img : m.images) {
        if (img.value("type", "") != "imagelayer") continue;
        for (const char* key : {"offsetx", "offsety", "parallaxx", "parallaxy"})
            if (!edited && !img.contains(key)) Fail(m.number, std::string("background lacks ") + key);
    }
}

// Checks that the lift looks and behaves the same wherever the game places it: drawn at stop 0,
// laid again on a later visit, and level with the landings at both stops. Faults that leave
// nothing to measure skip to the next lift.
void CheckElevator(const Map& m) {
    if (m.number == 12 && m.elevators.empty()) { Fail(m.number, "room 12 needs its elevator"); return; }
    for (const auto& e : m.elevators) {
        if (e.stops.size() != 2 || e.stops[0].Int("id") != 1 || e.stops[1].Int("id") != 0) {
            Fail(m.number, "elevator needs two stops listed id 1 then id 0");
            continue;
        }
        if (!e.cabinHasProps) Fail(m.number, "cabin layer needs its id as first layer property");
        // Finds the smallest box around the cabin's tiles. With no tile at all maxX stays -1,
        // which is tested before the size is worked out.
        int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
        for (size_t i = 0; i < e.cabin.size(); ++i)
            if (e.cabin[i]) {
                int x = static_cast<int>(i % m.w), y = static_cast<int>(i / m.w);
                minX = std::min(minX, x); maxX = std::max(maxX, x); minY = std::min(minY, y); maxY = std::max(maxY, y);
            }
        if (maxX < 0) { Fail(m.number, "elevator has no cabin tiles"); continue; }
        double left = minX * kTileSize, top = minY * kTileSize, width = (maxX - minX + 1) * kTileSize, height = (maxY - minY + 1) * kTileSize;
        const Obj& s0 = e.stops[1];
        const Obj& s1 = e.stops[0];
        // The game draws the cabin with its bottom centre on stop 0; the tile
        // layer is on the grid, so the picture may stand up to a tile above it.
        const double drawnLeft = s0.r.x - width / 2, drawnTop = s0.r.y - height;
        // Sideways the match must be exact. Upwards the drawn cabin may be less than a tile higher
        // than its tiles, since a stop can lie between grid lines and a tile can't.
        if (s0.r.x != left + width / 2 || drawnTop > top || top - drawnTop >= kTileSize)
            Fail(m.number, "cabin is not drawn at stop 0");
        if (maxY - minY + 1 < 2) Fail(m.number, "cabin needs two rows");
        // First visit: the tileset boxes where the tiles lie. Later visits: box
        // k at (cabin left + k tiles, cabin top + 111 world px). Both must agree.
        if (m.tileset) {
            // Counts the boxes over the whole cabin, row by row. Box k must lie k tiles from the
            // left and all of them at one height, so the cabin's floor has to be an unbroken row
            // that starts at its left side.
            int k = 0;
            for (size_t i = 0; i < e.cabin.size(); ++i) {
                if (!e.cabin[i]) continue;
                auto it = m.tileset->boxes.find(e.cabin[i] - 1);
                if (it == m.tileset->boxes.end()) continue;
                const double ox = static_cast<double>(i % m.w) * kTileSize, oy = static_cast<double>(i / m.w) * kTileSize;
                for (const auto& [b, kind] : it->second) {
                    if (ox + b.x != drawnLeft + k * kTileSize || oy + b.y != drawnTop + kCabinRelayDrop)
                        Fail(m.number, "cabin box " + std::to_string(k) + " lies elsewhere on the first visit than on later visits");
                    ++k;
                }
            }
            if (k == 0) Fail(m.number, "cabin has no floor box");
        }
        // At each stop the re-laid floor box must be level with the top of a
        // floor cell beside the cabin, or the hero has to jump out.
        for (const Obj* stop : {&s0, &s1}) {
            // The height of the floor when the cabin stands at this stop. The drop of 111 world px
            // is 37 map px, so a cabin 64 high with its stop at y = 635 has its floor at 608,
            // level with row 19.
            const double floorY = stop->r.y - height + kCabinRelayDrop;
            const int id = stop->Int("id");
            // A whole tile means "nothing found". Anything nearer replaces it and keeps its sign
            // for the message.
            double nearest = kTileSize;  // signed: cabin floor - landing top, map px
            for (int x : {minX - 1, maxX + 1}) {
                if (x < 0 || x >= m.w) continue;
                // Looks at the row of the floor and one row to either side, in the column next to
                // the cabin. A landing is a floor cell with no solid cell on top of it.
                for (int y = static_cast<int>(std::floor(floorY / kTileSize)) - 1; y <= static_cast<int>(std::floor(floorY / kTileSize)) + 1; ++y) {
                    if (y < 1 || y >= m.h || !(m.Solid(x, y) || m.OneWay(x, y)) || m.Solid(x, y - 1)) continue;
                    const double off = floorY - y * kTileSize;
                    if (std::abs(off) < std::abs(nearest)) nearest = off;
                }
            }
            // Two different faults: no landing within a tile, or one that is near but not level.
            // Since y grows downwards, a positive difference means the cabin's floor is the lower
            // one.
            if (std::abs(nearest) >= kTileSize)
                Fail(m.number, "elevator stop id " + std::to_string(id) + " has no landing beside the cabin");
            else if (nearest != 0) {
                char text[160];
                std::snprintf(text, sizeof text, "elevator floor at stop id %d is not flush with its landing (%g map px %s)", id,
                              std::abs(nearest), nearest > 0 ? "below" : "above");
                Fail(m.number, text);
            }
        }
        bool trig = false;
        // Position and width are compared exactly, with the trigger starting half a cabin height
        // above the cabin's drawn top.
        for (const auto& o : e.stopLayerObjects)
            if (!o.point && o.name == "Trigger" && o.r.x == drawnLeft && o.r.y == drawnTop - height / 2 && o.r.w == width) trig = true;
        if (!trig) Fail(m.number, "cabin ride Trigger not at (cabin left, cabin top - height / 2)");
        std::set<int> leverIds;
        for (const auto& l : e.leverPoints) {
            leverIds.insert(l.Int("id"));
            if (l.Int("isActive", -1) != 1) Fail(m.number, "lever should start active");
        }
        // The set drops doubled ids, so two levers with the same number fail. The pull zones are
        // just counted.
        if (leverIds != std::set<int>{0, 1} || e.leverRects.size() != 2) Fail(m.number, "elevator needs levers 0 and 1 with pull zones");
        double tiles = std::abs(s1.r.y - s0.r.y) / kTileSize;
        if (m.number == 12 && tiles < 63) Fail(m.number, "elevator stops fewer than 63 tiles apart");
        // the shaft between the stops is free of collision
        int y0 = static_cast<int>(std::floor((std::min(s0.r.y, s1.r.y) - height) / kTileSize)),
            y1 = static_cast<int>(std::floor((std::max(s0.r.y, s1.r.y) - 0.001) / kTileSize));
        // Runs from the cabin's top at the upper stop to the row just above the lower stop's
        // point. The small number taken off keeps out the row below when that stop lies on a tile
        // edge. Cabin tiles are not in the collision grid, so they don't block their own shaft.
        for (int y = y0; y <= y1; ++y)
            for (int x = minX; x <= maxX; ++x)
                if (m.Solid(x, y) || m.OneWay(x, y)) { Fail(m.number, "elevator shaft blocked at row " + std::to_string(y)); y = y1 + 1; break; }
    }
}

// ---- reachability -----------------------------------------------------------

enum Ability { NONE = 0, DASH = 1, RUN = 2, CLOUD = 4 };

// The room as the hero's body meets it, with everything turned into world px once. It keeps a
// reference to the Map, so the Map has to outlive it. The methods are const and change the
// caller's Body, so one Sim can serve any number of flights.
struct Sim {
    const Map& m;
    std::vector<Rect> solids;   // extra solid boxes (cabin floors), world px
    std::vector<Rect> hazards;  // world px
    std::vector<Rect> doors;    // world px
    explicit Sim(const Map& map) : m(map) {
        for (const auto& t : m.Layer("Trigger"))
            if (t.name == "DeathZone") hazards.push_back({t.r.x * kScale, t.r.y * kScale, t.r.w * kScale, t.r.h * kScale});
        for (const auto& d : m.Layer("TransitionDoor")) doors.push_back({d.r.x * kScale, d.r.y * kScale, d.r.w * kScale, d.r.h * kScale});
        for (const auto& e : m.elevators) {
            if (e.stops.size() != 2) continue;
            // The way from stop 0 to stop 1. The walk has no moving cabin, so its floor is put at
            // both stops at once and the hero can stand at either end.
            double dy = (e.stops[0].r.y - e.stops[1].r.y) * kScale;
            for (size_t i = 0; i < e.cabin.size(); ++i) {
                if (!e.cabin[i] || !m.tileset) continue;
                auto it = m.tileset->boxes.find(e.cabin[i] - 1);
                if (it == m.tileset->boxes.end()) continue;
                double ox = static_cast<double>(i % m.w) * kTileWorld, oy = static_cast<double>(i / m.w) * kTileWorld;
                for (const auto& [b, kind] : it->second) {
                    Rect r{ox + b.x * kScale, oy + b.y * kScale, b.w * kScale, b.h * kScale};
                    solids.push_back(r);
                    r.y += dy;
                    solids.push_back(r);
                }
            }
        }
    }
    bool SolidCell(int cx, int cy) const { return m.Solid(cx, cy); }

    // x is the centre and y the feet, in world px, and the speeds are in px per frame. Whether it
    // really stands is asked from Standing; the ground flag just says that Resolve put it on
    // something.
    struct Body { double x, y, vx, vy; bool ground; };

    // Push the body out of solid tiles (overlap wider than deep -> vertical).
    void Resolve(Body& b, double prevY) const {
        // One push per pass, since a push moves the body and the overlaps have to be measured
        // again. It stops as soon as a pass finds nothing, or after four.
        for (int iter = 0; iter < 4; ++iter) {
            double l = b.x - kHeroHalfWidth, r = b.x + kHeroHalfWidth, t = b.y - kHeroHeight, bot = b.y;
            // A body that just touches a tile edge doesn't lie in the cell behind it. Without the
            // small number taken off, feet at exactly y = 960 would be counted as in row 10 as
            // well as standing on it.
            int cx0 = static_cast<int>(std::floor(l / kTileWorld)), cx1 = static_cast<int>(std::floor((r - 0.001) / kTileWorld));
            int cy0 = static_cast<int>(std::floor(t / kTileWorld)), cy1 = static_cast<int>(std::floor((bot - 0.001) / kTileWorld));
            bool moved = false;
            auto push = [&](double bl, double bt, double bw, double bh) {
                double ox = std::min(r, bl + bw) - std::max(l, bl), oy = std::min(bot, bt + bh) - std::max(t, bt);
                if (ox <= 0 || oy <= 0) return;
                // The push follows the shallower overlap. Feet that sank 20 px into a floor 50 px
                // wide under them are lifted by 20 instead of being shoved 50 to the side.
                if (ox > oy) {
                    // Up or down depends on whether the middle of the hero is above the middle of
                    // the box. Setting y to the box's top, not moving it by the overlap, keeps it
                    // exactly on the tile edge, which Standing relies on.
                    if (b.y - kHeroHeight / 2 < bt + bh / 2) { b.y = bt; b.ground = true; if (b.vy > 0) b.vy = 0; }
                    else { b.y = bt + bh + kHeroHeight; if (b.vy < 0) b.vy = 1; }
                } else {
                    // A wall changes the position alone. The speed is set anew by the caller each
                    // frame, so a hero held against a wall moves on as soon as it is above it.
                    if (b.x < bl + bw / 2) b.x -= ox; else b.x += ox;
                }
                moved = true;
            };
            for (int cy = cy0; cy <= cy1 && !moved; ++cy)
                for (int cx = cx0; cx <= cx1 && !moved; ++cx)
                    if (SolidCell(cx, cy)) push(cx * kTileWorld, cy * kTileWorld, kTileWorld, kTileWorld);
            // Cabin floors are tried after the tiles, and only if no tile has moved the body in
            // this pass.
            for (const auto& s : solids)
                if (!moved) push(s.x, s.y, s.w, s.h);
            if (!moved) break;
        }
        // one-way platforms catch a falling feet point that crosses their top
        if (b.vy >= 0) {
            // Platforms look at the middle of the feet alone, so half a body can hang over the end
            // without being caught.
            int cx = static_cast<int>(std::floor(b.x / kTileWorld));
            int rowPrev = static_cast<int>(std::floor(prevY / kTileWorld)), rowNow = static_cast<int>(std::floor(b.y / kTileWorld));
            // Goes through all rows between the old and the new height, so a fast fall can't jump
            // over a platform.
            for (int row = rowPrev; row <= rowNow; ++row) {
                double top = row * kTileWorld;
                if (m.OneWay(cx, row) && prevY <= top + 0.001 && b.y >= top && b.y <= top + kPlatformBoxHeight * kScale) {
                    b.y = top; b.vy = 0; b.ground = true; break;
                }
                // Feet that begin the frame inside the platform's box are lifted onto it unless
                // they move up. To drop through, a body therefore has to start below the box, as
                // Explore does.
                if (m.OneWay(cx, row) && prevY > top && prevY <= top + kPlatformBoxHeight * kScale && b.y >= prevY) {
                    b.y = top; b.vy = 0; b.ground = true; break;
                }
            }
        }
    }

    // Looks one pixel below the feet at the middle and at both ends of the foot sensor, so the
    // hero still stands with its centre up to 28 px past an edge.
    bool Standing(const Body& b) const {
        double y = b.y + 1;
        int row = static_cast<int>(std::floor(y / kTileWorld));
        for (double dx : {-kFootSensor, 0.0, kFootSensor}) {
            int cx = static_cast<int>(std::floor((b.x + dx) / kTileWorld));
            // For tiles the height must be an exact multiple of 96, which holds after Resolve has
            // set the feet on a tile. Platforms and cabin floors allow half a pixel.
            if (SolidCell(cx, row) && std::fmod(b.y, kTileWorld) == 0) return true;
            if (m.OneWay(cx, row) && std::abs(b.y - row * kTileWorld) < 0.5) return true;
        }
        for (const auto& s : solids)
            if (std::abs(b.y - s.y) < 0.5 && b.x + kFootSensor > s.x && b.x - kFootSensor < s.x + s.w) return true;
        return false;
    }

    // The whole hit box counts, not just the feet. Touching a hazard's edge doesn't hurt.
    bool Hurt(const Body& b) const {
        Rect box{b.x - kHeroHalfWidth, b.y - kHeroHeight, 2 * kHeroHalfWidth, kHeroHeight};
        for (const auto& h : hazards)
            if (box.Overlaps(h)) return true;
        return false;
    }

    // Policy: horizontal speed as a function of the frame number.
    struct Outcome { bool landed = false; double x = 0, y = 0; std::set<int> doorsHit; };

    // Runs a body until it stands again. `control(frame)` gives vx; `cloudFrame`
    // (>= 0) makes a cloud at that air frame and then runs `after` from there.
    template <class Control>
    void Fly(Body b, Control control, int startFrame, std::vector<Outcome>& outs, std::set<int>& doorsHit,
             bool allowCloud, std::vector<Body>* cloudStarts, const std::vector<int>& cloudFrames) const {
        // One flight, with three ways to end without a landing: hurt, fallen out of the map, or
        // out of frames. Just a landing adds to outs. Doors passed on the way stay recorded
        // however the flight ends, since a door takes the hero before it gets any further.
        for (int f = startFrame; f < startFrame + kMaxFrames; ++f) {
            // gravity runs before the state handler, so on the take-off frame
            // the jump speed replaces it and the first step is the full 20 px
            bool takeOff = f == startFrame && b.vy == -kJumpSpeed;
            if (!takeOff) b.vy = Fall(b.vy);
            // The steering is asked anew each frame and replaces the old speed at once, so the
            // hero has no momentum sideways.
            b.vx = control(f);
            double prevY = b.y;
            b.x += b.vx;
            b.y += b.vy;
            b.ground = false;
            Resolve(b, prevY);
            if (Hurt(b)) return;
            // The game's door test is taken as two points, the feet and the top of the head. A
            // zone that lies between them is not hit.
            for (size_t i = 0; i < doors.size(); ++i)
                if (doors[i].Contains(b.x, b.y) || doors[i].Contains(b.x, b.y - kHeroHeight)) doorsHit.insert(static_cast<int>(i));
            if (b.y > m.h * kTileWorld + 4 * kTileWorld) return;
            // The first condition keeps a jump from ending on its take-off frame, when the feet
            // are still close to the floor.
            if (b.vy >= 0 && Standing(b)) {
                outs.push_back({true, b.x, b.y, {}});
                return;
            }
            // Keeps a copy of the body at the chosen air frames and flies on. The caller starts
            // the second jumps from the copies, so one flight serves both cases. If it lands
            // before such a frame, there is no copy.
            if (allowCloud && cloudStarts && std::find(cloudFrames.begin(), cloudFrames.end(), f - startFrame) != cloudFrames.end())
                cloudStarts->push_back(b);
        }
    }
};

struct RoomState { int room; int col; int floorPx; };  // floorPx = feet y in world px

// What one set of abilities can reach. main compares four of these to prove the order of the game.
struct Reach {
    std::set<int> rooms;
    std::set<std::pair<int, int>> chests;  // (room, ability)
    std::map<int, std::set<int>> doorsReached;  // room -> door index
    std::map<int, std::set<int>> standRows;     // room -> floor rows the hero stood on
};

// A breadth-first search over places where the hero can stand. From each place it tries walking,
// dropping, jumping, dashing and running with fixed patterns, and puts the landings back in the
// queue. A pattern that isn't tried counts as impossible, so the result may miss a way but is
// built from flights that were simulated.
Reach Explore(const std::vector<Map>& maps, int abilities, bool verbose) {
    Reach reach;
    std::vector<Sim> sims;
    sims.reserve(maps.size());
    for (const auto& m : maps) sims.emplace_back(m);
    std::set<std::tuple<int, int, int>> seen;
    std::queue<std::tuple<int, double, double>> todo;  // room, x, y world px
    auto push = [&](int room, double x, double y) {
        // Places are told apart by room, tile column and height. The first x found in a column
        // stands for all of it. This keeps the number of places finite, so the search ends.
        int col = static_cast<int>(std::floor(x / kTileWorld));
        auto key = std::make_tuple(room, col, static_cast<int>(std::lround(y)));
        if (seen.insert(key).second) {
            todo.push({room, x, y});
            reach.standRows[room].insert(static_cast<int>(std::lround(y / kTileWorld)));
        }
    };
    auto enter = [&](int room, double x, double y) {
        const Map& m = maps[room - 1];
        reach.rooms.insert(room);
        // arrivals settle on whatever lies under the spawn
        double floor = FloorAt(m, x / kScale, y / kScale - 1);
        // With no floor below the spawn the room still counts as reached, but the walk doesn't go
        // on from there.
        if (floor >= 0) push(room, x, floor * kScale);
    };
    // start: room 1 checkpoint; the teleport targets are open from the start
    for (int room : {1, 2, 4, 13, 16}) {
        // With --no-teleport the search starts in room 1 alone, so it shows whether the other
        // rooms can be reached on foot.
        if (noTeleport && room != 1) continue;
        const Map& m = maps[room - 1];
        for (const auto& p : m.Layer("Player"))
            if (p.name == "PlayerCheckpoint" && p.First() == 0) enter(room, p.r.x * kScale, p.r.y * kScale);
    }
    while (!todo.empty()) {
        auto [room, sx, sy] = todo.front();
        todo.pop();
        const Map& m = maps[room - 1];
        const Sim& sim = sims[room - 1];
        std::vector<Sim::Outcome> outs;
        std::set<int> doorsHit;
        // chests within reach of the feet
        for (const auto& t : m.Layer("Trigger"))
            if (t.name == "Chest trigger" && t.r.Contains(sx / kScale, sy / kScale - 1))
                for (const auto& c : m.Layer("Chest")) reach.chests.insert({room, c.Int("Ability")});
        // A place can lie in a door zone already, for instance after a landing, so this is tested
        // before the hero moves.
        for (size_t i = 0; i < sim.doors.size(); ++i)
            if (sim.doors[i].Contains(sx, sy) || sim.doors[i].Contains(sx, sy - kHeroHeight)) doorsHit.insert(static_cast<int>(i));
        // walking to the neighbouring columns on the same floor
        int col = static_cast<int>(std::floor(sx / kTileWorld));
        // Walks to the middle of the next column on either side. This has one of four ends: it
        // gets there, falls off an edge, is hurt, or is stopped by a wall.
        for (int dir : {-1, 1}) {
            Sim::Body b{sx, sy, 0, 0, true};
            double target = (col + dir + 0.5) * kTileWorld;
            // walk frame by frame to the next column centre
            for (int f = 0; f < 30; ++f) {
                double prevY = b.y;
                // Gravity pulls on the ground too. Resolve lifts the body back onto the floor each
                // frame, and when it can't, Standing turns false and the edge has been passed.
                b.vy = Fall(b.vy);
                b.x += dir * kWalk;
                b.y += b.vy;
                b.ground = false;
                sim.Resolve(b, prevY);
                if (sim.Hurt(b)) break;
                for (size_t i = 0; i < sim.doors.size(); ++i)
                    if (sim.doors[i].Contains(b.x, b.y) || sim.doors[i].Contains(b.x, b.y - kHeroHeight)) doorsHit.insert(static_cast<int>(i));
                if (!sim.Standing(b)) {
                    // walked off an edge: fall with steering
                    for (double steer : {0.0, 1.0, -1.0}) {
                        // From an edge three falls are tried: straight down, onwards, and back
                        // under the ledge. With the cloud, each gives a second jump at air frame
                        // 20, which in turn goes left, straight up or right.
                        std::vector<Sim::Body> clouds;
                        sim.Fly(b, [&](int) { return steer * dir * kWalk; }, 0, outs, doorsHit, abilities & CLOUD, &clouds, {20});
                        for (const auto& cb : clouds)
                            for (int d2 : {-1, 0, 1}) {
                                Sim::Body j = cb;
                                j.vy = -kJumpSpeed;
                                sim.Fly(j, [&](int) { return d2 * kWalk; }, 0, outs, doorsHit, false, nullptr, {});
                            }
                    }
                    break;
                }
                // The column's exact centre is stored, not the place where the step ended, so
                // later jumps from this column start at a steady point.
                if ((dir > 0 && b.x >= target) || (dir < 0 && b.x <= target)) {
                    outs.push_back({true, target, b.y, {}});
                    break;
                }
                if (std::abs(b.vx) < 0.001 && f > 0) break;
                b.vx = dir * kWalk;
                if (b.x == sx + (f + 1) * dir * kWalk) continue;
                break;  // blocked by a wall
            }
        }
        // drop through a one-way platform (DOWN + JUMP)
        if (m.OneWay(col, static_cast<int>(sy / kTileWorld)) && !m.Solid(col, static_cast<int>(sy / kTileWorld))) {
            // Starts one pixel below the platform's box, as otherwise Resolve would lift the body
            // straight back onto it.
            Sim::Body b{sx, sy + kPlatformBoxHeight * kScale + 1, 0, 0, false};
            for (double steer : {0.0, 1.0, -1.0})
                sim.Fly(b, [&](int) { return steer * kWalk; }, 0, outs, doorsHit, false, nullptr, {});
        }
        // jumps from the column centre and from both edges
        std::vector<double> takeoffs = {sx};
        for (int dir : {-1, 1}) {
            // The last place where the foot sensor still has a pixel on this column, which gives
            // the longest jump. For column 5 to the right it is 576 + 28 - 1 = 603: the left end
            // of the sensor is at 575, still in column 5.
            double edge = dir > 0 ? (col + 1) * kTileWorld + kFootSensor - 1 : col * kTileWorld - kFootSensor + 1;
            Sim::Body probe{edge, sy, 0, 0, true};
            if (sim.Standing(probe)) takeoffs.push_back(edge);
        }
        for (double tx : takeoffs) {
            for (int dir : {-1, 0, 1}) {
                // Late steering lets the hero rise beside a wall before moving over it, and an
                // early stop lets it come down on a near ledge. With the skipped cases this makes
                // 17 jumps for each take-off point: 1 straight up and 8 to each side.
                for (int delay : {0, 10, 20, 28}) {
                    if (dir == 0 && delay > 0) continue;
                    for (int stop : {1000, 14}) {
                        if (dir == 0 && stop != 1000) continue;
                        Sim::Body b{tx, sy, 0, -kJumpSpeed, false};
                        std::vector<Sim::Body> clouds;
                        // With a delay of 10 and a stop of 14 the hero is steered in frames 10 to
                        // 23 and then falls straight. 1000 is longer than any flight and means
                        // steering to the end.
                        auto control = [&](int f) { return (f >= delay && f < delay + stop) ? dir * kWalk : 0.0; };
                        // Clouds are made just in the jumps without an early stop, at air frames
                        // 29 and 40, which keeps the number of flights down.
                        sim.Fly(b, control, 0, outs, doorsHit, (abilities & CLOUD) && stop == 1000, &clouds, {29, 40});
                        for (const auto& cb : clouds)
                            for (int d2 : {-1, 0, 1})
                                for (int delay2 : {0, 14, 26}) {
                                    // Going straight up has no steering to delay, so each cloud
                                    // gives 7 second jumps: 1 upwards and 3 to each side.
                                    if (d2 == 0 && delay2 > 0) continue;
                                    Sim::Body j = cb;
                                    // The cloud gives the full take-off speed again, whatever the
                                    // fall speed was. These flights get no cloud of their own, so
                                    // there is one for each time in the air.
                                    j.vy = -kJumpSpeed;
                                    sim.Fly(j, [&](int f) { return f >= delay2 ? d2 * kWalk : 0.0; }, 0, outs, doorsHit, false, nullptr, {});
                                }
                    }
                }
            }
        }
        // dash (from the ground), then run and running jumps
        if (abilities & DASH) {
            for (int dir : {-1, 1}) {
                Sim::Body b{sx, sy, 0, 0, true};
                bool airborne = false;
                // The dash runs its full number of frames even when it leaves the ground, with
                // gravity acting all the while.
                for (int f = 0; f < kDashFrames; ++f) {
                    double prevY = b.y;
                    b.vy = Fall(b.vy);
                    b.x += dir * kDashSpeed;
                    b.y += b.vy;
                    b.ground = false;
                    sim.Resolve(b, prevY);
                    // The huge height marks the dash as deadly, and the test after the loop leaves
                    // out the fall and the run that would follow.
                    if (sim.Hurt(b)) { airborne = true; b.y = 1e9; break; }
                    for (size_t i = 0; i < sim.doors.size(); ++i)
                        if (sim.doors[i].Contains(b.x, b.y) || sim.doors[i].Contains(b.x, b.y - kHeroHeight)) doorsHit.insert(static_cast<int>(i));
                    if (sim.Standing(b)) b.vy = 0;
                }
                if (b.y > 1e8) continue;
                // A dash that ends in the air goes on as a fall, steered onwards or not at all, at
                // walking speed.
                if (!sim.Standing(b)) {
                    airborne = true;
                    for (double steer : {1.0, 0.0})
                        sim.Fly(b, [&](int) { return steer * dir * kWalk; }, 0, outs, doorsHit, false, nullptr, {});
                } else {
                    outs.push_back({true, b.x, b.y, {}});
                }
                // A run starts from a dash that ended on the ground, so RUN has no effect here
                // without DASH.
                if (airborne || !(abilities & RUN)) continue;
                // run on from the dash, jumping at several points
                Sim::Body run = b;
                // Runs for up to a second and a half and tries a jump on each third frame from a
                // copy of the body, while the run itself carries on. Many take-off points are
                // needed because a wide gap can be cleared just from close to its edge.
                for (int f = 0; f < 90; ++f) {
                    if (f % 3 == 0 && sim.Standing(run)) {
                        Sim::Body j = run;
                        j.vy = -kJumpSpeed;
                        sim.Fly(j, [&](int) { return dir * kRun; }, 0, outs, doorsHit, false, nullptr, {});
                    }
                    double prevY = run.y;
                    run.vy = Fall(run.vy);
                    run.x += dir * kRun;
                    run.y += run.vy;
                    run.ground = false;
                    sim.Resolve(run, prevY);
                    if (sim.Hurt(run)) break;
                    for (size_t i = 0; i < sim.doors.size(); ++i)
                        if (sim.doors[i].Contains(run.x, run.y) || sim.doors[i].Contains(run.x, run.y - kHeroHeight)) doorsHit.insert(static_cast<int>(i));
                    if (!sim.Standing(run)) {
                        sim.Fly(run, [&](int) { return dir * kRun; }, 0, outs, doorsHit, false, nullptr, {});
                        break;
                    }
                    run.vy = 0;
                }
            }
        }
        // Landings from all patterns go in together. Most may be known places, and push drops
        // those.
        for (const auto& o : outs) push(room, o.x, o.y);
        // elevators carry the hero between their stops
        for (const auto& e : m.elevators) {
            if (e.stops.size() != 2) continue;
            for (int s = 0; s < 2; ++s) {
                const Obj& here = e.stops[s];
                const Obj& there = e.stops[1 - s];
                // The floor in the cabin, worked out for one that is two rows high: the stop's y
                // minus 64 plus 37, so 27 map px above the stop. It has to agree with the floor
                // that CheckElevator measures.
                double floorHere = (here.r.y - 2 * kTileSize + kCabinRelayDrop) * kScale;
                // Standing on the cabin's floor within a tile and a half of the stop's middle is
                // enough to ride. Levers and the ride trigger are not simulated.
                if (std::abs(sy - floorHere) < 1 && std::abs(sx - here.r.x * kScale) < 1.5 * kTileWorld) {
                    double floorThere = (there.r.y - 2 * kTileSize + kCabinRelayDrop) * kScale;
                    push(room, there.r.x * kScale, floorThere);
                }
            }
        }
        // The door numbers are places in the TransitionDoor layer. Sim fills its doors in the same
        // order, so one index fits both.
        auto& reached = reach.doorsReached[room];
        for (int di : doorsHit) {
            reached.insert(di);
            const auto& d = m.Layer("TransitionDoor")[static_cast<size_t>(di)];
            int target = d.Int("TargetedRoom"), tid = d.Int("targetedDoorID");
            if (target < 1 || target > kRooms || !maps[target - 1].loaded) continue;
            for (const auto& p : maps[target - 1].Layer("Player"))
                if (p.name == "PlayerDoorSpawn" && p.Int("id") == tid) {
                    if (!reach.rooms.count(target) && verbose) std::printf("  reach: room %d -> room %d\n", room, target);
                    // Called each time the door is found; a known arrival is dropped again in
                    // push.
                    enter(target, p.r.x * kScale, p.r.y * kScale);
                }
        }
    }
    return reach;
}

// ---- fairness and measures ---------------------------------------------------
//
// What a player meets where a room hands over control: at every door arrival
// and checkpoint, how much of the screen shows the parallax backdrop, and how
// close the nearest enemy, enemy patrol and hazard are. The view is the game's:
// 1920 x 1080 world px (smaller when the container is, fitted to the container
// in the arenas), aimed a little above the hero and kept inside the container.
constexpr double kViewWidth = kViewMapWidth * kScale;  // world px
// At full size the view gives 240 x 135 samples, 32400 in all, for each arrival.
constexpr double kShareSampleStep = 8;                   // world px between backdrop samples
constexpr double kBackdropShareGoal = 0.25;
constexpr double kEnemyClearTiles = 8, kContainerClearTiles = 3, kHazardClearTiles = 3;
constexpr int kStandingHeightsGoal = 3;
constexpr int kSmallRoomWidth = 20, kSmallRoomHeight = 12;  // tiles: one screen, needs no outline
constexpr double kArenaScaleGoal = 1.25;                  // fitted view / normal view

bool IsArena(const Map& m) { return m.number == 14 || m.number == 23; }

struct Arrival {
    std::string what;     // "door 3" or "checkpoint 0"
    double x = 0, y = 0;  // feet, map px, settled on the floor
    int doorIndex = -1;   // index in TransitionDoor of the door it belongs to
};

// Makes one entry for each door spawn and checkpoint, with the feet set on the floor below. Other
// objects of the layer are passed over.
std::vector<Arrival> Arrivals(const Map& m) {
    std::vector<Arrival> out;
    const auto& doors = m.Layer("TransitionDoor");
    for (const auto& p : m.Layer("Player")) {
        if (p.name != "PlayerDoorSpawn" && p.name != "PlayerCheckpoint") continue;
        Arrival a;
        const bool door = p.name == "PlayerDoorSpawn";
        a.what = (door ? "door " : "checkpoint ") + std::to_string(door ? p.Int("id") : p.First());
        a.x = p.r.x;
        const double floor = FloorAt(m, p.r.x, p.r.y - 1);
        // Without a floor the object's own height is kept, so the place is still measured.
        a.y = floor >= 0 ? floor : p.r.y;
        if (door)
            for (size_t i = 0; i < doors.size(); ++i)
                if (doors[i].Int("id") == p.Int("LinkedDoorID")) a.doorIndex = static_cast<int>(i);
        out.push_back(a);
    }
    return out;
}

Rect ViewAt(const Map& m, double heroX, double heroY) {
    // world px in and out
    const auto& cams = m.Layer("CameraContainer");
    const ViewRect c = cams.empty() ? ViewRect{0, 0, double(m.w * kTileSize), double(m.h * kTileSize)}
                                    : ViewRect{cams[0].r.x, cams[0].r.y, cams[0].r.w, cams[0].r.h};
    // The camera rule works in map px, so the hero goes in divided by the scale and the view comes
    // out multiplied by it.
    const ViewRect v = GameViewAt(c, heroX / kScale, heroY / kScale, IsArena(m));
    return {v.x * kScale, v.y * kScale, v.w * kScale, v.h * kScale};
}

// Share of the view where no tile of any tile layer paints a pixel.
double BackdropShare(const Map& m, const Rect& view) {
    if (!m.tileset) return 0;
    long open = 0, all = 0;
    // Samples sit in the middle of their squares, at 4, 12, 20 px and so on, so none falls on the
    // edge of the view.
    for (double wy = view.y + kShareSampleStep / 2; wy < view.y + view.h; wy += kShareSampleStep)
        for (double wx = view.x + kShareSampleStep / 2; wx < view.x + view.w; wx += kShareSampleStep) {
            ++all;
            const double mx = wx / kScale, my = wy / kScale;
            const int cx = static_cast<int>(std::floor(mx / kTileSize)), cy = static_cast<int>(std::floor(my / kTileSize));
            // Outside the map there are no tiles, so just the backdrop can show there.
            if (cx < 0 || cy < 0 || cx >= m.w || cy >= m.h) { ++open; continue; }
            // The pixel within the tile: mx = 70.5 lies in column 2, which starts at 64, so tx is
            // 6.
            const int tx = static_cast<int>(mx) - cx * kTileSize, ty = static_cast<int>(my) - cy * kTileSize;
            bool covered = false;
            // Any layer that paints the pixel hides the backdrop, decoration as much as ground.
            // The first one found settles it.
            for (const auto& [name, data] : m.tileLayers) {
                const int gid = data[static_cast<size_t>(cy * m.w + cx)];
                if (gid > 0 && m.tileset->Covers(gid - 1, tx, ty)) { covered = true; break; }
            }
            if (!covered) ++open;
        }
    return all ? static_cast<double>(open) / static_cast<double>(all) : 0;
}

// Zero inside the box and on its edge, otherwise the straight distance to the nearest point. From
// (0, 0) to a box that begins at (3, 4) it is 5.
double DistanceToRect(double x, double y, const Rect& r) {
    const double dx = std::max({r.x - x, 0.0, x - (r.x + r.w)});
    const double dy = std::max({r.y - y, 0.0, y - (r.y + r.h)});
    return std::hypot(dx, dy);
}

// A notch: a player holding one direction walks off a ledge towards ground
// ahead at about the same level, but falls short of it into a narrow pit whose far side is a
// step up that only a jump clears, so holding the direction leaves the hero
// pressed against the step. Every ledge end of every room is walked off both
// ways with the hero's walking speed (no jump) to find them.
constexpr int kNotchWidthTiles = 4;  // landing floors this narrow, ending in the step, are notches
constexpr int kNotchDropTiles = 2;   // the ground ahead at most this far below the ledge: the walk was heading there

// Walks off each ledge with the same flight code as the reachability walk, then looks at the shape
// of the ground where the hero lands. It needs the Sim of this very room, and reports in map
// cells.
void CheckWalkOffs(const Map& m, const Sim& sim) {
    auto floorAt = [&](int x, int row) { return m.Solid(x, row) || m.OneWay(x, row); };
    auto roomFor = [&](int x, int row) { return !m.Solid(x, row - 1) && !m.Solid(x, row - 2); };
    auto standable = [&](int x, int row) { return x >= 0 && x < m.w && floorAt(x, row) && roomFor(x, row); };
    std::set<std::pair<int, int>> reported;  // (landing column, row): one report per notch
    for (int row = 2; row < m.h; ++row)
        for (int x = 0; x < m.w; ++x)
            for (int dir : {-1, 1}) {
                const int next = x + dir;
                // A ledge ends where the next cell has no floor at this height but leaves the body
                // room to move on. A wall or level ground there isn't an edge.
                if (!standable(x, row) || next < 0 || next >= m.w || floorAt(next, row) || !roomFor(next, row)) continue;
                // just past the edge: the middle foot sensor is off the ledge, and the outer one about to be
                const double edge = dir > 0 ? (x + 1) * kTileWorld : x * kTileWorld;
                Sim::Body b{edge + dir * (kFootSensor + 1), row * kTileWorld, dir * kWalk, 0, false};
                std::vector<Sim::Outcome> outs;
                std::set<int> doorsHit;
                sim.Fly(b, [dir](int) { return dir * kWalk; }, 0, outs, doorsHit, false, nullptr, {});
                // A fall that hurts or goes through a door can't leave the hero stuck, so those
                // are not notches.
                if (outs.empty() || !doorsHit.empty()) continue;
                const int landCol = static_cast<int>(std::floor(outs[0].x / kTileWorld));
                const int landRow = static_cast<int>(std::lround(outs[0].y / kTileWorld));
                if (landRow <= row) continue;
                // the landing floor, both ways: a notch is narrow, and ends ahead in a wall
                int c = landCol, back = landCol;
                while (standable(c + dir, landRow)) c += dir;
                while (standable(back - dir, landRow)) back -= dir;
                // Both ends are counted: from column 12 to 14 the floor is 3 wide.
                const int width = std::abs(c - back) + 1;
                c += dir;  // the cell that stops the walk
                // If there is room for the body in the next column, the landing floor ended there
                // for lack of ground, not at a wall, and the hero just falls further.
                if (width > kNotchWidthTiles || c < 0 || c >= m.w || roomFor(c, landRow)) continue;  // wide, or it drops on
                // the step ahead: the floor on top of the wall that stopped the walk
                int top = landRow - 1;
                while (top > 0 && m.Solid(c, top - 1)) --top;
                // The top of the step must be level with the ledge or up to two rows lower. From a
                // ledge at row 10 into a pit at row 13, a step with its top at row 11 counts. At
                // row 9 it would be higher than the ledge, so the hero wasn't heading there.
                const bool lowerGroundAhead = top >= row && top <= row + kNotchDropTiles && standable(c, top);
                // The insert runs only for a real notch, so a pit is marked as reported just when
                // it is about to be.
                if (!lowerGroundAhead || !reported.insert({landCol, landRow}).second) continue;
                Fail(m.number, "walking " + std::string(dir > 0 ? "right" : "left") + " off the ledge at (" + std::to_string(x) + "," +
                                   std::to_string(row) + ") drops the hero into a notch at (" + std::to_string(landCol) + "," +
                                   std::to_string(landRow) + ") short of the floor at row " + std::to_string(top) +
                                   ": holding the direction leaves it stuck at the step");
            }
}

// Sums and lowest values over all rooms, for the one summary line. The 1e9 stands for "none found"
// and is printed as such by Tiles.
struct Measures {
    int views = 0, viewsAtGoal = 0;
    double minShare = 1;
    int largeRooms = 0, largeAtGoal = 0;
    int arrivals = 0, arrivalsFair = 0;
    double nearestEnemy = 1e9, nearestContainer = 1e9, nearestHazard = 1e9;  // tiles, outside the arenas
};

std::string Tiles(double t) {
    if (t >= 1e8) return "none";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", t);
    return buf;
}

// Looks at each place where a player gets control: how much backdrop shows, whether a door arrival
// falls safely, and how near the dangers are. The standing rows must come from the walk with all
// abilities, or large rooms would seem flatter than they are.
void CheckArrivals(const Map& m, const Sim& sim, const std::set<int>& standRows, Measures& total) {
    std::vector<Rect> containers, hazards;
    std::vector<std::pair<double, double>> enemies;
    for (const auto& o : m.Layer("Enemies")) {
        if (o.name == "EnemiesContainer") containers.push_back(o.r);
        if (o.name == "EnemySpawn") enemies.push_back({o.r.x, o.r.y});
    }
    for (const auto& t : m.Layer("Trigger"))
        if (t.name == "DeathZone") hazards.push_back(t.r);
    const bool arena = IsArena(m);
    std::string line;
    double roomMinShare = 1, roomEnemy = 1e9, roomContainer = 1e9, roomHazard = 1e9;
    for (const Arrival& a : Arrivals(m)) {
        // the view the player gets
        const double share = BackdropShare(m, ViewAt(m, a.x * kScale, a.y * kScale));
        roomMinShare = std::min(roomMinShare, share);
        ++total.views;
        if (share >= kBackdropShareGoal) ++total.viewsAtGoal;
        else Fail(m.number, a.what + ": the arrival view shows " + std::to_string(static_cast<int>(share * 100)) + "% backdrop (goal 25%)");
        total.minShare = std::min(total.minShare, share);
        line += " " + a.what + " " + std::to_string(static_cast<int>(std::lround(share * 100))) + "%";
        // an arrival that lets go of the hero in mid-air must not drop it back
        // through the door it came by, nor into a hazard or out of the room
        if (a.doorIndex >= 0) {
            const auto& spawns = m.Layer("Player");
            // The fall starts from the spawn as placed in the map, not from the settled height in
            // a, since the drop itself is being tested. All spawns linked to the same door are
            // tried.
            for (const auto& p : spawns) {
                if (p.name != "PlayerDoorSpawn" || p.Int("LinkedDoorID") != m.Layer("TransitionDoor")[static_cast<size_t>(a.doorIndex)].Int("id")) continue;
                std::vector<Sim::Outcome> outs;
                std::set<int> doorsHit;
                sim.Fly(Sim::Body{p.r.x * kScale, p.r.y * kScale, 0, 0, false}, [](int) { return 0.0; }, 0, outs, doorsHit, false, nullptr, {});
                // Falling into the own door would send the player back at once. With neither that
                // nor a landing, the flight was ended by a hazard or by the bottom of the map.
                if (doorsHit.count(a.doorIndex)) Fail(m.number, a.what + ": the arrival drops the hero back through its own door");
                else if (outs.empty()) Fail(m.number, a.what + ": the arrival drops the hero into a hazard or out of the room");
            }
        }
        // The boss is meant to be near in an arena, so distances are not judged there. The view
        // and the fall above are.
        if (arena) continue;
        double enemy = 1e9, container = 1e9, hazard = 1e9;
        for (const auto& [ex, ey] : enemies) enemy = std::min(enemy, std::hypot(ex - a.x, ey - a.y) / kTileSize);
        // Measured to the edge of the patrol's rectangle, so an arrival inside it has distance 0,
        // however far off the enemy itself starts.
        for (const auto& c : containers) container = std::min(container, DistanceToRect(a.x, a.y, c) / kTileSize);
        for (const auto& h : hazards) hazard = std::min(hazard, DistanceToRect(a.x, a.y, h) / kTileSize);
        roomEnemy = std::min(roomEnemy, enemy);
        roomContainer = std::min(roomContainer, container);
        roomHazard = std::min(roomHazard, hazard);
        ++total.arrivals;
        bool fair = true;
        if (enemy < kEnemyClearTiles) { fair = false; Fail(m.number, a.what + ": an enemy spawns " + Tiles(enemy) + " tiles from the arrival (goal 8)"); }
        if (container < kContainerClearTiles) { fair = false; Fail(m.number, a.what + ": an enemy patrol comes " + Tiles(container) + " tiles from the arrival (goal 3)"); }
        if (hazard < kHazardClearTiles) { fair = false; Fail(m.number, a.what + ": a hazard lies " + Tiles(hazard) + " tiles from the arrival (goal 3)"); }
        if (fair) ++total.arrivalsFair;
    }
    total.nearestEnemy = std::min(total.nearestEnemy, roomEnemy);
    total.nearestContainer = std::min(total.nearestContainer, roomContainer);
    total.nearestHazard = std::min(total.nearestHazard, roomHazard);
    // standing heights
    const int heights = static_cast<int>(standRows.size());
    // One side longer than a single screen is enough: 20 x 12 tiles is small, 21 x 12 is large.
    const bool large = m.w > kSmallRoomWidth || m.h > kSmallRoomHeight;
    if (large) {
        ++total.largeRooms;
        if (heights >= kStandingHeightsGoal) ++total.largeAtGoal;
        else Fail(m.number, "only " + std::to_string(heights) + " standing heights can be reached (goal 3)");
    }
    std::string arenaText;
    if (arena) {
        // The arena's view is fitted to the container, so the hero's position doesn't matter and
        // zero serves.
        const Rect v = ViewAt(m, 0, 0);
        const double scale = v.w / kViewWidth;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", scale);
        arenaText = std::string("; fitted view x") + buf;
        // The limit of 1.25 allows a container up to 2400 world px, or 800 map px, wide. Beyond
        // that everything in the fight would look too small.
        if (scale > kArenaScaleGoal) Fail(m.number, std::string("the arena's fitted view is ") + buf + " times the normal view (goal 1.25)");
    }
    if (!quiet)
        std::printf("Room%d measures: backdrop%s; heights %d%s; nearest enemy %s, patrol %s, hazard %s tiles%s\n", m.number,
                    line.c_str(), heights, large ? "" : " (one screen)", arena ? "-" : Tiles(roomEnemy).c_str(),
                    arena ? "-" : Tiles(roomContainer).c_str(), arena ? "-" : Tiles(roomHazard).c_str(), arenaText.c_str());
}

// The simulated hero against the reach table of the world design: full jump
// height, same-level flight walking and running, and the dash length, on a flat
// test floor. Guards the reachability walk from drifting away from the game.
int Calibrate() {
    // A made-up room without tileset, objects or lifts, so the flights meet nothing but the flat
    // floor. It is 400 tiles wide, far more than the longest jump needs.
    Map flat;
    flat.number = 0;
    flat.loaded = true;
    flat.w = 400;
    flat.h = 40;
    flat.solid.assign(static_cast<size_t>(flat.w * flat.h), 0);
    flat.oneWay.assign(static_cast<size_t>(flat.w * flat.h), 0);
    constexpr int kFloorRow = 30;
    for (int x = 0; x < flat.w; ++x)
        for (int y = kFloorRow; y < flat.h; ++y) flat.solid[static_cast<size_t>(y * flat.w + x)] = 1;
    Sim sim(flat);
    const double floorY = kFloorRow * kTileWorld, startX = 20 * kTileWorld;
    // One jump with constant side speed, returning the length. The steps come in the same order as
    // in Sim::Fly, which matters: gravity before the move would make the first step shorter and
    // the jump lower.
    auto flight = [&](double vx, double* apex) {
        Sim::Body b{startX, floorY, 0, -kJumpSpeed, false};
        double top = floorY;
        for (int f = 0; f < kMaxFrames; ++f) {
            double prevY = b.y;
            if (f > 0) b.vy = Fall(b.vy);  // take-off frame: the full jump speed
            b.x += vx;
            b.y += b.vy;
            sim.Resolve(b, prevY);
            top = std::min(top, b.y);
            if (b.vy >= 0 && sim.Standing(b)) break;
        }
        if (apex) *apex = floorY - top;
        return b.x - startX;
    };
    double height = 0;
    flight(0, &height);
    double walk = flight(kWalk, nullptr);
    double run = flight(kRun, nullptr);
    double dash = kDashSpeed * kDashFrames;
    std::printf("hero reach: jump %.0f px, walking jump %.0f px, running jump %.0f px, dash %.0f px\n", height, walk, run, dash);
    // The jumps have some play because they end on whole frames. The dash is plain speed times
    // frames and must be exactly 420.
    bool ok = std::abs(height - 310) <= 12 && std::abs(walk - 723) <= 25 && std::abs(run - 1230) <= 40 && dash == 420;
    if (!ok) std::printf("hero reach does not match the design table (310 / 723 / 1230 / 420)\n");
    return ok ? 0 : 1;
}

}  // namespace

// Runs in a fixed order: tilesets, then all maps, then the rules for single rooms, then doors,
// pictures and world counts, and last the reachability walks with the measures built on them. It
// returns 0 when all holds, 1 on faults and 2 when called without an argument.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: vk-worldcheck <assets folder> [--quiet] [--verbose]\n");
        return 2;
    }
    // Taken as the first argument in place of the assets folder, since this test needs no files.
    if (std::string(argv[1]) == "--calibrate") return Calibrate();
    std::string root = argv[1];
    bool verbose = false;
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]) == "--quiet") quiet = true;
        if (std::string(argv[i]) == "--verbose") verbose = true;
        if (std::string(argv[i]) == "--edited") edited = true;
        if (std::string(argv[i]) == "--no-teleport") noTeleport = true;
    }
    // Filled completely before the maps are read and kept to the end, because each Map holds a
    // pointer into it.
    std::map<std::string, Tileset> tilesets;
    for (const char* name : {"Forest", "City", "Sanctum"}) {
        int faults = 0;
        auto ts = LoadTileset(root, name, &faults);
        failures += faults;
        if (!ts) { std::printf("Tileset-%s: missing\n", name); ++failures; continue; }
        tilesets[name] = *ts;
    }
    std::vector<Map> maps;
    // A room that failed to load is stored as well, so the index n - 1 stays right for the rooms
    // after it.
    for (int n = 1; n <= kRooms; ++n) maps.push_back(LoadMap(root, n, tilesets));
    WorldTally tally;
    for (const auto& m : maps) {
        if (!m.loaded) continue;
        // Rooms 1 to 10 are Forest, 11 to 20 City and 21 to 23 Sanctum.
        std::string expected = m.number <= 10 ? "Forest" : m.number <= kLastCityRoom ? "City" : "Sanctum";
        if (m.tsx != expected) Fail(m.number, "tsx name '" + m.tsx + "', expected '" + expected + "'");
        CheckFirstPropertyObjects(m);
        CheckCamera(m);
        CheckCheckpoints(m);
        CheckEnemies(m, tally);
        CheckHazards(m);
        CheckSlimeFire(m);
        CheckObjectsOfRoom(m, tally);
        CheckElevator(m);
        if (m.number != 12 && !m.elevators.empty()) Fail(m.number, "unexpected elevator");
    }
    // Outside the loop because a door needs the room at its other end.
    CheckDoors(maps);
    // background pictures
    for (const auto& m : maps)
        for (const auto& img : m.images) {
            std::string name = img.value("image", "");
            sf::Image pic;
            if (!pic.loadFromFile(root + "/Maps/RoomBackground/" + name)) { Fail(m.number, "background '" + name + "' missing"); continue; }
            Obj props = ReadObj(img);
            // Room 12 needs repeating pictures twice as wide as the others do.
            unsigned minWidth = m.number == 12 ? 640 : 320;
            if (props.Int("LoopX", 0) && pic.getSize().x < minWidth) Fail(m.number, "LoopX picture narrower than " + std::to_string(minWidth));
            if (props.Int("FollowY", 0) && pic.getSize().y < 360) Fail(m.number, "FollowY picture lower than 360");
            // the loader repeats a picture in one direction only (LoopX wins)
            if (props.Int("LoopX", 0) && props.Int("LoopY", 0)) Fail(m.number, "background '" + name + "' asks for LoopX and LoopY at once");
            if (!props.Int("LoopX", 0) && !props.Int("LoopY", 0) && !props.Int("FollowY", 0))
                Fail(m.number, "background '" + name + "' neither loops nor follows the view");
        }
    // the world as a whole
    std::vector<std::pair<int, int>> chests = tally.chests;
    std::sort(chests.begin(), chests.end());
    // The chests' ability numbers run 0, 1, 2 and are not the flags of the Ability enum, where the
    // same three are 1, 2 and 4.
    if (chests != std::vector<std::pair<int, int>>{{7, 0}, {9, 1}, {18, 2}}) Fail(0, "chests must be room 7 dash, room 9 run, room 18 cloud");
    if (tally.smithRooms != std::set<int>{13}) Fail(0, "the blacksmith belongs in room 13 alone");
    // Kinds 1 and 7 are left out because they are the bosses, which appear once each.
    for (int kind : {0, 2, 3, 4, 5, 6})
        if (tally.kinds[kind] < 2) Fail(0, "enemy kind " + std::to_string(kind) + " met fewer than twice");
    for (int kind : {3, 4})
        if (tally.kindBiome[kind].size() != 2) Fail(0, "enemy kind " + std::to_string(kind) + " missing from one biome");

    // progression: each stage must open exactly what the design intends
    struct Stage { const char* name; int abilities; };
    // Each stage keeps the abilities of the one before. The results are stored in this order, so
    // index 0 is no ability and index 3 is all of them.
    const Stage stages[] = {{"no ability", NONE}, {"dash", DASH}, {"dash+run", DASH | RUN}, {"dash+run+cloud", DASH | RUN | CLOUD}};
    std::vector<Reach> results;
    for (const auto& st : stages) {
        Reach r = Explore(maps, st.abilities, verbose);
        if (!quiet) {
            std::printf("with %s: rooms", st.name);
            for (int room : r.rooms) std::printf(" %d", room);
            std::printf("; chests");
            for (auto [room, ability] : r.chests) std::printf(" %d(%d)", room, ability);
            std::printf("\n");
        }
        results.push_back(r);
    }
    Measures measures;
    {
        std::vector<Sim> sims;
        sims.reserve(maps.size());
        for (const auto& m : maps) sims.emplace_back(m);
        for (const auto& m : maps)
            if (m.loaded) {
                // The last result is the walk with all abilities. A room it didn't reach gets an
                // empty set and so counts with 0 standing heights.
                CheckArrivals(m, sims[static_cast<size_t>(m.number - 1)], results[3].standRows[m.number], measures);
                CheckWalkOffs(m, sims[static_cast<size_t>(m.number - 1)]);
            }
    }
    // Printed even with --quiet, which leaves out the lines for single rooms and stages.
    std::printf("measures in total: backdrop at goal in %d of %d arrival views (lowest %d%%); 3+ standing heights in %d of %d "
                "large rooms; fair arrivals %d of %d (nearest enemy %s, patrol %s, hazard %s tiles)\n",
                measures.viewsAtGoal, measures.views, static_cast<int>(std::lround(measures.minShare * 100)), measures.largeAtGoal,
                measures.largeRooms, measures.arrivalsFair, measures.arrivals, Tiles(measures.nearestEnemy).c_str(),
                Tiles(measures.nearestContainer).c_str(), Tiles(measures.nearestHazard).c_str());
    auto has = [](const Reach& r, int room, int ability) { return r.chests.count({room, ability}) != 0; };
    if (!has(results[0], 7, 0)) Fail(7, "the dash chest is not reachable without abilities");
    // The order is proved from both sides: each chest must be within reach with the abilities so
    // far, and out of reach one stage earlier. A shortcut added to a map is found here even though
    // nothing is blocked.
    if (has(results[0], 9, 1)) Fail(9, "the run chest is reachable without the dash");
    if (!has(results[1], 9, 1)) Fail(9, "the run chest is not reachable with the dash");
    if (has(results[1], 18, 2)) Fail(18, "the cloud chest is reachable without the run");
    if (!has(results[2], 18, 2)) Fail(18, "the cloud chest is not reachable with dash and run");
    for (int room = 19; room <= 23; ++room) {
        // Rooms 19 to 23 lie behind the cloud. They must stay shut with dash and run, and open
        // once the cloud is there.
        if (results[2].rooms.count(room)) Fail(room, "reachable before the cloud");
        if (!results[3].rooms.count(room)) Fail(room, "not reachable with every ability");
    }
    for (int room = 1; room <= kRooms; ++room)
        if (!results[3].rooms.count(room)) Fail(room, "not reachable at all");
    // every door of every room should be usable in the end
    for (const auto& m : maps) {
        const auto& doors = m.Layer("TransitionDoor");
        for (size_t i = 0; i < doors.size(); ++i) {
            // Uses the walk with all abilities, so a door that needs one of them still passes.
            if (results[3].doorsReached[m.number].count(static_cast<int>(i))) continue;
            bool oneWayArrival = m.number == 2 && doors[i].Int("TargetedRoom") == 1;  // the drop from room 1 is one way
            if (!oneWayArrival) Fail(m.number, "door " + std::to_string(doors[i].Int("id")) + " can never be reached");
        }
    }
    if (failures) {
        std::printf("world check: %d fault(s)\n", failures);
        return 1;
    }
    std::printf("world check: all rules hold for %d rooms\n", kRooms);
    return 0;
}
