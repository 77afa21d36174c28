// Checkpoint statues, the interact press and the checkpoint menu.
#include <gtest/gtest.h>

#include <cmath>

#include "ObjectsFixture.hpp"
#include "objects/Chests.hpp"
#include "objects/Statues.hpp"

namespace {

using objtest::kDt;
using objtest::kFloorY;
using objtest::MakeTrigger;

// Adds two statues to the hand-made room, each with its own interaction trigger, so the tests can
// choose a statue just by placing the hero at x 500 or 2000.
class StatuesTest : public objtest::ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        world::Room& room = *world::room;
        // Listed with id 1 before id 0 on purpose: statue 0 must end up at x 500, which fails if
        // statues simply follow the order of the list.
        room.checkpointSpawns = {{{2000.f, kFloorY}, 1}, {{500.f, kFloorY}, 0}};
        // Shares the value 0 with statue 0's trigger but has another name, so a lookup by value
        // alone would pick the wrong one.
        room.triggers.push_back(MakeTrigger("DeathZone", 0, 0.f, 0.f, 10.f, 10.f));
        // Covers x 400 to 600 and y 800 to 1000, around the checkpoint at x 500; the value 0 names
        // the statue it belongs to.
        room.triggers.push_back(MakeTrigger(objects::kInteractionSpawnName, 0, 400.f, 800.f, 200.f, 200.f));
        room.triggers.push_back(MakeTrigger(objects::kInteractionSpawnName, 1, 1900.f, 800.f, 200.f, 200.f));
        objects::LoadStatueTextures(world::Biome::BIOME_FOREST);
        objects::BuildCheckpointStatues(room);
    }
    // Menu and statues go first, while the base class still holds the room and the hero.
    void TearDown() override
    {
        objects::DestroyCheckpointMenu();
        objects::DestroyCheckpointStatues();
        ObjectsTest::TearDown();
    }

    // The frame count is an upper limit: the loop ends as soon as the update clears the open flag.
    // heroX is handed straight to the menu, so the hero's sprite does not move and a test can
    // pretend any distance.
    static void RunMenu(int frames, float heroX)
    {
        for (int i = 0; i < frames && core::overlayFlags.isCheckpointMenuOpen; ++i) {
            objects::UpdateCheckpointMenu(kDt, {heroX, kFloorY}, core::overlayFlags.isCheckpointMenuOpen);
        }
    }
    // Interact at statue 0 and let the menu open fully (1 s).
    void OpenMenuAtStatueZero()
    {
        // Needs the fixture's ground contact and a closed console, or no menu opens. The 64 frames
        // make 64 / 60 = 1.07 s, a little over the opening time so that rounding in the summed
        // steps does not leave it unfinished.
        PlaceHero(500.f);
        objects::HandleInteraction(Hero(), core::overlayFlags);
        ASSERT_TRUE(core::overlayFlags.isCheckpointMenuOpen);
        RunMenu(64, 500.f);
    }
};

