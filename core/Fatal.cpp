/*
 * Flushes both streams before waiting, so earlier output is visible while the process holds the
 * terminal open.
 */
#include "core/Fatal.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace core {

void FatalExit(const char* message) {
    std::fputs(message, stderr);
    std::fflush(stderr);
    std::fflush(stdout);
    if (isatty(STDIN_FILENO)) {
        std::fputs("Press Enter to continue . . .", stdout);
        std::fflush(stdout);
        int c = 0;
        // End of file also ends the wait.
        while ((c = std::getchar()) != '\n' && c != EOF) {
        }
    }
    std::exit(1);
}

}  // namespace core
