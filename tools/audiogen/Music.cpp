/*
 * Turns a text score into a looping 16-bit track. ReadScore parses instruments and patterns and
 * unrolls the tracks into one list of events in absolute beats. RenderMusic renders each event
 * with RenderNote or RenderDrum into one reused buffer and mixes it into loop-long buses, wrapping
 * past the end. Echo and reverb then run over the sends, after a preroll that makes the loop join,
 * and the result is scaled to a target loudness, limited and encoded. Randomness comes from seeded
 * generators, so reordering events or draws changes the sound.
 */
#include "Music.hpp"

#include "Dsp.hpp"
#include "Text.hpp"
#include "Wav.hpp"

#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>

namespace audiogen {

namespace {

constexpr double kMusicRmsDb = -21.0;        // whole-loop weighted RMS; effects sit above it
constexpr double kMusicCeiling = 0.86;       // peak after the soft limiter, about -1.3 dBFS
constexpr double kLimiterKnee = 0.7;         // fraction of the ceiling where limiting starts
constexpr double kMaxNoteTailSeconds = 8.0;  // release and ring are cut here
constexpr int kControlRate = 32;             // samples between filter coefficient updates
constexpr double kEffectsPrerollSeconds = 12.0;  // reverb and echo tails die out well within this
constexpr double kVibratoFadeInSeconds = 0.25;
constexpr double kKeyTrackCentreHz = 261.63;  // middle C: key tracking leaves the cutoff as set here
constexpr int kPitchRate = 8;                // samples between pitch (vibrato, drop) updates
constexpr int kDefaultVelocity = 12;         // MML "v12" = unit gain
constexpr int kMaxVelocity = 15;
constexpr double kReleaseFloorDb = -60.0;
constexpr int kStepsPerBeat = 4;             // drum grids are in sixteenths
constexpr int kStereoReverbSpread = 23;      // samples longer lines in the right channel's room
constexpr double kStereoEchoStretch = 1.5;   // the right echo repeats at 1.5 times the left's delay

// ---------------------------------------------------------------- instruments

enum class Osc { SAW, SQUARE, TRIANGLE, SINE, PLUCK, FM, ORGAN };
enum class Drum { KICK, SNARE, HAT, OPEN_HAT, SHAKER, CLAP, TOM, TAIKO, CRASH, RIM, ANVIL };
enum class Formant { NONE, AH, OO };

const std::map<std::string, Osc> kOscNames = {
    {"saw", Osc::SAW},     {"square", Osc::SQUARE}, {"tri", Osc::TRIANGLE}, {"sine", Osc::SINE},
    {"pluck", Osc::PLUCK}, {"fm", Osc::FM},         {"organ", Osc::ORGAN},
};
const std::map<std::string, Drum> kDrumNames = {
    {"kick", Drum::KICK},   {"snare", Drum::SNARE},   {"hat", Drum::HAT},     {"ohat", Drum::OPEN_HAT},
    {"shaker", Drum::SHAKER}, {"clap", Drum::CLAP},   {"tom", Drum::TOM},     {"taiko", Drum::TAIKO},
    {"crash", Drum::CRASH}, {"rim", Drum::RIM},       {"anvil", Drum::ANVIL},
};

// One 'instrument' line of the score. RenderDrum reads just drum, tune and decayScale and
// RenderNote uses the melodic fields; gain, sends and pan are applied afterwards by RenderMusic to
// both kinds.
struct Instrument {
    std::string name;
    bool isDrum = false;
    Drum drum = Drum::KICK;
    Osc osc = Osc::SAW;
    int unison = 1;
    double detuneCents = 0.0;
    double pulseWidth = 0.5;
    double sub = 0.0;
    double attack = 0.005, decay = 0.2, sustain = 0.7, release = 0.15;  // s, s, level, s
    // lowPass is a cutoff in Hz, with 0 meaning no filter. lowPassEnv is in octaves and fades with
    // the time constant lowPassDecay; keyTrack is an exponent, so 1 makes the cutoff follow the
    // pitch fully.
    double lowPass = 0.0, lowPassEnv = 0.0, lowPassDecay = 0.2, q = 0.707, keyTrack = 0.0;
    // Depth in semitones, rate in Hz, delay in seconds from the note's start.
    double vibDepth = 0.0, vibRate = 5.0, vibDelay = 0.2;
    double breath = 0.0;
    double fmRatio = 1.0, fmIndex = 1.0, fmDecay = 0.5, fmFloor = 0.0;
    double damp = 0.3, ring = 1.5, bright = 0.7;  // pluck: loss filter weight, T60 s, excitation tone
    double pitchDrop = 0.0, pitchTime = 0.03;     // semitones above the note, falling with this time constant
    // Share of the written length that sounds before the release starts.
    double gate = 0.92;
    int octave = 0;
    double gain = 1.0, reverbSend = 0.0, echoSend = 0.0;
    double drive = 0.0;
    double pan = 0.0;  // -1 left .. 1 right; only heard in a stereo score
    std::vector<std::pair<double, double>> drawbars;  // organ: (ratio, level)
    Formant formant = Formant::NONE;
    double tune = 1.0, decayScale = 1.0;  // drums
};

Instrument ParseInstrument(const std::vector<std::string>& words, const std::string& where)
{
    if (words.size() < 2)
        throw RecipeError(where + ": instrument needs a name");
    Instrument in;
    in.name = words[1];
    Options o(words, 2, where);
    if (o.Has("drum")) {
        std::string kind = o.Text("drum", "");
        if (!kDrumNames.count(kind))
            throw RecipeError(where + ": unknown drum '" + kind + "'");
        in.isDrum = true;
        in.drum = kDrumNames.at(kind);
        in.tune = o.Number("tune", 1.0);
        in.decayScale = o.Number("decay", 1.0);
    } else {
        std::string osc = o.Text("osc", "saw");
        if (!kOscNames.count(osc))
            throw RecipeError(where + ": unknown osc '" + osc + "'");
        in.osc = kOscNames.at(osc);
        in.unison = o.Integer("unison", 1);
        in.detuneCents = o.Number("detune", 0.0);
        in.pulseWidth = o.Number("pw", 0.5);
        in.sub = o.Number("sub", 0.0);
        // At least 2 ms, which is 88 samples, so the attack ramp in RenderNote has a non-zero
        // divisor. The lower bounds on decay and release protect the divisions in their step
        // factors in the same way.
        in.attack = std::max(o.Number("a", 0.005), 0.002);
        in.decay = std::max(o.Number("d", 0.2), 0.001);
        in.sustain = o.Number("s", 0.7);
        in.release = std::max(o.Number("r", 0.15), 0.005);
        in.lowPass = o.Number("lp", 0.0);
        in.lowPassEnv = o.Number("lpenv", 0.0);
        in.lowPassDecay = o.Number("lpdecay", 0.2);
        in.q = o.Number("q", 0.707);
        in.keyTrack = o.Number("keytrack", 0.0);
        in.vibDepth = o.Number("vib", 0.0);
        in.vibRate = o.Number("vibrate", 5.0);
        in.vibDelay = o.Number("vibdelay", 0.2);
        in.breath = o.Number("breath", 0.0);
        in.fmRatio = o.Number("fmr", 1.0);
        in.fmIndex = o.Number("fmi", 1.0);
        in.fmDecay = o.Number("fmdecay", 0.5);
        in.fmFloor = o.Number("fmfloor", 0.0);
        in.damp = o.Number("damp", 0.3);
        in.ring = o.Number("ring", 1.5);
        in.bright = o.Number("bright", 0.7);
        in.pitchDrop = o.Number("pdrop", 0.0);
        in.pitchTime = o.Number("ptime", 0.03);
        in.gate = o.Number("gate", 0.92);
        in.octave = o.Integer("oct", 0);
        for (const auto& row : o.Table("bars")) {
            if (row.size() != 2)
                throw RecipeError(where + ": bars wants ratio:level entries");
            in.drawbars.emplace_back(row[0], row[1]);
        }
        std::string formant = o.Text("formant", "none");
        if (formant == "ah")
            in.formant = Formant::AH;
        else if (formant == "oo")
            in.formant = Formant::OO;
        else if (formant != "none")
            throw RecipeError(where + ": formant is ah, oo or none");
    }
    // The score gives decibels; from here on gain is a linear factor, so 0 dB becomes 1.
    in.gain = DbToGain(o.Number("gain", 0.0));
    in.reverbSend = o.Number("rev", 0.0);
    in.echoSend = o.Number("echo", 0.0);
    in.drive = o.Number("drive", 0.0);
    in.pan = o.Number("pan", 0.0);
    if (in.pan < -1.0 || in.pan > 1.0)
        throw RecipeError(where + ": pan is -1..1");
    o.CheckAllUsed();
    // The upper limit matches the eight-element phase and spread arrays in RenderNote; raising it
    // means enlarging those too.
    if (in.unison < 1 || in.unison > 8)
        throw RecipeError(where + ": unison is 1..8");
    // The times and decayScale end up as divisors in the envelopes. Drums pass through here as
    // well, with the melodic fields at their defaults.
    if (in.ring <= 0.0 || in.fmDecay <= 0.0 || in.lowPassDecay <= 0.0 || in.pitchTime <= 0.0 || in.tune <= 0.0 ||
        in.decayScale <= 0.0 || in.gate <= 0.0)
        throw RecipeError(where + ": times, tune and gate must be > 0");
    return in;
}

// Twelve equal steps to the octave around note 69 at 440 Hz: note 60 gives 261.63 Hz, the value of
// kKeyTrackCentreHz.
double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// ---------------------------------------------------------------- note voices

// one melodic note: `hold` s from the start to the note-off, then the release,
// written into `out` (resized to the note; its old storage is reused, so the
// thousands of notes of a score do not each fault in fresh pages)
void RenderNote(const Instrument& in, double midi, double velocity, double hold, Rng& rng, std::vector<double>& out)
{
    const double f0 = MidiToHz(midi + 12.0 * in.octave);
    // A plucked string is not released for longer than it rings.
    const double releaseTime = in.osc == Osc::PLUCK ? std::min(in.release, in.ring) : in.release;
    // The cap covers hold and release together: a note held for 10 s ends at 8 s, smoothed by the
    // fade at the end of this function.
    const double lengthSeconds = std::min(hold + releaseTime, kMaxNoteTailSeconds);
    const size_t count = static_cast<size_t>(lengthSeconds * kSampleRate);
    const size_t holdSamples = static_cast<size_t>(hold * kSampleRate);
    out.resize(count);  // every sample is written below

    std::array<double, 8> phases{};
    std::array<double, 8> spread{};
    for (int u = 0; u < in.unison; ++u) {
        // Random start phases keep unison voices from starting in step, which would give a loud,
        // identical onset on each note.
        phases[u] = rng.Uniform();
        // Spreads the voices evenly from -1 to 1: three voices with 10 cents of detune sit at -10,
        // 0 and +10 cents. A single voice stays on pitch and avoids the division by zero.
        double offset = in.unison == 1 ? 0.0 : (2.0 * u / (in.unison - 1) - 1.0);
        spread[u] = std::pow(2.0, offset * in.detuneCents / 1200.0);
    }
    double subPhase = 0.0, modPhase = 0.0;
    std::vector<double> barPhase(in.drawbars.size(), 0.0);
    Svf filter, breathBand;
    std::array<Svf, 3> formants;
    static constexpr std::array<double, 3> kAh = {800.0, 1150.0, 2900.0};
    static constexpr std::array<double, 3> kOo = {350.0, 650.0, 2700.0};
    static constexpr std::array<double, 3> kFormantGain = {1.0, 0.55, 0.25};
    constexpr double kFormantQ = 6.0;
    constexpr double kFormantMakeup = 2.0;  // the narrow peaks pass only part of a saw's energy
    // Set once, because a vowel's peaks stay at fixed frequencies whatever note is played.
    if (in.formant != Formant::NONE) {
        for (int k = 0; k < 3; ++k)
            formants[k].Set(in.formant == Formant::AH ? kAh[k] : kOo[k], kFormantQ);
    }

    // Karplus-Strong string: a noise burst circulating in a tuned delay line;
    // the two-tap loss filter adds `damp` samples of delay, taken off the line
    std::vector<double> string, burst;
    size_t stringMask = 0;
    double stringDelay = 0.0, stringLoss = 0.0;
    if (in.osc == Osc::PLUCK) {
        // One period in samples less the filter's own delay: at 441 Hz with damp 0.3 that is 100 -
        // 0.3 = 99.7. The minimum of 2 guards very high notes.
        stringDelay = std::max(2.0, kSampleRate / f0 - in.damp);
        // A power of two lets positions wrap with a bit mask. The 4 spare cells leave room for the
        // neighbours that interpolation reads: a delay of 99.7 needs 103 cells and gets 128.
        size_t size = 1;
        while (size < static_cast<size_t>(stringDelay) + 4)
            size <<= 1;
        string.assign(size, 0.0);
        stringMask = size - 1;
        // Loss for one trip round the string. After `ring` seconds there have been f0 * ring
        // trips, which together make 10^-3, or -60 dB; 440 Hz and 1.5 s give 660 trips at about
        // 0.9896 each.
        stringLoss = std::pow(10.0, -3.0 / (f0 * in.ring));
        double lp = 0.0;
        burst.resize(static_cast<size_t>(stringDelay));
        for (double& b : burst) {
            // A one-pole low-pass over the noise: bright 1 leaves it white, and smaller values
            // give a duller pluck.
            lp += in.bright * (rng.Bipolar() - lp);
            b = lp;
        }
    }

    // envelopes advance by per-sample factors instead of calling exp() each sample
    double level = 0.0;
    double decayPart = 1.0;  // (1 - sustain) share still to fall after the attack
    // After `decay` seconds exp(-3), about 5 percent, of the fall towards the sustain level
    // remains.
    const double decayStep = std::exp(-3.0 / (in.decay * kSampleRate));
    // Multiplying by this over releaseTime brings the level down by 60 dB, to a thousandth of its
    // value at the note-off.
    const double releaseStep = std::exp(std::log(DbToGain(kReleaseFloorDb)) / (releaseTime * kSampleRate));
    double fmEnvelope = 1.0;
    const double fmStep = std::exp(-1.0 / (in.fmDecay * kSampleRate));
    const size_t attackSamples = static_cast<size_t>(in.attack * kSampleRate);
    double f = f0, dt = f0 / kSampleRate;
    // the note's time in seconds, needed only on the control ticks
    auto secondsAt = [](size_t i) { return static_cast<double>(i) / kSampleRate; };
    // the cutoff's fixed part (its key tracking), ahead of the envelope's factor
    const double unisonNorm = std::sqrt(static_cast<double>(in.unison));  // detuned voices add by power
    // An octave above middle C with keytrack 0.5 the cutoff is multiplied by the square root of 2;
    // at middle C it is exactly lowPass.
    const double trackedCutoff = in.lowPass * std::pow(f0 / kKeyTrackCentreHz, in.keyTrack);
    for (size_t i = 0; i < count; ++i) {
        // The release multiplies whatever level has been reached, so a note let go during its
        // attack or decay fades from there without a jump. This is why level lives outside the
        // loop.
        if (i < holdSamples) {
            if (i < attackSamples) {
                level = static_cast<double>(i) / attackSamples;
            } else {
                level = in.sustain + (1.0 - in.sustain) * decayPart;
                decayPart *= decayStep;
            }
        } else {
            level *= releaseStep;
        }

        // pitch moves slowly next to the audio: refreshed every few samples
        if (i % kPitchRate == 0 && (in.pitchDrop != 0.0 || in.vibDepth != 0.0)) {
            const double t = secondsAt(i);
            f = f0;
            // The drop fades exponentially: with 12 semitones the note starts an octave high and
            // is about 4.4 semitones high after pitchTime seconds.
            if (in.pitchDrop != 0.0)
                f *= std::pow(2.0, in.pitchDrop * std::exp(-t / in.pitchTime) / 12.0);
            if (in.vibDepth != 0.0 && t > in.vibDelay) {
                // With a delay of 0.2 s the vibrato reaches half its depth at 0.325 s and full
                // depth at 0.45 s, so it does not set in with a jolt.
                double depth = in.vibDepth * std::min(1.0, (t - in.vibDelay) / kVibratoFadeInSeconds);
                f *= std::pow(2.0, depth * FastSin(in.vibRate * t) / 12.0);
            }
            dt = f / kSampleRate;
        }

        double s = 0.0;
        switch (in.osc) {
        case Osc::SAW:
        case Osc::SQUARE:
        case Osc::TRIANGLE:
        case Osc::SINE:
            for (int u = 0; u < in.unison; ++u) {
                double du = dt * spread[u];
                // Advance and wrap before drawing: the wave shapes expect a phase in [0, 1), and
                // the saw and pulse also need this voice's own step to size their edge correction.
                phases[u] += du;
                WrapPhase(phases[u]);
                if (in.osc == Osc::SAW)
                    s += SawWave(phases[u], du);
                else if (in.osc == Osc::SQUARE)
                    s += PulseWave(phases[u], du, in.pulseWidth);
                else if (in.osc == Osc::TRIANGLE)
                    s += TriangleWave(phases[u]);
                else
                    s += FastSin(phases[u]);
            }
            s /= unisonNorm;
            break;
        case Osc::PLUCK: {
            // The read point lies stringDelay samples behind i; adding the buffer size keeps it
            // positive at the start. With size 128 and delay 99.7, i = 0 reads at 28.3, a cell
            // still zero, so the first trip is just the burst. The delay is fixed from f0, so the
            // pitch changes above do not bend the string.
            double read = static_cast<double>(i) + static_cast<double>(string.size()) - stringDelay;
            double base = std::floor(read);
            double frac = read - base;
            size_t i0 = static_cast<size_t>(base) & stringMask;
            size_t i1 = (i0 + 1) & stringMask;
            // Adding the mask is a step back by one with wrapping, so cell 0 is preceded by the
            // buffer's last cell.
            size_t im = (i0 + stringMask) & stringMask;
            double now = string[i0] * (1.0 - frac) + string[i1] * frac;
            double before = string[im] * (1.0 - frac) + string[i0] * frac;
            // Mixing the delayed sample with the one before it dulls the highs a little on each
            // trip; a larger damp up to 0.5 dulls them faster. The burst is fed in only while it
            // lasts.
            s = (i < burst.size() ? burst[i] : 0.0) + stringLoss * ((1.0 - in.damp) * now + in.damp * before);
            string[i & stringMask] = s;
            break;
        }
        case Osc::FM: {
            modPhase += dt * in.fmRatio;
            WrapPhase(modPhase);
            phases[0] += dt;
            WrapPhase(phases[0]);
            // The modulation falls from fmFloor + fmIndex towards fmFloor. With the default floor
            // of 0 the tone starts rich and settles into a plain sine.
            double index = in.fmFloor + in.fmIndex * fmEnvelope;
            fmEnvelope *= fmStep;
            s = FastSin(phases[0] + index * FastSin(modPhase) / kTwoPi);  // index in radians
            break;
        }
        case Osc::ORGAN:
            // Partials are summed without normalising, so their levels set the loudness; without
            // drawbars this adds nothing.
            for (size_t b = 0; b < in.drawbars.size(); ++b) {
                barPhase[b] += dt * in.drawbars[b].first;
                WrapPhase(barPhase[b]);
                s += in.drawbars[b].second * FastSin(barPhase[b]);
            }
            break;
        }
        if (in.sub > 0.0) {
            // Half the note's phase step, so the sub sounds an octave below.
            subPhase += dt * 0.5;
            WrapPhase(subPhase);
            s += in.sub * FastSin(subPhase);
        }
        if (in.breath > 0.0) {
            // The noise band sits an octave above the current pitch. kControlRate is a multiple of
            // kPitchRate, so f has been refreshed in this same sample whenever the pitch moves.
            if (i % kControlRate == 0)
                breathBand.Set(f * 2.0, 1.5);
            s += in.breath * breathBand.Tick(rng.Bipolar()).band;
        }
        // The vowel filters shape all that has been mixed so far, sub and breath included, and
        // their sum replaces it.
        if (in.formant != Formant::NONE) {
            double voiced = 0.0;
            for (int k = 0; k < 3; ++k)
                voiced += kFormantGain[k] * formants[k].Tick(s).band / kFormantQ;  // unity gain at each peak
            s = voiced * kFormantMakeup;
        }
        if (in.lowPass > 0.0) {
            if (i % kControlRate == 0) {
                // An lpenv of 2 opens the filter at four times the tracked cutoff; after
                // lowPassDecay seconds it is at 2^(2/e), about 1.67 times, and it settles at the
                // cutoff itself.
                double cutoff = trackedCutoff * std::pow(2.0, in.lowPassEnv * std::exp(-secondsAt(i) / in.lowPassDecay));
                filter.Set(cutoff, in.q);
            }
            s = filter.Tick(s).low;
        }
        // The division makes an input of 1 come out as 1 whatever the drive, while quieter parts
        // are lifted. It comes before the envelope, so the amount of distortion does not change as
        // the note fades.
        if (in.drive > 0.0)
            s = SoftClip(s * (1.0 + in.drive)) / SoftClip(1.0 + in.drive);
        out[i] = s * level * velocity;
    }
    // the last few samples of a cut tail go to zero smoothly
    constexpr size_t kTailFade = 64;
    // Counts backwards from the end: the last sample is multiplied by 0 and the one 63 places
    // before it by 63/64. The test on count covers notes shorter than the fade.
    for (size_t k = 0; k < kTailFade && k < count; ++k)
        out[count - 1 - k] *= static_cast<double>(k) / kTailFade;
}

// a bank of six detuned square waves: the metallic core of hats and cymbals
double MetalBank(std::array<double, 6>& phase, double tune)
{
    // The frequencies are far from whole-number ratios, so the sum has no clear pitch. The phases
    // live in the caller's array and carry on from sample to sample.
    static constexpr std::array<double, 6> kRatios = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    double s = 0.0;
    for (size_t k = 0; k < kRatios.size(); ++k) {
        phase[k] += kRatios[k] * tune * 1.7 / kSampleRate;
        WrapPhase(phase[k]);
        s += phase[k] < 0.5 ? 1.0 : -1.0;
    }
    return s / 6.0;
}

// one drum hit into `out`, like RenderNote
void RenderDrum(const Instrument& in, double velocity, Rng& rng, std::vector<double>& out)
{
    const double tune = in.tune, dk = in.decayScale;
    // The total length scales with the decay setting just as the main envelopes below do, so a
    // longer hit is not cut off earlier in its fade. A kick's body has fallen to exp(-0.5 / 0.18),
    // about 6 percent, when the final fade finishes it.
    double length = 0.3;
    switch (in.drum) {
    case Drum::KICK: length = 0.5 * dk; break;
    case Drum::SNARE: length = 0.4 * dk; break;
    case Drum::HAT: length = 0.15 * dk; break;
    case Drum::OPEN_HAT: length = 0.6 * dk; break;
    case Drum::SHAKER: length = 0.2 * dk; break;
    case Drum::CLAP: length = 0.4 * dk; break;
    case Drum::TOM: length = 0.8 * dk; break;
    case Drum::TAIKO: length = 1.4 * dk; break;
    case Drum::CRASH: length = 2.8 * dk; break;
    case Drum::RIM: length = 0.1 * dk; break;
    case Drum::ANVIL: length = 1.2 * dk; break;
    }
    const size_t count = static_cast<size_t>(length * kSampleRate);
    out.resize(count);  // every sample is written below
    Svf a, b;
    // Six draws are taken for every kind of drum, used or not, and the noise below continues from
    // there in the same sequence.
    std::array<double, 6> metal{};
    for (double& p : metal)
        p = rng.Uniform();
    double phase = 0.0, phase2 = 0.0;
    // Cutoffs stay fixed during a hit, so they are set once here. The anvil is built from sines
    // and needs no filter.
    switch (in.drum) {
    case Drum::HAT:
    case Drum::OPEN_HAT:
        a.Set(7000.0 * tune, 0.9);
        b.Set(10500.0 * tune, 0.8);
        break;
    case Drum::CRASH:
        a.Set(4500.0 * tune, 0.7);
        b.Set(6000.0 * tune, 0.6);
        break;
    case Drum::SNARE: a.Set(1800.0 * tune, 0.7); break;
    case Drum::SHAKER: a.Set(6500.0 * tune, 1.4); break;
    case Drum::CLAP: a.Set(1150.0 * tune, 1.3); break;
    case Drum::KICK: a.Set(2500.0, 0.7); break;
    case Drum::TOM:
    case Drum::TAIKO: a.Set(700.0 * tune, 0.7); break;
    case Drum::RIM: a.Set(2200.0 * tune, 4.0); break;
    case Drum::ANVIL: break;
    }
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double attack = std::min(1.0, t / 0.0008);  // 0.8 ms: no click, still a hit
        double s = 0.0;
        switch (in.drum) {
        case Drum::KICK: {
            // At tune 1 the pitch falls from 176 Hz towards 46 Hz, and is at about 94 Hz after 30
            // ms; that quick drop is the thump.
            double f = 46.0 * tune + 130.0 * tune * std::exp(-t / 0.03);
            phase += f / kSampleRate;
            s = FastSin(phase) * std::exp(-t / (0.18 * dk));
            // A few milliseconds of high-passed noise form the beater's click; its length does not
            // depend on the decay setting.
            s += 0.25 * a.Tick(rng.Bipolar()).high * std::exp(-t / 0.004);
            s = SoftClip(1.6 * s);
            break;
        }
        case Drum::SNARE: {
            // The body falls from 240.5 Hz to 185 Hz at tune 1. Its decay is fixed, so the decay
            // setting lengthens just the noise.
            double f = 185.0 * tune * (1.0 + 0.3 * std::exp(-t / 0.01));
            phase += f / kSampleRate;
            s = 0.55 * FastSin(phase) * std::exp(-t / 0.045);
            s += 0.8 * a.Tick(rng.Bipolar()).high * std::exp(-t / (0.075 * dk));
            break;
        }
        case Drum::HAT:
        case Drum::OPEN_HAT: {
            double m = 0.6 * MetalBank(metal, tune) + 0.4 * rng.Bipolar();
            // Closed and open hats share one sound and differ here in their decay, 20 ms against
            // 140 ms, besides the total length set above.
            double tail = in.drum == Drum::HAT ? 0.02 : 0.14;
            s = b.Tick(a.Tick(m).high).band * 1.6 * std::exp(-t / (tail * dk));
            break;
        }
        case Drum::SHAKER: {
            // Fades in over 14 ms instead of striking, which gives the grains a soft start.
            double swell = std::min(1.0, t / 0.014);
            s = a.Tick(rng.Bipolar()).band * 1.4 * swell * std::exp(-t / (0.035 * dk));
            break;
        }
        case Drum::CLAP: {
            double env = 0.0;
            // Three short bursts start at 0, 11 and 22 ms, and a longer tail follows at 33 ms.
            // Taking the maximum instead of the sum keeps the peaks level: at 22 ms the second
            // burst is down to 0.11 and the third stands at 1.
            for (int k = 0; k < 3; ++k) {
                double tk = t - 0.011 * k;
                if (tk >= 0.0)
                    env = std::max(env, std::exp(-tk / 0.005));
            }
            if (t > 0.033)
                env = std::max(env, 0.8 * std::exp(-(t - 0.033) / (0.08 * dk)));
            s = a.Tick(rng.Bipolar()).band * 2.0 * env;
            break;
        }
        case Drum::TOM: {
            double f = 105.0 * tune * (1.0 + 0.45 * std::exp(-t / 0.04));
            phase += f / kSampleRate;
            s = FastSin(phase) * std::exp(-t / (0.2 * dk));
            s += 0.3 * a.Tick(rng.Bipolar()).low * std::exp(-t / 0.02);
            break;
        }
        case Drum::TAIKO: {
            // The skin's pitch falls from about 105 Hz to 62 Hz at tune 1. A second tone at 1.58
            // times that pitch follows the same fall but dies away sooner.
            double f = 62.0 * tune * (1.0 + 0.7 * std::exp(-t / 0.025));
            phase += f / kSampleRate;
            phase2 += 1.58 * f / kSampleRate;
            s = FastSin(phase) * std::exp(-t / (0.32 * dk));
            s += 0.3 * FastSin(phase2) * std::exp(-t / (0.12 * dk));
            s += 0.6 * a.Tick(rng.Bipolar()).low * std::exp(-t / 0.03);
            s = SoftClip(1.4 * s);
            break;
        }
        case Drum::CRASH: {
            // The metal bank is tuned 1.3 times higher than for the hats and then high-passed
            // twice, which leaves a bright wash.
            double m = 0.5 * MetalBank(metal, tune * 1.3) + 0.5 * rng.Bipolar();
            s = b.Tick(a.Tick(m).high).high * 1.2 * std::exp(-t / (0.55 * dk));
            break;
        }
        case Drum::RIM: {
            phase += 820.0 * tune / kSampleRate;
            // The running phase is not wrapped in place, so its fraction is taken here: the
            // triangle is valid just for [0, 1).
            s = TriangleWave(phase - std::floor(phase)) * std::exp(-t / 0.012);
            s += a.Tick(rng.Bipolar()).band * 2.0 * std::exp(-t / 0.008);
            break;
        }
        case Drum::ANVIL: {
            static constexpr std::array<double, 5> kRatio = {1.0, 2.76, 5.40, 8.93, 13.3};
            static constexpr std::array<double, 5> kAmp = {1.0, 0.7, 0.45, 0.3, 0.2};
            // Higher partials die sooner, so the strike starts bright and the base tone rings
            // longest.
            static constexpr std::array<double, 5> kDecay = {0.5, 0.3, 0.18, 0.1, 0.06};
            phase += 520.0 * tune / kSampleRate;
            WrapPhase(phase);
            for (size_t k = 0; k < kRatio.size(); ++k)
                s += kAmp[k] * std::exp(-t / (kDecay[k] * dk)) * FastSin(phase * kRatio[k]);
            s *= 0.5;
            break;
        }
        }
        out[i] = s * attack * velocity;
    }
    constexpr size_t kTailFade = 64;
    for (size_t k = 0; k < kTailFade && k < count; ++k)
        out[count - 1 - k] *= static_cast<double>(k) / kTailFade;
}

// ---------------------------------------------------------------- effects

// mono Freeverb-style room: eight damped combs into four all-passes
class Reverb {
public:
    // spread: samples added to every line; the right channel of a stereo
    // room uses a few more than the left, so the two tails decorrelate
    Reverb(double room, double damp, int spread = 0)
    {
        // The lengths are in samples and differ so that the repeats of the lines do not fall
        // together and sound like one echo.
        static constexpr std::array<int, kCombCount> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static constexpr std::array<int, kAllPassCount> kAllPasses = {556, 441, 341, 225};
        for (size_t k = 0; k < kCombCount; ++k)
            combs_[k] = {std::vector<double>(static_cast<size_t>(kCombs[k] + spread), 0.0), 0, 0.0};
        for (size_t k = 0; k < kAllPassCount; ++k)
            allPasses_[k] = {std::vector<double>(static_cast<size_t>(kAllPasses[k] + spread), 0.0), 0, 0.0};
        // A room of 0 to 1 gives 0.7 to 0.98, and the default 0.7 gives 0.896. The value has to
        // stay below 1, or the tail would grow instead of fading.
        feedback_ = 0.7 + 0.28 * room;
        damp_ = 0.4 * damp;
    }
    // The room's answer to `count` samples of `in`, into `out`. The lines are
    // run one after another over the whole block, which the compiler turns
    // into tight loops; no line is shorter than a block, so within one block
    // a line never reads what it wrote. Every sample sees the same sums in
    // the same order as a sample-by-sample run.
    static constexpr size_t kMaxBlock = 225;  // the shortest all-pass
    // count must not exceed kMaxBlock, which is also the size of the scratch arrays. `in` is
    // copied before anything is written to `out`, so the two may be the same buffer.
    void Process(const double* in, double* out, size_t count)
    {
        constexpr double kInputGain = 0.015;
        std::array<double, kMaxBlock> x, sum;
        for (size_t n = 0; n < count; ++n) {
            x[n] = in[n] * kInputGain;
            sum[n] = 0.0;
        }
        const double keep = 1.0 - damp_;
        // each line's block in at most two straight runs: up to the end of
        // its buffer, then on from the buffer's start
        for (Line& c : combs_) {
            double state = c.state;
            c.index = Runs(c, count, [&](double* line, size_t n0, size_t length) {
                for (size_t k = 0; k < length; ++k) {
                    // The cell holds what was written one line length ago. It is read first, then
                    // replaced by the new input plus its low-passed self, so each trip round the
                    // comb loses some treble.
                    double y = line[k];
                    state = y * keep + state * damp_;
                    line[k] = x[n0 + k] + state * feedback_;
                    sum[n0 + k] += y;
                }
            });
            c.state = state;
        }
        // The combs ran side by side into sum; the all-passes run in series, each one taking sum
        // as its input and leaving its output there.
        for (Line& p : allPasses_) {
            p.index = Runs(p, count, [&](double* line, size_t n0, size_t length) {
                for (size_t k = 0; k < length; ++k) {
                    double y = line[k];
                    // The line must be written before sum is overwritten, since both need the
                    // incoming sample. The 0.5 here is the share of the old value that is fed
                    // back.
                    line[k] = sum[n0 + k] + y * 0.5;
                    sum[n0 + k] = y - sum[n0 + k];
                }
            });
        }
        for (size_t n = 0; n < count; ++n)
            out[n] = sum[n];
    }

private:
    static constexpr size_t kCombCount = 8, kAllPassCount = 4;
    // index is the oldest cell, the next to be read and overwritten. state is the low-pass memory
    // of a comb; the all-passes leave it at 0.
    struct Line {
        std::vector<double> buffer;
        size_t index;
        double state;
    };
    // fixed counts, so the compiler unrolls the lines of each tick
    std::array<Line, kCombCount> combs_;
    // Calls run(pointer into the line, first sample of the block, length)
    // for the stretches of `count` samples from the line's index; returns the
    // index after them.
    template <typename Run>
    static size_t Runs(Line& line, size_t count, Run&& run)
    {
        // A line of 225 cells at index 200 with 50 samples to do is run as 25 and 25, and 25 is
        // returned. The callback gets straight memory each time and needs no wrap test inside its
        // loop.
        const size_t size = line.buffer.size();
        size_t index = line.index, done = 0;
        while (done < count) {
            const size_t length = std::min(count - done, size - index);
            run(line.buffer.data() + index, done, length);
            done += length;
            index += length;
            if (index == size)
                index = 0;
        }
        return index;
    }
    std::array<Line, kAllPassCount> allPasses_;
    double feedback_ = 0.8, damp_ = 0.2;
};

// ---------------------------------------------------------------- score

struct NoteEvent {
    double beat = 0.0;    // from the pattern's start
    double length = 0.0;  // beats
    int midi = 60;
    double velocity = 1.0;
};

// notes or hits is filled depending on isDrums. beats is the full length with rests, and ReadScore
// uses it to place whatever follows on the track.
struct Pattern {
    bool isDrums = false;
    double beats = 0.0;
    std::vector<NoteEvent> notes;                  // melodic
    std::vector<std::pair<std::string, NoteEvent>> hits;  // drums: (instrument, hit)
};

// Semitones above c, or -1 for a character that is no note; MmlReader uses this test both to
// recognise notes and to reject bad letters in chords.
int NoteOffset(char letter)
{
    switch (letter) {
    case 'c': return 0;
    case 'd': return 2;
    case 'e': return 4;
    case 'f': return 5;
    case 'g': return 7;
    case 'a': return 9;
    case 'b': return 11;
    default: return -1;
    }
}

// Reads one melodic pattern from left to right. Octave, default length and velocity persist until
// changed, and beat_ is the running time: "l8 c d e4" puts c at 0 and d at 0.5, both half a beat
// long, and e at 1 for a full beat. The position is not rewound, so a reader serves for a single
// Read.
class MmlReader {
public:
    MmlReader(std::string text, double beatsPerBar, std::string where)
        : text_(std::move(text)), beatsPerBar_(beatsPerBar), where_(std::move(where))
    {
    }

