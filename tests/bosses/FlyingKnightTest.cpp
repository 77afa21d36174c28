// The Flying Knight: its AnimData file, noticing, keeping its distance
// (backing off, the dash over the hero), the shared patrol turn, the slash
// with its two damage frames, the plunge that hurts only at the end of its
// fall, the hover, the sword's boxes, its death, and the registry's answers.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "../enemies/EnemyFixtures.hpp"
#include "enemies/FlyingKnight.hpp"
#include "objects/Coins.hpp"

namespace {

using enemies::EnemyKind;
using enemies::FlyingKnight;
using enemies::KnightState;
constexpr float kDt = 1.f / 60.f;
constexpr float kEps = 1e-3f;
// The height knights are spawned at, inside the zone's y range of 400 to 1000. The hover, the dash
// target and the sinking after death are all measured from it.
constexpr float kHomeY = 800.f;

// Knight frames 48 x 56 (body 100.8 x 134.4), sword frames 32 x 56.
enemies::KnightAnimData KnightData()
{
    // Numbers made up in code, so expected distances don't move with the shipped sheet. The body's
    // 100.8 x 134.4 is 48 x 2.1 by 56 x 2.4. The damage frames 3 and 6 count from 1, unlike a
    // clip's currentFrame, which counts from 0.
    enemies::KnightAnimData data;
    data.knightFrameSize = {48, 56};
    data.knightFrameCounts = {6, 6, 1};
    data.knightFrameRates = {8, 8, 1};
    data.swordFrameSize = {32, 56};
    data.swordFrameCounts = {4, 8};
    data.swordFrameRates = {8, 12};
    data.swordDamageFrames = {3, 6};
    return data;
}

// Room, enemy list and patrol speed live outside the fixture, so each test builds its own room and
// knights and tears them down afterwards. Several tests keep one knight's reference while adding
// another, so they rely on the list leaving its elements where they are.
class FlyingKnightTest : public testing::Test {
protected:
    void SetUp() override
    {
        fixtures::MakeRoom();  // zone 1: x 0..2000, y 400..1000
        enemies::LoadEnemyAssets();
    }
    void TearDown() override
    {
        // A knight left over would take index 0 in the next test, and the registry calls below ask
        // for index 0.
        enemies::DestroyEnemies();
        world::room.reset();
    }
    static FlyingKnight& AddKnight(float x, bool facingRight = true, float y = kHomeY)
    {
        FlyingKnight& k =
            enemies::AddFlyingKnightFromData({x, y}, fixtures::kFloorContainer, KnightData(), /*loadSounds=*/false);
        // Facing is the sign of the x scale: positive looks right, negative left. It is set both
        // ways here so that no test depends on how a knight spawns.
        k.body.sprite.setScale(facingRight ? enemies::kKnightScale : -enemies::kKnightScale, enemies::kKnightScale);
        return k;
    }
    // Noticed hero in the container, attacking with the given variant.
    static void StartAttack(FlyingKnight& k, int variant)
    {
        // Writes the attack in directly, skipping the noticing and the knight's own pick of a
        // variant, so the test decides which one runs.
        k.body.state = KnightState::ATTACK;
        k.attackVariant = variant;
        k.isAggro = true;
        k.body.canHit = true;
    }
};

// ---- the AnimData file ----

TEST(KnightAnimData, ReadsBothSectionsAndTheSwordsTwoDamageFrames)
{
    const std::string path = (std::filesystem::temp_directory_path() / "KnightAnimDataTest.txt").string();
    // The stream is a temporary: it closes at the end of this statement, so the text is on disk
    // before the reader opens it. The second damage frame is written without a colon and with
    // uneven spacing, and must still be read as 6.
    std::ofstream(path) << "KNIGHT :\nsize : (48,56)\nfirst Frame Position : (0,8)\n"
                           "IDLE | NbFrame : 6 / FrameRate : 8\nDEATH | NbFrame : 5 / FrameRate : 7\n"
                           "REVIVE | NbFrame : 1 / FrameRate : 1\n"
                           "SWORD :\nsize : (32,50)\nfirst Frame Position : (4,0)\n"
                           "STATIC | NbFrame : 4 / FrameRate : 8\n"
                           "ATTACK | NbFrame : 8 / FrameRate : 12 / DamageFrame : 3 /Damage Frame 6\n";
    enemies::KnightAnimData data;
    ASSERT_TRUE(enemies::ReadKnightAnimData(path, data));
    // Deleting the file also sets up the second half: the same path now fails to open.
    std::filesystem::remove(path);
    EXPECT_EQ(data.knightFrameSize, sf::Vector2i(48, 56));
    EXPECT_EQ(data.knightFirstFrame, sf::Vector2i(0, 8));
    EXPECT_EQ(data.knightFrameCounts, (std::array<int, 3>{6, 5, 1}));
    EXPECT_EQ(data.knightFrameRates, (std::array<int, 3>{8, 7, 1}));
    EXPECT_EQ(data.swordFrameSize, sf::Vector2i(32, 50));
    EXPECT_EQ(data.swordFirstFrame, sf::Vector2i(4, 0));
    EXPECT_EQ(data.swordFrameCounts, (std::array<int, 2>{4, 8}));
    EXPECT_EQ(data.swordFrameRates, (std::array<int, 2>{8, 12}));
    EXPECT_EQ(data.swordDamageFrames, (std::array<int, 2>{3, 6}));

    // A failed read returns false, prints a message naming the game's own sheet whatever path was
    // passed, and leaves the caller's data as it was.
    testing::internal::CaptureStdout();
    enemies::KnightAnimData untouched;
    EXPECT_FALSE(enemies::ReadKnightAnimData(path, untouched));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "FILE [Assets/Sprites/Enemies/Flying Knight/GladiatorSpriteSheet.txt] Cant' be open\n");
    EXPECT_EQ(untouched.knightFrameSize, sf::Vector2i(0, 0));
}

