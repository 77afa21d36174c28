// The room compiler: turns the committed room sources (content/rooms/RoomN.txt,
// format in content/rooms/README.md) into Tiled JSON maps.
// Usage: vk-roomc <output folder> <source> [<source> ...]
//
// The tile grid is written as characters; the compiler chooses the auto-tile
// variant of every ground and back-wall cell from its 8 neighbours, sprinkles
// decoration from a hash of the cell (so the output is identical on every run),
// and turns the object lines into the exact layers, objects and properties the
// game's loader reads. Positions in the source are in tiles; the map is in map
// pixels (32 per tile).
#include "Catalog.hpp"
#include "Paint.hpp"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace worldgen;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

constexpr int kT = kTileSize;
constexpr int kDoorHeightTiles = 3;     // side door zones: 3 tiles tall, 1 wide
constexpr int kSpawnInset = 3;          // arrival spawn 3.5 tiles inside the room
constexpr int kVerticalZone = 48;       // up/down door zones: 1.5 tiles tall
constexpr double kHoleArrivalInset = 1.5;  // tiles left of a bare hole: where a rise through it lands
constexpr int kWalkerHeight = 5;        // container height above the floor, tiles
constexpr int kFrogHeight = 4;
constexpr int kKingHeight = 7;
constexpr int kSlimeHeight = 3;
constexpr int kKnightAbove = 5;         // container top above the hover point, tiles

struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A fault at one token of an object line: the report gives its column.
struct TokenError : SourceError {
    TokenError(size_t tokenIndex, const std::string& what) : SourceError(what), token(tokenIndex) {}
    size_t token;
};

// Every number of a source stays within this (either sign), so coordinate
// arithmetic in map pixels (x 32, sums of a few terms) cannot overflow an int.
constexpr int kMaxSourceNumber = 1 << 20;
// A grid larger than this in either direction is refused (w x h tile data
// must fit an int index).
constexpr int kMaxGridSide = 4096;

enum class Kind { FROG = 0, KING = 1, NOMAD = 2, TRASH = 3, SLIME = 4, PLANT = 5, KNIGHT = 6, GODDESS = 7 };

struct Room {
    int number = 0;
    std::string tileset, backdrop;
    bool boss = false;
    bool backfill = false;  // a still night behind the sky, for the rooms whose pictures sit high
    std::vector<std::string> grid;
    int w = 0, h = 0;
    bool hasCamera = false;
    double camX = 0, camY = 0, camW = 0, camH = 0;
    std::vector<std::vector<std::string>> lines;  // object lines, tokenised
    std::vector<int> lineNumbers;
    std::vector<std::vector<int>> tokenColumns;  // 1-based column of each token
    std::vector<int> gridLineNumbers;             // source line of each grid row
};

char Cell(const Room& r, int x, int y) {
    if (x < 0 || y < 0 || x >= r.w || y >= r.h) return '#';  // outside counts as rock
    return r.grid[y][x];
}
bool IsSolid(char c) { return c == '#'; }
bool IsPlatform(char c) { return c == '='; }
bool IsHazard(char c) { return c == '^' || c == '~'; }

// Top row of the first floor (solid or one-way) at or below (x, y).
int FloorBelow(const Room& r, int x, int y) {
    if (x < 0 || x >= r.w)
        throw SourceError("column " + std::to_string(x) + " is outside the grid (0.." + std::to_string(r.w - 1) + ")");
    for (int j = std::max(y, 0); j < r.h; ++j) {
        char c = r.grid[j][x];
        if (IsSolid(c) || IsPlatform(c)) return j;
    }
    throw SourceError("no floor below column " + std::to_string(x) + " row " + std::to_string(y));
}

int Int(const std::vector<std::string>& t, size_t i);
double Real(const std::vector<std::string>& t, size_t i);

// A tileset or backdrop name: part of file names and of the map's JSON text,
// so letters, digits, '-' and '_' only (a stray byte once made the JSON
// writer throw after the map file was opened, leaving it empty).
std::string Name(const std::vector<std::string>& t, size_t i) {
    if (i >= t.size()) throw TokenError(i, "a name is missing");
    for (char c : t[i])
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            throw TokenError(i, "'" + t[i] + "' is not a plain name (letters, digits, '-', '_')");
    return t[i];
}

