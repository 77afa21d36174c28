// Renders the rooms from the finished maps.
//   vk-minimap <assets folder> <output folder>            -> MiniMapRoom1..20.png
//   vk-minimap <assets folder> <output folder> --preview  -> World.png and a few
//                                                           rooms at game scale
// The minimap draws room N's picture centred on its 1920 x 1080 canvas, one
// picture px per canvas px, so each picture is the room's silhouette sized to
// fill about 1700 x 950 px, and in the four statue rooms it is padded so that
// the statue lands exactly under the teleport icon.
#include "Catalog.hpp"
#include "Paint.hpp"
#include "Png.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace worldgen;
using nlohmann::json;

namespace {

constexpr int kT = kTileSize;
constexpr int kMinimapRooms = 20;
constexpr double kFitWidth = 1700, kFitHeight = 950;   // canvas px a picture may fill
constexpr double kStatueLift = 32;                      // icon on the statue's middle, map px above its feet

// Teleport icon positions on the canvas for the statue rooms.
std::optional<sf::Vector2f> IconPosition(int room) {
    switch (room) {
        case 2: return sf::Vector2f(830, 330);
        case 4: return sf::Vector2f(1210, 717);
        case 13: return sf::Vector2f(1205, 725);
        case 16: return sf::Vector2f(1050, 505);
        default: return std::nullopt;
    }
}

struct Canvas {
    int w = 0, h = 0;
    std::vector<sf::Color> px;
    Canvas(int width, int height, sf::Color fill) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
    void Blend(int x, int y, sf::Color c) {
        if (c.a == 0 || x < 0 || y < 0 || x >= w || y >= h) return;
        sf::Color& d = px[static_cast<size_t>(y) * w + x];
        if (c.a == 255) { d = c; return; }
        float a = c.a / 255.f;
        d = sf::Color(static_cast<sf::Uint8>(c.r * a + d.r * (1 - a)), static_cast<sf::Uint8>(c.g * a + d.g * (1 - a)),
                      static_cast<sf::Uint8>(c.b * a + d.b * (1 - a)), static_cast<sf::Uint8>(std::min(255.f, c.a + d.a * (1 - a))));
    }
    void Rect(int x, int y, int rw, int rh, sf::Color c) {
        for (int j = y; j < y + rh; ++j)
            for (int i = x; i < x + rw; ++i) Blend(i, j, c);
    }
    sf::Image ToImage() const {
        std::vector<sf::Uint8> bytes(px.size() * 4);
        for (size_t i = 0; i < px.size(); ++i) {
            bytes[i * 4] = px[i].r; bytes[i * 4 + 1] = px[i].g; bytes[i * 4 + 2] = px[i].b; bytes[i * 4 + 3] = px[i].a;
        }
        sf::Image img;
        img.create(static_cast<unsigned>(w), static_cast<unsigned>(h), bytes.data());
        return img;
    }
};

struct Assets {
    std::string root;
    std::map<std::string, sf::Image> images;
    const sf::Image* Get(const std::string& path) {
        auto it = images.find(path);
        if (it != images.end()) return &it->second;
        sf::Image img;
        if (!img.loadFromFile(root + "/" + path)) return nullptr;
        return &images.emplace(path, img).first->second;
    }
};

std::optional<json> LoadJson(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    try { return json::parse(in); } catch (...) { return std::nullopt; }
}

sf::Color PixelAt(const sf::Image& img, int x, int y) {
    const sf::Uint8* p = img.getPixelsPtr() + (static_cast<size_t>(y) * img.getSize().x + x) * 4;
    return sf::Color(p[0], p[1], p[2], p[3]);
}

void DrawTileLayer(Canvas& c, const json& layer, const sf::Image& tiles, int mapW) {
    int columns = static_cast<int>(tiles.getSize().x) / kT;
    const auto& data = layer["data"];
    for (size_t i = 0; i < data.size(); ++i) {
        int gid = data[i].get<int>();
        if (gid <= 0) continue;
        int id = gid - 1;
        int ox = static_cast<int>(i % mapW) * kT, oy = static_cast<int>(i / mapW) * kT;
        int tx = (id % columns) * kT, ty = (id / columns) * kT;
        for (int y = 0; y < kT; ++y)
            for (int x = 0; x < kT; ++x) c.Blend(ox + x, oy + y, PixelAt(tiles, tx + x, ty + y));
    }
}

double Prop(const json& obj, const std::string& name, double fallback) {
    if (!obj.contains("properties")) return fallback;
    for (const auto& p : obj["properties"])
        if (p["name"] == name) return p["value"].is_boolean() ? (p["value"].get<bool>() ? 1 : 0) : p["value"].get<double>();
    return fallback;
}

void DrawStatue(Canvas& c, double fx, double fy, bool city) {
    int x = static_cast<int>(fx), y = static_cast<int>(fy);
    sf::Color dark = city ? sf::Color(40, 44, 60) : sf::Color(40, 44, 38);
    sf::Color mid = city ? sf::Color(120, 128, 150) : sf::Color(118, 126, 110);
    sf::Color light = city ? sf::Color(180, 186, 204) : sf::Color(176, 184, 160);
    c.Rect(x - 22, y - 12, 44, 12, dark);
    c.Rect(x - 20, y - 11, 40, 10, mid);
    c.Rect(x - 9, y - 56, 18, 44, dark);
    c.Rect(x - 8, y - 55, 14, 43, mid);
    c.Rect(x - 8, y - 55, 4, 43, light);
    c.Rect(x - 6, y - 68, 12, 12, dark);
    c.Rect(x - 5, y - 67, 10, 10, light);
    c.Rect(x - 16, y - 46, 32, 5, dark);  // outstretched arms
    c.Rect(x - 15, y - 45, 30, 3, mid);
}

void DrawChest(Canvas& c, double fx, double fy) {
    int x = static_cast<int>(fx), y = static_cast<int>(fy);
    c.Rect(x - 19, y - 28, 38, 28, sf::Color(30, 20, 12));
    c.Rect(x - 17, y - 26, 34, 24, sf::Color(140, 90, 40));
    c.Rect(x - 17, y - 26, 34, 8, sf::Color(176, 120, 56));
    c.Rect(x - 3, y - 18, 6, 7, sf::Color(240, 200, 80));
}

void DrawSmith(Canvas& c, double fx, double fy) {
    int x = static_cast<int>(fx), y = static_cast<int>(fy);
    c.Rect(x - 30, y - 20, 60, 20, sf::Color(30, 30, 34));   // anvil
    c.Rect(x - 26, y - 18, 52, 6, sf::Color(110, 110, 120));
    c.Rect(x + 10, y - 80, 26, 60, sf::Color(70, 40, 30));  // the smith
    c.Rect(x + 14, y - 96, 18, 16, sf::Color(200, 150, 110));
}

struct Rendered {
    Canvas canvas{1, 1, sf::Color::Transparent};
    json map;
    int room = 0;
};

std::optional<Rendered> RenderRoom(Assets& assets, int room, bool debug, bool backdrop = true) {
    auto map = LoadJson(assets.root + "/Maps/Rooms/Room" + std::to_string(room) + ".json");
    if (!map) return std::nullopt;
    int w = (*map)["width"], h = (*map)["height"];
    std::string tsx;
    for (const auto& p : (*map)["properties"])
        if (p["name"] == "tsx name") tsx = p["value"];
    const sf::Image* tiles = assets.Get("Maps/Tilesets/" + tsx + ".png");
    if (!tiles) return std::nullopt;
    Rendered out;
    out.room = room;
    out.map = *map;
    out.canvas = Canvas(w * kT, h * kT, backdrop ? sf::Color(0, 0, 0, 255) : sf::Color(0, 0, 0, 0));
    Canvas& c = out.canvas;
    bool city = tsx != "Forest";
    for (const auto& layer : (*map)["layers"]) {
        if (layer["type"] == "group" && layer["name"] == "Background") {
            if (!backdrop) continue;
            // a still picture: sky tiled everywhere, silhouettes along the bottom
            std::vector<json> kids(layer["layers"].begin(), layer["layers"].end());
            std::reverse(kids.begin(), kids.end());
            bool backMost = true;
            for (const auto& img : kids) {
                std::string name = img["image"].get<std::string>();
                auto slash = name.rfind('/');
                const sf::Image* pic = assets.Get("Maps/RoomBackground/" + name.substr(slash + 1));
                if (!pic) continue;
                int pw = static_cast<int>(pic->getSize().x), ph = static_cast<int>(pic->getSize().y);
                // the back-most picture (the sky) fills the room, its top row
                // stretched upwards; the others stand on the room's bottom
                int top = c.h - ph;
                // above the picture: the mean colour of its top row (a still
                // picture of a room taller than the view)
                int r = 0, g = 0, bl = 0;
                for (int x = 0; x < pw; ++x) {
                    sf::Color p = PixelAt(*pic, x, 0);
                    r += p.r; g += p.g; bl += p.b;
                }
                sf::Color above(static_cast<sf::Uint8>(r / pw), static_cast<sf::Uint8>(g / pw), static_cast<sf::Uint8>(bl / pw));
                for (int y = backMost ? 0 : std::max(0, top); y < c.h; ++y)
                    for (int x = 0; x < c.w; ++x) c.Blend(x, y, y < top ? above : PixelAt(*pic, x % pw, y - top));
                backMost = false;
            }
        } else if (layer["type"] == "tilelayer") {
            DrawTileLayer(c, layer, *tiles, w);
        } else if (layer["type"] == "group" && layer["name"] == "Elevator group") {
            for (const auto& elevator : layer["layers"])
                for (const auto& part : elevator["layers"])
                    if (part["type"] == "tilelayer") DrawTileLayer(c, part, *tiles, w);
        }
    }
    for (const auto& layer : (*map)["layers"]) {
        if (layer["type"] != "objectgroup") continue;
        for (const auto& o : layer["objects"]) {
            double x = o["x"], y = o["y"];
            if (layer["name"] == "Player" && o["name"] == "PlayerCheckpoint" && room != 1) DrawStatue(c, x, y, city);
            if (layer["name"] == "Chest") DrawChest(c, x, y);
            if (layer["name"] == "Pnj" && o.value("point", false)) DrawSmith(c, x, y);
            if (!debug) continue;
            double ow = o["width"], oh = o["height"];
            sf::Color col(0, 0, 0, 0);
            if (layer["name"] == "TransitionDoor") col = sf::Color(255, 255, 255, 90);
            if (layer["name"] == "Trigger") col = o["name"] == "DeathZone" ? sf::Color(255, 40, 40, 90) : sf::Color(40, 255, 40, 70);
            if (layer["name"] == "Enemies" && o["name"] == "EnemiesContainer") col = sf::Color(255, 200, 0, 30);
            if (col.a) {
                c.Rect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(ow), static_cast<int>(oh), col);
            }
            if (layer["name"] == "Enemies" && o["name"] == "EnemySpawn") {
                static const sf::Color kinds[8] = {{80, 220, 80}, {255, 60, 60}, {230, 140, 40}, {160, 120, 80},
                                                   {60, 200, 200}, {200, 60, 200}, {200, 200, 255}, {255, 230, 120}};
                int k = static_cast<int>(Prop(o, "EnemyType", 0));
                c.Rect(static_cast<int>(x) - 8, static_cast<int>(y) - 40, 16, 40, kinds[k & 7]);
            }
            if (layer["name"] == "Player" && o["name"] == "PlayerDoorSpawn") c.Rect(static_cast<int>(x) - 4, static_cast<int>(y) - 60, 8, 60, sf::Color(255, 255, 255, 160));
        }
    }
    return out;
}

