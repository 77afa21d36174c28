/*
 * Checks how volumes and key bindings pass between text, the core globals and the files on disk.
 * The parse tests work on strings and local structs, while the load and save tests go through
 * core::soundSettings and core::keyBindings, which outlive a single test and are therefore set or
 * loaded before their values are checked. The file tests run in a scratch folder, apart from the
 * one that looks into the build tree. A missing file ends the process when it is read, but a
 * failed write is only reported to the caller and on standard output.
 */
#include "ui/SettingsFiles.hpp"

#include "../support/ScratchAssets.hpp"

#include <SFML/Window/Keyboard.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

using vktest::ScratchAssets;

constexpr const char* kGoodSounds = "MASTER VOLUME 90\nMUSIC 0\nSOUNDS 40\n";
// JUMP and DASH share code 57 on purpose: the parser stores what it reads and does not refuse
// duplicates.
constexpr const char* kGoodBindings =
    "LEFT : 0\nRIGHT : 3\nDOWN : 18\nJUMP : 57\nPARRY : 16\nDASH : 57\nINTERACT : 4\nHEAL : 17\n"
    "CLOUD CREATION : 2\n";

// The text is matched from front to back against one fixed pattern, and the read ends at the first
// mismatch. In the MUZIC case 90 is stored, the next word does not match, and music and sounds
// keep 2 and 3 although the SOUNDS line itself is well formed.
TEST(SettingsParse, SoundFileVariants) {
    struct Case {
        const char* name;
        const char* text;
        core::SoundSettings expected;
    };
    // every case starts from {1, 2, 3}: fields the text does not reach keep them
    const Case cases[] = {
        {"plain", kGoodSounds, {90, 0, 40}},
        {"CRLF line ends", "MASTER VOLUME 90\r\nMUSIC 0\r\nSOUNDS 40\r\n", {90, 0, 40}},
        {"extra blanks", "MASTER   VOLUME\t 90 \n\n MUSIC    0\nSOUNDS 40", {90, 0, 40}},
        {"blanks before the first word do not match its letter", "  MASTER VOLUME 90\n", {1, 2, 3}},
        {"no line breaks at all", "MASTER VOLUME 90 MUSIC 0 SOUNDS 40", {90, 0, 40}},
        {"truncated after the first line", "MASTER VOLUME 90\nMUS", {90, 2, 3}},
        {"number cut off", "MASTER VOLUME 90\nMUSIC ", {90, 2, 3}},
        {"wrong word stops the read", "MASTER VOLUME 90\nMUZIC 10\nSOUNDS 40\n", {90, 2, 3}},
        {"lower case is another word", "master volume 90\nMUSIC 10\nSOUNDS 40\n", {1, 2, 3}},
        {"empty file", "", {1, 2, 3}},
        {"values are not limited", "MASTER VOLUME -5\nMUSIC 250\nSOUNDS +7\n", {-5, 250, 7}},
        {"huge numbers saturate", "MASTER VOLUME 99999999999\nMUSIC -99999999999\nSOUNDS 1\n",
         {2147483647, -2147483647 - 1, 1}},
    };
    for (const Case& c : cases) {
        // Starting values that differ from each other and from the expected results make a skipped
        // or swapped field visible.
        core::SoundSettings s{1, 2, 3};
        ui::ParseSoundSettings(c.text, s);
        EXPECT_EQ(s.masterVolume, c.expected.masterVolume) << c.name;
        EXPECT_EQ(s.musicVolume, c.expected.musicVolume) << c.name;
        EXPECT_EQ(s.soundsVolume, c.expected.soundsVolume) << c.name;
    }
}

TEST(SettingsParse, BindingFileStopsAtTheFirstMismatch) {
    // Parsing has to fill this struct by position and label together; the fields follow the order
    // of the lines in the file.
    core::KeyBindings b;
    ui::ParseKeyBindings(kGoodBindings, b);
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.dash, 57) << "code 57 after DASH makes Space the dash key";
    EXPECT_EQ(b.cloudCreation, 2);

    // Nine ones mark the fields as untouched. No code in the text below is 1, so a field that
    // still holds 1 was not reached.
    core::KeyBindings partial{1, 1, 1, 1, 1, 1, 1, 1, 1};
    ui::ParseKeyBindings("LEFT : 5\r\nRIGHT : 6\r\nDOWN: 7\r\nJUMP : 8\r\n", partial);  // blank before the colon missing
    EXPECT_EQ(partial.left, 5);
    EXPECT_EQ(partial.right, 6);
    EXPECT_EQ(partial.down, 7) << "a blank of the format also matches no blank";
    EXPECT_EQ(partial.jump, 8);
    // The text ends after JUMP, so the bindings from PARRY onwards keep their old value; a short
    // file is not an error.
    EXPECT_EQ(partial.parry, 1);
    EXPECT_EQ(partial.cloudCreation, 1);

    core::KeyBindings broken{1, 1, 1, 1, 1, 1, 1, 1, 1};
    // The dash stands where the colon is expected, so the read stops before the 6 and RIGHT is not
    // changed.
    ui::ParseKeyBindings("LEFT : 5\nRIGHT - 6\nDOWN : 7\n", broken);
    EXPECT_EQ(broken.left, 5);
    EXPECT_EQ(broken.right, 1);
    EXPECT_EQ(broken.down, 1) << "no resynchronising after a mismatch";
}

