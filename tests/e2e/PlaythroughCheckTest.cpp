// The play-through's checker on small made-up runs: a run with everything a
// finished game shows passes, and each way of falling short (or of cheating)
// is caught and named. The real run is checked by e2e_playthrough.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/playthrough/PlaythroughCheck.hpp"

namespace {

using nlohmann::json;
using vktest::playthrough::Check;
using vktest::playthrough::Summary;

constexpr int kKing = 1;
constexpr int kGoddess = 7;
constexpr int kGameFrames = 600;  // 10 s of play
constexpr float kFloorY = 1000.f;   // px, where the hero stands outside the lift
constexpr float kLiftRise = 300.f;  // px the lift of room 12 carries it up

// A short route in the route file's words.
const char* const kRoute = "# rooms in order\n1 7 chest 9 chest 12 13 statue 14 18 chest 23\n";

// The room of the i-th game frame: 1, 7 (the dash at 100), 9 (the run at
// 200), 12 (a lift ride), 13 (its statue), 14 (the King, a death), 18 (the
// cloud at 400), 23 (the Goddess).
int RoomAt(int i) {
    const int starts[] = {0, 50, 150, 250, 270, 280, 400, 480};
    const int rooms[] = {1, 7, 9, 12, 13, 14, 18, 23};
    int room = rooms[0];
    for (std::size_t k = 0; k < std::size(starts); ++k)
        if (i >= starts[k]) room = rooms[k];
    return room;
}

// A run in the trace's terms: the menu, a game from room 1 that earns the
// dash, the run and the cloud, rides a lift, saves at a statue, takes 20
// coins, dies once, beats the King and the Goddess, then the credits and the
// main menu.
struct Play {
    std::vector<json> frames;
    std::string script = "# a run\n3 mouse move 262 602\n3 mouse down left\n3 mouse up left\n10 key down D\n"
                         "12 key down LShift\n14 key up LShift\n20 key down Space\n30 key down C\n40 key down Q\n"
                         "50 key down E\n60 key down Escape\n70 key down R\n80 key down S\n90 key down A\n";
    std::string save = "////////////////////\nCHECKPOINT DATA :\ncheckpointID 0\nroomID 21\n"
                       "////////////////////\nABILITIES DATA :\ncanDash 1\ncanRun 1\nCanCreatePlatform 1\n"
                       "potionCount 3\nkingDefeated 1\ngoddessDefeated 1\n";

    std::string route = kRoute;

