// vk-autopilot: plays a new game through the real game and the input layer,
// deciding each frame's inputs from the game's own state, and writes the
// inputs it chose as a vaelor-sim script (so `vaelor-sim --script` replays the
// run frame for frame).
//
// What it knows: the route (tests/support/autopilot/Route.txt, the rooms of
// the critical path in order), each room's transition doors, the hero and the
// enemies as the frame trace reports them. What it does in a room: walks
// toward the door that leads to the next room of the route, jumps when a wall
// or a ledge stops it, and strikes an enemy that stands in its way.
//
// It does not finish the game yet. As it stands it crosses room 1 (the pond,
// the Trash) into room 2 and sometimes room 3, and then loses its fights: it
// strikes what stands in its way but neither parries nor dodges. Rooms that
// need the elevator, the abilities, the chests, the statues or a boss fight
// are beyond this policy; a scripted boss fighter would plug in at Decide.
//
// Usage, from the build folder (the run plays in a scratch Assets/ copy):
//   xvfb-run -a ./vk-autopilot --frames N --script OUT.txt [--trace OUT.jsonl] [--route FILE]
#include "app/App.hpp"
#include "app/Sim.hpp"
#include "app/Trace.hpp"
#include "core/Input.hpp"
#include "world/Room.hpp"

#include <SFML/Window/Event.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
constexpr int kJumpHoldFrames = 14;                       // a near-full jump
constexpr int kStuckFrames = 6;                           // no progress this long: jump
constexpr float kStuckSpeed = 0.5f;                       // px per frame
constexpr float kStrikeReachX = 260.f;                    // px, an enemy this close ahead is struck
constexpr float kStrikeReachY = 200.f;
constexpr int kStrikeInterval = 18;                       // frames between clicks
constexpr float kHoldGround = 170.f;      // px: this close to a living enemy ahead, stand and strike
constexpr int kHealBelowLife = 45;
constexpr int kHealInterval = 90;         // frames between potions
constexpr int kEnemyDeadState = 3;                        // the shared DEAD state of the trace
constexpr float kHazardLookFrom = 10.f;   // px ahead of the feet where a pond or spikes count
constexpr float kHazardLookTo = 110.f;
constexpr float kGapProbe = 110.f;        // px ahead: no floor there is a ledge to jump
constexpr float kGapDepth = 20.f;         // px below the feet
constexpr float kDropDoorReach = 400.f;   // px: near a door below, holes are the way
constexpr const char* kDefaultRoute = VK_SOURCE_DIR "/tests/support/autopilot/Route.txt";

// The inputs held at the end of a frame, as the pilot wants them.
struct Wish {
    bool left = false;
    bool right = false;
    bool jump = false;
    bool click = false;  // one press and release this frame
    bool heal = false;   // one tap of the potion key this frame
};

struct Pilot {
    std::vector<int> route;
    Wish held;                 // what the game was last told
    int jumpFramesLeft = 0;
    int stuckFrames = 0;
    int lastStrike = -kStrikeInterval;
    int lastHeal = -kHealInterval;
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
    if (wish.click) Click(pilot, frame, kPlayButton);
    if (wish.heal) {
        Key(pilot, frame, sf::Keyboard::R, true);
        Key(pilot, frame, sf::Keyboard::R, false);
    }
    pilot.held = wish;
    pilot.held.click = false;
    pilot.held.heal = false;
}

