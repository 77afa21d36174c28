// The minimap driven through the real game: keys, pad buttons, pointer moves
// and clicks go through the event dispatch, frames through the real update
// and draw, inside a scratch Assets folder (a teleport unloads rooms, which
// may write elevator state files).
#include "ui/Minimap.hpp"

#include "../support/GameSession.hpp"
#include "../support/ScratchAssets.hpp"
#include "app/Events.hpp"
#include "player/Player.hpp"
#include "ui/MainMenu.hpp"
#include "world/Camera.hpp"
#include "world/Room.hpp"
#include "world/RoomSwitch.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

using vktest::GameSession;
using vktest::ScratchAssets;

[[maybe_unused]] constexpr float kDuration = 0.75f;  // s, the zoom (kZoomFrames covers it)
constexpr int kZoomFrames = 50;  // a little more than 0.75 s at 60 frames a second
constexpr int kPadMinimap = 6;

const sf::Vector2f kRoom1(192.f, 540.f);
const sf::Vector2f kRoom2(289.5f, 612.8f);
const sf::Vector2f kRoom3(422.1f, 592.f);
const sf::Vector2f kRoom4(535.2f, 628.4f);
const sf::Vector2f kRoom7(199.8f, 649.2f);
const sf::Vector2f kRoom13(1063.f, 335.9f);
const sf::Vector2f kEmptyCanvas(100.f, 100.f);  // no room rectangle here

struct CheckpointRoom {
    int room;
    sf::Vector2f marker;  // rectangle centre on the overview
    sf::Vector2f icon;    // teleport icon on the picture
};
const CheckpointRoom kCheckpointRooms[] = {
    {2, kRoom2, {830.f, 330.f}},
    {4, kRoom4, {1210.f, 717.f}},
    {13, kRoom13, {1205.f, 725.f}},
    {16, {1385.4f, 300.8f}, {1050.f, 505.f}},
};

// Width and height from a PNG's header, without decoding the picture.
sf::Vector2u PngSize(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    unsigned char header[24] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    auto be32 = [&](int at) {
        return (unsigned{header[at]} << 24) | (unsigned{header[at + 1]} << 16) | (unsigned{header[at + 2]} << 8) |
               unsigned{header[at + 3]};
    };
    return {be32(16), be32(20)};
}

bool Near(sf::Vector2f a, sf::Vector2f b, float tolerance = 0.01f) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

class Minimap : public ::testing::Test {
protected:
    void SetUp() override {
        game.emplace();
        game->Move(ui::GetMenuButtonCentre(static_cast<int>(ui::MainMenuButton::PLAY)));
        game->Press();
        game->Release();
        game->Frame();
        ASSERT_EQ(app::GetSceneState(), app::SceneState::GAME);
        game->Frames(2);
        ASSERT_TRUE(world::room);
    }
    void TearDown() override { game.reset(); }

    const ui::Minimap& Map() { return *ui::GetMinimap(); }
    const ui::RoomMarker& MarkerOf(int room) { return Map().markers[static_cast<std::size_t>(room - 1)]; }
    void Open() {
        game->Tap(sf::Keyboard::M);
        ASSERT_TRUE(ui::IsMinimapLoaded());
        ASSERT_TRUE(core::overlayFlags.isMinimapOpen);
    }
    // Hover then click a point of the canvas (the map at rest: window pixels).
    void ClickAt(sf::Vector2f at) {
        game->Move(at);
        game->Frame();
        game->Click(at);
    }
    void SelectAndZoom(sf::Vector2f marker) {
        ClickAt(marker);
        ASSERT_TRUE(Map().isRoomSelected);
        game->Frames(kZoomFrames);
        ASSERT_TRUE(Map().isZoomedIn);
    }
    // From free play to standing in `target`: returns false if the switch
    // never came.
    bool Teleport(const CheckpointRoom& target) {
        Open();
        SelectAndZoom(target.marker);
        game->Move(target.icon);
        game->Frame();
        if (!Map().markers[static_cast<std::size_t>(target.room - 1)].isIconHovered) return false;
        game->Press();
        game->Release();
        game->Frame();
        if (!ui::IsMinimapLoaded() || !Map().isTeleportRequested) return false;
        for (int i = 0; i < 200 && ui::IsMinimapLoaded(); ++i) game->Frame();
        return !ui::IsMinimapLoaded();
    }