    Pattern Read()
    {
        Pattern pattern;
        while (SkipBlanks()) {
            char c = text_[pos_];
            if (c == '|') {
                ++pos_;
                // A bar line takes no time and just checks the count: in 4 beats to the bar, one
                // at beat 3.5 is refused. The tolerance allows for triplet lengths that do not add
                // up exactly in binary.
                double bars = beat_ / beatsPerBar_;
                if (std::fabs(bars - std::round(bars)) > 1e-6)
                    Fail("bar line at beat " + Number(beat_) + ", not on a bar");
            } else if (c == 'o') {
                ++pos_;
                octave_ = ReadInt();
            } else if (c == '>') {
                ++pos_;
                ++octave_;
            } else if (c == '<') {
                ++pos_;
                --octave_;
            } else if (c == 'l') {
                ++pos_;
                defaultLength_ = ReadLength();
            } else if (c == 'v') {
                ++pos_;
                velocity_ = ReadInt();
                if (velocity_ < 0 || velocity_ > kMaxVelocity)
                    Fail("velocity is 0..15");
            } else if (c == 'r') {
                ++pos_;
                beat_ += ReadOptionalLength();
                // A tie after a rest has no note to lengthen, so forgetting the notes here makes
                // it an error.
                lastNotes_.clear();
            } else if (c == '^') {
                ++pos_;
                double extra = ReadOptionalLength();
                if (lastNotes_.empty())
                    Fail("'^' tie without a note before it");
                // Lengthens the notes already stored instead of striking again, and for a chord
                // does so for all its notes. They stay remembered, so several ties can follow one
                // another.
                for (size_t index : lastNotes_)
                    pattern.notes[index].length += extra;
                beat_ += extra;
            } else if (c == '{') {
                ++pos_;
                std::vector<int> chord;
                while (SkipBlanks() && text_[pos_] != '}') {
                    int midi = ReadPitch();
                    if (!chord.empty()) {
                        // In octave 4, {g c e} becomes 67, 72 and 76: c and e are raised above the
                        // note before them. A repeated letter moves up an octave too.
                        while (midi <= chord.back())
                            midi += 12;  // each chord note stacks above the one before
                    }
                    chord.push_back(midi);
                }
                if (pos_ >= text_.size())
                    Fail("chord without '}'");
                ++pos_;
                double length = ReadOptionalLength();
                lastNotes_.clear();
                // The chord's notes share one start, and time moves on once after them. An empty
                // chord adds no notes and acts as a rest.
                for (int midi : chord) {
                    lastNotes_.push_back(pattern.notes.size());
                    pattern.notes.push_back({beat_, length, midi, Velocity()});
                }
                beat_ += length;
            } else if (NoteOffset(c) >= 0) {
                int midi = ReadPitch();
                double length = ReadOptionalLength();
                lastNotes_ = {pattern.notes.size()};
                pattern.notes.push_back({beat_, length, midi, Velocity()});
                beat_ += length;
            } else {
                Fail(std::string("unexpected '") + c + "'");
            }
        }
        pattern.beats = beat_;
        return pattern;
    }

private:
    bool SkipBlanks()
    {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        return pos_ < text_.size();
    }
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw RecipeError(where_ + ": " + what + " (near character " + std::to_string(pos_) + ")");
    }
    static std::string Number(double value)
    {
        std::ostringstream s;
        s << value;
        return s.str();
    }
    // v12 gives 1, v6 gives 0.5 and v15 gives 1.25, the same as an 'X' in a drum grid.
    double Velocity() const { return static_cast<double>(velocity_) / kDefaultVelocity; }
    bool HasDigit() const { return pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])); }
    int ReadInt()
    {
        if (!HasDigit())
            Fail("number expected");
        int value = 0;
        while (HasDigit())
            value = value * 10 + (text_[pos_++] - '0');
        return value;
    }
    // "8" = an eighth = 0.5 beat, "4." = 1.5 beats, "6" = a quarter-note triplet
    double ReadLength()
    {
        int divisor = ReadInt();
        if (divisor <= 0)
            Fail("length must be > 0");
        double length = 4.0 / divisor;
        // A dot adds half of what was added before it, so "4.." is 1 + 0.5 + 0.25 = 1.75 beats.
        double add = length / 2.0;
        while (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            length += add;
            add /= 2.0;
        }
        return length;
    }
    double ReadOptionalLength()
    {
        if (HasDigit())
            return ReadLength();
        // Dots also work without a number: after l8, "c." lasts 0.5 + 0.25 = 0.75 beats.
        double length = defaultLength_;
        double add = length / 2.0;
        while (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            length += add;
            add /= 2.0;
        }
        return length;
    }
    int ReadPitch()
    {
        int offset = NoteOffset(text_[pos_]);
        if (offset < 0)
            Fail("note letter expected");
        ++pos_;
        while (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '#' || text_[pos_] == '-')) {
            // Signs add up and may leave the octave: in octave 4, "c-" is 59, the b below.
            offset += text_[pos_] == '-' ? -1 : 1;
            ++pos_;
        }
        return 12 * (octave_ + 1) + offset;  // o4 c = 60, middle C
    }

    std::string text_;
    size_t pos_ = 0;
    double beatsPerBar_;
    std::string where_;
    double beat_ = 0.0;
    int octave_ = 4;
    double defaultLength_ = 1.0;
    int velocity_ = kDefaultVelocity;
    std::vector<size_t> lastNotes_;
};

