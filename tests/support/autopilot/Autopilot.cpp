// vk-autopilot: plays a new game through the real game and the input layer,
// deciding each frame's inputs from the game's own state, and writes the
// inputs it chose as a vaelor-sim script (so `vaelor-sim --script` replays the
// run frame for frame).
//
// What it knows: the route (tests/support/autopilot/Route.txt: the rooms of
// the critical path in order, and where to save at a statue or open a
// chest), the loaded room (doors, floor boxes, platforms, death zones, chest,
// statue, elevator), the hero and the enemies (their records, in-process).
// How it moves: RoomGrid plans, every frame it stands, the cheapest way over
// the room's tiles to the door of the next room, never through another door:
// walk, step off, drop through a platform, jump (as far as the ceiling over
// the take-off lets it), and with the abilities it owns a dash over a gap
// under a low ceiling (waiting on the lip for the dash to cool down), a
// running leap over a ravine (backing up for a run-up first, leaping from the
// lip) and the cloud's legs (Moves.cpp). Where no way on foot leads on, it
// rides the room's elevator. In the air it keeps to the leg's landing.
// How it fights (Combat.cpp reads the blows coming): it parries a parryable
// blow just before it lands, stands still while one is on its way, strikes
// what stands in its way, fights the enemies guarding a lip before leaping,
// drinks a potion when life runs low; a boss is left to the scripted fighter
// (Bosses.cpp), the credits to Ending.cpp. After a respawn it picks the route
// up again at the statue's room; after a fall it waits out the game's return
// beat and presses its keys afresh.
//
// Usage, from the build folder (the run plays in a scratch Assets/ copy, the
// folder autopilot-run beside the script it writes):
//   xvfb-run -a ./vk-autopilot --frames N --script OUT.txt [--trace OUT.jsonl] [--route FILE]
//       [--from-save SAVE]   (start from a statue's save, a copy of autopilot-run/Assets/Saves/PlayerSave.txt
//                             left by a run, say: for working on later rooms, never for the kept run)
//       [--seed N]           (another random seed, written into the script: for trying the pilot on other runs)
//       [--stop-in-room R]   (end the run kStopAfterFrames after the hero first stands in room R)
//       [--verbose 1]        (the plan every kVerboseEvery frames, on the error stream)
// The script's first line names the frame count played ("--frames N").
#include "Bosses.hpp"
#include "Combat.hpp"
#include "Ending.hpp"
#include "Moves.hpp"
#include "RoomGrid.hpp"
#include "../ScratchFolder.hpp"

#include "app/App.hpp"
#include "app/Sim.hpp"
#include "app/Trace.hpp"
#include "core/Input.hpp"
#include "player/Player.hpp"
#include "player/Save.hpp"
#include "ui/Credits.hpp"
#include "world/Room.hpp"

#include <SFML/Window/Event.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr float kFrameTime = 1.f / 60.f;
constexpr unsigned kSeed = 1;
constexpr int kPlayPressFrame = 3;                        // the menu is up by then
const sf::Vector2i kPlayButton{262, 602};                 // window pixels on PLAY
constexpr float kArrivedDistance = 24.f;                  // px from the door's centre line
constexpr int kJumpHoldFrames = 32;                       // a near-full jump
constexpr int kTakeOffFrames = 4;                         // a jump leaves the ground within these
constexpr int kStuckFrames = 6;                           // no progress this long: jump
constexpr float kStuckSpeed = 0.5f;                       // px per frame
constexpr float kStrikeReachX = 260.f;                    // px, an enemy this close ahead is struck
constexpr float kStrikeReachY = 200.f;
constexpr int kStrikeInterval = 18;                       // frames between clicks
constexpr float kHoldGround = 170.f;      // px: this close to a living enemy ahead, stand and strike
constexpr float kStatueReachY = 150.f;    // px
constexpr float kStepOffReach = 48.f;     // px past a ledge's landing cell centre
constexpr float kChestReach = 60.f;       // px from the chest's point: stand and open it
constexpr int kHealBelowLife = 45;
constexpr int kHealInterval = 90;         // frames between potions
constexpr float kDashLip = 0.3f;          // tiles before a gap's lip: press the dash from here on
constexpr float kCabinFeetDepth = 30.f;   // px above the feet: the point an elevator's zone must hold to carry the hero
constexpr float kCabinCentre = 40.f;      // px from the cabin's middle: stand here to ride
constexpr float kGuardPastLip = 300.f;    // px past a lip an enemy still guards the landing
constexpr float kDashWait = 30.f;         // px before a gap's lip: stand here while the dash cools down
constexpr float kTeleport = 200.f;        // px moved in one frame: put back by the game (a fall, a respawn)
constexpr float kRunJumpLip = 45.f;       // px before the lip: a running hero jumps from here on
constexpr float kRunUp = 480.f;           // px from the lip a dash must start to turn into a run in time
constexpr float kBackUpMargin = 10.f;     // px inside the last cell of a run-up
constexpr int kStopAfterFrames = 120;     // frames played on in the --stop-in-room room
constexpr int kVerboseEvery = 30;         // frames between plans printed by --verbose                        // the shared DEAD state of the trace
constexpr const char* kDefaultRoute = VK_SOURCE_DIR "/tests/support/autopilot/Route.txt";