Room Parse(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw SourceError("cannot open " + path);
    Room room;
    std::string line;
    int lineNo = 0;
    bool inGrid = false;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (inGrid) {
            if (line == "end") { inGrid = false; continue; }
            room.grid.push_back(line);
            room.gridLineNumbers.push_back(lineNo);
            continue;
        }
        auto hash = line.find('#');
        if (hash != std::string::npos && hash == line.find_first_not_of(" \t")) continue;  // comment line
        std::vector<std::string> tok;
        std::vector<int> columns;
        for (size_t at = line.find_first_not_of(" \t"); at != std::string::npos; at = line.find_first_not_of(" \t", at)) {
            const size_t end = std::min(line.find_first_of(" \t", at), line.size());
            tok.push_back(line.substr(at, end - at));
            columns.push_back(static_cast<int>(at) + 1);
            at = end;
        }
        if (tok.empty()) continue;
        const std::string& k = tok[0];
        try {
        if (k == "room") room.number = Int(tok, 1);
        else if (k == "tileset") room.tileset = Name(tok, 1);
        else if (k == "backdrop") room.backdrop = Name(tok, 1);
        else if (k == "boss") room.boss = true;
        else if (k == "backfill") room.backfill = true;
        else if (k == "camera") {
            room.hasCamera = true;
            room.camX = Real(tok, 1); room.camY = Real(tok, 2);
            room.camW = Real(tok, 3); room.camH = Real(tok, 4);
        } else if (k == "grid") inGrid = true;
        else { room.lines.push_back(tok); room.lineNumbers.push_back(lineNo); room.tokenColumns.push_back(columns); }
        } catch (const TokenError& e) {
            const int column = e.token < columns.size() ? columns[e.token] : static_cast<int>(line.size()) + 1;
            throw SourceError(std::to_string(lineNo) + ":" + std::to_string(column) + ": " + e.what());
        }
    }
    if (room.grid.empty()) throw SourceError("no grid");
    if (room.grid.size() > static_cast<size_t>(kMaxGridSide) || room.grid[0].size() > static_cast<size_t>(kMaxGridSide))
        throw SourceError(std::to_string(room.gridLineNumbers[0]) + ":1: grid larger than " +
                          std::to_string(kMaxGridSide) + " tiles a side");
    room.h = static_cast<int>(room.grid.size());
    room.w = static_cast<int>(room.grid[0].size());
    if (room.w == 0) throw SourceError(std::to_string(room.gridLineNumbers[0]) + ":1: empty grid row");
    for (size_t y = 0; y < room.grid.size(); ++y) {
        const std::string where = std::to_string(room.gridLineNumbers[y]) + ":";
        if (static_cast<int>(room.grid[y].size()) != room.w)
            throw SourceError(where + "1: grid row " + std::to_string(y) + " is " + std::to_string(room.grid[y].size()) +
                              " wide, expected " + std::to_string(room.w));
        for (size_t x = 0; x < room.grid[y].size(); ++x)
            if (std::string("#.:=^~tbswm-|+foDRCSUPXK").find(room.grid[y][x]) == std::string::npos)
                throw SourceError(where + std::to_string(x + 1) + ": unknown grid character '" +
                                  std::string(1, room.grid[y][x]) + "' in row " + std::to_string(y));
    }
    if (room.number <= 0 || room.tileset.empty() || room.backdrop.empty())
        throw SourceError("needs 'room', 'tileset' and 'backdrop' lines");
    return room;
}

// ---- JSON building --------------------------------------------------------

// A property list. A call written `{b.Prop(...)}` is a one-element array
// under GCC, but clang takes the braces as a copy of the one property: both
// give the same list here.
ordered_json PropertyList(ordered_json props) {
    if (!props.is_object()) return props;
    ordered_json list = ordered_json::array();
    list.push_back(std::move(props));
    return list;
}

struct Builder {
    int nextLayer = 1;
    int nextObject = 1;

    ordered_json Prop(const std::string& name, int v) { return {{"name", name}, {"type", "int"}, {"value", v}}; }
    ordered_json PropB(const std::string& name, bool v) { return {{"name", name}, {"type", "bool"}, {"value", v}}; }
    ordered_json PropS(const std::string& name, const std::string& v) { return {{"name", name}, {"type", "string"}, {"value", v}}; }

    ordered_json Rect(const std::string& name, double x, double y, double w, double h, ordered_json props = ordered_json::array()) {
        ordered_json o = {{"height", h}, {"id", nextObject++}, {"name", name}, {"rotation", 0}, {"type", ""},
                          {"visible", true}, {"width", w}, {"x", x}, {"y", y}};
        if (!props.empty()) o["properties"] = PropertyList(std::move(props));
        return o;
    }
    ordered_json Point(const std::string& name, double x, double y, ordered_json props) {
        ordered_json o = {{"height", 0}, {"id", nextObject++}, {"name", name}, {"point", true}, {"rotation", 0},
                          {"type", ""}, {"visible", true}, {"width", 0}, {"x", x}, {"y", y}};
        if (!props.empty()) o["properties"] = PropertyList(std::move(props));
        return o;
    }
    ordered_json ObjectLayer(const std::string& name, ordered_json objects) {
        return {{"draworder", "topdown"}, {"id", nextLayer++}, {"name", name}, {"objects", objects},
                {"opacity", 1}, {"type", "objectgroup"}, {"visible", true}, {"x", 0}, {"y", 0}};
    }
    ordered_json TileLayer(const std::string& name, const std::vector<int>& data, int w, int h) {
        return {{"data", data}, {"height", h}, {"id", nextLayer++}, {"name", name}, {"opacity", 1},
                {"type", "tilelayer"}, {"visible", true}, {"width", w}, {"x", 0}, {"y", 0}};
    }
    ordered_json Group(const std::string& name, ordered_json layers) {
        return {{"id", nextLayer++}, {"layers", layers}, {"name", name}, {"opacity", 1},
                {"type", "group"}, {"visible", true}, {"x", 0}, {"y", 0}};
    }
};

struct Compiled {
    ordered_json triggers = ordered_json::array();
    ordered_json player = ordered_json::array();
    ordered_json doors = ordered_json::array();
    ordered_json enemies = ordered_json::array();
    ordered_json deathZones = ordered_json::array();
    ordered_json chest = ordered_json::array();
    ordered_json pnj = ordered_json::array();
    ordered_json doorGroups = ordered_json::array();
    ordered_json elevators = ordered_json::array();
    std::vector<int> cabin;  // cabin tile layer data (room 12 style elevators)
    std::vector<int> landmarks;  // the landmark layer's tile data, empty without one
    bool hasPnj = false;
    int nextContainer = 0;
};

