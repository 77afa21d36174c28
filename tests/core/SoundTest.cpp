#include "core/Sound.hpp"

#include "ui/SettingsFiles.hpp"

#include <SFML/Audio/Listener.hpp>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr unsigned kRate = 44100;

// A pool on a generated tone of the given length (mono, like the game's effects).
void MakePool(core::SoundArray& pool, float seconds, core::SoundType type, bool isSpatial, bool loop = false) {
    std::vector<sf::Int16> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<sf::Int16>((i % 100) * 100);
    pool.buffer = std::make_unique<sf::SoundBuffer>();
    ASSERT_TRUE(pool.buffer->loadFromSamples(samples.data(), samples.size(), 1, kRate));
    pool.volume = 100.f;
    pool.type = type;
    pool.isSpatial = isSpatial;
    pool.loop = loop;
}

class SoundPool : public ::testing::Test {
protected:
    void SetUp() override {
        saved = core::soundSettings;
        core::soundSettings = {100, 70, 40};
        sf::Listener::setPosition(0.f, 0.f, 0.f);
        ::testing::internal::CaptureStdout();  // "type : %d" lines
    }
    void TearDown() override {
        ::testing::internal::GetCapturedStdout();
        core::soundSettings = saved;
    }
    core::SoundSettings saved;
    sf::SoundBuffer keepAudioDevice;  // the listener only exists while some audio resource does
};

TEST_F(SoundPool, VolumeIsMasterTimesItsChannel) {
    struct Case {
        core::SoundSettings settings;  // master, music, sounds
        core::SoundType type;
        float expected;
    };
    const Case cases[] = {
        {{100, 70, 40}, core::SoundType::SOUND_EFFECT, 40.f},
        {{100, 70, 40}, core::SoundType::SOUND_MUSIC, 70.f},
        {{100, 70, 40}, core::SoundType::SOUND_MASTER, 100.f},
        {{50, 70, 40}, core::SoundType::SOUND_EFFECT, 20.f},
        {{50, 70, 40}, core::SoundType::SOUND_MUSIC, 35.f},
        {{50, 70, 40}, core::SoundType::SOUND_MASTER, 50.f},
        {{0, 100, 100}, core::SoundType::SOUND_EFFECT, 0.f},   // master at 0 silences everything
        {{0, 100, 100}, core::SoundType::SOUND_MUSIC, 0.f},
        {{100, 0, 55}, core::SoundType::SOUND_MUSIC, 0.f},
        {{100, 0, 55}, core::SoundType::SOUND_EFFECT, 55.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "master " << c.settings.masterVolume << " music " << c.settings.musicVolume
                                        << " sounds " << c.settings.soundsVolume << " type "
                                        << static_cast<int>(c.type));
        core::soundSettings = c.settings;
        core::SoundArray pool;
        MakePool(pool, 1.f, c.type, false);
        core::CreateSoundArray(pool, false);
        ASSERT_EQ(pool.count(), 1);
        EXPECT_NEAR(pool.sounds[0]->getVolume(), c.expected, 1e-3);
        EXPECT_FLOAT_EQ(pool.sounds[0]->getMinDistance(), core::kSoundMinDistance);
    }
    core::SoundArray music;
    MakePool(music, 1.f, core::SoundType::SOUND_MUSIC, false, true);
    core::CreateSoundArray(music, false);
    EXPECT_TRUE(music.sounds[0]->getLoop());
}