// The inputs held at the end of a frame, as the pilot wants them.
struct Wish {
    bool left = false;
    bool right = false;
    bool jump = false;
    bool click = false;  // one press and release this frame
    bool heal = false;   // one tap of the potion key this frame
    bool parry = false;  // one tap of the parry key this frame
    bool interact = false;
    bool down = false;
    bool escape = false;
    bool dash = false;   // the dash key held (a press starts a dash, holding it on runs)
    bool cloud = false;  // one tap of the cloud key this frame
};

// One leg of the route: reach a room (through the door of the current room
// that leads there), or open the chest of the current room.
struct Step {
    enum class Kind { ROOM, CHEST, STATUE } kind = Kind::ROOM;
    int room = 0;
};

struct Pilot {
    std::vector<Step> route;
    std::size_t at = 0;        // the step under way
    bool panelSeen = false;    // the chest's explanation panel (or the statue's menu) has opened
    int lastRespawnPhase = 0;
    Wish held;                 // what the game was last told
    int jumpFramesLeft = 0;
    int stuckFrames = 0;
    int lastStrike = -kStrikeInterval;
    int lastHeal = -kHealInterval;
    std::optional<autopilot::RoomGrid> grid;
    autopilot::BossFights bosses;
    std::optional<autopilot::Maneuver> maneuver;  // a cloud jump under way
    autopilot::Ending ending;
    int gridRoom = 0;
    bool verbose = false;      // the plan, every kVerboseEvery frames, on the error stream
    bool liftMoving = false;   // an elevator of the room was under way last frame
    bool backingUp = false;    // walking away from a lip to get a run-up
    bool airRun = false;       // the leap under way is a running one: keep the dash key held
    float airTargetX = 0.f;    // where the leg under way lands
    bool airborne = false;
    float lastX = 0.f;         // the hero's x in the previous decision
    std::ostringstream script;
};

void Emit(Pilot& pilot, int frame, const sf::Event& event) {
    const auto text = app::ScriptTextForEvent(event);
    if (!text) return;
    pilot.script << frame << ' ' << *text << '\n';
    core::PushScriptedEvent(event);
}

void Key(Pilot& pilot, int frame, sf::Keyboard::Key code, bool down) {
    sf::Event e{};
    e.type = down ? sf::Event::KeyPressed : sf::Event::KeyReleased;
    e.key.code = code;
    Emit(pilot, frame, e);
}

void Click(Pilot& pilot, int frame, sf::Vector2i at) {
    sf::Event e{};
    e.type = sf::Event::MouseMoved;
    e.mouseMove = {at.x, at.y};
    Emit(pilot, frame, e);
    e = {};
    e.type = sf::Event::MouseButtonPressed;
    e.mouseButton = {sf::Mouse::Left, at.x, at.y};
    Emit(pilot, frame, e);
    e.type = sf::Event::MouseButtonReleased;
    Emit(pilot, frame, e);
}

// Turns the wish into key events (only changes are sent).
void Apply(Pilot& pilot, int frame, const Wish& wish) {
    if (wish.left != pilot.held.left) Key(pilot, frame, sf::Keyboard::A, wish.left);
    if (wish.right != pilot.held.right) Key(pilot, frame, sf::Keyboard::D, wish.right);
    if (wish.jump != pilot.held.jump) Key(pilot, frame, sf::Keyboard::Space, wish.jump);
    if (wish.interact != pilot.held.interact) Key(pilot, frame, sf::Keyboard::E, wish.interact);
    if (wish.down != pilot.held.down) Key(pilot, frame, sf::Keyboard::S, wish.down);
    if (wish.escape != pilot.held.escape) Key(pilot, frame, sf::Keyboard::Escape, wish.escape);
    if (wish.dash != pilot.held.dash) Key(pilot, frame, sf::Keyboard::LShift, wish.dash);
    if (wish.click) Click(pilot, frame, kPlayButton);
    if (wish.parry) {
        Key(pilot, frame, sf::Keyboard::Q, true);
        Key(pilot, frame, sf::Keyboard::Q, false);
    }
    if (wish.heal) {
        Key(pilot, frame, sf::Keyboard::R, true);
        Key(pilot, frame, sf::Keyboard::R, false);
    }
    if (wish.cloud) {
        Key(pilot, frame, sf::Keyboard::C, true);
        Key(pilot, frame, sf::Keyboard::C, false);
    }
    pilot.held = wish;
    pilot.held.cloud = false;
    pilot.held.click = false;
    pilot.held.heal = false;
    pilot.held.parry = false;
}

