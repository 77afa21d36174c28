// Every file the game writes (the save, the two settings files, the elevator
// states) is replaced whole or not at all. Each writer is driven through the
// same faults: SIGKILL at random moments of a stream of writes (the file is
// always one complete version), a missing folder, a folder that refuses the
// write, and a full disk (RLIMIT_FSIZE): the writer says so, the old file
// stays byte for byte, and no temporary file is left behind.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/AtomicFile.hpp"
#include "player/Save.hpp"
#include "ui/SettingsFiles.hpp"
#include "world/ElevatorStates.hpp"
#include "world/Room.hpp"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One writer of the game, pointed at a file in `folder`. write(v) writes
// version v (0 or 1) and returns whether the writer reported success; the
// two versions differ.
struct Writer {
    const char* name;
    std::function<fs::path(const fs::path& folder)> target;
    std::function<bool(const fs::path& folder, int version)> write;
};

world::Room ElevatorRoom(int version)
{
    world::Room room;
    room.roomId = 12;
    world::Elevator& elevator = room.elevators.emplace_back();
    elevator.id = 0;
    elevator.stops = {{{100.f, 200.f}, 1}, {{100.f, 900.f}, 0}};
    elevator.sprite.setPosition(version == 0 ? sf::Vector2f{100.f, 900.f} : sf::Vector2f{100.f, 200.f});
    elevator.levers.resize(2);
    elevator.levers[0].isActive = version == 0;
    elevator.levers[1].isActive = version != 0;
    return room;
}

const Writer kWriters[] = {
    {"save", [](const fs::path& f) { return f / "Assets/Saves/PlayerSave.txt"; },
     [](const fs::path& f, int v) {
         player::SetSaveFilePath((f / "Assets/Saves/PlayerSave.txt").string());
         ::testing::internal::CaptureStderr();
         player::WriteCheckpointSave(v, 4 + v, 100 * v);
         return ::testing::internal::GetCapturedStderr().empty();
     }},
    {"sound settings", [](const fs::path& f) { return f / "Assets/Settings/SoundSettings.txt"; },
     [](const fs::path& f, int v) {
         return ui::SaveSoundSettingsTo((f / "Assets/Settings/SoundSettings.txt").string(), core::SoundSettings{10 + v, 20, 30});
     }},
    {"binding settings", [](const fs::path& f) { return f / "Assets/Settings/BindingSettings.txt"; },
     [](const fs::path& f, int v) {
         return ui::SaveKeyBindingsTo((f / "Assets/Settings/BindingSettings.txt").string(),
                                      core::KeyBindings{0, 3, 18, 57 - v, 16, 38, 4, 17, 2});
     }},
    {"elevator states", [](const fs::path& f) { return f / "Assets/Saves/Elevator/ElevatorRoom-12.txt"; },
     [](const fs::path& f, int v) {
         world::assetRoot = f.string() + "/";
         return world::WriteElevatorStates(ElevatorRoom(v));
     }},
};

class WriteFault : public ::testing::TestWithParam<Writer> {
protected:
    void SetUp() override
    {
        folder = fs::path(VK_BINARY_DIR) / ("write-fault-" + std::to_string(::getpid()) + "-" + Slug());
        fs::remove_all(folder);
        fs::create_directories(folder / "Assets/Saves/Elevator");
        fs::create_directories(folder / "Assets/Settings");
        target = GetParam().target(folder);
        // the two versions, as the writer itself puts them on disk
        ASSERT_TRUE(GetParam().write(folder, 1));
        versions[1] = Read(target);
        ASSERT_TRUE(GetParam().write(folder, 0));
        versions[0] = Read(target);
        ASSERT_NE(versions[0], versions[1]);
        ASSERT_FALSE(versions[0].empty());
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::permissions(target.parent_path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder, ignored);
        player::SetSaveFilePath(player::kSaveFilePath);
        world::assetRoot.clear();
    }
    std::string Slug() const
    {
        std::string s = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : s) {
            if (c == '/' || c == ' ') c = '_';
        }
        return s;
    }
    // Nothing but the file itself in its folder.
    void ExpectNoTemporary() const
    {
        for (const auto& entry : fs::directory_iterator(target.parent_path())) {
            EXPECT_EQ(entry.path().extension() == ".tmp", false) << entry.path();
        }
    }
    // A write that must fail: reported, old file intact, nothing left over.
    void ExpectRefusedWrite()
    {
        EXPECT_FALSE(GetParam().write(folder, 1)) << GetParam().name << ": the failure is reported";
        EXPECT_EQ(Read(target), versions[0]) << GetParam().name << ": the old file stays";
    }

    fs::path folder;
    fs::path target;
    std::string versions[2];
};

