// The save reader. Oracle: whatever the text, the record read is inside the
// game's limits; what the writer makes of it reads back the same; and the
// game load from a file agrees with the pure reader (or falls back to the
// default save when a required number is missing).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCommon.hpp"
#include "player/Save.hpp"

namespace {

bool SameRecord(const player::SaveData& a, const player::SaveData& b)
{
    return a.checkpointID == b.checkpointID && a.roomID == b.roomID && a.canDash == b.canDash &&
           a.canRun == b.canRun && a.CanCreatePlatform == b.CanCreatePlatform && a.potionCount == b.potionCount &&
           a.money == b.money;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const player::SaveParse parsed = player::ParseSaveText(text, player::SaveData{});
    const player::SaveData& d = parsed.data;
    VK_FUZZ_CHECK(d.potionCount >= player::kMinPotionCount && d.potionCount <= player::kMaxPotionCount, "potions");
    VK_FUZZ_CHECK((d.canDash | d.canRun | d.CanCreatePlatform) == ((d.canDash | d.canRun | d.CanCreatePlatform) & 1),
                  "abilities are 0 or 1");
    VK_FUZZ_CHECK(d.money >= 0, "money");

    const player::SaveParse again = player::ParseSaveText(player::FormatSaveText(d), player::SaveData{});
    VK_FUZZ_CHECK(again.complete, "a written save is complete");
    VK_FUZZ_CHECK(SameRecord(again.data, d), "a written save reads back the same");

    const std::string path = (vkfuzz::WorkFolder() / "PlayerSave.txt").string();
    player::SetSaveFilePath(path);
    vkfuzz::WriteFile(path, text);
    std::fflush(stderr);
    const bool loaded = player::LoadSaveFile();
    VK_FUZZ_CHECK(loaded == parsed.complete, "the game load agrees with the reader");
    VK_FUZZ_CHECK(SameRecord(player::GetSaveData(), loaded ? d : player::SaveData{}), "the load's record");
    return 0;
}