// Nearest-neighbour resample by factor k, then pad (transparent) by the given margins.
Canvas Resample(const Canvas& src, double k, int padL, int padT, int padR, int padB) {
    int w = static_cast<int>(std::lround(src.w * k)), h = static_cast<int>(std::lround(src.h * k));
    Canvas out(w + padL + padR, h + padT + padB, sf::Color(0, 0, 0, 0));
    for (int y = 0; y < h; ++y) {
        int sy = std::min(src.h - 1, static_cast<int>(y / k));
        for (int x = 0; x < w; ++x) {
            int sx = std::min(src.w - 1, static_cast<int>(x / k));
            out.px[static_cast<size_t>(y + padT) * out.w + x + padL] = src.px[static_cast<size_t>(sy) * src.w + sx];
        }
    }
    return out;
}

bool Save(const Canvas& c, const std::string& path) {
    if (WritePng(c.ToImage(), path)) return true;
    std::fprintf(stderr, "vk-minimap: cannot write %s\n", path.c_str());
    return false;
}

// The minimap's picture of a room: its solid silhouette read from the tiles
// (ground, one-way platforms, the back walls of its interiors, its hazards),
// the statue, chest and blacksmith on it. Painted straight at the size it is
// shown on the minimap canvas (one picture px = one canvas px), so nothing is
// rendered or encoded that the game would only shrink away.
struct Silhouette {
    sf::Color solid, edge, platform, wall, hazard;
};

