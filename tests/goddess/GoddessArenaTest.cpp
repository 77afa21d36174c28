// The Goddess in her arena (room 23) in the running game: the real scenes,
// room load, boss bar, music and frame order, inside a scratch Assets tree.
// Screenshots of the fight are left in the build folder
// (goddess_arena_*.png) for a look at the layered parts and the bar.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "../support/GameSession.hpp"
#include "../support/ScratchAssets.hpp"
#include "enemies/Enemies.hpp"
#include "enemies/Goddess.hpp"
#include "hud/BossBars.hpp"
#include "player/Player.hpp"
#include "ui/Credits.hpp"
#include "ui/MainMenu.hpp"
#include "world/Room.hpp"
#include "world/RoomSwitch.hpp"

namespace {

using enemies::EnemyKind;
using enemies::GoddessState;
using vktest::GameSession;
using vktest::ScratchAssets;

constexpr int kArenaRoom = 23;
// The arrival point of the arena's door, in world px (map px x 3).
const sf::Vector2f kArrival{112.f * 3.f, 192.f * 3.f};

std::string SaveText(int room)
{
    return "////////////////////\nCHECKPOINT DATA :\ncheckpointID 0\nroomID " + std::to_string(room) +
           "\n////////////////////\nABILITIES DATA :\ncanDash 1\ncanRun 1\nCanCreatePlatform 1\npotionCount 3\n";
}

class GoddessArena : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScratchAssets::WriteFile("Assets/Saves/PlayerSave.txt", SaveText(kArenaRoom));
        std::srand(7);
        game.emplace();
        game->Move(ui::GetMenuButtonCentre(static_cast<int>(ui::MainMenuButton::PLAY)));
        game->Press();
        game->Release();
        game->Frame();
        ASSERT_EQ(app::GetSceneState(), app::SceneState::GAME);
        ASSERT_TRUE(world::room.has_value());
        ASSERT_EQ(world::room->roomId, kArenaRoom);
        // the saved room has no statue: the hero is put at the arena's door
        player::GetPlayer().sprite.setPosition(kArrival);
        player::GetPlayer().isGodMode = true;  // the fight runs on; damage is tested elsewhere
    }
    void TearDown() override { game.reset(); }

    void Shot(const std::string& name)
    {
        EXPECT_TRUE(game->Picture().saveToFile(std::string(VK_BINARY_DIR) + "/goddess_arena_" + name + ".png"));
    }

    ScratchAssets scratch;
    std::optional<GameSession> game;
};

TEST_F(GoddessArena, SheHoldsTheArenaFightsFallsAndHerDefeatEndsTheGame)
{
    ASSERT_EQ(enemies::GetEnemyCount(EnemyKind::GODDESS), 1);
    const enemies::Goddess& g = enemies::EnemyAt<enemies::Goddess>(0);
    const sf::Vector2f home = g.homePosition;
    EXPECT_EQ(home, sf::Vector2f(400.f * 3.f, 192.f * 3.f)) << "her spawn point is her home";
    EXPECT_EQ(g.body.life, 60);
    ASSERT_EQ(hud::GetBossBarCount(), 1);
    EXPECT_EQ(hud::GetBossBar(0).title.getString().toAnsiString(), "The Goddess");
    EXPECT_TRUE(enemies::IsGoddessMusicPlaying());
    ASSERT_GT(g.bodyClips[0].frameCount, 0u) << "her AnimData file was read";

    // She rests (and hovers) while the introduction holds the hero.
    game->Frames(60);
    Shot("intro");

    // Twelve seconds of her fight: she acts, and never strays off her eight
    // except to glide over or beside the hero.
    bool acted[enemies::kGoddessAnimatedStates] = {};
    float lowest = home.y;
    int shots = 0;
    for (int frame = 0; frame < 720; ++frame) {
        player::GetPlayer().life = 100;
        game->Frame();
        if (world::roomSwitch.isRoomTransition)
            continue;
        acted[static_cast<int>(g.body.state)] = true;
        lowest = std::max(lowest, g.body.sprite.getPosition().y);
        if (g.body.state == GoddessState::IDLE && !g.isReturning) {
            EXPECT_LE(std::fabs(g.body.sprite.getPosition().x - home.x), 800.5f);
        }
        if (shots < 3 && (g.beamActive || g.orbsFiring || g.body.state == GoddessState::ATTACK_WHIP) && frame % 20 == 0)
            Shot("fight" + std::to_string(shots++));
    }
    int actions = 0;
    for (int s = 1; s < enemies::kGoddessAnimatedStates; ++s)
        actions += acted[s] ? 1 : 0;
    EXPECT_GE(actions, 2) << "in 12 s she acts more than once";
    EXPECT_LE(lowest - home.y, 200.5f);
    EXPECT_EQ(hud::GetBossBar(0).container.getPosition(), hud::GetBossBarHome()) << "her bar has risen";

    // The end of her: the fallen picture, the music stops, she stays dead,
    // her bar drains and leaves; then the screen darkens and the credits
    // show. The save learns of her defeat and nothing else.

    enemies::DamageEnemy(0, EnemyKind::GODDESS, 999, home.x);
    game->Frames(2);
    EXPECT_EQ(g.body.state, GoddessState::DEAD);
    EXPECT_FALSE(enemies::IsGoddessMusicPlaying());
    EXPECT_EQ(enemies::CountDeadEnemies(), 1);
    game->Frames(120);
    Shot("fallen");
    EXPECT_NEAR(g.body.sprite.getPosition().y, home.y, 0.5f);

    int frames = 0;
    bool barGoneFirst = false;
    bool darkened = false;
    while (app::GetSceneState() == app::SceneState::GAME && frames < 1500) {
        EXPECT_EQ(enemies::EnemyAt<enemies::Goddess>(0).body.state, GoddessState::DEAD);
        barGoneFirst = hud::GetBossBarCount() == 0;
        darkened = world::fade.fadeState == world::kFadeDarken;
        game->Frame();
        ++frames;
    }
    ASSERT_EQ(app::GetSceneState(), app::SceneState::MENU) << "her defeat ends the game";
    EXPECT_TRUE(barGoneFirst);
    EXPECT_TRUE(darkened);
    EXPECT_EQ(ui::menuScreen, ui::MenuScreen::CREDITS);
    // the ending's credits show what the run took
    ASSERT_TRUE(ui::GetCreditsStatistics().has_value());
    EXPECT_GT(ui::GetCreditsStatistics()->playTime, 0.f);
    EXPECT_EQ(ui::GetCreditsStatistics()->deaths, 0);
    EXPECT_EQ(ScratchAssets::ReadFile("Assets/Saves/PlayerSave.txt"),
              "////////////////////\nCHECKPOINT DATA :\ncheckpointID 0\nroomID 23\nkingDefeated 0\n"
              "goddessDefeated 1\n////////////////////\nABILITIES DATA :\ncanDash 1\ncanRun 1\n"
              "CanCreatePlatform 1\npotionCount 3\nweaponLevel 0\n////////////////////\nPROGRESS DATA :\nmoney 0\n");
    game->Frame();
    Shot("credits");

    // RETURN leads to the main menu, and PLAY back to her arena, lit again,
    // empty: a beaten Goddess stays beaten (no bar, no music, no ending)
    game->Move(ui::GetCreditsReturnCentre());
    game->Frame();
    game->Press();
    game->Release();
    game->Frame();
    EXPECT_EQ(ui::menuScreen, ui::MenuScreen::MAIN);
    game->Move(ui::GetMenuButtonCentre(static_cast<int>(ui::MainMenuButton::PLAY)));
    game->Press();
    game->Release();
    game->Frame();
    ASSERT_EQ(app::GetSceneState(), app::SceneState::GAME);
    ASSERT_EQ(world::room->roomId, kArenaRoom);
    EXPECT_EQ(enemies::GetEnemyCount(EnemyKind::GODDESS), 0);
    EXPECT_EQ(hud::GetBossBarCount(), 0);
    EXPECT_FALSE(enemies::IsGoddessMusicPlaying());
    game->Frames(90);
    EXPECT_EQ(world::fade.fadeOverlay.getFillColor().a, 0) << "the screen cleared";
    EXPECT_EQ(app::GetSceneState(), app::SceneState::GAME) << "no second ending";
}

}  // namespace