// Token i as a whole decimal within +-kMaxSourceNumber.
int Int(const std::vector<std::string>& t, size_t i) {
    if (i >= t.size()) throw TokenError(i, "a number is missing");
    const std::string& text = t[i];
    size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(text, &used);
    } catch (const std::exception&) {
        throw TokenError(i, "'" + text + "' is not a number");
    }
    if (used != text.size()) throw TokenError(i, "'" + text + "' is not a whole number");
    if (value < -kMaxSourceNumber || value > kMaxSourceNumber)
        throw TokenError(i, text + " is outside -" + std::to_string(kMaxSourceNumber) + ".." + std::to_string(kMaxSourceNumber));
    return static_cast<int>(value);
}

double Real(const std::vector<std::string>& t, size_t i) {
    if (i >= t.size()) throw TokenError(i, "a number is missing");
    size_t used = 0;
    double value = 0;
    try {
        value = std::stod(t[i], &used);
    } catch (const std::exception&) {
        throw TokenError(i, "'" + t[i] + "' is not a number");
    }
    if (used != t[i].size() || !(value >= -kMaxSourceNumber && value <= kMaxSourceNumber))
        throw TokenError(i, "'" + t[i] + "' is not a number within -" + std::to_string(kMaxSourceNumber) + ".." +
                                std::to_string(kMaxSourceNumber));
    return value;
}

// A grid cell the line names must lie inside the grid.
void CheckColumn(const Room& r, size_t i, int col) {
    if (col < 0 || col >= r.w)
        throw TokenError(i, "column " + std::to_string(col) + " is outside the grid (0.." + std::to_string(r.w - 1) + ")");
}
void CheckRow(const Room& r, size_t i, int row) {
    if (row < 0 || row >= r.h)
        throw TokenError(i, "row " + std::to_string(row) + " is outside the grid (0.." + std::to_string(r.h - 1) + ")");
}

Kind KindByName(const std::string& n) {
    static const std::map<std::string, Kind> names = {
        {"frog", Kind::FROG}, {"king", Kind::KING}, {"nomad", Kind::NOMAD}, {"trash", Kind::TRASH},
        {"slime", Kind::SLIME}, {"plant", Kind::PLANT}, {"knight", Kind::KNIGHT}, {"goddess", Kind::GODDESS}};
    auto it = names.find(n);
    if (it == names.end()) throw SourceError("unknown enemy kind '" + n + "'");
    return it->second;
}

// The stretch of flat floor at row `floor` around column x: [left, right] columns
// whose floor cell is the same surface and whose two cells above are free.
void FloorExtent(const Room& r, int x, int floor, bool solidOnly, int* left, int* right) {
    auto ok = [&](int c) {
        if (c < 0 || c >= r.w) return false;
        char f = Cell(r, c, floor);
        bool standable = IsSolid(f) || (!solidOnly && IsPlatform(f));
        return standable && !IsSolid(Cell(r, c, floor - 1)) && !IsSolid(Cell(r, c, floor - 2)) && !IsHazard(Cell(r, c, floor - 1));
    };
    if (!ok(x)) throw SourceError("column " + std::to_string(x) + " has no flat floor at row " + std::to_string(floor));
    *left = x;
    *right = x;
    while (ok(*left - 1)) --*left;
    while (ok(*right + 1)) ++*right;
}

void AddEnemy(Builder& b, Compiled& out, const Room& r, const std::vector<std::string>& t) {
    Kind kind = KindByName(t.at(1));
    int col = Int(t, 2), row = Int(t, 3);
    int id = out.nextContainer++;
    double sx = (col + 0.5) * kT, sy = 0;
    double cx = 0, cy = 0, cw = 0, ch = 0;
    int left = 0, right = 0;
    // "span <left> <right>": the walkable stretch given by hand (arenas)
    int spanLeft = -1, spanRight = -1;
    for (size_t i = 4; i + 2 < t.size(); ++i)
        if (t[i] == "span") { spanLeft = Int(t, i + 1); spanRight = Int(t, i + 2); }
    auto extent = [&](int floor, bool solidOnly) {
        FloorExtent(r, col, floor, solidOnly, &left, &right);
        if (spanLeft >= 0) { left = std::max(left, spanLeft); right = std::min(right, spanRight); }
    };
    switch (kind) {
        case Kind::TRASH:
        case Kind::NOMAD:
        case Kind::KING:
        case Kind::FROG: {
            int floor = FloorBelow(r, col, row);
            extent(floor, kind != Kind::FROG);
            sy = floor * kT;
            int height = kind == Kind::KING ? kKingHeight : (kind == Kind::FROG ? kFrogHeight : kWalkerHeight);
            double inset = kind == Kind::FROG ? 0 : kT / 2.0;  // walkers turn before walls and edges
            cx = left * kT + inset;
            cw = (right + 1) * kT - inset - cx;
            ch = height * kT;
            cy = sy - ch;
            break;
        }
        case Kind::SLIME: {
            int floor = FloorBelow(r, col, row);
            extent(floor, true);
            sy = floor * kT;
            cx = left * kT;
            cw = (right - left + 1) * kT;
            ch = kSlimeHeight * kT;
            cy = sy - ch;
            break;
        }
        case Kind::PLANT: {
            int floor = FloorBelow(r, col, row);
            sy = floor * kT;
            cx = sx - kT;
            cw = 2 * kT;
            ch = 2 * kT;
            cy = sy - ch;
            break;
        }
        case Kind::KNIGHT: {
            // spawn = hover point at the bottom of the given cell; container
            // from the floor under it up past the knight's body
            sy = (row + 1) * kT;
            int floor = FloorBelow(r, col, row + 1);
            extent(floor, false);
            cx = left * kT + kT / 2.0;
            cw = (right + 1) * kT - kT / 2.0 - cx;
            cy = sy - kKnightAbove * kT;
            ch = floor * kT - cy;
            break;
        }
        case Kind::GODDESS: {
            sy = (row + 1) * kT;
            cx = 0;
            cy = 0;
            cw = r.w * kT;
            ch = r.h * kT;
            break;
        }
    }
    out.enemies.push_back(b.Point("EnemySpawn", sx, sy, {b.Prop("EnemyType", static_cast<int>(kind)), b.Prop("idContainer", id)}));
    out.enemies.push_back(b.Rect("EnemiesContainer", cx, cy, cw, ch, {b.Prop("id", id)}));
}