Silhouette SilhouetteColours(bool city) {
    if (city)
        return {sf::Color(64, 84, 132), sf::Color(170, 190, 236), sf::Color(150, 170, 220), sf::Color(26, 32, 58, 220),
                sf::Color(236, 70, 60)};
    return {sf::Color(58, 104, 64), sf::Color(160, 206, 130), sf::Color(140, 190, 110), sf::Color(24, 40, 30, 220),
            sf::Color(236, 70, 60)};
}

enum class Cell : std::uint8_t { AIR, WALL, SOLID, PLATFORM, HAZARD };

// One cell per tile: what the silhouette shows there.
std::vector<Cell> RoomCells(const json& map, int w, int h) {
    std::vector<Cell> cells(static_cast<size_t>(w) * h, Cell::AIR);
    auto mark = [&](const json& layer, bool wall) {
        const auto& data = layer["data"];
        for (size_t i = 0; i < data.size() && i < cells.size(); ++i) {
            int gid = data[i].get<int>();
            if (gid <= 0) continue;
            if (wall) {
                if (cells[i] == Cell::AIR) cells[i] = Cell::WALL;
                continue;
            }
            switch (CollisionOf(gid - 1)) {
                case TileCollision::SOLID: cells[i] = Cell::SOLID; break;
                case TileCollision::ONE_WAY: case TileCollision::CABIN: cells[i] = Cell::PLATFORM; break;
                case TileCollision::NONE: break;
            }
        }
    };
    for (const auto& layer : map["layers"]) {
        if (layer["type"] != "tilelayer") continue;
        if (layer["name"] == "Background") mark(layer, true);
        else if (layer["name"] == "Ground") mark(layer, false);
    }
    for (const auto& layer : map["layers"]) {
        if (layer["name"] != "Trigger") continue;
        for (const auto& o : layer["objects"]) {
            if (o["name"] != "DeathZone") continue;
            int x0 = static_cast<int>(o["x"].get<double>() / kT), y0 = static_cast<int>(o["y"].get<double>() / kT);
            int x1 = static_cast<int>(std::ceil((o["x"].get<double>() + o["width"].get<double>()) / kT));
            int y1 = static_cast<int>(std::ceil((o["y"].get<double>() + o["height"].get<double>()) / kT));
            for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
                for (int x = std::max(0, x0); x < std::min(w, x1); ++x)
                    if (cells[static_cast<size_t>(y) * w + x] != Cell::SOLID) cells[static_cast<size_t>(y) * w + x] = Cell::HAZARD;
        }
    }
    return cells;
}

