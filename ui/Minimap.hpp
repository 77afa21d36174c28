#pragma once
// The minimap of the game scene: rooms 1 to 20 as coloured rectangles on a
// 1920 x 1080 canvas laid over the frozen game view, draggable with the left
// mouse button. Clicking a room zooms its rectangle up into a dark backdrop
// and fades the room's picture in; in the four checkpoint rooms (2, 4, 13,
// 16) a teleport icon sits on the statue, and clicking it fades to black,
// builds that room, stands the hero on its checkpoint 0 and fades back in.
//
// The event dispatch (app/Events.cpp) opens the map and feeds it keys,
// pointer moves and clicks; the game scene updates and draws it while
// isMinimapOpen is set. Everything lives from LoadMinimap to the closing.
#include "core/Factories.hpp"
#include "core/Tween.hpp"

#include <SFML/Graphics.hpp>

#include <array>
#include <memory>
#include <optional>

namespace ui {

inline constexpr int kMinimapRoomCount = 20;
inline constexpr int kMinimapMarkerCount = 21;  // rooms 1..20 and an empty 21st marker
inline constexpr int kMinimapCheckpointRoomCount = 4;
// Marker indices (room number - 1) of the four checkpoint rooms 2, 4, 13, 16.
inline constexpr std::array<int, kMinimapCheckpointRoomCount> kMinimapCheckpointMarkers = {1, 3, 12, 15};

inline constexpr float kMinimapZoomDuration = 0.75f;  // s, each zoom step
inline constexpr float kMinimapTeleportFadeDuration = 1.f;  // s, each way

struct RoomMarker {
    core::Button button;  // the room's rectangle on the map (label invisible)
    sf::Vector2f homePosition{0.f, 0.f};
    sf::Sprite picture;
    std::unique_ptr<sf::Texture> pictureTexture;
    // The picture's scale on the canvas. A big picture is shrunk by a whole
    // factor when it is loaded (pictureReduction) and drawn that much larger,
    // so it covers the same canvas pixels with far less texture memory.
    float pictureScale = 0.f;
    int pictureReduction = 1;
    sf::Sprite teleportIcon;
    std::unique_ptr<sf::Texture> teleportIconTexture;
    bool hasTeleportIcon = false;
    bool isIconHovered = false;
    core::Tween moveTween;
    core::Tween scaleTween;
    core::Tween pictureFade;
    core::Tween fillFade;
};

struct Minimap {
    std::unique_ptr<sf::Font> font;
    core::ScreenCanvas canvas;  // render texture and canvasSprite (scale (k, -k) over the view)
    sf::RectangleShape backdrop;
    std::array<RoomMarker, kMinimapMarkerCount> markers;
    std::array<sf::Sprite, kMinimapCheckpointRoomCount> checkpointIcons;
    std::unique_ptr<sf::Texture> checkpointIconTexture;
    sf::Sprite playerIcon;
    std::unique_ptr<sf::Texture> playerIconTexture;
    sf::Vector2f mapHome{0.f, 0.f};      // the view's centre at the opening: the map's rest position
    sf::Vector2f grabOffset{0.f, 0.f};   // map position minus pointer at the last left click
    sf::Vector2f scrollOffset{0.f, 0.f}; // mapHome minus the map position, for hover tests
    bool isDragging = false;
    bool isRoomSelected = false;
    int selectedRoom = -1;  // marker index; kept after the deselection for the zoom-out
    bool isZoomedIn = false;
    bool isTeleportRequested = false;
    // The teleport's darkening has been started by this map (so a closing in
    // between knows to clear the screen again).
    bool isTeleportDarkening = false;
};

// Builds and opens the map over the camera's view. The caller sets
// isMinimapOpen and isGameFrozen.
void LoadMinimap();
// Last step of the load: the picture sprites of the markers.
void CreateRoomPictures();
// Makes the teleport icon for a checkpoint room's marker; nothing for others.
void CreateTeleportIcon(int markerIndex);
// M closes; Escape zooms back out when zoomed in, else closes.
void OnMinimapKeyPressed(const sf::Event& event, bool& isMinimapOpen);
// Pad button 6 closes the map (the pad's way back from it).
void OnMinimapPadButton(unsigned button, bool& isMinimapOpen);
// Pointer moved (window pixels): marker hover and dragging, or the teleport
// icon's hover while a room is shown.
void OnMinimapMouseMoved(sf::Vector2i pixel);
// Left click (window pixels): grab, select a hovered room, or ask for the
// teleport on a hovered icon.
void OnMinimapLeftClick(sf::Vector2i pixel);
// Destroys every object of the map, clears isMinimapOpen and gives the hero
// its controls back.
void CloseMinimap(bool& isMinimapOpen);
// Once a frame while open: dragging state, zoom animations, keeping the map
// on screen, and the teleport.
void UpdateMinimap(sf::RenderWindow& window, float dt, bool& isMinimapOpen);
// Backdrop, then the map canvas, in the window's current (camera) view.
void DrawMinimap(sf::RenderTarget& window);
// Game cleanup: releases the map if it is still open.
void CleanupMinimap();

bool IsMinimapLoaded();
// Null while closed (tests, trace).
const Minimap* GetMinimap();

}  // namespace ui
