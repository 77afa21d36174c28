// The Tiled map reader. Oracle: a value or a refusal, never both or neither;
// a refusal is one line that starts with the file's name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCommon.hpp"
#include "world/TiledJson.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto map = world::tiled::ParseMap(text, "Room.json");
    VK_FUZZ_CHECK(map.value.has_value() == map.error.empty(), "a value or a message");
    if (!map.value) {
        VK_FUZZ_CHECK(map.error.rfind("Room.json: ", 0) == 0, "the message names the file");
    }
    return 0;
}
