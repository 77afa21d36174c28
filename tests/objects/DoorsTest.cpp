// Locked arena doors: the lock trigger, the kill count and the two moves.
#include <gtest/gtest.h>

#include "ObjectsFixture.hpp"
#include "objects/Doors.hpp"

namespace {

using objtest::kDt;
using objtest::MakeTrigger;

// A one-tile passage three tiles high.
const sf::FloatRect kPassage{2000.f, 700.f, 96.f, 288.f};

// Sets up one locked-door passage that needs three kills, with its trigger elsewhere in the room.
// A hero box touching the trigger locks the doors with the same id, and UpdateDoors then compares
// the running kill total with the total at the lock, opens the door and moves its sprite. The
// door's state and solidity live in world::room, its picture in a separate DoorSprite, and tests
// check both because the picture may still be moving after the passage has opened.
class DoorsTest : public objtest::ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        // With this box in place the first door's copy gets index 1, so a mix-up of door index and
        // collision index would show.
        world::room->collisions.resize(1);  // a floor box before the doors' copies
        AddDoor(1, 3, kPassage);
        world::room->triggers.push_back(MakeTrigger(objects::kLockedDoorTriggerName, 1, 500.f, 800.f, 200.f, 200.f));
        // Comes after the door and trigger are in the room, since the sprites are built from the
        // room's doors. Tests that add a door call it again.
        objects::CreateDoors(static_cast<int>(world::Biome::BIOME_FOREST));
    }
    void TearDown() override
    {
        objects::DestroyDoors();
        ObjectsTest::TearDown();
    }

    // Adds a one-part door that starts passable. The box is stored twice, in the part and as a
    // copy in the room's collisions, and both have to be switched when the door locks or opens.
    static void AddDoor(int id, int enemyToKill, sf::FloatRect passage)
    {
        world::Room& room = *world::room;
        world::Door& door = room.doors.emplace_back();
        door.id = id;
        door.enemyToKill = enemyToKill;
        world::DoorPart& part = door.parts.emplace_back();
        part.collision.shape.setPosition(passage.left, passage.top);
        part.collision.shape.setSize({passage.width, passage.height});
        part.collision.isActive = false;
        // Taken before the push_back, when the size equals the index the copy is about to get.
        part.collisionIndex = static_cast<int>(room.collisions.size());
        room.collisions.push_back(part.collision);
    }
    static world::Door& Door(int index) { return world::room->doors.at(static_cast<std::size_t>(index)); }
    // Reads the room's copy of the box, not the part's own one, by way of collisionIndex.
    static bool Solid(int doorIndex)
    {
        const world::DoorPart& part = Door(doorIndex).parts[0];
        return world::room->collisions.at(static_cast<std::size_t>(part.collisionIndex)).isActive;
    }
    // x 550 to 630 and y 850 to 950, well inside the first trigger, which covers 500 to 700 and
    // 800 to 1000.
    static sf::FloatRect InTrigger() { return {550.f, 850.f, 80.f, 100.f}; }
    static sf::FloatRect Away() { return {5000.f, 850.f, 80.f, 100.f}; }
    // One game frame of the door steps: lock, then update.
    static void Frame(const sf::FloatRect& heroBox, int deadCount)
    {
        // Locking comes first, so a door locked in this frame is already updated in it. deadCount
        // is the running total of kills, not the kills of this frame.
        objects::LockDoorsTouchedBy(heroBox);
        objects::UpdateDoors(deadCount, kDt);
    }
};

TEST_F(DoorsTest, ADoorStartsOpenHangingAboveItsPassageAsTallAsIt)
{
    ASSERT_EQ(objects::GetDoorSpriteCount(), 1);
    const sf::FloatRect bounds = objects::GetDoorSprite(0).sprite.getGlobalBounds();
    // The lower edge sits on the passage's top at 700, so the open door covers 412 to 700 and
    // leaves the way free.
    EXPECT_FLOAT_EQ(bounds.top + bounds.height, kPassage.top);
    EXPECT_FLOAT_EQ(bounds.height, kPassage.height);
    EXPECT_FLOAT_EQ(bounds.left + bounds.width / 2.f, kPassage.left + kPassage.width / 2.f);
    EXPECT_FALSE(Solid(0));
    EXPECT_FALSE(Door(0).isLocked);
}

