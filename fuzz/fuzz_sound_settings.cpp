// The sound settings reader. Oracle: the text read, written by the game's
// writer and read again over other presets gives the same record; the writer
// reports success.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCommon.hpp"
#include "ui/SettingsFiles.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    core::SoundSettings read{};
    ui::ParseSoundSettings(text, read);

    const std::string path = (vkfuzz::WorkFolder() / "SoundSettings.txt").string();
    VK_FUZZ_CHECK(ui::SaveSoundSettingsTo(path, read), "the write succeeds");
    VK_FUZZ_CHECK(vkfuzz::ReadFile(path) == ui::FormatSoundSettings(read), "the file holds the writer's text");
    core::SoundSettings back{-7, -7, -7};
    ui::LoadSoundSettingsFrom(path, back);
    VK_FUZZ_CHECK(back.masterVolume == read.masterVolume && back.musicVolume == read.musicVolume &&
                      back.soundsVolume == read.soundsVolume,
                  "a written file reads back the same");
    return 0;
}