// Paints the silhouette at `q` canvas px per map px. A solid cell gets a light
// rim on each side that faces an open cell, so the outline reads at any size.
Canvas PaintSilhouette(const std::vector<Cell>& cells, int w, int h, double q, bool city) {
    const Silhouette col = SilhouetteColours(city);
    const int cw = std::max(1, static_cast<int>(std::lround(w * kT * q)));
    const int ch = std::max(1, static_cast<int>(std::lround(h * kT * q)));
    constexpr double kRimMapPx = 4;        // rim width, map px (at least one picture px)
    constexpr double kPlatformMapPx = 8;   // drawn thickness of a one-way platform, map px
    const int rim = std::max(1, static_cast<int>(std::lround(kRimMapPx * q)));
    const int plate = std::max(1, static_cast<int>(std::lround(kPlatformMapPx * q)));
    auto at = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return Cell::SOLID;
        return cells[static_cast<size_t>(y) * w + x];
    };
    Canvas c(cw, ch, sf::Color::Transparent);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int x0 = static_cast<int>(std::lround(x * kT * q)), x1 = static_cast<int>(std::lround((x + 1) * kT * q));
            const int y0 = static_cast<int>(std::lround(y * kT * q)), y1 = static_cast<int>(std::lround((y + 1) * kT * q));
            const Cell cell = at(x, y);
            if (cell == Cell::AIR) continue;
            if (cell == Cell::WALL) { c.Rect(x0, y0, x1 - x0, y1 - y0, col.wall); continue; }
            if (cell == Cell::HAZARD) { c.Rect(x0, y0, x1 - x0, y1 - y0, col.hazard); continue; }
            if (cell == Cell::PLATFORM) { c.Rect(x0, y0, x1 - x0, plate, col.platform); continue; }
            c.Rect(x0, y0, x1 - x0, y1 - y0, col.solid);
            auto open = [&](int dx, int dy) { Cell n = at(x + dx, y + dy); return n != Cell::SOLID; };
            if (open(0, -1)) c.Rect(x0, y0, x1 - x0, rim, col.edge);
            if (open(0, 1)) c.Rect(x0, y1 - rim, x1 - x0, rim, col.edge);
            if (open(-1, 0)) c.Rect(x0, y0, rim, y1 - y0, col.edge);
            if (open(1, 0)) c.Rect(x1 - rim, y0, rim, y1 - y0, col.edge);
        }
    return c;
}