    ScratchAssets scratch;
    std::optional<GameSession> game;
};

TEST_F(Minimap, MKeyOpensFreezesAndMOrEscapeCloses) {
    Open();
    EXPECT_TRUE(core::overlayFlags.isGameFrozen);
    EXPECT_EQ(Map().selectedRoom, -1);
    EXPECT_FALSE(player::GetPlayer().body.controlEnabled);

    game->Tap(sf::Keyboard::M);
    EXPECT_FALSE(ui::IsMinimapLoaded());
    EXPECT_FALSE(core::overlayFlags.isMinimapOpen);
    game->Frame();
    EXPECT_FALSE(core::overlayFlags.isGameFrozen);
    EXPECT_TRUE(player::GetPlayer().body.controlEnabled);

    Open();
    game->Tap(sf::Keyboard::Escape);  // on the overview Escape closes, and opens no pause
    EXPECT_FALSE(core::overlayFlags.isMinimapOpen);
    EXPECT_FALSE(core::overlayFlags.isPauseOpen);

    Open();
    game->Tap(sf::Keyboard::A);  // any other key does nothing
    EXPECT_TRUE(core::overlayFlags.isMinimapOpen);
}

TEST_F(Minimap, PadButtonSixOpensAndClosesOnlyFromFreePlay) {
    game->PadConnect();
    game->Frame();
    game->PadButton(kPadMinimap);
    game->PadButton(kPadMinimap, false);
    game->Frame();
    ASSERT_TRUE(core::overlayFlags.isMinimapOpen);
    EXPECT_TRUE(core::overlayFlags.isGameFrozen);
    game->PadButton(kPadMinimap);
    game->PadButton(kPadMinimap, false);
    game->Frame();
    EXPECT_FALSE(core::overlayFlags.isMinimapOpen);
    EXPECT_FALSE(ui::IsMinimapLoaded());

    // With the console open the pad does not open the map.
    game->Tap(sf::Keyboard::F1);
    ASSERT_TRUE(core::overlayFlags.isConsoleOpen);
    game->PadButton(kPadMinimap);
    game->PadButton(kPadMinimap, false);
    game->Frame();
    EXPECT_FALSE(core::overlayFlags.isMinimapOpen);
    EXPECT_FALSE(ui::IsMinimapLoaded());
}

