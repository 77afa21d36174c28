#pragma once
// A scratch working directory for tests that write settings or saves: it
// holds an Assets/ tree whose folders link to the built one (read-only use),
// except Settings (fresh copies of the shipped files) and Saves (empty), so
// a test never touches the player's own files in the build folder.
// Header-only; needs VK_SOURCE_DIR and VK_BINARY_DIR.
#include "ScratchFolder.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace vktest {

class ScratchAssets {
public:
    ScratchAssets() {
        namespace fs = std::filesystem;
        previous_ = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "vk-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root_ = pattern;
        LinkScratchAssets(root_, fs::path(VK_BINARY_DIR) / "Assets", fs::path(VK_SOURCE_DIR) / "content" / "settings");
        fs::current_path(root_);
    }
    ~ScratchAssets() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(root_, ignored);
    }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    const std::filesystem::path& Root() const { return root_; }

    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    static void WriteFile(const std::filesystem::path& path, const std::string& text) {
        std::ofstream file(path, std::ios::binary);
        file << text;
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path root_;
};

}  // namespace vktest
