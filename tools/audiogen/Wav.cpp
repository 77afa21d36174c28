/*
 * Measures how loud a signal of doubles is, turns such signals into 16-bit samples and stores them
 * as WAV files. The plain measurement works on the samples as they come; the weighted ones first
 * run them through two filters in series. Measuring and encoding are independent of each other,
 * and the writer takes samples that are already encoded. The writer builds the whole file in
 * memory before it touches the disk, and throws RecipeError on a bad layout or a failed write.
 */
#include "Wav.hpp"

#include "Dsp.hpp"
#include "Text.hpp"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace audiogen {

namespace {

constexpr double kLoudnessWindowSeconds = 0.05;
// The largest positive 16-bit value, so an input of +1.0 still fits.
constexpr double kFullScale16 = 32767.0;
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kBitsPerSample = 16;

void PutU32(std::vector<unsigned char>& out, uint32_t value)
{
    // Lowest byte first, as WAV wants it whatever the host's byte order: 0x01020304 goes out as 04
    // 03 02 01.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFF));
}

void PutU16(std::vector<unsigned char>& out, uint16_t value)
{
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

}  // namespace

// One pass gives peak and RMS, a second slides a window over the squares for the loudest stretch.
// An empty signal returns all zeros, which also keeps the divisions below from dividing by zero.
Levels MeasureLevels(const std::vector<double>& samples)
{
    Levels levels;
    if (samples.empty())
        return levels;
    double sum = 0.0;
    for (double s : samples) {
        levels.peak = std::max(levels.peak, std::fabs(s));
        sum += s * s;
    }
    levels.rms = std::sqrt(sum / static_cast<double>(samples.size()));

    size_t window = static_cast<size_t>(kLoudnessWindowSeconds * kSampleRate);
    // A signal shorter than the window is measured as one window of its own length; otherwise no
    // window would ever fill and the result would stay 0.
    window = std::min(window, samples.size());
    double running = 0.0;
    double best = 0.0;
    for (size_t i = 0; i < samples.size(); ++i) {
        running += samples[i] * samples[i];
        // Drops the square that has just left the window: with a window of 3, step 3 removes
        // sample 0 and leaves samples 1 to 3.
        if (i >= window)
            running -= samples[i - window] * samples[i - window];
        // Sums taken before the window is full do not count.
        if (i + 1 >= window)
            best = std::max(best, running);
    }
    levels.loudestWindow = std::sqrt(std::max(best, 0.0) / static_cast<double>(window));
    return levels;
}

int16_t EncodeSample16(double sample)
{
    // Clamping first keeps the cast in range. 0.5 gives 16383.5, which lround takes away from zero
    // to 16384; -1.0 gives -32767, so -32768 never comes out.
    return static_cast<int16_t>(std::lround(std::clamp(sample, -1.0, 1.0) * kFullScale16));
}

std::vector<int16_t> EncodePcm16(const std::vector<double>& samples)
{
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = EncodeSample16(samples[i]);
    return pcm;
}

namespace {

// The loudness weighting shared by the effects and the music: the lows cut
// below 100 Hz and the presence (around 1.5 kHz) lifted by 4 dB. Feeds each
// weighted sample to `use`, in order.
template <typename Use>
void Weighted(const std::vector<double>& samples, Use&& use)
{
    constexpr double kLowCutHz = 100.0;
    constexpr double kLowCutQ = 0.5;
    constexpr double kPresenceHz = 1500.0;
    constexpr double kPresenceBoostDb = 4.0;
    Svf lowCut, presence;
    lowCut.Set(kLowCutHz, kLowCutQ);
    presence.Set(kPresenceHz, 0.707);
    // One is taken off because the unfiltered signal is added back in full: where the high output
    // is zero the gain stays 1, where it passes everything it reaches the full boost.
    const double boost = DbToGain(kPresenceBoostDb) - 1.0;
    for (size_t i = 0; i < samples.size(); ++i) {
        double x = lowCut.Tick(samples[i]).high;
        use(i, x + boost * presence.Tick(x).high);
    }
}

}  // namespace

// RMS and loudest window come from the weighted copy, the peak from the untouched samples, hence
// the two measuring passes.
Levels MeasureWeightedLevels(const std::vector<double>& samples)
{
    std::vector<double> weighted(samples.size());
    Weighted(samples, [&](size_t i, double w) { weighted[i] = w; });
    Levels levels = MeasureLevels(weighted);
    levels.peak = MeasureLevels(samples).peak;  // the ceiling is about the real waveform
    return levels;
}

double MeasureWeightedRms(const std::vector<double>& samples)
{
    if (samples.empty())
        return 0.0;
    // summed in the same order as MeasureLevels, so the figure is the same to the bit
    double sum = 0.0;
    Weighted(samples, [&](size_t, double w) { sum += w * w; });
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

void WriteWavMono16(const std::string& path, const std::vector<int16_t>& samples) { WriteWav16(path, samples, 1); }

void WriteWav16(const std::string& path, const std::vector<int16_t>& samples, int channels)
{
    // Checked before any folder or file is touched. An empty sample list passes and gives a file
    // of just the header.
    if (channels < 1 || channels > 2 || samples.size() % static_cast<size_t>(channels) != 0)
        throw RecipeError("a WAV is mono or stereo, with whole frames: " + path);
    const uint16_t kChannels = static_cast<uint16_t>(channels);
    const uint32_t kBytesPerFrame = kChannels * kBitsPerSample / 8;
    // Counts samples of both channels, not frames: 1000 stereo frames are 2000 samples, so 4000
    // bytes.
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * kBitsPerSample / 8);

    std::vector<unsigned char> bytes;
    bytes.reserve(44 + dataBytes);
    bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36.
    PutU32(bytes, 36 + dataBytes);
    bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // Length of the fmt fields that follow, up to the bits per sample: 2 + 2 + 4 + 4 + 2 + 2.
    PutU32(bytes, 16);
    PutU16(bytes, kFormatPcm);
    PutU16(bytes, kChannels);
    PutU32(bytes, kSampleRate);
    PutU32(bytes, kSampleRate * kBytesPerFrame);
    PutU16(bytes, kBytesPerFrame);
    PutU16(bytes, kBitsPerSample);
    bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
    PutU32(bytes, dataBytes);
    for (int16_t s : samples)
        PutU16(bytes, static_cast<uint16_t>(s));

    std::filesystem::path target(path);
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path());
    // write beside and rename, so a reader never sees half a file
    std::filesystem::path temp = target;
    // Appends to the file name, so the temporary file lies in the target's folder and the rename
    // stays within one file system.
    temp += ".part";
    {
        // The block around the stream closes it before the rename. A throw in here skips the
        // rename, so an earlier target keeps its content.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            throw RecipeError("cannot write " + temp.string());
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw RecipeError("write failed: " + temp.string());
    }
    std::filesystem::rename(temp, target);
}

}  // namespace audiogen
