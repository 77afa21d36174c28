#pragma once
// vaelor-keth --record FILE: the game as a player plays it, with every input
// written frame by frame in the runner's script format, together with the
// seed, the window's size, each frame's measured time and a digest of each
// frame's trace, so
// that `vaelor-sim --replay FILE` runs the same frames to the same trace (and
// names the first frame where a replay parts from the recording).
//
// While recording, the game reads its input the way the runner feeds it: the
// window's events are written down and then handed to the input layer as
// scripted events, and the held state of keys, buttons and axes is the one
// those events imply. That is what makes the replay exact; events the script
// cannot express (wheel, focus, unnamed keys, middle button) are left out of
// both the game and the file.
#include "app/Sim.hpp"

#include <string>
#include <vector>

namespace app {

struct RecordOptions {
    std::string path;
    unsigned seed = 0;
    // Tests: the inputs come from these script events instead of the window
    // (the frame times stay the measured ones), the run stops after
    // `maxFrames` frames (0: when the window closes), and the frame rate is
    // not capped; headless, frames are not drawn.
    std::vector<ScriptEvent> standInInputs;
    int maxFrames = 0;
    bool unthrottled = false;
    bool headless = false;
};

// Plays until the window closes. Returns the exit status: 0, or 2 when the
// file cannot be written (before the window opens).
int RunRecordedGame(const RecordOptions& options);

}  // namespace app