TEST_F(DoorsTest, ThePictureIsTheBodyStandingOnTheBottomPiece)
{
    sf::Image body;
    sf::Image bottom;
    ASSERT_TRUE(body.loadFromFile("Assets/Sprites/Objects/Door/Forest-Door.png"));
    ASSERT_TRUE(bottom.loadFromFile("Assets/Sprites/Objects/Door/Forest-DoorDownPart.png"));
    const sf::Texture* texture = objects::GetDoorSprite(0).sprite.getTexture();
    ASSERT_NE(texture, nullptr);
    const sf::Image door = texture->copyToImage();
    ASSERT_EQ(door.getSize().y, static_cast<unsigned>(kPassage.height));
    // every 3 x 3 block of the merged picture is one source pixel: the bottom
    // piece's rows fill the last rows, the body's the first ones
    const unsigned rows = bottom.getSize().y;
    for (unsigned x = 0; x < bottom.getSize().x; ++x) {
        for (unsigned y : {0u, rows - 1u}) {
            // Rows are counted up from the lower edge of the 288-high picture, and + 1 picks the
            // middle pixel of the 3 x 3 block. The last source row gives 288 - 3 + 1 = 286, the
            // middle of rows 285 to 287.
            const unsigned doorY = door.getSize().y - (rows - y) * 3u + 1u;
            EXPECT_EQ(door.getPixel(x * 3u + 1u, doorY), bottom.getPixel(x, y)) << x << "," << y;
        }
        EXPECT_EQ(door.getPixel(x * 3u + 1u, 1u), body.getPixel(x, 0u)) << x;
    }
}

TEST_F(DoorsTest, StepppingIntoTheTriggerLocksOnlyTheDoorsWithItsId)
{
    AddDoor(2, 1, {3000.f, 700.f, 96.f, 288.f});
    // Builds the sprites again so the added door has one too, at index 1.
    objects::CreateDoors(0);
    Frame(Away(), 0);
    EXPECT_FALSE(Door(0).isLocked);
    Frame(InTrigger(), 0);
    EXPECT_TRUE(Door(0).isLocked);
    EXPECT_TRUE(Door(0).parts[0].isClosed);
    // Both the part's box and the room's copy must become active together.
    EXPECT_TRUE(Door(0).parts[0].collision.isActive);
    EXPECT_TRUE(Solid(0));
    EXPECT_TRUE(objects::GetDoorSprite(0).isClosing);
    EXPECT_FALSE(Door(1).isLocked);
    EXPECT_FALSE(Solid(1));
    EXPECT_FALSE(objects::GetDoorSprite(1).isClosing);
}

TEST_F(DoorsTest, KillsBeforeTheLockDoNotCountAndTheDoorOpensTheFrameAfterTheLastKill)
{
    Frame(Away(), 2);  // two enemies died before the hero came in
    Frame(InTrigger(), 2);
    // Counted from the 2 dead at the lock, these totals mean 0, 1 and 2 kills, each short of the 3
    // needed.
    for (int dead : {2, 3, 4}) {
        Frame(Away(), dead);
        EXPECT_TRUE(Door(0).isLocked) << dead;
    }
    Frame(Away(), 5);  // the third kill since the lock: counted, not yet open
    EXPECT_TRUE(Door(0).isLocked);
    EXPECT_EQ(Door(0).state, 3);
    // The total is unchanged. The kill was counted in the previous update, and the door opens in
    // the one that finds the count complete.
    Frame(Away(), 5);
    EXPECT_TRUE(Door(0).isOpen);
    EXPECT_FALSE(Door(0).isLocked);
    EXPECT_FALSE(Solid(0));
    EXPECT_TRUE(objects::GetDoorSprite(0).isOpening);
    // an open door stays open: the trigger does not lock it again
    Frame(InTrigger(), 5);
    EXPECT_FALSE(Door(0).isLocked);
    EXPECT_FALSE(Solid(0));
}

