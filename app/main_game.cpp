// Vaelor Keth: the game. Runs from a folder that holds the Assets/ tree, or,
// installed, from the player's data folder (app/DataFolder.hpp).
#include "app/App.hpp"
#include "app/DataFolder.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main() {
    // diagnostics show as they happen, also when the output is a pipe
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::srand(static_cast<unsigned>(getpid()));
    app::EnterDataFolder();
    app::AppWindow app;
    app::StartUp(app);
    while (app.window && app.window->isOpen()) app::RunFrame(app);
    app::ShutDown(app);
    return 0;
}
