#pragma once
// Whether a replayed play-through finished the game honestly, judged from
// its trace (one JSON line per frame, as vaelor-sim --trace writes it), the
// script it replayed and the save it left:
//   - it began as a new game (room 1, no ability) and pressed only the
//     shipped key bindings and the left mouse button (no console, no test
//     keys, no debug view);
//   - it went the critical path (the autopilot's route file: the rooms in
//     order, a save at each statue named, each chest opened in its room)
//     and rode an elevator with the hero aboard;
//   - the abilities came in the order dash, run, cloud, and none was lost;
//   - the King's and then the Goddess's life reached 0 while the hero lived
//     (on the first frame either shows 0);
//   - the ending's credits showed the run's statistics, and they agree with
//     the trace: the deaths are the respawns seen, the play time the game
//     frames played, the coins what the purse took in;
//   - RETURN led back to the main menu, where the run ends;
//   - the save on disk holds the abilities and both bosses defeated.
// Header-only: the checker tool (CheckMain.cpp) and its test include it.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vktest::playthrough {

inline constexpr int kMenuScene = 1;          // app::SceneState::MENU
inline constexpr int kGameScene = 2;          // app::SceneState::GAME
inline constexpr int kMainScreen = 0;         // app::MenuScreen::MAIN
inline constexpr int kCreditsScreen = 3;      // app::MenuScreen::CREDITS
inline constexpr int kKingKind = 1;           // enemies::EnemyKind::KING
inline constexpr int kGoddessKind = 7;        // enemies::EnemyKind::GODDESS
inline constexpr int kFirstRoom = 1;
inline constexpr float kFrameTime = 1.f / 60.f;  // s, the runner's fixed frame
inline constexpr float kPlayTimeSlack = 1.f;     // s between the shown play time and the game frames counted
inline constexpr float kRideRise = 200.f;        // px a ride must carry the hero (two tiles)
inline constexpr float kRideSlack = 48.f;        // px the hero may drift from the cabin's travel during it

// The shipped bindings (content/settings: A D S Space Q LShift E R C) and
// Escape, which closes the statue's menu; the mouse only moves and presses
// its left button (attacks, menu buttons).
inline const std::set<std::string>& AllowedKeys() {
    static const std::set<std::string> keys = {"A", "D", "S", "Space", "Q", "LShift", "E", "R", "C", "Escape"};
    return keys;
}

// Where the run begins: a new game (room 1, nothing earned), or, for a
// check of the later rooms only, a statue's save in `room` with the first
// `abilities` of dash, run, cloud already earned.
struct Start {
    int room = kFirstRoom;
    int abilities = 0;
};

// The way a route file names: "N" enter room N, "statue" save at the
// current room's statue, "chest" open its chest; '#' comments to the end of
// the line. As events: "room N", "statue N", "chest N". A later start drops
// the steps up to its own room's statue.
inline std::vector<std::string> RouteEvents(std::istream& route, const Start& start) {
    std::vector<std::string> events;
    int room = 0;
    for (std::string word; route >> word;) {
        if (word[0] == '#') {
            std::getline(route, word);
            continue;
        }
        if (word == "statue" || word == "chest") {
            events.push_back(word + " " + std::to_string(room));
            if (word == "statue" && room == start.room && start.room != kFirstRoom) events.clear();
            continue;
        }
        room = std::atoi(word.c_str());
        events.push_back("room " + word);
    }
    return events;
}

// What the run showed, for the report.
struct Summary {
    int frames = 0;
    int kingDown = -1;     // first frame the King's life was 0 with the hero alive
    int goddessDown = -1;
    int creditsFrame = -1;
    nlohmann::json credits;  // the credits' statistics
};