void AddDoor(Builder& b, Compiled& out, const Room& r, const std::vector<std::string>& t) {
    // door <id> left|right <row> -> <room> <door>   or   door <id> up|down <col> <width> -> <room> <door>
    int id = Int(t, 1);
    const std::string side = t.at(2);
    double zx, zy, zw, zh, sx, sy;
    std::string camera;
    size_t arrow;
    if (side == "left" || side == "right") {
        int row = Int(t, 3);
        arrow = 4;
        int col = side == "left" ? 0 : r.w - 1;
        // "at <col>": a side door standing inside the map (room 12's scenery strip)
        for (size_t i = 0; i + 1 < t.size(); ++i)
            if (t[i] == "at") col = Int(t, i + 1);
        int floor = FloorBelow(r, col, row);
        zx = col * kT;
        zw = kT;
        zh = kDoorHeightTiles * kT;
        zy = floor * kT - zh;
        sx = side == "left" ? (col + kSpawnInset + 0.5) * kT : (col - kSpawnInset + 0.5) * kT;
        sy = floor * kT;
        camera = side == "left" ? "Left" : "Right";
    } else if (side == "up" || side == "down") {
        int col = Int(t, 3), width = Int(t, 4);
        arrow = 5;
        zx = col * kT;
        zw = width * kT;
        zh = kVerticalZone;
        sx = zx + zw / 2;
        int mid = col + width / 2;
        if (side == "up") {
            zy = 0;
            sy = FloorBelow(r, mid, 2) * kT;  // arrivals fall onto the floor below
            camera = "Up";
        } else {
            zy = r.h * kT - zh;
            // arrivals rise onto the platform over the hole; without one (a
            // one-way drop) the spawn sits at the floor level beside the hole
            int j = r.h - 2;
            while (j >= 0 && !IsSolid(Cell(r, mid, j)) && !IsPlatform(Cell(r, mid, j))) --j;
            if (j >= 0 && IsPlatform(Cell(r, mid, j))) {
                sy = j * kT;
            } else {
                int k = r.h - 1;
                while (k > 0 && IsSolid(Cell(r, col - 1, k - 1))) --k;
                sy = k * kT;
                // and on that ground, clear of the hole: let go over the hole,
                // the hero would fall straight back through the door it came by
                sx = (col - kHoleArrivalInset) * kT;
            }
            camera = "Down";
        }
    } else {
        throw SourceError("door side must be left, right, up or down");
    }
    for (size_t i = arrow; i < t.size(); ++i)
        if (t[i] == "->") { arrow = i; break; }
    if (t.at(arrow) != "->") throw SourceError("door line needs '-> <room> <door>'");
    int room = Int(t, arrow + 1), target = Int(t, arrow + 2);
    out.doors.push_back(b.Rect("Door", zx, zy, zw, zh,
                               {b.PropS("CameraTransition", camera), b.Prop("TargetedRoom", room), b.Prop("id", id),
                                b.Prop("targetedDoorID", target)}));
    out.player.push_back(b.Point("PlayerDoorSpawn", sx, sy, {b.Prop("LinkedDoorID", id), b.Prop("id", id)}));
}