// Draws the statues, the chest and the blacksmith at map scale into a small
// canvas, then scales each into the picture at its place.
void PaintMarkers(Canvas& pic, const json& map, double q, bool city, int room) {
    for (const auto& layer : map["layers"]) {
        if (layer["type"] != "objectgroup") continue;
        for (const auto& o : layer["objects"]) {
            const bool statue = layer["name"] == "Player" && o["name"] == "PlayerCheckpoint" && room != 1;
            const bool chest = layer["name"] == "Chest";
            const bool smith = layer["name"] == "Pnj" && o.value("point", false);
            if (!statue && !chest && !smith) continue;
            // a marker box in map px around its feet, drawn into its own canvas
            constexpr int kBoxW = 80, kBoxH = 100;
            Canvas mark(kBoxW, kBoxH, sf::Color::Transparent);
            const double fx = kBoxW / 2.0, fy = kBoxH;
            if (statue) DrawStatue(mark, fx, fy, city);
            if (chest) DrawChest(mark, fx, fy);
            if (smith) DrawSmith(mark, fx - 20, fy);
            // markers are drawn no smaller than a third of map scale, so they stay readable
            constexpr double kMarkerMinScale = 0.34;
            const double mq = std::max(q, kMarkerMinScale);
            Canvas small = Resample(mark, mq, 0, 0, 0, 0);
            const int ox = static_cast<int>(std::lround(o["x"].get<double>() * q - small.w / 2.0));
            const int oy = static_cast<int>(std::lround(o["y"].get<double>() * q - small.h));
            for (int y = 0; y < small.h; ++y)
                for (int x = 0; x < small.w; ++x) pic.Blend(ox + x, oy + y, small.px[static_cast<size_t>(y) * small.w + x]);
        }
    }
}

bool MinimapPicture(Assets& assets, int room, const std::string& outDir) {
    auto map = LoadJson(assets.root + "/Maps/Rooms/Room" + std::to_string(room) + ".json");
    if (!map) {
        std::fprintf(stderr, "vk-minimap: cannot read room %d\n", room);
        return false;
    }
    const int w = (*map)["width"], h = (*map)["height"];
    std::string tsx;
    for (const auto& p : (*map)["properties"])
        if (p["name"] == "tsx name") tsx = p["value"];
    const bool city = tsx != "Forest";
    // canvas px per map px: the room fills about kFitWidth x kFitHeight of the canvas
    const double q = std::min(kFitWidth / (w * kT), kFitHeight / (h * kT));
    Canvas body = PaintSilhouette(RoomCells(*map, w, h), w, h, q, city);
    PaintMarkers(body, *map, q, city, room);
    int padL = 0, padR = 0, padT = 0, padB = 0;
    std::optional<sf::Vector2f> statue;
    for (const auto& layer : (*map)["layers"])
        if (layer["name"] == "Player")
            for (const auto& o : layer["objects"])
                if (o["name"] == "PlayerCheckpoint" && Prop(o, "id", -1) == 0)
                    statue = sf::Vector2f(o["x"].get<float>(), o["y"].get<float>() - static_cast<float>(kStatueLift));
    const auto icon = IconPosition(room);
    if (icon && statue) {
        // the picture is drawn centred on the canvas: pad so the statue lands under the icon
        const double wantX = icon->x - 960, wantY = icon->y - 540;
        const double errX = (statue->x * q - body.w / 2.0) - wantX, errY = (statue->y * q - body.h / 2.0) - wantY;
        // padding one side by 2 |err| moves the centre by err
        const int px = static_cast<int>(std::lround(2 * std::abs(errX))), py = static_cast<int>(std::lround(2 * std::abs(errY)));
        (errX > 0 ? padR : padL) = px;
        (errY > 0 ? padB : padT) = py;
    }
    Canvas pic = Resample(body, 1.0, padL, padT, padR, padB);
    if (pic.w > 1920 || pic.h > 1080) {
        std::fprintf(stderr, "vk-minimap: room %d picture %d x %d does not fit the canvas\n", room, pic.w, pic.h);
        return false;
    }
    if (icon) {
        // where the icon lands on this picture, back in room map px: it must be on the statue
        const double mapX = (icon->x - 960 + pic.w / 2.0 - padL) / q;
        const double mapY = (icon->y - 540 + pic.h / 2.0 - padT) / q;
        bool onStatue = false;
        for (const auto& layer : (*map)["layers"])
            if (layer["name"] == "Player")
                for (const auto& o : layer["objects"])
                    if (o["name"] == "PlayerCheckpoint" && std::abs(o["x"].get<double>() - mapX) < 8 &&
                        mapY > o["y"].get<double>() - 64 && mapY < o["y"].get<double>())
                        onStatue = true;
        if (!onStatue) {
            std::fprintf(stderr, "vk-minimap: room %d teleport icon misses the statue\n", room);
            return false;
        }
    }
    return Save(pic, outDir + "/MiniMapRoom" + std::to_string(room) + ".png");
}