// A setting changed while sounds play reaches every one of them at the next
// ApplySoundVolumes, spatial ones after their fall-off included; pools that
// their owner does not update (a frozen world) too.
TEST_F(SoundPool, ASettingChangeReachesPlayingSoundsAtOnce) {
    core::SoundArray music;
    MakePool(music, 2.f, core::SoundType::SOUND_MUSIC, false, true);
    core::SoundArray anvil;
    MakePool(anvil, 2.f, core::SoundType::SOUND_EFFECT, true);
    core::SoundArray swing;
    MakePool(swing, 2.f, core::SoundType::SOUND_EFFECT, false);
    core::CreateSoundArray(music, false);
    core::CreateSoundArray(anvil, false);
    core::CreateSoundArray(swing, false);
    core::UpdateSoundArray(anvil, {576.f, 0.f});  // half the base volume by distance
    EXPECT_NEAR(anvil.sounds[0]->getVolume(), 50.f * 0.4f, 1e-3) << "the fall-off does not drop the setting";

    core::soundSettings = {50, 70, 40};
    core::ApplySoundVolumes();
    EXPECT_NEAR(music.sounds[0]->getVolume(), 35.f, 1e-3);
    EXPECT_NEAR(anvil.sounds[0]->getVolume(), 10.f, 1e-3);
    EXPECT_NEAR(swing.sounds[0]->getVolume(), 20.f, 1e-3);

    core::soundSettings = {100, 70, 0};
    core::ApplySoundVolumes();
    EXPECT_NEAR(music.sounds[0]->getVolume(), 70.f, 1e-3);
    EXPECT_NEAR(anvil.sounds[0]->getVolume(), 0.f, 1e-3);
    EXPECT_NEAR(swing.sounds[0]->getVolume(), 0.f, 1e-3);
    core::UpdateSoundArray(anvil, {0.f, 0.f});  // a later fall-off keeps the setting too
    EXPECT_NEAR(anvil.sounds[0]->getVolume(), 0.f, 1e-3);
}

// The voice list follows the pools: instances that end, are cleared or die
// with their pool leave it (a dangling entry would crash the next apply).
TEST_F(SoundPool, VoicesLeaveTheListWithTheirPool) {
    const int before = core::LiveVoiceCount();
    {
        core::SoundArray a;
        MakePool(a, 1.f, core::SoundType::SOUND_EFFECT, false);
        core::CreateSoundArray(a, false);
        core::CreateSoundArray(a, false);
        std::vector<core::SoundArray> moved;
        moved.push_back(std::move(a));
        for (int i = 0; i < 8; ++i) moved.emplace_back();  // the pool moves while its voices play
        EXPECT_EQ(core::LiveVoiceCount(), before + 2);
        core::RemoveSoundFromArray(moved[0], 0);
        EXPECT_EQ(core::LiveVoiceCount(), before + 1);
        core::ApplySoundVolumes();
    }
    EXPECT_EQ(core::LiveVoiceCount(), before) << "a destroyed pool left a voice behind";
    core::ApplySoundVolumes();
}

TEST_F(SoundPool, OverlapOrRestartTheNewest) {
    core::SoundArray pool;
    MakePool(pool, 2.f, core::SoundType::SOUND_EFFECT, false);
    core::CreateSoundArray(pool, false);
    core::CreateSoundArray(pool, false);
    EXPECT_EQ(pool.count(), 2) << "calls without restart-last overlap";
    EXPECT_EQ(pool.sounds[1]->getStatus(), sf::Sound::Playing);

    core::SoundArray single;
    MakePool(single, 2.f, core::SoundType::SOUND_EFFECT, false);
    core::CreateSoundArray(single, true);
    const core::Voice* first = single.sounds[0].get();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const float before = single.sounds[0]->getPlayingOffset().asSeconds();
    core::CreateSoundArray(single, true);
    EXPECT_EQ(single.count(), 1);
    EXPECT_EQ(single.sounds[0].get(), first);
    EXPECT_LT(single.sounds[0]->getPlayingOffset().asSeconds(), before) << "restarted from the beginning";
}