TEST_F(StatuesTest, StatueIStandsAtCheckpointIAndGapsGoToTheOrigin)
{
    ASSERT_EQ(objects::GetStatueCount(), 2);
    // The index is the checkpoint's id, not its place in the list, so the spawn listed second is
    // statue 0.
    EXPECT_EQ(objects::GetStatue(0).sprite.getPosition(), sf::Vector2f(500.f, kFloorY));
    EXPECT_EQ(objects::GetStatue(1).sprite.getPosition(), sf::Vector2f(2000.f, kFloorY));
    // the picture stands on the checkpoint point: bottom centre, scale 3
    const sf::FloatRect bounds = objects::GetStatue(0).sprite.getGlobalBounds();
    EXPECT_FLOAT_EQ(bounds.top + bounds.height, kFloorY);
    EXPECT_FLOAT_EQ(bounds.left + bounds.width / 2.f, 500.f);
    EXPECT_EQ(objects::GetStatue(0).outline.getScale(), sf::Vector2f(3.f, 3.f));

    // ids 0 and 2 only: statue 1 stands at (0, 0), statue 2 at checkpoint 2
    objects::DestroyCheckpointStatues();
    // Three spawns make three statues, for ids 0 to 2. Id 5 lies beyond that and gets none, while
    // id 1 has no spawn and still takes up its index.
    world::room->checkpointSpawns = {{{300.f, kFloorY}, 2}, {{100.f, kFloorY}, 0}, {{900.f, kFloorY}, 5}};
    objects::LoadStatueTextures(world::Biome::BIOME_CITY);
    objects::BuildCheckpointStatues(*world::room);
    ASSERT_EQ(objects::GetStatueCount(), 3);
    EXPECT_EQ(objects::GetStatue(0).sprite.getPosition(), sf::Vector2f(100.f, kFloorY));
    EXPECT_EQ(objects::GetStatue(1).sprite.getPosition(), sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(objects::GetStatue(2).sprite.getPosition(), sf::Vector2f(300.f, kFloorY));

    // the start room has checkpoints but no statue
    objects::DestroyCheckpointStatues();
    // The spawns from the step before are kept, so the count of 0 below can come from the room id
    // and not from an empty list.
    world::room->roomId = 1;
    objects::LoadStatueTextures(world::Biome::BIOME_FOREST);
    objects::BuildCheckpointStatues(*world::room);
    EXPECT_EQ(objects::GetStatueCount(), 0);
}

TEST_F(StatuesTest, OutlineLightsOnlyWhileTheHeroStandsInItsTrigger)
{
    PlaceHero(500.f);
    objects::UpdateInteractionHighlights(Hero());
    EXPECT_TRUE(objects::GetStatue(0).isPlayerNear);
    EXPECT_FALSE(objects::GetStatue(1).isPlayerNear);

    // The update has to switch the old outline off as well as the new one on, so both statues are
    // checked after the move.
    PlaceHero(2000.f);
    objects::UpdateInteractionHighlights(Hero());
    EXPECT_FALSE(objects::GetStatue(0).isPlayerNear);
    EXPECT_TRUE(objects::GetStatue(1).isPlayerNear);

    // a trigger naming a statue that does not exist is ignored
    world::room->triggers.push_back(MakeTrigger(objects::kInteractionSpawnName, 7, 1900.f, 800.f, 200.f, 200.f));
    // The extra trigger lies exactly over statue 1's and comes after it in the list. With two
    // statues, index 7 must neither be looked up nor undo the highlight already set.
    objects::UpdateInteractionHighlights(Hero());
    EXPECT_TRUE(objects::GetStatue(1).isPlayerNear);

    // Far outside both triggers, so the last lit outline has to go dark too.
    PlaceHero(5000.f);
    objects::UpdateInteractionHighlights(Hero());
    EXPECT_FALSE(objects::GetStatue(1).isPlayerNear);
}

TEST_F(StatuesTest, InteractingSavesTheCheckpointRefillsLifeAndOpensTheMenu)
{
    PlaceHero(2000.f);
    Hero().life = 20;
    testing::internal::CaptureStdout();
    objects::HandleInteraction(Hero(), core::overlayFlags);
    // Pushes text still held in the C output buffer to the captured stream before it is read.
    std::fflush(stdout);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("OUI !"), std::string::npos);

    // The checkpoint is the value of the trigger the hero stands in, and the room is the 4 set by
    // the base fixture.
    EXPECT_EQ(player::GetSaveData().checkpointID, 1);
    EXPECT_EQ(player::GetSaveData().roomID, 4);
    const std::string text = SaveText();
    // Searched as one piece, so the two lines must also follow each other in this order.
    EXPECT_NE(text.find("checkpointID 1\nroomID 4\n"), std::string::npos) << text;
    EXPECT_EQ(Hero().life, 100);
    EXPECT_TRUE(core::overlayFlags.isCheckpointMenuOpen);
    EXPECT_FALSE(Hero().body.controlEnabled);

    const objects::CheckpointMenu* menu = objects::GetCheckpointMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->anchor, sf::Vector2f(2000.f, kFloorY));
    // The menu opens at a fixed offset from the statue: 2000 + 280 = 2280 across and 1000 - 365 =
    // 635 down, up and to the right of it.
    EXPECT_EQ(menu->origin, sf::Vector2f(2280.f, kFloorY - 365.f));
    EXPECT_TRUE(menu->isOpening);
    EXPECT_EQ(menu->selected, 0);
    EXPECT_EQ(menu->buttons[0].text.getString().toAnsiString(), "TELEPORT");
    EXPECT_EQ(menu->buttons[2].text.getString().toAnsiString(), "LEAVE");
    // created flat
    for (const core::Button& button : menu->buttons) {
        // With a height of 0 nothing shows until the updates stretch the buttons. They also start
        // stacked on one point, from which the lower two slide down later.
        EXPECT_EQ(button.shape.getScale(), sf::Vector2f(1.f, 0.f));
        EXPECT_EQ(button.shape.getPosition(), menu->origin);
    }
}