// Minimap rectangles (centre, size) of rooms 1-20, for the world picture.
struct MiniRect { double x, y, w, h; };
const MiniRect kRects[kMinimapRooms] = {
    {192, 540, 182, 32.5}, {289.5, 612.8, 143, 93.6}, {422.1, 592, 104, 52}, {535.2, 628.4, 104, 65},
    {422.1, 644, 104, 32.5}, {163.4, 605, 91, 52}, {199.8, 649.2, 19.5, 19.5}, {544.3, 562.1, 123.5, 45.5},
    {624.9, 575.1, 19.5, 19.5}, {686, 644, 178.1, 32.5}, {873.2, 644, 178.1, 32.5}, {987.6, 482.8, 32.5, 356.2},
    {1063, 335.9, 97.5, 65}, {1169.6, 352.8, 97.5, 32.5}, {1277.5, 300.8, 97.5, 136.5}, {1385.4, 300.8, 97.5, 136.5},
    {1525.8, 333.3, 162.5, 71.5}, {1185.2, 267, 65, 52}, {1505, 257.9, 122.2, 50.7}, {1620.7, 267, 91, 32.5}};

bool WorldPicture(Assets& assets, const std::string& path, bool debug) {
    // the world: every room drawn at one common scale (map px -> canvas px),
    // placed at its minimap position; 21-23 to the right of 20
    constexpr double kWorldScale = 0.3;  // about the minimap's 2.6 units per tile x 4
    constexpr double kMiniToCanvas = 4.0;
    Canvas world(7900, 2200, sf::Color(12, 12, 16, 255));
    for (int room = 1; room <= 23; ++room) {
        auto r = RenderRoom(assets, room, debug);
        if (!r) return false;
        Canvas small = Resample(r->canvas, kWorldScale, 0, 0, 0, 0);
        double cx, cy;
        if (room <= kMinimapRooms) {
            cx = (kRects[room - 1].x - 80) * kMiniToCanvas;
            cy = (kRects[room - 1].y - 200) * kMiniToCanvas;
        } else {
            static const double spots[3][2] = {{6900, 700}, {7350, 600}, {7350, 180}};
            cx = spots[room - 21][0];
            cy = spots[room - 21][1];
        }
        int ox = static_cast<int>(cx - small.w / 2.0), oy = static_cast<int>(cy - small.h / 2.0);
        for (int y = 0; y < small.h; ++y)
            for (int x = 0; x < small.w; ++x) world.Blend(ox + x, oy + y, small.px[static_cast<size_t>(y) * small.w + x]);
        world.Rect(ox, oy, small.w, 2, sf::Color(255, 255, 255, 120));
        world.Rect(ox, oy + small.h - 2, small.w, 2, sf::Color(255, 255, 255, 120));
        world.Rect(ox, oy, 2, small.h, sf::Color(255, 255, 255, 120));
        world.Rect(ox + small.w - 2, oy, 2, small.h, sf::Color(255, 255, 255, 120));
    }
    return Save(world, path);
}


// ---- the contact sheet: every room at its main arrival, as the player sees it

constexpr int kSheetColumns = 6;
constexpr int kSheetCellWidth = 480, kSheetCellHeight = 270;  // canvas px per room view (a quarter of the screen)
constexpr int kSheetGap = 12;
constexpr int kDigitPixel = 4;  // canvas px per pixel of the 3 x 5 room-number digits

