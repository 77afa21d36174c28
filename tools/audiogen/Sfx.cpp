/*
 * Turns text recipes into finished effect buffers in two stages. ReadSfxRecipes checks only the
 * block structure and keeps each line's words, so a bad voice option surfaces later, when
 * RenderSfx parses it. RenderSfx renders the voices one after another into a shared mix that grows
 * as needed, then removes DC, trims, fades and levels, in that order, because each step measures
 * or shapes what the one before left. Randomness comes from seeds derived from the effect's path,
 * the voice's position and its seed key.
 */
#include "Sfx.hpp"

#include "Dsp.hpp"
#include "Text.hpp"
#include "Wav.hpp"

#include <cmath>
#include <map>

namespace audiogen {

namespace {

// levels: the loudest 50 ms of every effect sits at the same RMS; a recipe may
// move its sound a few dB (footsteps lower, the King's blows higher)
constexpr double kEffectWindowRmsDb = -13.0;
constexpr double kEffectPeakCeiling = 0.89;  // -1 dBFS
// The error text in RenderSfx spells out this 6, so change both together.
constexpr double kMaxLevelOffsetDb = 6.0;
constexpr double kEffectCommonRmsDb = -17.5;  // whole-sound plain RMS every effect is held near
constexpr double kEffectRmsSpreadDb = 2.5;    // +/- around it (the content test allows 3)
constexpr double kPeakKnee = 0.8;             // of the ceiling: peaks above are rounded off
constexpr double kTrimFloorDb = -54.0;        // below the peak: counts as silence
constexpr double kFadeInSeconds = 0.001;
constexpr double kFadeOutSeconds = 0.008;
// It also keeps the attack above zero, which Envelope divides by.
constexpr double kMinAttackSeconds = 0.0015;  // shorter attacks click
// Swept cutoffs are recomputed once per this many samples; a larger value saves work but makes
// sweeps move in coarser steps.
constexpr int kFilterUpdateSamples = 16;

enum class Wave { SINE, TRIANGLE, SAW, SQUARE, NOISE, SAMPLED_NOISE, PINK, BROWN, METAL, FM };

// The error text in ParseVoice lists these names by hand, so a new wave needs adding there too.
const std::map<std::string, Wave> kWaveNames = {
    {"sine", Wave::SINE},   {"tri", Wave::TRIANGLE},    {"saw", Wave::SAW},     {"square", Wave::SQUARE},
    {"noise", Wave::NOISE}, {"snoise", Wave::SAMPLED_NOISE}, {"pink", Wave::PINK}, {"brown", Wave::BROWN},
    {"metal", Wave::METAL}, {"fm", Wave::FM},
};

struct Partial {
    double ratio = 1.0;
    double amp = 1.0;
    double decay = 1.0;  // s, time constant of its own exponential fade
};

// One parsed voice line. Its sweeps run over the full attack + hold + decay of a grain, while arp,
// vibrato and tremolo follow time in seconds from the grain's start.
struct Voice {
    Wave wave = Wave::SINE;
    double start = 0.0, attack = 0.005, hold = 0.0, decay = 0.1, curve = 1.0;  // s; decay shape (1-x)^curve
    Sweep freq, duty, lowPass, highPass, bandPass, amRate, fmIndex;
    double q = 0.707;
    std::vector<std::pair<double, double>> arp;  // (time s, frequency ratio from then on)
    double vibDepth = 0.0, vibRate = 0.0;         // semitones, Hz
    double amDepth = 0.0;
    double fmRatio = 1.0;
    std::vector<Partial> partials;
    double drive = 0.0;
    double gain = 1.0;
    int grains = 1;
    // These take effect only when grains is above 1; RenderVoice skips them for a single grain.
    double spread = 0.0, pitchJitter = 0.0, gainJitterDb = 0.0;
    uint64_t seed = 0;
};

// Expects the whole line: words[0] is the keyword, words[1] the wave, and options start at index
// 2. Defaults live in these calls, and a missing key never fails except partials= on a metal
// voice.
Voice ParseVoice(const std::vector<std::string>& words, const std::string& where, uint64_t seed)
{
    if (words.size() < 2 || !kWaveNames.count(words[1]))
        throw RecipeError(where + ": voice needs a wave (sine tri saw square noise snoise pink brown metal fm)");
    Voice v;
    v.wave = kWaveNames.at(words[1]);
    Options o(words, 2, where);
    v.start = o.Number("t", 0.0);
    v.attack = std::max(o.Number("a", 0.005), kMinAttackSeconds);
    v.hold = o.Number("h", 0.0);
    v.decay = o.Number("d", 0.1);
    v.curve = o.Number("c", 1.0);
    v.freq = o.SweepOf("f", 440.0);
    v.duty = o.SweepOf("duty", 0.5);
    v.lowPass = o.SweepOf("lp", 0.0);
    v.highPass = o.SweepOf("hp", 0.0);
    v.bandPass = o.SweepOf("bp", 0.0);
    v.q = o.Number("q", 0.707);
    for (const auto& row : o.Table("arp")) {
        if (row.size() != 2)
            throw RecipeError(where + ": arp wants time:ratio entries");
        v.arp.emplace_back(row[0], row[1]);
    }
    v.vibDepth = o.Number("vib", 0.0);
    v.vibRate = o.Number("vibrate", 6.0);
    v.amDepth = o.Number("am", 0.0);
    v.amRate = o.SweepOf("amrate", 20.0);
    v.fmRatio = o.Number("fmr", 1.0);
    v.fmIndex = o.SweepOf("fmi", 0.0);
    for (const auto& row : o.Table("partials")) {
        if (row.size() != 3)
            throw RecipeError(where + ": partials want ratio:amp:decay entries");
        v.partials.push_back({row[0], row[1], row[2]});
    }
    if (v.wave == Wave::METAL && v.partials.empty())
        throw RecipeError(where + ": a metal voice needs partials=");
    v.drive = o.Number("drive", 0.0);
    v.gain = DbToGain(o.Number("gain", 0.0));
    v.grains = o.Integer("grains", 1);
    v.spread = o.Number("spread", 0.0);
    v.pitchJitter = o.Number("pj", 0.0);
    v.gainJitterDb = o.Number("gj", 0.0);
    // The product binds before the xor, so seed=0 or no seed key leaves the base seed unchanged,
    // and any other number gives the voice a different random stream.
    v.seed = seed ^ static_cast<uint64_t>(o.Integer("seed", 0)) * 0x9E3779B97F4A7C15ull;
    // Has to follow every read above: a key not yet read at this point is reported as unknown.
    o.CheckAllUsed();
    if (v.decay <= 0.0 || v.grains < 1)
        throw RecipeError(where + ": decay must be > 0 and grains >= 1");
    return v;
}

// Linear rise, flat hold, then a shaped fall to zero. With attack 0.005, hold 0, decay 0.1 and
// curve 2, t = 0.055 gives x = 0.5 and a level of 0.25; curve 1 would give 0.5.
double Envelope(const Voice& v, double t)
{
    if (t < v.attack)
        return t / v.attack;
    t -= v.attack;
    if (t < v.hold)
        return 1.0;
    t -= v.hold;
    double x = std::min(t / v.decay, 1.0);
    return std::pow(1.0 - x, v.curve);
}

// one grain of a voice, added into `out` from sample `offset` on
void RenderGrain(const Voice& v, Rng& rng, double offsetSeconds, double pitchRatio, double gain,
                 std::vector<double>& out)
{
    double total = v.attack + v.hold + v.decay;
    size_t count = static_cast<size_t>(total * kSampleRate);
    size_t offset = static_cast<size_t>(std::max(0.0, offsetSeconds) * kSampleRate);
    // The buffer only grows here, so what earlier voices and grains wrote stays in place and this
    // grain is summed onto it.
    if (out.size() < offset + count)
        out.resize(offset + count, 0.0);

    // Filter and noise state is local, so each grain starts fresh and nothing rings over from the
    // one before.
    Svf low, high, band, band2;  // band-pass runs twice: 12 dB/octave skirts
    PinkNoise pink;
    double brown = 0.0;
    // The order of random draws is part of the sound: start phase, held level, partial phases,
    // then per-sample noise. Adding or moving a draw changes this grain and the later grains of
    // the voice.
    double phase = rng.Uniform();
    double modPhase = 0.0;
    double held = rng.Bipolar();
    std::vector<double> partialPhase(v.partials.size(), 0.0);
    for (double& p : partialPhase)
        p = rng.Uniform();

    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double x = t / total;
        double ratio = pitchRatio;
        // The last entry whose time has passed wins, so entries need to be in time order. Ratios
        // apply to the base pitch and do not build up: with 0.05:1.5,0.1:2 the ratio is 1.5 at
        // 0.07 s and 2 from 0.1 s.
        for (const auto& [when, step] : v.arp) {
            if (t >= when)
                ratio = pitchRatio * step;
        }
        double f = v.freq.Exponential(x) * ratio;
        if (v.vibDepth != 0.0)
            f *= std::pow(2.0, v.vibDepth * std::sin(kTwoPi * v.vibRate * t) / 12.0);
        // Half a cycle per sample is the highest frequency the sample rate can carry.
        double dt = std::min(f / kSampleRate, 0.5);
        phase += dt;
        bool wrapped = phase >= 1.0;
        WrapPhase(phase);

        double s = 0.0;
        switch (v.wave) {
        case Wave::SINE: s = std::sin(kTwoPi * phase); break;
        case Wave::TRIANGLE: s = TriangleWave(phase); break;
        case Wave::SAW: s = SawWave(phase, dt); break;
        case Wave::SQUARE: s = PulseWave(phase, dt, std::clamp(v.duty.Linear(x), 0.02, 0.98)); break;
        case Wave::NOISE: s = rng.Bipolar(); break;
        case Wave::SAMPLED_NOISE:
            // sfxr-style: a new random level each period, so the pitch slide is heard in the noise
            if (wrapped)
                held = rng.Bipolar();
            s = held;
            break;
        case Wave::PINK: s = pink.Tick(rng.Bipolar()); break;
        case Wave::BROWN:
            // The 0.98 leak pulls the running sum back towards zero, so it cannot wander off as a
            // plain sum of noise would.
            brown = 0.98 * brown + 0.2 * rng.Bipolar();
            s = brown * 1.5;
            break;
        case Wave::METAL:
            for (size_t p = 0; p < v.partials.size(); ++p) {
                const Partial& partial = v.partials[p];
                // Each partial keeps its own phase, since multiplying the wrapped main phase by a
                // non-integer ratio would jump at every wrap.
                partialPhase[p] += dt * partial.ratio;
                WrapPhase(partialPhase[p]);
                s += partial.amp * std::exp(-t / partial.decay) * std::sin(kTwoPi * partialPhase[p]);
            }
            break;
        case Wave::FM:
            modPhase += dt * v.fmRatio;
            WrapPhase(modPhase);
            // The index is a phase swing in radians, so fmi=0 leaves a plain sine.
            s = std::sin(kTwoPi * phase + v.fmIndex.Linear(x) * std::sin(kTwoPi * modPhase));
            break;
        }

        // Sample 0 passes this test, so the coefficients are set before the first Tick.
        if (i % kFilterUpdateSamples == 0) {
            if (v.highPass.set)
                high.Set(v.highPass.Exponential(x), v.q);
            if (v.lowPass.set)
                low.Set(v.lowPass.Exponential(x), v.q);
            if (v.bandPass.set) {
                band.Set(v.bandPass.Exponential(x), v.q);
                band2.Set(v.bandPass.Exponential(x), v.q);
            }
        }
        if (v.highPass.set)
            s = high.Tick(s).high;
        if (v.lowPass.set)
            s = low.Tick(s).low;
        if (v.bandPass.set)
            s = band2.Tick(band.Tick(s).band).band / v.q;
        // The multiplier swings between 1 and 1 - amDepth, so tremolo only lowers the level:
        // am=0.5 moves between 1 and 0.5.
        if (v.amDepth != 0.0)
            s *= 1.0 - v.amDepth * (0.5 + 0.5 * std::sin(kTwoPi * v.amRate.Linear(x) * t));
        // Dividing by tanh(1 + drive) keeps an input of 1 at 1 while lifting quieter parts: with
        // drive=1, 0.5 becomes about 0.79.
        if (v.drive > 0.0)
            s = std::tanh(s * (1.0 + v.drive)) / std::tanh(1.0 + v.drive);
        // The envelope comes after the drive, so the distortion keeps its character while the
        // sound fades.
        out[offset + i] += s * Envelope(v, t) * gain;
    }
}

// All grains draw from one generator in turn, so they differ from each other although they share
// the voice's settings.
void RenderVoice(const Voice& v, std::vector<double>& out)
{
    Rng rng(v.seed);
    for (int g = 0; g < v.grains; ++g) {
        double when = v.start;
        double pitch = 1.0;
        double gain = v.gain;
        if (v.grains > 1) {
            when += v.spread * rng.Uniform();
            pitch = std::pow(2.0, v.pitchJitter * rng.Bipolar() / 12.0);
            gain *= DbToGain(-v.gainJitterDb * rng.Uniform());
        }
        RenderGrain(v, rng, when, pitch, gain, out);
    }
}

}  // namespace

