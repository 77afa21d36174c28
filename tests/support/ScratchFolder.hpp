#pragma once
// Fills a folder with an Assets/ tree for a private game run: every content
// folder of the built Assets/ linked (read-only use), Saves/ (with Elevator/)
// empty, and Settings/ holding copies of the files of a settings folder.
// Header-only and free of build-folder macros, so the benchmarks and the
// autopilot share it with the tests' ScratchAssets.
#include <filesystem>
#include <string>

namespace vktest {

inline void LinkScratchAssets(const std::filesystem::path& folder, const std::filesystem::path& builtAssets,
                              const std::filesystem::path& settings)
{
    namespace fs = std::filesystem;
    const fs::path assets = folder / "Assets";
    fs::create_directories(assets / "Saves" / "Elevator");
    fs::create_directories(assets / "Settings");
    for (const fs::directory_entry& entry : fs::directory_iterator(builtAssets)) {
        const std::string name = entry.path().filename().string();
        if (name == "Saves" || name == "Settings" || !entry.is_directory()) continue;
        fs::create_directory_symlink(fs::absolute(entry.path()), assets / name);
    }
    for (const fs::directory_entry& file : fs::directory_iterator(settings))
        fs::copy_file(file.path(), assets / "Settings" / file.path().filename());
}

}  // namespace vktest
