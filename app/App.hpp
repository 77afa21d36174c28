#pragma once
// The application shell: the one render window and its frame clock, the
// scene state, scene changes and the frame loop. The game (main_game.cpp)
// and the scripted runner (main_sim.cpp) share everything here; the runner
// only replaces the measured frame time by its fixed one.
#include <SFML/Graphics.hpp>

#include <functional>
#include <optional>

namespace app {

enum class SceneState : int { NONE = 0, MENU = 1, GAME = 2 };

// Window styles as SFML numbers them (title bar 1 | resize 2 | close 4).
inline constexpr int kWindowedStyle = 7;
inline constexpr int kFullscreenStyle = 8;

inline constexpr unsigned kWindowWidth = 1920;
inline constexpr unsigned kWindowHeight = 1080;
inline constexpr unsigned kWindowBitsPerPixel = 32;
inline constexpr const char* kWindowTitle = "Game";
inline constexpr unsigned kFrameRateLimit = 60;
// the window and task bar icon, drawn by the UI art tool with the desktop icons
inline constexpr const char* kWindowIconPath = "Assets/Sprites/Logo/Icon-64.png";
inline constexpr float kMaxFrameTime = 0.02f;           // s; longer frames are simulated as...
inline constexpr float kStandInFrameTime = 1.f / 60.f;  // ...exactly this
inline const sf::Color kClearColor{110, 192, 166, 255};

// The record the entry point keeps for the life of the program. The F11
// toggle replaces both handles (views, textures and render textures of the
// scenes stay valid).
struct AppWindow {
    std::optional<sf::RenderWindow> window;
    std::optional<sf::Clock> clock;
    int style = kWindowedStyle;
    // The scripted runner and the in-process tests step frames with a fixed dt,
    // so they turn the 60 fps cap and vertical sync off and run as fast as the
    // machine allows; the game itself always keeps them on.
    bool unthrottled = false;
};

SceneState GetSceneState();

// A new clock and a new window with the title and `style`, then the
// frame-rate limit, no key repeat and vertical sync. Windowed, it is the
// largest 16:9 size that fits the desktop, at most 1920 x 1080; fullscreen, the
// desktop's own mode. Either way the 1920 x 1080 picture is letterboxed in it
// (core/Letterbox.hpp).
void RecreateWindow(AppWindow& app);

// Clears the window to the clear colour under the picture, black in the bars.
void ClearWindow(sf::RenderWindow& window);

// Cleanup of the current scene, then the new state, then the new scene's load.
void ChangeScene(SceneState next);

// dt above 0.02 s becomes 1/60 s; nothing else is bounded.
float ClampFrameTime(float dt);

// Start-up steps 2-4 (the caller seeds the random generator): window, menu
// scene, the game pad report. Remembers `app` for ChangeScene.
void StartUp(AppWindow& app);

// One frame: events, pad refresh, dt (the clock's, or fixedDt when given;
// both go through the clamp), update, clear, draw, display. `beforeDisplay`
// sees the finished picture just before it is shown (the runner's
// screenshots). Returns the dt used.
float RunFrame(AppWindow& app, std::optional<float> fixedDt = std::nullopt,
               const std::function<void(sf::RenderWindow&)>& beforeDisplay = {});

// Destroys the clock and the window, then cleans up the current scene.
void ShutDown(AppWindow& app);

// The window of the running program (null before start-up / after shut-down).
sf::RenderWindow* GetRenderWindow();

}  // namespace app
