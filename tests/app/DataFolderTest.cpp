// Where an installed game keeps its files: the player's data folder chosen
// from the XDG variables, filled from the installed data without touching
// the player's own settings, and the build folder still winning when the
// game runs from it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/DataFolder.hpp"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives the same result as an empty one, so callers compare against
// known, non-empty content.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes missing parent folders first, since ofstream does not create them, and replaces existing
// content. The temporary stream closes at the end of the statement, so the text is on disk before
// the next call. A path below a linked folder would write into the link's target.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A scratch tree with an installed prefix: prefix/bin/vaelor-keth and
// prefix/share/vaelor-keth/Assets/{Sprites,Maps,Settings}.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests running in parallel out of each other's trees.
        // Clearing the path first removes leftovers from an earlier run that had the same id.
        root = fs::temp_directory_path() /
               ("vk-datafolder-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        prefix = root / "prefix";
        installed = prefix / "share/vaelor-keth";
        WriteFile(prefix / "bin/vaelor-keth", "");
        WriteFile(installed / "Assets/Sprites/Hero.png", "png");
        WriteFile(installed / "Assets/Maps/Rooms/Room1.json", "{}");
        WriteFile(installed / "Assets/Settings/SoundSettings.txt", "shipped sound");
        WriteFile(installed / "Assets/Settings/BindingSettings.txt", "shipped keys");
        // Just a path at this point: nothing is created there, so tests can tell whether the code
        // under test made the folder.
        user = root / "home/.local/share/vaelor-keth";
    }
    // remove_all deletes symlinks themselves without following them, so the links in the user
    // folder do not lead it elsewhere.
    void TearDown() override { fs::remove_all(root); }

    fs::path root, prefix, installed, user;
};

TEST(UserDataFolder, FollowsTheXdgRules) {
    struct Case {
        const char* what;
        // Both variables are passed in as values, so the table never touches the real environment.
        // nullopt stands for an unset variable, and as an expected value for having no folder to
        // offer.
        std::optional<std::string> xdg, home;
        std::optional<fs::path> expected;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME set", "/data", "/home/p", fs::path("/data/vaelor-keth")},
        {"unset: HOME's default", std::nullopt, "/home/p", fs::path("/home/p/.local/share/vaelor-keth")},
        {"empty counts as unset", "", "/home/p", fs::path("/home/p/.local/share/vaelor-keth")},
        {"a relative one is ignored", "rel/data", "/home/p", fs::path("/home/p/.local/share/vaelor-keth")},
        {"nothing to go on", std::nullopt, std::nullopt, std::nullopt},
        {"an empty HOME is nothing either", std::nullopt, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(app::UserDataFolder(c.xdg, c.home), c.expected);
    }
}

TEST_F(DataFolderTest, FindsTheDataBesideTheBinFolder) {
    // The data is found relative to the executable: two levels up from prefix/bin/vaelor-keth is
    // prefix, and share/vaelor-keth is looked up there. The second path has no such folder beside
    // its bin.
    EXPECT_EQ(app::FindInstalledData(prefix / "bin/vaelor-keth"), installed);
    EXPECT_EQ(app::FindInstalledData(root / "elsewhere/bin/vaelor-keth"), std::nullopt);
    EXPECT_EQ(app::FindInstalledData({}), std::nullopt);
}

TEST_F(DataFolderTest, FirstStartLinksTheContentAndCopiesTheShippedSettings) {
    // The returned text is the error report, so it is asserted first: the checks below mean little
    // if the preparation failed.
    ASSERT_EQ(app::PrepareUserFolder(installed, user), "");
    EXPECT_TRUE(fs::is_symlink(user / "Assets/Sprites"));
    EXPECT_EQ(ReadFile(user / "Assets/Sprites/Hero.png"), "png");
    EXPECT_EQ(ReadFile(user / "Assets/Maps/Rooms/Room1.json"), "{}");
    // saves and settings are the player's own folders, not links into the install
    EXPECT_FALSE(fs::is_symlink(user / "Assets/Settings"));
    // The installed tree has no Saves folder, so this one must have been created, not copied or
    // linked.
    EXPECT_TRUE(fs::is_directory(user / "Assets/Saves/Elevator"));
    EXPECT_FALSE(fs::is_symlink(user / "Assets/Saves"));
    EXPECT_EQ(ReadFile(user / "Assets/Settings/SoundSettings.txt"), "shipped sound");
    // writable even though the installed copy may be read-only
    const fs::perms perms = fs::status(user / "Assets/Settings/BindingSettings.txt").permissions();
    EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none);
}

