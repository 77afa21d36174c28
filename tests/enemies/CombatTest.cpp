// The two combat resolutions between the hero and the enemies, the push-out
// from solid boxes, and the registry's answers for the Trash.

#include <gtest/gtest.h>

#include "EnemyFixtures.hpp"
#include "objects/Coins.hpp"
#include "world/Camera.hpp"
#include "world/RoomSwitch.hpp"

namespace {

using enemies::EnemyKind;
using enemies::TrashState;
using player::PlayerState;
constexpr float kDt = 1.f / 60.f;

class CombatTest : public testing::Test {
protected:
    void SetUp() override
    {
        fixtures::MakeRoom();
        enemies::LoadEnemyAssets();  // the blood pool, empty lists
        objects::LoadCoins();
        objects::GetMoney() = objects::MoneyState{};
        objects::GetMoney().popupTimer = objects::kPopupDuration;  // no popup showing
        fixtures::PlaceHero(hero, {1000.f, fixtures::kFloorY}, /*facingRight=*/true);
    }
    void TearDown() override
    {
        enemies::DestroyEnemies();
        objects::CleanupCoins();
        world::room.reset();
    }

    // A Trash 100 px in front of the hero, in reach of its blow.
    enemies::Trash& TrashInReach(float offset = 100.f) { return fixtures::AddTrashAt(1000.f + offset, false); }

    // A Trash whose strike is on its damage frame, overlapping the hero.
    enemies::Trash& StrikingTrash()
    {
        enemies::Trash& t = fixtures::AddTrashAt(1100.f, false);
        fixtures::ShowAttackFrame(t, 3);
        t.body.canHit = true;
        return t;
    }

