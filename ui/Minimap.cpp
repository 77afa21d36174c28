#include "ui/Minimap.hpp"

#include "core/Input.hpp"
#include "player/Player.hpp"
#include "world/Camera.hpp"
#include "world/Room.hpp"
#include "world/RoomSwitch.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace ui {

namespace {

constexpr const char* kFontPath = "Assets/Fonts/alagard.ttf";
constexpr const char* kCheckpointIconPath = "Assets/Sprites/Minimap/Teleport/CheckpointIcon.png";
// The room pictures spell the folder "MiniMap" for the same icon; on a file
// system that tells case apart either spelling must reach it.
constexpr const char* kTeleportIconPath = "Assets/Sprites/MiniMap/Teleport/CheckpointIcon.png";
constexpr const char* kPlayerIconPath = "Assets/Sprites/Minimap/Teleport/Player.png";
constexpr const char* kPicturePathStart = "Assets/Sprites/Minimap/Rooms/MiniMapRoom";
constexpr const char* kPicturePathEnd = ".png";

const sf::Vector2f kCanvasCentre{core::kDesignWidth / 2.f, core::kDesignHeight / 2.f};
const sf::Vector2f kCentred{0.5f, 0.5f};
const sf::Vector2f kBackdropSize{core::kDesignWidth, core::kDesignHeight};
const sf::Color kBackdropColor(0, 0, 0, 200);

constexpr unsigned kLabelSize = 15;
constexpr unsigned kEmptyLabelSize = 0;  // the 21st marker's label
constexpr int kChannels = 4;  // RGBA bytes per pixel
constexpr float kOutlineThickness = 2.f;
const sf::Color kForestFill(150, 200, 100, 175);
const sf::Color kForestOutline(175, 200, 125, 255);
const sf::Color kCityFill(75, 100, 175, 175);
const sf::Color kCityOutline(125, 175, 225, 255);
constexpr int kForestMarkerCount = 10;  // indices 0..9 are the forest rooms
constexpr int kNoMarker = -1;             // no marker kept

constexpr float kCheckpointIconScale = 0.55f;
constexpr float kCheckpointIconShift = 20.f;  // left of a checkpoint room's rectangle
constexpr float kPlayerIconShift = 20.f;      // right of it, when the hero is in that room
const sf::Vector2f kPlayerIconHidden{-10.f, -10.f};

// The content tools paint each room picture at the size it is shown: one
// picture px per canvas px (a big one is still shrunk to the card's limit).
constexpr float kPictureScale = 1.f;
constexpr float kZoomedScale = 100.f;  // the rectangle grows past the canvas into a backdrop
const sf::Color kZoomedFill(0, 0, 25, 255);
const sf::Color kPictureShown(255, 255, 255, 255);
const sf::Color kPictureHidden(255, 255, 255, 0);
constexpr int kZoomEasing = core::EASE_CUBIC_IN_OUT;

constexpr float kIconHoverScale = 1.5f;
constexpr float kMapReachX = 480.f;  // the map's centre stays this close to the view's centre
constexpr float kMapReachY = 270.f;

struct MarkerPlace {
    sf::Vector2f position;
    sf::Vector2f size;
};

// Canvas pixels, rectangle centres; rooms 1 to 20, then the empty 21st.
const std::array<MarkerPlace, kMinimapMarkerCount> kMarkerPlaces = {{
    {{192.f, 540.f}, {182.f, 32.5f}},
    {{289.5f, 612.8f}, {143.f, 93.6f}},
    {{422.1f, 592.f}, {104.f, 52.f}},
    {{535.2f, 628.4f}, {104.f, 65.f}},
    {{422.1f, 644.f}, {104.f, 32.5f}},
    {{163.4f, 605.f}, {91.f, 52.f}},
    {{199.8f, 649.2f}, {19.5f, 19.5f}},
    {{544.3f, 562.1f}, {123.5f, 45.5f}},
    {{624.9f, 575.1f}, {19.5f, 19.5f}},
    {{686.f, 644.f}, {178.1f, 32.5f}},
    {{873.2f, 644.f}, {178.1f, 32.5f}},
    {{987.6f, 482.8f}, {32.5f, 356.2f}},
    {{1063.f, 335.9f}, {97.5f, 65.f}},
    {{1169.6f, 352.8f}, {97.5f, 32.5f}},
    {{1277.5f, 300.8f}, {97.5f, 136.5f}},
    {{1385.4f, 300.8f}, {97.5f, 136.5f}},
    {{1525.8f, 333.3f}, {162.5f, 71.5f}},
    {{1185.2f, 267.f}, {65.f, 52.f}},
    {{1505.f, 257.9f}, {122.2f, 50.7f}},
    {{1620.7f, 267.f}, {91.f, 32.5f}},
    {{0.f, 0.f}, {0.f, 0.f}},
}};

// Teleport icons on the pictures of the checkpoint rooms, in the order of
// kMinimapCheckpointMarkers.
const std::array<sf::Vector2f, kMinimapCheckpointRoomCount> kTeleportIconPositions = {{
    {830.f, 330.f}, {1210.f, 717.f}, {1205.f, 725.f}, {1050.f, 505.f}}};

std::optional<Minimap> minimap;

bool IsForest(int index) { return index < kForestMarkerCount; }
sf::Color BiomeFill(int index) { return IsForest(index) ? kForestFill : kCityFill; }
sf::Color BiomeOutline(int index) { return IsForest(index) ? kForestOutline : kCityOutline; }

bool IsMarker(int index) { return index >= 0 && index < kMinimapMarkerCount; }

int CheckpointSlot(int markerIndex) {
    for (int i = 0; i < kMinimapCheckpointRoomCount; ++i)
        if (kMinimapCheckpointMarkers[static_cast<std::size_t>(i)] == markerIndex) return i;
    return -1;
}

RoomMarker& Marker(int index) { return minimap->markers[static_cast<std::size_t>(index)]; }

void ResetMarkerTweens(RoomMarker& marker) {
    marker.moveTween = {};
    marker.scaleTween = {};
    marker.pictureFade = {};
    marker.fillFade = {};
}

// One eased step of the shape's position toward `target`; true once over.
bool MoveShapeStep(sf::RectangleShape& shape, sf::Vector2f target, float dt, core::Tween& tween) {
    return core::TweenPosition(shape, target, kMinimapZoomDuration, kZoomEasing, dt, tween) >= 1.f;
}

// One eased step of a colour toward `target`.
sf::Color FadeColorStep(sf::Color current, sf::Color target, float dt, core::Tween& tween) {
    core::StepColorTween(current, target, kMinimapZoomDuration, kZoomEasing, dt, tween);
    return current;
}

// Averages each f x f block into one pixel (blocks at the right and bottom
// edges may be smaller).
sf::Image ReduceImage(const sf::Image& source, int f) {
    const sf::Vector2u size = source.getSize();
    const unsigned w = (size.x + static_cast<unsigned>(f) - 1) / static_cast<unsigned>(f);
    const unsigned h = (size.y + static_cast<unsigned>(f) - 1) / static_cast<unsigned>(f);
    sf::Image reduced;
    reduced.create(w, h, sf::Color::Transparent);
    const sf::Uint8* pixels = source.getPixelsPtr();
    for (unsigned y = 0; y < h; ++y) {
        for (unsigned x = 0; x < w; ++x) {
            unsigned sum[kChannels] = {0, 0, 0, 0};
            unsigned count = 0;
            const unsigned x1 = std::min(size.x, (x + 1) * static_cast<unsigned>(f));
            const unsigned y1 = std::min(size.y, (y + 1) * static_cast<unsigned>(f));
            for (unsigned sy = y * static_cast<unsigned>(f); sy < y1; ++sy) {
                const sf::Uint8* row = pixels + (static_cast<std::size_t>(sy) * size.x) * kChannels;
                for (unsigned sx = x * static_cast<unsigned>(f); sx < x1; ++sx) {
                    for (int c = 0; c < kChannels; ++c) sum[c] += row[sx * kChannels + static_cast<unsigned>(c)];
                    ++count;
                }
            }
            reduced.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(sum[0] / count), static_cast<sf::Uint8>(sum[1] / count),
                                             static_cast<sf::Uint8>(sum[2] / count),
                                             static_cast<sf::Uint8>(sum[3] / count)));
        }
    }
    return reduced;
}

