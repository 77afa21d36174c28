#pragma once
// Where the game's files live. Every path in the game is relative to the
// working folder ("Assets/Sprites/...", "Assets/Saves/PlayerSave.txt"), which
// is the build folder when the game runs from there, or a private folder in
// the tests and the runner.
//
// An installed game has its read-only data in <prefix>/share/vaelor-keth and
// must write saves and settings under the player's data folder
// ($XDG_DATA_HOME/vaelor-keth, by default ~/.local/share/vaelor-keth). At start
// it prepares that folder the way the scripted-run tests prepare theirs: an
// Assets/ whose content folders link the installed ones, and real Saves/ and
// Settings/ folders (the shipped settings copied in when missing). Then the
// game runs from there and every relative path resolves.

#include <filesystem>
#include <optional>
#include <string>

namespace app {

inline constexpr const char* kInstalledDataSubfolder = "share/vaelor-keth";  // under the install prefix
inline constexpr const char* kUserDataSubfolder = "vaelor-keth";             // under the XDG data folder
inline constexpr const char* kDefaultXdgDataHome = ".local/share";           // under $HOME

// What the environment says, passed in so the choice can be tested.
struct DataFolderInputs {
    std::filesystem::path workingFolder;  // the current folder
    std::filesystem::path executable;     // the running program (/proc/self/exe)
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
};

// The installed data folder (the one holding Assets/) for an executable in
// <prefix>/bin, or nullopt when there is none.
[[nodiscard]] std::optional<std::filesystem::path> FindInstalledData(const std::filesystem::path& executable);

// $XDG_DATA_HOME/vaelor-keth when that is an absolute path, else
// $HOME/.local/share/vaelor-keth; nullopt without either.
[[nodiscard]] std::optional<std::filesystem::path> UserDataFolder(const std::optional<std::string>& xdgDataHome,
                                                                  const std::optional<std::string>& home);

// Fills `user` from the installed data: Assets/Saves/Elevator and
// Assets/Settings are real folders (shipped settings copied only where
// missing, so a player's choices are never overwritten), every other entry of
// Assets/ is a link to the installed one (made again when it points elsewhere,
// so an upgraded install is seen). Returns an error text, empty on success.
[[nodiscard]] std::string PrepareUserFolder(const std::filesystem::path& installedData,
                                            const std::filesystem::path& user);

// The folder the game should run from: the working folder when it holds
// Assets/ (the build folder, the tests), else the prepared user folder of an
// installed game; nullopt when neither applies (the game then reports its
// missing files as usual). Prints a line when the user folder cannot be made.
[[nodiscard]] std::optional<std::filesystem::path> ChooseDataFolder(const DataFolderInputs& inputs);

// Reads the environment (the one place the game does) and changes into the
// folder ChooseDataFolder picks.
void EnterDataFolder();

}  // namespace app
