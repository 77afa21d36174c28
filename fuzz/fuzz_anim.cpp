// Every AnimData reader: the first byte picks one (mod 10: Trash Forest,
// Trash City, Flying Knight, Goddess, King, Nomad, Plant, Slime, hero,
// cloud), the rest is the file. Oracle: the clips built from what was read
// stay inside the limits, a minute of play plus a huge stall steps them in
// bounded time (libFuzzer's -timeout catches a hang), and the frame shown is
// always one of the clip's.
#include <cstddef>
#include <cstdint>
#include <string>

#include <SFML/Window/Context.hpp>

#include "FuzzCommon.hpp"
#include "tests/support/AnimReaders.hpp"
#include "tests/support/GlDriverResident.hpp"

// The cloud reader loads its picture, which needs a GL context (run under
// Xvfb); the driver is pinned for the leak check.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const sf::Context context;
    vktest::KeepGlDriverResident();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    vkfuzz::WorkFolder();
    const int reader = data[0] % vktest::kAnimReaderCount;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    vkfuzz::StdoutCapture quiet;
    std::vector<core::AnimClip> clips = vktest::ReadThroughReader(reader, text);
    constexpr int kMinuteOfFrames = 3600;
    for (core::AnimClip& clip : clips) {
        VK_FUZZ_CHECK(clip.frameRate <= static_cast<unsigned>(core::kMaxFrameRate), "rate");
        VK_FUZZ_CHECK(clip.frameCount <= static_cast<unsigned>(core::kMaxFrameCount), "count");
        VK_FUZZ_CHECK(clip.frameRect.width >= 0 && clip.frameRect.width <= core::kMaxSheetSide, "width");
        VK_FUZZ_CHECK(clip.frameRect.height >= 0 && clip.frameRect.height <= core::kMaxSheetSide, "height");
        vktest::StepClip(clip, kMinuteOfFrames);
        VK_FUZZ_CHECK(clip.currentFrame < std::max(clip.frameCount, 1u), "a frame of the clip");
        (void)core::CurrentFrameRect(clip);
    }
    return 0;
}