TEST_F(Minimap, OverviewRectanglesIconsAndCanvasOverTheView) {
    Open();
    const ui::Minimap& map = Map();
    struct Row {
        int room;
        sf::Vector2f position;
        sf::Vector2f size;
        sf::Color fill;
        sf::Color outline;
    };
    const sf::Color forestFill(150, 200, 100, 175), forestOutline(175, 200, 125, 255);
    const sf::Color cityFill(75, 100, 175, 175), cityOutline(125, 175, 225, 255);
    const Row rows[] = {
        {1, kRoom1, {182.f, 32.5f}, forestFill, forestOutline},
        {7, kRoom7, {19.5f, 19.5f}, forestFill, forestOutline},
        {10, {686.f, 644.f}, {178.1f, 32.5f}, forestFill, forestOutline},
        {11, {873.2f, 644.f}, {178.1f, 32.5f}, cityFill, cityOutline},
        {12, {987.6f, 482.8f}, {32.5f, 356.2f}, cityFill, cityOutline},
        {20, {1620.7f, 267.f}, {91.f, 32.5f}, cityFill, cityOutline},
        {21, {0.f, 0.f}, {0.f, 0.f}, cityFill, cityOutline},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("room " + std::to_string(row.room));
        const ui::RoomMarker& marker = MarkerOf(row.room);
        EXPECT_TRUE(Near(marker.button.shape.getPosition(), row.position));
        EXPECT_TRUE(Near(marker.homePosition, row.position));
        EXPECT_TRUE(Near(marker.button.shape.getSize(), row.size));
        EXPECT_TRUE(Near(marker.button.shape.getOrigin(), row.size * 0.5f));
        EXPECT_EQ(marker.button.shape.getFillColor(), row.fill);
        EXPECT_EQ(marker.button.shape.getOutlineColor(), row.outline);
        EXPECT_EQ(marker.button.shape.getOutlineThickness(), 2.f);
        EXPECT_EQ(marker.button.text.getFillColor(), sf::Color::Transparent);
    }
    EXPECT_EQ(MarkerOf(1).button.text.getString().toAnsiString(), "1");
    EXPECT_EQ(MarkerOf(21).button.text.getString().toAnsiString(), " ");
    EXPECT_EQ(MarkerOf(1).button.text.getCharacterSize(), 15u);

    // checkpoint icons 20 px left of their rooms, the hero's room 1 marked on its centre
    for (int i = 0; i < 4; ++i) {
        const sf::Sprite& icon = map.checkpointIcons[static_cast<std::size_t>(i)];
        const sf::Vector2f room = kCheckpointRooms[i].marker;
        EXPECT_TRUE(Near(icon.getPosition(), {room.x - 20.f, room.y})) << i;
        EXPECT_EQ(icon.getScale(), sf::Vector2f(0.55f, 0.55f));
        ASSERT_NE(icon.getTexture(), nullptr);
    }
    ASSERT_EQ(world::room->roomId, 1);
    EXPECT_TRUE(Near(map.playerIcon.getPosition(), kRoom1));
    ASSERT_NE(map.playerIcon.getTexture(), nullptr);

    const sf::View& view = world::camera.view;
    const float k = view.getSize().x / 1920.f;
    EXPECT_EQ(map.canvas.sprite.getPosition(), view.getCenter());
    EXPECT_EQ(map.mapHome, view.getCenter());
    EXPECT_FLOAT_EQ(map.canvas.sprite.getScale().x, k);
    EXPECT_FLOAT_EQ(map.canvas.sprite.getScale().y, -k);
    EXPECT_EQ(map.backdrop.getFillColor(), sf::Color(0, 0, 0, 200));
    EXPECT_EQ(map.backdrop.getPosition(), view.getCenter());
    // the backdrop covers the whole view
    const sf::FloatRect covered = map.backdrop.getGlobalBounds();
    EXPECT_NEAR(covered.width, view.getSize().x, 0.5f);
    EXPECT_NEAR(covered.height, view.getSize().y, 0.5f);
}

