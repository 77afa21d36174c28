// Checks the generated sounds: every file the game loads is there, is a
// 16-bit PCM WAV that SFML reads, carries real signal at matched levels,
// and the music loops cleanly. Also runs the generator again to prove it
// writes the same bytes, only under Sounds/, and rejects broken recipes.
#include <SFML/Audio/SoundBuffer.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// every effect path the game loads, as the asset manifest lists them, with
// the length its event leaves room for (restart-last pools cut a sound off
// when it is triggered again)
struct EffectExpectation {
    std::string path;
    double minSeconds;
    double maxSeconds;
};

const std::vector<EffectExpectation> kEffectExpectations = {
    {"Assets/Sounds/SFX/Player/Sword_Light_Attack.wav", 0.2, 0.35},
    {"Assets/Sounds/SFX/Player/Sword_Heavy_Attack.wav", 0.4, 0.6},
    {"Assets/Sounds/SFX/Player/Dash.wav", 0.2, 0.3},
    {"Assets/Sounds/SFX/Player/Parry.wav", 0.2, 0.3},
    {"Assets/Sounds/SFX/Player/ParrySucces.wav", 0.3, 0.6},
    {"Assets/Sounds/SFX/Player/Walk.wav", 0.1, 0.2},
    {"Assets/Sounds/SFX/Player/Fall.wav", 0.1, 0.3},
    {"Assets/Sounds/SFX/Player/TakeDamage.wav", 0.2, 0.4},
    {"Assets/Sounds/SFX/Player/AttackSucces.wav", 0.1, 0.3},
    {"Assets/Sounds/SFX/Player/Capacity/CloudCreation.wav", 0.3, 0.5},
    {"Assets/Sounds/SFX/Player/Capacity/CloudDestruction.wav", 0.3, 0.5},
    {"Assets/Sounds/SFX/PNJ/PNJ_Hit_Anvil.wav", 0.3, 1.0},
    {"Assets/Sounds/SFX/Enemy/Trash/Trash_Attack.wav", 0.3, 0.5},
    {"Assets/Sounds/SFX/Enemy/Trash/Trash_Death.wav", 0.5, 1.0},
    {"Assets/Sounds/SFX/Enemy/Slime/Slime_Attack.wav", 0.2, 0.4},
    {"Assets/Sounds/SFX/Enemy/Slime/Slime_Dead.wav", 0.4, 0.8},
    {"Assets/Sounds/SFX/Enemy/Frog/Frog_Idle.wav", 0.2, 0.5},
    {"Assets/Sounds/SFX/Enemy/Frog/Frog_Jump.wav", 0.2, 0.3},
    {"Assets/Sounds/SFX/Enemy/Frog/Frog_Death.wav", 0.4, 0.8},
    {"Assets/Sounds/SFX/Enemy/Flying Knight/Flying_Knight_Attack.wav", 0.3, 0.6},
    {"Assets/Sounds/SFX/Enemy/Flying Knight/Flying_Knight_Dead.wav", 0.8, 1.5},
    {"Assets/Sounds/SFX/Enemy/Nomad/Nomad_Light_Attack.wav", 0.2, 0.4},
    {"Assets/Sounds/SFX/Enemy/Nomad/Nomad_Heavy_Attack.wav", 0.4, 0.6},
    {"Assets/Sounds/SFX/Enemy/Nomad/Nomad_Death.wav", 0.6, 1.0},
    {"Assets/Sounds/SFX/Enemy/Nomad/Nomad_Rush_Dash.wav", 0.2, 0.4},
    {"Assets/Sounds/SFX/Enemy/Plant/Plant_Attack.wav", 0.3, 0.5},
    {"Assets/Sounds/SFX/Enemy/Plant/Plant_Close.wav", 0.3, 0.5},
    {"Assets/Sounds/SFX/Enemy/King/Walk.wav", 0.2, 0.4},
    {"Assets/Sounds/SFX/Enemy/King/Attack.wav", 0.3, 0.6},
    {"Assets/Sounds/SFX/Enemy/King/DashAttack.wav", 0.3, 0.5},
    {"Assets/Sounds/SFX/Enemy/King/JumpAttack.wav", 0.5, 1.0},
    {"Assets/Sounds/SFX/Enemy/King/Death.wav", 1.0, 1.5},
    // the one-shot effects of the sound bank: jumps and falls, pickups, the
    // world's machinery, the menus, the HUD and the boss entrance
    {"Assets/Sounds/SFX/Player/Jump.wav", 0.08, 0.2},
    {"Assets/Sounds/SFX/Player/Land_Heavy.wav", 0.2, 0.45},
    {"Assets/Sounds/SFX/Player/Potion_Drink.wav", 0.5, 1.0},
    {"Assets/Sounds/SFX/Objects/Coin.wav", 0.1, 0.25},
    {"Assets/Sounds/SFX/Objects/Chest_Open.wav", 0.4, 1.0},
    {"Assets/Sounds/SFX/Objects/Ability_Fanfare.wav", 0.8, 1.5},
    {"Assets/Sounds/SFX/Objects/Statue_Save.wav", 0.8, 1.5},
    {"Assets/Sounds/SFX/Objects/Door.wav", 0.15, 0.4},
    {"Assets/Sounds/SFX/Objects/Gate.wav", 0.5, 1.2},
    {"Assets/Sounds/SFX/Objects/Elevator_Start.wav", 0.4, 1.0},
    {"Assets/Sounds/SFX/Objects/Elevator_Stop.wav", 0.25, 0.6},
    {"Assets/Sounds/SFX/Objects/Lever.wav", 0.12, 0.3},
    {"Assets/Sounds/SFX/UI/Menu_Hover.wav", 0.03, 0.1},
    {"Assets/Sounds/SFX/UI/Menu_Confirm.wav", 0.12, 0.3},
    {"Assets/Sounds/SFX/UI/Pause_Open.wav", 0.15, 0.35},
    {"Assets/Sounds/SFX/UI/Pause_Close.wav", 0.15, 0.35},
    {"Assets/Sounds/SFX/UI/Shop_Buy.wav", 0.3, 0.6},
    {"Assets/Sounds/SFX/UI/Shop_Refused.wav", 0.15, 0.4},
    {"Assets/Sounds/SFX/HUD/Heartbeat.wav", 0.25, 0.5},
    {"Assets/Sounds/SFX/Enemy/Boss_Sting.wav", 1.0, 1.6},
    {"Assets/Sounds/SFX/Enemy/Tell.wav", 0.2, 0.4},
};

