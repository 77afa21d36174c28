#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace audiogen {

struct Levels {
    double peak = 0.0;          // largest |sample|, full scale = 1
    double rms = 0.0;           // over the whole signal
    double loudestWindow = 0.0; // RMS of the loudest 50 ms stretch
};

Levels MeasureLevels(const std::vector<double>& samples);

// the same, heard the way loudness meters hear: lows below ~100 Hz count less
// and the presence range above ~1.5 kHz a little more (a K-weighting in the
// spirit of broadcast loudness), so a deep thud and a bright hiss that measure
// the same here also sound about as loud
Levels MeasureWeightedLevels(const std::vector<double>& samples);
// only the weighted RMS of the above, without a weighted copy of the samples
// (a three-minute channel would need 60 MB for it)
double MeasureWeightedRms(const std::vector<double>& samples);

// full scale 1.0 -> 16-bit, rounded and clamped
int16_t EncodeSample16(double sample);
std::vector<int16_t> EncodePcm16(const std::vector<double>& samples);

// 16-bit PCM, mono, kSampleRate; creates the folders on the way
void WriteWavMono16(const std::string& path, const std::vector<int16_t>& samples);

// 1 or 2 channels; stereo samples interleaved left, right
void WriteWav16(const std::string& path, const std::vector<int16_t>& samples, int channels);

}  // namespace audiogen