namespace {

// The lowest opaque row of her body sheet's living clips (rows 0-4, the
// fallen picture apart), inside the middle third of the frame where the
// gown hangs: the hem, in frame pixels.
int LowestGownRow(const sf::Image& sheet, sf::Vector2i frame)
{
    constexpr int kLivingRows = 5;
    int lowest = -1;
    const int frames = static_cast<int>(sheet.getSize().x) / frame.x;
    for (int row = 0; row < kLivingRows; ++row)
        for (int f = 0; f < frames; ++f)
            for (int y = 0; y < frame.y; ++y)
                for (int x = frame.x / 3; x < 2 * frame.x / 3; ++x)
                    if (sheet.getPixel(static_cast<unsigned>(f * frame.x + x), static_cast<unsigned>(row * frame.y + y)).a > 0)
                        lowest = std::max(lowest, y);
    return lowest;
}

}  // namespace

// Wherever her eight takes her, her gown stays above the vault's floor: at the
// two lowest points of the eight (200 px under her home, 566 px to either
// side) the hem is drawn over the open vault, not across the floor's line.
TEST_F(GoddessArena, HerGownStaysClearOfTheFloorAtTheLowestOfHerHover)
{
    ASSERT_EQ(enemies::GetEnemyCount(EnemyKind::GODDESS), 1);
    const enemies::Goddess& g = enemies::EnemyAt<enemies::Goddess>(0);
    ASSERT_NE(g.body.sprite.getTexture(), nullptr);
    const sf::Image sheet = g.body.sprite.getTexture()->copyToImage();
    const sf::IntRect frame = g.body.sprite.getTextureRect();
    const int hemRow = LowestGownRow(sheet, {frame.width, frame.height});
    ASSERT_GT(hemRow, frame.height / 2) << "the gown hangs below her middle";
    // the body is drawn round its frame's centre at her position
    const float hemBelowCentre = (static_cast<float>(hemRow + 1) - 0.5f * frame.height) * enemies::kGoddessScale;

    const sf::Vector2f home = g.homePosition;
    const float lowestCentre = home.y + enemies::kGoddessHoverHalfHeight;
    const float side = enemies::kGoddessHoverHalfWidth * std::sqrt(0.5f);  // sin(2p) = 1 at p = 45 and 225 degrees
    for (float x : {home.x - side, home.x + side}) {
        SCOPED_TRACE("x " + std::to_string(x));
        float floorTop = 1e9f;
        for (const world::CollisionBox& box : world::room->collisions) {
            const sf::FloatRect r = box.shape.getGlobalBounds();
            if (box.kind == world::kCollisionSolid && box.isActive && r.left <= x && x < r.left + r.width &&
                r.top > home.y)
                floorTop = std::min(floorTop, r.top);
        }
        ASSERT_LT(floorTop, 1e8f) << "a floor under her";
        EXPECT_LE(lowestCentre + hemBelowCentre, floorTop) << "hem row " << hemRow;
    }
}
