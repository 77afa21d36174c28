#pragma once
// How to play, taught in the first room: a plate at the bottom of the screen
// names the keys for what the hero meets next. Walking and jumping at the
// start, the light and heavy blows once the hero has set out, and the parry
// as the first enemy comes near — before it can strike. The keys shown are
// the current bindings, so a player who rebinds sees their own keys.

#include <SFML/Graphics.hpp>

#include <optional>
#include <string>

namespace hud {

inline constexpr int kTutorialRoom = 1;
inline constexpr float kTutorialSetOutDistance = 420.f;  // px walked from the start before the blows are shown
inline constexpr float kTutorialParryDistance = 1100.f;  // px: the parry shows once an enemy is this close
inline constexpr float kTutorialFadeRate = 3.f;          // opacity per second, in and out

// NONE before the first frame; DONE once the lesson is over (for good).
enum class TutorialHint : int { NONE = -1, MOVE = 0, ATTACK = 1, PARRY = 2, DONE = 3 };

// The keys a hint names, as the settings hold them (SFML key codes).
struct TutorialKeys {
    int left = 0;
    int right = 0;
    int jump = 0;
    int parry = 0;
};

// What the hero is doing, read once a frame.
struct TutorialView {
    int roomId = 0;
    sf::Vector2f heroPosition{0.f, 0.f};
    std::optional<float> nearestEnemyDistance;  // px to the nearest living enemy; none in the room
};

// The hint to show, given the one chosen last frame (`shown`): in the first
// room only, MOVE until the hero has walked kTutorialSetOutDistance from
// `start`, then ATTACK, then PARRY from the moment an enemy is within
// kTutorialParryDistance, kept while any enemy of the room lives. Hints never
// go back; DONE (nothing shown, for good) once the room's enemies are dead or
// the hero is in another room.
[[nodiscard]] TutorialHint ChooseTutorialHint(const TutorialView& view, sf::Vector2f start, TutorialHint shown);

// The two lines of a hint with the given keys.
[[nodiscard]] std::string TutorialHintText(TutorialHint hint, const TutorialKeys& keys);

// ---- the module ----
// `start` is where the hero stands at the game's start (room 1's checkpoint).
void LoadTutorial(sf::Vector2f start);
void CleanupTutorial();
void UpdateTutorial(const TutorialView& view, const TutorialKeys& keys, float dt);
// Screen space: draws in the 1920 x 1080 design view and puts the target's
// view back.
void DrawTutorial(sf::RenderTarget& target);
[[nodiscard]] TutorialHint GetTutorialHint();

}  // namespace hud
