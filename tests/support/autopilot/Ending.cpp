#include "Ending.hpp"

namespace autopilot {

namespace {
constexpr int kMenuScene = 1;            // app::SceneState::MENU
constexpr int kMainScreen = 0;           // app::MenuScreen::MAIN
constexpr int kCreditsScreen = 3;        // app::MenuScreen::CREDITS
constexpr int kCreditsWatchFrames = 180; // 3 s on the credits before RETURN
constexpr int kRetryFrames = 60;         // a click that did not return is tried again after 1 s
constexpr int kMenuFrames = 60;          // 1 s of the main menu ends the run
}  // namespace

EndingStep Ending::Step(const nlohmann::json& trace, sf::Vector2i returnButton) {
    EndingStep step;
    if (trace["scene"] != kMenuScene) return step;
    if (trace["menuScreen"] == kCreditsScreen && !trace["creditsStats"].is_null()) {
        ++creditsFrames_;
        if (creditsFrames_ == kCreditsWatchFrames ||
            (creditsFrames_ > kCreditsWatchFrames && (creditsFrames_ - kCreditsWatchFrames) % kRetryFrames == 0)) {
            step.click = returnButton;
            clicked_ = true;
        }
        return step;
    }
    if (clicked_ && trace["menuScreen"] == kMainScreen && ++menuFrames_ >= kMenuFrames) step.done = true;
    return step;
}

}  // namespace autopilot