void AddElevator(Builder& b, Compiled& out, const Room& r, const std::vector<std::string>& t) {
    // elevator <col> <bottom floor row> <top floor row> <lever 0 col> <lever 1 col>
    int col = Int(t, 1), bottom = Int(t, 2), top = Int(t, 3), lever0 = Int(t, 4), lever1 = Int(t, 5);
    // the cabin's 3 x 2 cells sit at columns col..col+2, rows bottom-1..bottom
    CheckColumn(r, 1, col);
    CheckColumn(r, 1, col + 2);
    CheckRow(r, 2, bottom - 1);
    CheckRow(r, 2, bottom);
    CheckRow(r, 3, top);
    CheckColumn(r, 4, lever0);
    CheckColumn(r, 5, lever1);
    // The cabin rests kCabinLift above its grid cells, so at either stop its
    // floor plate is level with the top of the floor row beside the shaft.
    double cabinLeft = col * kT;
    double stop0y = (bottom + 1) * kT - kCabinLift;
    double stop1y = (top + 1) * kT - kCabinLift;
    double cabinTop = stop0y - 2 * kT;  // where the game draws it at stop 0
    double cx = cabinLeft + 1.5 * kT;
    // one tile layer per elevator; several elevators in a room keep their own
    out.cabin.assign(static_cast<size_t>(r.w * r.h), 0);
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < 3; ++c) out.cabin[static_cast<size_t>((bottom - 1 + row) * r.w + col + c)] = kCabin + row * 3 + c + 1;
    ordered_json stops = ordered_json::array();
    // id 1 before id 0: the lever logic reads the list index as a stop id
    stops.push_back(b.Point("Stop", cx, stop1y, {b.Prop("id", 1)}));
    stops.push_back(b.Point("Stop", cx, stop0y, {b.Prop("id", 0)}));
    stops.push_back(b.Rect("Trigger", cabinLeft, cabinTop - kT, 3 * kT, 3 * kT, {b.Prop("value", 0)}));
    ordered_json levers = ordered_json::array();
    int leverCols[2] = {lever0, lever1};
    int leverFloors[2] = {bottom, top};
    for (int i = 0; i < 2; ++i) {
        double lx = (leverCols[i] + 0.5) * kT, ly = leverFloors[i] * kT;
        ordered_json objs = ordered_json::array();
        objs.push_back(b.Point("Lever", lx, ly, {b.Prop("id", i), b.PropB("isActive", true)}));
        objs.push_back(b.Rect("Lever zone", lx - 1.5 * kT, ly - 3 * kT, 3 * kT, 3 * kT, {b.Prop("value", i)}));
        levers.push_back(b.ObjectLayer("Lever " + std::to_string(i), objs));
    }
    ordered_json cabinLayer = b.TileLayer("Cabin", out.cabin, r.w, r.h);
    cabinLayer["properties"] = ordered_json::array({b.Prop("id", 0)});
    ordered_json elevator = b.Group("Elevator 0", ordered_json::array({b.ObjectLayer("Stops", stops), cabinLayer, b.Group("Lever group", levers)}));
    out.elevators.push_back(elevator);
}

void AddLock(Builder& b, Compiled& out, const Room& r, const std::vector<std::string>& t) {
    // lock <id> <col> <row> <height tiles> <enemyToKill>
    int id = Int(t, 1), col = Int(t, 2), row = Int(t, 3), height = Int(t, 4), kill = Int(t, 5);
    int floor = FloorBelow(r, col, row);
    double x = col * kT, y = (floor - height) * kT;
    ordered_json part = ordered_json::array();
    part.push_back(b.Rect("Passage", x, y, kT, height * kT, {b.PropB("isClosed", false)}));
    part.push_back(b.Point("Anchor", x + kT / 2.0, y, ordered_json::array()));
    ordered_json door = b.Group("Door " + std::to_string(out.doorGroups.size()), ordered_json::array({b.ObjectLayer("Part 0", part)}));
    door["properties"] = ordered_json::array({b.Prop("enemyToKill", kill), b.Prop("id", id)});
    out.doorGroups.push_back(door);
}

// landmark <name> <col> <row>: the picture's top-left tile at (col, row); it
// must lie inside the grid and belong to the room's tileset
void AddLandmark(Compiled& out, const Room& r, const std::vector<std::string>& t, bool city) {
    if (t.size() < 2) throw TokenError(1, "a landmark name is missing");
    const Landmark* l = FindLandmark(t[1]);
    if (!l) throw TokenError(1, "unknown landmark '" + t[1] + "'");
    if (l->city != city) throw TokenError(1, "landmark '" + t[1] + "' belongs to the " + (l->city ? "City" : "Forest") + " tileset");
    const int col = Int(t, 2), row = Int(t, 3);
    CheckColumn(r, 2, col);
    CheckColumn(r, 2, col + l->w - 1);
    CheckRow(r, 3, row);
    CheckRow(r, 3, row + l->h - 1);
    if (out.landmarks.empty()) out.landmarks.assign(static_cast<size_t>(r.w * r.h), 0);
    for (int dy = 0; dy < l->h; ++dy)
        for (int dx = 0; dx < l->w; ++dx)
            out.landmarks[static_cast<size_t>((row + dy) * r.w + col + dx)] = l->TileAt(dx, dy) + 1;
}

// Ground under thorns or a pool is bare earth: it is drawn as if the ground
// went on upwards, so no grass cap grows under the spikes or the water.
bool UnderHazard(const Room& r, int x, int y) { return IsHazard(Cell(r, x, y - 1)); }

std::vector<int> GroundLayer(const Room& r, std::uint32_t seed) {
    std::vector<int> data(static_cast<size_t>(r.w * r.h), 0);
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            char c = r.grid[y][x];
            int tile = -1;
            if (IsSolid(c)) {
                int mask = 0;
                auto same = [&](int dx, int dy) { return IsSolid(Cell(r, x + dx, y + dy)); };
                if (same(0, -1) || UnderHazard(r, x, y)) mask |= kN;
                if (same(1, 0)) mask |= kE;
                if (same(0, 1)) mask |= kS;
                if (same(-1, 0)) mask |= kW;
                if (same(1, -1)) mask |= kNE;
                if (same(1, 1)) mask |= kSE;
                if (same(-1, 1)) mask |= kSW;
                if (same(-1, -1)) mask |= kNW;
                int reduced = ReduceBlobMask(mask);
                tile = kGroundBlob + BlobIndex(reduced);
                if (reduced == 255) {
                    // the cell's place in its macro cell, the macro's picture by hash
                    const int macro = static_cast<int>(Hash(x / kMacroSize, y / kMacroSize, seed) % kGroundMacros);
                    tile = GroundMacroTile(macro, x % kMacroSize, y % kMacroSize);
                }
            } else if (IsPlatform(c)) {
                bool l = IsPlatform(Cell(r, x - 1, y)) || IsSolid(Cell(r, x - 1, y));
                bool rr = IsPlatform(Cell(r, x + 1, y)) || IsSolid(Cell(r, x + 1, y));
                tile = l && rr ? kPlatformMiddle : (l ? kPlatformRight : (rr ? kPlatformLeft : kPlatformSingle));
            } else if (c == '^') {
                tile = kSpikes;
            } else if (c == '~') {
                tile = Cell(r, x, y - 1) == '~' ? kLiquidBody : kLiquidTop;
            }
            if (tile >= 0) data[static_cast<size_t>(y * r.w + x)] = tile + 1;
        }
    return data;
}

