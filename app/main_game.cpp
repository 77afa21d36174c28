// Vaelor Keth: the game. Runs from a folder that holds the Assets/ tree.
//   vaelor-keth                   play
//   vaelor-keth --record FILE     play and write every input to FILE (see app/Record.hpp)
#include "app/App.hpp"
#include "app/Record.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kExitBadUsage = 2;

}  // namespace

int main(int argc, char** argv) {
    // diagnostics show as they happen, also when the output is a pipe
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const unsigned seed = static_cast<unsigned>(getpid());
    if (argc == 3 && std::string(argv[1]) == "--record") {
        app::RecordOptions options;
        options.path = argv[2];
        options.seed = seed;
        return app::RunRecordedGame(options);
    }
    if (argc != 1) {
        std::fprintf(stderr, "usage: vaelor-keth [--record FILE]\n");
        return kExitBadUsage;
    }
    std::srand(seed);
    app::AppWindow app;
    app::StartUp(app);
    while (app.window && app.window->isOpen()) app::RunFrame(app);
    app::ShutDown(app);
    return 0;
}