// Marks the steps the trace shows as done.
void Advance(Pilot& pilot, const nlohmann::json& trace) {
    // after a respawn the hero stands at the saved statue: pick the route up
    // again after the last visit of that room
    const int phase = trace.value("respawnPhase", 0);
    if (pilot.lastRespawnPhase != 0 && phase == 0) {
        const int room = trace.value("roomId", 0);
        for (std::size_t i = std::min(pilot.at, pilot.route.size()); i-- > 0;)
            if (pilot.route[i].kind == Step::Kind::ROOM && pilot.route[i].room == room) {
                pilot.at = i + 1;
                // the statue of this room saved already
                while (pilot.at < pilot.route.size() && pilot.route[pilot.at].kind == Step::Kind::STATUE) ++pilot.at;
                std::fprintf(stderr, "vk-autopilot: frame %d respawned in room %d, on to step %zu\n",
                             trace["frame"].get<int>(), room, pilot.at);
                break;
            }
    }
    pilot.lastRespawnPhase = phase;
    while (pilot.at < pilot.route.size()) {
        const Step& step = pilot.route[pilot.at];
        if (step.kind == Step::Kind::ROOM && trace.value("roomId", 0) == step.room) {
            ++pilot.at;
            std::fprintf(stderr, "vk-autopilot: frame %d reached room %d\n", trace["frame"].get<int>(), step.room);
            continue;
        }
        if (step.kind == Step::Kind::CHEST || step.kind == Step::Kind::STATUE) {
            const bool open = trace["flags"][step.kind == Step::Kind::CHEST ? "isPanelOpen" : "isCheckpointMenuOpen"];
            if (open) pilot.panelSeen = true;
            if (pilot.panelSeen && !open) {
                pilot.panelSeen = false;
                ++pilot.at;
                std::fprintf(stderr, "vk-autopilot: frame %d used the %s of room %d\n", trace["frame"].get<int>(),
                             step.kind == Step::Kind::CHEST ? "chest" : "statue", trace.value("roomId", 0));
                continue;
            }
        }
        break;
    }
}

std::optional<sf::FloatRect> DoorRectTo(int target) {
    if (!world::room) return std::nullopt;
    for (const world::TransitionDoor& door : world::room->transitionDoors)
        if (door.targetedRoom == target) return door.shape.getGlobalBounds();
    return std::nullopt;
}

std::optional<sf::Vector2f> StatueSpot() {
    if (!world::room) return std::nullopt;
    for (const world::Trigger& trigger : world::room->triggers)
        if (trigger.name == "Interaction spawn") {
            const sf::FloatRect r = trigger.shape.getGlobalBounds();
            return sf::Vector2f{r.left + r.width / 2.f, r.top + r.height - 1.f};
        }
    return std::nullopt;
}

std::optional<sf::Vector2f> ChestSpot() {
    if (!world::room || world::room->chestSpawns.empty()) return std::nullopt;
    return world::room->chestSpawns.front().position;
}

// The centre of the door of this room that leads to `target`.
std::optional<sf::Vector2f> DoorTo(int target) {
    if (!world::room) return std::nullopt;
    for (const world::TransitionDoor& door : world::room->transitionDoors)
        if (door.targetedRoom == target) {
            const sf::FloatRect r = door.shape.getGlobalBounds();
            return sf::Vector2f{r.left + r.width / 2.f, r.top + r.height / 2.f};
        }
    return std::nullopt;
}

