#pragma once
// Small signal-processing pieces shared by the effect synthesiser and the
// music sequencer. Everything runs in double precision at one fixed rate.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace audiogen {

constexpr int kSampleRate = 44100;  // Hz, every file we write
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// splitmix64: tiny, fast and fully deterministic, so that a recipe's noise is
// the same on every run and on every machine
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    double Bipolar() { return Uniform() * 2.0 - 1.0; }

private:
    uint64_t state_;
};

// FNV-1a, used to derive a voice's seed from its sound's name
inline uint64_t HashString(std::string_view text)
{
    uint64_t hash = 0xCBF29CE484222325ull;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

// sin(2 pi phase) for phase in [0, 1), from a table with linear interpolation
// (error below 1e-6, several times faster than std::sin in the voice loops)
class SineTable {
public:
    static constexpr int kSize = 4096;
    SineTable()
    {
        for (int i = 0; i <= kSize; ++i)
            table_[i] = std::sin(2.0 * 3.14159265358979323846 * i / kSize);
    }
    double operator()(double phase) const
    {
        double position = phase * kSize;
        int index = static_cast<int>(position);
        double frac = position - index;
        index &= kSize - 1;
        return table_[index] + (table_[index + 1] - table_[index]) * frac;
    }

private:
    double table_[kSize + 1];
};

inline const SineTable kSineTable;

// any phase (in cycles) works; only its fraction counts. Most callers pass a
// phase already wrapped into [0, 1), where the fraction is the phase itself.
inline double FastSin(double phase)
{
    if (phase >= 0.0 && phase < 1.0)
        return kSineTable(phase);
    return kSineTable(phase - std::floor(phase));
}

// Keeps an oscillator's phase (in cycles, never negative) in [0, 1): the
// same value as phase - floor(phase), without the floor on the many samples
// where the phase has not yet wrapped.
inline void WrapPhase(double& phase)
{
    if (phase >= 1.0 || phase < 0.0)
        phase -= std::floor(phase);
}

// smooth saturation, tanh-like: a rational curve that reaches +/-1 at +/-3
inline double SoftClip(double x)
{
    if (x >= 3.0)
        return 1.0;
    if (x <= -3.0)
        return -1.0;
    double x2 = x * x;
    return x * (27.0 + x2) / (27.0 + 9.0 * x2);
}

inline double DbToGain(double db) { return std::pow(10.0, db / 20.0); }
inline double GainToDb(double gain) { return 20.0 * std::log10(std::max(gain, 1e-12)); }

// band-limited step correction for saw and pulse waves (t: phase 0..1, dt: phase step)
inline double PolyBlep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

inline double SawWave(double phase, double dt) { return 2.0 * phase - 1.0 - PolyBlep(phase, dt); }

inline double PulseWave(double phase, double dt, double duty)
{
    double value = phase < duty ? 1.0 : -1.0;
    value += PolyBlep(phase, dt);
    double shifted = phase + 1.0 - duty;
    shifted -= std::floor(shifted);
    value -= PolyBlep(shifted, dt);
    return value;
}

inline double TriangleWave(double phase) { return 4.0 * std::fabs(phase - 0.5) - 1.0; }

// trapezoidal state-variable filter: stays stable right up to Nyquist, so
// cutoff sweeps may run wild without blowing up
class Svf {
public:
    struct Out {
        double low;
        double band;
        double high;
    };
    void Set(double cutoffHz, double q)
    {
        constexpr double kMinCutoff = 10.0;
        constexpr double kMaxCutoffFraction = 0.49;
        cutoffHz = std::clamp(cutoffHz, kMinCutoff, kMaxCutoffFraction * kSampleRate);
        double g = std::tan(kPi * cutoffHz / kSampleRate);
        k_ = 1.0 / std::max(q, 0.05);
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    Out Tick(double in)
    {
        double v3 = in - ic2_;
        double v1 = a1_ * ic1_ + a2_ * v3;
        double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return {v2, v1, in - k_ * v1 - v2};
    }

private:
    double ic1_ = 0.0, ic2_ = 0.0;
    double k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
};

// one-pole high-pass that removes DC (pitch drops and half-wave shapes leave some)
class DcBlocker {
public:
    double Tick(double in)
    {
        constexpr double kPole = 0.9995;  // about 3.5 Hz at 44.1 kHz
        double out = in - x1_ + kPole * y1_;
        x1_ = in;
        y1_ = out;
        return out;
    }

private:
    double x1_ = 0.0, y1_ = 0.0;
};

// pink-ish noise (Paul Kellet's economy filter on white noise)
class PinkNoise {
public:
    double Tick(double white)
    {
        b0_ = 0.99765 * b0_ + white * 0.0990460;
        b1_ = 0.96300 * b1_ + white * 0.2965164;
        b2_ = 0.57000 * b2_ + white * 1.0526913;
        return (b0_ + b1_ + b2_ + white * 0.1848) * 0.25;
    }

private:
    double b0_ = 0.0, b1_ = 0.0, b2_ = 0.0;
};

// memoryless soft limit above `threshold` (keeps continuity, so loops stay seamless)
inline double SoftLimit(double x, double threshold)
{
    double ax = std::fabs(x);
    if (ax <= threshold)
        return x;
    double room = 1.0 - threshold;
    double limited = threshold + room * std::tanh((ax - threshold) / room);
    return x < 0.0 ? -limited : limited;
}

}  // namespace audiogen