// The whole factor a picture drawn at `scale` can be shrunk by without
// losing canvas detail (drawn scale stays at most 1), raised until the
// texture fits the graphics card.
int PictureReduction(float scale, sf::Vector2u size) {
    constexpr float kRoundingSlack = 1e-3f;  // 1 / 0.1f is a hair under 10
    int f = std::max(1, static_cast<int>(std::floor(1.f / scale + kRoundingSlack)));
    const unsigned limit = sf::Texture::getMaximumSize();
    while ((size.x + static_cast<unsigned>(f) - 1) / static_cast<unsigned>(f) > limit ||
           (size.y + static_cast<unsigned>(f) - 1) / static_cast<unsigned>(f) > limit)
        ++f;
    return f;
}

// Loads a room's picture when its room is selected: only one picture is held
// at a time (all twenty at full size would take about 600 MB of textures).
void LoadRoomPicture(int index) {
    RoomMarker& marker = Marker(index);
    if (index >= kMinimapRoomCount || marker.pictureTexture) return;
    const std::string path = kPicturePathStart + std::to_string(index + 1) + kPicturePathEnd;
    sf::Image image;
    std::unique_ptr<sf::Texture> texture;
    int reduction = 1;
    if (std::filesystem::exists(path) && image.loadFromFile(path)) {
        reduction = PictureReduction(marker.pictureScale, image.getSize());
        texture = std::make_unique<sf::Texture>();
        const bool loaded = reduction > 1 ? texture->loadFromImage(ReduceImage(image, reduction))
                                          : texture->loadFromImage(image);
        if (!loaded) texture.reset();
        else texture->setSmooth(true);
    }
    marker.pictureTexture = std::move(texture);
    marker.pictureReduction = marker.pictureTexture ? reduction : 1;
    const float drawn = marker.pictureScale * static_cast<float>(marker.pictureReduction);
    core::CreateSprite(marker.picture, marker.pictureTexture.get(), kCanvasCentre, {}, kCentred, {drawn, drawn});
    marker.picture.setColor(kPictureHidden);
}

