#pragma once
// The one save of the game: the checkpoint where the hero last rested and what
// it has earned. In memory as SaveData, on disk as "Assets/Saves/PlayerSave.txt"
// (ten lines, see Save.cpp). Every write replaces the file atomically: the new
// text goes to a temporary file in the same folder and is renamed over the old
// one, so a crash mid-write leaves the old save or the new one, never half.

#include <cstdio>
#include <string>

namespace player {

inline constexpr const char* kSaveFilePath = "Assets/Saves/PlayerSave.txt";

// The abilities block, also handed around on its own (pickups, potion purchase).
// Any nonzero ability value counts as owned.
struct AbilitiesData {
    int canDash = 0;
    int canRun = 0;
    int CanCreatePlatform = 0;  // the file key is spelt this way
    int potionCount = 1;
    int weaponLevel = 0;  // "WEAPON DAMAGE +" purchases, 0..kMaxWeaponLevel
};

// Each weapon level adds this to the light and the heavy blow; the shop sells
// levels up to the cap.
inline constexpr int kMaxWeaponLevel = 2;
inline constexpr int kWeaponDamageStep = 1;  // life points per level

// Field order is the file's order, except the optional lines at the end of
// the struct: a save written before they existed reads them as 0 (no boss
// defeated, no weapon level).
struct SaveData {
    int checkpointID = 0;
    int roomID = 1;
    int canDash = 0;
    int canRun = 0;
    int CanCreatePlatform = 0;
    int potionCount = 1;
    int kingDefeated = 0;     // checkpoint block, after roomID
    int goddessDefeated = 0;  // checkpoint block, after kingDefeated
    int weaponLevel = 0;      // abilities block, after potionCount
};

// The module-level save record, read by the whole game.
SaveData& GetSaveData();

AbilitiesData GetAbilities();

// Where the save lives. Tests point it at a scratch folder; the game never
// changes it.
void SetSaveFilePath(const std::string& path);
const std::string& GetSaveFilePath();

// Reads lines 5 to 10 from an open file into the save record; a field whose
// number cannot be read keeps its previous value.
void ReadAbilitiesBlock(std::FILE* file);
// Writes lines 5 to 10 from the save record.
void WriteAbilitiesBlock(std::FILE* file);

// Default save (checkpoint 0, room 1, no ability, one potion), in memory and on
// disk. On a write failure prints "Open file error!\n" on stderr and leaves the
// record as it was.
void CreateDefaultSave();

// Stores the abilities in the record (even if the file cannot be written) and
// rewrites the whole file. Failure: "Open file error !\n" on stderr.
void WriteSave(const AbilitiesData& abilities);

// The checkpoint save of the statues: sets checkpointID and roomID, rewrites
// the whole file. Failure: "Open file error !\n" on stderr.
void WriteCheckpointSave(int checkpointID, int roomID);

// A boss has fallen: the flag goes into the record and the whole file is
// rewritten at once, so he stays beaten whatever happens before the next
// statue. Failure: "Open file error !\n" on stderr.
void WriteBossDefeated(bool king, bool goddess);

// The game load's read: presets all six fields to -1, reads the whole file and
// replaces it by the default save when the file is missing or a field is still
// -1. Returns true when the file was read whole.
bool LoadSaveFile();

}  // namespace player