TEST_F(DoorsTest, ADoorNeedingNoKillIsNeverSolidButStillDropsAndRises)
{
    // With no kills needed the door locks and opens within a single Frame, so the sprite has both
    // moves pending and finishes the drop before it rises.
    Door(0).enemyToKill = 0;
    Frame(InTrigger(), 0);
    EXPECT_TRUE(Door(0).isOpen);
    EXPECT_FALSE(Solid(0));
    const objects::DoorSprite& sprite = objects::GetDoorSprite(0);
    EXPECT_TRUE(sprite.isClosing);
    EXPECT_TRUE(sprite.isOpening);
    // Starts at 1 because the Frame that locked the door already moved the sprite one step.
    int frames = 1;
    while (sprite.isClosing && frames < 200) {
        Frame(Away(), 0);
        ++frames;
    }
    // down in 0.8 s: its lower edge on the bottom of the passage
    EXPECT_NEAR(frames * kDt, 0.8f, 2.f * kDt);
    // The sprite's position is its lower edge: 700 + 288 = 988 when down, and 700 again once it
    // has risen.
    EXPECT_FLOAT_EQ(sprite.sprite.getPosition().y, kPassage.top + kPassage.height);
    const int dropFrames = frames;
    while (sprite.isOpening && frames < 400) {
        Frame(Away(), 0);
        ++frames;
    }
    // up again in 1 s
    EXPECT_NEAR((frames - dropFrames) * kDt, 1.f, 2.f * kDt);
    EXPECT_FLOAT_EQ(sprite.sprite.getPosition().y, kPassage.top);
}

TEST_F(DoorsTest, TheDropBouncesOnTheFloorOfThePassage)
{
    Frame(InTrigger(), 0);
    const objects::DoorSprite& sprite = objects::GetDoorSprite(0);
    float lowest = 0.f;
    bool cameBackUp = false;
    const float bottom = kPassage.top + kPassage.height;
    // 48 frames cover the 0.8 s drop. No enemy dies meanwhile, so the door stays locked and an
    // upward move can only be the bounce.
    for (int i = 0; i < 48; ++i) {
        Frame(Away(), 0);
        const float y = sprite.sprite.getPosition().y;
        EXPECT_LE(y, bottom + 1e-3f);
        // y grows downwards, so a value more than 1 below the greatest one so far means the door
        // has moved back up.
        if (y < lowest - 1.f) {
            cameBackUp = true;
        }
        lowest = std::max(lowest, y);
    }
    EXPECT_TRUE(cameBackUp);
    EXPECT_TRUE(Solid(0));
}

TEST_F(DoorsTest, DoorsSharingAnIdLockAndOpenTogether)
{
    AddDoor(1, 3, {3000.f, 700.f, 96.f, 288.f});
    objects::CreateDoors(1);
    ASSERT_EQ(objects::GetDoorSpriteCount(), 2);
    Frame(Away(), 0);
    Frame(InTrigger(), 0);
    EXPECT_TRUE(Solid(0));
    EXPECT_TRUE(Solid(1));
    // Three kills arriving in one frame count in full for both doors, which still open one update
    // later.
    Frame(Away(), 3);
    EXPECT_TRUE(Door(0).isLocked);
    EXPECT_TRUE(Door(1).isLocked);
    Frame(Away(), 3);
    EXPECT_TRUE(Door(0).isOpen);
    EXPECT_TRUE(Door(1).isOpen);
}

TEST_F(DoorsTest, ALaterLockCountsAgainstTheRunningTotal)
{
    AddDoor(2, 2, {3000.f, 700.f, 96.f, 288.f});
    world::room->triggers.push_back(MakeTrigger(objects::kLockedDoorTriggerName, 2, 4000.f, 800.f, 200.f, 200.f));
    objects::CreateDoors(0);
    const sf::FloatRect secondTrigger{4050.f, 850.f, 80.f, 100.f};
    Frame(Away(), 0);
    Frame(InTrigger(), 0);
    Frame(Away(), 3);
    Frame(Away(), 3);
    ASSERT_TRUE(Door(0).isOpen);
    // The second door locks at a total of 3 and needs 2 kills, so it opens at 5. Each total is
    // held for two frames because opening lags the count by one, which proves that 4 is really not
    // enough.
    Frame(secondTrigger, 3);
    EXPECT_TRUE(Door(1).isLocked);
    Frame(Away(), 4);
    Frame(Away(), 4);
    EXPECT_TRUE(Door(1).isLocked);
    Frame(Away(), 5);
    Frame(Away(), 5);
    EXPECT_TRUE(Door(1).isOpen);
}

}  // namespace