// Only the selected room keeps its picture and icon.
void ReleaseOtherRooms(int keep) {
    for (int i = 0; i < kMinimapMarkerCount; ++i) {
        if (i == keep) continue;
        RoomMarker& marker = Marker(i);
        marker.picture = sf::Sprite();
        marker.pictureTexture.reset();
        marker.pictureReduction = 1;
        marker.teleportIcon = sf::Sprite();
        marker.teleportIconTexture.reset();
        marker.hasTeleportIcon = false;
        marker.isIconHovered = false;
    }
}

void SelectRoom(int index) {
    Minimap& map = *minimap;
    ResetMarkerTweens(Marker(index));
    map.isRoomSelected = true;
    map.selectedRoom = index;
    ReleaseOtherRooms(index);
    LoadRoomPicture(index);
    CreateTeleportIcon(index);
}

bool IsSwitchRunning() { return world::roomSwitch.isRoomTransition || world::roomSwitch.respawnPhase != world::RespawnPhase::IDLE; }

// Destroys the map. A teleport whose darkening this map started and that
// never reached its room switch clears the screen again, or the game would
// stay black.
void DestroyMinimap(bool& isMinimapOpen) {
    if (minimap && minimap->isTeleportRequested && minimap->isTeleportDarkening &&
        world::fade.fadeState == world::kFadeDarken && !IsSwitchRunning())
        world::StartFade(world::kFadeClear, kMinimapTeleportFadeDuration);
    if (minimap) minimap->isRoomSelected = false;
    minimap.reset();
    isMinimapOpen = false;
}

// Entering a room by teleport starts from that room's own view size, as a
// door crossing does.
void FitCameraToNewRoom() {
    world::Camera& camera = world::camera;
    const sf::Vector2f size = world::RoomViewSize();
    if (camera.mode == world::CameraMode::FOLLOW) {
        camera.followSize = size;
        camera.view.setSize(size);
    } else if (camera.mode == world::CameraMode::FIXED) {
        camera.fixedSize = size;
        camera.view.setSize(size);
    }
}

