#include "player/Save.hpp"

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace player {

namespace {

SaveData saveData;
std::string saveFilePath = kSaveFilePath;

constexpr int kUnreadField = -1;  // the game load's preset: "not read yet"

// Line patterns, shared by the reader (fscanf: white space matches any amount,
// other characters are literal, %d skips leading white space) and the writer.
constexpr const char* kSeparatorLine = "////////////////////\n";
constexpr const char* kCheckpointHeader = "CHECKPOINT DATA :\n";
constexpr const char* kCheckpointIdLine = "checkpointID %d\n";
constexpr const char* kRoomIdLine = "roomID %d\n";
constexpr const char* kAbilitiesHeader = "ABILITIES DATA :\n";
constexpr const char* kCanDashLine = "canDash %d\n";
constexpr const char* kCanRunLine = "canRun %d\n";
constexpr const char* kCanCreatePlatformLine = "CanCreatePlatform %d\n";
constexpr const char* kPotionCountLine = "potionCount %d\n";
// Optional lines: missing in older saves; a missing line leaves the field at 0.
constexpr const char* kKingDefeatedLine = "kingDefeated %d\n";
constexpr const char* kGoddessDefeatedLine = "goddessDefeated %d\n";
constexpr const char* kWeaponLevelLine = "weaponLevel %d\n";

void ReadNumberLine(std::FILE* file, const char* pattern, int& field)
{
    int value = 0;
    if (std::fscanf(file, pattern, &value) == 1) {
        field = value;
    }
}

// Reading a pattern without a number: fscanf stops at the first mismatch and
// leaves the file on the offending character, which is what the save reader
// expects of a literal line.
void ReadLiteralLine(std::FILE* file, const char* pattern)
{
    [[maybe_unused]] const int matched = std::fscanf(file, pattern);
}

// The boss flags come from `bosses` (the record, or the defaults).
void WriteCheckpointBlock(std::FILE* file, int checkpointID, int roomID, const SaveData& bosses)
{
    std::fprintf(file, "%s", kSeparatorLine);
    std::fprintf(file, "%s", kCheckpointHeader);
    std::fprintf(file, kCheckpointIdLine, checkpointID);
    std::fprintf(file, kRoomIdLine, roomID);
    std::fprintf(file, kKingDefeatedLine, bosses.kingDefeated);
    std::fprintf(file, kGoddessDefeatedLine, bosses.goddessDefeated);
}

void WriteAbilitiesLines(std::FILE* file, const AbilitiesData& abilities)
{
    std::fprintf(file, "%s", kSeparatorLine);
    std::fprintf(file, "%s", kAbilitiesHeader);
    std::fprintf(file, kCanDashLine, abilities.canDash);
    std::fprintf(file, kCanRunLine, abilities.canRun);
    std::fprintf(file, kCanCreatePlatformLine, abilities.CanCreatePlatform);
    std::fprintf(file, kPotionCountLine, abilities.potionCount);
    std::fprintf(file, kWeaponLevelLine, abilities.weaponLevel);
}

bool HasUnreadField(const SaveData& data)
{
    return data.checkpointID == kUnreadField || data.roomID == kUnreadField || data.canDash == kUnreadField ||
           data.canRun == kUnreadField || data.CanCreatePlatform == kUnreadField ||
           data.potionCount == kUnreadField;
}

std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Writes the ten lines into a temporary file next to the save, flushes it to
// the disk and renames it over the save, so that at every moment the save on
// disk is either the old file or the new one. False when any step fails; the
// old save then stays untouched.
bool WriteSaveFileAtomically(int checkpointID, int roomID, const AbilitiesData& abilities,
                             const SaveData& bosses = saveData)
{
    const std::string tempPath = saveFilePath + ".tmp";
    std::FILE* file = std::fopen(tempPath.c_str(), "w");
    if (file == nullptr) {
        return false;
    }
    WriteCheckpointBlock(file, checkpointID, roomID, bosses);
    WriteAbilitiesLines(file, abilities);

    bool ok = std::fflush(file) == 0 && std::ferror(file) == 0;
    ok = ok && ::fsync(::fileno(file)) == 0;
    ok = (std::fclose(file) == 0) && ok;
    ok = ok && std::rename(tempPath.c_str(), saveFilePath.c_str()) == 0;
    if (!ok) {
        std::remove(tempPath.c_str());
        return false;
    }
    // Make the rename itself durable; a failure here leaves a valid file anyway.
    const int directory = ::open(DirectoryOf(saveFilePath).c_str(), O_RDONLY | O_DIRECTORY);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    return true;
}

}  // namespace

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
    ReadLiteralLine(file, kSeparatorLine);
    ReadLiteralLine(file, kAbilitiesHeader);
    ReadNumberLine(file, kCanDashLine, saveData.canDash);
    ReadNumberLine(file, kCanRunLine, saveData.canRun);
    ReadNumberLine(file, kCanCreatePlatformLine, saveData.CanCreatePlatform);
    ReadNumberLine(file, kPotionCountLine, saveData.potionCount);
    ReadNumberLine(file, kWeaponLevelLine, saveData.weaponLevel);
}

void WriteAbilitiesBlock(std::FILE* file) { WriteAbilitiesLines(file, GetAbilities()); }

void CreateDefaultSave()
{
    const SaveData defaults{};
    const AbilitiesData defaultAbilities{};
    if (!WriteSaveFileAtomically(defaults.checkpointID, defaults.roomID, defaultAbilities, defaults)) {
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
    if (!WriteSaveFileAtomically(saveData.checkpointID, saveData.roomID, abilities)) {
        std::fprintf(stderr, "Open file error !\n");
    }
}

void WriteCheckpointSave(int checkpointID, int roomID)
{
    saveData.checkpointID = checkpointID;
    saveData.roomID = roomID;
    if (!WriteSaveFileAtomically(saveData.checkpointID, saveData.roomID, GetAbilities())) {
        std::fprintf(stderr, "Open file error !\n");
    }
}

void WriteBossDefeated(bool king, bool goddess)
{
    saveData.kingDefeated = saveData.kingDefeated != 0 || king ? 1 : 0;
    saveData.goddessDefeated = saveData.goddessDefeated != 0 || goddess ? 1 : 0;
    if (!WriteSaveFileAtomically(saveData.checkpointID, saveData.roomID, GetAbilities())) {
        std::fprintf(stderr, "Open file error !\n");
    }
}

bool LoadSaveFile()
{
    // the optional fields are not preset: a missing line reads as 0
    saveData = SaveData{kUnreadField, kUnreadField, kUnreadField, kUnreadField, kUnreadField, kUnreadField, 0, 0, 0};

    std::FILE* file = std::fopen(saveFilePath.c_str(), "r");
    if (file != nullptr) {
        ReadLiteralLine(file, kSeparatorLine);
        ReadLiteralLine(file, kCheckpointHeader);
        ReadNumberLine(file, kCheckpointIdLine, saveData.checkpointID);
        ReadNumberLine(file, kRoomIdLine, saveData.roomID);
        ReadNumberLine(file, kKingDefeatedLine, saveData.kingDefeated);
        ReadNumberLine(file, kGoddessDefeatedLine, saveData.goddessDefeated);
        ReadAbilitiesBlock(file);
        std::fclose(file);
    }

    const bool complete = file != nullptr && !HasUnreadField(saveData);
    if (!complete) {
        CreateDefaultSave();
        // A save that can be neither read nor written would leave the -1
        // presets in memory (room -1, -1 potions); play on with the defaults.
        if (HasUnreadField(saveData)) {
            saveData = SaveData{};
        }
    }
    return complete;
}

}  // namespace player
