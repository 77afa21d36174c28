#pragma once
// The orderly fatal exit of the game: a message on the standard error stream,
// a wait for the player, exit status 1. The original waited with the console
// command "pause"; we wait for Enter, and only when standard input is a
// terminal, so that scripted runs and CI never hang.

namespace core {

[[noreturn]] void FatalExit(const char* message);

}  // namespace core