// The first word of a row names the drum, and the rest is joined into one string of cells. Spaces
// and '|' are dropped, so they can be used freely for layout.
Pattern ReadDrumGrid(const std::vector<SourceLine>& lines, double beatsPerBar, const std::string& where)
{
    Pattern pattern;
    pattern.isDrums = true;
    size_t steps = 0;
    for (const SourceLine& line : lines) {
        std::string grid;
        for (size_t w = 1; w < line.words.size(); ++w)
            grid += line.words[w];
        std::string cells;
        for (char c : grid) {
            if (c != '|')
                cells += c;
        }
        std::string at = where + " line " + std::to_string(line.number);
        // The first row sets the length that the following rows must match.
        if (steps != 0 && cells.size() != steps)
            throw RecipeError(at + ": every grid row of a drum pattern must be equally long");
        steps = cells.size();
        for (size_t i = 0; i < cells.size(); ++i) {
            double velocity = 0.0;
            switch (cells[i]) {
            case 'X': velocity = 1.25; break;
            case 'x': velocity = 1.0; break;
            case 'o': velocity = 0.6; break;
            case ',': velocity = 0.35; break;
            case '.': break;
            default: throw RecipeError(at + ": grid cells are X x o , or .");
            }
            if (velocity > 0.0) {
                NoteEvent hit;
                // Cell 6 falls on beat 1.5, and a row of 16 cells lasts 4 beats. The hit's length
                // stays 0, since RenderDrum decides how long a drum sounds.
                hit.beat = static_cast<double>(i) / kStepsPerBeat;
                hit.velocity = velocity;
                pattern.hits.emplace_back(line.words[0], hit);
            }
        }
    }
    pattern.beats = static_cast<double>(steps) / kStepsPerBeat;
    double bars = pattern.beats / beatsPerBar;
    if (steps == 0 || std::fabs(bars - std::round(bars)) > 1e-9)
        throw RecipeError(where + ": a drum pattern must be whole bars long");
    return pattern;
}

