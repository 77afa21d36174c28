// The autopilot's reading of the enemies' blows, against the real enemies of
// room 8: a hero that stands and parries when ReadBlows says so takes every
// strike of a Trash and of a Nomad on its parry, and one that stands without
// parrying is hurt by the same enemy (so the enemy did strike at it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>

#include "../support/GameSession.hpp"
#include "../support/ScratchAssets.hpp"
#include "../support/autopilot/Combat.hpp"
#include "app/App.hpp"
#include "enemies/FlyingKnight.hpp"
#include "enemies/Frog.hpp"
#include "enemies/Nomad.hpp"
#include "enemies/Slime.hpp"
#include "enemies/Trash.hpp"
#include "player/Player.hpp"
#include "player/Save.hpp"
#include "world/Room.hpp"

namespace {

constexpr int kRoom = 8;                 // the root tunnel: a Nomad and a Trash on one floor
constexpr int kFightFrames = 1200;       // 20 s: several strikes of either
constexpr float kStandOff = 160.f;       // px left of the enemy, inside its reach
constexpr int kSettleFrames = 120;       // the arrival's fade and grace

struct Outcome {
    int lowestLife = 0;
    int parried = 0;  // parries that met a blow
};

class BlowReadingTest : public ::testing::TestWithParam<std::tuple<enemies::EnemyKind, bool>> {
protected:
    vktest::ScratchAssets scratch;
    std::optional<vktest::GameSession> session;

    Outcome Fight(enemies::EnemyKind kind, bool parry)
    {
        std::srand(1);
        player::SetSaveFilePath(player::kSaveFilePath);
        player::CreateDefaultSave();
        player::WriteCheckpointSave(0, kRoom);
        session.emplace();
        app::ChangeScene(app::SceneState::GAME);
        EXPECT_TRUE(world::room.has_value() && world::room->roomId == kRoom);
        session->Frames(kSettleFrames);
        // the one enemy under test, the hero standing before it facing it
        if (kind != enemies::EnemyKind::TRASH) enemies::ClearEnemyList<enemies::Trash>();
        if (kind != enemies::EnemyKind::NOMAD) enemies::ClearEnemyList<enemies::Nomad>();
        enemies::ClearEnemyList<enemies::Frog>();
        enemies::ClearEnemyList<enemies::Slime>();
        enemies::ClearEnemyList<enemies::FlyingKnight>();
        EXPECT_EQ(enemies::GetEnemyCount(kind), 1);
        const sf::Vector2f enemy = enemies::GetEnemyPosition(0, kind);
        player::Player& hero = player::GetPlayer();
        hero.sprite.setPosition(enemy.x - kStandOff, enemy.y);
        hero.body.velocity = {0.f, 0.f};
        session->Key(sf::Keyboard::D, true);  // a frame's step to face it
        session->Frame();
        session->Key(sf::Keyboard::D, false);

        Outcome outcome{hero.life, 0};
        bool succeeded = false;
        for (int frame = 0; frame < kFightFrames; ++frame) {
            if (parry && autopilot::ReadBlows(autopilot::FindThreats(), hero).parryNow)
                session->Tap(sf::Keyboard::Q);
            session->Frame();
            if (hero.body.parrySucceeded && !succeeded) ++outcome.parried;
            succeeded = hero.body.parrySucceeded;
            outcome.lowestLife = std::min(outcome.lowestLife, hero.life);
        }
        session.reset();
        return outcome;
    }
};

TEST_P(BlowReadingTest, ParryingWhenItSaysTakesEveryStrike)
{
    const auto [kind, parry] = GetParam();
    const Outcome outcome = Fight(kind, parry);
    if (parry) {
        EXPECT_EQ(outcome.lowestLife, player::kPlayerStartLife) << "a strike got through";
        EXPECT_GE(outcome.parried, 2) << "the enemy barely struck";
    } else {
        EXPECT_LT(outcome.lowestLife, player::kPlayerStartLife) << "the enemy never struck the standing hero";
        EXPECT_EQ(outcome.parried, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Room8, BlowReadingTest,
                         ::testing::Combine(::testing::Values(enemies::EnemyKind::TRASH, enemies::EnemyKind::NOMAD),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             const bool trash = std::get<0>(info.param) == enemies::EnemyKind::TRASH;
                             return std::string(trash ? "Trash" : "Nomad") +
                                    (std::get<1>(info.param) ? "Parried" : "Unparried");
                         });

}  // namespace
