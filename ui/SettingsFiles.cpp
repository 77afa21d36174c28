#include "ui/SettingsFiles.hpp"

#include "core/AtomicFile.hpp"
#include "core/Fatal.hpp"

#include <array>
#include <cctype>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ui {

namespace {

constexpr const char* kReadError = "Erreur de lecture\n";
constexpr const char* kWriteError = "Erreur de d'\xE9" "criture\n";  // 0xE9: é in Windows-1252

// One line of each file, as a scanf format: "<words> %d\n".
constexpr std::array<const char*, core::kVolumeCount> kSoundFormats = {
    "MASTER VOLUME %d\n", "MUSIC %d\n", "SOUNDS %d\n"};
constexpr std::array<const char*, core::kBindingCount> kBindingFormats = {
    "LEFT : %d\n",  "RIGHT : %d\n", "DOWN : %d\n",     "JUMP : %d\n",
    "PARRY : %d\n", "DASH : %d\n",  "INTERACT : %d\n", "HEAL : %d\n",
    "CLOUD CREATION : %d\n"};

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

void SkipBlanks(const std::string& text, std::size_t& pos) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
}

// %d: optional blanks, an optional sign, at least one digit. Values beyond
// 32 bits saturate instead of wrapping.
bool ScanInt(const std::string& text, std::size_t& pos, std::int32_t& out) {
    SkipBlanks(text, pos);
    std::size_t p = pos;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        negative = text[p] == '-';
        ++p;
    }
    if (p >= text.size() || !std::isdigit(static_cast<unsigned char>(text[p]))) return false;
    long long value = 0;
    while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p]))) {
        if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (text[p] - '0');
        ++p;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    out = static_cast<std::int32_t>(value);
    pos = p;
    return true;
}

// Matches one scanf format holding a single %d; writes the field only on a
// full match of the literal part before it and the number itself.
bool ScanLine(const std::string& text, std::size_t& pos, const char* format, std::int32_t& field) {
    for (const char* f = format; *f; ++f) {
        if (IsBlank(*f)) {
            SkipBlanks(text, pos);
        } else if (f[0] == '%' && f[1] == 'd') {
            std::int32_t value = 0;
            if (!ScanInt(text, pos, value)) return false;
            field = value;
            ++f;
        } else {
            if (pos >= text.size() || text[pos] != *f) return false;
            ++pos;
        }
    }
    return true;
}

std::string ReadWholeFile(const std::string& path) {
    // a folder opens on Linux but cannot be read: it counts as unreadable
    std::error_code ignored;
    std::ifstream file(path, std::ios::binary);
    if (!file || std::filesystem::is_directory(path, ignored)) core::FatalExit(kReadError);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

template <std::size_t N, typename Record, typename Field>
std::string FormatLines(const std::array<const char*, N>& formats, Record copy, Field field) {
    std::string text;
    char line[64];
    for (std::size_t i = 0; i < N; ++i) {
        std::snprintf(line, sizeof line, formats[i], *field(copy, static_cast<int>(i)));
        text += line;
    }
    return text;
}

// The file is replaced whole or not at all; a failure is told on stdout and
// leaves the old file (a kill during APPLY used to leave it empty, and the
// next start read every binding as key A).
bool WriteSettingsFile(const std::string& path, const std::string& text) {
    if (core::WriteFileAtomically(path, text)) return true;
    std::printf("%s: %s", path.c_str(), kWriteError);
    return false;
}

}  // namespace

void ParseSoundSettings(const std::string& text, core::SoundSettings& settings) {
    std::size_t pos = 0;
    for (int i = 0; i < core::kVolumeCount; ++i)
        if (!ScanLine(text, pos, kSoundFormats[i], *core::VolumeField(settings, i))) return;
}

void ParseKeyBindings(const std::string& text, core::KeyBindings& bindings) {
    std::size_t pos = 0;
    for (int i = 0; i < core::kBindingCount; ++i)
        if (!ScanLine(text, pos, kBindingFormats[i], *core::BindingField(bindings, i))) return;
}

void LoadSoundSettingsFrom(const std::string& path, core::SoundSettings& settings) {
    ParseSoundSettings(ReadWholeFile(path), settings);
}

void LoadKeyBindingsFrom(const std::string& path, core::KeyBindings& bindings) {
    ParseKeyBindings(ReadWholeFile(path), bindings);
}

std::string FormatSoundSettings(const core::SoundSettings& settings) {
    return FormatLines(kSoundFormats, settings, [](core::SoundSettings& s, int i) { return core::VolumeField(s, i); });
}

std::string FormatKeyBindings(const core::KeyBindings& bindings) {
    return FormatLines(kBindingFormats, bindings, [](core::KeyBindings& b, int i) { return core::BindingField(b, i); });
}

bool SaveSoundSettingsTo(const std::string& path, const core::SoundSettings& settings) {
    return WriteSettingsFile(path, FormatSoundSettings(settings));
}

bool SaveKeyBindingsTo(const std::string& path, const core::KeyBindings& bindings) {
    return WriteSettingsFile(path, FormatKeyBindings(bindings));
}

void LoadSoundSettings() { LoadSoundSettingsFrom(kSoundSettingsPath, core::soundSettings); }

void LoadKeyBindings() { LoadKeyBindingsFrom(kBindingSettingsPath, core::keyBindings); }

bool SaveSettings() {
    const bool sound = SaveSoundSettingsTo(kSoundSettingsPath, core::soundSettings);
    const bool bindings = SaveKeyBindingsTo(kBindingSettingsPath, core::keyBindings);
    return sound && bindings;
}

}  // namespace ui