// The teleport: darken, then (screen black) switch rooms, stand the hero on
// checkpoint 0, clear, and close the map. Returns true once the map is gone.
bool UpdateTeleport(sf::RenderWindow& window, bool& isMinimapOpen) {
    Minimap& map = *minimap;
    // A door crossing or a respawn owns the fade and the room: wait for it.
    if (IsSwitchRunning()) return false;
    if (world::fade.fadeState != world::kFadeDarken) {
        world::StartFade(world::kFadeDarken, kMinimapTeleportFadeDuration);
        map.isTeleportDarkening = true;
        return false;
    }
    if (!world::fade.fadeDone) return false;

    const int roomNumber = map.selectedRoom + 1;
    // The screen is black and the map goes right after the switch: its
    // canvas and picture are freed first, so the new room does not pile on them.
    ReleaseOtherRooms(kNoMarker);
    map.canvas.sprite = sf::Sprite();
    map.canvas.canvas.reset();
    world::UnloadRoom();
    if (world::LoadNextTargetRoom(window, roomNumber) && world::room) {
        const world::CheckpointSpawn* spawn = world::FindCheckpointSpawn(*world::room, 0);
        if (player::IsPlayerLoaded())
            player::GetPlayer().sprite.setPosition(spawn != nullptr ? spawn->position : sf::Vector2f{0.f, 0.f});
        FitCameraToNewRoom();
    }
    world::StartFade(world::kFadeClear, kMinimapTeleportFadeDuration);
    map.isTeleportRequested = false;
    map.isTeleportDarkening = false;
    DestroyMinimap(isMinimapOpen);
    return true;
}

void UpdateZoomIn(float dt) {
    Minimap& map = *minimap;
    RoomMarker& m = Marker(map.selectedRoom);
    map.canvas.sprite.setPosition(map.mapHome);
    MoveShapeStep(m.button.shape, kCanvasCentre, dt, m.moveTween);
    const bool scaled = core::TweenShapeScale(m.button.shape, kMinimapZoomDuration, {kZoomedScale, kZoomedScale}, dt,
                                              m.scaleTween);
    if (m.pictureTexture) m.picture.setColor(FadeColorStep(m.picture.getColor(), kPictureShown, dt, m.pictureFade));
    m.button.shape.setFillColor(FadeColorStep(m.button.shape.getFillColor(), kZoomedFill, dt, m.fillFade));
    if (scaled) map.isZoomedIn = true;
}

void UpdateZoomOut(float dt) {
    Minimap& map = *minimap;
    RoomMarker& m = Marker(map.selectedRoom);
    core::TweenShapeScale(m.button.shape, kMinimapZoomDuration, {1.f, 1.f}, dt, m.scaleTween);
    const bool moved = MoveShapeStep(m.button.shape, m.homePosition, dt, m.moveTween);
    m.button.shape.setFillColor(
        FadeColorStep(m.button.shape.getFillColor(), BiomeFill(map.selectedRoom), dt, m.fillFade));
    if (m.pictureTexture) m.picture.setColor(FadeColorStep(m.picture.getColor(), kPictureHidden, dt, m.pictureFade));
    if (moved) map.isZoomedIn = false;
}

void KeepMapOnScreen() {
    sf::Sprite& sprite = minimap->canvas.sprite;
    const sf::Vector2f c = world::camera.view.getCenter();
    if (sprite.getPosition().x <= c.x - kMapReachX) sprite.setPosition(c.x - kMapReachX, sprite.getPosition().y);
    if (sprite.getPosition().x >= c.x + kMapReachX) sprite.setPosition(c.x + kMapReachX, sprite.getPosition().y);
    if (sprite.getPosition().y <= c.y - kMapReachY) sprite.setPosition(sprite.getPosition().x, c.y - kMapReachY);
    if (sprite.getPosition().y >= c.y + kMapReachY) sprite.setPosition(sprite.getPosition().x, c.y + kMapReachY);
}

std::unique_ptr<sf::Texture> LoadIconTexture(const char* path, const char* otherSpelling) {
    if (!std::filesystem::exists(path) && otherSpelling != nullptr && std::filesystem::exists(otherSpelling))
        return core::LoadTexture(otherSpelling);
    return core::LoadTexture(path);
}

}  // namespace

