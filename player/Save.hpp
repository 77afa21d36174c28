#pragma once
// The one save of the game: the checkpoint where the hero last rested and what
// it has earned. In memory as SaveData, on disk as "Assets/Saves/PlayerSave.txt"
// (see Save.cpp for the lines). Every write replaces the file atomically: the
// new text goes to a temporary file in the same folder, is flushed to the disk
// and renamed over the old one, so a crash mid-write leaves the old save or the
// new one, never half.
//
// The reader goes by line keys, not by line numbers: blank lines anywhere,
// extra spaces, lines it does not know (a newer game's) and a missing optional
// line (money, absent from every save written before it existed) are all fine.
// Only the six original numbers are required.

#include <cstdio>
#include <string>
#include <string_view>

namespace player {

inline constexpr const char* kSaveFilePath = "Assets/Saves/PlayerSave.txt";
// Beside the save: a save the game could not use, kept for the player.
inline constexpr const char* kBadSaveSuffix = ".bad";

// The game's limits, applied to what is read: a hand-edited 99999 potions
// becomes 3, a negative count 0, any nonzero ability 1.
inline constexpr int kMaxPotionCount = 3;
inline constexpr int kMinPotionCount = 0;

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

// Field order is the file's order.
struct SaveData {
    int checkpointID = 0;
    int roomID = 1;
    int canDash = 0;
    int canRun = 0;
    int CanCreatePlatform = 0;
    int potionCount = 1;
    int money = 0;  // optional line: an older save without it reads as 0
    // optional lines too: a save written before they existed has no boss
    // beaten and no weapon level
    int kingDefeated = 0;     // checkpoint block
    int goddessDefeated = 0;  // checkpoint block
    int weaponLevel = 0;      // abilities block
};

// What a text gives: the record (fields it lacks keep `base`'s values) and
// whether every required number was there and readable.
struct SaveParse {
    SaveData data;
    bool complete = false;
};

// Pure: reads a whole save text over `base`. Known keys with a readable number
// set their field (clamped to the game's limits); everything else is skipped.
[[nodiscard]] SaveParse ParseSaveText(std::string_view text, const SaveData& base);
// Pure: the text the writer puts on disk for `data`.
[[nodiscard]] std::string FormatSaveText(const SaveData& data);
// The game's limits applied to a record (potions, abilities, money >= 0).
[[nodiscard]] SaveData ClampSaveData(SaveData data);

// The module-level save record, read by the whole game.
SaveData& GetSaveData();

AbilitiesData GetAbilities();

// Where the save lives. Tests point it at a scratch folder; the game never
// changes it.
void SetSaveFilePath(const std::string& path);
const std::string& GetSaveFilePath();

// Reads the abilities lines from the rest of an open file into the save
// record; a field whose number cannot be read keeps its previous value.
void ReadAbilitiesBlock(std::FILE* file);
// Writes the abilities block (separator, header, four lines) from the record.
void WriteAbilitiesBlock(std::FILE* file);

// Default save (checkpoint 0, room 1, no ability, one potion, no money), in
// memory and on disk. On a write failure prints "Open file error!\n" on stderr
// and leaves the record as it was.
void CreateDefaultSave();

// Stores the abilities in the record (even if the file cannot be written) and
// rewrites the whole file. Failure: "Open file error !\n" on stderr.
void WriteSave(const AbilitiesData& abilities);

// The checkpoint save of the statues: sets checkpointID, roomID and the money
// carried, rewrites the whole file. Failure: "Open file error !\n" on stderr.
void WriteCheckpointSave(int checkpointID, int roomID, int money);
// The same keeping the money already in the record.
void WriteCheckpointSave(int checkpointID, int roomID);

// A boss has fallen: the flag goes into the record and the whole file is
// rewritten at once, so he stays beaten whatever happens before the next
// statue. Failure: "Open file error !\n" on stderr.
void WriteBossDefeated(bool king, bool goddess);

// Copies the save file to "<save>.bad" (a save the game cannot use, kept for
// the player). False when there is nothing to copy or the copy fails.
bool KeepBadSaveCopy();

// The game load's read: reads the whole file and replaces it by the default
// save when the file is missing or a required number is missing or unreadable.
// Returns true when the file was read whole.
bool LoadSaveFile();

}  // namespace player
