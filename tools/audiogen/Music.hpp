#pragma once
// Music: a small sequencer. A score names instruments (synth settings),
// patterns of notes in an MML-like text, drum grids, and tracks that chain
// patterns. The whole score is one loop: every note tail and every echo that
// runs past the end is folded onto the start, so the file loops seamlessly.
#include <cstdint>
#include <string>
#include <vector>

namespace audiogen {

struct MusicTrack {
    std::string fileName;          // under Assets/Sounds/MUSIC/
    std::vector<int16_t> pcm;      // levelled, 16-bit; stereo interleaved left, right
    int channels = 1;              // 2 when the score asks for "stereo"
    double seconds = 0.0;
};

MusicTrack RenderMusic(const std::string& scorePath);

// the score's output file name (its "name" line), checked like RenderMusic does
std::string ReadMusicFileName(const std::string& scorePath);

}  // namespace audiogen