Wish Decide(Pilot& pilot, int frame, const nlohmann::json& trace) {
    Wish wish;
    if (trace["scene"] != 2 || !trace["hero"].is_object()) return wish;
    const nlohmann::json& hero = trace["hero"];
    // the statue's menu and the chest's panel take the hero's controls: close them
    if (trace["flags"]["isCheckpointMenuOpen"].get<bool>()) {
        wish.escape = !pilot.held.escape;
        return wish;
    }
    if (trace["flags"]["isPanelOpen"].get<bool>()) {
        wish.jump = !pilot.held.jump;
        return wish;
    }
    if (!hero["controlEnabled"].get<bool>()) return wish;
    // a living boss in the room: the fighter decides
    if (const auto fight = pilot.bosses.Decide(trace["roomId"].get<int>())) {
        wish.left = fight->left;
        wish.right = fight->right;
        wish.click = fight->attack;
        wish.parry = fight->parry;
        wish.dash = fight->dash;
        wish.heal = fight->potion;
        wish.down = fight->down;
        wish.jump = fight->jump;
        wish.cloud = fight->cloud;
        return wish;
    }
    // an elevator under way: stand still in it; once it stops, its floor is elsewhere
    bool liftMoving = false;
    if (world::room)
        for (const world::Elevator& lift : world::room->elevators) liftMoving = liftMoving || lift.isMoving;
    if (pilot.liftMoving && !liftMoving) pilot.grid.reset();
    pilot.liftMoving = liftMoving;
    if (liftMoving) return wish;
    const float x = hero["x"], y = hero["y"];
    // put back after a fall: the game holds the hero a beat, then waits for
    // fresh presses of the held keys
    if (!player::GetPlayer().zoneReturnBeat.HasRunOut() ||
        (std::fabs(x - pilot.lastX) > kTeleport && pilot.gridRoom == trace["roomId"].get<int>())) {
        pilot.stuckFrames = 0;
        pilot.backingUp = false;
        pilot.lastX = x;
        pilot.jumpFramesLeft = 0;
        return wish;
    }
    if (pilot.at >= pilot.route.size()) return wish;
    Step step = pilot.route[pilot.at];
    // a room off the route (a door taken by mistake): back through the door
    // to the room the route was in
    if (step.kind == Step::Kind::ROOM && !DoorTo(step.room))
        for (std::size_t i = pilot.at; i-- > 0;)
            if (pilot.route[i].kind == Step::Kind::ROOM) {
                if (DoorTo(pilot.route[i].room)) step.room = pilot.route[i].room;
                break;
            }
    const auto door = step.kind == Step::Kind::ROOM    ? DoorTo(step.room)
                      : step.kind == Step::Kind::CHEST ? ChestSpot()
                                                       : StatueSpot();
    if (!door) return wish;
    if (step.kind == Step::Kind::STATUE && std::fabs(door->x - x) < kChestReach && std::fabs(door->y - y) < kStatueReachY) {
        // save (E), then close the statue's menu with Escape
        if (trace["flags"]["isCheckpointMenuOpen"].get<bool>()) wish.escape = !pilot.held.escape;
        else if (hero["contacts"][0].get<bool>()) wish.interact = !pilot.held.interact;
        return wish;
    }
    if (step.kind == Step::Kind::CHEST && std::fabs(door->x - x) < kChestReach) {
        // stand, open it (E while held), then close its panel with the jump key
        if (trace["flags"]["isPanelOpen"].get<bool>()) wish.jump = !pilot.held.jump;
        else if (hero["contacts"][0].get<bool>()) wish.interact = !pilot.held.interact;
        return wish;
    }
    // the way there: the room grid's next leg from where the hero stands
    const player::SaveData& save = player::GetSaveData();
    const autopilot::Abilities owned{save.canDash != 0, save.canRun != 0, save.CanCreatePlatform != 0};
    if (!pilot.grid || pilot.gridRoom != trace["roomId"].get<int>() || !(pilot.grid->Owned() == owned)) {
        pilot.grid.emplace(*world::room, owned);
        pilot.gridRoom = trace["roomId"];
        pilot.maneuver.reset();
    }
    // a cloud jump under way flies on by itself
    const auto fly = [&](const autopilot::Presses& p) {
        wish.left = p.left;
        wish.right = p.right;
        wish.jump = p.jump;
        wish.cloud = p.cloud;
        return wish;
    };
    if (pilot.maneuver) {
        if (const auto presses = pilot.maneuver->Step(hero)) return fly(*presses);
        pilot.maneuver.reset();
        pilot.jumpFramesLeft = 0;
    }
    const bool grounded = hero["contacts"][0].get<bool>();
    const auto state = static_cast<player::PlayerState>(hero["state"].get<int>());
    sf::FloatRect goal{door->x - kChestReach, door->y - kChestReach, 2.f * kChestReach, 2.f * kChestReach};
    if (step.kind == Step::Kind::ROOM)
        if (const auto rect = DoorRectTo(step.room)) goal = *rect;
    float targetX = door->x;
    int forceDir = 0;  // walk this way whatever the distance (a run-up, a lip)
    bool jumpNow = false;
    if (grounded) {
        pilot.airborne = false;
        pilot.airRun = false;
        std::vector<sf::FloatRect> otherDoors;
        for (const world::TransitionDoor& other : world::room->transitionDoors)
            if (step.kind != Step::Kind::ROOM || other.targetedRoom != step.room)
                otherDoors.push_back(other.shape.getGlobalBounds());
        // standing over a ledge's edge: the feet count on the cell that holds them
        const autopilot::RoomGrid& grid = *pilot.grid;
        autopilot::Cell start = grid.CellAt({x, y});
        if (!grid.Standable(start.c, start.r)) {
            const float within = x - grid.FeetOf(start).x;  // px from the cell's centre
            const int side = within < 0.f ? -1 : 1;
            if (grid.Standable(start.c + side, start.r)) start.c += side;
            else if (grid.Standable(start.c - side, start.r)) start.c -= side;
        }
        auto path = grid.Path(start, goal, otherDoors);
        // no way on foot: the room's elevator carries the hero (stand inside
        // the cabin, interact, ride)
        if (!path && !world::room->elevators.empty()) {
            const sf::FloatRect cabin = world::room->elevators.front().triggerZone.getGlobalBounds();
            const sf::Vector2f carried{x, y - kCabinFeetDepth};  // the point the cabin carries
            if (cabin.contains(carried) && std::fabs(x - (cabin.left + cabin.width / 2.f)) < kCabinCentre) {
                wish.interact = !pilot.held.interact;
                return wish;
            }
            const float middle = cabin.left + cabin.width / 2.f;
            const bool atCabin = std::fabs(x - middle) < cabin.width / 2.f + grid.Tile() / 2.f &&
                                 y > cabin.top && y < cabin.top + cabin.height + grid.Tile();
            // the cabin's floor is a thin plate the tile grid does not see: on it, walk to the middle
            path = atCabin ? std::vector<autopilot::Leg>{} : grid.Path(start, cabin, otherDoors);
            if (atCabin) {
                targetX = middle;
                forceDir = targetX > x ? 1 : -1;
            }
        }
        if (pilot.verbose && frame % kVerboseEvery == 0) {
            std::fprintf(stderr, "vk-autopilot: frame %d at (%.0f, %.0f) cell (%d, %d) state %d:", frame, x, y, start.c,
                         start.r, static_cast<int>(state));
            if (!path) {
                std::fprintf(stderr, " no way; from here:");
                for (const autopilot::Leg& leg : grid.MovesFrom(start))
                    std::fprintf(stderr, " %d>(%d,%d)", static_cast<int>(leg.move), leg.to.c, leg.to.r);
            }
            else
                for (const autopilot::Leg& leg : *path)
                    std::fprintf(stderr, " %d>(%d,%d)", static_cast<int>(leg.move), leg.to.c, leg.to.r);
            std::fprintf(stderr, "\n");
        }
        // the first leg that leaves the ground, if only walks the same way lead to it
        const autopilot::Leg* leap = nullptr;
        if (path)
            for (const autopilot::Leg& leg : *path) {
                if (leg.move == autopilot::Move::WALK) continue;
                if (leg.move == autopilot::Move::DASH || leg.move == autopilot::Move::RUN_JUMP) leap = &leg;
                break;
            }
        if (leap != nullptr)
            for (const autopilot::Leg& leg : *path) {
                if (&leg == leap) break;
                if ((leg.to.c > leg.from.c) != (leap->to.c > leap->from.c)) {
                    leap = nullptr;  // the walk turns before the leap: walk first
                    break;
                }
            }
        // an enemy on the floor before the lip is fought first: no run-up through it
        const auto guarded = [&](const autopilot::Leg& leg) {
            const int dir = leg.to.c > leg.from.c ? 1 : -1;
            const float lip = grid.LipOf(leg);
            for (const autopilot::Threat& t : autopilot::FindThreats()) {
                if (t.flying || std::fabs(t.position.y - y) >= kStrikeReachY) continue;
                const float along = static_cast<float>(dir) * (t.position.x - x);
                const float pastLip = static_cast<float>(dir) * (t.position.x - lip);
                if (along > -kHoldGround && pastLip < kGuardPastLip) return true;
            }
            return false;
        };
        if (leap != nullptr && guarded(*leap)) {
            const int dir = leap->to.c > leap->from.c ? 1 : -1;
            const float lip = grid.LipOf(*leap);
            targetX = lip - static_cast<float>(dir) * grid.Tile();
            pilot.airTargetX = x;
            pilot.backingUp = false;
            leap = nullptr;
            if (path) path->clear();
        }
        if (leap != nullptr) {
            const int dir = leap->to.c > leap->from.c ? 1 : -1;
            const float lip = grid.LipOf(*leap);
            const float before = static_cast<float>(dir) * (lip - x);  // px still to go to the lip
            pilot.airTargetX = x;  // a fall before the launch comes straight down
            if (leap->move == autopilot::Move::DASH) {
                forceDir = dir;
                if (state == player::PlayerState::DASH || before <= kDashLip * grid.Tile())
                    pilot.airTargetX = grid.FeetOf(leap->to).x;
                const bool atLip = before <= kDashLip * grid.Tile();
                const bool ready = player::GetPlayer().dashCooldown.HasRunOut();
                if (atLip && (state == player::PlayerState::IDLE || state == player::PlayerState::WALK)) {
                    if (ready) wish.dash = !pilot.held.dash;
                    else if (before <= kDashWait) {
                        forceDir = 0;  // wait on the lip for the dash to come back
                        targetX = x;
                    }
                }
            } else if (state == player::PlayerState::RUN || state == player::PlayerState::DASH) {
                forceDir = dir;
                wish.dash = true;
                pilot.backingUp = false;
                if (before <= kRunJumpLip && pilot.jumpFramesLeft == 0) {
                    jumpNow = true;
                    pilot.airRun = true;
                }
                pilot.airTargetX = grid.FeetOf(leap->to).x;
            } else {
                // the last cell of the floor behind the lip, and how far back the hero may go
                autopilot::Cell back = leap->from;
                while (grid.Standable(back.c - dir, back.r)) back.c -= dir;
                const float backLimit =
                    (static_cast<float>(back.c) + (dir > 0 ? 0.f : 1.f)) * grid.Tile() + static_cast<float>(dir) * kBackUpMargin;
                const bool atBack = static_cast<float>(dir) * (x - backLimit) <= 0.f;
                if (pilot.backingUp && (before >= kRunUp || atBack)) pilot.backingUp = false;
                else if (!pilot.backingUp && before < kRunUp && !atBack) pilot.backingUp = true;
                if (pilot.backingUp) {
                    forceDir = -dir;
                } else {
                    forceDir = dir;
                    wish.dash = !pilot.held.dash || state == player::PlayerState::WALK;
                    if (pilot.held.dash && state == player::PlayerState::IDLE) wish.dash = false;  // press afresh
                }
            }
        } else if (path && !path->empty()) {
            pilot.backingUp = false;
            const autopilot::Leg* leg = &path->front();
            targetX = grid.FeetOf(leg->to).x;
            // stepping off a ledge: aim past the landing's centre, or a hero
            // whose edge still holds it would stand there
            if (leg->move == autopilot::Move::FALL)
                targetX += (leg->to.c > start.c ? 1.f : -1.f) * kStepOffReach;
            if (leg->move == autopilot::Move::DROP) {
                wish.down = true;
                wish.jump = !pilot.held.jump;
                return wish;
            }
            if (leg->move == autopilot::Move::CLOUD_JUMP) {
                std::fprintf(stderr, "vk-autopilot: frame %d cloud jump from (%d,%d) to (%d,%d)\n", frame, start.c,
                             start.r, leg->to.c, leg->to.r);
                pilot.maneuver.emplace(grid, start, *leg);
                if (const auto presses = pilot.maneuver->Step(hero)) return fly(*presses);
                pilot.maneuver.reset();
            }
            if (leg->move == autopilot::Move::JUMP && pilot.jumpFramesLeft == 0) jumpNow = true;
            pilot.airTargetX = targetX;
        }
    } else {
        pilot.airborne = true;
        targetX = pilot.airTargetX;
        if (pilot.airRun || state == player::PlayerState::DASH) wish.dash = pilot.held.dash;
    }
    const float dx = forceDir != 0 ? static_cast<float>(forceDir) : targetX - x;
    if (forceDir != 0 || std::fabs(dx) > kArrivedDistance) {
        wish.right = dx > 0.f;
        wish.left = dx < 0.f;
    }
    // a potion when life runs low
    if (hero["life"].get<int>() < kHealBelowLife && hero["potions"].get<int>() > 0 &&
        frame - pilot.lastHeal >= kHealInterval) {
        wish.heal = true;
        pilot.lastHeal = frame;
    }
    // the enemies' blows: parry the parryable one about to land; near a blow
    // on its way, stand (a swing now would still be running when it lands)
    const autopilot::BlowReading blows = autopilot::ReadBlows(autopilot::FindThreats(), player::GetPlayer());
    if (blows.parryNow) wish.parry = true;
    const bool blowComing = blows.blowComing;
    if (blowComing && grounded) wish.left = wish.right = false;
    // strike an enemy in the way, standing when it is close
    bool enemyInWay = false;
    for (const autopilot::Threat& t : autopilot::FindThreats()) {
        const float ex = t.position.x - x, ey = t.position.y - y;
        const bool ahead = std::fabs(dx) <= kArrivedDistance || (ex > 0.f) == (dx > 0.f);
        if (!ahead || std::fabs(ey) >= kStrikeReachY) continue;
        if (std::fabs(ex) < kStrikeReachX) enemyInWay = true;
        if (std::fabs(ex) < kHoldGround) wish.left = wish.right = false;
        if (std::fabs(ex) < kHoldGround) {
            // face it
            if (ex > 0.f && hero["facing"].get<int>() < 0) wish.right = true;
            if (ex < 0.f && hero["facing"].get<int>() > 0) wish.left = true;
        }
        if (!wish.parry && !blowComing && std::fabs(ex) < kStrikeReachX && frame - pilot.lastStrike >= kStrikeInterval) {
            wish.click = true;
            pilot.lastStrike = frame;
        }
    }
    // jump for a planned jump, or when walking makes no progress (a wall the grid missed)
    const bool walking = wish.left || wish.right;
    pilot.stuckFrames = walking && std::fabs(x - pilot.lastX) < kStuckSpeed ? pilot.stuckFrames + 1 : 0;
    pilot.lastX = x;
    // a landed jump lets go of the key, so the next one can be pressed at once
    // (not in the first frames of the press: the take-off has not happened yet)
    if (grounded && pilot.jumpFramesLeft > 0 && pilot.jumpFramesLeft < kJumpHoldFrames - kTakeOffFrames &&
        hero["vy"].get<float>() >= 0.f)
        pilot.jumpFramesLeft = 0;
    if (pilot.jumpFramesLeft > 0) {
        --pilot.jumpFramesLeft;
        wish.jump = true;
    } else if (grounded && !blowComing && (jumpNow || (pilot.stuckFrames >= kStuckFrames && !enemyInWay))) {
        // (not with a blow on its way: in the air there is no parry)
        // a jump the plan did not ask for comes down where it took off
        if (!jumpNow) pilot.airTargetX = x;
        pilot.jumpFramesLeft = kJumpHoldFrames;
        pilot.stuckFrames = 0;
        wish.jump = !pilot.held.jump;  // a fresh press
    }
    return wish;
}