std::vector<std::string> EffectPaths()
{
    std::vector<std::string> paths;
    for (const EffectExpectation& expected : kEffectExpectations)
        paths.push_back(expected.path);
    return paths;
}

const std::vector<std::string> kEffects = EffectPaths();

// every music loop: how many channels, and how long it runs before it
// repeats (a biome's music plays for as long as the player explores, so it
// runs for minutes; the boss fights and the menus are shorter)
struct MusicExpectation {
    std::string path;
    unsigned channels;
    double minSeconds;
    double maxSeconds;
};

const std::vector<MusicExpectation> kMusicExpectations = {
    {"Assets/Sounds/MUSIC/King_Music.wav", 1, 60.0, 120.0},
    {"Assets/Sounds/MUSIC/Forest_Music.wav", 2, 180.0, 240.0},
    {"Assets/Sounds/MUSIC/City_Music.wav", 2, 180.0, 240.0},
    {"Assets/Sounds/MUSIC/Goddess_Music.wav", 1, 60.0, 120.0},
    {"Assets/Sounds/MUSIC/Menu_Theme.wav", 2, 60.0, 120.0},
    {"Assets/Sounds/MUSIC/Credits_Theme.wav", 2, 60.0, 120.0},
};

std::vector<std::string> MusicPaths()
{
    std::vector<std::string> paths;
    for (const MusicExpectation& expected : kMusicExpectations)
        paths.push_back(expected.path);
    return paths;
}

const std::vector<std::string> kMusic = MusicPaths();

const MusicExpectation& MusicExpected(const std::string& path)
{
    return *std::find_if(kMusicExpectations.begin(), kMusicExpectations.end(),
                         [&](const MusicExpectation& m) { return m.path == path; });
}

// every effect's whole-sound RMS (what sox reports as "RMS lev dB") sits
// within this many dB of one common level, so no effect stands out as much
// quieter or louder than the rest
constexpr double kEffectCommonRmsDb = -17.5;
constexpr double kEffectRmsWindowDb = 3.0;

constexpr double kFullScale = 32768.0;
constexpr unsigned kSampleRate = 44100;
constexpr double kLoudnessWindowSeconds = 0.05;

struct WavHeader {
    bool riffWave = false;
    uint16_t format = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
};

