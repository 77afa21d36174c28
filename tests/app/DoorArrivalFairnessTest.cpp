// Every door of the world, crossed in the running game from the neighbouring
// room, then played as a player who has just come through would play it for
// 3 s: standing still, pressing left, pressing right, or still holding the
// key that walked it through the door. Whatever the input:
//  - nothing hurts the hero in the first second after control comes back;
//  - it does not die;
//  - it is not carried back through the door it came in by, unless the key
//    held walks it that way (a player who turns round may leave again);
//  - after holding a direction it is not stuck in a pit: holding the other
//    direction and jumping for 3 s takes it out.
// The hero owns only the abilities a player can have on reaching the two
// rooms of the door (the world's progression), so a pit that only a later
// ability leaves counts as a trap.
//
// The boss arenas (14, 23) take the same rules: their boss is introduced
// before control comes back and the arrival grace covers the first second,
// so a hit or a death there from simply arriving is as unfair as anywhere.
#include "../support/GameSession.hpp"
#include "../support/ScratchAssets.hpp"

#include "app/App.hpp"
#include "app/Game.hpp"
#include "core/Input.hpp"
#include "core/Settings.hpp"
#include "player/Player.hpp"
#include "player/Save.hpp"
#include "ui/MainMenu.hpp"
#include "world/Room.hpp"
#include "world/RoomSwitch.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vktest::GameSession;
using vktest::ScratchAssets;

constexpr int kRoomCount = 23;
constexpr int kFramesPerSecond = 60;
constexpr int kCrossingFrameLimit = 15 * kFramesPerSecond;  // fades, glide and a boss pan fit well inside
constexpr int kNoHurtFrames = 1 * kFramesPerSecond;         // the first second after control is back
constexpr int kPlayFrames = 3 * kFramesPerSecond;           // the arrival played for 3 s
constexpr int kEscapeFrames = 3 * kFramesPerSecond;         // then other way + jump for 3 s
constexpr int kRespawnFrameLimit = 20 * kFramesPerSecond;   // zoom in, reload, revive, zoom out
// The escape's jump rhythm: held for a full jump, released, pressed again.
constexpr int kJumpHoldFrames = 24;
constexpr int kJumpPeriodFrames = 36;
// Out of a pit: moved this far sideways from where the hold ended (a hole
// wider than this is a floor one walks along, not a pit), or standing on
// ground at least a tile above the floor the hold ended on.
constexpr float kEscapeDistance = 5.f * world::kTileWorldSize;  // world px
constexpr float kEscapeRise = world::kTileWorldSize;            // world px

enum class Play { STAND, PRESS_LEFT, PRESS_RIGHT, HOLD_THROUGH };
constexpr Play kPlays[] = {Play::STAND, Play::PRESS_LEFT, Play::PRESS_RIGHT, Play::HOLD_THROUGH};

const char* PlayName(Play play) {
    switch (play) {
        case Play::STAND: return "standing still";
        case Play::PRESS_LEFT: return "holding left";
        case Play::PRESS_RIGHT: return "holding right";
        case Play::HOLD_THROUGH: return "holding the crossing's key through the door";
    }
    return "?";
}

// The abilities a player has on first reaching a room: the dash opens room
// 9, the run room 18, the cloud rooms 19 to 23; the rest need none.
constexpr int kFirstRoomWithDash = 9;
constexpr int kFirstRoomWithRun = 18;
constexpr int kFirstRoomWithCloud = 19;
struct Abilities {
    bool dash = false;
    bool run = false;
    bool cloud = false;
};
Abilities AbilitiesOnReaching(int room) {
    if (room >= kFirstRoomWithCloud) return {true, true, true};
    if (room >= kFirstRoomWithRun) return {true, true, false};
    if (room == kFirstRoomWithDash) return {true, false, false};
    return {};
}
Abilities Union(Abilities a, Abilities b) { return {a.dash || b.dash, a.run || b.run, a.cloud || b.cloud}; }