TEST_F(Minimap, DragStopsAtTheReachAndSelectingPutsTheMapBack) {
    Open();
    const sf::Vector2f home = Map().mapHome;
    const sf::Vector2f centre = world::camera.view.getCenter();
    game->Move(kEmptyCanvas);
    game->Press();
    game->Frame();
    EXPECT_TRUE(Map().isDragging);
    // a short drag follows the pointer, and hover tests see the moved map
    game->Move(kEmptyCanvas + sf::Vector2f(100.f, 0.f));
    game->Frame();
    EXPECT_TRUE(Near(Map().canvas.sprite.getPosition(), home + sf::Vector2f(100.f, 0.f)));
    EXPECT_TRUE(Near(Map().scrollOffset, {-100.f, 0.f}));
    game->Move(kRoom3 + sf::Vector2f(100.f, 0.f));
    game->Frame();
    EXPECT_TRUE(MarkerOf(3).button.isHovered);
    game->Move(kRoom3);  // the rectangle is no longer under its home position
    game->Frame();
    EXPECT_FALSE(MarkerOf(3).button.isHovered);

    // far to the left: stops 480 left of the view's centre
    game->Move(-3000, 100);
    game->Frame();
    EXPECT_FLOAT_EQ(Map().canvas.sprite.getPosition().x, centre.x - 480.f);
    // far down-right: stops 480 right and 270 below
    game->Move(4000, 3000);
    game->Frame();
    EXPECT_FLOAT_EQ(Map().canvas.sprite.getPosition().x, centre.x + 480.f);
    EXPECT_FLOAT_EQ(Map().canvas.sprite.getPosition().y, centre.y + 270.f);
    game->Move(-3000, -3000);
    game->Frame();
    EXPECT_FLOAT_EQ(Map().canvas.sprite.getPosition().x, centre.x - 480.f);
    EXPECT_FLOAT_EQ(Map().canvas.sprite.getPosition().y, centre.y - 270.f);
    // released: the map stays; pointer moves no longer drag it
    game->Release();
    game->Frame();
    EXPECT_FALSE(Map().isDragging);
    game->Move(500, 500);
    game->Frame();
    EXPECT_FLOAT_EQ(Map().canvas.sprite.getPosition().x, centre.x - 480.f);

    // selecting a room (found through the scroll offset) puts the map back at rest
    const sf::Vector2f shifted = kRoom3 - Map().scrollOffset;
    game->Move(shifted);
    game->Frame();
    ASSERT_TRUE(MarkerOf(3).button.isHovered);
    game->Click(shifted);
    ASSERT_TRUE(Map().isRoomSelected);
    EXPECT_EQ(Map().selectedRoom, 2);
    EXPECT_EQ(Map().canvas.sprite.getPosition(), home);
    EXPECT_TRUE(Near(Map().scrollOffset, {0.f, 0.f}));
}

TEST_F(Minimap, ZoomInThenEscapeZoomsOutAndRoomThreeCannotTeleport) {
    Open();
    ClickAt(kRoom3);
    ASSERT_TRUE(Map().isRoomSelected);
    EXPECT_EQ(Map().selectedRoom, 2);
    EXPECT_FALSE(MarkerOf(3).hasTeleportIcon);
    ASSERT_NE(MarkerOf(3).pictureTexture, nullptr);
    // half way: moving, growing, not yet zoomed in
    game->Frames(20);
    EXPECT_FALSE(Map().isZoomedIn);
    const sf::Vector2f half = MarkerOf(3).button.shape.getPosition();
    EXPECT_GT(half.x, kRoom3.x);
    EXPECT_LT(half.x, 960.f);
    game->Frames(kZoomFrames - 20);
    ASSERT_TRUE(Map().isZoomedIn);
    EXPECT_TRUE(Near(MarkerOf(3).button.shape.getPosition(), {960.f, 540.f}));
    EXPECT_TRUE(Near(MarkerOf(3).button.shape.getScale(), {100.f, 100.f}));
    EXPECT_EQ(MarkerOf(3).button.shape.getFillColor(), sf::Color(0, 0, 25, 255));
    EXPECT_EQ(MarkerOf(3).picture.getColor(), sf::Color(255, 255, 255, 255));

    // no icon: clicks where the checkpoint rooms have theirs ask for nothing
    for (const CheckpointRoom& room : kCheckpointRooms) {
        game->Click(room.icon);
        EXPECT_FALSE(Map().isTeleportRequested);
    }
    // another room cannot be picked while one is shown
    game->Click(kRoom13);
    EXPECT_EQ(Map().selectedRoom, 2);

    // Escape zooms back out, the map stays open
    game->Tap(sf::Keyboard::Escape);
    ASSERT_TRUE(core::overlayFlags.isMinimapOpen);
    EXPECT_FALSE(Map().isRoomSelected);
    EXPECT_TRUE(Map().isZoomedIn);  // until the move home is done
    game->Frames(5);
    // during the zoom-out a click on a room is refused
    ClickAt(kRoom1);
    EXPECT_FALSE(Map().isRoomSelected);
    game->Frames(kZoomFrames);
    EXPECT_FALSE(Map().isZoomedIn);
    EXPECT_TRUE(Near(MarkerOf(3).button.shape.getPosition(), kRoom3));
    EXPECT_TRUE(Near(MarkerOf(3).button.shape.getScale(), {1.f, 1.f}));
    EXPECT_EQ(MarkerOf(3).picture.getColor().a, 0);
    // back on the overview a room can be picked again
    ClickAt(kRoom1);
    EXPECT_TRUE(Map().isRoomSelected);
    EXPECT_EQ(Map().selectedRoom, 0);
}