uint32_t ReadLe(const std::vector<unsigned char>& bytes, size_t at, int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

std::vector<unsigned char> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// walks the RIFF chunks to the "fmt " chunk (a writer may put others first)
WavHeader ReadHeader(const fs::path& path)
{
    WavHeader header;
    std::vector<unsigned char> bytes = ReadBytes(path);
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE")
        return header;
    header.riffWave = true;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::string id(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at) + 4);
        uint32_t size = ReadLe(bytes, at + 4, 4);
        if (id == "fmt " && at + 8 + 16 <= bytes.size()) {
            header.format = static_cast<uint16_t>(ReadLe(bytes, at + 8, 2));
            header.channels = static_cast<uint16_t>(ReadLe(bytes, at + 10, 2));
            header.rate = ReadLe(bytes, at + 12, 4);
            header.bits = static_cast<uint16_t>(ReadLe(bytes, at + 22, 2));
            break;
        }
        at += 8 + size + (size & 1);
    }
    return header;
}

struct Signal {
    std::vector<double> samples;  // first channel, full scale = 1
    std::vector<double> right;    // second channel of a stereo file, else empty
    unsigned channels = 0;
    unsigned rate = 0;
    double seconds = 0.0;
    double peak = 0.0;
    double rmsDb = -200.0;
    double loudestWindowDb = -200.0;
};

double ToDb(double value) { return 20.0 * std::log10(std::max(value, 1e-10)); }

bool LoadSignal(const std::string& path, Signal& signal)
{
    sf::SoundBuffer buffer;
    if (!buffer.loadFromFile(path))
        return false;
    signal.channels = buffer.getChannelCount();
    signal.rate = buffer.getSampleRate();
    const sf::Int16* data = buffer.getSamples();
    size_t frames = static_cast<size_t>(buffer.getSampleCount()) / std::max(1u, signal.channels);
    signal.samples.resize(frames);
    if (signal.channels == 2)
        signal.right.resize(frames);
    double sum = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        if (signal.channels == 2)
            signal.right[i] = data[i * 2 + 1] / kFullScale;
        double s = data[i * signal.channels] / kFullScale;
        signal.samples[i] = s;
        signal.peak = std::max(signal.peak, std::fabs(s));
        sum += s * s;
    }
    signal.seconds = static_cast<double>(frames) / std::max(1u, signal.rate);
    if (frames == 0)
        return true;
    signal.rmsDb = ToDb(std::sqrt(sum / static_cast<double>(frames)));
    size_t window = std::min(frames, static_cast<size_t>(kLoudnessWindowSeconds * signal.rate));
    double running = 0.0, best = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        running += signal.samples[i] * signal.samples[i];
        if (i >= window)
            running -= signal.samples[i - window] * signal.samples[i - window];
        best = std::max(best, running);
    }
    signal.loudestWindowDb = ToDb(std::sqrt(best / static_cast<double>(window)));
    return true;
}

// RBJ-cookbook biquad, for weighting the signal before measuring loudness
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Tick(double x)
    {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

Biquad HighPass(double hz, double q, double rate)
{
    double w = 2.0 * M_PI * hz / rate, alpha = std::sin(w) / (2.0 * q), c = std::cos(w), a0 = 1.0 + alpha;
    Biquad f;
    f.b0 = (1.0 + c) / 2.0 / a0;
    f.b1 = -(1.0 + c) / a0;
    f.b2 = (1.0 + c) / 2.0 / a0;
    f.a1 = -2.0 * c / a0;
    f.a2 = (1.0 - alpha) / a0;
    return f;
}

Biquad HighShelf(double hz, double gainDb, double rate)
{
    double a = std::pow(10.0, gainDb / 40.0), w = 2.0 * M_PI * hz / rate, c = std::cos(w);
    double alpha = std::sin(w) / 2.0 * std::sqrt(2.0), sq = 2.0 * std::sqrt(a) * alpha;
    double a0 = (a + 1) - (a - 1) * c + sq;
    Biquad f;
    f.b0 = a * ((a + 1) + (a - 1) * c + sq) / a0;
    f.b1 = -2 * a * ((a - 1) + (a + 1) * c) / a0;
    f.b2 = a * ((a + 1) + (a - 1) * c - sq) / a0;
    f.a1 = 2 * ((a - 1) - (a + 1) * c) / a0;
    f.a2 = ((a + 1) - (a - 1) * c - sq) / a0;
    return f;
}

// the loudest 50 ms as a listener hears it: deep rumble counts less, the
// presence range a little more (the usual loudness-meter weighting, roughly)
double WeightedLoudestWindowDb(const Signal& signal)
{
    Biquad low = HighPass(100.0, 0.5, signal.rate), shelf = HighShelf(1500.0, 4.0, signal.rate);
    std::vector<double> w(signal.samples.size());
    for (size_t i = 0; i < w.size(); ++i)
        w[i] = shelf.Tick(low.Tick(signal.samples[i]));
    size_t window = std::min(w.size(), static_cast<size_t>(kLoudnessWindowSeconds * signal.rate));
    double running = 0.0, best = 0.0;
    for (size_t i = 0; i < w.size(); ++i) {
        running += w[i] * w[i];
        if (i >= window)
            running -= w[i - window] * w[i - window];
        best = std::max(best, running);
    }
    return ToDb(std::sqrt(best / static_cast<double>(std::max<size_t>(window, 1))));
}

fs::path BuiltFile(const std::string& relative) { return fs::path(VK_BINARY_DIR) / relative; }

// -------------------------------------------------------------- every file

class EveryWav : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryWav, Is16BitPcmThatSfmlLoadsAndIsNotSilent)
{
    const fs::path path = BuiltFile(GetParam());
    ASSERT_TRUE(fs::exists(path)) << path;
    WavHeader header = ReadHeader(path);
    ASSERT_TRUE(header.riffWave) << path;
    EXPECT_EQ(header.format, 1) << "not PCM: " << path;
    EXPECT_EQ(header.bits, 16) << path;
    // effects are mono (the game fades them by distance); the biome and menu
    // music is stereo, the boss themes stay mono
    const bool isMusic = std::find(kMusic.begin(), kMusic.end(), GetParam()) != kMusic.end();
    const unsigned channels = isMusic ? MusicExpected(GetParam()).channels : 1u;
    EXPECT_EQ(header.channels, channels) << path;
    EXPECT_EQ(header.rate, kSampleRate) << path;

