// The HUD canvas is drawn again only when something on it looks different;
// the picture on screen is the same as with a canvas drawn afresh every frame.
#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "hud/BossBars.hpp"
#include "hud/Hud.hpp"
#include "objects/Coins.hpp"
#include "player/Save.hpp"

namespace {

constexpr float kDt = 1.f / 60.f;
const sf::Vector2f kCentre{960.f, 540.f};  // a render texture's own default view
const sf::Vector2f kViewSize{1920.f, 1080.f};

class HudCanvas : public testing::Test {
protected:
    void SetUp() override
    {
        player::GetSaveData().potionCount = 3;
        hud::LoadHud(&panelOpen);
        hud::LoadBossBarAssets();
        ASSERT_TRUE(screen.create(1920, 1080));
    }
    void TearDown() override
    {
        hud::CleanupBossBars();
        hud::CleanupHud();
    }
    void Update(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) hud::UpdateHud(kDt, kCentre, kViewSize, life, potions);
    }
    sf::Image Shot()
    {
        screen.clear(sf::Color(90, 110, 130));
        hud::DrawHud(screen);
        screen.display();
        return screen.getTexture().copyToImage();
    }
    static bool Same(const sf::Image& a, const sf::Image& b)
    {
        return a.getSize() == b.getSize() &&
               std::memcmp(a.getPixelsPtr(), b.getPixelsPtr(), static_cast<std::size_t>(a.getSize().x) * a.getSize().y * 4u) == 0;
    }

    bool panelOpen = false;
    int life = 100;
    int potions = 3;
    int bossLife = 200;
    sf::RenderTexture screen;
};

TEST_F(HudCanvas, DrawnAgainOnlyWhenItChangesAndAlwaysTheSamePicture)
{
    enum class Redraw { YES, NO, EITHER };
    constexpr Redraw kYes = Redraw::YES;
    constexpr Redraw kNo = Redraw::NO;
    struct Step {
        std::string name;
        std::function<void()> change;  // then one HUD update
        Redraw redraw;                 // whether the canvas must be drawn again for it
    };
    const std::vector<Step> steps = {
        {"first drawing", [] {}, kYes},
        {"nothing moved", [] {}, kNo},
        {"hurt flash", [] { hud::TriggerDamageFlash(); }, kYes},
        {"flash fading", [this] { Update(10); }, kYes},
        {"a hit: the ghost stays", [this] { life = 62; }, kYes},
        {"the ghost drains", [this] { Update(40); }, kYes},
        {"the flash is over", [this] { Update(200); }, kYes},
        {"settled", [] {}, kNo},
        // the new clip's first frame shows from the next update on
        {"a potion drunk: the heal clip is chosen", [this] { potions = 2; }, Redraw::EITHER},
        {"the clip runs", [this] { Update(3); }, kYes},
        {"the clip has ended", [this] { Update(120); }, kYes},
        {"settled again", [] {}, kNo},
        {"money counted", [] { objects::SetMoneyText(1234); }, kYes},
        {"reward popup", [] { objects::ShowRewardPopup(50); }, kYes},
        {"a boss bar", [this] { hud::AddBossBar("KING", &bossLife); }, kYes},
        {"the bar's first moments", [this] { Update(30); }, Redraw::EITHER},
        {"the boss is hit", [this] { bossLife = 120; Update(60); }, kYes},
        {"low life pulse", [this] { life = 25; Update(20); }, kYes},
        {"the pulse beats on", [this] { Update(7); }, kYes},
    };
    int redrawsSeen = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        Update();
        const int before = hud::GetHudCanvasDrawCount();
        const sf::Image shown = Shot();
        const int drawn = hud::GetHudCanvasDrawCount() - before;
        if (step.redraw == kYes) {
            EXPECT_EQ(drawn, 1) << "the change did not reach the canvas";
        } else if (step.redraw == kNo) {
            EXPECT_EQ(drawn, 0) << "drawn again though nothing changed";
        }
        redrawsSeen += drawn;
        // Drawing the same state again never redraws; a forced redraw gives
        // the very same pixels.
        EXPECT_TRUE(Same(Shot(), shown));
        EXPECT_EQ(hud::GetHudCanvasDrawCount() - before, drawn);
        hud::InvalidateHudCanvas();
        const sf::Image fresh = Shot();
        EXPECT_EQ(hud::GetHudCanvasDrawCount() - before, drawn + 1);
        EXPECT_TRUE(Same(fresh, shown)) << "the kept canvas shows something else than a fresh drawing";
    }
    EXPECT_GT(redrawsSeen, 10);
}

// The steady game: a minute of frames at full life draws the canvas once.
TEST_F(HudCanvas, AQuietMinuteDrawsTheCanvasOnce)
{
    Update();
    const sf::Image first = Shot();
    const int after = hud::GetHudCanvasDrawCount();
    for (int i = 0; i < 3600; ++i) {
        Update();
        hud::DrawHud(screen);
    }
    EXPECT_EQ(hud::GetHudCanvasDrawCount(), after);
    EXPECT_TRUE(Same(Shot(), first));
}

}  // namespace