TEST_F(StatuesTest, InteractingInTheAirDoesNothingAtAll)
{
    // A chest shares the statue's spot, so one press could reach both, and the test shows that the
    // missing ground contact stops both.
    world::room->triggers.push_back(MakeTrigger(objects::kChestTriggerName, 0, 1900.f, 800.f, 200.f, 200.f));
    world::room->chestSpawns = {{{2000.f, kFloorY}, objects::ABILITY_DASH, true}};
    objects::CreateChests();
    PlaceHero(2000.f);
    Hero().life = 20;
    Hero().body.contacts[player::Sensor::SENSOR_BOTTOM] = false;
    objects::HandleInteraction(Hero(), core::overlayFlags);
    EXPECT_FALSE(SaveExists());
    EXPECT_EQ(Hero().life, 20);
    EXPECT_FALSE(core::overlayFlags.isCheckpointMenuOpen);
    EXPECT_FALSE(objects::GetChest(0).isOpen);
    // The fixture's TearDown knows nothing of chests, so the test that made them removes them.
    objects::DestroyChests();
}

TEST_F(StatuesTest, ASecondInteractionSavesAgainButBuildsNoSecondMenu)
{
    PlaceHero(500.f);
    objects::HandleInteraction(Hero(), core::overlayFlags);
    // 10 frames are 0.17 s of the half second the growth takes, so the menu is caught part-grown.
    RunMenu(10, 500.f);
    const objects::CheckpointMenu* first = objects::GetCheckpointMenu();
    const sf::Vector2f grownScale = first->buttons[0].shape.getScale();
    // A rebuilt menu would start again at height 0, so the comparison at the end means something
    // only if this height is above 0.
    ASSERT_GT(grownScale.y, 0.f);
    Hero().life = 30;
    // The file from the first press is removed, so finding one afterwards proves a second save.
    std::filesystem::remove(savePath);
    objects::HandleInteraction(Hero(), core::overlayFlags);
    EXPECT_EQ(Hero().life, 100);
    EXPECT_TRUE(SaveExists());
    // the menu was not rebuilt: it keeps its growth
    EXPECT_EQ(objects::GetCheckpointMenu()->buttons[0].shape.getScale(), grownScale);
}