TEST_F(FlyingKnightTest, TheSwordsAttackRowLiesOneKnightFrameHeightDown)
{
    FlyingKnight& k = AddKnight(1000.f);
    EXPECT_EQ(k.swordClips[enemies::SWORD_STATIC].frameRect, sf::IntRect(0, 0, 32, 56));
    EXPECT_EQ(k.swordClips[enemies::SWORD_ATTACK].frameRect, sf::IntRect(0, 56, 32, 56));
    EXPECT_EQ(k.knightClips[enemies::KNIGHT_DEATH].frameRect, sf::IntRect(0, 56, 48, 56));
    EXPECT_TRUE(k.knightClips[enemies::KNIGHT_IDLE].isLooping);
    EXPECT_FALSE(k.knightClips[enemies::KNIGHT_DEATH].isLooping);
    EXPECT_EQ(k.knightClips[enemies::KNIGHT_REVIVE].frameCount, 0u);  // read, never played
}

// ---- noticing and distance ----

TEST_F(FlyingKnightTest, NoticesAHeroInFrontOrOnceHurtFromBehind)
{
    FlyingKnight& k = AddKnight(1000.f, /*facingRight=*/true);
    EXPECT_FALSE(enemies::IsPlayerNoticedByKnight(k, fixtures::HeroCentre(700.f)));  // behind it
    // One below the 12 life a knight starts with: being hurt is enough to notice a hero behind it.
    k.body.life = 11;
    EXPECT_TRUE(enemies::IsPlayerNoticedByKnight(k, fixtures::HeroCentre(700.f)));
    // The x is still inside the zone, but y 300 lies above its top at 400. Leaving the zone wins
    // over the earlier wound and clears isAggro.
    EXPECT_FALSE(enemies::IsPlayerNoticedByKnight(k, {700.f, 300.f}));  // out of its zone: forgotten
    EXPECT_FALSE(k.isAggro);

    FlyingKnight& fresh = AddKnight(1000.f, true);
    EXPECT_TRUE(enemies::IsPlayerNoticedByKnight(fresh, fixtures::HeroCentre(1300.f)));
}