struct Score {
    std::string fileName;
    double tempo = 120.0;  // quarter notes per minute
    double beatsPerBar = 4.0;
    int bars = 0;
    double reverbRoom = 0.7, reverbDamp = 0.4, reverbWet = 1.0;
    double echoBeats = 0.75, echoFeedback = 0.3, echoTone = 3000.0;
    double humanizeSeconds = 0.0, humanizeVelocity = 0.0;
    double swing = 0.0;  // beats by which every off-beat eighth is played late
    bool stereo = false;
    uint64_t seed = 1;
    std::map<std::string, Instrument> instruments;
    std::vector<std::string> instrumentOrder;
    // what plays: (instrument name or "" for drum tracks, absolute beat, note)
    std::vector<std::pair<std::string, NoteEvent>> events;
};

// Reads the score in one pass, so a line can use just what stands above it: meter before patterns,
// bars and instruments before tracks, patterns before the tracks that play them. A track placed
// before 'bars' would be measured against a loop of 0 bars and refused.
Score ReadScore(const std::string& path)
{
    Score score;
    std::map<std::string, Pattern> patterns;
    std::vector<SourceLine> lines = ReadSourceLines(path);
    for (size_t i = 0; i < lines.size(); ++i) {
        const SourceLine& line = lines[i];
        const std::string& head = line.words[0];
        std::string where = path + ":" + std::to_string(line.number);
        auto need = [&](size_t n) {
            if (line.words.size() < n)
                throw RecipeError(where + ": '" + head + "' is missing values");
        };
        if (head == "name") {
            need(2);
            score.fileName = line.words[1];
            // The minimum of 5 characters demands at least one before the extension.
            if (score.fileName.find('/') != std::string::npos || score.fileName.size() < 5 ||
                score.fileName.substr(score.fileName.size() - 4) != ".wav")
                throw RecipeError(where + ": name is a plain file name ending in .wav");
        } else if (head == "tempo") {
            need(2);
            score.tempo = ParseNumber(line.words[1], where);
        } else if (head == "meter") {
            need(2);
            score.beatsPerBar = ParseNumber(line.words[1], where);
        } else if (head == "bars") {
            need(2);
            score.bars = static_cast<int>(ParseNumber(line.words[1], where));
        } else if (head == "seed") {
            need(2);
            score.seed = static_cast<uint64_t>(ParseNumber(line.words[1], where));
        } else if (head == "reverb") {
            Options o(line.words, 1, where);
            score.reverbRoom = o.Number("room", score.reverbRoom);
            score.reverbDamp = o.Number("damp", score.reverbDamp);
            score.reverbWet = o.Number("wet", score.reverbWet);
            o.CheckAllUsed();
        } else if (head == "echo") {
            Options o(line.words, 1, where);
            score.echoBeats = o.Number("beats", score.echoBeats);
            score.echoFeedback = o.Number("feedback", score.echoFeedback);
            score.echoTone = o.Number("tone", score.echoTone);
            o.CheckAllUsed();
        } else if (head == "stereo") {
            score.stereo = true;
        } else if (head == "swing") {
            need(2);
            score.swing = ParseNumber(line.words[1], where);
            if (score.swing < 0.0 || score.swing > 0.25)
                throw RecipeError(where + ": swing is 0..0.25 beat");
        } else if (head == "humanize") {
            Options o(line.words, 1, where);
            score.humanizeSeconds = o.Number("ms", 0.0) / 1000.0;
            score.humanizeVelocity = o.Number("vel", 0.0);
            o.CheckAllUsed();
        } else if (head == "instrument") {
            Instrument in = ParseInstrument(line.words, where);
            if (score.instruments.count(in.name))
                throw RecipeError(where + ": instrument defined twice");
            score.instrumentOrder.push_back(in.name);
            score.instruments[in.name] = in;
        } else if (head == "pattern" || head == "drums") {
            need(2);
            std::string name = line.words[1];
            if (patterns.count(name))
                throw RecipeError(where + ": pattern defined twice: " + name);
            std::vector<SourceLine> body;
            // Steps past the heading, then collects lines up to 'end'. i is left on the 'end'
            // line, which the outer loop's own step skips.
            ++i;
            while (i < lines.size() && lines[i].words[0] != "end")
                body.push_back(lines[i++]);
            if (i >= lines.size())
                throw RecipeError(where + ": pattern without 'end'");
            if (head == "drums") {
                patterns[name] = ReadDrumGrid(body, score.beatsPerBar, where + " drums " + name);
            } else {
                std::string text;
                // Line breaks have no meaning inside a melodic pattern: its words are joined into
                // one text, so ties and chords may run across lines.
                for (const SourceLine& b : body) {
                    for (const std::string& w : b.words)
                        text += w + " ";
                }
                patterns[name] = MmlReader(text, score.beatsPerBar, where + " pattern " + name).Read();
                double bars = patterns[name].beats / score.beatsPerBar;
                if (std::fabs(bars - std::round(bars)) > 1e-6)
                    throw RecipeError(where + ": pattern " + name + " is " + std::to_string(bars) +
                                      " bars long, not whole bars");
            }
        } else if (head == "track") {
            need(3);
            std::string instrument = line.words[1];
            bool drumTrack = instrument == "drums";
            if (!drumTrack && !score.instruments.count(instrument))
                throw RecipeError(where + ": unknown instrument " + instrument);
            double beat = 0.0;
            for (size_t w = 2; w < line.words.size(); ++w) {
                std::string ref = line.words[w];
                int repeat = 1;
                // The repeat is taken off before the transposition, so the order is name, '@',
                // '*': "riff@-2*3" plays riff three times, two semitones lower.
                size_t star = ref.find('*');
                if (star != std::string::npos) {
                    repeat = static_cast<int>(ParseNumber(ref.substr(star + 1), where));
                    ref = ref.substr(0, star);
                    if (repeat < 1)
                        throw RecipeError(where + ": a repeat count is at least 1");
                }
                if (ref.empty())
                    throw RecipeError(where + ": empty pattern reference");
                if (ref[0] == '_') {  // "_4": four bars of silence
                    // Because of this form a pattern whose name starts with '_' cannot be placed
                    // on a track. A repeat applies here too: "_2*3" is six bars.
                    double bars = ParseNumber(ref.substr(1), where);
                    if (bars <= 0.0 || bars != std::floor(bars))
                        throw RecipeError(where + ": rests on a track are whole bars");
                    beat += bars * score.beatsPerBar * repeat;
                    continue;
                }
                int transpose = 0;
                size_t at = ref.find('@');
                if (at != std::string::npos) {
                    transpose = static_cast<int>(ParseNumber(ref.substr(at + 1), where));
                    ref = ref.substr(0, at);
                }
                if (!patterns.count(ref))
                    throw RecipeError(where + ": unknown pattern " + ref);
                const Pattern& p = patterns[ref];
                if (p.isDrums != drumTrack)
                    throw RecipeError(where + ": drum patterns go on 'track drums', notes on instruments");
                for (int r = 0; r < repeat; ++r) {
                    for (const NoteEvent& n : p.notes) {
                        // Works on a copy, so the stored pattern keeps its own beats and pitches
                        // and can be placed again elsewhere.
                        NoteEvent e = n;
                        e.beat += beat;
                        e.midi += transpose;
                        score.events.emplace_back(instrument, e);
                    }
                    for (const auto& [drum, hit] : p.hits) {
                        if (!score.instruments.count(drum) || !score.instruments[drum].isDrum)
                            throw RecipeError(where + ": " + ref + " uses an unknown drum " + drum);
                        NoteEvent e = hit;
                        e.beat += beat;
                        // The event carries the drum's name from the grid row rather than the
                        // track's word "drums", because RenderMusic looks the instrument up by
                        // this name.
                        score.events.emplace_back(drum, e);
                    }
                    beat += p.beats;
                }
            }
            double expected = score.bars * score.beatsPerBar;
            // Each track has to fill the loop exactly, so one that is silent at the end needs
            // closing rests such as "_4".
            if (std::fabs(beat - expected) > 1e-6)
                throw RecipeError(where + ": track " + instrument + " lasts " + std::to_string(beat / score.beatsPerBar) +
                                  " bars, the loop is " + std::to_string(score.bars));
        } else {
            throw RecipeError(where + ": unknown word '" + head + "'");
        }
    }
    if (score.fileName.empty() || score.bars <= 0 || score.tempo <= 0.0)
        throw RecipeError(path + ": a score needs name, tempo and bars");
    if (score.events.empty())
        throw RecipeError(path + ": no tracks");
    return score;
}