TEST_F(Minimap, EscapeDuringTheZoomInClosesTheMap) {
    Open();
    ClickAt(kRoom4);
    ASSERT_TRUE(Map().isRoomSelected);
    game->Frames(10);
    ASSERT_FALSE(Map().isZoomedIn);
    game->Tap(sf::Keyboard::Escape);
    EXPECT_FALSE(core::overlayFlags.isMinimapOpen);
    EXPECT_FALSE(ui::IsMinimapLoaded());
}

TEST_F(Minimap, PicturesAreShownAtTheirOwnSizeCentredOnTheCanvas) {
    // the content tools paint each picture at the size it is shown, so it is
    // drawn 1:1 and never needs shrinking; rooms of every shape: wide, tiny,
    // the tall shaft, a statue room with its padding
    for (const int room : {2, 7, 8, 10, 12, 13, 14, 17}) {
        SCOPED_TRACE("room " + std::to_string(room));
        Open();
        const ui::RoomMarker& marker = MarkerOf(room);
        ClickAt(marker.homePosition);
        ASSERT_EQ(Map().selectedRoom, room - 1);
        ASSERT_NE(marker.pictureTexture, nullptr);
        const sf::Vector2u file = PngSize("Assets/Sprites/Minimap/Rooms/MiniMapRoom" + std::to_string(room) + ".png");
        EXPECT_LE(file.x, 1920u);
        EXPECT_LE(file.y, 1080u);
        EXPECT_EQ(marker.pictureReduction, 1);
        EXPECT_EQ(marker.pictureTexture->getSize(), file);
        const sf::FloatRect drawn = marker.picture.getGlobalBounds();
        EXPECT_NEAR(drawn.width, static_cast<float>(file.x), 0.01f);
        EXPECT_NEAR(drawn.height, static_cast<float>(file.y), 0.01f);
        EXPECT_NEAR(drawn.left + drawn.width / 2.f, 960.f, 1.f);
        EXPECT_NEAR(drawn.top + drawn.height / 2.f, 540.f, 1.f);
        EXPECT_EQ(marker.picture.getColor(), sf::Color(255, 255, 255, 0));  // fades in with the zoom
        // the other rooms hold no picture
        int held = 0;
        for (const ui::RoomMarker& other : Map().markers) held += other.pictureTexture ? 1 : 0;
        EXPECT_EQ(held, 1);
        game->Tap(sf::Keyboard::M);
        ASSERT_FALSE(ui::IsMinimapLoaded());
    }
}

TEST_F(Minimap, TeleportIconHoverScalesAndOnlyAHoveredIconAsks) {
    Open();
    SelectAndZoom(kRoom2);
    const ui::RoomMarker& room2 = MarkerOf(2);
    ASSERT_TRUE(room2.hasTeleportIcon);
    EXPECT_EQ(room2.teleportIcon.getPosition(), sf::Vector2f(830.f, 330.f));
    EXPECT_EQ(room2.teleportIcon.getScale(), sf::Vector2f(1.f, 1.f));
    game->Move(830, 330);
    game->Frame();
    EXPECT_TRUE(room2.isIconHovered);
    EXPECT_EQ(room2.teleportIcon.getScale(), sf::Vector2f(1.5f, 1.5f));
    game->Move(900, 500);
    game->Frame();
    EXPECT_FALSE(room2.isIconHovered);
    EXPECT_EQ(room2.teleportIcon.getScale(), sf::Vector2f(1.f, 1.f));
    game->Click({900.f, 500.f});
    EXPECT_FALSE(Map().isTeleportRequested);

    // zoomed out and back in: the icon is fresh, a click elsewhere still asks nothing
    game->Move(830, 330);
    game->Frame();
    game->Tap(sf::Keyboard::Escape);
    game->Frames(kZoomFrames);
    ASSERT_FALSE(Map().isZoomedIn);
    SelectAndZoom(kRoom2);
    EXPECT_FALSE(MarkerOf(2).isIconHovered);
    game->Press();
    game->Release();
    game->Frame();
    EXPECT_FALSE(Map().isTeleportRequested);
}