TEST_F(FlyingKnightTest, AResterBacksAwayFromAHeroCloserThan400)
{
    FlyingKnight& k = AddKnight(1000.f, true);
    // The hero is 300 px ahead, under the 400 limit, so one step of 0.1 s moves the knight 25 px
    // left, from 1000 to 975, without turning it round.
    enemies::UpdateEnemy(k, 0.1f, fixtures::HeroCentre(1300.f));
    EXPECT_EQ(k.body.state, KnightState::IDLE);
    EXPECT_NEAR(k.body.sprite.getPosition().x, 975.f, kEps);  // 250 px/s, away
    EXPECT_GT(k.body.sprite.getScale().x, 0.f);                // still facing the hero
    EXPECT_FALSE(k.isDashing);

    // at 400 px or more it holds its ground
    FlyingKnight& far = AddKnight(1000.f, true);
    // Exactly 400 px apart: the limit itself already counts as far enough.
    enemies::UpdateEnemy(far, 0.1f, fixtures::HeroCentre(1400.f));
    EXPECT_NEAR(far.body.sprite.getPosition().x, 1000.f, kEps);
}

TEST_F(FlyingKnightTest, WithItsBackToAWallItDashesFourHundredPixelsOverTheHero)
{
    // The wall ends at x 100. Half a body is 50.4 px, so a knight at 151 has its back edge at
    // 100.6, just short of the wall.
    fixtures::AddSolid({0.f, 400.f, 100.f, 600.f});
    FlyingKnight& k = AddKnight(151.f, true);  // back probe touches the wall
    const sf::Vector2f hero = fixtures::HeroCentre(451.f);
    // One update does it all: the back probe finds the wall, the target is fixed at 151 + 400 =
    // 551 at the same height, and the first 75 px are flown.
    enemies::UpdateEnemy(k, 0.1f, hero);
    EXPECT_TRUE(k.isBlocked);
    EXPECT_EQ(k.dashTarget, sf::Vector2f(551.f, kHomeY));
    EXPECT_NEAR(k.body.sprite.getPosition().x, 226.f, kEps);  // 750 px/s
    EXPECT_TRUE(k.isDashing);
    // Starts at 1 because the update above was already the first dash step.
    int frames = 1;
    while (k.isDashing && frames < 100) {
        enemies::UpdateEnemy(k, 0.1f, hero);
        ++frames;
    }
    EXPECT_FALSE(k.isDashing);
    EXPECT_NEAR(k.body.sprite.getPosition().x, 551.f, 0.5f);
    // 400 / 75 is 5.33, so the sixth step is a short one that has to stop at the target and not
    // fly past it.
    EXPECT_EQ(frames, 6);  // 400 px at 75 px per 0.1 s step
    EXPECT_LT(k.body.sprite.getScale().x, 0.f);  // the hero is behind it now: it turns
}

TEST_F(FlyingKnightTest, WhenOnePatrollingKnightBumpsIntoAWallBothTurn)
{
    fixtures::AddSolid({1900.f, 400.f, 100.f, 600.f});
    FlyingKnight& a = AddKnight(1000.f, true);
    FlyingKnight& b = AddKnight(1851.f, true);  // its front probe touches the wall
    a.body.state = b.body.state = KnightState::PATROL;
    // A hero in their zone could be noticed and end the patrol, so this one stands far outside.
    const sf::Vector2f away{5000.f, 910.f};  // outside their zone
    // The direction is one signed speed shared by all patrolling knights. The first knight touches
    // nothing, yet goes from 1000 to 985 in this same step, so the turn must be settled before it
    // moves. Both cover 15 px, which is 150 px/s for 0.1 s.
    enemies::UpdateEnemyKind(enemies::EnemyKind::FLYING_KNIGHT, 0.1f, away);
    EXPECT_FLOAT_EQ(enemies::KnightPatrolSpeed(), -enemies::kKnightPatrolSpeed);
    EXPECT_NEAR(b.body.sprite.getPosition().x, 1836.f, kEps);
    EXPECT_NEAR(a.body.sprite.getPosition().x, 985.f, kEps);
    EXPECT_LT(a.body.sprite.getScale().x, 0.f);
    EXPECT_LT(b.body.sprite.getScale().x, 0.f);
}

