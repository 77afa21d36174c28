// The Tiled tileset reader. Oracle: a value or a refusal, never both or neither;
// a refusal is one line that starts with the file's name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCommon.hpp"
#include "world/TiledJson.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto tileset = world::tiled::ParseTileset(text, "Tileset.json");
    VK_FUZZ_CHECK(tileset.value.has_value() == tileset.error.empty(), "a value or a message");
    if (!tileset.value) {
        VK_FUZZ_CHECK(tileset.error.rfind("Tileset.json: ", 0) == 0, "the message names the file");
    }
    return 0;
}