TEST_F(StatuesTest, MenuGrowsThenSlidesTheLowerButtonsDown)
{
    PlaceHero(500.f);
    objects::HandleInteraction(Hero(), core::overlayFlags);
    const objects::CheckpointMenu& menu = *objects::GetCheckpointMenu();
    // Opening has two halves: growing until 0.5 s, then sliding until 1 s. At the border the
    // height is full and the positions are still untouched.
    RunMenu(30, 500.f);  // 0.5 s: full height, nothing slid yet
    EXPECT_NEAR(menu.buttons[0].shape.getScale().y, 1.f, 1e-4f);
    EXPECT_NEAR(menu.buttons[2].text.getScale().y, 1.f, 1e-4f);
    EXPECT_EQ(menu.buttons[1].shape.getPosition(), menu.origin);
    // 45 frames in total, 0.75 s, the middle of the slide.
    RunMenu(15, 500.f);  // part way down
    EXPECT_GT(menu.buttons[1].shape.getPosition().y, menu.origin.y);
    EXPECT_LT(menu.buttons[1].shape.getPosition().y, menu.origin.y + 65.f);
    EXPECT_TRUE(menu.isOpening);
    RunMenu(19, 500.f);
    EXPECT_FALSE(menu.isOpening);
    // The rows end 65 px apart: the second button 65 below the origin, the third 2 x 65 = 130.
    EXPECT_NEAR(menu.buttons[1].shape.getPosition().y, menu.origin.y + 65.f, 1e-3f);
    EXPECT_NEAR(menu.buttons[2].shape.getPosition().y, menu.origin.y + 130.f, 1e-3f);
    EXPECT_EQ(menu.buttons[2].text.getPosition(), menu.buttons[2].shape.getPosition());
    // idle: the selected button stands out, the others are back to normal
    RunMenu(1, 500.f);
    EXPECT_EQ(menu.buttons[0].shape.getScale(), sf::Vector2f(1.2f, 1.2f));
    EXPECT_EQ(menu.buttons[1].shape.getScale(), sf::Vector2f(1.f, 1.f));
    // A negative hat value means down, so the selection goes from button 0 to button 1, and one
    // more frame applies the new scales.
    objects::OnCheckpointPadMoved(-100.f);
    RunMenu(1, 500.f);
    EXPECT_EQ(menu.buttons[0].shape.getScale(), sf::Vector2f(1.f, 1.f));
    EXPECT_EQ(menu.buttons[1].shape.getScale(), sf::Vector2f(1.2f, 1.2f));
    // The highlight enlarges the rectangle and leaves the label at its own size.
    EXPECT_EQ(menu.buttons[1].text.getScale(), sf::Vector2f(1.f, 1.f));
}

TEST_F(StatuesTest, EscapeFoldsTheMenuUpAndGivesControlBack)
{
    OpenMenuAtStatueZero();
    ASSERT_FALSE(objects::GetCheckpointMenu()->isOpening);
    // This is just a request; the folding itself happens in the updates that follow.
    objects::RequestCheckpointMenuClose();
    RunMenu(15, 500.f);
    // The menu is fetched again at each step, because it is destroyed when the folding ends and an
    // earlier pointer would dangle. 15 frames are 0.25 s, halfway; 20 more make 0.58 s, past the
    // half second.
    ASSERT_NE(objects::GetCheckpointMenu(), nullptr);
    EXPECT_LT(objects::GetCheckpointMenu()->buttons[2].shape.getScale().y, 1.f);
    RunMenu(20, 500.f);
    EXPECT_FALSE(core::overlayFlags.isCheckpointMenuOpen);
    EXPECT_EQ(objects::GetCheckpointMenu(), nullptr);
    EXPECT_FALSE(objects::IsCheckpointMenuOnScreen());
}

TEST_F(StatuesTest, ACloseRequestDuringTheOpeningWaitsForItsEnd)
{
    PlaceHero(500.f);
    objects::HandleInteraction(Hero(), core::overlayFlags);
    RunMenu(10, 500.f);
    objects::RequestCheckpointMenuClose();
    // 10 + 50 frames reach the 1 s mark, and the menu must still exist there although the request
    // came at 0.17 s. The 40 frames after it are 0.67 s, enough for the folding.
    RunMenu(50, 500.f);  // 1 s in: the opening is just ending
    ASSERT_NE(objects::GetCheckpointMenu(), nullptr);
    RunMenu(40, 500.f);
    EXPECT_FALSE(core::overlayFlags.isCheckpointMenuOpen);
}

TEST_F(StatuesTest, MovingMoreThan200PxFromTheStatueClosesTheMenu)
{
    struct Case {
        float heroX;
        bool closes;
    };
    // The statue is at x 500 and the limit is exclusive: 700 and 300 are exactly 200 away and stay
    // open, while 700.5 and 299 are 200.5 and 201 away and close it.
    for (const Case c : {Case{700.f, false}, Case{300.f, false}, Case{700.5f, true}, Case{299.f, true}}) {
        OpenMenuAtStatueZero();
        RunMenu(1, c.heroX);
        ASSERT_NE(objects::GetCheckpointMenu(), nullptr);
        EXPECT_EQ(objects::GetCheckpointMenu()->isClosing, c.closes) << c.heroX;
        // The next case needs a fresh menu at full size, and interacting builds none while one
        // exists. The flag is cleared by hand, since destroying the menu this way skips the normal
        // folding.
        objects::DestroyCheckpointMenu();
        core::overlayFlags.isCheckpointMenuOpen = false;
    }
}