TEST(SettingsFiles, SaveWritesTheExactLinesAndReadsBack) {
    ScratchAssets scratch;
    // The values in each group are all different, so two fields swapped in writing or reading
    // cannot cancel out unnoticed.
    core::soundSettings = {12, 34, 56};
    core::keyBindings = {71, 72, 74, 57, 5, 38, 4, 17, 2};
    ASSERT_TRUE(ui::SaveSettings());
    EXPECT_EQ(ScratchAssets::ReadFile(ui::kSoundSettingsPath), "MASTER VOLUME 12\nMUSIC 34\nSOUNDS 56\n");
    EXPECT_EQ(ScratchAssets::ReadFile(ui::kBindingSettingsPath),
              "LEFT : 71\nRIGHT : 72\nDOWN : 74\nJUMP : 57\nPARRY : 5\nDASH : 38\nINTERACT : 4\nHEAL : 17\n"
              "CLOUD CREATION : 2\n");
    // Clears the globals, so the values checked below can only come from the files just written.
    core::soundSettings = {};
    core::keyBindings = {};
    ui::LoadSoundSettings();
    ui::LoadKeyBindings();
    EXPECT_EQ(core::soundSettings.musicVolume, 34);
    EXPECT_EQ(core::soundSettings.soundsVolume, 56);
    // BindingField turns an index into a pointer to the matching field, which lets the loop
    // compare the struct without naming its members.
    for (int i = 0; i < core::kBindingCount; ++i) {
        const core::KeyBindings expected{71, 72, 74, 57, 5, 38, 4, 17, 2};
        core::KeyBindings copy = expected;
        EXPECT_EQ(*core::BindingField(core::keyBindings, i), *core::BindingField(copy, i)) << i;
    }
}

TEST(SettingsFiles, ShippedDefaultsArePlayable) {
    ScratchAssets scratch;  // holds fresh copies of the shipped files
    ui::LoadSoundSettings();
    ui::LoadKeyBindings();
    for (int i = 0; i < core::kVolumeCount; ++i) {
        // Zero is refused as well as negative values, because a shipped volume of 0 would start
        // the game with that channel silent.
        EXPECT_GT(*core::VolumeField(core::soundSettings, i), 0) << i;
        EXPECT_LE(*core::VolumeField(core::soundSettings, i), 100) << i;
    }
    // nine distinct keys, none of the keys the game already uses itself
    const std::set<int> reserved = {sf::Keyboard::M, sf::Keyboard::Escape, sf::Keyboard::Enter, sf::Keyboard::Home,
                                    sf::Keyboard::F1, sf::Keyboard::F11, sf::Keyboard::Numpad1,
                                    sf::Keyboard::Numpad2, sf::Keyboard::Numpad7, sf::Keyboard::Numpad8};
    std::set<int> seen;
    for (int i = 0; i < core::kBindingCount; ++i) {
        const int code = *core::BindingField(core::keyBindings, i);
        // The lower limit shuts out sf::Keyboard::Unknown, which is -1; the upper one keeps the
        // code within the keys SFML defines.
        EXPECT_GE(code, 0);
        EXPECT_LT(code, sf::Keyboard::KeyCount);
        EXPECT_EQ(reserved.count(code), 0u) << "binding " << i;
        seen.insert(code);
    }
    // A set drops duplicates, so nine entries mean nine different keys; two actions on one key
    // would leave eight.
    EXPECT_EQ(seen.size(), 9u);
    EXPECT_EQ(core::keyBindings.left, sf::Keyboard::A) << "QWERTY: A walks left";
}

TEST(SettingsFiles, BuildShipsTheSettingsFiles) {
    // Looks in the build folder itself and not in a scratch copy, so it fails when the build did
    // not put the files there.
    const std::filesystem::path settings = std::filesystem::path(VK_BINARY_DIR) / "Assets" / "Settings";
    EXPECT_TRUE(std::filesystem::exists(settings / "SoundSettings.txt"));
    EXPECT_TRUE(std::filesystem::exists(settings / "BindingSettings.txt"));
}

TEST(SettingsFilesDeathTest, MissingFileIsFatal) {
    ScratchAssets scratch;
    std::filesystem::remove(ui::kBindingSettingsPath);
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test program and
    // a second case can follow. The pattern is matched against standard error, and its anchors
    // allow no other output beside the message.
    EXPECT_EXIT(ui::LoadKeyBindings(), ::testing::ExitedWithCode(1), "^Erreur de lecture\n$");
    EXPECT_EXIT(ui::LoadSoundSettingsFrom("Assets/Settings", core::soundSettings), ::testing::ExitedWithCode(1),
                "^Erreur de lecture\n$")
        << "a folder where the file should be is unreadable";
}

// A folder that is gone is no reason to end the game: each file's failure is
// told, the write reports it, and play goes on.
TEST(SettingsFiles, UnwritableFileIsReportedNotFatal) {
    ScratchAssets scratch;
    std::filesystem::remove_all("Assets/Settings");
    ::testing::internal::CaptureStdout();
    // Both messages are expected, sound first, so the binding file must still be tried after the
    // sound file has failed.
    EXPECT_FALSE(ui::SaveSettings());
    // The literal is split after \xE9 because the following c is a hexadecimal digit and would
    // otherwise be read as part of the escape.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              std::string(ui::kSoundSettingsPath) + ": Erreur de d'\xE9" "criture\n" + ui::kBindingSettingsPath +
                  ": Erreur de d'\xE9" "criture\n");
    // Saving must not create the missing folder on its own.
    EXPECT_FALSE(std::filesystem::exists("Assets/Settings"));
}

}  // namespace