TEST_F(SoundPool, SpatialFallOffAfterAnUpdate) {
    struct Case {
        sf::Vector2f emitter;
        float expected;
    };
    // base volume x fall-off, then x the SOUNDS setting (40) like every sound
    const Case cases[] = {{{0.f, 0.f}, 40.f},   {{576.f, 0.f}, 20.f},   {{0.f, -288.f}, 30.f},
                          {{1152.f, 0.f}, 0.f},  {{3000.f, 4000.f}, 0.f}};
    sf::Listener::setPosition(0.f, 0.f, 0.f);
    for (const Case& c : cases) {
        core::SoundArray pool;
        MakePool(pool, 2.f, core::SoundType::SOUND_EFFECT, true);
        core::CreateSoundArray(pool, false);
        EXPECT_FLOAT_EQ(pool.sounds[0]->getVolume(), 40.f);  // full base volume until the first update
        core::UpdateSoundArray(pool, c.emitter);
        ASSERT_EQ(pool.count(), 1);
        EXPECT_NEAR(pool.sounds[0]->getVolume(), c.expected, 1e-3) << c.emitter.x << "," << c.emitter.y;
    }
    // the distance is measured from the listener, wherever it stands
    sf::Listener::setPosition(5000.f, 3000.f, 0.f);
    core::SoundArray pool;
    MakePool(pool, 2.f, core::SoundType::SOUND_EFFECT, true);
    core::CreateSoundArray(pool, false);
    core::UpdateSoundArray(pool, {5000.f + 576.f, 3000.f});
    EXPECT_NEAR(pool.sounds[0]->getVolume(), 20.f, 1e-3);
    // no second attenuation by OpenAL: the instance sits on the listener
    EXPECT_TRUE(pool.sounds[0]->isRelativeToListener());
    EXPECT_EQ(pool.sounds[0]->getPosition(), sf::Vector3f(0.f, 0.f, 0.f));
}

TEST_F(SoundPool, FinishedInstancesAreRemovedByTheUpdate) {
    core::SoundArray pool;
    MakePool(pool, 2.f, core::SoundType::SOUND_EFFECT, false);
    core::CreateSoundArray(pool, false);
    core::CreateSoundArray(pool, false);
    core::CreateSoundArray(pool, false);
    pool.sounds[1]->stop();
    core::UpdateSoundArray(pool, {});
    EXPECT_EQ(pool.count(), 2);
    pool.sounds[0]->pause();  // paused counts as finished too
    pool.sounds[1]->stop();
    core::UpdateSoundArray(pool, {});
    EXPECT_EQ(pool.count(), 0);
    EXPECT_EQ(pool.sounds.capacity(), 0u) << "an empty pool holds no array";
    core::CreateSoundArray(pool, true);  // restart-last on an empty pool starts a new instance
    EXPECT_EQ(pool.count(), 1);
}

TEST_F(SoundPool, ShortSoundEndsByItself) {
    core::SoundArray pool;
    MakePool(pool, 0.05f, core::SoundType::SOUND_EFFECT, false);
    core::CreateSoundArray(pool, false);
    for (int i = 0; i < 100 && pool.count() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        core::UpdateSoundArray(pool, {});
    }
    EXPECT_EQ(pool.count(), 0);
}

TEST_F(SoundPool, BadIndexAndMissingBuffer) {
    core::SoundArray pool;
    MakePool(pool, 1.f, core::SoundType::SOUND_EFFECT, false);
    core::CreateSoundArray(pool, false);
    core::RemoveSoundFromArray(pool, -1);
    core::RemoveSoundFromArray(pool, 1);
    EXPECT_EQ(pool.count(), 1);

    core::SoundArray silent;  // a sound file that failed to load
    core::CreateSoundArray(silent, false);
    EXPECT_EQ(silent.count(), 0);
    EXPECT_FALSE(core::LoadSoundArray(silent, "Assets/Sounds/no-such-file.wav", 100.f, false,
                                      core::SoundType::SOUND_EFFECT, true));
    core::CreateSoundArray(silent, false);
    EXPECT_EQ(silent.count(), 0);
}

TEST_F(SoundPool, APoolMayMoveWhilePlaying) {
    std::vector<core::SoundArray> pools;
    pools.emplace_back();
    MakePool(pools[0], 1.f, core::SoundType::SOUND_EFFECT, false);
    core::CreateSoundArray(pools[0], false);
    for (int i = 0; i < 16; ++i) pools.emplace_back();  // grows and moves the first pool
    ASSERT_EQ(pools[0].count(), 1);
    EXPECT_EQ(pools[0].sounds[0]->getBuffer(), pools[0].buffer.get());
    EXPECT_EQ(pools[0].sounds[0]->getStatus(), sf::Sound::Playing);
}

}  // namespace

