#pragma once
// Mesa's GL driver (<name>_dri.so, loaded through libGLX_mesa.so) is
// unloaded with dlclose when its last context goes, before LeakSanitizer
// looks; the driver's own small allocations
// (128 + 2 x 56 bytes) then show as leaks from "<unknown module>", with no
// frame of ours. Pinning the driver (RTLD_NODELETE) once a GL context exists
// keeps its frames symbolised, so the suppression file can name exactly
// those libraries and nothing broader. Header-only; call while a GL context
// exists (an sf::Context made for the purpose will do).
#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace vktest {

inline void KeepGlDriverResident()
{
    static bool pinned = false;
    if (pinned) {
        return;
    }
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            const std::size_t length = name != nullptr ? std::strlen(name) : 0;
            constexpr const char* kSuffix = "_dri.so";
            const std::size_t suffix = std::strlen(kSuffix);
            const bool driver = length > suffix && std::strcmp(name + length - suffix, kSuffix) == 0;
            const bool loader = length > 0 && std::strstr(name, "libGLX_mesa.so") != nullptr;
            if ((driver || loader) && dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr) {
                pinned = pinned || driver;
            }
            return 0;
        },
        nullptr);
}

}  // namespace vktest
