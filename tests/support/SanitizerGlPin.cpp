// Linked into every program of a sanitizer build (VK_SANITIZE) and nowhere
// else. Mesa's GL driver is unloaded when the last GL context goes, before
// LeakSanitizer looks, and its few exit-time allocations (128 + 2 x 56 bytes)
// then show as leaks from "<unknown module>". At start-up a throw-away
// context loads the driver and it is pinned, so the suppression file can name
// it (fuzz/lsan.supp) and nothing else. Programs without a display (the
// content tools during the build) are left alone.
#include <SFML/Window/Context.hpp>

#include <cstdlib>

#include "GlDriverResident.hpp"

namespace {

const bool pinned = [] {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        return false;
    }
    const sf::Context context;
    vktest::KeepGlDriverResident();
    return true;
}();

}  // namespace