    json& Game(int i) { return frames[static_cast<std::size_t>(1 + i)]; }  // the i-th game frame
    json& Credits() { return frames[static_cast<std::size_t>(1 + kGameFrames)]; }
};

json MenuFrame(int frame, int screen) {
    return {{"frame", frame},
            {"scene", 1},
            {"menuScreen", screen},
            {"flags", {{"isConsoleOpen", false}, {"showHitboxes", false}}},
            {"hero", nullptr},
            {"enemies", json::array()},
            {"creditsStats", nullptr}};
}

Play GoodRun() {
    Play run;
    run.frames.push_back(MenuFrame(0, 0));
    for (int i = 0; i < kGameFrames; ++i) {
        json t = MenuFrame(1 + i, 0);
        t["scene"] = 2;
        t["roomId"] = RoomAt(i);
        t["hero"] = {{"life", 100}, {"x", 500.f}, {"y", kFloorY}};
        t["save"] = {{"canDash", i >= 100 ? 1 : 0}, {"canRun", i >= 200 ? 1 : 0},
                     {"CanCreatePlatform", i >= 400 ? 1 : 0}, {"kingDefeated", i >= 301 ? 1 : 0},
                     {"goddessDefeated", i >= 501 ? 1 : 0}, {"roomID", i >= 275 ? 13 : 1}};
        t["elevators"] = json::array();
        if (RoomAt(i) == 12) {
            // the cabin climbs from frame 255 to 265 with the hero aboard
            const float up = kLiftRise * static_cast<float>(std::clamp(i - 255, 0, 10)) / 10.f;
            t["elevators"].push_back({{"x", 480.f}, {"y", 900.f - up}, {"isMoving", i >= 255 && i < 265}});
            t["hero"]["y"] = kFloorY - up;
        }
        t["money"] = i >= 150 ? (i >= 250 ? 20 : 10) : 0;
        t["respawnPhase"] = i >= 350 && i < 360 ? 1 : 0;
        if (i >= 350 && i < 355) t["hero"]["life"] = 0;
        if (i >= 280 && i < 320) t["enemies"].push_back({{"kind", kKing}, {"life", i >= 300 ? 0 : 30}});
        if (i >= 480 && i < 520) t["enemies"].push_back({{"kind", kGoddess}, {"life", i >= 500 ? 0 : 60}});
        t["enemies"].push_back({{"kind", 3}, {"life", 0}});  // a Trash beaten long ago
        run.frames.push_back(t);
    }
    json credits = MenuFrame(1 + kGameFrames, 3);
    credits["creditsStats"] = {{"playTime", kGameFrames / 60.f}, {"deaths", 1}, {"coinsCollected", 20}};
    run.frames.push_back(credits);
    for (int i = 0; i < 30; ++i) run.frames.push_back(MenuFrame(2 + kGameFrames + i, 0));
    return run;
}

std::vector<std::string> Failures(const Play& run, Summary& summary, vktest::playthrough::Start start = {}) {
    std::ostringstream lines;
    for (const json& t : run.frames) lines << t.dump() << '\n';
    std::istringstream trace(lines.str()), script(run.script), save(run.save), route(run.route);
    return Check(trace, script, save, summary, start, &route);
}

// The same run from room 13's statue with the dash and the run earned.
Play FromRoom13() {
    Play run = GoodRun();
    for (int i = 0; i < kGameFrames; ++i) {
        if (i < 200) {
            run.Game(i)["roomId"] = 13;
            run.Game(i)["save"]["canDash"] = 1;
            run.Game(i)["save"]["canRun"] = 1;
        }
        run.Game(i)["save"]["roomID"] = 13;  // the statue's save it began from
        run.Game(i)["elevators"] = json::array();
    }
    return run;
}

std::string Joined(const std::vector<std::string>& failures) {
    std::string all;
    for (const std::string& f : failures) all += f + "\n";
    return all;
}

TEST(PlaythroughCheck, AFinishedGamePassesAndReportsWhatItShowed) {
    Summary summary;
    const auto failures = Failures(GoodRun(), summary);
    EXPECT_TRUE(failures.empty()) << Joined(failures);
    EXPECT_EQ(summary.kingDown, 1 + 300);
    EXPECT_EQ(summary.goddessDown, 1 + 500);
    EXPECT_EQ(summary.creditsFrame, 1 + kGameFrames);
    EXPECT_EQ(summary.credits["deaths"], 1);
}

TEST(PlaythroughCheck, ALaterStartIsHeldToItsRoomAndAbilities) {
    const vktest::playthrough::Start room13{13, 2};
    Summary summary;
    auto failures = Failures(FromRoom13(), summary, room13);
    EXPECT_TRUE(failures.empty()) << Joined(failures);
    // a new game is not the start it names, nor is the later start a new game
    failures = Failures(GoodRun(), summary, room13);
    EXPECT_NE(Joined(failures).find("did not begin in room 13 with the first 2 abilities"), std::string::npos)
        << Joined(failures);
    failures = Failures(FromRoom13(), summary);
    EXPECT_NE(Joined(failures).find("did not begin as a new game"), std::string::npos) << Joined(failures);
    EXPECT_NE(Joined(failures).find("the abilities came as [ cloud ], not [ dash run cloud ]"), std::string::npos)
        << Joined(failures);
}

struct Shortfall {
    const char* name;
    std::function<void(Play&)> spoil;
    const char* expected;  // a piece of the failure it must report
};

void PrintTo(const Shortfall& shortfall, std::ostream* out) { *out << shortfall.name; }

class PlaythroughCheckCatches : public ::testing::TestWithParam<Shortfall> {};

TEST_P(PlaythroughCheckCatches, TheShortfall) {
    Play run = GoodRun();
    GetParam().spoil(run);
    Summary summary;
    const auto failures = Failures(run, summary);
    EXPECT_NE(Joined(failures).find(GetParam().expected), std::string::npos)
        << "expected \"" << GetParam().expected << "\" among:\n"
        << Joined(failures);
}

const Shortfall kShortfalls[] = {
    {"StartsFromASave",
     [](Play& r) {
         for (int i = 0; i < 100; ++i) {
             r.Game(i)["roomId"] = 13;
             r.Game(i)["save"]["canDash"] = 1;
         }
     },
     "did not begin as a new game"},
    {"CloudBeforeRun",
     [](Play& r) {
         for (int i = 150; i < kGameFrames; ++i) r.Game(i)["save"]["CanCreatePlatform"] = 1;
     },
     "the abilities came as [ dash cloud run ], not [ dash run cloud ]"},
    {"LosesTheDash", [](Play& r) { r.Game(450)["save"]["canDash"] = 0; }, "the dash was lost at frame 451"},
    {"KingFallsWithTheHero",
     [](Play& r) {
         for (int i = 300; i < 320; ++i) r.Game(i)["hero"]["life"] = 0;
     },
     "the King's life never reached 0 while the hero lived"},
    {"GoddessNeverFalls",
     [](Play& r) {
         for (int i = 500; i < 520; ++i) r.Game(i)["enemies"][0]["life"] = 1;
     },
     "the Goddess's life never reached 0"},
    {"GoddessBeforeKing",
     [](Play& r) {
         for (int i = 280; i < 320; ++i) r.Game(i)["enemies"][0]["kind"] = kGoddess;
         for (int i = 480; i < 520; ++i) r.Game(i)["enemies"][0]["kind"] = kKing;
     },
     "the Goddess fell before the King"},
    {"NoCredits", [](Play& r) { r.Credits()["creditsStats"] = nullptr; }, "the ending's credits never showed"},
    {"CreditsMiscountDeaths", [](Play& r) { r.Credits()["creditsStats"]["deaths"] = 0; },
     "the credits show 0 deaths, the trace 1 respawns"},
    {"CreditsMiscountCoins", [](Play& r) { r.Credits()["creditsStats"]["coinsCollected"] = 30; },
     "30 coins collected, the purse took in 20"},
    {"CreditsMiscountTime", [](Play& r) { r.Credits()["creditsStats"]["playTime"] = 25.f; }, "s of play"},
    {"StaysOnTheCredits",
     [](Play& r) {
         for (std::size_t i = 2 + kGameFrames; i < r.frames.size(); ++i) r.frames[i]["menuScreen"] = 3;
     },
     "RETURN never led from the credits back to the main menu"},
    {"TestKeyInTheScript", [](Play& r) { r.script += "95 key down Numpad1\n"; },
     "script line 16 is not a shipped control: 95 key down Numpad1"},
    {"RightButtonInTheScript", [](Play& r) { r.script += "95 mouse down right\n"; }, "not a shipped control"},
    {"ConsoleOpens", [](Play& r) { r.Game(42)["flags"]["isConsoleOpen"] = true; }, "the console opened at frame 43"},
    {"DebugViewShown", [](Play& r) { r.Game(42)["flags"]["showHitboxes"] = true; }, "the debug view opened"},
    {"SaveWithoutTheGoddess",
     [](Play& r) { r.save.replace(r.save.find("goddessDefeated 1"), 17, "goddessDefeated 0"); },
     "the save at the end has goddessDefeated 0"},
    {"NoSave", [](Play& r) { r.save.clear(); }, "the run left no save"},
    {"SkipsARoom",
     [](Play& r) {
         for (int i = 150; i < 250; ++i) r.Game(i)["roomId"] = 8;
     },
     "the run left the route: no room 9 after chest 7"},
    {"OpensAChestElsewhere",
     [](Play& r) {
         for (int i = 200; i < 250; ++i) r.Game(i)["save"]["canRun"] = 0;  // the run comes in room 12
     },
     "no chest 9 after room 9"},
    {"NeverSavesAtTheStatue",
     [](Play& r) {
         for (int i = 275; i < kGameFrames; ++i) r.Game(i)["save"]["roomID"] = 1;
     },
     "no statue 13 after room 13"},
    {"NeverRidesTheLift",
     [](Play& r) {
         for (int i = 250; i < 270; ++i) r.Game(i)["elevators"][0]["isMoving"] = false;
     },
     "the hero never rode an elevator"},
    {"LiftRisesWithoutTheHero",
     [](Play& r) {
         for (int i = 250; i < 270; ++i) r.Game(i)["hero"]["y"] = kFloorY;
     },
     "the hero never rode an elevator"},
};

INSTANTIATE_TEST_SUITE_P(Runs, PlaythroughCheckCatches, ::testing::ValuesIn(kShortfalls),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