std::vector<int> WallLayer(const Room& r, std::uint32_t seed) {
    std::vector<int> data(static_cast<size_t>(r.w * r.h), 0);
    // decoration, platforms and hazards keep a wall behind them only inside a
    // walled area (a ':' next to them), so a lamp in the open shows the sky
    auto nearWall = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Cell(r, x + dx, y + dy) == ':') return true;
        return false;
    };
    auto wall = [&](int x, int y) {
        char c = Cell(r, x, y);
        if (c == ':' || IsSolid(c)) return true;
        if (c == '.') return false;
        return nearWall(x, y);
    };
    // Ground whose every open neighbour is back wall gets the wall behind it
    // too: its rounded corners would otherwise show the backdrop through the
    // wall, a speck of sky in the rock.
    auto walledIn = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (!IsSolid(Cell(r, x + dx, y + dy)) && !wall(x + dx, y + dy)) return false;
        return true;
    };
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            if (IsSolid(r.grid[y][x]) ? !walledIn(x, y) : !wall(x, y)) continue;
            int mask = 0;
            if (wall(x, y - 1)) mask |= kN;
            if (wall(x + 1, y)) mask |= kE;
            if (wall(x, y + 1)) mask |= kS;
            if (wall(x - 1, y)) mask |= kW;
            if (wall(x + 1, y - 1)) mask |= kNE;
            if (wall(x + 1, y + 1)) mask |= kSE;
            if (wall(x - 1, y + 1)) mask |= kSW;
            if (wall(x - 1, y - 1)) mask |= kNW;
            int reduced = ReduceBlobMask(mask);
            int tile = kWallBlob + BlobIndex(reduced);
            if (reduced == 255) {
                const int macro = static_cast<int>(Hash(x / kMacroSize, y / kMacroSize, seed + 1) % kWallMacros);
                tile = WallMacroTile(macro, x % kMacroSize, y % kMacroSize);
            }
            data[static_cast<size_t>(y * r.w + x)] = tile + 1;
        }
    return data;
}

// Hand-placed decoration characters plus hashed tufts, flowers and hanging roots.
void DecorLayers(const Room& r, std::uint32_t seed, bool city, std::vector<int>* decor, std::vector<int>* front) {
    decor->assign(static_cast<size_t>(r.w * r.h), 0);
    front->assign(static_cast<size_t>(r.w * r.h), 0);
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            char c = r.grid[y][x];
            int tile = -1;
            switch (c) {
                case 't': tile = kTorch; break;
                case 'b': tile = kBanner; break;
                case 's': tile = kSign; break;
                case 'D': tile = kSignDash; break;
                case 'R': tile = kSignRun; break;
                case 'C': tile = kSignChest; break;
                case 'S': tile = kSignStatue; break;
                case 'U': tile = kSignUp; break;
                case 'P': tile = kSignPond; break;
                case 'X': tile = kSignThorns; break;
                case 'K': tile = kSignCloud; break;
                case 'w': tile = kWindow; break;
                case 'm': tile = kShroom; break;
                case 'f': tile = kFlower; break;
                case 'o': tile = kRock; break;
                case '-': tile = kPipeH; break;
                case '|': tile = kPipeV; break;
                case '+': tile = kPipeElbow; break;
                default: break;
            }
            size_t i = static_cast<size_t>(y * r.w + x);
            // a torch needs a wall: in the open it becomes a lantern on a post
            if (c == 't' && !city) {
                bool wallNear = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) wallNear = wallNear || Cell(r, x + dx, y + dy) == ':';
                if (!wallNear) tile = kLampPost;
            }
            if (tile >= 0) { (*decor)[i] = tile + 1; continue; }
            if (c != '.' && c != ':') continue;
            float roll = Rand01(x, y, seed + 7);
            // lit windows in the City's walls, on a loose grid, away from floors and edges
            if (city && c == ':' && x % 6 == 3 && y % 5 == 2 && roll < 0.45f) {
                bool open = true;
                for (int dy = -1; dy <= 2 && open; ++dy)
                    for (int dx = -1; dx <= 1 && open; ++dx) open = Cell(r, x + dx, y + dy) == ':';
                if (open) { (*decor)[i] = kWindow + 1; continue; }
            }
            bool onGround = IsSolid(Cell(r, x, y + 1));
            // (the edge of the map is rock for the auto-tiles, but nothing hangs from the sky)
            bool underCeiling = y > 0 && IsSolid(Cell(r, x, y - 1)) && !IsSolid(Cell(r, x, y + 1)) && !IsSolid(Cell(r, x, y + 2));
            if (onGround) {
                if (!city && roll < 0.30f) (*decor)[i] = kTuft + static_cast<int>(Hash(x, y, seed) % 3) + 1;
                else if (!city && roll < 0.36f) (*decor)[i] = kFlower + 1;
                else if (!city && roll < 0.40f) (*decor)[i] = kShroom + 1;
                else if (!city && roll < 0.44f) (*decor)[i] = kRock + 1;
                else if (!city && roll > 0.88f) (*front)[i] = kTuft + static_cast<int>(Hash(x, y, seed + 3) % 3) + 1;
                else if (city && roll < 0.10f) (*decor)[i] = kTuft + 1;
                else if (city && roll < 0.13f) (*decor)[i] = kFlower + 1;
            } else if (underCeiling && roll < (city ? 0.12f : 0.28f)) {
                (*decor)[i] = kHang + static_cast<int>(Hash(x, y, seed + 5) % 2) + 1;
            }
        }
}