// Every way the run falls short, one line each; empty: the run finishes the game.
inline std::vector<std::string> Check(std::istream& trace, std::istream& script, std::istream& save,
                                      Summary& summary, Start start = {}, std::istream* route = nullptr) {
    const std::vector<std::string> order = {"dash", "run", "cloud"};
    const int held = std::clamp(start.abilities, 0, static_cast<int>(order.size()));
    std::vector<std::string> failures;
    const auto fail = [&](const std::string& what) { failures.push_back(what); };

    // the inputs of the script
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string frame, what, how, name;
        words >> frame >> what >> how >> name;
        const bool allowed = (what == "key" && AllowedKeys().count(name) != 0) ||
                             (what == "mouse" && how == "move") || (what == "mouse" && name == "left");
        if (!allowed) fail("script line " + std::to_string(number) + " is not a shipped control: " + line);
    }

    bool sawGame = false, startedNew = false, kingWasDown = false, goddessWasDown = false;
    int dash = 0, run = 0, cloud = 0;
    std::vector<std::string> gained;  // the abilities in the order they came
    int respawns = 0, lastRespawnPhase = 0, gameFrames = 0, lastMoney = 0, menuAfterCredits = -1;
    long purseTakings = 0;
    std::vector<std::string> events;  // what the run did, in the route's terms
    int room = 0, savedRoom = 0;
    bool riding = false, rode = false;
    float rideHeroY = 0.f, rideCabinY = 0.f, rideDrift = 0.f;
    nlohmann::json last;
    while (std::getline(trace, line)) {
        const nlohmann::json t = nlohmann::json::parse(line, nullptr, false);
        if (t.is_discarded()) {
            fail("a trace line is not JSON: " + line.substr(0, 80));
            break;
        }
        ++summary.frames;
        const int frame = t["frame"];
        const std::string at = " at frame " + std::to_string(frame);
        if (t["flags"]["isConsoleOpen"].get<bool>()) fail("the console opened" + at);
        if (t["flags"]["showHitboxes"].get<bool>()) fail("the debug view opened" + at);
        if (t["scene"] == kGameScene && t["hero"].is_object()) {
            ++gameFrames;
            const nlohmann::json& saved = t["save"];
            if (!sawGame) {
                sawGame = true;
                startedNew = t["roomId"] == start.room && (saved["canDash"] != 0) == (held >= 1) &&
                             (saved["canRun"] != 0) == (held >= 2) && (saved["CanCreatePlatform"] != 0) == (held >= 3) &&
                             saved["kingDefeated"] == 0 && saved["goddessDefeated"] == 0;
                // what the first frame holds was not earned in this run
                dash = saved["canDash"] != 0 ? 1 : 0;
                run = saved["canRun"] != 0 ? 1 : 0;
                cloud = saved["CanCreatePlatform"] != 0 ? 1 : 0;
                lastMoney = t["money"];
                savedRoom = saved.value("roomID", 0);
            }
            if (t["roomId"] != room) {
                room = t["roomId"];
                events.push_back("room " + std::to_string(room));
            }
            if (saved.value("roomID", 0) != savedRoom) {
                savedRoom = saved.value("roomID", 0);
                if (savedRoom == room) events.push_back("statue " + std::to_string(room));
            }
            const auto gain = [&](int& had, const nlohmann::json& now, const char* name) {
                const int value = now.get<int>() != 0 ? 1 : 0;
                if (value && !had) {
                    gained.push_back(name);
                    events.push_back("chest " + std::to_string(room));
                }
                if (had && !value) fail(std::string("the ") + name + " was lost" + at);
                had = value;
            };
            gain(dash, saved["canDash"], "dash");
            gain(run, saved["canRun"], "run");
            gain(cloud, saved["CanCreatePlatform"], "cloud");
            // the frame a boss's life drops to 0 must find the hero alive
            // (a blow that kills both is no victory)
            const bool heroLives = t["hero"]["life"].get<int>() > 0;
            for (const nlohmann::json& enemy : t["enemies"]) {
                const bool king = enemy["kind"] == kKingKind;
                if (!king && enemy["kind"] != kGoddessKind) continue;
                bool& wasDown = king ? kingWasDown : goddessWasDown;
                int& down = king ? summary.kingDown : summary.goddessDown;
                const bool isDown = enemy["life"].get<int>() <= 0;
                if (isDown && !wasDown && heroLives && down < 0) down = frame;
                wasDown = isDown;
            }
            // a ride: a cabin on the move carries the hero with it
            bool moving = false;
            float cabinY = 0.f;
            for (const nlohmann::json& lift : t.value("elevators", nlohmann::json::array()))
                if (lift["isMoving"].get<bool>()) {
                    moving = true;
                    cabinY = lift["y"];
                }
            const float heroY = t["hero"].value("y", 0.f);
            if (moving && !riding) {
                rideHeroY = heroY;
                rideCabinY = cabinY;
                rideDrift = 0.f;
            }
            if (moving) {
                const float heroTravel = heroY - rideHeroY, cabinTravel = cabinY - rideCabinY;
                rideDrift = std::max(rideDrift, std::fabs(heroTravel - cabinTravel));
                if (std::fabs(heroTravel) >= kRideRise && rideDrift <= kRideSlack) rode = true;
            }
            riding = moving;
            const int phase = t.value("respawnPhase", 0);
            if (phase != 0 && lastRespawnPhase == 0) ++respawns;
            lastRespawnPhase = phase;
            const int money = t["money"];
            if (money > lastMoney) purseTakings += money - lastMoney;
            lastMoney = money;
        }
        if (t["scene"] == kMenuScene && t["menuScreen"] == kCreditsScreen && !t["creditsStats"].is_null() &&
            summary.creditsFrame < 0) {
            summary.creditsFrame = frame;
            summary.credits = t["creditsStats"];
        }
        if (summary.creditsFrame >= 0 && t["scene"] == kMenuScene && t["menuScreen"] == kMainScreen &&
            menuAfterCredits < 0)
            menuAfterCredits = frame;
        last = t;
    }

    if (!sawGame) fail("the game never started");
    else if (!startedNew && start.room == kFirstRoom && held == 0)
        fail("the run did not begin as a new game in room 1 without abilities");
    else if (!startedNew)
        fail("the run did not begin in room " + std::to_string(start.room) + " with the first " +
             std::to_string(held) + " abilities and no boss beaten");
    const std::vector<std::string> expected(order.begin() + held, order.end());
    if (gained != expected) {
        std::string got, want;
        for (const std::string& name : gained) got += " " + name;
        for (const std::string& name : expected) want += " " + name;
        fail("the abilities came as [" + got + " ], not [" + want + " ]");
    }
    if (route != nullptr) {
        // the route's events in order, others in between allowed
        const std::vector<std::string> expected = RouteEvents(*route, start);
        std::size_t matched = 0;
        for (const std::string& event : events)
            if (matched < expected.size() && event == expected[matched]) ++matched;
        if (expected.empty()) fail("the route names no steps");
        else if (matched < expected.size())
            fail("the run left the route: no " + expected[matched] +
                 (matched > 0 ? " after " + expected[matched - 1] : std::string(" at the start")));
    }
    if (start.room == kFirstRoom && !rode) fail("the hero never rode an elevator");
    if (summary.kingDown < 0) fail("the King's life never reached 0 while the hero lived");
    if (summary.goddessDown < 0) fail("the Goddess's life never reached 0 while the hero lived");
    if (summary.kingDown >= 0 && summary.goddessDown >= 0 && summary.goddessDown < summary.kingDown)
        fail("the Goddess fell before the King");
    if (summary.creditsFrame < 0) {
        fail("the ending's credits never showed");
    } else {
        if (summary.goddessDown < 0 || summary.creditsFrame < summary.goddessDown)
            fail("the credits came before the Goddess fell");
        const int deaths = summary.credits["deaths"];
        const float playTime = summary.credits["playTime"];
        const int coins = summary.credits["coinsCollected"];
        if (deaths != respawns)
            fail("the credits show " + std::to_string(deaths) + " deaths, the trace " + std::to_string(respawns) +
                 " respawns");
        const float played = static_cast<float>(gameFrames) * kFrameTime;
        if (std::fabs(playTime - played) > kPlayTimeSlack)
            fail("the credits show " + std::to_string(playTime) + " s of play, the trace " +
                 std::to_string(played) + " s of game frames");
        if (coins != purseTakings)
            fail("the credits show " + std::to_string(coins) + " coins collected, the purse took in " +
                 std::to_string(purseTakings));
    }
    if (menuAfterCredits < 0) fail("RETURN never led from the credits back to the main menu");
    if (last.is_null() || last["scene"] != kMenuScene || last["menuScreen"] != kMainScreen)
        fail("the run does not end on the main menu");

    // the save the run left: "key value" lines among its section headers
    std::map<std::string, int> values;
    bool anySave = false;
    while (std::getline(save, line)) {
        std::istringstream words(line);
        std::string key;
        int value = 0;
        if (words >> key >> value) {
            values[key] = value;
            anySave = true;
        }
    }
    if (!anySave) fail("the run left no save");
    else
        for (const char* key : {"canDash", "canRun", "CanCreatePlatform", "kingDefeated", "goddessDefeated"})
            if (values[key] != 1)
                fail(std::string("the save at the end has ") + key + " " + std::to_string(values[key]));
    return failures;
}

}  // namespace vktest::playthrough