TEST_F(DataFolderTest, LaterStartsKeepThePlayersSettingsAndFollowAMovedInstall) {
    ASSERT_EQ(app::PrepareUserFolder(installed, user), "");
    WriteFile(user / "Assets/Settings/BindingSettings.txt", "my keys");
    WriteFile(user / "Assets/Saves/PlayerSave.txt", "my save");
    // Removing one settings file while changing another shows that the copying is decided per
    // file, not by whether the folder exists.
    fs::remove(user / "Assets/Settings/SoundSettings.txt");

    // the game was installed again elsewhere (an upgrade to another prefix)
    const fs::path moved = root / "prefix2/share/vaelor-keth";
    // The recursive copy creates the last folder of its target but not the ones above it, so those
    // are made first.
    fs::create_directories(moved.parent_path());
    fs::copy(installed, moved, fs::copy_options::recursive);
    // Different content in the new install tells the two apart. The old install still exists, so a
    // stale link would resolve without error and show the old picture.
    WriteFile(moved / "Assets/Sprites/Hero.png", "new png");

    ASSERT_EQ(app::PrepareUserFolder(moved, user), "");
    EXPECT_EQ(ReadFile(user / "Assets/Settings/BindingSettings.txt"), "my keys");
    EXPECT_EQ(ReadFile(user / "Assets/Settings/SoundSettings.txt"), "shipped sound");  // a lost one comes back
    EXPECT_EQ(ReadFile(user / "Assets/Saves/PlayerSave.txt"), "my save");
    EXPECT_EQ(fs::read_symlink(user / "Assets/Sprites"), moved / "Assets/Sprites");
    EXPECT_EQ(ReadFile(user / "Assets/Sprites/Hero.png"), "new png");
}

TEST_F(DataFolderTest, APlayersOwnFolderAtALinksNameIsLeftAlone) {
    // Writing this before the first preparation makes Assets/Maps a real folder where a link would
    // otherwise go. The preparation must succeed around it, not replace it or report an error.
    WriteFile(user / "Assets/Maps/Rooms/Room1.json", "my modded room");
    ASSERT_EQ(app::PrepareUserFolder(installed, user), "");
    EXPECT_FALSE(fs::is_symlink(user / "Assets/Maps"));
    EXPECT_EQ(ReadFile(user / "Assets/Maps/Rooms/Room1.json"), "my modded room");
}

TEST_F(DataFolderTest, AFolderThatCannotBeMadeIsReported) {
    // A regular file now sits at the parent of the user folder, so no directory can be created
    // below it.
    WriteFile(root / "home/.local/share", "a file where the folder should be");
    EXPECT_NE(app::PrepareUserFolder(installed, user), "");
    // The fields are, in order, the folder the game runs from, the executable's path,
    // XDG_DATA_HOME and HOME. With XDG_DATA_HOME unset, HOME leads to the blocked path, and the
    // choice gives nullopt although the installed data is found.
    const app::DataFolderInputs inputs{root, prefix / "bin/vaelor-keth", std::nullopt, (root / "home").string()};
    EXPECT_EQ(app::ChooseDataFolder(inputs), std::nullopt);
}

TEST_F(DataFolderTest, TheBuildFolderWinsOverTheInstall) {
    const fs::path build = root / "build";
    // An empty Assets folder is enough for the running folder to count as a build.
    fs::create_directories(build / "Assets");
    const app::DataFolderInputs fromBuild{build, prefix / "bin/vaelor-keth", std::nullopt, (root / "home").string()};
    EXPECT_EQ(app::ChooseDataFolder(fromBuild), build);
    // Choosing the build folder must leave the player's home untouched, so this check has to come
    // before the next case, which creates the user folder.
    EXPECT_FALSE(fs::exists(user));

    // The same inputs except that the game runs from root, which has no Assets folder. Choosing
    // now also prepares the user folder, as the Saves check shows.
    const app::DataFolderInputs installedRun{root, prefix / "bin/vaelor-keth", std::nullopt, (root / "home").string()};
    EXPECT_EQ(app::ChooseDataFolder(installedRun), user);
    EXPECT_TRUE(fs::is_directory(user / "Assets/Saves"));

    // No data lies beside this executable. The user folder still exists from the previous case,
    // yet the answer is nullopt: an already prepared folder does not count without an install.
    const app::DataFolderInputs neither{root, root / "loose/vaelor-keth", std::nullopt, (root / "home").string()};
    EXPECT_EQ(app::ChooseDataFolder(neither), std::nullopt);
}

}  // namespace