TEST_F(StatuesTest, PadAndMouseDriveTheSelectionAndTheButtons)
{
    OpenMenuAtStatueZero();
    const objects::CheckpointMenu& menu = *objects::GetCheckpointMenu();
    // the hat moves down to LEAVE and no further, then back up to TELEPORT
    for (int expected : {1, 2, 2}) {
        objects::OnCheckpointPadMoved(-100.f);
        EXPECT_EQ(menu.selected, expected);
    }
    for (int expected : {1, 0, 0}) {
        objects::OnCheckpointPadMoved(100.f);
        EXPECT_EQ(menu.selected, expected);
    }
    testing::internal::CaptureStdout();
    objects::OnCheckpointPadConfirm();
    objects::OnCheckpointPadMoved(-100.f);
    objects::OnCheckpointPadConfirm();
    std::fflush(stdout);
    // Confirming on the first two buttons just prints here and leaves the menu open. The exact
    // match also shows that moving the selection prints nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "TP Pressed\nREST Pressed\n");
    EXPECT_FALSE(menu.isClosing);

    // hovering LEAVE selects it; a left click there folds the menu up
    objects::OnCheckpointMouseMoved(menu.buttons[2].shape.getPosition());
    EXPECT_EQ(menu.selected, 2);
    EXPECT_TRUE(menu.buttons[2].isHovered);
    EXPECT_FALSE(menu.buttons[0].isHovered);
    // The click carries no position, so it acts on what the last pointer move left behind.
    objects::OnCheckpointLeftClick();
    EXPECT_TRUE(menu.isClosing);
}

TEST_F(StatuesTest, WindowPixelsMapThroughTheGameView)
{
    // a view twice the design size: one window pixel is two world pixels
    const sf::View view({5000.f, 3000.f}, {3840.f, 2160.f});
    // The view's top left corner is its centre minus half its size: 5000 - 1920 = 3080 and 3000 -
    // 1080 = 1920. Pixel 960 then adds 960 x 2 = 1920, which gives 5000, the centre.
    EXPECT_EQ(objects::WindowPixelToWorld(view, {0, 0}), sf::Vector2f(3080.f, 1920.f));
    EXPECT_EQ(objects::WindowPixelToWorld(view, {960, 540}), sf::Vector2f(5000.f, 3000.f));
}

TEST_F(StatuesTest, AnUnwritableSaveStillRefillsAndOpensTheMenu)
{
    // The folder is not created, so opening the file for writing fails.
    player::SetSaveFilePath((scratch->Root() / "missing-folder" / "PlayerSave.txt").string());
    PlaceHero(500.f);
    Hero().life = 10;
    testing::internal::CaptureStderr();
    objects::HandleInteraction(Hero(), core::overlayFlags);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Open file error !\n"), std::string::npos);
    EXPECT_EQ(player::GetSaveData().checkpointID, 0);
    // The save data in memory is updated even though nothing reached the disk.
    EXPECT_EQ(player::GetSaveData().roomID, 4);
    EXPECT_EQ(Hero().life, 100);
    EXPECT_TRUE(core::overlayFlags.isCheckpointMenuOpen);
}

TEST_F(StatuesTest, TheOpenConsoleBlocksTheMenuButNotTheSave)
{
    // The save and the menu are separate steps of one interaction, and the console flag holds back
    // the second alone.
    core::overlayFlags.isConsoleOpen = true;
    PlaceHero(500.f);
    objects::HandleInteraction(Hero(), core::overlayFlags);
    EXPECT_TRUE(SaveExists());
    EXPECT_FALSE(core::overlayFlags.isCheckpointMenuOpen);
    EXPECT_EQ(objects::GetCheckpointMenu(), nullptr);
}

}  // namespace