    Signal signal;
    ASSERT_TRUE(LoadSignal(path.string(), signal)) << path;
    EXPECT_EQ(signal.channels, channels);
    EXPECT_GT(signal.peak, 0.1) << "nearly silent: " << path;
    EXPECT_GT(signal.rmsDb, -40.0) << "nearly silent: " << path;
    EXPECT_LT(signal.peak, 32700.0 / kFullScale) << "touches full scale (clipped?): " << path;
}

std::vector<std::string> AllWavs()
{
    std::vector<std::string> all = kEffects;
    all.insert(all.end(), kMusic.begin(), kMusic.end());
    return all;
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = fs::path(info.param).parent_path().filename().string() + "_" +
                       fs::path(info.param).stem().string();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Sounds, EveryWav, ::testing::ValuesIn(AllWavs()), TestName);

// -------------------------------------------------------------- effects

class Effect : public ::testing::TestWithParam<std::string> {};

TEST_P(Effect, HasSensibleLengthCleanEdgesAndMatchedLevel)
{
    constexpr double kLengthSlack = 0.02;  // s
    Signal signal;
    ASSERT_TRUE(LoadSignal(BuiltFile(GetParam()).string(), signal)) << GetParam();
    auto expected = std::find_if(kEffectExpectations.begin(), kEffectExpectations.end(),
                             [&](const EffectExpectation& s) { return s.path == GetParam(); });
    ASSERT_NE(expected, kEffectExpectations.end());
    EXPECT_GE(signal.seconds, expected->minSeconds - kLengthSlack) << GetParam();
    EXPECT_LE(signal.seconds, expected->maxSeconds + kLengthSlack) << GetParam();
    // a sound that starts or stops away from zero clicks every time it plays
    ASSERT_FALSE(signal.samples.empty());
    EXPECT_LT(std::fabs(signal.samples.front()), 0.01) << GetParam();
    EXPECT_LT(std::fabs(signal.samples.back()), 0.01) << GetParam();
    // levelled on its weighted loudest 50 ms: -13 dBFS, moved at most 6 dB by
    // its recipe (a sound held back by the peak ceiling may sit a little lower)
    double loudness = WeightedLoudestWindowDb(signal);
    EXPECT_GT(loudness, -21.0) << GetParam();
    EXPECT_LT(loudness, -6.0) << GetParam();
    EXPECT_LT(signal.peak, 0.9) << "peaks are held under -1 dBFS: " << GetParam();
    EXPECT_NEAR(signal.rmsDb, kEffectCommonRmsDb, kEffectRmsWindowDb) << "RMS off the common level: " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Sounds, Effect, ::testing::ValuesIn(kEffects), TestName);

TEST(EffectLevels, NoEffectIsMuchLouderThanAnother)
{
    double loudest = -200.0, quietest = 0.0;
    std::string loudName, quietName;
    for (const std::string& path : kEffects) {
        Signal signal;
        ASSERT_TRUE(LoadSignal(BuiltFile(path).string(), signal)) << path;
        double loudness = WeightedLoudestWindowDb(signal);
        if (loudness > loudest) {
            loudest = loudness;
            loudName = path;
        }
        if (loudness < quietest) {
            quietest = loudness;
            quietName = path;
        }
    }
    EXPECT_LT(loudest - quietest, 10.0) << loudName << " against " << quietName;
}

