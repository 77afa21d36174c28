// The save file: defaults, round trip, tolerant reading, the failure messages
// and the atomic replacement (temporary file in the same folder, renamed over
// the old save).

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "player/Save.hpp"

namespace {

namespace fs = std::filesystem;

// Compared byte for byte with the file on disk, so line order, spacing and the final newline all
// count. It is also the complete starting save of several tests.
const char* const kDefaultFile =
    "////////////////////\n"
    "CHECKPOINT DATA :\n"
    "checkpointID 0\n"
    "roomID 1\n"
    "kingDefeated 0\n"
    "goddessDefeated 0\n"
    "////////////////////\n"
    "ABILITIES DATA :\n"
    "canDash 0\n"
    "canRun 0\n"
    "CanCreatePlatform 0\n"
    "potionCount 1\n"
    "weaponLevel 0\n"
    "////////////////////\n"
    "PROGRESS DATA :\n"
    "money 0\n";

// Every save written before money was saved ends after potionCount.
const char* const kSaveWithoutMoney =
    "////////////////////\nCHECKPOINT DATA :\ncheckpointID 2\nroomID 13\n"
    "////////////////////\nABILITIES DATA :\ncanDash 1\ncanRun 0\nCanCreatePlatform 1\npotionCount 2\n";

// A file that cannot be opened gives an empty string and no error, so the caller has to check for
// that before using the text.
std::string FixtureText(const std::string& name)
{
    std::ifstream in(std::string(VK_SOURCE_DIR) + "/tests/fixtures/save/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test its own folder, points the global save path at a file in it and starts from a
// fresh shared record. Path and record belong to the whole process, so both are set before a test
// and put back after it. Tests plant text with WriteFile, call the player functions, then look at
// the record, the file or the folder.
class SaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() /
                 ("vk_save_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run may have left a folder of the same name, and the tests on a missing file or
        // on the folder's contents need it empty.
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "PlayerSave.txt").string();
        player::SetSaveFilePath(path);
        player::GetSaveData() = player::SaveData{};
    }
    void TearDown() override
    {
        ::chmod(folder.c_str(), 0755);
        // Deleting entries needs write permission on the folder, which one test takes away, so the
        // mode is restored just before this.
        fs::remove_all(folder);
        player::SetSaveFilePath(player::kSaveFilePath);
        player::GetSaveData() = player::SaveData{};
    }

    // Opens the file anew on each call, so it sees a save renamed into place since the last one.
    // It uses the fixture's own path, even while the player code is pointed elsewhere.
    std::string ReadFile() const
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void WriteFile(const std::string& text) const
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    // The order is whatever the directory gives; an expected list of more than one name would have
    // to be sorted first.
    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    fs::path folder;
    std::string path;
};

// Takes the values in the field order of SaveData. Money, the boss flags and the weapon level are
// not compared, so tests that depend on them check them separately.
void ExpectSave(const player::SaveData& d, int checkpoint, int room, int dash, int run, int cloud, int potions)
{
    EXPECT_EQ(d.checkpointID, checkpoint);
    EXPECT_EQ(d.roomID, room);
    EXPECT_EQ(d.canDash, dash);
    EXPECT_EQ(d.canRun, run);
    EXPECT_EQ(d.CanCreatePlatform, cloud);
    EXPECT_EQ(d.potionCount, potions);
}

TEST_F(SaveTest, NoFileMakesTheDefaultSaveOnDiskAndInMemory)
{
    EXPECT_FALSE(player::LoadSaveFile());
    ExpectSave(player::GetSaveData(), 0, 1, 0, 0, 0, 1);
    EXPECT_EQ(ReadFile(), kDefaultFile);
}

TEST_F(SaveTest, RoundTripKeepsEveryField)
{
    WriteFile(kDefaultFile);
    ASSERT_TRUE(player::LoadSaveFile());
    // The next call passes only abilities, so checkpoint 2, room 5 and money 1250 reach the final
    // file only if that second write carries them over.
    player::WriteCheckpointSave(2, 5, 1250);
    player::WriteSave(player::AbilitiesData{1, 1, 0, 3});
    player::GetSaveData() = player::SaveData{};
    ASSERT_TRUE(player::LoadSaveFile());
    ExpectSave(player::GetSaveData(), 2, 5, 1, 1, 0, 3);
    EXPECT_EQ(player::GetSaveData().money, 1250);
    EXPECT_EQ(ReadFile(),
              "////////////////////\nCHECKPOINT DATA :\ncheckpointID 2\nroomID 5\nkingDefeated 0\ngoddessDefeated 0\n"
              "////////////////////\nABILITIES DATA :\ncanDash 1\ncanRun 1\nCanCreatePlatform 0\npotionCount 3\nweaponLevel 0\n"
              "////////////////////\nPROGRESS DATA :\nmoney 1250\n");
}

TEST_F(SaveTest, PickupRewritesTheAbilityAndKeepsTheCheckpointBlock)
{
    WriteFile(
        "////////////////////\nCHECKPOINT DATA :\ncheckpointID 3\nroomID 13\n"
        "////////////////////\nABILITIES DATA :\ncanDash 0\ncanRun 0\nCanCreatePlatform 0\npotionCount 2\n");
    ASSERT_TRUE(player::LoadSaveFile());
    // WriteSave replaces the abilities as a group. Starting from the current ones keeps the potion
    // count at 2, which a record built from scratch would overwrite.
    player::AbilitiesData abilities = player::GetAbilities();
    abilities.canDash = 1;
    player::WriteSave(abilities);
    EXPECT_EQ(ReadFile(),
              "////////////////////\nCHECKPOINT DATA :\ncheckpointID 3\nroomID 13\nkingDefeated 0\ngoddessDefeated 0\n"
              "////////////////////\nABILITIES DATA :\ncanDash 1\ncanRun 0\nCanCreatePlatform 0\npotionCount 2\nweaponLevel 0\n"
              "////////////////////\nPROGRESS DATA :\nmoney 0\n");
}

TEST_F(SaveTest, MissingOrBrokenLinesReplaceTheWholeSaveByTheDefaults)
{
    // Where values are readable they differ from the defaults (checkpoint 4, room 16), so a load
    // that kept part of a broken file would show in the checks.
    const char* const broken[] = {
        // no canRun line
        "////////////////////\nCHECKPOINT DATA :\ncheckpointID 4\nroomID 16\n"
        "////////////////////\nABILITIES DATA :\ncanDash 1\nCanCreatePlatform 1\npotionCount 3\n",
        // abilities block missing
        "////////////////////\nCHECKPOINT DATA :\ncheckpointID 4\nroomID 16\n",
        // a number that is not one
        "////////////////////\nCHECKPOINT DATA :\ncheckpointID x\nroomID 16\n"
        "////////////////////\nABILITIES DATA :\ncanDash 1\ncanRun 1\nCanCreatePlatform 1\npotionCount 3\n",
        // empty file
        "",
    };
    for (const char* text : broken) {
        WriteFile(text);
        EXPECT_FALSE(player::LoadSaveFile()) << text;
        ExpectSave(player::GetSaveData(), 0, 1, 0, 0, 0, 1);
        EXPECT_EQ(ReadFile(), kDefaultFile) << "progress lost, the default file stands";
    }
}

// Beaten bosses and the weapon level: optional lines that every save written
// before them lacks; those saves read whole, as "not beaten" and level 0.
TEST_F(SaveTest, BossFlagsAndWeaponLevelAreOptionalLinesThatRoundTrip)
{
    struct Case {
        const char* text;
        int king;
        int goddess;
        int weapon;
    };
    const Case cases[] = {
        {"////////////////////\nCHECKPOINT DATA :\ncheckpointID 3\nroomID 14\n"
         "////////////////////\nABILITIES DATA :\ncanDash 1\ncanRun 1\nCanCreatePlatform 0\npotionCount 2\n",
         0, 0, 0},
        {"////////////////////\nCHECKPOINT DATA :\ncheckpointID 3\nroomID 14\nkingDefeated 1\n"
         "////////////////////\nABILITIES DATA :\ncanDash 1\ncanRun 1\nCanCreatePlatform 0\npotionCount 2\n",
         1, 0, 0},
        {"////////////////////\nCHECKPOINT DATA :\ncheckpointID 3\nroomID 14\nkingDefeated 1\ngoddessDefeated 1\n"
         "////////////////////\nABILITIES DATA :\ncanDash 1\ncanRun 1\nCanCreatePlatform 0\npotionCount 2\n"
         "weaponLevel 2\n",
         1, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        player::GetSaveData() = player::SaveData{};
        player::GetSaveData().kingDefeated = 5;  // a previous load must not leak into this one
        WriteFile(c.text);
        ASSERT_TRUE(player::LoadSaveFile()) << "an old save is whole";
        ExpectSave(player::GetSaveData(), 3, 14, 1, 1, 0, 2);
        EXPECT_EQ(player::GetSaveData().kingDefeated, c.king);
        EXPECT_EQ(player::GetSaveData().goddessDefeated, c.goddess);
        EXPECT_EQ(player::GetSaveData().weaponLevel, c.weapon);
        // a statue's save and a pickup keep all three
        player::WriteCheckpointSave(4, 16);
        player::WriteSave(player::GetAbilities());
        player::GetSaveData() = player::SaveData{};
        ASSERT_TRUE(player::LoadSaveFile());
        EXPECT_EQ(player::GetSaveData().kingDefeated, c.king);
        EXPECT_EQ(player::GetSaveData().goddessDefeated, c.goddess);
        EXPECT_EQ(player::GetSaveData().weaponLevel, c.weapon);
        // Room 16 shows that the reload read the rewritten file, since the planted text had room
        // 14.
        EXPECT_EQ(player::GetSaveData().roomID, 16);
    }
}

TEST_F(SaveTest, ABossDefeatIsWrittenAtOnceAndNeverUndone)
{
    WriteFile(kDefaultFile);
    ASSERT_TRUE(player::LoadSaveFile());
    // True reports a defeat; false reports nothing and leaves the stored flag alone. That is why
    // the second call, with false for the king, still leaves kingDefeated at 1.
    player::WriteBossDefeated(/*king=*/true, /*goddess=*/false);
    EXPECT_NE(ReadFile().find("kingDefeated 1\ngoddessDefeated 0\n"), std::string::npos);
    player::WriteBossDefeated(false, true);
    EXPECT_NE(ReadFile().find("kingDefeated 1\ngoddessDefeated 1\n"), std::string::npos) << "the King stays beaten";
    player::GetSaveData() = player::SaveData{};
    ASSERT_TRUE(player::LoadSaveFile());
    EXPECT_EQ(player::GetSaveData().kingDefeated, 1);
    EXPECT_EQ(player::GetSaveData().goddessDefeated, 1);
    // a new game's default save starts with both bosses standing
    player::CreateDefaultSave();
    EXPECT_EQ(ReadFile(), kDefaultFile);
    EXPECT_EQ(player::GetSaveData().kingDefeated, 0);
}

TEST_F(SaveTest, ExtraBlankLinesAndSpacesDoNotMatter)
{
    // Also has a tab between name and value, a carriage return before a newline, and a last line
    // that ends right after its digit without a newline.
    WriteFile(
        "////////////////////\n\n   CHECKPOINT DATA :   \ncheckpointID     2\n\n\nroomID\t4\n"
        "////////////////////\r\nABILITIES DATA :\n\ncanDash 1\ncanRun    0\n CanCreatePlatform 1\npotionCount 3");
    ASSERT_TRUE(player::LoadSaveFile());
    ExpectSave(player::GetSaveData(), 2, 4, 1, 0, 1, 3);
}

// Blank lines before the first line used to make the whole save unreadable
// (all progress replaced by the defaults); they are skipped anywhere.
TEST_F(SaveTest, BlankLinesBeforeTheFirstLineAreSkipped)
{
    WriteFile(std::string("\n\n  \r\n") + kSaveWithoutMoney + "\n\n");
    ASSERT_TRUE(player::LoadSaveFile());
    ExpectSave(player::GetSaveData(), 2, 13, 1, 0, 1, 2);
}

// Money goes with the save; every save written before it existed has no
// money line and still loads, with 0. Lines a newer game adds are skipped, so
// an older game keeps loading a newer save's fields and the other way round.
TEST_F(SaveTest, MoneyIsOptionalAndUnknownLinesAreSkipped)
{
    // Left in memory on purpose: a load without a money line must give 0 and not keep the 77.
    player::GetSaveData().money = 77;
    WriteFile(kSaveWithoutMoney);
    ASSERT_TRUE(player::LoadSaveFile());
    ExpectSave(player::GetSaveData(), 2, 13, 1, 0, 1, 2);
    EXPECT_EQ(player::GetSaveData().money, 0);

    WriteFile(std::string(kSaveWithoutMoney) +
              "////////////////////\nPROGRESS DATA :\nmoney 90\ndefeatedBosses 3\nweaponLevel 2\nsome words\n");
    ASSERT_TRUE(player::LoadSaveFile());
    ExpectSave(player::GetSaveData(), 2, 13, 1, 0, 1, 2);
    EXPECT_EQ(player::GetSaveData().money, 90);

    // the money carried by a statue's save, and kept by a pickup's
    player::WriteCheckpointSave(4, 16, 500);
    player::WriteSave(player::AbilitiesData{1, 1, 1, 2});
    // The leading newline ties the match to the start of a line. WriteSave was given no amount, so
    // the 500 comes from the checkpoint write.
    EXPECT_NE(ReadFile().find("\nmoney 500\n"), std::string::npos) << ReadFile();
}

// Values are read as numbers and then held to the game's limits: potions
// 0..3, abilities 0 or 1, money never below 0. Numbers beyond int saturate
// instead of wrapping or making the file unreadable.
TEST_F(SaveTest, ValuesAreClampedToTheGamesLimits)
{
    struct Case {
        const char* fixture;  // a file of tests/fixtures/save, or "" for `text`
        std::string text;
        int dash, potions, money;
    };
    // There are no separators or block titles, yet the file must load: fields are found by name
    // and not by their place in the layout.
    const std::string head = "checkpointID 0\nroomID 1\ncanRun 0\nCanCreatePlatform 0\n";
    // Abilities are not cut to a range: a number other than 0 counts as yes, so canDash -3 gives
    // 1. Potions are cut: the huge positive count saturates and then ends at 3, the huge negative
    // one at 0. Money has no upper limit below int, so 99999999999 gives INT_MAX.
    const Case cases[] = {
        {"save-potions-99999.PlayerSave.txt", "", 1, 3, 0},
        {"save-potions-neg.PlayerSave.txt", "", 1, 0, 0},
        {"", head + "canDash -3\npotionCount +2\nmoney -40\n", 1, 2, 0},
        {"", head + "canDash 7\npotionCount 99999999999999999999\nmoney 99999999999\n", 1, 3, INT_MAX},
        {"", head + "canDash 0\npotionCount -99999999999999999999\n", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::string text = *c.fixture ? FixtureText(c.fixture) : c.text;
        // A fixture that could not be opened arrives here as empty text; without this stop it
        // would look like a failure of the loader.
        ASSERT_FALSE(text.empty()) << c.fixture;
        WriteFile(text);
        ASSERT_TRUE(player::LoadSaveFile()) << text;
        EXPECT_EQ(player::GetSaveData().canDash, c.dash) << text;
        EXPECT_EQ(player::GetSaveData().potionCount, c.potions) << text;
        EXPECT_EQ(player::GetSaveData().money, c.money) << text;
    }
}

// What is written reads back the same, for the limits' edges too.
TEST_F(SaveTest, FormatAndParseAgree)
{
    // Potions, abilities and money must stay within their limits here, because the parser changes
    // what lies outside: 4 potions would come back as 3. Checkpoint and room are not limited, so
    // -2 and INT_MIN have to survive. Fields left off take the defaults of SaveData.
    const player::SaveData records[] = {
        {},
        {7, 23, 1, 1, 1, 3, INT_MAX},
        {-2, INT_MIN, 0, 1, 0, 0, 0},
    };
    for (const player::SaveData& record : records) {
        // Works on text alone, without the file or the shared record. Values that differ from a
        // fresh record can only come from the text.
        const player::SaveParse parsed = player::ParseSaveText(player::FormatSaveText(record), player::SaveData{});
        ASSERT_TRUE(parsed.complete);
        ExpectSave(parsed.data, record.checkpointID, record.roomID, record.canDash, record.canRun,
                   record.CanCreatePlatform, record.potionCount);
        EXPECT_EQ(parsed.data.money, record.money);
    }
}

TEST_F(SaveTest, ReadAbilitiesBlockKeepsFieldsItCannotRead)
{
    const std::string text = "////////////////////\nABILITIES DATA :\ncanDash 1\ncanRun oops\n";
    // The stream reads straight from the string's memory, so text must outlive it. Mode r does not
    // write to the buffer, so the string stays unchanged despite the cast.
    std::FILE* file = ::fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    ASSERT_NE(file, nullptr);
    // The 5, 6 and 9 lie outside the limits, so they show which fields were left untouched and
    // that those are not clamped either. Only canDash changes, from 0 to 1.
    player::GetSaveData() = player::SaveData{7, 8, 0, 5, 6, 9, 0};
    player::ReadAbilitiesBlock(file);
    std::fclose(file);
    ExpectSave(player::GetSaveData(), 7, 8, 1, 5, 6, 9);
}

TEST_F(SaveTest, WriteAbilitiesBlockWritesLinesFiveToTen)
{
    char buffer[512] = {};
    std::FILE* file = ::fmemopen(buffer, sizeof(buffer), "w");
    ASSERT_NE(file, nullptr);
    player::GetSaveData() = player::SaveData{1, 2, 1, 0, 1, 2};
    player::WriteAbilitiesBlock(file);
    // The stream buffers its output, so the array is complete only after the close.
    std::fclose(file);
    EXPECT_STREQ(buffer, "////////////////////\nABILITIES DATA :\ncanDash 1\ncanRun 0\nCanCreatePlatform 1\npotionCount 2\n"
                         "weaponLevel 0\n");
}

TEST_F(SaveTest, WriteFailurePrintsTheMessageAndKeepsTheOldFile)
{
    WriteFile(kDefaultFile);
    ASSERT_TRUE(player::LoadSaveFile());
    if (::geteuid() == 0) {
        // root ignores folder permissions: make the folder vanish instead
        player::SetSaveFilePath((folder / "missing" / "PlayerSave.txt").string());
    } else {
        // Without write permission on the folder no new file can be created in it, although the
        // old save itself could still be overwritten. The write needs a temporary file there, so
        // it fails before the save is touched.
        ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    }

    ::testing::internal::CaptureStderr();
    // A failed write does not take the change back: the record keeps canDash 1 and 2 potions while
    // the file still has the defaults.
    player::WriteSave(player::AbilitiesData{1, 0, 0, 2});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Open file error !\n");
    ExpectSave(player::GetSaveData(), 0, 1, 1, 0, 0, 2);  // memory holds the new abilities

    ::testing::internal::CaptureStderr();
    player::WriteCheckpointSave(3, 9);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Open file error !\n");

    // The calls above have changed the record, so a snapshot is compared: CreateDefaultSave must
    // leave memory alone when it cannot write.
    const player::SaveData before = player::GetSaveData();
    ::testing::internal::CaptureStderr();
    player::CreateDefaultSave();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Open file error!\n");
    ExpectSave(player::GetSaveData(), before.checkpointID, before.roomID, before.canDash, before.canRun,
               before.CanCreatePlatform, before.potionCount);

    ::chmod(folder.c_str(), 0755);
    player::SetSaveFilePath(path);
    EXPECT_EQ(ReadFile(), kDefaultFile) << "the old save is untouched";
}

TEST_F(SaveTest, UnwritableAndUnreadableSaveStillPlaysWithTheDefaults)
{
    player::SetSaveFilePath((folder / "missing" / "PlayerSave.txt").string());
    ::testing::internal::CaptureStderr();
    // There is nothing to read and no folder to put a default file in. The result is false, as for
    // a merely missing save, with one message.
    EXPECT_FALSE(player::LoadSaveFile());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Open file error!\n");
    ExpectSave(player::GetSaveData(), 0, 1, 0, 0, 0, 1);
}

TEST_F(SaveTest, ReplacementIsAtomicThroughATemporaryFileInTheSameFolder)
{
    WriteFile(kDefaultFile);
    // The inode number identifies the file behind the name: rewriting in place keeps it, renaming
    // another file over the name changes it.
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    // A reader holding the old file open keeps seeing the complete old text:
    // the new save is a different file renamed over the old name, not the old
    // file truncated and rewritten in place.
    std::ifstream oldReader(path, std::ios::binary);
    // While this stream is open the old inode stays in use, so its number cannot pass to the new
    // save and upset the comparison below.
    ASSERT_TRUE(oldReader.is_open());

    player::WriteCheckpointSave(1, 4);

    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino) << "replaced by rename, not rewritten in place";
    std::ostringstream oldText;
    oldText << oldReader.rdbuf();
    EXPECT_EQ(oldText.str(), kDefaultFile);
    EXPECT_NE(ReadFile().find("checkpointID 1\nroomID 4\n"), std::string::npos);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"PlayerSave.txt"}) << "no temporary file left";
}

TEST_F(SaveTest, AStaleTemporaryFileFromACrashIsHarmless)
{
    WriteFile(kDefaultFile);
    {
        std::ofstream stale(path + ".tmp");
        stale << "////////////////////\nCHECKPOINT";  // a write cut short
    }
    ASSERT_TRUE(player::LoadSaveFile()) << "the save itself is whole";
    player::WriteSave(player::AbilitiesData{0, 0, 1, 1});
    EXPECT_NE(ReadFile().find("CanCreatePlatform 1\n"), std::string::npos);
    // The leftover is gone too, so the write must have reused or removed it; with an unrelated
    // temporary name it would still be listed.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"PlayerSave.txt"});
}

}  // namespace
