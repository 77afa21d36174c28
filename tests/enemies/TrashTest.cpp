// The Trash's decisions: noticing, patrol turns, attack range, the rest after
// a strike, the lunge, death, the activity range, and its AnimData file.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include <unistd.h>

#include "EnemyFixtures.hpp"

namespace {

using enemies::TrashState;
constexpr float kDt = 1.f / 60.f;

class TrashTest : public testing::Test {
protected:
    void SetUp() override
    {
        fixtures::MakeRoom();
        enemies::ClearEnemyList<enemies::Trash>();
    }
    void TearDown() override
    {
        enemies::ClearEnemyList<enemies::Trash>();
        world::room.reset();
    }
};

TEST_F(TrashTest, FacingTheHeroInRangeStrikesOnceRested)
{
    enemies::Trash& t = fixtures::AddTrashAt(1000.f, /*facingRight=*/false);
    const sf::Vector2f hero = fixtures::HeroCentre(850.f);  // 150 px to its left

    // fresh from the spawn it rests first: noticed, but the 0.6 s are not over
    enemies::UpdateTrashBrain(t, hero, kDt);
    EXPECT_EQ(t.body.state, TrashState::IDLE);
    EXPECT_TRUE(t.isAggro);

    t.cooldownTimer = t.cooldown;
    enemies::UpdateTrashBrain(t, hero, kDt);
    EXPECT_EQ(t.body.state, TrashState::ATTACK);
    EXPECT_EQ(t.currentClip, TrashState::ATTACK);
    EXPECT_TRUE(t.body.canHit);
    EXPECT_FLOAT_EQ(t.cooldownTimer, 0.f);
}

// The strike is announced as it begins: a glint over the Trash from its
// first frame (with its own attack sound), none while it only rests, and
// the glint fades out by itself.
TEST_F(TrashTest, TheStrikeGlintsAsItsWindUpBegins)
{
    enemies::Trash& t = fixtures::AddTrashAt(1000.f, /*facingRight=*/false);
    const sf::Vector2f hero = fixtures::HeroCentre(850.f);
    int restFrames = 0;
    while (t.body.state != TrashState::ATTACK && restFrames < 120) {
        enemies::UpdateEnemy(t, kDt, hero);
        if (t.body.state != TrashState::ATTACK) {
            EXPECT_EQ(t.tell.glint, 0.f) << "resting, frame " << restFrames;
        }
        ++restFrames;
    }
    ASSERT_EQ(t.body.state, TrashState::ATTACK);
    EXPECT_GT(t.tell.glint, 0.f) << "the strike's first frame glints";
    EXPECT_FALSE(t.tell.armed) << "once per strike";
    int glintFrames = 0;
    while (t.tell.glint > 0.f && glintFrames < 120) {
        enemies::UpdateEnemy(t, kDt, hero);
        ++glintFrames;
    }
    EXPECT_NEAR(static_cast<float>(glintFrames) * kDt, enemies::kTellGlintTime, 2.f * kDt);
}

TEST_F(TrashTest, NoticedButOutOfRangeWalksThenChasesAndStrikesAt200)
{
    enemies::Trash& t = fixtures::AddTrashAt(1000.f, false);
    t.cooldownTimer = t.cooldown;
    const sf::Vector2f hero = fixtures::HeroCentre(600.f);  // 400 px away
    enemies::UpdateTrashBrain(t, hero, kDt);
    EXPECT_EQ(t.body.state, TrashState::WALK);

    // chases at 300 px/s toward the hero, facing along its run
    enemies::UpdateTrashBrain(t, hero, 0.5f);
    EXPECT_FLOAT_EQ(t.velocity.x, -enemies::kTrashChaseSpeed);
    EXPECT_FLOAT_EQ(t.body.sprite.getPosition().x, 850.f);
    EXPECT_GT(t.body.sprite.getScale().x, 0.f);  // faces left

    // 250 px away: still chasing; 199 px away: strikes
    enemies::UpdateTrashBrain(t, hero, 1.f / 6.f);
    EXPECT_EQ(t.body.state, TrashState::WALK);
    t.body.sprite.setPosition(799.f, fixtures::kFloorY);
    enemies::UpdateTrashBrain(t, hero, kDt);
    EXPECT_EQ(t.body.state, TrashState::ATTACK);
    EXPECT_FLOAT_EQ(t.velocity.x, 0.f);
    EXPECT_FLOAT_EQ(t.body.sprite.getPosition().x, 799.f);
}

// The strike starts from 200 px away at the most, whichever side the hero
// stands on, both when the rest ends (IDLE) and during the chase (WALK); one
// pixel further it walks on instead.
TEST_F(TrashTest, StrikesFromExactly200PxInBothStatesAndNotOnePixelFurther)
{
    struct Case {
        TrashState from;
        float distance;  // px between the hero's centre and the Trash, sideways
        bool strikes;
    };
    const Case cases[] = {
        {TrashState::IDLE, 199.f, true},  {TrashState::IDLE, 200.f, true},  {TrashState::IDLE, 201.f, false},
        {TrashState::WALK, 199.f, true},  {TrashState::WALK, 200.f, true},  {TrashState::WALK, 201.f, false},
    };
    constexpr float kTrashX = 1000.f;
    for (const Case& c : cases) {
        for (const float side : {-1.f, 1.f}) {
            enemies::ClearEnemyList<enemies::Trash>();
            enemies::Trash& t = fixtures::AddTrashAt(kTrashX, /*facingRight=*/side > 0.f);  // faces the hero
            t.cooldownTimer = t.cooldown;  // rested
            enemies::SetTrashState(t, c.from);
            const sf::Vector2f hero = fixtures::HeroCentre(kTrashX + side * c.distance);

            enemies::UpdateTrashBrain(t, hero, kDt);

            const std::string where = (c.from == TrashState::IDLE ? "from IDLE, " : "from WALK, ") +
                                      std::to_string(c.distance) + " px to the " + (side > 0.f ? "right" : "left");
            EXPECT_EQ(t.body.state, c.strikes ? TrashState::ATTACK : TrashState::WALK) << where;
            EXPECT_EQ(t.body.canHit, c.strikes || c.from == TrashState::IDLE) << where;
            if (c.from == TrashState::WALK) {
                // a strike stops it where it stands; otherwise the chase goes on toward the hero
                EXPECT_FLOAT_EQ(t.velocity.x, c.strikes ? 0.f : side * enemies::kTrashChaseSpeed) << where;
            }
        }
    }
}

TEST_F(TrashTest, FacingAwayItPatrolsUntilHurtThenNoticesFromBehind)
{
    enemies::Trash& t = fixtures::AddTrashAt(1000.f, /*facingRight=*/true);
    const sf::Vector2f hero = fixtures::HeroCentre(850.f);  // behind it

    enemies::UpdateTrashBrain(t, hero, kDt);  // IDLE: nobody seen, patrol at once
    EXPECT_EQ(t.body.state, TrashState::WALK);
    EXPECT_FALSE(t.isAggro);
    enemies::UpdateTrashBrain(t, hero, kDt);
    EXPECT_EQ(t.body.state, TrashState::WALK);
    EXPECT_FLOAT_EQ(t.velocity.x, enemies::kTrashPatrolSpeed);  // walking away from the hero
    EXPECT_FALSE(t.isAggro);

    t.body.life = 5;  // hit once
    EXPECT_TRUE(enemies::IsPlayerNoticedByTrash(t, hero));
    EXPECT_TRUE(t.isAggro);
}

TEST_F(TrashTest, NoticingTable)
{
    struct Case {
        const char* name;
        bool facingRight;
        float heroX;
        int life;
        bool noticed;
    };
    const Case cases[] = {
        {"facing left, hero left", false, 700.f, 6, true},
        {"facing left, hero right", false, 1300.f, 6, false},
        {"facing right, hero right", true, 1300.f, 6, true},
        {"facing right, hero on the same x", true, 1000.f, 6, true},
        {"facing left, hero on the same x", false, 1000.f, 6, false},
        {"hurt, hero behind", true, 700.f, 3, true},
        {"hero outside the container", false, 2100.f, 6, false},
        {"hurt, hero outside the container", true, -50.f, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enemies::ClearEnemyList<enemies::Trash>();
        enemies::Trash& t = fixtures::AddTrashAt(1000.f, c.facingRight);
        t.body.life = c.life;
        EXPECT_EQ(enemies::IsPlayerNoticedByTrash(t, fixtures::HeroCentre(c.heroX)), c.noticed);
    }
}

TEST_F(TrashTest, ForgetsTheHeroOnlyWhenItLeavesTheContainer)
{
    enemies::Trash& t = fixtures::AddTrashAt(1000.f, false);
    ASSERT_TRUE(enemies::IsPlayerNoticedByTrash(t, fixtures::HeroCentre(700.f)));
    // the hero jumps over it: still noticed although now behind
    EXPECT_TRUE(enemies::IsPlayerNoticedByTrash(t, fixtures::HeroCentre(1300.f)));
    // leaves the zone (above it), then comes back behind: forgotten
    EXPECT_FALSE(enemies::IsPlayerNoticedByTrash(t, {1300.f, fixtures::kFloorY - 700.f}));
    EXPECT_FALSE(enemies::IsPlayerNoticedByTrash(t, fixtures::HeroCentre(1300.f)));
}

TEST_F(TrashTest, PatrolTurnsWhereTheProbePointLeavesTheContainer)
{
    // The zone ends at x = 2000; the probe point is 44.5 px ahead.
    enemies::Trash& t = fixtures::AddTrashAt(1955.f, /*facingRight=*/true);
    SetTrashState(t, TrashState::WALK);
    const sf::Vector2f away{-500.f, -500.f};  // no hero in the zone

    enemies::TrashWalk(t, away, kDt);  // probe point 1999.5: inside, keeps going
    EXPECT_LT(t.body.sprite.getScale().x, 0.f);
    EXPECT_FLOAT_EQ(t.body.sprite.getPosition().x, 1958.f);

    enemies::TrashWalk(t, away, kDt);  // probe point 2002.5: outside, turns
    EXPECT_GT(t.body.sprite.getScale().x, 0.f);
    EXPECT_FLOAT_EQ(t.body.sprite.getPosition().x, 1961.f);  // but this frame's step stands

    enemies::TrashWalk(t, away, kDt);  // now walks left
    EXPECT_FLOAT_EQ(t.velocity.x, -enemies::kTrashPatrolSpeed);
    EXPECT_FLOAT_EQ(t.body.sprite.getPosition().x, 1958.f);
}

TEST_F(TrashTest, PatrolAcrossTheWholeZoneStaysInsideIt)
{
    enemies::Trash& t = fixtures::AddTrashAt(1000.f, true);
    const sf::Vector2f away{-500.f, -500.f};
    float minX = 1e9f;
    float maxX = -1e9f;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        enemies::UpdateEnemy(t, kDt, away);
        minX = std::min(minX, t.body.sprite.getPosition().x);
        maxX = std::max(maxX, t.body.sprite.getPosition().x);
    }
    // turns once its probe point (44.5 px ahead) is out, and the turning
    // frame's 3 px step still stands
    EXPECT_GE(minX, 44.5f - 2.f * 3.f);
    EXPECT_LE(maxX, 2000.f - 44.5f + 2.f * 3.f);
    EXPECT_LT(minX, 60.f);   // it did reach both ends
    EXPECT_GT(maxX, 1940.f);
}

TEST_F(TrashTest, AfterAStrikeItRests06sWhileTheHeroStaysNoticed)
{
    enemies::Trash& t = fixtures::AddTrashAt(1000.f, false);
    const sf::Vector2f hero = fixtures::HeroCentre(850.f);
    t.cooldownTimer = t.cooldown;
    enemies::UpdateEnemy(t, kDt, hero);
    ASSERT_EQ(t.body.state, TrashState::ATTACK);

    int frames = 0;
    while (t.body.state == TrashState::ATTACK && frames < 600) {
        enemies::UpdateEnemy(t, kDt, hero);
        ++frames;
    }
    ASSERT_EQ(t.body.state, TrashState::IDLE);
    EXPECT_EQ(t.clips[static_cast<int>(TrashState::ATTACK)].currentFrame, 0u);  // restarted for next time

    int restFrames = 0;
    while (t.body.state == TrashState::IDLE && restFrames < 600) {
        enemies::UpdateEnemy(t, kDt, hero);
        ++restFrames;
    }
    EXPECT_EQ(t.body.state, TrashState::ATTACK);
    // 0.6 s at 60 frames per second, give or take the frame that crosses it
    EXPECT_GE(restFrames, 36);
    EXPECT_LE(restFrames, 38);
}

TEST_F(TrashTest, LungeRunsWhileTheDamageFrameShowsAndStopsOnContact)
{
    enemies::Trash& t = fixtures::AddTrashAt(1000.f, false);
    const sf::Vector2f hero = fixtures::HeroCentre(850.f);
    t.body.canHit = true;
    fixtures::ShowAttackFrame(t, 1);

    float startX = t.body.sprite.getPosition().x;
    int lungeFrames = 0;
    for (int frame = 0; frame < 120 && t.body.state == TrashState::ATTACK; ++frame) {
        const float before = t.body.sprite.getPosition().x;
        enemies::UpdateEnemy(t, kDt, hero);
        if (t.body.sprite.getPosition().x != before)
            ++lungeFrames;
    }
    // rate 10: the damage frame shows a tenth of a second, 6 frames of 25 px
    EXPECT_EQ(lungeFrames, 6);
    EXPECT_NEAR(startX - t.body.sprite.getPosition().x, 150.f, 0.01f);

    // once the strike has touched the hero (canHit cleared) it stands still
    enemies::ClearEnemyList<enemies::Trash>();
    enemies::Trash& u = fixtures::AddTrashAt(1000.f, false);
    fixtures::ShowAttackFrame(u, 3);
    u.body.canHit = false;
    enemies::UpdateTrashBrain(u, hero, kDt);
    EXPECT_FLOAT_EQ(u.body.sprite.getPosition().x, 1000.f);
}

TEST_F(TrashTest, StrikeTurnsToTheHeroOnItsFirstFrame)
{
    enemies::Trash& t = fixtures::AddTrashAt(1000.f, false);
    fixtures::ShowAttackFrame(t, 1);
    enemies::UpdateTrashBrain(t, fixtures::HeroCentre(1150.f), kDt);
    EXPECT_LT(t.body.sprite.getScale().x, 0.f);  // now faces right
}

TEST_F(TrashTest, DiesOnlyInsideTheActivityRange)
{
    enemies::Trash& near = fixtures::AddTrashAt(1000.f, false);
    enemies::Trash& far = fixtures::AddTrashAt(1000.f, false);
    near.body.life = 0;
    far.body.life = 0;
    far.body.sprite.setPosition(5000.f, fixtures::kFloorY + 3000.f);  // far on both axes

    enemies::UpdateEnemyKind(enemies::EnemyKind::TRASH, kDt, fixtures::HeroCentre(1000.f));
    EXPECT_EQ(near.body.state, TrashState::DEAD);
    EXPECT_EQ(near.currentClip, TrashState::DEAD);
    EXPECT_EQ(far.body.state, TrashState::IDLE);

    far.body.sprite.setPosition(5000.f, fixtures::kFloorY);  // same height: in range again
    enemies::UpdateEnemyKind(enemies::EnemyKind::TRASH, kDt, fixtures::HeroCentre(1000.f));
    EXPECT_EQ(far.body.state, TrashState::DEAD);
}

TEST_F(TrashTest, ActivityRangeTable)
{
    struct Case {
        sf::Vector2f delta;
        bool active;
    };
    const Case cases[] = {
        {{3000.f, 0.f}, true},      // far sideways at the same height
        {{0.f, 3000.f}, true},      // far below, same x
        {{2879.f, 1404.f}, true},
        {{2880.f, 1404.f}, false},  // both limits are strict
        {{-2880.f, -1403.f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delta.x << "," << c.delta.y);
        EXPECT_EQ(enemies::IsInActivityRange({100.f, 100.f}, {100.f + c.delta.x, 100.f + c.delta.y}), c.active);
    }
}

TEST_F(TrashTest, DeadBodyKeepsItsHitBoxAndNeverRises)
{
    enemies::Trash& t = fixtures::AddTrashAt(1000.f, false);
    t.body.life = 0;
    enemies::UpdateEnemy(t, kDt, fixtures::HeroCentre(900.f));
    ASSERT_EQ(t.body.state, TrashState::DEAD);
    const sf::FloatRect box = t.body.hitBox.getGlobalBounds();
    t.body.sprite.move(50.f, 0.f);
    t.body.life = 6;
    for (int i = 0; i < 120; ++i)
        enemies::UpdateEnemy(t, kDt, fixtures::HeroCentre(900.f));
    EXPECT_EQ(t.body.state, TrashState::DEAD);
    EXPECT_EQ(t.body.hitBox.getGlobalBounds(), box);
    EXPECT_TRUE(t.clips[static_cast<int>(TrashState::DEAD)].isFinished);
}

TEST_F(TrashTest, AttackBoxReachesForwardFromTheCentreLine)
{
    enemies::Trash& t = fixtures::AddTrashAt(1000.f, false);
    sf::RectangleShape box;
    // sprite 192 x 192 standing on (1000, 1000): bounds (904, 808, 192, 192)
    const sf::FloatRect left = enemies::GetAttackBox(t, box);
    EXPECT_FLOAT_EQ(left.left, 1000.f - 0.55f * 192.f);
    EXPECT_FLOAT_EQ(left.width, 0.55f * 192.f);
    EXPECT_FLOAT_EQ(left.top, 808.f);
    EXPECT_FLOAT_EQ(left.height, 192.f);

    t.body.sprite.setScale(-enemies::kTrashScale, enemies::kTrashScale);
    const sf::FloatRect right = enemies::GetAttackBox(t, box);
    EXPECT_FLOAT_EQ(right.left, 1000.f);
    EXPECT_FLOAT_EQ(right.width, 0.55f * 192.f);
}

TEST_F(TrashTest, AttackIsActiveOnlyOnItsDamageFrameWithCanHit)
{
    enemies::Trash& t = fixtures::AddTrashAt(1000.f, false);
    t.body.canHit = true;
    for (int frame = 1; frame <= 5; ++frame) {
        fixtures::ShowAttackFrame(t, frame);
        EXPECT_EQ(enemies::IsAttackActive(t), frame == 3) << "frame " << frame;
    }
    fixtures::ShowAttackFrame(t, 3);
    t.body.canHit = false;
    EXPECT_FALSE(enemies::IsAttackActive(t));
    // walking or idle never hurts, whatever the frame
    t.body.canHit = true;
    SetTrashState(t, TrashState::WALK);
    EXPECT_FALSE(enemies::IsAttackActive(t));
}

// ---- the AnimData file ----

class TrashFileTest : public TrashTest {
protected:
    void SetUp() override
    {
        TrashTest::SetUp();
        previous_ = std::filesystem::current_path();
        dir_ = std::filesystem::temp_directory_path() /
               ("vk-trash-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / "Assets/Sprites/Enemies/Trash");
        std::filesystem::current_path(dir_);
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
        TrashTest::TearDown();
    }
    void Write(const char* name, const char* text)
    {
        std::ofstream(dir_ / "Assets/Sprites/Enemies/Trash" / name) << text;
    }
    std::filesystem::path previous_;
    std::filesystem::path dir_;
};

TEST_F(TrashFileTest, MissingFileAddsNothingAndSaysWhich)
{
    testing::internal::CaptureStdout();
    enemies::AddTrash({100.f, 100.f}, 1, 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(enemies::EnemyCount<enemies::Trash>(), 0);
    EXPECT_NE(out.find("Can't Open File : Assets/Sprites/Enemies/Trash/TrashCityAnimData.txt\n"), std::string::npos);
}

TEST_F(TrashFileTest, ReadsEveryClipAndTheDamageFrame)
{
    Write("TrashForestAnimData.txt",
          "size : (48,40)\nfirst Frame Position : (0,0)\n"
          "IDLE | NbFrame : 4 / FrameRate : 6\n"
          "WALK | NbFrame : 8 / FrameRate : 12\n"
          "ATTACK | NbFrame : 7 / FrameRate : 10 / Damage Frame : 4\n"
          "DEAD | NbFrame : 5 / FrameRate : 8\n");
    enemies::AddTrash({500.f, fixtures::kFloorY}, fixtures::kFloorContainer, 0);
    ASSERT_EQ(enemies::EnemyCount<enemies::Trash>(), 1);
    const enemies::Trash& t = enemies::EnemyAt<enemies::Trash>(0);
    EXPECT_EQ(t.body.sprite.getTextureRect(), sf::IntRect(0, 0, 48, 40));
    EXPECT_EQ(t.body.sprite.getOrigin(), sf::Vector2f(24.f, 40.f));
    EXPECT_EQ(t.clips[1].frameCount, 8u);
    EXPECT_EQ(t.clips[1].frameRect, sf::IntRect(0, 40, 48, 40));
    EXPECT_EQ(t.clips[3].frameRect, sf::IntRect(0, 120, 48, 40));
    EXPECT_EQ(t.damageFrames[2], 4);
    EXPECT_EQ(t.damageFrames[0], 0);
    EXPECT_TRUE(t.clips[0].isLooping);
    EXPECT_FALSE(t.clips[2].isLooping);
    EXPECT_EQ(t.body.life, enemies::kTrashStartLife);
    EXPECT_EQ(t.body.containerId, fixtures::kFloorContainer);
}

TEST_F(TrashFileTest, FileCutShortLeavesTheTrashStandingButUnanimated)
{
    Write("TrashCityAnimData.txt",
          "size : (48,40)\nfirst Frame Position : (0,0)\n"
          "IDLE | NbFrame : 4 / FrameRate : 6\n"
          "WALK | NbFr");
    enemies::AddTrash({500.f, fixtures::kFloorY}, fixtures::kFloorContainer, 1);
    ASSERT_EQ(enemies::EnemyCount<enemies::Trash>(), 1);
    enemies::Trash& t = enemies::EnemyAt<enemies::Trash>(0);
    EXPECT_EQ(t.clips[0].frameCount, 4u);
    EXPECT_EQ(t.clips[1].frameCount, 0u);
    EXPECT_EQ(t.clips[2].frameCount, 0u);
    EXPECT_EQ(t.damageFrames[2], 0);

    // it still patrols, on a frozen frame
    for (int i = 0; i < 30; ++i)
        enemies::UpdateEnemy(t, kDt, {-500.f, -500.f});
    EXPECT_EQ(t.body.state, TrashState::WALK);
    EXPECT_NE(t.body.sprite.getPosition().x, 500.f);
    EXPECT_EQ(t.clips[1].currentFrame, 0u);
}

}  // namespace

namespace {

// The generated AnimData files must describe every clip of their sheet: a
// file that stops matching anywhere leaves the Trash frozen in a state.
TEST(TrashShippedData, BothLooksDescribeEveryClip)
{
    for (int biome : {0, 1}) {
        SCOPED_TRACE(biome);
        const char* path = biome == 0 ? "Assets/Sprites/Enemies/Trash/TrashForestAnimData.txt"
                                      : "Assets/Sprites/Enemies/Trash/TrashCityAnimData.txt";
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << path << " has not been generated in this build";
        const std::optional<enemies::TrashAnimData> data = enemies::ReadTrashAnimData(biome);
        ASSERT_TRUE(data.has_value());
        EXPECT_GT(data->frameSize.x, 0);
        EXPECT_GT(data->frameSize.y, 0);
        for (int s = 0; s < enemies::kTrashStateCount; ++s) {
            EXPECT_GE(data->frameCounts[s], 1) << "clip " << s;
            EXPECT_GE(data->frameRates[s], 1) << "clip " << s;
        }
        // frame 1 turns to face the hero, so the blow comes later, and within the clip
        const int attack = static_cast<int>(enemies::TrashState::ATTACK);
        EXPECT_GE(data->attackDamageFrame, 2);
        EXPECT_LE(data->attackDamageFrame, data->frameCounts[attack]);

        sf::Texture sheet;
        const char* sheetPath = biome == 0 ? "Assets/Sprites/Enemies/Trash/TrashForest.png"
                                           : "Assets/Sprites/Enemies/Trash/TrashCity.png";
        ASSERT_TRUE(sheet.loadFromFile(sheetPath));
        // one row per state, no clip wrapping into the next row
        EXPECT_GE(static_cast<int>(sheet.getSize().y), enemies::kTrashStateCount * data->frameSize.y);
        for (int s = 0; s < enemies::kTrashStateCount; ++s)
            EXPECT_GE(static_cast<int>(sheet.getSize().x), data->frameCounts[s] * data->frameSize.x) << s;
    }
}

}  // namespace