TEST_F(Minimap, TeleportIntoEachCheckpointRoomStandsTheHeroOnItsCheckpoint) {
    const std::filesystem::path save = scratch.Root() / "Assets" / "Saves" / "PlayerSave.txt";
    const std::string saveBefore = std::filesystem::exists(save) ? ScratchAssets::ReadFile(save) : "";
    for (const CheckpointRoom& target : kCheckpointRooms) {
        SCOPED_TRACE("room " + std::to_string(target.room));
        Open();
        SelectAndZoom(target.marker);
        game->Move(target.icon);
        game->Frame();
        ASSERT_TRUE(MarkerOf(target.room).isIconHovered);
        game->Press();
        game->Release();
        game->Frame();
        ASSERT_TRUE(Map().isTeleportRequested);
        EXPECT_EQ(world::fade.fadeState, world::kFadeDarken);
        const int roomBefore = world::room->roomId;
        // darkening: the old room stays while the screen goes black
        game->Frames(30);
        EXPECT_EQ(world::room->roomId, roomBefore);
        EXPECT_TRUE(ui::IsMinimapLoaded());
        int frames = 0;
        while (ui::IsMinimapLoaded() && frames < 120) {
            game->Frame();
            ++frames;
        }
        ASSERT_FALSE(ui::IsMinimapLoaded());
        EXPECT_GE(frames, 25);  // about 1 s of darkening in all
        EXPECT_FALSE(core::overlayFlags.isMinimapOpen);
        ASSERT_TRUE(world::room);
        EXPECT_EQ(world::room->roomId, target.room);
        const world::CheckpointSpawn* spawn = world::FindCheckpointSpawn(*world::room, 0);
        ASSERT_NE(spawn, nullptr);
        EXPECT_EQ(player::GetPlayer().sprite.getPosition(), spawn->position);
        EXPECT_EQ(world::fade.fadeState, world::kFadeClear);
        // the screen clears over a second and the hero gets its controls back
        game->Frames(70);
        EXPECT_EQ(world::fade.fadeOverlay.getFillColor().a, 0);
        EXPECT_TRUE(player::GetPlayer().body.controlEnabled);
        EXPECT_FALSE(core::overlayFlags.isGameFrozen);
    }
    // the teleport saves nothing
    const std::string saveAfter = std::filesystem::exists(save) ? ScratchAssets::ReadFile(save) : "";
    EXPECT_EQ(saveAfter, saveBefore);

    // in room 16 now: its marker has the hero 20 px right of its centre
    Open();
    EXPECT_TRUE(Near(Map().playerIcon.getPosition(), {1385.4f + 20.f, 300.8f}));
}