std::vector<Step> ReadRoute(const std::string& path) {
    std::ifstream file(path);
    std::vector<Step> steps;
    for (std::string word; file >> word;) {
        if (word[0] == '#') {
            std::getline(file, word);
            continue;
        }
        if (word == "chest") steps.push_back({Step::Kind::CHEST, 0});
        else if (word == "statue") steps.push_back({Step::Kind::STATUE, 0});
        else steps.push_back({Step::Kind::ROOM, std::atoi(word.c_str())});
    }
    return steps;
}

// Where a run from a statue's save picks the route up: after the statue of
// the save's room that comes after as many chests as the save has abilities.
std::optional<std::size_t> ResumeStep(const std::vector<Step>& route, const std::string& save) {
    const auto field = [&](const std::string& name) {
        const std::size_t at = save.find(name + ' ');
        return at == std::string::npos ? 0 : std::atoi(save.c_str() + at + name.size() + 1);
    };
    const int room = field("roomID");
    const int abilities = field("canDash") + field("canRun") + field("CanCreatePlatform");
    std::optional<std::size_t> resume;
    int chests = 0;
    for (std::size_t i = 0; i < route.size(); ++i) {
        if (route[i].kind == Step::Kind::CHEST) ++chests;
        const bool statueHere = i + 1 < route.size() && route[i + 1].kind == Step::Kind::STATUE;
        if (route[i].kind == Step::Kind::ROOM && route[i].room == room && statueHere && chests <= abilities)
            resume = i + 2;
    }
    return resume;
}