TEST(EffectLevels, ParryAndAnvilSitWithTheRest)
{
    // both once stood about 5 dB under the others (a short quiet "shing",
    // a long ring after one sharp hit); they must now be as present as a
    // sword swing, by whole-sound RMS
    Signal swing, parry, anvil;
    ASSERT_TRUE(LoadSignal(BuiltFile("Assets/Sounds/SFX/Player/Sword_Light_Attack.wav").string(), swing));
    ASSERT_TRUE(LoadSignal(BuiltFile("Assets/Sounds/SFX/Player/Parry.wav").string(), parry));
    ASSERT_TRUE(LoadSignal(BuiltFile("Assets/Sounds/SFX/PNJ/PNJ_Hit_Anvil.wav").string(), anvil));
    EXPECT_NEAR(parry.rmsDb, swing.rmsDb, kEffectRmsWindowDb);
    EXPECT_NEAR(anvil.rmsDb, swing.rmsDb, kEffectRmsWindowDb);
}

// -------------------------------------------------------------- music

class Music : public ::testing::TestWithParam<std::string> {};

TEST_P(Music, LoopsWithoutAClickAndHasNoDeadStretch)
{
    Signal signal;
    ASSERT_TRUE(LoadSignal(BuiltFile(GetParam()).string(), signal)) << GetParam();
    EXPECT_GE(signal.seconds, MusicExpected(GetParam()).minSeconds) << GetParam();
    EXPECT_LE(signal.seconds, MusicExpected(GetParam()).maxSeconds) << GetParam();
    EXPECT_GT(signal.rmsDb, -23.0) << GetParam();
    EXPECT_LT(signal.rmsDb, -15.0) << GetParam();
    EXPECT_LT(signal.peak, 0.9) << GetParam();

    // the step from the last sample back to the first is one more step of the
    // waveform: small in absolute terms, and no bigger than the music's own
    // sharpest steps (a click would stand far above them)
    const std::vector<double>& s = signal.samples;
    ASSERT_GT(s.size(), 2u);
    double wrapStep = std::fabs(s.front() - s.back());
    std::vector<double> steps(s.size() - 1);
    for (size_t i = 0; i + 1 < s.size(); ++i)
        steps[i] = std::fabs(s[i + 1] - s[i]);
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 999 / 1000), steps.end());
    double sharpStep = steps[steps.size() * 999 / 1000];
    EXPECT_LT(wrapStep, 0.05) << GetParam();
    EXPECT_LE(wrapStep, sharpStep) << GetParam();

    // nothing goes quiet for long inside a loop that plays for a whole room
    const size_t window = signal.rate * 4;
    for (size_t start = 0; start + window <= s.size(); start += window / 2) {
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i)
            sum += s[i] * s[i];
        EXPECT_GT(ToDb(std::sqrt(sum / window)), -40.0)
            << GetParam() << " is near silent around " << static_cast<double>(start) / signal.rate << " s";
    }
}

TEST_P(Music, LoudnessIsEvenOverTheLoop)
{
    Signal signal;
    ASSERT_TRUE(LoadSignal(BuiltFile(GetParam()).string(), signal)) << GetParam();
    // the first and second halves sit within a few dB of each other, so a
    // loop does not feel like it drops away half-way through
    const std::vector<double>& s = signal.samples;
    size_t half = s.size() / 2;
    double a = 0.0, b = 0.0;
    for (size_t i = 0; i < half; ++i)
        a += s[i] * s[i];
    for (size_t i = half; i < s.size(); ++i)
        b += s[i] * s[i];
    EXPECT_LT(std::fabs(ToDb(std::sqrt(a / half)) - ToDb(std::sqrt(b / (s.size() - half)))), 6.0) << GetParam();
}

// normalised correlation of the signal with itself `lag` samples later: near 1
// for a loop that is one shorter loop pasted again, near 0 for music that
// moves on to new material
double SelfSimilarity(const std::vector<double>& s, size_t lag)
{
    double cross = 0.0, a = 0.0, b = 0.0;
    for (size_t i = 0; i + lag < s.size(); ++i) {
        cross += s[i] * s[i + lag];
        a += s[i] * s[i];
        b += s[i + lag] * s[i + lag];
    }
    return cross / std::sqrt(std::max(a * b, 1e-30));
}