void LoadMinimap() {
    const sf::View& view = world::camera.view;
    const float k = view.getSize().x / core::kDesignWidth;

    // 1. offsets, rest position, selection; the tweens start zeroed
    minimap.emplace();
    Minimap& map = *minimap;
    map.mapHome = view.getCenter();
    map.selectedRoom = -1;

    // 2. font and canvas; 3. the canvas sprite covers the view at any zoom
    map.font = core::LoadFont(kFontPath);
    core::CreateScreenCanvas(map.canvas);
    map.canvas.sprite.setScale(k, -k);

    // 4. the room rectangles (labels never show)
    for (int i = 0; i < kMinimapMarkerCount; ++i) {
        RoomMarker& marker = Marker(i);
        const MarkerPlace& place = kMarkerPlaces[static_cast<std::size_t>(i)];
        marker.homePosition = place.position;
        const bool isEmpty = i >= kMinimapRoomCount;
        core::CreateButton(marker.button, place.size, map.font.get(), isEmpty ? " " : std::to_string(i + 1),
                           isEmpty ? kEmptyLabelSize : kLabelSize, sf::Color::Transparent, BiomeFill(i), place.position);
    }

    // 5. checkpoint icons beside the four checkpoint rooms
    map.checkpointIconTexture = LoadIconTexture(kCheckpointIconPath, kTeleportIconPath);
    for (int i = 0; i < kMinimapCheckpointRoomCount; ++i) {
        const sf::Vector2f room = kMarkerPlaces[static_cast<std::size_t>(kMinimapCheckpointMarkers[static_cast<std::size_t>(i)])].position;
        core::CreateSprite(map.checkpointIcons[static_cast<std::size_t>(i)], map.checkpointIconTexture.get(),
                           {room.x - kCheckpointIconShift, room.y}, {}, kCentred,
                           {kCheckpointIconScale, kCheckpointIconScale});
    }

    // 6. the hero's room
    map.playerIconTexture = LoadIconTexture(kPlayerIconPath, nullptr);
    core::CreateSprite(map.playerIcon, map.playerIconTexture.get(), kPlayerIconHidden, {}, kCentred, {1.f, 1.f});
    const int r = world::room ? world::room->roomId : 0;
    if (r >= 1 && r <= kMinimapRoomCount) {
        sf::Vector2f at = kMarkerPlaces[static_cast<std::size_t>(r - 1)].position;
        if (CheckpointSlot(r - 1) >= 0) at.x += kPlayerIconShift;
        map.playerIcon.setPosition(at);
    }

    // 7. outlines
    for (int i = 0; i < kMinimapMarkerCount; ++i) {
        Marker(i).button.shape.setOutlineThickness(kOutlineThickness);
        Marker(i).button.shape.setOutlineColor(BiomeOutline(i));
    }

    // 8. backdrop and map at the view's centre; the backdrop is scaled with
    // the view so that it covers it at any zoom
    map.backdrop.setSize(kBackdropSize);
    map.backdrop.setOrigin(kBackdropSize * 0.5f);
    map.backdrop.setFillColor(kBackdropColor);
    map.backdrop.setScale(k, k);
    map.backdrop.setPosition(view.getCenter());
    map.canvas.sprite.setPosition(view.getCenter());

    // 9.
    CreateRoomPictures();
}

void CreateRoomPictures() {
    for (int i = 0; i < kMinimapMarkerCount; ++i) {
        RoomMarker& marker = Marker(i);
        marker.picture = sf::Sprite();
        marker.picture.setPosition(kCanvasCentre);
        if (i < kMinimapRoomCount) {
            // The texture itself is read when the room is selected.
            marker.pictureScale = kPictureScale;
        } else {
            // The 21st marker has no picture; the sprite step says so.
            core::CreateSprite(marker.picture, nullptr, kCanvasCentre, {}, kCentred,
                               {kPictureScale, kPictureScale});
        }
    }
}

void CreateTeleportIcon(int markerIndex) {
    if (!minimap || !IsMarker(markerIndex)) return;
    const int slot = CheckpointSlot(markerIndex);
    if (slot < 0) return;
    RoomMarker& marker = Marker(markerIndex);
    marker.teleportIconTexture = LoadIconTexture(kTeleportIconPath, kCheckpointIconPath);
    marker.teleportIcon = sf::Sprite();
    core::CreateSprite(marker.teleportIcon, marker.teleportIconTexture.get(),
                       kTeleportIconPositions[static_cast<std::size_t>(slot)], {}, kCentred, {1.f, 1.f});
    marker.hasTeleportIcon = true;
    marker.isIconHovered = false;  // a fresh icon is hovered only once the pointer comes onto it
}

void OnMinimapKeyPressed(const sf::Event& event, bool& isMinimapOpen) {
    if (!minimap) return;
    if (event.key.code == sf::Keyboard::M) {
        CloseMinimap(isMinimapOpen);
        return;
    }
    if (event.key.code != sf::Keyboard::Escape) return;
    Minimap& map = *minimap;
    if (map.isRoomSelected && map.isZoomedIn) {
        map.isRoomSelected = false;
        for (RoomMarker& marker : map.markers) ResetMarkerTweens(marker);
        return;
    }
    CloseMinimap(isMinimapOpen);
}