std::vector<SfxJob> ReadSfxRecipes(const std::string& path)
{
    std::vector<SfxJob> jobs;
    bool inside = false;
    for (const SourceLine& line : ReadSourceLines(path)) {
        // ReadSourceLines drops lines without words, so index 0 exists.
        const std::string& head = line.words[0];
        std::string where = path + ":" + std::to_string(line.number);
        if (head == "sound") {
            if (inside || line.words.size() < 2)
                throw RecipeError(where + ": 'sound <path>' outside a sound block expected");
            // the path stays inside Sounds/SFX/: a recipe can never reach the saves or settings
            const std::string& name = line.words[1];
            if (name.empty() || name[0] == '/' || name.find("..") != std::string::npos || name.find('\\') != std::string::npos)
                throw RecipeError(where + ": a sound path is relative and stays inside Sounds/SFX/");
            SfxJob job;
            job.relativePath = name + ".wav";
            job.line = line.number;
            // Keeps the keyword and the name too; RenderSfx skips them by starting its options at
            // index 2.
            job.headerWords = line.words;
            job.sourcePath = path;
            jobs.push_back(std::move(job));
            inside = true;
        } else if (head == "voice") {
            if (!inside)
                throw RecipeError(where + ": voice outside a sound block");
            jobs.back().voiceWords.push_back(line.words);
        } else if (head == "end") {
            // The inside test comes first, since jobs may still be empty and back() needs an
            // element.
            if (!inside || jobs.back().voiceWords.empty())
                throw RecipeError(where + ": 'end' without a sound that has voices");
            inside = false;
        } else {
            throw RecipeError(where + ": unknown word '" + head + "'");
        }
    }
    if (inside)
        throw RecipeError(path + ": last sound has no 'end'");
    return jobs;
}

