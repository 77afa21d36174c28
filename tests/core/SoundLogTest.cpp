// The sound log the runner's trace reads, and the bank of one-shot effects.
#include "core/Sound.hpp"
#include "core/SoundBank.hpp"

#include "ui/SettingsFiles.hpp"

#include <SFML/Audio/SoundBuffer.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr unsigned kRate = 44100;
constexpr std::size_t kToneSamples = kRate;  // 1 s: still playing while the test looks

// a short tone written as a real WAV under <root>/Assets/Sounds/<relative>.wav
void WriteTone(const fs::path& root, const std::string& relative) {
    std::vector<sf::Int16> samples(kToneSamples);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<sf::Int16>((i % 100) * 100);
    sf::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, kRate));
    const fs::path file = root / "Assets" / "Sounds" / (relative + ".wav");
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(buffer.saveToFile(file.string()));
}

class SoundLog : public ::testing::Test {
protected:
    void SetUp() override {
        saved = core::soundSettings;
        core::soundSettings = {100, 70, 40};
        root = fs::temp_directory_path() / ("vk_sound_log_" + std::to_string(::getpid()));
        fs::remove_all(root);
        core::ClearStartedSounds();
        ::testing::internal::CaptureStdout();  // "type : %d" lines
    }
    void TearDown() override {
        ::testing::internal::GetCapturedStdout();
        core::CleanupSoundBank();
        core::ClearStartedSounds();
        core::soundSettings = saved;
        fs::remove_all(root);
    }
    core::SoundSettings saved;
    fs::path root;
    sf::SoundBuffer keepAudioDevice;
};

TEST_F(SoundLog, NamesEveryStartOldestFirstAndSkipsSilentPools) {
    WriteTone(root, "SFX/Test/Beep");
    WriteTone(root, "MUSIC/Test_Music");
    core::SoundArray beep, music, missing;
    ASSERT_TRUE(core::LoadSoundArray(beep, (root / "Assets/Sounds/SFX/Test/Beep.wav").string(), 100.f, false,
                                     core::SoundType::SOUND_EFFECT, false));
    ASSERT_TRUE(core::LoadSoundArray(music, (root / "Assets/Sounds/MUSIC/Test_Music.wav").string(), 100.f, true,
                                     core::SoundType::SOUND_MUSIC, false));
    EXPECT_FALSE(core::LoadSoundArray(missing, (root / "Assets/Sounds/SFX/Test/None.wav").string(), 100.f, false,
                                      core::SoundType::SOUND_EFFECT, false));

    core::CreateSoundArray(music, true);
    core::CreateSoundArray(beep, false);
    core::CreateSoundArray(missing, false);  // a file that did not load plays nothing, so logs nothing
    core::CreateSoundArray(beep, true);      // a restart is heard again: logged again
    const std::vector<std::string> expected = {"MUSIC/Test_Music", "SFX/Test/Beep", "SFX/Test/Beep"};
    EXPECT_EQ(core::GetStartedSounds(), expected);

    core::ClearStartedSounds();  // the frame loop's call at the top of each frame
    EXPECT_TRUE(core::GetStartedSounds().empty());
    core::CreateSoundArray(beep, false);
    EXPECT_EQ(core::GetStartedSounds(), std::vector<std::string>{"SFX/Test/Beep"});
}

TEST_F(SoundLog, BankPlaysItsEffectsThroughPoolsWithTheirPitchAndSettings) {
    WriteTone(root, std::string("SFX/") + core::EffectFileName(core::Effect::COIN));
    WriteTone(root, std::string("SFX/") + core::EffectFileName(core::Effect::JUMP));

    core::PlayEffect(core::Effect::COIN);  // before the bank is loaded: silently nothing
    EXPECT_TRUE(core::GetStartedSounds().empty());

    const std::string prefix = root.string() + "/";
    core::LoadSoundBank(prefix);
    core::PlayEffect(core::Effect::COIN, 1.5f);
    core::PlayEffect(core::Effect::JUMP);
    core::PlayEffect(core::Effect::GATE);  // its file is not in this folder: stays silent
    const std::vector<std::string> expected = {std::string("SFX/") + core::EffectFileName(core::Effect::COIN),
                                               std::string("SFX/") + core::EffectFileName(core::Effect::JUMP)};
    EXPECT_EQ(core::GetStartedSounds(), expected);

    // an effect is a sound like the others: the SOUNDS setting at its start
    const core::SoundArray* coin = core::GetEffectPool(core::Effect::COIN);
    ASSERT_NE(coin, nullptr);
    ASSERT_EQ(coin->count(), 1);
    EXPECT_FLOAT_EQ(coin->sounds[0]->getPitch(), 1.5f);
    EXPECT_FLOAT_EQ(coin->sounds[0]->getVolume(), 40.f);
    EXPECT_FLOAT_EQ(core::GetEffectPool(core::Effect::JUMP)->sounds[0]->getPitch(), 1.f);
    EXPECT_EQ(core::GetEffectPool(core::Effect::GATE)->count(), 0);
}

TEST(SoundBankFiles, EveryEffectIsAFileTheGeneratorWrites) {
    // the bank's table and the generator's recipes name the same files
    for (int i = 0; i < static_cast<int>(core::Effect::COUNT); ++i) {
        const std::string name = core::EffectFileName(static_cast<core::Effect>(i));
        ASSERT_FALSE(name.empty()) << "effect " << i;
        EXPECT_TRUE(fs::exists(fs::path(VK_BINARY_DIR) / "Assets/Sounds/SFX" / (name + ".wav"))) << name;
    }
    EXPECT_STREQ(core::EffectFileName(core::Effect::COUNT), "");
}

}  // namespace
