#pragma once
// Sound effects: each recipe is a few layered voices (oscillator or noise,
// envelope, pitch slide, filters), mixed, trimmed and levelled.
#include <string>
#include <vector>

namespace audiogen {

struct SfxRecipe;

struct SfxJob {
    std::string relativePath;  // under Assets/Sounds/SFX/, with ".wav"
    int line = 0;
    std::vector<std::vector<std::string>> voiceWords;
    std::vector<std::string> headerWords;
    std::string sourcePath;
};

std::vector<SfxJob> ReadSfxRecipes(const std::string& path);

// renders one effect, already levelled, ready for WriteWavMono16
std::vector<double> RenderSfx(const SfxJob& job);

}  // namespace audiogen