TEST_F(Minimap, TeleportIntoTheSameRoomReloadsItAndRoomThirteenIsMarked) {
    ASSERT_TRUE(Teleport(kCheckpointRooms[2]));
    ASSERT_EQ(world::room->roomId, 13);
    game->Frames(70);
    // the hero walks away, then teleports to the room it is in
    player::GetPlayer().sprite.move(300.f, 0.f);
    const int serial = world::roomLoadSerial;
    Open();
    EXPECT_TRUE(Near(Map().playerIcon.getPosition(), {1063.f + 20.f, 335.9f}));
    EXPECT_TRUE(Near(Map().checkpointIcons[2].getPosition(), {1063.f - 20.f, 335.9f}));
    game->Tap(sf::Keyboard::M);
    ASSERT_TRUE(Teleport(kCheckpointRooms[2]));
    EXPECT_GT(world::roomLoadSerial, serial);
    EXPECT_EQ(world::room->roomId, 13);
    EXPECT_EQ(player::GetPlayer().sprite.getPosition(), world::FindCheckpointSpawn(*world::room, 0)->position);
}

TEST_F(Minimap, ClosingDuringTheDarkeningCancelsAndClearsTheScreen) {
    Open();
    SelectAndZoom(kRoom4);
    game->Move(1210, 717);
    game->Frame();
    game->Press();
    game->Release();
    game->Frames(20);
    ASSERT_TRUE(Map().isTeleportRequested);
    ASSERT_EQ(world::fade.fadeState, world::kFadeDarken);
    game->Tap(sf::Keyboard::M);
    EXPECT_FALSE(ui::IsMinimapLoaded());
    game->Frames(90);
    EXPECT_EQ(world::room->roomId, 1);  // no room switch happened
    EXPECT_EQ(world::fade.fadeState, world::kFadeClear);
    EXPECT_EQ(world::fade.fadeOverlay.getFillColor().a, 0);
    // the next opening starts without the request
    Open();
    EXPECT_FALSE(Map().isTeleportRequested);
    game->Frames(90);
    EXPECT_EQ(world::room->roomId, 1);
}

TEST_F(Minimap, TeleportWaitsWhileARespawnRuns) {
    player::SetPlayerState(player::PlayerState::DEAD);
    for (int i = 0; i < 300 && world::roomSwitch.respawnPhase == world::RespawnPhase::IDLE; ++i) game->Frame();
    ASSERT_NE(world::roomSwitch.respawnPhase, world::RespawnPhase::IDLE);
    Open();
    SelectAndZoom(kRoom2);
    game->Move(830, 330);
    game->Frame();
    game->Press();
    game->Release();
    game->Frame();
    ASSERT_TRUE(Map().isTeleportRequested);
    // the respawn owns the fade and the room: nothing is switched meanwhile,
    // also once its (5 s) darkening is complete
    game->Frames(300);
    EXPECT_EQ(world::room->roomId, 1);
    EXPECT_TRUE(world::fade.fadeDone);
    ASSERT_TRUE(ui::IsMinimapLoaded());
    EXPECT_TRUE(Map().isTeleportRequested);
    EXPECT_FALSE(Map().isTeleportDarkening);
    // closed, the respawn goes on and brings the hero back in its saved room
    game->Tap(sf::Keyboard::M);
    for (int i = 0; i < 600 && world::roomSwitch.respawnPhase != world::RespawnPhase::IDLE; ++i) game->Frame();
    EXPECT_EQ(world::roomSwitch.respawnPhase, world::RespawnPhase::IDLE);
    EXPECT_EQ(world::room->roomId, 1);
    EXPECT_NE(player::GetPlayer().body.state, player::PlayerState::DEAD);
}

TEST_F(Minimap, TeleportStartsTheNewRoomAtItsOwnViewSize) {
    // as after a room whose whole container was fitted to the screen
    const sf::Vector2f fitted(3000.f, 1687.5f);
    world::camera.followSize = fitted;
    world::camera.view.setSize(fitted);
    ASSERT_EQ(world::camera.mode, world::CameraMode::FOLLOW);
    ASSERT_TRUE(Teleport(kCheckpointRooms[1]));
    ASSERT_EQ(world::room->roomId, 4);
    EXPECT_EQ(world::camera.view.getSize(), world::RoomViewSize());
    EXPECT_EQ(world::camera.followSize, world::RoomViewSize());
    EXPECT_NE(world::camera.view.getSize(), fitted);
}

}  // namespace
