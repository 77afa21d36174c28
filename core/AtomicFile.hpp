#pragma once
// Replacing a small file so that a crash, a kill or a full disk at any moment
// leaves either the old file or the new one on disk, never half of one: the
// text goes to "<path>.tmp" in the same folder, is flushed and fsynced,
// renamed over the old name, and the folder is fsynced so the rename itself
// survives a power cut. Used by every file the game writes (the save, the two
// settings files, the elevator states).
#include <string>
#include <string_view>

namespace core {

// False when any step fails (a missing or read-only folder, a full disk, a
// file-size limit); the old file is then untouched and no temporary is left.
[[nodiscard]] bool WriteFileAtomically(const std::string& path, std::string_view text);

// The whole file, or false when it cannot be opened or read.
[[nodiscard]] bool ReadWholeFile(const std::string& path, std::string& text);

}  // namespace core
