/*
 * Picks the folder the process runs from and changes into it, so that relative asset paths
 * resolve. EnterDataFolder gathers the working folder, the executable's path and two environment
 * variables, and ChooseDataFolder decides from these alone. A working folder with its own Assets
 * wins before anything is written; otherwise the installed data is located from the executable and
 * a per-user folder is filled from it. File system failures travel as error codes or message
 * texts, and an empty text means success.
 */
#include "app/DataFolder.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAssetsFolder = "Assets";
constexpr const char* kSavesFolder = "Saves";
constexpr const char* kSettingsFolder = "Settings";
constexpr const char* kElevatorFolder = "Elevator";

bool IsFolder(const fs::path& path) {
    std::error_code error;
    // The error_code overload makes a missing or unreadable path count as no folder instead of
    // throwing.
    return fs::is_directory(path, error);
}

// A link at `link` to `target`, replacing whatever link stood there before.
// A real file or folder of the player's at that name is left alone.
std::string RefreshLink(const fs::path& target, const fs::path& link) {
    std::error_code error;
    // symlink_status looks at the link itself, not its target, so a link left dangling by a moved
    // install is still recognised and replaced.
    const fs::file_status status = fs::symlink_status(link, error);
    if (fs::is_symlink(status)) {
        // Compares the stored link text, so a link that is already right is not touched on later
        // starts.
        if (fs::read_symlink(link, error) == target && !error) return {};
        fs::remove(link, error);
        if (error) return "cannot replace " + link.string() + ": " + error.message();
    } else if (fs::exists(status)) {
        return {};
    }
    fs::create_directory_symlink(target, link, error);
    if (error) return "cannot link " + link.string() + ": " + error.message();
    return {};
}

std::optional<std::string> ReadEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace

std::optional<fs::path> FindInstalledData(const fs::path& executable) {
    if (executable.empty()) return std::nullopt;
    // The first parent_path drops the program name, the second its folder: /opt/x/bin/game gives
    // /opt/x/bin, then /opt/x, and the subfolder is appended there.
    const fs::path data = executable.parent_path().parent_path() / kInstalledDataSubfolder;
    if (!IsFolder(data / kAssetsFolder)) return std::nullopt;
    return data;
}

std::optional<fs::path> UserDataFolder(const std::optional<std::string>& xdgDataHome,
                                       const std::optional<std::string>& home) {
    // The base directory rules: a relative or empty XDG_DATA_HOME is ignored.
    if (xdgDataHome && !xdgDataHome->empty() && fs::path(*xdgDataHome).is_absolute()) {
        return fs::path(*xdgDataHome) / kUserDataSubfolder;
    }
    if (home && !home->empty()) return fs::path(*home) / kDefaultXdgDataHome / kUserDataSubfolder;
    return std::nullopt;
}

std::string PrepareUserFolder(const fs::path& installedData, const fs::path& user) {
    const fs::path shipped = installedData / kAssetsFolder;
    const fs::path assets = user / kAssetsFolder;
    std::error_code error;
    // Also makes the parent folders, including the Assets folder that the links below go into.
    // Folders that already exist are no error, so this can run at every start.
    fs::create_directories(assets / kSavesFolder / kElevatorFolder, error);
    if (error) return "cannot make " + (assets / kSavesFolder).string() + ": " + error.message();
    fs::create_directories(assets / kSettingsFolder, error);
    if (error) return "cannot make " + (assets / kSettingsFolder).string() + ": " + error.message();

    // If the shipped folder cannot be opened, the iterator equals the end, the loop is skipped and
    // the error reaches the check after it.
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped, error)) {
        const fs::path name = entry.path().filename();
        // Linking this entry would send the player's saves into the installed data; the real
        // folder made above takes its place.
        if (name == kSavesFolder) continue;
        if (name == kSettingsFolder) {
            for (const fs::directory_entry& file : fs::directory_iterator(entry.path(), error)) {
                const fs::path mine = assets / kSettingsFolder / file.path().filename();
                if (fs::exists(mine, error)) continue;
                fs::copy_file(file.path(), mine, error);
                if (error) return "cannot copy " + file.path().string() + ": " + error.message();
                // installed files are read-only; the player's copy must not be
                fs::permissions(mine, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
            }
            continue;
        }
        if (std::string message = RefreshLink(entry.path(), assets / name); !message.empty()) return message;
    }
    if (error) return "cannot read " + shipped.string() + ": " + error.message();
    return {};
}

std::optional<fs::path> ChooseDataFolder(const DataFolderInputs& inputs) {
    if (IsFolder(inputs.workingFolder / kAssetsFolder)) return inputs.workingFolder;
    const std::optional<fs::path> installed = FindInstalledData(inputs.executable);
    if (!installed) return std::nullopt;
    const std::optional<fs::path> user = UserDataFolder(inputs.xdgDataHome, inputs.home);
    if (!user) {
        std::printf("No data folder for saves: neither XDG_DATA_HOME nor HOME is set\n");
        return std::nullopt;
    }
    if (std::string message = PrepareUserFolder(*installed, *user); !message.empty()) {
        std::printf("The data folder %s cannot be prepared: %s\n", user->string().c_str(), message.c_str());
        return std::nullopt;
    }
    return user;
}

void EnterDataFolder() {
    std::error_code error;
    DataFolderInputs inputs;
    inputs.workingFolder = fs::current_path(error);
    // A failed read gives an empty path, which FindInstalledData answers with nullopt.
    inputs.executable = fs::read_symlink("/proc/self/exe", error);
    inputs.xdgDataHome = ReadEnvironment("XDG_DATA_HOME");
    inputs.home = ReadEnvironment("HOME");
    const std::optional<fs::path> folder = ChooseDataFolder(inputs);
    // Without a chosen folder the process stays where it started.
    if (folder && *folder != inputs.workingFolder) {
        fs::current_path(*folder, error);
        if (error) std::printf("Cannot enter the data folder %s: %s\n", folder->string().c_str(), error.message().c_str());
    }
}

}  // namespace app