TEST_P(Music, IsNotAShorterLoopRepeated)
{
    Signal signal;
    ASSERT_TRUE(LoadSignal(BuiltFile(GetParam()).string(), signal)) << GetParam();
    // halves, thirds and quarters: the ways a short loop is pasted to look long
    for (size_t parts : {2u, 3u, 4u})
        EXPECT_LT(SelfSimilarity(signal.samples, signal.samples.size() / parts), 0.5)
            << GetParam() << " repeats itself every 1/" << parts << " of its length";
}

class StereoMusic : public ::testing::TestWithParam<std::string> {};

TEST_P(StereoMusic, HasWidthAndStaysMonoSafe)
{
    Signal signal;
    ASSERT_TRUE(LoadSignal(BuiltFile(GetParam()).string(), signal)) << GetParam();
    ASSERT_EQ(signal.channels, 2u) << GetParam();
    // side (L - R) against mid (L + R): a copy of one channel has no side at
    // all; a track whose side outweighs its mid falls apart when summed
    double mid = 0.0, side = 0.0;
    for (size_t i = 0; i < signal.samples.size(); ++i) {
        mid += std::pow(signal.samples[i] + signal.right[i], 2);
        side += std::pow(signal.samples[i] - signal.right[i], 2);
    }
    const double sideToMidDb = 10.0 * std::log10(std::max(side, 1e-30) / std::max(mid, 1e-30));
    EXPECT_GT(sideToMidDb, -20.0) << GetParam() << ": barely wider than mono";
    EXPECT_LT(sideToMidDb, -3.0) << GetParam() << ": the channels pull against each other";
}

INSTANTIATE_TEST_SUITE_P(Sounds, Music, ::testing::ValuesIn(kMusic), TestName);

std::vector<std::string> StereoMusicPaths()
{
    std::vector<std::string> paths;
    for (const MusicExpectation& expected : kMusicExpectations) {
        if (expected.channels == 2)
            paths.push_back(expected.path);
    }
    return paths;
}

INSTANTIATE_TEST_SUITE_P(Sounds, StereoMusic, ::testing::ValuesIn(StereoMusicPaths()), TestName);

// -------------------------------------------------------------- the generator

const fs::path kGenerator = fs::path(VK_BINARY_DIR) / "tools" / "audiogen" / "vk-audiogen";
const fs::path kContent = fs::path(VK_SOURCE_DIR) / "content" / "audio";

int RunGenerator(const fs::path& content, const fs::path& out)
{
    // built piece by piece: GCC 12 warns falsely on chains of "literal" + string
    auto quoted = [](const fs::path& path) {
        std::string text(1, '"');
        text.append(path.string());
        text.push_back('"');
        return text;
    };
    std::string command = quoted(kGenerator);
    command.append(" ").append(quoted(content)).append(" ").append(quoted(out));
    command.append(" > ").append(quoted(out.parent_path() / "generator.log")).append(" 2>&1");
    return std::system(command.c_str());
}