namespace {

// Music pools stream their file: nothing is decoded at the load, every
// instance reads the file while it plays, and the volume rule, looping and the
// restart of the newest instance are those of a buffered pool.
class MusicStream : public SoundPool {
protected:
    void SetUp() override {
        SoundPool::SetUp();
        path = (std::filesystem::temp_directory_path() / ("vk-stream-" + std::to_string(::getpid()) + ".wav")).string();
        constexpr unsigned kChannels = 2;
        std::vector<sf::Int16> samples(static_cast<std::size_t>(kRate) * kChannels);  // one second of stereo
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<sf::Int16>((i % 200) * 50);
        sf::SoundBuffer tone;
        ASSERT_TRUE(tone.loadFromSamples(samples.data(), samples.size(), kChannels, kRate));
        ASSERT_TRUE(tone.saveToFile(path));
    }
    void TearDown() override {
        std::filesystem::remove(path);
        SoundPool::TearDown();
    }
    std::string path;
};

TEST_F(MusicStream, AMusicPoolStreamsItsFileInsteadOfDecodingIt) {
    core::SoundArray music;
    ASSERT_TRUE(core::LoadSoundArray(music, path, 80.f, true, core::SoundType::SOUND_MUSIC, false));
    EXPECT_EQ(music.buffer, nullptr) << "a music track is not decoded into memory";
    EXPECT_EQ(music.streamPath, path);
    core::CreateSoundArray(music, true);
    ASSERT_EQ(music.count(), 1);
    const core::Voice& voice = *music.sounds[0];
    EXPECT_TRUE(voice.IsStreamed());
    EXPECT_EQ(voice.getBuffer(), nullptr);
    EXPECT_TRUE(voice.getLoop());
    EXPECT_EQ(voice.getStatus(), sf::SoundSource::Playing);
    EXPECT_NEAR(voice.getVolume(), 80.f * 0.7f, 1e-3) << "base volume x master x MUSIC";

    // the settings reach the stream live, like every other voice
    core::soundSettings = {50, 20, 40};
    core::ApplySoundVolumes();
    EXPECT_NEAR(voice.getVolume(), 80.f * 0.5f * 0.2f, 1e-3);

    // effects still decode their file into a buffer
    core::SoundArray effect;
    ASSERT_TRUE(core::LoadSoundArray(effect, path, 100.f, false, core::SoundType::SOUND_EFFECT, false));
    EXPECT_NE(effect.buffer, nullptr);
    EXPECT_TRUE(effect.streamPath.empty());
    core::CreateSoundArray(effect, false);
    ASSERT_EQ(effect.count(), 1);
    EXPECT_FALSE(effect.sounds[0]->IsStreamed());
    EXPECT_EQ(effect.sounds[0]->getBuffer(), effect.buffer.get());
}

TEST_F(MusicStream, ALoopingStreamOutlivesItsFileLengthAndRestartsInPlace) {
    core::SoundArray music;
    ASSERT_TRUE(core::LoadSoundArray(music, path, 100.f, true, core::SoundType::SOUND_MUSIC, false));
    core::CreateSoundArray(music, true);
    ASSERT_EQ(music.count(), 1);
    const core::Voice* first = music.sounds[0].get();
    // past the one-second file: the loop keeps it playing, so the update keeps it
    for (int i = 0; i < 14; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        core::UpdateSoundArray(music, {});
    }
    ASSERT_EQ(music.count(), 1) << "a looping stream was dropped as finished";
    EXPECT_EQ(music.sounds[0]->getStatus(), sf::SoundSource::Playing);

    core::CreateSoundArray(music, true);  // restart-last: the same voice from the top
    EXPECT_EQ(music.count(), 1);
    EXPECT_EQ(music.sounds[0].get(), first);
    EXPECT_LT(music.sounds[0]->getPlayingOffset().asSeconds(), 0.5f);

    core::CreateSoundArray(music, false);  // without it, a second overlapping stream
    EXPECT_EQ(music.count(), 2);
    EXPECT_NE(music.sounds[1].get(), first);
    core::ClearSoundArray(music);
    EXPECT_EQ(music.count(), 0);

    // a non-looping stream ends by itself and leaves the pool
    core::SoundArray once;
    ASSERT_TRUE(core::LoadSoundArray(once, path, 100.f, false, core::SoundType::SOUND_MUSIC, false));
    core::CreateSoundArray(once, false);
    ASSERT_EQ(once.count(), 1);
    for (int i = 0; i < 40 && once.count() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        core::UpdateSoundArray(once, {});
    }
    EXPECT_EQ(once.count(), 0);
}

TEST_F(MusicStream, AMissingTrackLeavesThePoolSilent) {
    core::SoundArray music;
    music.streamPath = "left over";
    EXPECT_FALSE(core::LoadSoundArray(music, path + ".missing", 100.f, true, core::SoundType::SOUND_MUSIC, false));
    EXPECT_TRUE(music.streamPath.empty());
    EXPECT_EQ(music.buffer, nullptr);
    core::CreateSoundArray(music, true);
    EXPECT_EQ(music.count(), 0);
    EXPECT_TRUE(core::GetStartedSounds().empty() || core::GetStartedSounds().back() != music.name);

    // the track disappears between the load and the start: still silent, no crash
    ASSERT_TRUE(core::LoadSoundArray(music, path, 100.f, true, core::SoundType::SOUND_MUSIC, false));
    std::filesystem::remove(path);
    core::CreateSoundArray(music, true);
    EXPECT_EQ(music.count(), 0);
}

// Effects loaded from one file share its decoded buffer while any pool holds
// it; a file changed or removed since is read again, as if never loaded.
TEST_F(MusicStream, PoolsOfOneFileShareItsBufferUntilTheFileChanges) {
    core::SoundArray first;
    core::SoundArray second;
    ASSERT_TRUE(core::LoadSoundArray(first, path, 100.f, false, core::SoundType::SOUND_EFFECT, false));
    ASSERT_TRUE(core::LoadSoundArray(second, path, 50.f, true, core::SoundType::SOUND_EFFECT, true));
    ASSERT_NE(first.buffer, nullptr);
    EXPECT_EQ(first.buffer, second.buffer) << "the same file was decoded twice";
    EXPECT_EQ(second.volume, 50.f);
    EXPECT_TRUE(second.loop);
    core::CreateSoundArray(first, false);
    core::CreateSoundArray(second, false);
    EXPECT_EQ(first.sounds[0]->getBuffer(), second.sounds[0]->getBuffer());
    const std::weak_ptr<sf::SoundBuffer> shared = first.buffer;

    // a shorter file under the same name: a new load reads it, the old pools keep theirs
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a later write time
    std::vector<sf::Int16> half(kRate / 2, 1000);
    sf::SoundBuffer shorter;
    ASSERT_TRUE(shorter.loadFromSamples(half.data(), half.size(), 1, kRate));
    ASSERT_TRUE(shorter.saveToFile(path));
    core::SoundArray third;
    ASSERT_TRUE(core::LoadSoundArray(third, path, 100.f, false, core::SoundType::SOUND_EFFECT, false));
    EXPECT_NE(third.buffer, first.buffer);
    EXPECT_EQ(third.buffer->getSampleCount(), half.size());
    EXPECT_EQ(first.buffer->getSampleCount(), static_cast<std::size_t>(kRate) * 2u);

    // the file gone: the load fails and the pool is silent, cached copy or not
    std::filesystem::remove(path);
    core::SoundArray fourth;
    EXPECT_FALSE(core::LoadSoundArray(fourth, path, 100.f, false, core::SoundType::SOUND_EFFECT, false));
    EXPECT_EQ(fourth.buffer, nullptr);

    // the last pool of a buffer frees it
    core::ClearSoundArray(first);
    core::ClearSoundArray(second);
    first = core::SoundArray{};
    EXPECT_FALSE(shared.expired()) << "the second pool still holds it";
    second = core::SoundArray{};
    EXPECT_TRUE(shared.expired());
}

}  // namespace
