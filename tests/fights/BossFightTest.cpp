// Both boss fights played by the scripted fighter in the running game, from
// the arena door, without god mode: the hero walks in from room 13's statue
// to meet the King, and stands at the door of the Goddess's arena (its room
// has no statue: the save of room 23 puts the hero at the door's arrival).
// A fighter reacting in 0.25 s wins most of the King's fights and half of the
// Goddess's at least; one that only walks in and swings loses to both bosses:
// the fights are fair, not trivial.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "../support/GameSession.hpp"
#include "../support/ScratchAssets.hpp"
#include "../support/fighter/Fighter.hpp"
#include "app/App.hpp"
#include "player/Player.hpp"
#include "ui/MainMenu.hpp"
#include "world/Room.hpp"
#include "world/RoomSwitch.hpp"

namespace {

using vktest::GameSession;
using vktest::ScratchAssets;

constexpr int kKingStatueRoom = 13;
constexpr int kKingRoom = 14;
constexpr int kGoddessRoom = 23;
constexpr int kFightFrames = 60 * 150;   // a fight not over in 150 s counts as lost
constexpr int kWalkInFrames = 60 * 20;   // from the statue to the arena, at most

enum class Boss { KING, GODDESS };
enum class Outcome { WON, LOST, UNFINISHED };

std::string SaveText(int room)
{
    return "////////////////////\nCHECKPOINT DATA :\ncheckpointID 0\nroomID " + std::to_string(room) +
           "\n////////////////////\nABILITIES DATA :\ncanDash 1\ncanRun 1\nCanCreatePlatform 1\npotionCount 3\n";
}

struct FightResult {
    Outcome outcome = Outcome::UNFINISHED;
    int seconds = 0;
    int bossLife = 0;
    int heroLife = 0;
    int hitsTaken[8] = {};  // by the boss's state when the hero lost life
    int parries = 0;
    bool defeatSaved = false;  // a won fight: the save says the boss is beaten
};

// One fight from a fresh game: seeded, scripted, with its own scratch save.
FightResult Fight(Boss boss, unsigned seed, vktest::fighter::FighterSettings settings)
{
    ScratchAssets scratch;
    ScratchAssets::WriteFile("Assets/Saves/PlayerSave.txt",
                             SaveText(boss == Boss::KING ? kKingStatueRoom : kGoddessRoom));
    std::srand(seed);
    FightResult result;
    GameSession game;
    game.Move(ui::GetMenuButtonCentre(static_cast<int>(ui::MainMenuButton::PLAY)));
    game.Press();
    game.Release();
    game.Frame();
    if (app::GetSceneState() != app::SceneState::GAME || !world::room) {
        ADD_FAILURE() << "the game did not start";
        return result;
    }
    if (boss == Boss::KING) {
        // walk right from the statue through the door into the arena
        game.Key(sf::Keyboard::D, true);
        for (int i = 0; i < kWalkInFrames && world::room->roomId != kKingRoom; ++i)
            game.Frame();
        game.Key(sf::Keyboard::D, false);
        if (world::room->roomId != kKingRoom) {
            ADD_FAILURE() << "the hero never reached the King's arena";
            return result;
        }
    } else if (world::room->doorSpawns.empty()) {
        ADD_FAILURE() << "the Goddess's arena has no door to arrive at";
        return result;
    } else {
        // her room has no statue: the game starts the hero at its door
        player::GetPlayer().sprite.setPosition(world::room->doorSpawns.front().position);
    }

    vktest::fighter::Fighter fighter(settings);
    vktest::fighter::Controls controls;
    int lastLife = player::GetPlayer().life;
    bool lastParried = false;
    for (int frame = 0; frame < kFightFrames; ++frame) {
        const vktest::fighter::Observation o = vktest::fighter::Observe();
        if (o.heroLife < lastLife && o.bossState >= 0 && o.bossState < 8)
            ++result.hitsTaken[o.bossState];
        lastLife = o.heroLife;
        const bool parried = player::GetPlayer().body.parrySucceeded;
        result.parries += parried && !lastParried ? 1 : 0;
        lastParried = parried;
        if (o.bossPresent && o.bossDead) {
            result.outcome = Outcome::WON;
        } else if (o.heroPresent && o.heroState == static_cast<int>(player::PlayerState::DEAD)) {
            result.outcome = Outcome::LOST;
        }
        result.seconds = frame / 60;
        result.bossLife = o.bossLife;
        result.heroLife = o.heroLife;
        if (result.outcome != Outcome::UNFINISHED)
            break;
        controls.Apply(game, fighter.Decide(o));
        game.Frame();
    }
    if (result.outcome == Outcome::WON) {
        // the frame she or he falls, the save learns it
        game.Frame();
        const std::string save = ScratchAssets::ReadFile("Assets/Saves/PlayerSave.txt");
        result.defeatSaved =
            save.find(boss == Boss::KING ? "kingDefeated 1\n" : "goddessDefeated 1\n") != std::string::npos;
    }
    return result;
}

const char* Name(Outcome outcome)
{
    switch (outcome) {
    case Outcome::WON: return "won";
    case Outcome::LOST: return "lost";
    default: return "unfinished";
    }
}

// Plays `runs` seeded fights and returns the number won; prints each.
int Wins(Boss boss, int runs, vktest::fighter::FighterSettings settings)
{
    int wins = 0;
    for (int run = 0; run < runs; ++run) {
        const unsigned seed = 11u + 7u * static_cast<unsigned>(run);
        const FightResult r = Fight(boss, seed, settings);
        std::printf("%s seed %u reaction %.2f s%s: %s after %d s (boss life %d, hero life %d); "
                    "hurt in boss states 0-5: %d %d %d %d %d %d; parries %d\n",
                    boss == Boss::KING ? "King" : "Goddess", seed, settings.reactionDelay,
                    settings.reacts ? "" : " (no reactions)", Name(r.outcome), r.seconds, r.bossLife, r.heroLife,
                    r.hitsTaken[0], r.hitsTaken[1], r.hitsTaken[2], r.hitsTaken[3], r.hitsTaken[4], r.hitsTaken[5],
                    r.parries);
        std::fflush(stdout);
        wins += r.outcome == Outcome::WON ? 1 : 0;
        EXPECT_EQ(r.defeatSaved, r.outcome == Outcome::WON) << "seed " << seed;
    }
    return wins;
}

constexpr int kSeededRuns = 4;

TEST(BossFights, AFighterReactingInAQuarterSecondBeatsTheKingThreeTimesInFour)
{
    EXPECT_GE(Wins(Boss::KING, kSeededRuns, {0.25f, true}), 3);
}

TEST(BossFights, AFighterReactingInAQuarterSecondBeatsTheGoddessTwiceInFour)
{
    EXPECT_GE(Wins(Boss::GODDESS, kSeededRuns, {0.25f, true}), 2);
}

TEST(BossFights, WalkingInAndSwingingLosesToBothBosses)
{
    EXPECT_EQ(Wins(Boss::KING, 2, {0.25f, false}), 0);
    EXPECT_EQ(Wins(Boss::GODDESS, 2, {0.25f, false}), 0);
}

}  // namespace
