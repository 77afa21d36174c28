#pragma once
// The last leg of a run: after the Goddess falls the game darkens into the
// credits with the run's statistics; the pilot lets them show a while,
// presses their RETURN, and stops once the main menu has been up a moment.
#include <SFML/System/Vector2.hpp>

#include <nlohmann/json.hpp>

#include <optional>

namespace autopilot {

struct EndingStep {
    std::optional<sf::Vector2i> click;  // window pixels to click this frame
    bool done = false;                  // the run is over: back at the main menu
};

class Ending {
public:
    // `trace` is the last frame's; `returnButton` the credits' RETURN in window pixels.
    EndingStep Step(const nlohmann::json& trace, sf::Vector2i returnButton);

private:
    int creditsFrames_ = 0;  // frames the ending's credits have shown
    int menuFrames_ = 0;     // frames on the main menu after them
    bool clicked_ = false;
};

}  // namespace autopilot
