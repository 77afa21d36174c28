#pragma once
// Shared by the fuzz targets: a private working folder, stdout caught per
// input (the readers report on it), and a check that stops the run loudly.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace vkfuzz {

// Fails the run (libFuzzer saves the input as a crash).
#define VK_FUZZ_CHECK(condition, what)                                                \
    do {                                                                              \
        if (!(condition)) {                                                           \
            std::fprintf(stderr, "oracle failed: %s (%s:%d)\n", what, __FILE__, __LINE__); \
            std::abort();                                                             \
        }                                                                             \
    } while (0)

// A fresh folder of this process, made the working folder once.
inline const std::filesystem::path& WorkFolder()
{
    static const std::filesystem::path folder = [] {
        namespace fs = std::filesystem;
        const fs::path path = fs::temp_directory_path() / ("vk-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
        fs::current_path(path);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(fs::temp_directory_path() / ("vk-fuzz-" + std::to_string(::getpid())), ignored);
        });
        return path;
    }();
    return folder;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path().empty() ? "." : path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// What the code under test prints on stdout while this lives.
class StdoutCapture {
public:
    StdoutCapture()
    {
        std::fflush(stdout);
        saved_ = ::dup(STDOUT_FILENO);
        path_ = (WorkFolder() / "stdout.txt").string();
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, STDOUT_FILENO);
        ::close(fd);
    }
    ~StdoutCapture() { Restore(); }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    std::string Text()
    {
        Restore();
        return ReadFile(path_);
    }

private:
    void Restore()
    {
        if (saved_ >= 0) {
            std::fflush(stdout);
            ::dup2(saved_, STDOUT_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
    }
    int saved_ = -1;
    std::string path_;
};

}  // namespace vkfuzz