std::vector<double> RenderSfx(const SfxJob& job)
{
    std::string where = job.sourcePath + ":" + std::to_string(job.line);
    Options header(job.headerWords, 2, where);
    double levelDb = header.Number("level", 0.0);
    double maxLength = header.Number("maxlen", 1.5);
    header.CheckAllUsed();
    if (std::fabs(levelDb) > kMaxLevelOffsetDb)
        throw RecipeError(where + ": level offsets are kept within +/-6 dB so effects stay matched");

    // Seeding from the path gives each effect its own noise, so renaming an effect changes how it
    // sounds, and so does reordering its voices.
    uint64_t seed = HashString(job.relativePath);
    std::vector<double> mix;
    for (size_t i = 0; i < job.voiceWords.size(); ++i) {
        Voice v = ParseVoice(job.voiceWords[i], where + " voice " + std::to_string(i + 1), seed + i * 7919);
        RenderVoice(v, mix);
    }

    // Done before any measuring, since a constant offset would count towards the peak and could
    // keep a silent tail above the trim floor.
    DcBlocker dc;
    for (double& s : mix)
        s = dc.Tick(s);

    // trim the inaudible tail, then cap the length
    Levels raw = MeasureLevels(mix);
    if (raw.peak <= 0.0)
        throw RecipeError(where + ": the sound is silent");
    // About 0.002 of the peak. The peak was checked to be above zero, so the loop below stops at
    // the latest on the peak sample.
    double floor = raw.peak * DbToGain(kTrimFloorDb);
    size_t last = mix.size();
    while (last > 0 && std::fabs(mix[last - 1]) < floor)
        --last;
    size_t fadeOut = static_cast<size_t>(kFadeOutSeconds * kSampleRate);
    // The fade's length is added after the last audible sample, so the fade-out normally covers
    // only the quiet tail. When maxlen cuts the sound short, it runs over audible material and
    // prevents a click.
    size_t length = std::min(last + fadeOut, static_cast<size_t>(maxLength * kSampleRate));
    mix.resize(length, 0.0);

    size_t fadeIn = static_cast<size_t>(kFadeInSeconds * kSampleRate);
    for (size_t i = 0; i < fadeIn && i < mix.size(); ++i)
        mix[i] *= static_cast<double>(i) / fadeIn;
    // Counts back from the end, so the very last sample becomes exactly zero.
    for (size_t i = 0; i < fadeOut && i < mix.size(); ++i)
        mix[mix.size() - 1 - i] *= static_cast<double>(i) / fadeOut;

    // Measured after trimming and fading, because both change the levels. The first gain aims the
    // loudest window at its target, and the next line lowers it if the peak would pass the
    // ceiling.
    Levels levels = MeasureWeightedLevels(mix);
    double gain = DbToGain(kEffectWindowRmsDb + levelDb) / levels.loudestWindow;
    gain = std::min(gain, kEffectPeakCeiling / levels.peak);
    // then the whole sound's plain RMS is held near one common level, so a
    // long ringing tail or a lone sharp click does not leave an effect a few
    // dB under the rest; a quiet one lifted here has its rare peaks rounded
    // off under the ceiling instead of being held back by them
    const double rms = MeasureLevels(mix).rms * gain;
    const double lowest = DbToGain(kEffectCommonRmsDb - kEffectRmsSpreadDb);
    const double highest = DbToGain(kEffectCommonRmsDb + kEffectRmsSpreadDb);
    // Inside the band of -20 to -15 dB the factor is 1; an effect at -23 dB is raised by 3 dB. The
    // level offset is already in rms, so the clamp can take part of it back. The lower bound on
    // the divisor avoids dividing by zero.
    gain *= std::clamp(rms, lowest, highest) / std::max(rms, 1e-12);
    // Scaled so the ceiling counts as 1 inside the limiter; the knee then sits at 0.8 * 0.89 =
    // 0.712 of full scale.
    for (double& s : mix)
        s = kEffectPeakCeiling * SoftLimit(s * gain / kEffectPeakCeiling, kPeakKnee);
    return mix;
}

}  // namespace audiogen
