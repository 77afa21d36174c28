// The volume sliders of the settings screen opened from the pause act on the
// sounds already playing, music included, on the very next frame, while the
// world stands still.
#include "../support/GameSession.hpp"
#include "../support/ScratchAssets.hpp"

#include "app/App.hpp"
#include "core/Sound.hpp"
#include "ui/MainMenu.hpp"
#include "ui/PauseMenu.hpp"
#include "ui/SettingsFiles.hpp"
#include "ui/SettingsScreen.hpp"

#include <gtest/gtest.h>

namespace {

using vktest::GameSession;
using vktest::ScratchAssets;

constexpr int kMasterSlider = 0;

TEST(PauseVolume, MasterSliderReachesEveryPlayingSoundAtOnce) {
    ScratchAssets scratch;
    GameSession game;
    game.Click(ui::GetMenuButtonCentre(static_cast<int>(ui::MainMenuButton::PLAY)));
    ASSERT_EQ(app::GetSceneState(), app::SceneState::GAME);
    // The music count below needs a biome track already playing, so the game scene gets five
    // frames first.
    game.Frames(5);
    int music = 0;
    // Type() comparison yields 0 or 1, so the sum counts the music voices.
    core::ForEachLiveVoice([&music](const core::Voice& v) { music += v.Type() == core::SoundType::SOUND_MUSIC; });
    ASSERT_GE(music, 1) << "the biome music plays";

    game.Tap(sf::Keyboard::Escape);
    ASSERT_TRUE(core::overlayFlags.isPauseOpen);
    const int settings = static_cast<int>(ui::PauseButton::SETTINGS);
    game.Click(ui::GetPauseMenu()->buttons[static_cast<std::size_t>(settings)].shape.getPosition());
    const ui::SettingsScreen* screen = ui::GetSettingsScreen();
    ASSERT_NE(screen, nullptr);

    // drag MASTER VOLUME to about half
    const sf::Sprite& bar = screen->sliders[kMasterSlider].bar;
    const sf::FloatRect barBounds = bar.getGlobalBounds();
    // With a zero width the drag target below would collapse onto the bar's left edge.
    ASSERT_GT(barBounds.width, 0.f);
    const sf::Vector2f knob = screen->sliders[kMasterSlider].knob.getPosition();
    game.Move(knob);
    game.Press();
    game.Move(knob.x + 1.f, knob.y);
    // The target is cut to a whole pixel, which is why the resulting volume is accepted anywhere
    // from 48 to 52.
    game.Move(static_cast<int>(barBounds.left + barBounds.width * 0.5f), static_cast<int>(knob.y));
    game.Frame();
    game.Release();
    game.Frame();
    // Read back rather than assumed to be 50, so a rounded 49 or 51 still gives exact expectations
    // for the voices.
    const int master = core::soundSettings.masterVolume;
    ASSERT_NEAR(master, 50, 2);

    int checked = 0;
    core::ForEachLiveVoice([&](const core::Voice& v) {
        // Gain, master and channel multiply: gain 80, master 50 and music 60 give 80 * 0.5 * 0.6 =
        // 24. A voice that is neither music nor effect answers to gain and master alone.
        const float channel = v.Type() == core::SoundType::SOUND_MUSIC    ? core::soundSettings.musicVolume
                              : v.Type() == core::SoundType::SOUND_EFFECT ? core::soundSettings.soundsVolume
                                                                          : 100.f;
        EXPECT_NEAR(v.getVolume(), v.Gain() * master / 100.f * channel / 100.f, 1e-3)
            << "type " << static_cast<int>(v.Type());
        ++checked;
    });
    // Without this the check would pass on an empty voice list, or if the pause had ended the
    // music.
    EXPECT_GE(checked, music);
}

}  // namespace
