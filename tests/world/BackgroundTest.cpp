// Parallax pictures following the view.
#include <gtest/gtest.h>

#include "world/RoomLoader.hpp"

namespace {

class Backgrounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        texture = std::make_unique<sf::Texture>();
        ASSERT_TRUE(texture->create(100, 50));
    }
    world::Background& Add(float driftX, float driftY)
    {
        world::Background background;
        background.sprite.setTexture(*texture, true);
        background.sprite.setScale(3.f, 3.f);
        background.driftX = driftX;
        background.driftY = driftY;
        room.backgrounds.push_back(std::move(background));
        return room.backgrounds.back();
    }
    static sf::View ViewAt(sf::Vector2f center) { return sf::View(center, {1920.f, 1080.f}); }

    std::unique_ptr<sf::Texture> texture;
    world::Room room;
};

TEST_F(Backgrounds, PlainPicturesOnlyDriftByTheirFactor)
{
    // Parallax 0.5 (drift 0.5) follows half of the view's moves, so it scrolls
    // at half the tiles' speed on screen; parallax 1 (drift 0) stays with the tiles.
    Add(0.5f, 0.25f);
    Add(0.f, 0.f);
    sf::Vector2f last{0.f, 0.f};
    world::UpdateBackgrounds(room, ViewAt({100.f, 40.f}), last);
    EXPECT_EQ(room.backgrounds[0].sprite.getPosition(), sf::Vector2f(50.f, 10.f));
    EXPECT_EQ(room.backgrounds[1].sprite.getPosition(), sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(last, sf::Vector2f(100.f, 40.f));
    world::UpdateBackgrounds(room, ViewAt({300.f, 40.f}), last);
    EXPECT_EQ(room.backgrounds[0].sprite.getPosition(), sf::Vector2f(150.f, 10.f));
    // No move of the view, no move of the pictures.
    world::UpdateBackgrounds(room, ViewAt({300.f, 40.f}), last);
    EXPECT_EQ(room.backgrounds[0].sprite.getPosition(), sf::Vector2f(150.f, 10.f));
}

TEST_F(Backgrounds, LoopXJumpsByHalfItsWidthToCoverTheView)
{
    world::Background& wide = Add(0.f, 0.f);
    wide.loopX = true;
    wide.sprite.setTextureRect({0, 0, 400, 50});  // 1200 px wide once scaled
    sf::Vector2f last{0.f, 0.f};
    // The view's left edge (2000 - 960 = 1040) lies right of the picture's middle (600).
    world::UpdateBackgrounds(room, ViewAt({2000.f, 0.f}), last);
    EXPECT_EQ(wide.sprite.getPosition().x, 600.f);
    // Now the picture's left (600) lies right of the view's left edge (-960): back by half.
    world::UpdateBackgrounds(room, ViewAt({0.f, 0.f}), last);
    EXPECT_EQ(wide.sprite.getPosition().x, 0.f);
}

TEST_F(Backgrounds, FollowYHoldsAFixedHeightUnderTheView)
{
    world::Background& band = Add(0.f, 0.f);
    band.followY = true;
    sf::Vector2f last{0.f, 0.f};
    room.roomId = 5;
    world::UpdateBackgrounds(room, ViewAt({0.f, 1000.f}), last);
    EXPECT_EQ(band.sprite.getPosition().y, 1000.f - 540.f);
    room.roomId = 22;
    world::UpdateBackgrounds(room, ViewAt({0.f, 2000.f}), last);
    EXPECT_EQ(band.sprite.getPosition().y, 2000.f - 270.f);
}

}  // namespace
