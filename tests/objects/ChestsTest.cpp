// Chests, the ability pickup and the explanation panel.
#include <gtest/gtest.h>

#include <cmath>

#include "ObjectsFixture.hpp"
#include "core/KeyNames.hpp"
#include "objects/Chests.hpp"
#include "objects/Statues.hpp"

namespace {

using objtest::kDt;
using objtest::kFloorY;
using objtest::MakeTrigger;

// Lies inside the trigger that SetUp builds from x 900 to 1200. Tests use offsets from it: +150
// gives 1150, still in the trigger, while +500 gives 1500, outside it.
constexpr float kChestX = 1000.f;

// Builds a room with one closed dash chest and a hidden ability panel for each test. A press
// through HandleInteraction opens the chest, UpdateChests then carries its pickup to the hero, and
// arrival grants the ability and shows the panel, which UpdateAbilityPanel fades. Chests and panel
// are stepped separately, so a test can advance one while the other stands still. The two sides
// meet in core::overlayFlags.isPanelOpen, which the helpers below read as their signal.
class ChestsTest : public objtest::ObjectsTest {
protected:
    void SetUp() override
    {
        // Has to run first: the next lines already write into world::room.
        ObjectsTest::SetUp();
        world::room->triggers.push_back(MakeTrigger(objects::kChestTriggerName, 0, 900.f, 800.f, 300.f, 200.f));
        // The spawn must be in the room before CreateChests, which builds the chests from this
        // list. The last value is the facing, true for right.
        world::room->chestSpawns = {{{kChestX, kFloorY}, objects::ABILITY_DASH, true}};
        objects::CreateChests();
        // The panel gets the flag's address and reports through it: the flag goes up when the
        // panel is shown and down when its fade-out ends.
        objects::CreateAbilityPanel(&core::overlayFlags.isPanelOpen);
    }
    void TearDown() override
    {
        // Tears down in the reverse order of SetUp, the base fixture last.
        objects::DestroyAbilityPanel();
        objects::DestroyChests();
        ObjectsTest::TearDown();
    }