// A door whose arrival may break a rule by design (a door opening over a
// drop the player is meant to steer), and why. None today: every arrival of
// the world keeps every rule.
struct Allowance {
    int from;
    int to;
    Play play;
    const char* reason;
};
const std::vector<Allowance> kAllowances{};

const Allowance* FindAllowance(int from, int to, Play play) {
    for (const Allowance& a : kAllowances)
        if (a.from == from && a.to == to && a.play == play) return &a;
    return nullptr;
}

bool HasMap(int room) {
    return std::filesystem::exists("Assets/Maps/Rooms/Room" + std::to_string(room) + ".json");
}

sf::Keyboard::Key Bound(std::int32_t code) { return static_cast<sf::Keyboard::Key>(code); }

// The arrival door the crossing puts the hero at, found as the room switch
// finds it: the first spawn with the targeted id whose linked id names a door.
int ArrivalDoorIndex(const world::Room& room, int targetDoorId) {
    for (const world::DoorSpawn& spawn : room.doorSpawns) {
        if (spawn.id != targetDoorId) continue;
        for (std::size_t i = 0; i < room.transitionDoors.size(); ++i)
            if (room.transitionDoors[i].id == spawn.linkedDoorId) return static_cast<int>(i);
    }
    return -1;
}

class DoorArrival : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (!HasMap(1)) GTEST_SKIP() << "the rooms have not been generated in this build";
        if (!HasMap(GetParam())) GTEST_SKIP() << "room " << GetParam() << " has no map in this build";
        game_ = std::make_unique<GameSession>();
        game_->Move(ui::GetMenuButtonCentre(static_cast<int>(ui::MainMenuButton::PLAY)));
        game_->Press();
        game_->Release();
        game_->Frame();
        ASSERT_EQ(app::GetSceneState(), app::SceneState::GAME);
        game_->Frames(2);
    }
    void TearDown() override {
        game_.reset();
    }

    sf::RenderWindow& Window() { return *game_->App().window; }

    void Load(int room) {
        world::UnloadRoom();
        ASSERT_TRUE(world::LoadNextTargetRoom(Window(), room));
    }

    // The previous case may have ended on a door crossing or a death: the
    // crossing ends and the hero comes back (in the save's room) before the
    // next case starts.
    void SettleLastCase() {
        for (int f = 0; f < kRespawnFrameLimit && (world::roomSwitch.isRoomTransition ||
                                                   world::roomSwitch.respawnPhase != world::RespawnPhase::IDLE);
             ++f)
            game_->Frame();
        ASSERT_FALSE(world::roomSwitch.isRoomTransition) << "the last case's crossing never ended";
        ASSERT_EQ(world::roomSwitch.respawnPhase, world::RespawnPhase::IDLE) << "the respawn never ended";
    }

    void Hold(sf::Keyboard::Key key, bool down) { game_->Key(key, down); }

    // Crosses door `d` of room `from` and plays `play` in the room behind it.
    // Returns what went wrong, empty when the arrival was fair. `walked`:
    // a held key moved the hero a tile or more from where it arrived.
    std::string RunCase(int from, int d, Play play, bool& walked) {
        core::ResetScriptedInput();
        SettleLastCase();
        Load(from);
        if (testing::Test::HasFatalFailure()) return "room " + std::to_string(from) + " did not load";
        const world::TransitionDoor door = world::room->transitionDoors[static_cast<std::size_t>(d)];
        const int to = door.targetedRoom;
        walked = false;
        const world::TransitionKind kind = world::TransitionKindFromText(door.cameraTransition);

        const Abilities owned = Union(AbilitiesOnReaching(from), AbilitiesOnReaching(to));
        player::SaveData& save = player::GetSaveData();
        save.canDash = owned.dash;
        save.canRun = owned.run;
        save.CanCreatePlatform = owned.cloud;

        player::Player& hero = player::GetPlayer();
        hero.life = player::kPlayerStartLife;
        hero.body.velocity = {0.f, 0.f};
        hero.ignoreHeldLeft = false;
        hero.ignoreHeldRight = false;
        hero.invulnerability.Refill();

        const sf::Keyboard::Key left = Bound(core::keyBindings.left);
        const sf::Keyboard::Key right = Bound(core::keyBindings.right);
        const sf::Keyboard::Key jump = Bound(core::keyBindings.jump);
        const sf::Keyboard::Key through = kind == world::TransitionKind::LEFT ? left : right;
        if (play == Play::HOLD_THROUGH) {
            Hold(through, true);
            game_->Events();
        }
        const sf::FloatRect zone = door.shape.getGlobalBounds();
        hero.sprite.setPosition(zone.left + zone.width / 2.f, zone.top + zone.height / 2.f);
        world::CheckTransitionDoors();
        if (!world::roomSwitch.isRoomTransition) return "the door did not start a crossing";
        int frames = 0;
        while (world::roomSwitch.isRoomTransition && frames < kCrossingFrameLimit) {
            game_->Frame();
            ++frames;
        }
        if (world::roomSwitch.isRoomTransition) {
            std::ostringstream stuck;
            stuck << "the crossing never ended: the hero is at (" << hero.sprite.getPosition().x << ", "
                  << hero.sprite.getPosition().y << "), its arrival spawn at (" << world::roomSwitch.walkTarget.x
                  << ", " << world::roomSwitch.walkTarget.y << ")";
            return stuck.str();
        }
        if (!world::room || world::room->roomId != to) return "the crossing ended outside room " + std::to_string(to);
        if (!hero.body.controlEnabled) return "control did not come back after the crossing";

        const int arrivalIndex = ArrivalDoorIndex(*world::room, door.targetedDoorId);
        const sf::Vector2f arrivedAt = hero.sprite.getPosition();
        // Which held keys walk back towards the arrival door.
        bool leftLeadsBack = false;
        bool rightLeadsBack = false;
        if (arrivalIndex >= 0) {
            const sf::FloatRect back = world::room->transitionDoors[static_cast<std::size_t>(arrivalIndex)].shape.getGlobalBounds();
            leftLeadsBack = back.left + back.width <= arrivedAt.x;
            rightLeadsBack = back.left >= arrivedAt.x;
        }
        bool heldLeft = false;
        bool heldRight = false;
        switch (play) {
            case Play::STAND: break;
            case Play::PRESS_LEFT: heldLeft = true; Hold(left, true); break;
            case Play::PRESS_RIGHT: heldRight = true; Hold(right, true); break;
            case Play::HOLD_THROUGH: (through == left ? heldLeft : heldRight) = true; break;
        }
        const bool walksBack = (heldLeft && leftLeadsBack) || (heldRight && rightLeadsBack);

        std::ostringstream fault;
        const auto at = [](int frame) {
            std::ostringstream s;
            s.precision(2);
            s << std::fixed << static_cast<float>(frame) / kFramesPerSecond << " s";
            return s.str();
        };
        const int arrivedWith = hero.life;
        for (int f = 1; f <= kPlayFrames; ++f) {
            game_->Frame();
            walked = walked || std::abs(hero.sprite.getPosition().x - arrivedAt.x) >= world::kTileWorldSize;
            if (f <= kNoHurtFrames && hero.life < arrivedWith) {
                fault << "hurt (" << arrivedWith - hero.life << " life) " << at(f) << " after arriving at ("
                      << arrivedAt.x << ", " << arrivedAt.y << ")";
                return fault.str();
            }
            if (hero.life <= 0 || world::roomSwitch.respawnPhase != world::RespawnPhase::IDLE) {
                fault << "died " << at(f) << " after arriving";
                return fault.str();
            }
            if (world::roomSwitch.isRoomTransition) {
                if (world::roomSwitch.transitionDoorIndex == arrivalIndex && !walksBack) {
                    fault << "thrown back through the door it came in by " << at(f) << " after arriving at ("
                          << arrivedAt.x << ", " << arrivedAt.y << "), its arrival spawn at ("
                          << world::roomSwitch.walkTarget.x << ", " << world::roomSwitch.walkTarget.y << ")";
                    return fault.str();
                }
                return "";  // left the room by choice: the rest is another door's case
            }
        }
        if (play == Play::STAND || (!heldLeft && !heldRight)) return "";

        // Out of wherever the hold led: the other way, jumping.
        const sf::Vector2f holdEnd = hero.sprite.getPosition();
        const bool holdEndOnGround = hero.body.contacts[player::Sensor::SENSOR_BOTTOM];
        Hold(heldLeft ? left : right, false);
        Hold(heldLeft ? right : left, true);
        float farthest = 0.f;
        float highestFloor = holdEnd.y;
        for (int f = 0; f < kEscapeFrames; ++f) {
            const int beat = f % kJumpPeriodFrames;
            if (beat == 0) Hold(jump, true);
            if (beat == kJumpHoldFrames) Hold(jump, false);
            game_->Frame();
            if (world::roomSwitch.isRoomTransition) return "";  // out through a door
            if (hero.life <= 0 || world::roomSwitch.respawnPhase != world::RespawnPhase::IDLE) {
                fault << "died climbing back out from (" << holdEnd.x << ", " << holdEnd.y << ")";
                return fault.str();
            }
            const sf::Vector2f p = hero.sprite.getPosition();
            farthest = std::max(farthest, std::abs(p.x - holdEnd.x));
            if (hero.body.contacts[player::Sensor::SENSOR_BOTTOM]) highestFloor = std::min(highestFloor, p.y);
        }
        if (farthest >= kEscapeDistance || holdEnd.y - highestFloor >= kEscapeRise) return "";
        fault << "trapped at (" << holdEnd.x << ", " << holdEnd.y << (holdEndOnGround ? "" : ", in the air")
              << "): the other way and jumping for 3 s got it " << farthest << " px sideways and "
              << holdEnd.y - highestFloor << " px up";
        return fault.str();
    }

    std::unique_ptr<GameSession> game_;
};