// 3 x 5 digits, one row per 3 bits (top row first)
constexpr int kDigits[10][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
                                {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

void DrawNumber(Canvas& c, int x, int y, int n) {
    const std::string text = std::to_string(n);
    c.Rect(x - 2 * kDigitPixel, y - 2 * kDigitPixel, static_cast<int>(text.size()) * 4 * kDigitPixel + 3 * kDigitPixel,
           9 * kDigitPixel, sf::Color(0, 0, 0, 170));
    for (char ch : text) {
        const int d = ch - '0';
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (kDigits[d][row] & (4 >> col))
                    c.Rect(x + col * kDigitPixel, y + row * kDigitPixel, kDigitPixel, kDigitPixel, sf::Color(250, 240, 200));
        x += 4 * kDigitPixel;
    }
}

// The main arrival: room 1's start (a new game), else the spawn of the room's
// lowest door id.
std::optional<sf::Vector2f> MainArrival(const json& map, int room) {
    std::optional<sf::Vector2f> best;
    int bestId = 1 << 30;
    for (const auto& layer : map["layers"]) {
        if (layer["name"] != "Player") continue;
        for (const auto& o : layer["objects"]) {
            const int id = static_cast<int>(Prop(o, "id", 0));
            const sf::Vector2f at(o["x"].get<float>(), o["y"].get<float>());
            if (room == 1 && o["name"] == "PlayerCheckpoint") return at;
            if (o["name"] == "PlayerDoorSpawn" && id < bestId) {
                bestId = id;
                best = at;
            }
        }
    }
    return best;
}

// Where the hero's feet come to rest under a spot: the first solid or one-way
// tile at or below it, as the arrival settles.
double SettledFeet(const json& map, double x, double y) {
    const int w = map["width"], h = map["height"];
    const int col = std::clamp(static_cast<int>(x / kT), 0, w - 1);
    for (const auto& layer : map["layers"]) {
        if (layer["type"] != "tilelayer" || layer["name"] != "Ground") continue;
        for (int row = std::max(0, static_cast<int>((y - 1) / kT)); row < h; ++row) {
            const int gid = layer["data"][static_cast<size_t>(row * w + col)].get<int>();
            if (gid > 0 && CollisionOf(gid - 1) != TileCollision::NONE) return row * kT;
        }
    }
    return y;
}

// The backdrop pictures as the game lays them over a view: each loops in x,
// moves by its parallax factor and keeps its place under the view (FollowY).
void DrawBackdropView(Assets& assets, Canvas& c, const json& map, const ViewRect& view) {
    for (const auto& layer : map["layers"]) {
        if (layer["type"] != "group" || layer["name"] != "Background") continue;
        std::vector<json> kids(layer["layers"].begin(), layer["layers"].end());
        std::reverse(kids.begin(), kids.end());  // the first child is drawn on top
        for (const auto& img : kids) {
            const std::string name = img["image"].get<std::string>();
            const sf::Image* pic = assets.Get("Maps/RoomBackground/" + name.substr(name.rfind('/') + 1));
            if (!pic) continue;
            const double factor = img.value("parallaxx", 1.0);
            const int pw = static_cast<int>(pic->getSize().x), ph = static_cast<int>(pic->getSize().y);
            const double k = view.h / std::min<double>(ph, kViewMapHeight);  // the picture keeps its height under the view
            for (int y = 0; y < c.h; ++y) {
                const int py = static_cast<int>(y * view.h / c.h / k);
                if (py >= ph) continue;
                for (int x = 0; x < c.w; ++x) {
                    const double mx = view.x * factor + x * view.w / c.w;
                    int px = static_cast<int>(std::floor(mx / k)) % pw;
                    if (px < 0) px += pw;
                    c.Blend(x, y, PixelAt(*pic, px, py));
                }
            }
        }
    }
}

bool ContactSheet(Assets& assets, const std::string& path) {
    const int rows = (23 + kSheetColumns - 1) / kSheetColumns;
    Canvas sheet(kSheetColumns * (kSheetCellWidth + kSheetGap) + kSheetGap, rows * (kSheetCellHeight + kSheetGap) + kSheetGap,
                 sf::Color(12, 12, 16, 255));
    for (int room = 1; room <= 23; ++room) {
        auto r = RenderRoom(assets, room, false, false);
        if (!r) return false;
        auto arrival = MainArrival(r->map, room);
        if (!arrival) {
            std::fprintf(stderr, "vk-minimap: room %d has no arrival for the contact sheet\n", room);
            return false;
        }
        ViewRect container{0, 0, double(r->canvas.w), double(r->canvas.h)};
        for (const auto& layer : r->map["layers"])
            if (layer["name"] == "CameraContainer" && !layer["objects"].empty()) {
                const auto& o = layer["objects"][0];
                container = {o["x"].get<double>(), o["y"].get<double>(), o["width"].get<double>(), o["height"].get<double>()};
            }
        bool boss = false;
        for (const auto& p : r->map["properties"])
            if (p["name"] == "Boss room") boss = p["value"].get<int>() != 0;
        const double feet = SettledFeet(r->map, arrival->x, arrival->y);
        const ViewRect view = GameViewAt(container, arrival->x, feet, boss);
        Canvas cell(kSheetCellWidth, kSheetCellHeight, sf::Color(0, 0, 0, 255));
        DrawBackdropView(assets, cell, r->map, view);
        for (int y = 0; y < cell.h; ++y)
            for (int x = 0; x < cell.w; ++x) {
                const int mx = static_cast<int>(view.x + x * view.w / cell.w), my = static_cast<int>(view.y + y * view.h / cell.h);
                if (mx < 0 || my < 0 || mx >= r->canvas.w || my >= r->canvas.h) continue;
                cell.Blend(x, y, r->canvas.px[static_cast<size_t>(my) * r->canvas.w + mx]);
            }
        // the hero's place, a small marker at the feet
        const int hx = static_cast<int>((arrival->x - view.x) * cell.w / view.w), hy = static_cast<int>((feet - view.y) * cell.h / view.h);
        cell.Rect(hx - 3, hy - 18, 6, 18, sf::Color(255, 255, 255, 200));
        const int ox = kSheetGap + (room - 1) % kSheetColumns * (kSheetCellWidth + kSheetGap);
        const int oy = kSheetGap + (room - 1) / kSheetColumns * (kSheetCellHeight + kSheetGap);
        for (int y = 0; y < cell.h; ++y)
            for (int x = 0; x < cell.w; ++x) sheet.px[static_cast<size_t>(oy + y) * sheet.w + ox + x] = cell.px[static_cast<size_t>(y) * cell.w + x];
        DrawNumber(sheet, ox + 3 * kDigitPixel, oy + 3 * kDigitPixel, room);
    }
    return Save(sheet, path);
}

bool Preview(Assets& assets, const std::string& outDir) {
    if (!ContactSheet(assets, outDir + "/Rooms-contact-sheet.png")) return false;
    if (!WorldPicture(assets, outDir + "/World.png", false)) return false;
    // the same with door zones (white), triggers (green / red for death
    // zones), enemy containers (yellow) and spawns (coloured by kind)
    if (!WorldPicture(assets, outDir + "/World-debug.png", true)) return false;
    // the tilesets at game scale, for looking at the tiles themselves
    for (const char* name : {"Forest", "City", "Sanctum"}) {
        const sf::Image* tiles = assets.Get(std::string("Maps/Tilesets/") + name + ".png");
        if (!tiles) return false;
        Canvas sheet(static_cast<int>(tiles->getSize().x), static_cast<int>(tiles->getSize().y), sf::Color(60, 60, 70, 255));
        for (int y = 0; y < sheet.h; ++y)
            for (int x = 0; x < sheet.w; ++x) sheet.Blend(x, y, PixelAt(*tiles, x, y));
        if (!Save(Resample(sheet, 3, 0, 0, 0, 0), outDir + "/Tileset-" + name + ".png")) return false;
    }
    // a few views at game scale (x3): 640 x 360 map px around a point
    struct View { int room; double x, y; const char* name; };
    const View views[] = {{1, 320, 220, "Room1-start"}, {2, 640, 260, "Room2-statue"}, {2, 1300, 900, "Room2-bottom"},
                          {8, 1000, 250, "Room8-dash-gate"}, {12, 960, 2600, "Room12-bottom"}, {14, 640, 400, "Room14-arena"},
                          {16, 800, 700, "Room16-statue"}, {17, 640, 600, "Room17"}, {19, 500, 300, "Room19-roofs"},
                          {23, 640, 400, "Room23-arena"}};
    for (const auto& v : views) {
        auto r = RenderRoom(assets, v.room, false);
        if (!r) return false;
        int x0 = std::clamp(static_cast<int>(v.x) - 320, 0, std::max(0, r->canvas.w - 640));
        int y0 = std::clamp(static_cast<int>(v.y) - 180, 0, std::max(0, r->canvas.h - 360));
        Canvas crop(640, 360, sf::Color::Black);
        for (int y = 0; y < 360; ++y)
            for (int x = 0; x < 640; ++x)
                if (x0 + x < r->canvas.w && y0 + y < r->canvas.h)
                    crop.px[static_cast<size_t>(y) * 640 + x] = r->canvas.px[static_cast<size_t>(y0 + y) * r->canvas.w + x0 + x];
        if (!Save(Resample(crop, 3, 0, 0, 0, 0), outDir + "/" + v.name + ".png")) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: vk-minimap <assets folder> <output folder> [--preview]\n");
        return 2;
    }
    Assets assets;
    assets.root = argv[1];
    if (argc > 3 && std::string(argv[3]) == "--preview") return Preview(assets, argv[2]) ? 0 : 1;
    // the silhouettes read only the maps, so the render threads share nothing
    std::vector<char> ok(kMinimapRooms + 1, 0);
    std::vector<std::thread> workers;
    unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int room = 1 + static_cast<int>(t); room <= kMinimapRooms; room += static_cast<int>(threads))
                ok[room] = MinimapPicture(assets, room, argv[2]) ? 1 : 0;
        });
    for (auto& w : workers) w.join();
    for (int room = 1; room <= kMinimapRooms; ++room)
        if (!ok[room]) return 1;
    return 0;
}