// Death zones over every horizontal run of hazard cells. A pool gets one zone
// per run of surface cells, reaching down to the pool's floor.
void AddHazards(Builder& b, Compiled& out, const Room& r) {
    for (int y = 0; y < r.h; ++y) {
        int x = 0;
        while (x < r.w) {
            char c = r.grid[y][x];
            if (!IsHazard(c) || (c == '~' && Cell(r, x, y - 1) == '~')) { ++x; continue; }
            int start = x;
            while (x < r.w && r.grid[y][x] == c && !(c == '~' && Cell(r, x, y - 1) == '~')) ++x;
            int depth = 1;
            if (c == '~')
                while (y + depth < r.h && r.grid[y + depth][start] == '~') ++depth;
            double top = c == '^' ? 14 : 10;
            double rx = start * kT, ry = y * kT + top, rw = (x - start) * kT, rh = depth * kT - top;
            out.triggers.push_back(b.Rect("DeathZone", rx, ry, rw, rh, {b.Prop("value", 0)}));
            out.deathZones.push_back(b.Rect("DeathZone", rx, ry, rw, rh));
        }
    }
}

ordered_json ImageLayer(Builder& b, const std::string& name, const std::string& image, double px, double py,
                        bool loopX, bool loopY, bool followY) {
    return {{"id", b.nextLayer++}, {"image", "../RoomBackground/" + image}, {"name", name}, {"offsetx", 0},
            {"offsety", 0}, {"opacity", 1}, {"parallaxx", px}, {"parallaxy", py},
            {"properties", ordered_json::array({b.PropB("FollowY", followY), b.PropB("LoopX", loopX), b.PropB("LoopY", loopY)})},
            {"repeatx", loopX}, {"repeaty", loopY}, {"type", "imagelayer"}, {"visible", true}, {"x", 0}, {"y", 0}};
}