TEST_P(DoorArrival, EveryWayOfPlayingTheArrivalIsFair) {
    const int from = GetParam();
    Load(from);
    struct Exit {
        int index;
        int to;
        bool sideDoor;
    };
    std::vector<Exit> exits;
    for (std::size_t d = 0; d < world::room->transitionDoors.size(); ++d) {
        const world::TransitionDoor& door = world::room->transitionDoors[d];
        const world::TransitionKind kind = world::TransitionKindFromText(door.cameraTransition);
        exits.push_back({static_cast<int>(d), door.targetedRoom,
                         kind == world::TransitionKind::LEFT || kind == world::TransitionKind::RIGHT});
    }
    int crossed = 0;
    bool anyWalked = false;
    for (const Exit& exit : exits) {
        if (!HasMap(exit.to)) continue;
        for (const Play play : kPlays) {
            // a hole or a shaft has no walking direction of its own: the
            // pressed left and right cases cover it
            if (play == Play::HOLD_THROUGH && !exit.sideDoor) continue;
            const int to = exit.to;
            bool walked = false;
            const std::string fault = RunCase(from, exit.index, play, walked);
            anyWalked = anyWalked || walked;
            ASSERT_FALSE(testing::Test::HasFatalFailure());
            ++crossed;
            if (fault.empty() || FindAllowance(from, to, play) != nullptr) continue;
            ADD_FAILURE() << "room " << to << " entered from room " << from << " (its door " << exit.index << "), "
                          << PlayName(play) << ": " << fault;
        }
    }
    EXPECT_GT(crossed, 0) << "room " << from << " has no door that was crossed";
    // the held keys reach the hero: somewhere behind this room's doors it walks
    EXPECT_TRUE(anyWalked) << "no held key moved the hero behind any door of room " << from;
}

INSTANTIATE_TEST_SUITE_P(EveryRoom, DoorArrival, testing::Range(1, kRoomCount + 1),
                         [](const testing::TestParamInfo<int>& info) { return "Room" + std::to_string(info.param); });

}  // namespace