std::optional<int> NextRoom(const Pilot& pilot, int room) {
    for (std::size_t i = 0; i + 1 < pilot.route.size(); ++i)
        if (pilot.route[i] == room) return pilot.route[i + 1];
    return std::nullopt;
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

bool HazardAhead(float x, float y, float dir) {
    if (!world::room) return false;
    const float from = x + dir * kHazardLookFrom, to = x + dir * kHazardLookTo;
    const sf::FloatRect look{std::min(from, to), y - kGapDepth, std::fabs(to - from), 3.f * kGapDepth};
    for (const world::Trigger& trigger : world::room->triggers)
        if (trigger.name == "DeathZone" && trigger.shape.getGlobalBounds().intersects(look)) return true;
    return false;
}

bool FloorAt(float x, float y) {
    if (!world::room) return true;
    for (const world::CollisionBox& box : world::room->collisions)
        if (box.shape.getGlobalBounds().contains(x, y)) return true;
    return false;
}

Wish Decide(Pilot& pilot, int frame, const nlohmann::json& trace) {
    Wish wish;
    if (trace["scene"] != 2 || !trace["hero"].is_object()) return wish;
    const nlohmann::json& hero = trace["hero"];
    if (!hero["controlEnabled"].get<bool>()) return wish;
    const float x = hero["x"], y = hero["y"], vx = hero["vx"];
    const auto next = NextRoom(pilot, trace["roomId"]);
    const auto door = next ? DoorTo(*next) : std::nullopt;
    if (!door) return wish;
    // walk toward the door
    const float dx = door->x - x;
    if (std::fabs(dx) > kArrivedDistance) {
        wish.right = dx > 0.f;
        wish.left = dx < 0.f;
    }
    // a potion when life runs low
    if (hero["life"].get<int>() < kHealBelowLife && hero["potions"].get<int>() > 0 &&
        frame - pilot.lastHeal >= kHealInterval) {
        wish.heal = true;
        pilot.lastHeal = frame;
    }
    // strike an enemy in the way, standing when it is close
    for (const nlohmann::json& enemy : trace["enemies"]) {
        if (enemy["state"] == kEnemyDeadState || enemy["life"].get<int>() <= 0) continue;
        const float ex = enemy["x"].get<float>() - x, ey = enemy["y"].get<float>() - y;
        const bool ahead = (ex > 0.f) == (dx > 0.f);
        if (!ahead || std::fabs(ey) >= kStrikeReachY) continue;
        if (std::fabs(ex) < kHoldGround) wish.left = wish.right = false;
        if (std::fabs(ex) < kStrikeReachX && frame - pilot.lastStrike >= kStrikeInterval) {
            wish.click = true;
            pilot.lastStrike = frame;
        }
    }
    // jump when walking makes no progress (a wall, a step, a ledge)
    const bool walking = wish.left || wish.right;
    pilot.stuckFrames = walking && std::fabs(vx) < kStuckSpeed ? pilot.stuckFrames + 1 : 0;
    const bool grounded = hero["contacts"][0].get<bool>();
    if (pilot.jumpFramesLeft > 0) {
        --pilot.jumpFramesLeft;
        wish.jump = true;
    } else if (const float dir = dx > 0.f ? 1.f : -1.f;
               grounded && walking &&
               (pilot.stuckFrames >= kStuckFrames || HazardAhead(x, y, dir) ||
                (!FloorAt(x + dir * kGapProbe, y + kGapDepth) &&
                 !(door->y > y && std::fabs(dx) < kDropDoorReach)))) {
        pilot.jumpFramesLeft = kJumpHoldFrames;
        pilot.stuckFrames = 0;
        wish.jump = !pilot.held.jump;  // a fresh press
    }
    return wish;
}

std::vector<int> ReadRoute(const std::string& path) {
    std::ifstream file(path);
    std::vector<int> rooms;
    for (std::string word; file >> word;) {
        if (word[0] == '#') {
            std::getline(file, word);
            continue;
        }
        rooms.push_back(std::atoi(word.c_str()));
    }
    return rooms;
}

bool PrepareScratch(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::remove_all(folder, error);
    fs::create_directories(fs::path(folder) / "Assets/Saves/Elevator");
    fs::create_directories(fs::path(folder) / "Assets/Settings");
    if (!fs::is_directory("Assets")) return false;
    for (const auto& entry : fs::directory_iterator("Assets")) {
        const std::string name = entry.path().filename().string();
        if (name == "Saves" || name == "Settings" || !entry.is_directory()) continue;
        fs::create_directory_symlink(fs::absolute(entry.path()), fs::path(folder) / "Assets" / name);
    }
    for (const auto& entry : fs::directory_iterator(VK_SOURCE_DIR "/content/settings"))
        fs::copy_file(entry.path(), fs::path(folder) / "Assets/Settings" / entry.path().filename());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 0;
    std::string scriptPath, tracePath, routePath = kDefaultRoute;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i], value = argv[i + 1];
        if (arg == "--frames") frames = std::atoi(value.c_str());
        else if (arg == "--script") scriptPath = std::filesystem::absolute(value).string();
        else if (arg == "--trace") tracePath = std::filesystem::absolute(value).string();
        else if (arg == "--route") routePath = value;
    }
    if (frames <= 0 || scriptPath.empty()) {
        std::fprintf(stderr, "usage: vk-autopilot --frames N --script OUT.txt [--trace OUT.jsonl] [--route FILE]\n");
        return 2;
    }
    Pilot pilot;
    pilot.route = ReadRoute(routePath);
    if (pilot.route.size() < 2) {
        std::fprintf(stderr, "vk-autopilot: no route in %s\n", routePath.c_str());
        return 2;
    }
    if (!PrepareScratch("autopilot-run")) {
        std::fprintf(stderr, "vk-autopilot: run me from the build folder (no Assets/ here)\n");
        return 2;
    }
    std::filesystem::current_path("autopilot-run");
    std::ofstream traceFile;
    if (!tracePath.empty()) traceFile.open(tracePath);

    // the same start as vaelor-sim's
    std::srand(kSeed);
    core::SetInputSource(core::InputSource::SCRIPTED);
    core::ResetScriptedInput();
    app::AppWindow app;
    app.unthrottled = true;
    app.headless = true;
    app::StartUp(app);
    pilot.script << "# written by vk-autopilot (tests/support/autopilot); replay: vaelor-sim --script this --frames "
                 << frames << "\n";
    nlohmann::json last;
    int lastRoom = 0;
    for (int frame = 0; frame < frames && app.window && app.window->isOpen(); ++frame) {
        if (frame == kPlayPressFrame) {
            Click(pilot, frame, kPlayButton);
        } else if (!last.is_null()) {
            Apply(pilot, frame, Decide(pilot, frame, last));
        }
        app::RunFrame(app, kFrameTime);
        last = app::BuildFrameTrace(frame, app);
        if (traceFile) traceFile << last.dump() << '\n';
        if (last.contains("roomId") && last["roomId"] != lastRoom) {
            lastRoom = last["roomId"];
            std::fprintf(stderr, "vk-autopilot: frame %d room %d\n", frame, lastRoom);
        }
    }
    app::ShutDown(app);
    std::ofstream out(scriptPath);
    out << pilot.script.str();
    return out ? 0 : 1;
}