TEST_F(FlyingKnightTest, APatrollerThatNoticesTheHeroAttacksAtOnceAndARestOf2sEndsInAnAttack)
{
    FlyingKnight& k = AddKnight(1000.f, true);
    k.body.state = KnightState::PATROL;
    // At 600 px the hero is ahead and beyond the backing-off distance. The knight picks the
    // variant itself, so either one is accepted.
    enemies::UpdateEnemy(k, kDt, fixtures::HeroCentre(1600.f));
    EXPECT_EQ(k.body.state, KnightState::ATTACK);
    EXPECT_TRUE(k.attackVariant == enemies::kSlashAttack || k.attackVariant == enemies::kPlungeAttack);

    FlyingKnight& rester = AddKnight(1000.f, true);
    // 1.95 s plus the 0.1 s step passes the 2 s rest within a single update.
    rester.restTimer = 1.95f;
    enemies::UpdateEnemy(rester, 0.1f, fixtures::HeroCentre(1600.f));
    EXPECT_EQ(rester.body.state, KnightState::ATTACK);  // rest over: patrol, and at once the attack
    EXPECT_FLOAT_EQ(rester.restTimer, 0.f);
}

// The plunge glints as it begins, its whole flight over the hero the
// warning; the slash does not.
TEST_F(FlyingKnightTest, APlungeGlintsAsItBeginsASlashDoesNot)
{
    int plunges = 0;
    int slashes = 0;
    // The test can't choose the variant, so it keeps making fresh knights until both have been
    // seen, and gives up after 40.
    for (int attempt = 0; attempt < 40 && (plunges == 0 || slashes == 0); ++attempt) {
        // Empties the list so that every attempt starts with a new knight and no earlier attack
        // state.
        enemies::ClearEnemyList<enemies::FlyingKnight>();
        FlyingKnight& k = AddKnight(1000.f, true);
        k.body.state = KnightState::PATROL;
        enemies::UpdateEnemy(k, kDt, fixtures::HeroCentre(1600.f));
        ASSERT_EQ(k.body.state, KnightState::ATTACK);
        const bool plunge = k.attackVariant == enemies::kPlungeAttack;
        (plunge ? plunges : slashes) += 1;
        EXPECT_EQ(k.tell.glint > 0.f, plunge) << "variant " << k.attackVariant;
    }
    EXPECT_GT(plunges, 0);
    EXPECT_GT(slashes, 0);
}

// ---- the sword ----