// the dry signal (one channel, or left and right), and the mono sends into
// the room and the echo
struct Buses {
    // right stays empty for a mono score, and AddWrapped takes that as the sign to skip it. The
    // other three have the loop's length.
    std::vector<double> left, right, reverb, echo;
};

struct Sends {
    double left, right, reverb, echo;
};

// adds `note` into the buses from `start` on, wrapping round the loop's end
void AddWrapped(Buses& buses, long long start, const std::vector<double>& note, const Sends& gains)
{
    const size_t size = buses.left.size();
    const long long length = static_cast<long long>(size);
    const bool stereo = !buses.right.empty();
    // A start before zero, which humanizing can cause on the first beat, lands near the loop's
    // end: -100 in a loop of 1000 becomes 900.
    const size_t first = static_cast<size_t>(((start % length) + length) % length);
    // one bus at a time, in two straight runs (up to the loop's end, then on
    // from its start); a send of nothing is skipped, adding zero would not
    // change the bus
    auto add = [&](std::vector<double>& bus, double gain) {
        if (gain == 0.0)
            return;
        const size_t firstRun = std::min(note.size(), size - first);
        double* to = bus.data() + first;
        for (size_t k = 0; k < firstRun; ++k)
            to[k] += note[k] * gain;
        // In a loop of 1000, a note of 250 samples from 900 on puts 100 at the end and 150 at the
        // start. The inner wrap lets a note longer than the loop go round more than once.
        for (size_t k = firstRun, at = 0; k < note.size(); ++k) {
            bus[at] += note[k] * gain;
            if (++at == size)
                at = 0;
        }
    };
    add(buses.left, gains.left);
    if (stereo)
        add(buses.right, gains.right);
    add(buses.reverb, gains.reverb);
    add(buses.echo, gains.echo);
}