ordered_json Compile(const Room& r) {
    Builder b;
    Compiled out;
    std::uint32_t seed = static_cast<std::uint32_t>(r.number) * 7919u;
    bool city = r.tileset != "Forest";
    for (size_t i = 0; i < r.lines.size(); ++i) {
        const auto& t = r.lines[i];
        try {
            const std::string& k = t[0];
            if (k == "door") AddDoor(b, out, r, t);
            else if (k == "enemy") AddEnemy(b, out, r, t);
            else if (k == "start" || k == "checkpoint") {
                int id = k == "start" ? 0 : Int(t, 1);
                int col = Int(t, k == "start" ? 1 : 2), row = Int(t, k == "start" ? 2 : 3);
                double x = (col + 0.5) * kT, y = FloorBelow(r, col, row) * kT;
                out.player.push_back(b.Point("PlayerCheckpoint", x, y, {b.Prop("id", id)}));
                if (k == "checkpoint")
                    out.triggers.push_back(b.Rect("Interaction spawn", x - 1.5 * kT, y - 3 * kT, 3 * kT, 3 * kT, {b.Prop("value", id)}));
            } else if (k == "chest") {
                int ability = Int(t, 1), col = Int(t, 2), row = Int(t, 3);
                bool right = t.at(4) == "right";
                double x = (col + 0.5) * kT, y = FloorBelow(r, col, row) * kT;
                out.chest.push_back(b.Point("Chest", x, y, {b.Prop("Ability", ability), b.PropB("Right", right)}));
                out.triggers.push_back(b.Rect("Chest trigger", x - 1.5 * kT, y - 3 * kT, 3 * kT, 3 * kT, {b.Prop("value", 0)}));
            } else if (k == "smith") {
                int col = Int(t, 1), row = Int(t, 2);
                double x = (col + 0.5) * kT, y = FloorBelow(r, col, row) * kT;
                out.hasPnj = true;
                out.pnj.push_back(b.Point("Blacksmith", x, y, ordered_json::array()));
                out.pnj.push_back(b.Rect("Talk", x - 1.4 * kT, y - 3 * kT, 2.8 * kT, 3 * kT));
            } else if (k == "landmark") AddLandmark(out, r, t, city);
            else if (k == "lock") AddLock(b, out, r, t);
            else if (k == "locktrigger") {
                out.triggers.push_back(b.Rect("Locked Door trigger", Int(t, 2) * kT, Int(t, 3) * kT, Int(t, 4) * kT,
                                              Int(t, 5) * kT, {b.Prop("value", Int(t, 1))}));
            } else if (k == "elevator") AddElevator(b, out, r, t);
            else throw SourceError("unknown line '" + k + "'");
        } catch (const TokenError& e) {
            const std::vector<int>& columns = r.tokenColumns[i];
            const int column = e.token < columns.size() ? columns[e.token] : columns.back() + static_cast<int>(t.back().size());
            throw SourceError(std::to_string(r.lineNumbers[i]) + ":" + std::to_string(column) + ": " + e.what());
        } catch (const std::exception& e) {
            throw SourceError(std::to_string(r.lineNumbers[i]) + ":" + std::to_string(r.tokenColumns[i][0]) + ": " +
                              e.what());
        }
    }
    AddHazards(b, out, r);

    ordered_json layers = ordered_json::array();
    // parallax pictures: the first child is drawn on top
    // every picture loops in x and keeps its height under the view (FollowY),
    // so it covers the 1920 x 1080 view wherever the camera goes; the loader
    // repeats a picture in one direction only, so LoopY is not combined with
    // LoopX. Factors in the Tiled sense: 0.05 barely moves, 0.55 is near.
    ordered_json bg = ordered_json::array();
    bg.push_back(ImageLayer(b, "Near", r.backdrop + "Near.png", 0.55, 1, true, false, true));
    bg.push_back(ImageLayer(b, "Far", r.backdrop + "Far.png", 0.3, 1, true, false, true));
    bg.push_back(ImageLayer(b, "Sky", r.backdrop + "Sky.png", 0.05, 1, true, false, true));
    // behind everything: a picture as tall as the room that scrolls with the
    // tiles vertically, covering what the high-set pictures of rooms 12 and
    // 22 leave open at the top of the view
    if (r.backfill) bg.push_back(ImageLayer(b, "Fill", r.backdrop + "Fill.png", 0.05, 1, true, false, false));
    layers.push_back(b.Group("Background", bg));
    layers.push_back(b.TileLayer("Background", WallLayer(r, seed), r.w, r.h));
    // the landmark over the back wall, still behind everything that acts
    if (!out.landmarks.empty()) layers.push_back(b.TileLayer("Background", out.landmarks, r.w, r.h));
    std::vector<int> decor, front;
    DecorLayers(r, seed, city, &decor, &front);
    layers.push_back(b.TileLayer("Decor", decor, r.w, r.h));
    layers.push_back(b.TileLayer("Ground", GroundLayer(r, seed), r.w, r.h));
    if (!out.elevators.empty()) layers.push_back(b.Group("Elevator group", out.elevators));
    if (!out.doorGroups.empty()) layers.push_back(b.Group("Door group", out.doorGroups));
    layers.push_back(b.ObjectLayer("Trigger", out.triggers));
    layers.push_back(b.ObjectLayer("Player", out.player));
    layers.push_back(b.ObjectLayer("TransitionDoor", out.doors));
    layers.push_back(b.ObjectLayer("Enemies", out.enemies));
    layers.push_back(b.ObjectLayer("DeathZone", out.deathZones));
    ordered_json cam = ordered_json::array();
    double cx = r.hasCamera ? r.camX * kT : 0, cy = r.hasCamera ? r.camY * kT : 0;
    double cw = r.hasCamera ? r.camW * kT : r.w * kT, ch = r.hasCamera ? r.camH * kT : r.h * kT;
    cam.push_back(b.Rect("Camera", cx, cy, cw, ch));
    layers.push_back(b.ObjectLayer("CameraContainer", cam));
    if (out.hasPnj) layers.push_back(b.ObjectLayer("Pnj", out.pnj));
    if (!out.chest.empty()) layers.push_back(b.ObjectLayer("Chest", out.chest));
    layers.push_back(b.TileLayer("Foreground", front, r.w, r.h));

    ordered_json props = ordered_json::array();
    if (r.boss) props.push_back(b.Prop("Boss room", 1));
    props.push_back(b.PropS("tsx name", r.tileset));
    ordered_json map = {{"compressionlevel", -1}, {"height", r.h}, {"infinite", false}, {"layers", layers},
                        {"nextlayerid", b.nextLayer}, {"nextobjectid", b.nextObject}, {"orientation", "orthogonal"},
                        {"properties", props}, {"renderorder", "right-down"}, {"tiledversion", "1.8.2"},
                        {"tileheight", kT},
                        {"tilesets", ordered_json::array({{{"firstgid", 1}, {"source", "../Tilesets/Tileset-" + r.tileset + ".json"}}})},
                        {"tilewidth", kT}, {"type", "map"}, {"version", "1.8"}, {"width", r.w}};
    return map;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: vk-roomc <output folder> <room source>...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        try {
            Room room = Parse(argv[i]);
            ordered_json map = Compile(room);
            std::string path = std::string(argv[1]) + "/Room" + std::to_string(room.number) + ".json";
            const std::string text = map.dump() + "\n";  // before the file exists: a throw leaves none
            std::ofstream out(path, std::ios::binary);
            out << text;
            if (!out) throw SourceError("cannot write " + path);
        } catch (const std::exception& e) {
            // located faults read "<file>:<line>:<column>: ..." as compilers write them
            const char first = e.what()[0];
            std::fprintf(stderr, "vk-roomc: %s:%s%s\n", argv[i], first >= '0' && first <= '9' ? "" : " ", e.what());
            return 1;
        }
    }
    return 0;
}
