#pragma once
// The game scene: load, per-frame update, draw and cleanup.
#include <SFML/Graphics.hpp>

#include <nlohmann/json.hpp>

namespace app {

void LoadGame(sf::RenderWindow& window);
void CleanupGame();
void UpdateGame(sf::RenderWindow& window, float dt);
void DrawGame(sf::RenderWindow& window);
// A headless frame that is not drawn: only what DrawGame leaves on the window
// (its view, set after the world is drawn, so the world of the next drawn
// frame is drawn with this frame's camera, as in the game).
void KeepViewWithoutDrawing(sf::RenderWindow& window);

// The runner's trace of the game scene: room, view, camera, fade, room
// switch and respawn (empty outside the game scene).
[[nodiscard]] nlohmann::json GameTrace();

}  // namespace app
