#include "player/Save.hpp"

#include "core/AtomicFile.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <sstream>
#include <string>

namespace player {

namespace {

SaveData saveData;
std::string saveFilePath = kSaveFilePath;

// The lines, in the order the writer puts them:
//   ////////////////////            checkpoint block
//   CHECKPOINT DATA :
//   checkpointID N
//   roomID N
//   ////////////////////            abilities block
//   ABILITIES DATA :
//   canDash N
//   canRun N
//   CanCreatePlatform N
//   potionCount N
//   ////////////////////            progress block (optional lines)
//   PROGRESS DATA :
//   money N
// Games before the progress block stop after potionCount; their reader stops
// there too, so a newer save still loads in them.
constexpr const char* kSeparatorLine = "////////////////////\n";
constexpr const char* kCheckpointHeader = "CHECKPOINT DATA :\n";
constexpr const char* kAbilitiesHeader = "ABILITIES DATA :\n";
constexpr const char* kProgressHeader = "PROGRESS DATA :\n";

// One "key N" line. Required keys must all be present for the save to count;
// optional ones keep their default when absent.
struct SaveKey {
    std::string_view name;
    int SaveData::*field;
    bool required;
};
constexpr SaveKey kCheckpointKeys[] = {
    {"checkpointID", &SaveData::checkpointID, true},
    {"roomID", &SaveData::roomID, true},
    {"kingDefeated", &SaveData::kingDefeated, false},
    {"goddessDefeated", &SaveData::goddessDefeated, false},
};
constexpr SaveKey kAbilityKeys[] = {
    {"canDash", &SaveData::canDash, true},
    {"canRun", &SaveData::canRun, true},
    {"CanCreatePlatform", &SaveData::CanCreatePlatform, true},
    {"potionCount", &SaveData::potionCount, true},
    {"weaponLevel", &SaveData::weaponLevel, false},
};
constexpr SaveKey kProgressKeys[] = {
    {"money", &SaveData::money, false},
};

constexpr std::string_view kBlanks = " \t\r\n\v\f";

std::string_view Trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// A decimal with an optional sign; numbers beyond int saturate (the clamp to
// the game's limits comes after). False when the text is not one number.
bool ReadNumber(std::string_view text, int& out)
{
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return false;  // "+-3" is no number
        }
    }
    bool negative = false;
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '-') {
        negative = true;
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        out = negative ? INT_MIN : INT_MAX;
        return true;
    }
    if (error != std::errc{} || end != text.data() + text.size()) {
        return false;
    }
    out = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
    return true;
}

// Reads every "key N" line of `text` whose key is in one of `tables`; blank
// and unknown lines are skipped. `seen` is ORed with one bit per key found.
template <std::size_t N>
void ReadKeys(std::string_view text, SaveData& data, const SaveKey (&table)[N], unsigned& seen, unsigned bitBase)
{
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty()) {
            continue;
        }
        // the key is the leading run of letters; the number may follow with
        // or without blanks ("potionCount 3", "potionCount\t3")
        std::size_t keyLength = 0;
        while (keyLength < line.size() && ((line[keyLength] >= 'a' && line[keyLength] <= 'z') ||
                                           (line[keyLength] >= 'A' && line[keyLength] <= 'Z'))) {
            ++keyLength;
        }
        const std::string_view key = line.substr(0, keyLength);
        for (std::size_t i = 0; i < N; ++i) {
            int value = 0;
            if (table[i].name == key && ReadNumber(Trim(line.substr(keyLength)), value)) {
                data.*(table[i].field) = value;
                seen |= 1u << (bitBase + i);
            }
        }
    }
}

template <std::size_t N>
unsigned RequiredBits(const SaveKey (&table)[N], unsigned bitBase)
{
    unsigned bits = 0;
    for (std::size_t i = 0; i < N; ++i) {
        if (table[i].required) {
            bits |= 1u << (bitBase + i);
        }
    }
    return bits;
}

constexpr unsigned kAbilityBitBase = std::size(kCheckpointKeys);
constexpr unsigned kProgressBitBase = kAbilityBitBase + std::size(kAbilityKeys);

std::string ReadRest(std::FILE* file)
{
    std::string text;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
        text.append(buffer, got);
    }
    return text;
}

std::string FormatAbilitiesBlock(const SaveData& data)
{
    std::ostringstream out;
    out << kSeparatorLine << kAbilitiesHeader;
    for (const SaveKey& key : kAbilityKeys) {
        out << key.name << ' ' << data.*(key.field) << '\n';
    }
    return out.str();
}

}  // namespace

