/*
 * Puts the global state used by the object code into a known start for each test and clears it
 * afterwards. SetUp creates the scratch tree first, points the save path into it, then resets save
 * data, key bindings, overlay flags, camera and room before it creates the hero. TearDown removes
 * the hero and room and drops the tree last. Tests derive from the class, place the hero and call
 * the object functions directly.
 */
#pragma once
// A hand-made room (no map file) with the module hero standing in it, inside
// a scratch Assets tree so saves never reach the build folder's own files.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "../support/ScratchAssets.hpp"
#include "app/Events.hpp"
#include "player/Player.hpp"
#include "player/Save.hpp"
#include "ui/SettingsFiles.hpp"
#include "world/Camera.hpp"
#include "world/Room.hpp"

namespace objtest {

inline constexpr float kDt = 1.f / 60.f;
inline constexpr float kFloorY = 1000.f;  // the hero's feet

inline world::Trigger MakeTrigger(const char* name, int value, float left, float top, float width, float height)
{
    world::Trigger trigger;
    trigger.name = name;
    trigger.value = value;
    trigger.shape.setSize({width, height});
    trigger.shape.setPosition(left, top);
    return trigger;
}

class ObjectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch.emplace();
        savePath = (scratch->Root() / "Assets" / "Saves" / "PlayerSave.txt").string();
        player::SetSaveFilePath(savePath);
        player::GetSaveData() = player::SaveData{};
        core::keyBindings = core::KeyBindings{sf::Keyboard::Q, sf::Keyboard::D,      sf::Keyboard::S,
                                          sf::Keyboard::Space, sf::Keyboard::R, sf::Keyboard::LShift,
                                          sf::Keyboard::E, sf::Keyboard::F,     sf::Keyboard::C};
        app::ClearOverlayFlags();
        world::camera.view = sf::View({960.f, 540.f}, {1920.f, 1080.f});
        world::room.emplace();
        world::room->roomId = 4;
        player::InitPlayer({0.f, kFloorY});
        // No physics step runs here, so the ground contact is set by hand; interacting needs it.
        Hero().body.contacts[player::Sensor::SENSOR_BOTTOM] = true;
    }
    void TearDown() override
    {
        player::DestroyPlayer();
        world::room.reset();
        app::ClearOverlayFlags();
        // The path is global and would otherwise still point into the scratch tree after its
        // removal.
        player::SetSaveFilePath(player::kSaveFilePath);
        scratch.reset();
    }

    static player::Player& Hero() { return player::GetPlayer(); }
    // Moves the sprite and nothing else: contacts and velocity stay as they were.
    static void PlaceHero(float x, float y = kFloorY) { Hero().sprite.setPosition(x, y); }
    [[nodiscard]] bool SaveExists() const { return std::filesystem::exists(savePath); }
    [[nodiscard]] std::string SaveText() const { return vktest::ScratchAssets::ReadFile(savePath); }

    std::optional<vktest::ScratchAssets> scratch;
    std::string savePath;
};

}  // namespace objtest
