// Container clamp and point test: the zone arithmetic every enemy relies on.

#include "world/Containers.hpp"
#include "world/Room.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <gtest/gtest.h>

namespace {

const sf::FloatRect kZone(0.f, 0.f, 500.f, 500.f);

struct ClampCase {
    const char* name;
    sf::FloatRect rect;
    sf::FloatRect zone;
    bool outside;
    sf::Vector2f move;
};

const ClampCase kClampCases[] = {
    {"inside", {100.f, 100.f, 50.f, 80.f}, kZone, false, {0.f, 0.f}},
    {"sticks out left", {-20.f, 100.f, 50.f, 80.f}, kZone, true, {20.f, 0.f}},
    {"sticks out right and bottom", {480.f, 460.f, 50.f, 80.f}, kZone, true, {-30.f, -40.f}},
    {"sticks out top", {100.f, -5.f, 50.f, 80.f}, kZone, true, {0.f, 5.f}},
    // 600 wide in a 500 wide zone, 50 over on each side: only the right edge holds
    {"wider than the zone", {-50.f, 100.f, 600.f, 80.f}, kZone, true, {-50.f, 0.f}},
    // taller than the zone and above it: the top edge is ignored, bottom fits
    {"taller than the zone, bottom inside", {10.f, -200.f, 50.f, 600.f}, kZone, false, {0.f, 0.f}},
    {"touching the edges exactly", {0.f, 0.f, 500.f, 500.f}, kZone, false, {0.f, 0.f}},
    // a missing container is the empty zone at the origin
    {"empty zone drags to the origin", {100.f, 100.f, 50.f, 80.f}, {0.f, 0.f, 0.f, 0.f}, true,
     {-150.f, -180.f}},
    {"offset zone, left of it", {900.f, 320.f, 75.f, 135.f}, {1000.f, 300.f, 800.f, 200.f}, true,
     {100.f, 0.f}},
};

TEST(ContainerClamp, TableOfCases)
{
    for (const ClampCase& c : kClampCases) {
        SCOPED_TRACE(c.name);
        const sf::Vector2f d = core::ContainerCorrection(c.rect, c.zone);
        EXPECT_FLOAT_EQ(d.x, c.move.x);
        EXPECT_FLOAT_EQ(d.y, c.move.y);

        sf::RectangleShape shape({c.rect.width, c.rect.height});
        shape.setPosition(c.rect.left, c.rect.top);
        EXPECT_EQ(core::ClampToZone(&shape, core::MoveTag::RECTANGLE_SHAPE, c.rect, true, c.zone),
                  c.outside);
        EXPECT_FLOAT_EQ(shape.getPosition().x, c.rect.left + c.move.x);
        EXPECT_FLOAT_EQ(shape.getPosition().y, c.rect.top + c.move.y);
    }
}

TEST(ContainerClamp, WithoutApplyNothingMoves)
{
    for (const ClampCase& c : kClampCases) {
        SCOPED_TRACE(c.name);
        sf::Sprite sprite;
        sprite.setPosition(7.f, 9.f);
        EXPECT_EQ(core::ClampToZone(&sprite, core::MoveTag::SPRITE, c.rect, false, c.zone), c.outside);
        EXPECT_EQ(sprite.getPosition(), sf::Vector2f(7.f, 9.f));
    }
}

TEST(ContainerClamp, SpriteMovesByTheCorrectionAndUnknownTagMovesNothing)
{
    const sf::FloatRect r(480.f, 460.f, 50.f, 80.f);
    sf::Sprite sprite;
    sprite.setPosition(505.f, 540.f);  // e.g. a bottom-centre origin
    EXPECT_TRUE(core::ClampToZone(&sprite, core::MoveTag::SPRITE, r, true, kZone));
    EXPECT_EQ(sprite.getPosition(), sf::Vector2f(475.f, 500.f));

    sf::Sprite other;
    EXPECT_TRUE(core::ClampToZone(&other, static_cast<core::MoveTag>(1), r, true, kZone));
    EXPECT_EQ(other.getPosition(), sf::Vector2f(0.f, 0.f));

    // the answer-only form with no object
    EXPECT_TRUE(core::ClampToZone(nullptr, core::MoveTag::RECTANGLE_SHAPE, r, true, kZone));
}

TEST(ContainerPoint, EdgesFollowHalfOpenContainment)
{
    struct PointCase {
        sf::Vector2f p;
        bool inside;
    };
    const PointCase cases[] = {
        {{250.f, 250.f}, true},   {{0.f, 0.f}, true},        {{499.9f, 499.9f}, true},
        {{500.f, 250.f}, false},  // right edge is outside
        {{250.f, 500.f}, false},  // bottom edge is outside
        {{-0.01f, 10.f}, false},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(core::IsInZone(c.p, kZone), c.inside);
    }
    // the empty zone holds no point, not even the origin
    EXPECT_FALSE(core::IsInZone({0.f, 0.f}, sf::FloatRect(0.f, 0.f, 0.f, 0.f)));
}

}  // namespace

namespace {

world::EnemyContainer MakeContainer(int id, sf::FloatRect r)
{
    world::EnemyContainer c;
    c.id = id;
    c.shape.setSize({r.width, r.height});
    c.shape.setPosition(r.left, r.top);
    return c;
}

TEST(ContainerLookup, FirstMatchingIdWinsAndUnknownIdIsEmpty)
{
    const std::vector<world::EnemyContainer> containers = {
        MakeContainer(4, {0.f, 0.f, 100.f, 100.f}),
        MakeContainer(7, {1000.f, 200.f, 300.f, 400.f}),
        MakeContainer(7, {5000.f, 5000.f, 10.f, 10.f}),  // a duplicate id is never reached
    };
    EXPECT_EQ(world::FindContainerZone(containers, 7), sf::FloatRect(1000.f, 200.f, 300.f, 400.f));
    EXPECT_EQ(world::FindContainerZone(containers, 4), sf::FloatRect(0.f, 0.f, 100.f, 100.f));
    EXPECT_EQ(world::FindContainerZone(containers, 99), sf::FloatRect(0.f, 0.f, 0.f, 0.f));
}

TEST(ContainerLookup, RoomContainersAnswerAndMissingIdDoesNotCrash)
{
    world::room.emplace();
    world::room->enemyContainers.push_back(MakeContainer(2, {1000.f, 200.f, 300.f, 400.f}));

    EXPECT_TRUE(world::IsInContainer({1100.f, 300.f}, 2));
    EXPECT_FALSE(world::IsInContainer({1300.f, 300.f}, 2));  // right edge
    EXPECT_FALSE(world::IsInContainer({1100.f, 300.f}, 3));  // no such container

    sf::Sprite sprite;
    sprite.setPosition(1290.f, 600.f);
    // a 75 x 135 body standing on (1290, 600), sticking out 27.5 px on the right
    const sf::FloatRect body(1252.5f, 465.f, 75.f, 135.f);
    EXPECT_TRUE(world::ClampToContainer(&sprite, core::MoveTag::SPRITE, body, true, 2));
    EXPECT_FLOAT_EQ(sprite.getPosition().x, 1262.5f);
    EXPECT_FLOAT_EQ(sprite.getPosition().y, 600.f);

    // an unknown id drags toward the origin, and says so
    EXPECT_TRUE(world::ClampToContainer(nullptr, core::MoveTag::RECTANGLE_SHAPE, body, false, 3));

    world::room.reset();
    EXPECT_FALSE(world::IsInContainer({1100.f, 300.f}, 2));  // no room loaded
}

}  // namespace