TEST_F(FlyingKnightTest, TheSlashReachesItsSpotWaitsHalfASecondAndHurtsOnBothDamageFrames)
{
    FlyingKnight& k = AddKnight(1000.f, true);
    StartAttack(k, enemies::kSlashAttack);
    const sf::Vector2f hero = fixtures::HeroCentre(1300.f);
    int frames = 0;
    // The cap of 200 steps turns a sword that never arrives into a failed check, not an endless
    // loop.
    while (!k.isSwordInPlace && frames < 200) {
        enemies::SlashAttack(k, kDt, hero);
        ++frames;
    }
    // 292.6 px away at 750 px/s
    EXPECT_NEAR(static_cast<float>(frames) * kDt, 0.39f, 0.02f);
    // The spot is on the knight's side of the hero: x is 1300 - 67.2 = 1232.8, and y is 67.2 px
    // below the hero point passed in.
    const sf::Vector2f spot(1300.f - 100.8f / 1.5f, hero.y + 0.5f * 134.4f);
    EXPECT_NEAR(k.swordSprite.getPosition().x, spot.x, 0.5f);
    EXPECT_NEAR(k.swordSprite.getPosition().y, spot.y, 0.5f);
    EXPECT_GT(k.swordSprite.getScale().x, 0.f);

    int waited = 0;
    // Counts the half second of waiting plus the first attack frame, which lasts 1/12 s: about
    // 0.58 s or 35 steps, with no hit possible in any of them.
    while (k.swordClips[enemies::SWORD_ATTACK].currentFrame == 0 && waited < 200) {
        EXPECT_FALSE(enemies::IsAttackActive(k));
        enemies::SlashAttack(k, kDt, hero);
        ++waited;
    }
    EXPECT_NEAR(static_cast<float>(waited) * kDt, 0.5f + 1.f / 12.f, 0.04f);

    int hits = 0;
    std::vector<int> hitFrames;
    while (k.body.state == KnightState::ATTACK && hits < 10) {
        if (enemies::IsEnemyAttackActive(0, EnemyKind::FLYING_KNIGHT)) {
            ++hits;
            hitFrames.push_back(static_cast<int>(k.swordClips[enemies::SWORD_ATTACK].currentFrame) + 1);
            // A frame at 12 per second lasts about five steps. Ending the attack here keeps frame
            // 3 from counting again on the next step, while frame 6 must still be able to hurt.
            enemies::EndEnemyAttack(0, 0, EnemyKind::FLYING_KNIGHT);  // as the hero's hit does
        }
        enemies::SlashAttack(k, kDt, hero);
    }
    EXPECT_EQ(hitFrames, (std::vector<int>{3, 6}));
    EXPECT_EQ(k.body.state, KnightState::IDLE);
    EXPECT_EQ(k.attackVariant, enemies::kNoAttack);
    // The flag and the timer go back to their starting values; otherwise the next slash would skip
    // its flight or its wait.
    EXPECT_FALSE(k.isSwordInPlace);
    EXPECT_FLOAT_EQ(k.slashTimer, 0.f);
}

TEST_F(FlyingKnightTest, ThePlungeTurnsAndFliesForASecondFallsForTwoAndHurtsOnlyAtTheEnd)
{
    FlyingKnight& k = AddKnight(1000.f, true);
    StartAttack(k, enemies::kPlungeAttack);
    sf::Vector2f hero = fixtures::HeroCentre(1300.f);
    for (int i = 0; i < 60; ++i)
        enemies::PlungeAttack(k, kDt, hero);
    EXPECT_NEAR(k.swordSprite.getRotation(), 180.f, 0.5f);
    const float h = k.swordSprite.getGlobalBounds().height;
    EXPECT_NEAR(h, 168.f, 0.5f);
    EXPECT_NEAR(k.swordSprite.getPosition().x, 1300.f, 0.5f);
    // The sword hangs two of its own heights above the hero: 2 x 168 = 336 px.
    EXPECT_NEAR(k.swordSprite.getPosition().y, hero.y - 2.f * h, 0.5f);

    hero = fixtures::HeroCentre(1350.f);  // the sword follows above the running hero
    int hurting = 0;
    int frames = 0;
    while (k.body.state == KnightState::ATTACK && frames < 400) {
        enemies::PlungeAttack(k, kDt, hero);
        ++frames;
        // The step that ends the attack also resets the tweens, so the checks below would no
        // longer describe the fall.
        if (k.body.state != KnightState::ATTACK)
            break;
        // The fall takes 2 s, so only its last 0.2 s, about 12 steps, may hurt.
        const bool late = k.dropTween.elapsed > 0.9f * enemies::kSwordDropTime;
        EXPECT_EQ(enemies::IsAttackActive(k), late) << "at " << k.dropTween.elapsed << " s of the fall";
        hurting += late ? 1 : 0;
        // The sword is held to the hero's x only once the fall has started and before its hurting
        // part.
        if (!late && k.dropTween.isStarted) {
            EXPECT_NEAR(k.swordSprite.getPosition().x, 1350.f, kEps);
        }
    }
    EXPECT_NEAR(static_cast<float>(frames) * kDt, 2.f, 0.05f);
    EXPECT_NEAR(static_cast<float>(hurting) * kDt, 0.2f, 0.04f);
    EXPECT_EQ(k.body.state, KnightState::IDLE);
    // A finished plunge leaves the slash as its variant, where a finished slash leaves kNoAttack.
    EXPECT_EQ(k.attackVariant, enemies::kSlashAttack);
    EXPECT_FALSE(k.dropTween.isStarted);
    EXPECT_FALSE(k.turnTween.isStarted);
}