fs::path FreshFolder(const std::string& name)
{
    fs::path folder = fs::temp_directory_path() / ("vk_audio_test_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

TEST(AudioGenerator, SecondRunWritesIdenticalBytesAndNothingElse)
{
    ASSERT_TRUE(fs::exists(kGenerator)) << kGenerator;
    fs::path folder = FreshFolder("rerun");
    fs::path assets = folder / "Assets";
    ASSERT_EQ(RunGenerator(kContent, assets), 0);

    std::set<std::string> expected;
    for (const std::string& path : AllWavs())
        expected.insert(path);
    std::set<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        if (entry.is_regular_file())
            written.insert("Assets/" + fs::relative(entry.path(), assets).generic_string());
    }
    EXPECT_EQ(written, expected) << "the generator writes exactly the game's sound files";

    for (const std::string& path : expected) {
        fs::path again = folder / path;
        ASSERT_TRUE(fs::exists(again)) << path;
        EXPECT_TRUE(ReadBytes(again) == ReadBytes(BuiltFile(path))) << "differs between runs: " << path;
    }
    fs::remove_all(folder);
}

struct BrokenRecipe {
    const char* what;
    const char* sfx;
    const char* score;  // nullptr: a valid one-bar score
};

// names the case in test output instead of dumping the struct's bytes
void PrintTo(const BrokenRecipe& broken, std::ostream* out) { *out << broken.what; }

const char* kValidScore =
    "name Test_Music.wav\ntempo 120\nmeter 4\nbars 1\n"
    "instrument lead osc=sine\npattern p\n  o4 c4 d4 e4 f4 |\nend\ntrack lead p\n";
const char* kValidSfx = "sound \"Test/Beep\"\n  voice sine f=440 d=0.1\nend\n";

class AudioGeneratorRejects : public ::testing::TestWithParam<BrokenRecipe> {};

TEST_P(AudioGeneratorRejects, BrokenInputAndWritesNothing)
{
    ASSERT_TRUE(fs::exists(kGenerator)) << kGenerator;
    const BrokenRecipe& broken = GetParam();
    fs::path folder = FreshFolder("broken");
    fs::path content = folder / "content";
    fs::create_directories(content / "music");
    std::ofstream(content / "sfx.txt") << broken.sfx;
    std::ofstream(content / "music" / "test.txt") << (broken.score ? broken.score : kValidScore);
    fs::path assets = folder / "Assets";
    EXPECT_NE(RunGenerator(content, assets), 0) << broken.what;
    bool wroteWav = false;
    if (fs::exists(assets)) {
        for (const auto& entry : fs::recursive_directory_iterator(assets))
            wroteWav = wroteWav || entry.path().extension() == ".wav";
    }
    EXPECT_FALSE(wroteWav) << broken.what << ": nothing is written when a recipe is wrong";
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Recipes, AudioGeneratorRejects,
    ::testing::Values(
        BrokenRecipe{"misspelt voice key", "sound \"T/A\"\n  voice sine f=440 decay=0.1\nend\n", nullptr},
        BrokenRecipe{"unknown wave", "sound \"T/A\"\n  voice wobble f=440\nend\n", nullptr},
        BrokenRecipe{"sound without end", "sound \"T/A\"\n  voice sine f=440\n", nullptr},
        BrokenRecipe{"sound path leaving the effects folder",
                     "sound \"../../Saves/PlayerSave\"\n  voice sine f=440\nend\n", nullptr},
        BrokenRecipe{"level far off the others", "sound \"T/A\" level=12\n  voice sine f=440\nend\n", nullptr},
        BrokenRecipe{"track shorter than the loop", kValidSfx,
                     "name T.wav\ntempo 120\nmeter 4\nbars 2\ninstrument l osc=sine\n"
                     "pattern p\n  c1 |\nend\ntrack l p\n"},
        BrokenRecipe{"bar line inside a bar", kValidSfx,
                     "name T.wav\ntempo 120\nmeter 4\nbars 1\ninstrument l osc=sine\n"
                     "pattern p\n  c4 d4 e4 | f4\nend\ntrack l p\n"},
        BrokenRecipe{"unknown pattern", kValidSfx,
                     "name T.wav\ntempo 120\nmeter 4\nbars 1\ninstrument l osc=sine\ntrack l nothing\n"},
        BrokenRecipe{"ragged drum grid", kValidSfx,
                     "name T.wav\ntempo 120\nmeter 4\nbars 1\ninstrument k drum=kick\n"
                     "instrument s drum=snare\ndrums d\n  k x...x...x...x...\n  s ....x.......x.\nend\n"
                     "track drums d\n"},
        BrokenRecipe{"pan past the right edge", kValidSfx,
                     "name T.wav\ntempo 120\nmeter 4\nbars 1\nstereo\ninstrument l osc=sine pan=1.5\n"
                     "pattern p\n  c1 |\nend\ntrack l p\n"},
        BrokenRecipe{"output name with a folder", kValidSfx,
                     "name ../T.wav\ntempo 120\nmeter 4\nbars 1\ninstrument l osc=sine\n"
                     "pattern p\n  c1 |\nend\ntrack l p\n"}),
    [](const ::testing::TestParamInfo<BrokenRecipe>& info) {
        std::string name = info.param.what;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return name;
    });

TEST(AudioGenerator, ValidMiniatureRecipesProduceTheirFiles)
{
    // the fixture the rejection cases start from is itself accepted, so each
    // rejection above is caused by its one fault
    fs::path folder = FreshFolder("valid");
    fs::path content = folder / "content";
    fs::create_directories(content / "music");
    std::ofstream(content / "sfx.txt") << kValidSfx;
    std::ofstream(content / "music" / "test.txt") << kValidScore;
    fs::path assets = folder / "Assets";
    ASSERT_EQ(RunGenerator(content, assets), 0);
    Signal beep, music;
    ASSERT_TRUE(LoadSignal((assets / "Sounds/SFX/Test/Beep.wav").string(), beep));
    ASSERT_TRUE(LoadSignal((assets / "Sounds/MUSIC/Test_Music.wav").string(), music));
    EXPECT_NEAR(music.seconds, 2.0, 1e-3) << "one bar of 4/4 at 120 bpm";
    EXPECT_GT(beep.peak, 0.1);
    fs::remove_all(folder);
}

// rising zero crossings per second between two times: the pitch of a pure tone
double ZeroCrossingHz(const Signal& signal, double from, double to)
{
    size_t a = static_cast<size_t>(from * signal.rate), b = static_cast<size_t>(to * signal.rate);
    int crossings = 0;
    for (size_t i = a + 1; i < b && i < signal.samples.size(); ++i)
        crossings += signal.samples[i - 1] < 0.0 && signal.samples[i] >= 0.0;
    return crossings / (to - from);
}

// the strongest period of a plucked string, searched between two frequencies
double AutocorrelationHz(const Signal& signal, double at, double lowHz, double highHz)
{
    constexpr size_t kSpan = 4096;
    size_t start = static_cast<size_t>(at * signal.rate);
    size_t minLag = static_cast<size_t>(signal.rate / highHz), maxLag = static_cast<size_t>(signal.rate / lowHz);
    double best = -1e30;
    size_t bestLag = minLag;
    for (size_t lag = minLag; lag <= maxLag; ++lag) {
        double sum = 0.0;
        for (size_t i = start; i < start + kSpan; ++i)
            sum += signal.samples[i] * signal.samples[i + lag];
        if (sum > best) {
            best = sum;
            bestLag = lag;
        }
    }
    return static_cast<double>(signal.rate) / bestLag;
}

TEST(AudioGenerator, StereoScorePansEachInstrumentToItsSide)
{
    // two dry tones, one hard left and one hard right: each channel carries
    // its own pitch alone, and the loader sees a two-channel file
    fs::path folder = FreshFolder("stereo");
    fs::path content = folder / "content";
    fs::create_directories(content / "music");
    std::ofstream(content / "sfx.txt") << kValidSfx;
    std::ofstream(content / "music" / "pan.txt")
        << "name Pan.wav\ntempo 60\nmeter 4\nbars 1\nstereo\n"
           "instrument lo osc=sine gate=1 pan=-1\ninstrument hi osc=sine gate=1 pan=1\n"
           "pattern a\n  o4 a1 |\nend\npattern b\n  o5 e1 |\nend\ntrack lo a\ntrack hi b\n";
    fs::path assets = folder / "Assets";
    ASSERT_EQ(RunGenerator(content, assets), 0);
    Signal pan;
    ASSERT_TRUE(LoadSignal((assets / "Sounds/MUSIC/Pan.wav").string(), pan));
    ASSERT_EQ(pan.channels, 2u);
    ASSERT_EQ(pan.right.size(), pan.samples.size());
    Signal right = pan;
    right.samples = pan.right;
    EXPECT_NEAR(ZeroCrossingHz(pan, 0.5, 3.5), 440.0, 1.0) << "left: the A alone";
    EXPECT_NEAR(ZeroCrossingHz(right, 0.5, 3.5), 659.26, 1.0) << "right: the E alone";
    fs::remove_all(folder);
}

TEST(AudioGenerator, NotesSoundAtTheirPitch)
{
    // A4 = 440 Hz; ">" lifts an octave; "@-12" moves a pattern down one; the
    // plucked string must be tuned as well as the plain oscillator
    fs::path folder = FreshFolder("pitch");
    fs::path content = folder / "content";
    fs::create_directories(content / "music");
    std::ofstream(content / "sfx.txt") << kValidSfx;
    std::ofstream(content / "music" / "sine.txt")
        << "name Sine.wav\ntempo 60\nmeter 4\nbars 2\ninstrument l osc=sine gate=1\n"
           "pattern p\n  o4 a1 | > a1 |\nend\ntrack l p\n";
    std::ofstream(content / "music" / "pluck.txt")
        << "name Pluck.wav\ntempo 60\nmeter 4\nbars 1\ninstrument l osc=pluck ring=6 gate=1\n"
           "pattern p\n  o4 a1 |\nend\ntrack l p@-12\n";
    fs::path assets = folder / "Assets";
    ASSERT_EQ(RunGenerator(content, assets), 0);
    Signal sine, pluck;
    ASSERT_TRUE(LoadSignal((assets / "Sounds/MUSIC/Sine.wav").string(), sine));
    ASSERT_TRUE(LoadSignal((assets / "Sounds/MUSIC/Pluck.wav").string(), pluck));
    EXPECT_NEAR(ZeroCrossingHz(sine, 0.5, 3.5), 440.0, 1.0);
    EXPECT_NEAR(ZeroCrossingHz(sine, 4.5, 7.5), 880.0, 1.0);
    EXPECT_NEAR(AutocorrelationHz(pluck, 1.0, 150.0, 300.0), 220.0, 2.0);
    fs::remove_all(folder);
}

}  // namespace
