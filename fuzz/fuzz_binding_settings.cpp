// The key binding reader. Oracle: the bindings read, written by the game's
// writer and read again over other presets are the same nine codes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCommon.hpp"
#include "ui/SettingsFiles.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    core::KeyBindings read{};
    ui::ParseKeyBindings(text, read);

    const std::string path = (vkfuzz::WorkFolder() / "BindingSettings.txt").string();
    VK_FUZZ_CHECK(ui::SaveKeyBindingsTo(path, read), "the write succeeds");
    core::KeyBindings back{-7, -7, -7, -7, -7, -7, -7, -7, -7};
    ui::LoadKeyBindingsFrom(path, back);
    for (int i = 0; i < core::kBindingCount; ++i) {
        VK_FUZZ_CHECK(*core::BindingField(back, i) == *core::BindingField(read, i), "a written file reads back the same");
    }
    return 0;
}