TEST_F(FlyingKnightTest, ASlashBoxStandsAboveTheHiltAPlungeBoxHangsBelowIt)
{
    FlyingKnight& k = AddKnight(1000.f, true);
    // The sprite's position is the middle of its lower edge: 500 - 48 = 452 and 500 - 168 = 332.
    k.swordSprite.setPosition(500.f, 500.f);  // sword 96 x 168 from (452, 332)
    StartAttack(k, enemies::kSlashAttack);
    EXPECT_EQ(enemies::GetEnemyAttackBox(0, 0, EnemyKind::FLYING_KNIGHT), sf::FloatRect(452.f, 332.f, 96.f, 168.f));
    k.attackVariant = enemies::kPlungeAttack;
    // A third of the sword's width, centred on it (500 - 16 = 484), reaching 168 px down from its
    // position. The sprite is not turned here, so the box follows from the variant and not from
    // the rotation.
    EXPECT_EQ(enemies::GetEnemyAttackBox(0, 0, EnemyKind::FLYING_KNIGHT), sf::FloatRect(484.f, 500.f, 32.f, 168.f));
    // The variant still says plunge, but outside ATTACK the box is empty.
    k.body.state = KnightState::IDLE;
    EXPECT_EQ(enemies::GetEnemyAttackBox(0, 0, EnemyKind::FLYING_KNIGHT), sf::FloatRect());
}

TEST_F(FlyingKnightTest, ItHoversBetweenItsHomeHeightAndTwentyPixelsAbove)
{
    FlyingKnight& k = AddKnight(1000.f, true);
    // Each extreme starts at the opposite end of the range, so a knight that never rises leaves
    // top at 800 and fails.
    float top = kHomeY, bottom = kHomeY - 100.f;
    for (int i = 0; i < 60 * 5; ++i) {
        enemies::HoverKnight(k, kDt);
        k.body.sprite.move(1.f, 0.f);  // sideways motion is its own
        top = std::min(top, k.body.sprite.getPosition().y);
        bottom = std::max(bottom, k.body.sprite.getPosition().y);
    }
    EXPECT_NEAR(top, kHomeY - 20.f, 0.01f);
    EXPECT_NEAR(bottom, kHomeY, 0.01f);
    EXPECT_NEAR(k.body.sprite.getPosition().x, 1300.f, kEps);
}

// ---- death ----