bool PrepareScratch(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::remove_all(folder, error);
    if (!fs::is_directory("Assets")) return false;
    vktest::LinkScratchAssets(folder, "Assets", VK_SOURCE_DIR "/content/settings");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 0;
    std::string scriptPath, tracePath, routePath = kDefaultRoute, savePath;
    unsigned seed = kSeed;
    bool verbose = false;
    int stopRoom = 0;  // end the run a little after the hero first stands in this room
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i], value = argv[i + 1];
        if (arg == "--frames") frames = std::atoi(value.c_str());
        else if (arg == "--script") scriptPath = std::filesystem::absolute(value).string();
        else if (arg == "--trace") tracePath = std::filesystem::absolute(value).string();
        else if (arg == "--route") routePath = value;
        else if (arg == "--from-save") savePath = std::filesystem::absolute(value).string();
        else if (arg == "--seed") seed = static_cast<unsigned>(std::atoi(value.c_str()));
        else if (arg == "--verbose") verbose = value == "1";
        else if (arg == "--stop-in-room") stopRoom = std::atoi(value.c_str());
    }
    if (frames <= 0 || scriptPath.empty()) {
        std::fprintf(stderr,
                     "usage: vk-autopilot --frames N --script OUT.txt [--trace OUT.jsonl] [--route FILE]"
                     " [--from-save PlayerSave.txt] [--seed N] [--stop-in-room R] [--verbose 1]\n");
        return 2;
    }
    Pilot pilot;
    pilot.verbose = verbose;
    pilot.route = ReadRoute(routePath);
    if (pilot.route.size() < 2) {
        std::fprintf(stderr, "vk-autopilot: no route in %s\n", routePath.c_str());
        return 2;
    }
    // a development start from a statue's save (read before the scratch
    // folder, which may hold it, is emptied)
    std::optional<std::string> saveText;
    if (!savePath.empty()) {
        std::ifstream saveFile(savePath);
        if (!saveFile) {
            std::fprintf(stderr, "vk-autopilot: cannot read the save %s\n", savePath.c_str());
            return 2;
        }
        saveText = std::string(std::istreambuf_iterator<char>(saveFile), {});
    }
    // the run plays in its own folder beside the script it writes (so two runs never share one)
    const std::string scratch = (std::filesystem::path(scriptPath).parent_path() / "autopilot-run").string();
    if (!PrepareScratch(scratch)) {
        std::fprintf(stderr, "vk-autopilot: run me from the build folder (no Assets/ here)\n");
        return 2;
    }
    if (saveText) {
        std::ofstream(scratch + "/Assets/Saves/PlayerSave.txt") << *saveText;
        const auto resume = ResumeStep(pilot.route, *saveText);
        if (!resume) {
            std::fprintf(stderr, "vk-autopilot: the save's room is not a statue of the route\n");
            return 2;
        }
        pilot.at = *resume;
        std::fprintf(stderr, "vk-autopilot: from the save, on to step %zu\n", pilot.at);
    }
    std::filesystem::current_path(scratch);
    std::ofstream traceFile;
    if (!tracePath.empty()) traceFile.open(tracePath);

    // the same start as vaelor-sim's
    std::srand(seed);
    core::SetInputSource(core::InputSource::SCRIPTED);
    core::ResetScriptedInput();
    app::AppWindow app;
    app.unthrottled = true;
    app.headless = true;
    app::StartUp(app);
    nlohmann::json last;
    bool finished = false;
    int lastRoom = 0;
    int played = 0;
    for (int frame = 0; frame < frames && app.window && app.window->isOpen(); ++frame) {
        if (frame == kPlayPressFrame) {
            Click(pilot, frame, kPlayButton);
        } else if (!last.is_null()) {
            // the credits' RETURN in window pixels (the runner's window is the design size)
            const sf::Vector2f back = ui::GetCreditsReturnCentre();
            const autopilot::EndingStep end =
                pilot.ending.Step(last, {static_cast<int>(back.x), static_cast<int>(back.y)});
            if (end.done) {
                finished = true;
                std::fprintf(stderr, "vk-autopilot: back at the main menu after the credits: the run is over at frame %d\n",
                             frame);
                break;
            }
            if (end.click) Click(pilot, frame, *end.click);
            Advance(pilot, last);
            Apply(pilot, frame, Decide(pilot, frame, last));
        }
        app::RunFrame(app, kFrameTime);
        last = app::BuildFrameTrace(frame, app);
        if (traceFile) traceFile << last.dump() << '\n';
        played = frame + 1;
        if (last.contains("roomId") && last["roomId"] != lastRoom) {
            lastRoom = last["roomId"];
            std::fprintf(stderr, "vk-autopilot: frame %d in room %d\n", frame, lastRoom);
            if (lastRoom == stopRoom) frames = std::min(frames, frame + kStopAfterFrames);
        }
    }
    app::ShutDown(app);
    std::ofstream out(scriptPath);
    out << "# written by vk-autopilot (tests/support/autopilot); replay: vaelor-sim --script this --frames " << played
        << "\n";
    if (seed != kSeed) out << "0 seed " << seed << "\n";
    out << pilot.script.str();
    if (!finished && stopRoom == 0)
        std::fprintf(stderr, "vk-autopilot: the run did not reach the end in %d frames\n", frames);
    return out ? 0 : 1;
}