    player::Player hero;
};

// ---- the hero's blow ----

TEST_F(CombatTest, BlowLandsOnlyOnItsDamageFrame)
{
    enemies::Trash& t = TrashInReach();
    for (int frame = 1; frame <= 4; ++frame) {
        SCOPED_TRACE(frame);
        t.body.life = enemies::kTrashStartLife;
        hero.body.hitLanded = false;
        fixtures::ShowHeroFrame(hero, PlayerState::LIGHT_ATTACK_1, frame);
        enemies::ResolvePlayerAttack(hero);
        EXPECT_EQ(t.body.life, frame == 2 ? enemies::kTrashStartLife - 1 : enemies::kTrashStartLife);
        EXPECT_EQ(hero.body.hitLanded, frame == 2);
    }
}

TEST_F(CombatTest, OneBlowHitsEveryTrashItTouchesButOnlyOnce)
{
    enemies::Trash& a = TrashInReach(60.f);
    enemies::Trash& b = TrashInReach(120.f);
    enemies::Trash& behind = fixtures::AddTrashAt(850.f, false);  // behind the hero
    fixtures::ShowHeroFrame(hero, PlayerState::LIGHT_ATTACK_2, 2);

    enemies::ResolvePlayerAttack(hero);
    EXPECT_EQ(a.body.life, 5);
    EXPECT_EQ(b.body.life, 5);
    EXPECT_EQ(behind.body.life, 6);
    EXPECT_TRUE(hero.body.hitLanded);
    EXPECT_EQ(enemies::GetBloodEffects().instanceCount(), 2);

    // the same swing, next frame: hitLanded ends its damage
    enemies::ResolvePlayerAttack(hero);
    EXPECT_EQ(a.body.life, 5);
}

TEST_F(CombatTest, DamageDependsOnTheBlow)
{
    struct Case {
        PlayerState state;
        int damage;
    };
    const Case cases[] = {
        {PlayerState::LIGHT_ATTACK_1, 1}, {PlayerState::LIGHT_ATTACK_3, 1}, {PlayerState::HEAVY_ATTACK_HIT, 3},
        {PlayerState::JUMP_ATTACK_HIT, 5}, {PlayerState::HEAVY_ATTACK_WAIT, 0}, {PlayerState::PARRY, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        enemies::ClearEnemyList<enemies::Trash>();
        enemies::Trash& t = TrashInReach();
        t.body.life = 20;
        hero.body.hitLanded = false;
        hero.damageFrames[static_cast<int>(c.state)] = 2;
        fixtures::ShowHeroFrame(hero, c.state, 2);
        enemies::ResolvePlayerAttack(hero);
        EXPECT_EQ(t.body.life, 20 - c.damage);
    }
}

// Each "WEAPON DAMAGE +" level adds a step to the light and the heavy blow;
// the jumping strike keeps its own; a level past the cap counts as the cap.
TEST_F(CombatTest, WeaponLevelsRaiseTheLightAndHeavyBlows)
{
    struct Case {
        int level;
        PlayerState state;
        int damage;
    };
    const Case cases[] = {
        {0, PlayerState::LIGHT_ATTACK_1, 1}, {1, PlayerState::LIGHT_ATTACK_1, 2}, {2, PlayerState::LIGHT_ATTACK_2, 3},
        {1, PlayerState::HEAVY_ATTACK_HIT, 4}, {2, PlayerState::HEAVY_ATTACK_HIT, 5},
        {2, PlayerState::JUMP_ATTACK_HIT, 5}, {9, PlayerState::LIGHT_ATTACK_3, 3}, {2, PlayerState::PARRY, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level * 100 + static_cast<int>(c.state));
        player::GetSaveData().weaponLevel = c.level;
        enemies::ClearEnemyList<enemies::Trash>();
        enemies::Trash& t = TrashInReach();
        t.body.life = 20;
        hero.body.hitLanded = false;
        hero.damageFrames[static_cast<int>(c.state)] = 2;
        fixtures::ShowHeroFrame(hero, c.state, 2);
        enemies::ResolvePlayerAttack(hero);
        EXPECT_EQ(t.body.life, 20 - c.damage);
    }
    player::GetSaveData() = player::SaveData{};
}

TEST_F(CombatTest, BlowReachesForwardOnlyFacingEitherWay)
{
    // The blow spans half a sprite width (96 px) from the centre line forward.
    enemies::Trash& right = TrashInReach(130.f);   // its body starts 92.5 px ahead
    enemies::Trash& left = TrashInReach(-130.f);
    fixtures::ShowHeroFrame(hero, PlayerState::LIGHT_ATTACK_1, 2);
    enemies::ResolvePlayerAttack(hero);
    EXPECT_EQ(right.body.life, 5);
    EXPECT_EQ(left.body.life, 6);

    hero.body.hitLanded = false;
    hero.sprite.setScale(-player::kPlayerSpriteScale, player::kPlayerSpriteScale);
    enemies::ResolvePlayerAttack(hero);
    EXPECT_EQ(right.body.life, 5);
    EXPECT_EQ(left.body.life, 5);
    // the box was left in the hero's attackBox for the debug view
    EXPECT_FLOAT_EQ(hero.attackBox.getGlobalBounds().left + hero.attackBox.getGlobalBounds().width, 1000.f);
}

TEST_F(CombatTest, KillPaysThirtyOnceWithThreeSmallCoinsAndThePopup)
{
    enemies::Trash& t = TrashInReach();
    t.body.life = 1;
    fixtures::ShowHeroFrame(hero, PlayerState::LIGHT_ATTACK_1, 2);
    EXPECT_FALSE(objects::IsRewardPopupShown());
    enemies::ResolvePlayerAttack(hero);
    EXPECT_EQ(t.body.life, 0);
    EXPECT_EQ(objects::GetMoney().money, 30);
    EXPECT_EQ(objects::GetMoney().lastReward, 30);
    ASSERT_EQ(objects::GetCoinCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(objects::GetCoin(i).isBig);
    EXPECT_TRUE(objects::IsRewardPopupShown());

    // a second blow before the body has turned DEAD pays nothing more
    hero.body.hitLanded = false;
    enemies::ResolvePlayerAttack(hero);
    EXPECT_EQ(objects::GetMoney().money, 30);
    EXPECT_EQ(objects::GetCoinCount(), 3);

    // its own update turns it DEAD; a dead body is no longer hit at all
    enemies::UpdateEnemy(t, kDt, fixtures::HeroCentre(1000.f));
    ASSERT_EQ(t.body.state, TrashState::DEAD);
    hero.body.hitLanded = false;
    enemies::ResolvePlayerAttack(hero);
    EXPECT_EQ(t.body.life, -1);
    EXPECT_FALSE(hero.body.hitLanded);
    EXPECT_EQ(objects::GetMoney().money, 30);
}

TEST_F(CombatTest, HitFlashTintsRedAndFadesBackToWhite)
{
    enemies::Trash& t = TrashInReach();
    fixtures::ShowHeroFrame(hero, PlayerState::LIGHT_ATTACK_1, 2);
    enemies::ResolvePlayerAttack(hero);
    EXPECT_EQ(t.body.sprite.getColor(), sf::Color::Red);

    for (int i = 0; i < 60; ++i)
        enemies::FadeEnemyHitFlash(kDt);
    const sf::Color c = t.body.sprite.getColor();
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.a, 255);
    EXPECT_GT(c.g, 200);  // a rising channel stops a step short of white
    EXPECT_GT(c.b, 200);
}

TEST_F(CombatTest, BloodIsCentredOnTheBodyAndMirroredLeftOfTheHero)
{
    enemies::Trash& right = TrashInReach(100.f);
    fixtures::ShowHeroFrame(hero, PlayerState::LIGHT_ATTACK_1, 2);
    enemies::ResolvePlayerAttack(hero);
    ASSERT_EQ(enemies::GetBloodEffects().instanceCount(), 1);
    const sf::Sprite& splash = *enemies::GetBloodEffects().instances[0].sprite;
    EXPECT_EQ(splash.getPosition(), sf::Vector2f(1100.f, fixtures::kFloorY - 67.5f));
    EXPECT_FLOAT_EQ(splash.getScale().x, enemies::kBloodScale);

    (void)right;
    enemies::DamageEnemy(0, EnemyKind::TRASH, 1, 1500.f);  // the console, from the right
    ASSERT_EQ(enemies::GetBloodEffects().instanceCount(), 2);
    EXPECT_FLOAT_EQ(enemies::GetBloodEffects().instances[1].sprite->getScale().x, -enemies::kBloodScale);

    // a splash plays its 5 frames at 15 per second, then is gone
    int frames = 0;
    while (enemies::GetBloodEffects().instanceCount() > 0 && frames < 100) {
        core::UpdateEffects(kDt, enemies::GetBloodEffects());
        ++frames;
    }
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 21);
}

// ---- the enemies' attacks ----

TEST_F(CombatTest, StrikeHurtsTwelveOnceAndStartsTheHurt)
{
    enemies::Trash& t = StrikingTrash();
    EXPECT_TRUE(enemies::ResolveEnemyAttacks(hero)) << "a blow that struck makes the HUD flash";
    EXPECT_EQ(hero.life, 100 - 12);
    EXPECT_EQ(hero.body.state, PlayerState::TAKE_DAMAGE);
    EXPECT_EQ(hero.body.hitSource, t.body.sprite.getPosition());
    EXPECT_FALSE(t.body.canHit);

    // the same strike never hurts twice, nor flashes again
    EXPECT_FALSE(enemies::ResolveEnemyAttacks(hero));
    EXPECT_EQ(hero.life, 100 - 12);
}

// After a hit the hero cannot be hurt again for a while: a second strike
// landing inside it costs nothing, does not restart the hurt pose, and stays
// unspent; once the time is over it lands.
TEST_F(CombatTest, AfterAHitTheHeroIsInvulnerableForAWhileAndBlinks)
{
    StrikingTrash();
    enemies::ResolveEnemyAttacks(hero);
    ASSERT_EQ(hero.life, 100 - 12);
    EXPECT_TRUE(player::IsPlayerInvulnerable(hero));

    // 0.5 s later, still in the hurt pose, a second Trash strikes
    fixtures::PlaceHero(hero, {1000.f, fixtures::kFloorY}, true);
    hero.life = 88;
    hero.invulnerability.elapsed = 0.5f;
    hero.body.state = PlayerState::TAKE_DAMAGE;
    hero.stateTimer = core::Timer{0.25f, 0.3f};
    enemies::Trash& second = StrikingTrash();
    enemies::ResolveEnemyAttacks(hero);
    EXPECT_EQ(hero.life, 88);
    EXPECT_FLOAT_EQ(hero.stateTimer.elapsed, 0.25f) << "the hurt pose is not restarted";
    EXPECT_TRUE(second.body.canHit) << "the strike is not spent on an invulnerable hero";

    // just after the end of the invulnerability it lands
    hero.invulnerability.Advance(player::kInvulnerabilityTime);
    EXPECT_FALSE(player::IsPlayerInvulnerable(hero));
    enemies::ResolveEnemyAttacks(hero);
    EXPECT_EQ(hero.life, 88 - 12);
    EXPECT_FALSE(second.body.canHit);
}

TEST_F(CombatTest, StrikeOffItsDamageFrameOrOutOfReachHurtsNobody)
{
    enemies::Trash& t = StrikingTrash();
    fixtures::ShowAttackFrame(t, 2);
    enemies::ResolveEnemyAttacks(hero);
    EXPECT_EQ(hero.life, 100);
    EXPECT_TRUE(t.body.canHit);

    fixtures::ShowAttackFrame(t, 3);
    t.body.sprite.setPosition(1400.f, fixtures::kFloorY);  // reach ends ~106 px in front of it
    enemies::ResolveEnemyAttacks(hero);
    EXPECT_EQ(hero.life, 100);
    EXPECT_TRUE(t.body.canHit);
}

TEST_F(CombatTest, ParriedStrikeHurtsNobodyAndGivesTheParryEffects)
{
    world::camera.mode = world::CameraMode::FOLLOW;
    world::camera.followSize = {1920.f, 1080.f};
    world::camera.view.setSize(1900.f, 1070.f);  // mid-ease

    enemies::Trash& t = StrikingTrash();
    hero.body.state = PlayerState::PARRY;
    hero.sprite.setScale(-player::kPlayerSpriteScale, player::kPlayerSpriteScale);  // back to the enemy
    EXPECT_FALSE(enemies::ResolveEnemyAttacks(hero)) << "a parried blow does not flash";

    EXPECT_EQ(hero.life, 100);
    EXPECT_EQ(hero.body.state, PlayerState::PARRY);
    EXPECT_TRUE(hero.body.parrySucceeded);
    EXPECT_GT(hero.sprite.getScale().x, 0.f);  // turned to face the Trash on its right
    EXPECT_EQ(hero.parryEffects.instanceCount(), 1);
    EXPECT_FALSE(t.body.canHit);
    // the camera punch starts from the follow size
    EXPECT_FLOAT_EQ(world::camera.view.getSize().x, 1920.f * enemies::kParryZoom);
    EXPECT_FLOAT_EQ(world::camera.view.getSize().y, 1080.f * enemies::kParryZoom);
}

TEST_F(CombatTest, GodModeKeepsLifeButStillFlashesAndSpendsTheStrike)
{
    hero.isGodMode = true;
    enemies::Trash& t = StrikingTrash();
    EXPECT_TRUE(enemies::ResolveEnemyAttacks(hero)) << "god mode still flashes";
    EXPECT_EQ(hero.life, 100);
    EXPECT_EQ(hero.body.state, PlayerState::IDLE);
    EXPECT_FALSE(t.body.canHit);
}

TEST_F(CombatTest, DeadHeroIsNeverTouched)
{
    enemies::Trash& t = StrikingTrash();
    hero.body.state = PlayerState::DEAD;
    hero.life = 0;
    enemies::ResolveEnemyAttacks(hero);
    EXPECT_EQ(hero.life, 0);
    EXPECT_EQ(hero.body.state, PlayerState::DEAD);
    EXPECT_TRUE(t.body.canHit);
}

TEST_F(CombatTest, ContactRulesTable)
{
    struct Case {
        EnemyKind kind;
        int state;
        int damage;
        bool parryable;
    };
    const Case cases[] = {
        {EnemyKind::FROG, 1, 18, false},         {EnemyKind::KING, 2, 25, true},
        {EnemyKind::KING, 3, 35, true},          {EnemyKind::KING, 4, 40, false},
        {EnemyKind::KING, 1, 0, false},          {EnemyKind::NOMAD, 2, 16, true},
        {EnemyKind::NOMAD, 3, 20, true},         {EnemyKind::NOMAD, 4, 0, false},
        {EnemyKind::TRASH, 2, 12, true},         {EnemyKind::SLIME, 2, 5, false},
        {EnemyKind::PLANT, 1, 40, false},       {EnemyKind::FLYING_KNIGHT, 2, 15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " state " << c.state);
        EXPECT_EQ(enemies::EnemyContactDamage(c.kind, c.state), c.damage);
        EXPECT_EQ(enemies::CanEnemyAttackBeParried(c.kind, c.state), c.parryable);
    }
    const int rewards[enemies::kEnemyKindCount] = {10, 250, 60, 30, 20, 0, 80, 0};
    for (int k = 0; k < enemies::kEnemyKindCount; ++k)
        EXPECT_EQ(enemies::EnemyKillReward(static_cast<EnemyKind>(k)), rewards[k]);
    EXPECT_STREQ(enemies::EnemyBossTitle(3), "The Forgotten Warrior");
    EXPECT_STREQ(enemies::EnemyBossTitle(1), "Zevazodez : The City's Guardian");
    EXPECT_STREQ(enemies::EnemyBossTitle(8), "Enemy");
    EXPECT_STREQ(enemies::EnemyBossTitle(-1), "Enemy");
}

// ---- push-out and the registry ----

TEST_F(CombatTest, PushOutTakesTheShallowerOverlap)
{
    // a 75 x 135 body
    const sf::FloatRect floor(0.f, 1000.f, 2000.f, 96.f);
    // its feet 4 px into the floor, overlapping it over 75 px horizontally
    EXPECT_EQ(enemies::PushOutOfBox({500.f, 869.f, 75.f, 135.f}, floor), sf::Vector2f(0.f, -4.f));
    // 4 px deep from below a ceiling box, 30 px of horizontal overlap
    const sf::FloatRect ceiling(0.f, 0.f, 530.f, 100.f);
    EXPECT_EQ(enemies::PushOutOfBox({500.f, 96.f, 75.f, 135.f}, ceiling), sf::Vector2f(0.f, 4.f));
    // 6 px into a wall on its right, 40 px of vertical overlap: pushed left
    const sf::FloatRect wallRight(575.f - 6.f, 800.f, 96.f, 40.f);
    EXPECT_EQ(enemies::PushOutOfBox({500.f, 700.f, 75.f, 135.f}, wallRight), sf::Vector2f(-6.f, 0.f));
    // 6 px into a wall on its left: pushed right
    const sf::FloatRect wallLeft(410.f, 700.f, 96.f, 135.f);
    EXPECT_EQ(enemies::PushOutOfBox({500.f, 700.f, 75.f, 135.f}, wallLeft), sf::Vector2f(6.f, 0.f));
    // apart
    EXPECT_EQ(enemies::PushOutOfBox({500.f, 700.f, 75.f, 135.f}, {0.f, 0.f, 10.f, 10.f}), sf::Vector2f(0.f, 0.f));
}

TEST_F(CombatTest, UpdateEnemiesPushesOutOfSolidsOnlyAndHoldsTheContainer)
{
    enemies::Trash& t = fixtures::AddTrashAt(1000.f, false);
    t.body.sprite.setPosition(1000.f, fixtures::kFloorY + 4.f);
    t.body.hitBox.setPosition(t.body.sprite.getPosition());
    fixtures::AddSolid({0.f, fixtures::kFloorY, 2000.f, 96.f});
    world::CollisionBox oneWay;
    oneWay.shape.setPosition(900.f, 900.f);
    oneWay.shape.setSize({300.f, 20.f});
    oneWay.kind = world::kCollisionOneWay;
    world::room->collisions.push_back(oneWay);
    world::CollisionBox openDoor;
    openDoor.shape.setPosition(1030.f, 500.f);
    openDoor.shape.setSize({96.f, 600.f});
    openDoor.isActive = false;
    world::room->collisions.push_back(openDoor);

    t.body.state = TrashState::DEAD;  // keeps still, so only the pushes move it
    t.currentClip = TrashState::DEAD;
    enemies::UpdateEnemies(kDt, {-500.f, -500.f});
    EXPECT_FLOAT_EQ(t.body.sprite.getPosition().x, 1000.f);
    // pushed up 4 px by the floor, then the clamp judges the body as it was
    // (4 px below the zone's bottom) and lifts it 4 px more
    EXPECT_FLOAT_EQ(t.body.sprite.getPosition().y, fixtures::kFloorY - 4.f);
}

TEST_F(CombatTest, NobodyActsWhileADoorCrossingHoldsTheHero)
{
    enemies::Trash& t = fixtures::AddTrashAt(1000.f, true);
    SetTrashState(t, TrashState::WALK);
    world::roomSwitch.isRoomTransition = true;
    for (int i = 0; i < 30; ++i)
        enemies::UpdateEnemies(kDt, fixtures::HeroCentre(1100.f));
    world::roomSwitch.isRoomTransition = false;
    EXPECT_FLOAT_EQ(t.body.sprite.getPosition().x, 1000.f);
    EXPECT_EQ(t.body.state, TrashState::WALK);

    enemies::UpdateEnemies(kDt, {-500.f, -500.f});  // control is back: it walks on
    EXPECT_FLOAT_EQ(t.body.sprite.getPosition().x, 1003.f);
}

TEST_F(CombatTest, ASpawnWithoutItsContainerIsDraggedToTheOriginAndNoticesNobody)
{
    enemies::Trash& t = enemies::AddTrashFromData({1000.f, fixtures::kFloorY}, 99, 0, fixtures::TrashData(), false);
    for (int i = 0; i < 5; ++i)
        enemies::UpdateEnemies(kDt, fixtures::HeroCentre(900.f));
    // the empty zone at (0, 0) holds only its right and bottom edges: the body
    // ends up just left of and above the origin
    const sf::FloatRect body = t.body.hitBox.getGlobalBounds();
    EXPECT_LE(body.left + body.width, 3.5f);  // plus at most one patrol step
    EXPECT_NEAR(body.top + body.height, 0.f, 0.01f);
    EXPECT_FALSE(t.isAggro);
    EXPECT_EQ(t.body.state, TrashState::WALK);
}

TEST_F(CombatTest, UnknownAndNotYetBuiltKindsAddNothing)
{
    EXPECT_FALSE(enemies::AddEnemyFromSpawn(42, {0.f, 0.f}, 1, 0));
    EXPECT_FALSE(enemies::AddEnemyFromSpawn(-1, {0.f, 0.f}, 1, 0));
    for (int k = 0; k < enemies::kEnemyKindCount; ++k) {
        EXPECT_EQ(enemies::GetEnemySprite(0, static_cast<EnemyKind>(k)), nullptr);
        EXPECT_EQ(enemies::GetEnemyLife(0, static_cast<EnemyKind>(k)), nullptr);
    }
    EXPECT_EQ(enemies::GetEnemySprite(0, static_cast<EnemyKind>(9)), nullptr);
    EXPECT_EQ(enemies::GetEnemyHitBox(0, static_cast<EnemyKind>(9)), sf::FloatRect());
}

TEST_F(CombatTest, RegistryAnswersForTheTrash)
{
    enemies::Trash& a = fixtures::AddTrashAt(300.f, false);
    enemies::Trash& b = fixtures::AddTrashAt(700.f, false);
    EXPECT_EQ(enemies::GetEnemyCount(EnemyKind::TRASH), 2);
    EXPECT_EQ(enemies::GetEnemySprite(1, EnemyKind::TRASH), &b.body.sprite);
    EXPECT_EQ(enemies::GetEnemyLife(0, EnemyKind::TRASH), &a.body.life);
    EXPECT_EQ(enemies::GetEnemyPosition(1, EnemyKind::TRASH), sf::Vector2f(700.f, fixtures::kFloorY));
    EXPECT_EQ(enemies::GetEnemyContainerId(0, EnemyKind::TRASH), fixtures::kFloorContainer);
    EXPECT_EQ(enemies::GetEnemyHitBox(0, EnemyKind::TRASH),
              sf::FloatRect(300.f - 37.5f, fixtures::kFloorY - 135.f, 75.f, 135.f));
    EXPECT_EQ(enemies::GetEnemyAttackBoxCount(0, EnemyKind::TRASH), 1);
    EXPECT_EQ(enemies::GetEnemyCount(EnemyKind::FROG), 0);
    EXPECT_EQ(enemies::GetEnemySprite(2, EnemyKind::TRASH), nullptr);  // past the end

    EXPECT_EQ(enemies::CountDeadEnemies(), 0);
    b.body.state = TrashState::DEAD;
    EXPECT_TRUE(enemies::IsEnemyDead(1, EnemyKind::TRASH));
    EXPECT_EQ(enemies::CountDeadEnemies(), 1);

    enemies::ClearEnemies();
    EXPECT_EQ(enemies::GetEnemyCount(EnemyKind::TRASH), 0);
}

}  // namespace