// a feedback delay with a tone filter in its loop
class Echo {
public:
    // At least one cell, so a zero delay still has something to read. Feedback must stay below 1
    // for the repeats to fade.
    Echo(size_t length, double toneHz, double feedback)
        : line_(std::max<size_t>(1, length), 0.0), coeff_(1.0 - std::exp(-kTwoPi * toneHz / kSampleRate)),
          feedback_(feedback)
    {
    }
    double Tick(double in)
    {
        // Returns just the repeats, without the dry input. The filter sits inside the loop, so
        // each repeat is duller than the one before.
        double delayed = line_[index_];
        tone_ += coeff_ * (delayed - tone_);
        line_[index_] = in + tone_ * feedback_;
        if (++index_ == line_.size())
            index_ = 0;
        return tone_;
    }

private:
    std::vector<double> line_;
    size_t index_ = 0;
    double tone_ = 0.0;
    double coeff_;
    double feedback_;
};

double ChannelRms(const std::vector<double>& channel) { return MeasureWeightedRms(channel); }

}  // namespace

// Parses the whole score for the name, so an error anywhere in it is thrown here too.
std::string ReadMusicFileName(const std::string& scorePath) { return ReadScore(scorePath).fileName; }

MusicTrack RenderMusic(const std::string& scorePath)
{
    Score score = ReadScore(scorePath);
    const double secondsPerBeat = 60.0 / score.tempo;
    const double loopSeconds = score.bars * score.beatsPerBar * secondsPerBeat;
    // The loop is rounded to whole samples: 4 bars of 4 beats at tempo 120 last 8 s, or 352800
    // samples.
    const size_t loopSamples = static_cast<size_t>(std::llround(loopSeconds * kSampleRate));

    Buses buses;
    buses.left.assign(loopSamples, 0.0);
    if (score.stereo)
        buses.right.assign(loopSamples, 0.0);
    buses.reverb.assign(loopSamples, 0.0);
    buses.echo.assign(loopSamples, 0.0);
    // Timing and velocity shifts have their own generator, apart from the voices' noise. Both
    // values are drawn for each event even when the amounts are 0, so changing one amount leaves
    // the other's sequence alone.
    Rng human(score.seed * 0x2545F4914F6CDD1Dull + 1);
    std::vector<double> samples;  // one note at a time, the same storage for all
    for (size_t e = 0; e < score.events.size(); ++e) {
        const auto& [name, note] = score.events[e];
        const Instrument& in = score.instruments.at(name);
        // The event's index goes into the seed, so two hits of one drum get different noise.
        // Adding an event in the middle reseeds those after it.
        Rng voiceRng(score.seed ^ (HashString(name) + e * 0x9E3779B97F4A7C15ull));
        double shift = score.humanizeSeconds * human.Bipolar();
        // Can only soften: an amount of 0.2 gives factors between 0.8 and 1.
        double velocity = note.velocity * (1.0 - score.humanizeVelocity * human.Uniform());
        if (in.isDrum) {
            RenderDrum(in, velocity, voiceRng, samples);
        } else {
            // A quarter note at tempo 120 with the default gate is held for 0.5 * 0.92 = 0.46 s;
            // the release sounds after that and may overlap the next note.
            double hold = std::max(note.length * secondsPerBeat * in.gate, 0.01);
            RenderNote(in, note.midi, velocity, hold, voiceRng, samples);
        }
        double beat = note.beat;
        // Only notes exactly on a half beat are delayed: with swing 0.1, beat 1.5 moves to 1.6,
        // while the sixteenths at .25 and .75 stay in place.
        double inBeat = beat - std::floor(beat);
        if (std::fabs(inBeat - 0.5) < 1e-9)
            beat += score.swing;
        long long start = std::llround((beat * secondsPerBeat + shift) * kSampleRate);
        // constant-power pan; a mono score keeps the whole note in its one channel
        double angle = (in.pan + 1.0) * kPi / 4.0;
        // The factor sqrt(2) makes a centred note reach both channels at its plain gain; a note
        // panned hard left gets 1.41 on the left and next to nothing on the right. The sends
        // ignore pan.
        Sends sends{score.stereo ? in.gain * std::cos(angle) * std::sqrt(2.0) : in.gain,
                    in.gain * std::sin(angle) * std::sqrt(2.0), in.gain * in.reverbSend, in.gain * in.echoSend};
        AddWrapped(buses, start, samples, sends);
    }

    // the effects first run over the loop's last seconds, so that when the
    // kept pass starts their state already holds the loop's own tail and the
    // end flows into the start (reverb and echo are gone well within this time)
    const size_t echoLength = static_cast<size_t>(score.echoBeats * secondsPerBeat * kSampleRate);
    Reverb reverb(score.reverbRoom, score.reverbDamp);
    Echo echo(echoLength, score.echoTone, score.echoFeedback);
    // the right channel's room is a little larger and its echo comes later,
    // which spreads the tails across the stereo field
    Reverb reverbRight(score.reverbRoom, score.reverbDamp, kStereoReverbSpread);
    Echo echoRight(static_cast<size_t>(static_cast<double>(echoLength) * kStereoEchoStretch), score.echoTone,
                   score.echoFeedback);
    DcBlocker dc, dcRight;
    const int channels = score.stereo ? 2 : 1;
    // A loop shorter than the preroll time is run through once in full.
    const size_t preroll = std::min(loopSamples, static_cast<size_t>(kEffectsPrerollSeconds * kSampleRate));
    // The kept pass writes each output over the dry sample it has just read:
    // every index is read by the preroll (if at all) before the kept pass
    // reaches it, so the dry buses become the output and no second copy of
    // the loop is needed.
    auto run = [&](size_t from, size_t to, bool keep) {
        std::array<double, Reverb::kMaxBlock> echoL, echoR, roomIn, wetL, wetR;
        for (size_t start = from; start < to; start += Reverb::kMaxBlock) {
            const size_t count = std::min(Reverb::kMaxBlock, to - start);
            for (size_t n = 0; n < count; ++n) {
                const size_t i = start + n;
                echoL[n] = echo.Tick(buses.echo[i]);
                if (score.stereo) {
                    echoR[n] = echoRight.Tick(buses.echo[i]);
                    // The room also hears the echoes. Stereo takes a quarter of each side, so two
                    // equal echoes send as much as the single one does at 0.5 in mono.
                    roomIn[n] = buses.reverb[i] + 0.25 * (echoL[n] + echoR[n]);
                } else {
                    roomIn[n] = buses.reverb[i] + 0.5 * echoL[n];
                }
            }
            reverb.Process(roomIn.data(), wetL.data(), count);
            if (score.stereo)
                reverbRight.Process(roomIn.data(), wetR.data(), count);
            for (size_t n = 0; n < count; ++n) {
                const size_t i = start + n;
                if (!score.stereo) {
                    double wet = wetL[n] * score.reverbWet;
                    // The DC filter runs in the preroll too, so it also starts the kept pass with
                    // the state it would have at the loop's end.
                    double out = dc.Tick(buses.left[i] + echoL[n] + wet);
                    if (keep)
                        buses.left[i] = out;
                    continue;
                }
                double outLeft = dc.Tick(buses.left[i] + echoL[n] + wetL[n] * score.reverbWet);
                double outRight = dcRight.Tick(buses.right[i] + echoR[n] + wetR[n] * score.reverbWet);
                if (keep) {
                    buses.left[i] = outLeft;
                    buses.right[i] = outRight;
                }
            }
        }
    };
    // The order matters: this pass must read the loop's end while it is still dry, before the kept
    // pass overwrites it.
    run(loopSamples - preroll, loopSamples, false);
    run(0, loopSamples, true);
    std::vector<double> left = std::move(buses.left), right = std::move(buses.right);
    buses = Buses{};  // the sends are a few hundred MB for three minutes of stereo: freed before the master

    // weighted like the effects, so the bass-heavy boss theme and the airy
    // forest sound equally loud; a stereo track by the power of both channels
    double rms = ChannelRms(left);
    // The mean of the two powers: equal channels give the same value as mono, while 0.1 on one
    // side and silence on the other give 0.071.
    if (score.stereo) {
        const double rightRms = ChannelRms(right);
        rms = std::sqrt(0.5 * (rms * rms + rightRms * rightRms));
    }
    if (rms <= 0.0)
        throw RecipeError(scorePath + ": the music is silent");
    double gain = DbToGain(kMusicRmsDb) / rms;
    // straight to 16 bits: a double master copy of the loop would be another 130 MB
    std::vector<int16_t> pcm(loopSamples * static_cast<size_t>(channels));
    for (size_t i = 0; i < loopSamples; ++i) {
        // The limiter works relative to the ceiling: samples up to 0.86 * 0.7 = 0.602 pass
        // unchanged, and louder ones bend towards 0.86. Both channels share one gain, which keeps
        // the stereo balance.
        pcm[i * channels] = EncodeSample16(kMusicCeiling * SoftLimit(left[i] * gain / kMusicCeiling, kLimiterKnee));
        if (score.stereo)
            pcm[i * 2 + 1] = EncodeSample16(kMusicCeiling * SoftLimit(right[i] * gain / kMusicCeiling, kLimiterKnee));
    }

    MusicTrack track;
    track.fileName = score.fileName;
    track.pcm = std::move(pcm);
    track.channels = channels;
    track.seconds = loopSeconds;
    return track;
}

}  // namespace audiogen
