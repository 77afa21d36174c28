// Vaelor Keth: the game. Runs from a folder that holds the Assets/ tree, or,
// installed, from the player's data folder (app/DataFolder.hpp).
//   vaelor-keth                   play
//   vaelor-keth --record FILE     play and write every input to FILE (see app/Record.hpp)
#include "app/App.hpp"
#include "app/DataFolder.hpp"
#include "app/Record.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kExitBadUsage = 2;

}  // namespace

int main(int argc, char** argv) {
    // diagnostics show as they happen, also when the output is a pipe
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const unsigned seed = static_cast<unsigned>(getpid());
    const bool record = argc == 3 && std::string(argv[1]) == "--record";
    if (argc != 1 && !record) {
        std::fprintf(stderr, "usage: vaelor-keth [--record FILE]\n");
        return kExitBadUsage;
    }
    if (record) {
        // the recording goes where the player named it, not into the data folder
        std::error_code error;
        app::RecordOptions options;
        options.path = (std::filesystem::current_path(error) / argv[2]).string();
        options.seed = seed;
        app::EnterDataFolder();
        return app::RunRecordedGame(options);
    }
    std::srand(seed);
    app::EnterDataFolder();
    app::AppWindow app;
    app::StartUp(app);
    while (app.window && app.window->isOpen()) app::RunFrame(app);
    app::ShutDown(app);
    return 0;
}