TEST_F(FlyingKnightTest, DeadItSinksHomeAndItsSwordRisesTurnsAndPlantsItself)
{
    FlyingKnight& k = AddKnight(1000.f, true);
    // Lifted 40 px above home, as if killed in mid-hover, so there is a way to sink: four steps at
    // 100 px/s.
    k.body.sprite.setPosition(1000.f, 760.f);
    k.body.life = 0;
    const sf::Vector2f hero = fixtures::HeroCentre(1300.f);
    enemies::UpdateEnemy(k, 0.1f, hero);
    EXPECT_EQ(k.body.state, KnightState::DEATH);
    EXPECT_NEAR(k.body.sprite.getPosition().y, 770.f, kEps);  // 100 px/s toward home
    EXPECT_EQ(k.attackVariant, enemies::kNoAttack);
    EXPECT_TRUE(enemies::IsEnemyDead(0, EnemyKind::FLYING_KNIGHT));

    for (int i = 0; i < 19; ++i)  // 2 s in all: the rise is over
        enemies::UpdateEnemy(k, 0.1f, hero);
    EXPECT_NEAR(k.body.sprite.getPosition().y, kHomeY, kEps);
    EXPECT_NEAR(k.swordSprite.getRotation(), 180.f, 0.5f);
    const float h = k.swordSprite.getGlobalBounds().height;
    // With h at 168 the rise ends 252 px above home, at y 548; the drop then takes it 84 px down
    // to 632.
    EXPECT_NEAR(k.swordSprite.getPosition().y, kHomeY - 1.5f * h, 0.5f);
    for (int i = 0; i < 11; ++i)  // and the drop
        enemies::UpdateEnemy(k, 0.1f, hero);
    EXPECT_NEAR(k.swordSprite.getPosition().x, 1000.f, kEps);
    EXPECT_NEAR(k.swordSprite.getPosition().y, kHomeY - 1.5f * h + 0.5f * h, 0.5f);
    // Giving life back must not wake it, as DEATH has no way out.
    k.body.life = 12;
    enemies::UpdateEnemy(k, 0.1f, hero);
    EXPECT_EQ(k.body.state, KnightState::DEATH);  // final
}

// ---- registry ----

TEST_F(FlyingKnightTest, ASpawnOfTypeSixAddsAKnightWhoseKillPaysEighty)
{
    objects::LoadCoins();
    // The purse is shared state, so it is emptied for the 80 to be this kill's pay alone.
    objects::GetMoney() = objects::MoneyState{};
    ASSERT_TRUE(enemies::AddEnemyFromSpawn(6, {1000.f, kHomeY}, fixtures::kFloorContainer, 1));
    // This spawn uses the shipped AnimData, so the body is worked out from the sizes read. The
    // spawn point is the body's bottom edge.
    const enemies::KnightAnimData& data = enemies::GetKnightAnimData();
    ASSERT_GT(data.knightFrameSize.x, 0) << "the knight's AnimData file did not load";
    const sf::FloatRect body = enemies::GetEnemyHitBox(0, EnemyKind::FLYING_KNIGHT);
    EXPECT_NEAR(body.width, 2.1f * static_cast<float>(data.knightFrameSize.x), kEps);
    EXPECT_NEAR(body.height, 2.4f * static_cast<float>(data.knightFrameSize.y), kEps);
    EXPECT_NEAR(body.top + body.height, kHomeY, kEps);
    EXPECT_EQ(*enemies::GetEnemyLife(0, EnemyKind::FLYING_KNIGHT), 12);
    EXPECT_TRUE(enemies::CanEnemyAttackBeParried(EnemyKind::FLYING_KNIGHT, 2));
    EXPECT_EQ(enemies::EnemyContactDamage(EnemyKind::FLYING_KNIGHT, 2), 15);

    player::Player hero;
    fixtures::PlaceHero(hero, {body.left - 40.f, kHomeY}, /*facingRight=*/true);
    // One life left, so a single light attack kills and the reward is paid.
    enemies::EnemyAt<enemies::FlyingKnight>(0).body.life = 1;
    fixtures::ShowHeroFrame(hero, player::PlayerState::LIGHT_ATTACK_1, 2);
    enemies::ResolvePlayerAttack(hero);
    EXPECT_EQ(objects::GetMoney().money, 80);
    EXPECT_EQ(objects::GetCoinCount(), 4);  // one big coin and three small
    // The fixture's teardown covers only enemies and room, so the coins are cleared here.
    objects::CleanupCoins();
}

}  // namespace
