// The room compiler on one source. Oracle: exit 0 with one map written that
// is valid JSON, or exit 1 with one line "vk-roomc: <file>:..." and no map.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCommon.hpp"

int vk_roomc_main(int argc, char** argv);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace fs = std::filesystem;
    const fs::path work = vkfuzz::WorkFolder();
    const fs::path out = work / "out";
    fs::remove_all(out);
    fs::create_directories(out);
    const std::string source = (work / "Room.txt").string();
    vkfuzz::WriteFile(source, std::string(reinterpret_cast<const char*>(data), size));

    std::string outArg = out.string();
    std::string sourceArg = source;
    char name[] = "vk-roomc";
    char* argv[] = {name, outArg.data(), sourceArg.data(), nullptr};
    // the tool reports on stderr: caught in a file for the call
    std::fflush(stderr);
    const int savedErr = ::dup(STDERR_FILENO);
    const std::string errPath = (work / "stderr.txt").string();
    const int errFile = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(errFile, STDERR_FILENO);
    ::close(errFile);
    const int rc = vk_roomc_main(3, argv);
    std::fflush(stderr);
    ::dup2(savedErr, STDERR_FILENO);
    ::close(savedErr);
    const std::string err = vkfuzz::ReadFile(errPath);

    int maps = 0;
    for (const auto& entry : fs::directory_iterator(out)) {
        ++maps;
        if (rc == 0) {
            const auto parsed = nlohmann::json::parse(vkfuzz::ReadFile(entry.path()), nullptr, false);
            VK_FUZZ_CHECK(!parsed.is_discarded(), "the map written is JSON");
        }
    }
    if (rc == 0) {
        VK_FUZZ_CHECK(maps == 1, "one map written");
    } else {
        VK_FUZZ_CHECK(rc == 1, "a refusal exits 1");
        VK_FUZZ_CHECK(err.rfind("vk-roomc: " + source, 0) == 0, "the refusal names the file");
        VK_FUZZ_CHECK(!err.empty() && err.find('\n') == err.size() - 1, "one line");
        VK_FUZZ_CHECK(maps == 0, "no map after a refusal");
    }
    return 0;
}