SaveData ClampSaveData(SaveData data)
{
    const auto owned = [](int value) { return value != 0 ? 1 : 0; };
    data.canDash = owned(data.canDash);
    data.canRun = owned(data.canRun);
    data.CanCreatePlatform = owned(data.CanCreatePlatform);
    data.potionCount = std::clamp(data.potionCount, kMinPotionCount, kMaxPotionCount);
    data.money = std::max(data.money, 0);
    data.kingDefeated = owned(data.kingDefeated);
    data.goddessDefeated = owned(data.goddessDefeated);
    data.weaponLevel = std::clamp(data.weaponLevel, 0, kMaxWeaponLevel);
    return data;
}

SaveParse ParseSaveText(std::string_view text, const SaveData& base)
{
    SaveParse result;
    result.data = base;
    unsigned seen = 0;
    ReadKeys(text, result.data, kCheckpointKeys, seen, 0);
    ReadKeys(text, result.data, kAbilityKeys, seen, kAbilityBitBase);
    ReadKeys(text, result.data, kProgressKeys, seen, kProgressBitBase);
    const unsigned required = RequiredBits(kCheckpointKeys, 0) | RequiredBits(kAbilityKeys, kAbilityBitBase) |
                              RequiredBits(kProgressKeys, kProgressBitBase);
    result.complete = (seen & required) == required;
    result.data = ClampSaveData(result.data);
    return result;
}

std::string FormatSaveText(const SaveData& data)
{
    std::ostringstream out;
    out << kSeparatorLine << kCheckpointHeader;
    for (const SaveKey& key : kCheckpointKeys) {
        out << key.name << ' ' << data.*(key.field) << '\n';
    }
    out << FormatAbilitiesBlock(data);
    out << kSeparatorLine << kProgressHeader;
    for (const SaveKey& key : kProgressKeys) {
        out << key.name << ' ' << data.*(key.field) << '\n';
    }
    return out.str();
}

SaveData& GetSaveData() { return saveData; }

AbilitiesData GetAbilities()
{
    return AbilitiesData{saveData.canDash, saveData.canRun, saveData.CanCreatePlatform, saveData.potionCount,
                         saveData.weaponLevel};
}

void SetSaveFilePath(const std::string& path) { saveFilePath = path; }

const std::string& GetSaveFilePath() { return saveFilePath; }

void ReadAbilitiesBlock(std::FILE* file)
{
    const std::string text = ReadRest(file);
    unsigned seen = 0;
    ReadKeys(text, saveData, kAbilityKeys, seen, 0);
}

void WriteAbilitiesBlock(std::FILE* file)
{
    const std::string text = FormatAbilitiesBlock(saveData);
    std::fwrite(text.data(), 1, text.size(), file);
}

void CreateDefaultSave()
{
    const SaveData defaults{};
    if (!core::WriteFileAtomically(saveFilePath, FormatSaveText(defaults))) {
        std::fprintf(stderr, "Open file error!\n");
        return;
    }
    saveData = defaults;
}

void WriteSave(const AbilitiesData& abilities)
{
    saveData.canDash = abilities.canDash;
    saveData.canRun = abilities.canRun;
    saveData.CanCreatePlatform = abilities.CanCreatePlatform;
    saveData.potionCount = abilities.potionCount;
    saveData.weaponLevel = abilities.weaponLevel;
    if (!core::WriteFileAtomically(saveFilePath, FormatSaveText(saveData))) {
        std::fprintf(stderr, "Open file error !\n");
    }
}

void WriteCheckpointSave(int checkpointID, int roomID, int money)
{
    saveData.checkpointID = checkpointID;
    saveData.roomID = roomID;
    saveData.money = std::max(money, 0);
    if (!core::WriteFileAtomically(saveFilePath, FormatSaveText(saveData))) {
        std::fprintf(stderr, "Open file error !\n");
    }
}

void WriteCheckpointSave(int checkpointID, int roomID) { WriteCheckpointSave(checkpointID, roomID, saveData.money); }

void WriteBossDefeated(bool king, bool goddess)
{
    saveData.kingDefeated = saveData.kingDefeated != 0 || king ? 1 : 0;
    saveData.goddessDefeated = saveData.goddessDefeated != 0 || goddess ? 1 : 0;
    if (!core::WriteFileAtomically(saveFilePath, FormatSaveText(saveData))) {
        std::fprintf(stderr, "Open file error !\n");
    }
}

bool KeepBadSaveCopy()
{
    std::string text;
    return core::ReadWholeFile(saveFilePath, text) && core::WriteFileAtomically(saveFilePath + kBadSaveSuffix, text);
}

bool LoadSaveFile()
{
    std::string text;
    const bool opened = core::ReadWholeFile(saveFilePath, text);
    const SaveParse parsed = opened ? ParseSaveText(text, SaveData{}) : SaveParse{};
    if (opened && parsed.complete) {
        saveData = parsed.data;
        return true;
    }
    // Missing, or a required number missing or unreadable: the default save
    // replaces it, in memory even when the file cannot be written.
    CreateDefaultSave();
    saveData = SaveData{};
    return false;
}

}  // namespace player