    // Frames until the chest's pickup has reached the hero (the panel opened).
    static int FramesUntilArrival(sf::Vector2f heroPosition, int limit = 400)
    {
        // Counts from 1, so the result is the number of updates made. The flag is tested after the
        // update, so a flag left true by an earlier arrival would give 1 at once; clear it before
        // a second use. The panel itself is not stepped here and stays at the start of its
        // fade-in.
        for (int frame = 1; frame <= limit; ++frame) {
            objects::UpdateChests(kDt, heroPosition);
            if (core::overlayFlags.isPanelOpen) {
                return frame;
            }
        }
        // A negative result lets callers tell a pickup that did not arrive within the limit from a
        // real frame count by checking for more than 0.
        return -1;
    }
    static int FramesUntilPanelCloses(int closeAtFrame, int limit = 400)
    {
        for (int frame = 1; frame <= limit; ++frame) {
            // The request goes in before that frame's update, so closeAtFrame 1 asks before the
            // first step. It is made once; the panel has to remember it until it can fade out.
            if (frame == closeAtFrame) {
                objects::RequestAbilityPanelClose();
            }
            objects::UpdateAbilityPanel(kDt);
            if (!core::overlayFlags.isPanelOpen) {
                return frame;
            }
        }
        return -1;
    }
};

TEST_F(ChestsTest, ChestsAreBuiltClosedAndMirroredWhenFacingLeft)
{
    world::room->chestSpawns.push_back({{3000.f, kFloorY}, objects::ABILITY_RUN, false});
    // Building again replaces the chests from SetUp instead of adding to them: two spawns give a
    // count of 2, not 3.
    objects::CreateChests();
    ASSERT_EQ(objects::GetChestCount(), 2);
    const objects::Chest& right = objects::GetChest(0);
    const objects::Chest& left = objects::GetChest(1);
    EXPECT_EQ(right.sprite.getScale(), sf::Vector2f(3.f, 3.f));
    // The mirroring is a negative x scale. It turns the picture about its origin, which lies at
    // half the frame width (37 / 2 = 18.5), so a mirrored chest stays centred on its spawn point.
    EXPECT_EQ(left.sprite.getScale(), sf::Vector2f(-3.f, 3.f));
    EXPECT_EQ(left.outline.getScale(), sf::Vector2f(-3.f, 3.f));
    EXPECT_EQ(right.sprite.getTextureRect(), sf::IntRect(0, 0, 37, 29));
    EXPECT_EQ(right.sprite.getOrigin(), sf::Vector2f(18.5f, 27.55f));
    EXPECT_EQ(left.ability, objects::ABILITY_RUN);
    EXPECT_FALSE(left.isOpen);
    EXPECT_FALSE(left.pickup.has_value());
}

TEST_F(ChestsTest, HighlightFollowsTheTriggerAndGoesOutOnceOpen)
{
    PlaceHero(kChestX);
    objects::UpdateInteractionHighlights(Hero());
    EXPECT_TRUE(objects::GetChest(0).isPlayerNear);
    PlaceHero(kChestX + 500.f);
    objects::UpdateInteractionHighlights(Hero());
    EXPECT_FALSE(objects::GetChest(0).isPlayerNear);
    PlaceHero(kChestX);
    objects::HandleInteraction(Hero(), core::overlayFlags);
    // The hero still stands in the trigger here, so the highlight can only be out because the
    // chest is open.
    objects::UpdateInteractionHighlights(Hero());
    EXPECT_TRUE(objects::GetChest(0).isOpen);
    EXPECT_FALSE(objects::GetChest(0).isPlayerNear);
}

TEST_F(ChestsTest, OnePressOpensEveryChestOfTheTriggerEachWithItsPickup)
{
    // At x 1150 this chest shares the 900 to 1200 trigger with the first one, so a single press
    // has to reach both.
    world::room->chestSpawns.push_back({{kChestX + 150.f, kFloorY}, objects::ABILITY_CLOUD_CREATION, false});
    objects::CreateChests();
    PlaceHero(kChestX);
    objects::HandleInteraction(Hero(), core::overlayFlags);
    for (int i = 0; i < 2; ++i) {
        const objects::Chest& chest = objects::GetChest(i);
        EXPECT_TRUE(chest.isOpen);
        EXPECT_EQ(chest.currentClip, 1);
        EXPECT_TRUE(chest.isPickupActive);
        ASSERT_TRUE(chest.pickup.has_value());
        // it appears half a chest height above the chest's base
        const float height = chest.sprite.getGlobalBounds().height;
        EXPECT_FLOAT_EQ(chest.pickup->getPosition().x, chest.sprite.getPosition().x);
        EXPECT_FLOAT_EQ(chest.pickup->getPosition().y, kFloorY - height * 0.5f);
    }
    // Compares texture addresses: the two abilities must not share one pickup picture.
    EXPECT_NE(objects::GetChest(0).pickup->getTexture(), objects::GetChest(1).pickup->getTexture());
    // a second press finds nothing closed
    const sf::Vector2f before = objects::GetChest(0).pickup->getPosition();
    // One step moves the pickup off its starting point. If the second press opened the chest
    // again, the pickup would be put back there and would equal the saved position.
    objects::UpdateChests(kDt, Hero().sprite.getPosition());
    objects::HandleInteraction(Hero(), core::overlayFlags);
    EXPECT_NE(objects::GetChest(0).pickup->getPosition(), before);
}

TEST_F(ChestsTest, TheOpeningAnimationPlaysOnceAndRestsOnTheOpenFrame)
{
    PlaceHero(kChestX);
    objects::HandleInteraction(Hero(), core::overlayFlags);
    for (int i = 0; i < 60; ++i) {
        objects::UpdateChests(kDt, {5000.f, kFloorY});
    }
    // Second column and second row of the sheet: 37 is one frame width and 29 one frame height,
    // the row matching clip 1.
    EXPECT_EQ(objects::GetChest(0).sprite.getTextureRect(), sf::IntRect(37, 29, 37, 29));
}

TEST_F(ChestsTest, PickupRisesThenHomesOnTheHeroInTheSameTimeWhateverTheDistance)
{
    PlaceHero(kChestX);
    objects::HandleInteraction(Hero(), core::overlayFlags);
    const float chestHeight = objects::GetChest(0).sprite.getGlobalBounds().height;
    // One update more than the 60 that make up the one-second rise, so rounding in the summed time
    // cannot leave the rise unfinished.
    for (int i = 0; i < 61; ++i) {
        objects::UpdateChests(kDt, {kChestX, kFloorY});
    }
    // the rise is over: 1.5 chest heights above the base, the flight begun
    ASSERT_TRUE(objects::GetChest(0).pickup.has_value());
    EXPECT_NEAR(objects::GetChest(0).pickup->getPosition().x, kChestX, 1e-3f);

    // The helper counts from its own first update, so the 61 already made are added to get the
    // time since the press.
    const int nearFrames = 61 + FramesUntilArrival({kChestX, kFloorY});
    EXPECT_FALSE(objects::GetChest(0).pickup.has_value());
    EXPECT_FALSE(objects::GetChest(0).isPickupActive);

    // the same again with a hero far away that keeps walking during the flight
    objects::DestroyAbilityPanel();
    objects::CreateAbilityPanel(&core::overlayFlags.isPanelOpen);
    // The first arrival left the flag up. Without clearing it the loop below would not run at all.
    core::overlayFlags.isPanelOpen = false;
    objects::CreateChests();
    // The press uses the placed hero, who still stands in the trigger. The flight follows the
    // separate position handed to UpdateChests, which is why the two can lie 3000 apart.
    objects::HandleInteraction(Hero(), core::overlayFlags);
    int frame = 0;
    sf::Vector2f hero{kChestX + 3000.f, kFloorY - 500.f};
    sf::Vector2f lastPickup;
    while (!core::overlayFlags.isPanelOpen && frame < 400) {
        ++frame;
        hero.x += 5.f;
        // Sampled before the update because arrival empties the pickup; after the last pass this
        // holds where it was one step before reaching the hero.
        if (objects::GetChest(0).pickup) {
            lastPickup = objects::GetChest(0).pickup->getPosition();
        }
        objects::UpdateChests(kDt, hero);
    }
    EXPECT_EQ(frame, nearFrames);
    // 1 s up and 1 s across, give or take a frame of rounding
    EXPECT_NEAR(static_cast<float>(frame) * kDt, 2.f, 1.5f * kDt);
    // on its last frame before arrival it was closing in on the moving hero
    EXPECT_LT(std::fabs(lastPickup.x - hero.x), 100.f);
    EXPECT_GT(chestHeight, 0.f);
}

TEST_F(ChestsTest, ArrivalGrantsAndSavesTheAbilityAndShowsThePanel)
{
    PlaceHero(kChestX);
    objects::HandleInteraction(Hero(), core::overlayFlags);
    ASSERT_GT(FramesUntilArrival({kChestX, kFloorY}), 0);
    EXPECT_EQ(player::GetSaveData().canDash, 1);
    EXPECT_EQ(player::GetSaveData().canRun, 0);
    EXPECT_NE(SaveText().find("canDash 1"), std::string::npos) << SaveText();
    const objects::AbilityPanel* panel = objects::GetAbilityPanel();
    ASSERT_NE(panel, nullptr);
    // The helper stepped the chests but not the panel, so the fade-in has begun without advancing
    // and the alphas below are still 0.
    EXPECT_TRUE(panel->isFadingIn);
    EXPECT_EQ(panel->title.getString().toAnsiString(), "Dash");
    // the icon sits at the base's top-left + (50, 30); the texts to its right
    const sf::FloatRect base = panel->base.getGlobalBounds();
    EXPECT_FLOAT_EQ(panel->icon.getPosition().x, base.left + 50.f);
    EXPECT_FLOAT_EQ(panel->icon.getPosition().y, base.top + 30.f);
    const sf::FloatRect icon = panel->icon.getGlobalBounds();
    EXPECT_FLOAT_EQ(panel->title.getPosition().x, icon.left + icon.width + 25.f);
    EXPECT_FLOAT_EQ(panel->description.getPosition().y, icon.top + 70.f);
    // everything starts invisible
    EXPECT_EQ(panel->base.getColor().a, 0);
    EXPECT_EQ(panel->title.getFillColor().a, 0);
}

TEST_F(ChestsTest, ReopeningOnALaterVisitGrantsAgain)
{
    PlaceHero(kChestX);
    objects::HandleInteraction(Hero(), core::overlayFlags);
    FramesUntilArrival({kChestX, kFloorY});
    // Both traces of the first visit are wiped, the flag here and the save file next, so the
    // checks at the end can only pass through a second grant. canDash would prove nothing, as it
    // is already 1.
    core::overlayFlags.isPanelOpen = false;
    std::filesystem::remove(savePath);
    objects::CreateChests();  // the room is built again
    EXPECT_FALSE(objects::GetChest(0).isOpen);
    objects::HandleInteraction(Hero(), core::overlayFlags);
    EXPECT_GT(FramesUntilArrival({kChestX, kFloorY}), 0);
    EXPECT_TRUE(SaveExists());
    EXPECT_TRUE(core::overlayFlags.isPanelOpen);
}

TEST_F(ChestsTest, DescriptionsNameTheBoundKey)
{
    struct Case {
        int ability;
        const char* start;
        sf::Keyboard::Key key;
    };
    // The texts are compared exactly, including line breaks and the double space before LT. Dash
    // and run expect the same key.
    const Case cases[] = {
        {objects::ABILITY_DASH, "Quickly cover a short distance \n\n\nPress : RT / ", sf::Keyboard::LShift},
        {objects::ABILITY_RUN, "Run right after performing a dash.\n\n\nMaintain : RT / ", sf::Keyboard::LShift},
        {objects::ABILITY_CLOUD_CREATION, "Create a small cloud while in the air.\n\n\nPress :  LT / ",
         sf::Keyboard::C},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(objects::AbilityDescription(c.ability, core::keyBindings),
                  std::string(c.start) + core::GetKeyName(c.key));
    }
    EXPECT_EQ(objects::AbilityDescription(3, core::keyBindings), "");

    // rebinding the dash key shows on the next panel
    core::keyBindings.dash = sf::Keyboard::Z;
    // The text is made from the bindings when the panel is shown, so the rebinding has to come
    // before this call.
    objects::ShowAbilityPanel(objects::ABILITY_DASH);
    const std::string shown = objects::GetAbilityPanel()->description.getString().toAnsiString();
    EXPECT_EQ(shown, std::string(cases[0].start) + core::GetKeyName(sf::Keyboard::Z));
}

// The panel says how it closes: pad button 0 and whatever jump is bound to,
// shown on the panel itself, fading with the other texts.
TEST_F(ChestsTest, PanelNamesTheCurrentJumpKeyThatClosesIt)
{
    for (const sf::Keyboard::Key jump : {sf::Keyboard::Space, sf::Keyboard::K, sf::Keyboard::Up}) {
        core::keyBindings.jump = jump;
        const std::string expected = std::string("Close : A / ") + core::GetKeyName(jump);
        EXPECT_EQ(objects::AbilityPanelCloseHint(core::keyBindings), expected);
        objects::ShowAbilityPanel(objects::ABILITY_DASH);
        const objects::AbilityPanel& panel = *objects::GetAbilityPanel();
        EXPECT_EQ(panel.closeHint.getString().toAnsiString(), expected);
        EXPECT_EQ(panel.closeHint.getFillColor().a, 0) << "hidden until the fade-in";
        // 70 updates outlast the 60 of the fade-in, leaving the panel fully shown.
        for (int i = 0; i < 70; ++i) {
            objects::UpdateAbilityPanel(kDt);
        }
        EXPECT_EQ(panel.closeHint.getFillColor(), panel.description.getFillColor());
        // Needed beside the comparison above, which would also hold if both texts were still
        // invisible.
        EXPECT_EQ(panel.closeHint.getFillColor().a, 255);
        const sf::FloatRect base = panel.base.getGlobalBounds();
        const sf::FloatRect hint = panel.closeHint.getGlobalBounds();
        // Two opposite corners are enough, since the bounds are an upright rectangle.
        EXPECT_TRUE(base.contains(hint.left, hint.top) && base.contains(hint.left + hint.width, hint.top + hint.height))
            << "the line stands on the panel";
        EXPECT_FALSE(hint.intersects(panel.description.getGlobalBounds())) << "clear of the description";
        // Fades the panel out again so the next key starts from alpha 0, as the hidden check
        // expects.
        FramesUntilPanelCloses(1);
    }
}

TEST_F(ChestsTest, GivingAnAbilityWithoutAChestSetsOnlyThatFlag)
{
    struct Case {
        int ability;
        int canDash, canRun, canCloud;
        const char* title;
    };
    for (const Case c : {Case{0, 1, 0, 0, "Dash"}, Case{1, 0, 1, 0, "Run"}, Case{2, 0, 0, 1, "Cloud Creation"}}) {
        // Clears the flag set by the previous pass; otherwise canDash would still be 1 when the
        // run case expects 0.
        player::GetSaveData() = player::SaveData{};
        // An unrelated value that must survive, showing that the grant changes one flag and does
        // not replace the whole save.
        player::GetSaveData().potionCount = 3;
        objects::ShowAbilityPanel(c.ability);
        EXPECT_EQ(player::GetSaveData().canDash, c.canDash) << c.ability;
        EXPECT_EQ(player::GetSaveData().canRun, c.canRun) << c.ability;
        EXPECT_EQ(player::GetSaveData().CanCreatePlatform, c.canCloud) << c.ability;
        EXPECT_EQ(player::GetSaveData().potionCount, 3);
        EXPECT_TRUE(core::overlayFlags.isPanelOpen);
        EXPECT_EQ(objects::GetAbilityPanel()->title.getString().toAnsiString(), c.title);
    }
}

TEST_F(ChestsTest, PanelFadesInForASecondAndOutInHalfASecond)
{
    objects::ShowAbilityPanel(objects::ABILITY_RUN);
    // closing right away: the fade-in still runs its whole second first
    const int closedAt = FramesUntilPanelCloses(1);
    // The request waits for the fade-in: 60 frames plus 30 for the half-second fade-out make 90,
    // with a little room for rounding on both sides.
    EXPECT_GE(closedAt, 60 + 29);
    EXPECT_LE(closedAt, 60 + 32);
    const objects::AbilityPanel& panel = *objects::GetAbilityPanel();
    EXPECT_EQ(panel.base.getColor().a, 0);
    EXPECT_FALSE(panel.isFadingOut);

    // shown fully in between, texts following the icon
    objects::ShowAbilityPanel(objects::ABILITY_RUN);
    for (int i = 0; i < 70; ++i) {
        objects::UpdateAbilityPanel(kDt);
    }
    EXPECT_TRUE(core::overlayFlags.isPanelOpen);
    EXPECT_FALSE(panel.isFadingIn);
    EXPECT_EQ(panel.base.getColor(), sf::Color(255, 255, 255, 255));
    EXPECT_EQ(panel.icon.getColor(), sf::Color(255, 255, 255, 255));
    EXPECT_EQ(panel.description.getFillColor(), panel.icon.getColor());
    // and without a close request it stays
    for (int i = 0; i < 200; ++i) {
        objects::UpdateAbilityPanel(kDt);
    }
    EXPECT_TRUE(core::overlayFlags.isPanelOpen);
    // With the fade-in long over, the same request costs only the fade-out, about 30 frames
    // instead of 90.
    EXPECT_LE(FramesUntilPanelCloses(1), 32);
}

TEST_F(ChestsTest, PanelCanvasFollowsTheViewCentreAndSize)
{
    world::camera.view = sf::View({4000.f, 2000.f}, {960.f, 540.f});
    objects::ShowAbilityPanel(objects::ABILITY_DASH);
    objects::UpdateAbilityPanel(kDt);
    const sf::Sprite& sprite = objects::GetAbilityPanel()->canvas.sprite;
    EXPECT_EQ(sprite.getPosition(), sf::Vector2f(4000.f, 2000.f));
    // A 960 x 540 view at scale 0.5 means a canvas of 1920 x 1080 that fills the view exactly. The
    // negative y scale flips the picture vertically.
    EXPECT_EQ(sprite.getScale(), sf::Vector2f(0.5f, -0.5f));
}

}  // namespace