// Killed at any moment of a write, the file on disk is always one whole
// version, never empty or half (the in-place rewrite left it empty 180 times
// out of 200).
TEST_P(WriteFault, KillDuringWritesLeavesOneWholeVersion)
{
    constexpr int kKills = 200;
    constexpr int kMaxDelayMicroseconds = 4000;
    std::mt19937 random(20261219u);
    std::uniform_int_distribution<int> delay(0, kMaxDelayMicroseconds);
    int sawNew = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int v = 1;; v ^= 1) {
                GetParam().write(folder, v);
            }
        }
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string now = Read(target);
        ASSERT_TRUE(now == versions[0] || now == versions[1])
            << GetParam().name << " after kill " << kill << ": \"" << now << "\"";
        sawNew += now == versions[1] ? 1 : 0;
    }
    // a stale temporary from a killed write is harmless: the next write
    // replaces it and leaves none
    ASSERT_TRUE(GetParam().write(folder, 0));
    EXPECT_EQ(Read(target), versions[0]);
    ExpectNoTemporary();
    EXPECT_GT(sawNew, 0) << "the kills never let a write finish: they did not reach the write";
}

TEST_P(WriteFault, MissingFolderIsReportedAndChangesNothing)
{
    const fs::path moved = folder / "moved-away";
    fs::rename(target.parent_path(), moved);
    EXPECT_FALSE(GetParam().write(folder, 1)) << GetParam().name;
    EXPECT_FALSE(fs::exists(target.parent_path())) << "no folder is made";
    fs::rename(moved, target.parent_path());
    EXPECT_EQ(Read(target), versions[0]);
    ExpectNoTemporary();
}

// A folder that refuses new files. Root ignores permissions, so there the
// temporary's name is taken by a folder instead, which refuses the write the
// same way.
TEST_P(WriteFault, RefusingFolderIsReportedAndKeepsTheOldFile)
{
    const fs::path squatter = target.string() + ".tmp";
    if (::geteuid() == 0) {
        fs::create_directory(squatter);
    } else {
        fs::permissions(target.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    }
    ExpectRefusedWrite();
    fs::permissions(target.parent_path(), fs::perms::owner_all, fs::perm_options::add);
    fs::remove(squatter);
    ExpectNoTemporary();
}

// A full disk: the process may not grow a file past a few bytes. Run in a
// child, as the limit is the whole process's.
TEST_P(WriteFault, FullDiskIsReportedAndKeepsTheOldFile)
{
    constexpr rlim_t kTinyFileLimit = 8;  // bytes: less than any version
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{kTinyFileLimit, kTinyFileLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool reported = !GetParam().write(folder, 1);
        const bool kept = Read(target) == versions[0];
        ::_exit(reported && kept ? 0 : (reported ? 2 : 3));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << GetParam().name << ": killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << GetParam().name << ": 2 = old file lost, 3 = failure not reported";
    EXPECT_EQ(Read(target), versions[0]);
    ExpectNoTemporary();
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, WriteFault, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (c == ' ') c = '_';
                             }
                             return name;
                         });

}  // namespace