void OnMinimapPadButton(unsigned button, bool& isMinimapOpen) {
    if (minimap && button == core::kPadButtonMinimap) CloseMinimap(isMinimapOpen);
}

void OnMinimapMouseMoved(sf::Vector2i pixel) {
    if (!minimap) return;
    Minimap& map = *minimap;
    const sf::Vector2f p(static_cast<float>(pixel.x), static_cast<float>(pixel.y));
    if (!map.isRoomSelected) {
        for (RoomMarker& marker : map.markers) marker.button.isHovered = core::UpdateButtonHover(p + map.scrollOffset, marker.button);
        if (map.isDragging) map.canvas.sprite.setPosition(p + map.grabOffset);
        return;
    }
    if (!IsMarker(map.selectedRoom)) return;
    RoomMarker& m = Marker(map.selectedRoom);
    if (!m.hasTeleportIcon) return;
    m.isIconHovered = m.teleportIcon.getGlobalBounds().contains(p);
    const float s = m.isIconHovered ? kIconHoverScale : 1.f;
    m.teleportIcon.setScale(s, s);
}

void OnMinimapLeftClick(sf::Vector2i pixel) {
    if (!minimap) return;
    Minimap& map = *minimap;
    const sf::Vector2f p(static_cast<float>(pixel.x), static_cast<float>(pixel.y));
    map.grabOffset = map.canvas.sprite.getPosition() - p;
    if (!map.isRoomSelected) {
        if (map.isZoomedIn) return;
        for (int i = 0; i < kMinimapMarkerCount; ++i) {
            if (Marker(i).button.isHovered) {
                SelectRoom(i);
                return;
            }
        }
        return;
    }
    if (IsMarker(map.selectedRoom) && Marker(map.selectedRoom).isIconHovered) map.isTeleportRequested = true;
}

void CloseMinimap(bool& isMinimapOpen) {
    DestroyMinimap(isMinimapOpen);
    player::SetPlayerControl(true);
}

void UpdateMinimap(sf::RenderWindow& window, float dt, bool& isMinimapOpen) {
    if (!minimap) return;
    Minimap& map = *minimap;
    // 1. dragging
    const bool held = core::IsMouseButtonHeld(sf::Mouse::Left);
    if (held && !map.isRoomSelected) map.isDragging = true;
    if (!held) map.isDragging = false;
    // 2. zoom-in, 3. zoom-out
    if (map.isRoomSelected && IsMarker(map.selectedRoom)) UpdateZoomIn(dt);
    if (!map.isRoomSelected && map.isZoomedIn && IsMarker(map.selectedRoom)) UpdateZoomOut(dt);
    // 4. keep on screen, 5. scroll offset
    KeepMapOnScreen();
    map.scrollOffset = map.mapHome - map.canvas.sprite.getPosition();
    // 6. teleport
    if (map.isTeleportRequested && IsMarker(map.selectedRoom)) UpdateTeleport(window, isMinimapOpen);
}

void DrawMinimap(sf::RenderTarget& window) {
    if (!minimap) return;
    Minimap& map = *minimap;
    sf::RenderTexture* canvas = core::BeginScreenCanvas(map.canvas);
    if (canvas != nullptr) {
        if (map.isRoomSelected && IsMarker(map.selectedRoom)) {
            const RoomMarker& m = Marker(map.selectedRoom);
            core::DrawButton(*canvas, m.button);
            if (m.pictureTexture) canvas->draw(m.picture);
            if (m.hasTeleportIcon) canvas->draw(m.teleportIcon);
        } else {
            for (int i = 0; i < kMinimapMarkerCount; ++i)
                if (i != map.selectedRoom) core::DrawButton(*canvas, Marker(i).button);
            // the room zooming out goes over the others
            for (int i = 0; i < kMinimapMarkerCount; ++i) {
                const RoomMarker& marker = Marker(i);
                if (i == map.selectedRoom) core::DrawButton(*canvas, marker.button);
                if (marker.pictureTexture) canvas->draw(marker.picture);
            }
            for (const sf::Sprite& icon : map.checkpointIcons) canvas->draw(icon);
            canvas->draw(map.playerIcon);
        }
    }
    window.draw(map.backdrop);
    core::DrawScreenCanvas(map.canvas, window);
}

void CleanupMinimap() { minimap.reset(); }

bool IsMinimapLoaded() { return minimap.has_value(); }

const Minimap* GetMinimap() { return minimap ? &*minimap : nullptr; }

}  // namespace ui
