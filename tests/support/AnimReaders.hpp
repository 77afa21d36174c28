#pragma once
// Every reader of AnimData files, driven from text: the text is put where the
// reader looks (relative to the working folder) and the reader's clips are
// built from what it read, as the game builds them. Used by the regression
// fixtures and the AnimData fuzz target. Header-only.
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Anim.hpp"
#include "enemies/FlyingKnight.hpp"
#include "enemies/Goddess.hpp"
#include "enemies/King.hpp"
#include "enemies/Nomad.hpp"
#include "enemies/Plant.hpp"
#include "enemies/Slime.hpp"
#include "enemies/Trash.hpp"
#include "player/Player.hpp"
#include "player/PlayerInternal.hpp"

namespace vktest {

// Reader numbers: the first byte of a raw fuzz input picks one (mod 10).
inline constexpr int kAnimReaderCount = 10;
inline constexpr std::array<const char*, kAnimReaderCount> kAnimReaderNames = {
    "Trash Forest", "Trash City", "Flying Knight", "Goddess", "King", "Nomad", "Plant", "Slime", "hero", "cloud"};
inline constexpr std::array<const char*, kAnimReaderCount> kAnimReaderPaths = {
    "Assets/Sprites/Enemies/Trash/TrashForestAnimData.txt",
    "Assets/Sprites/Enemies/Trash/TrashCityAnimData.txt",
    enemies::kKnightAnimDataPath,
    enemies::kGoddessAnimDataPath,
    enemies::kKingAnimDataPath,
    "Assets/Sprites/Enemies/NomadAnimData.txt",
    "Assets/Sprites/Enemies/Plant/PlantAnimData.txt",
    "Assets/Sprites/Enemies/Slime/SlimeAnimData.txt",
    "Assets/Sprites/Player/Hero1AnimData.txt",
    "Assets/Sprites/Player/PlatformCapacityAnimData.txt",
};

// A sheet size for the built clips, so the row wrap is exercised too.
inline const sf::Vector2u kReplaySheetSize{1024u, 1024u};

template <std::size_t N>
void AppendClips(std::vector<core::AnimClip>& out, sf::Vector2i size, sf::Vector2i first,
                 const std::array<int, N>& counts, const std::array<int, N>& rates)
{
    for (std::size_t row = 0; row < N; ++row) {
        out.push_back(core::BuildClip(nullptr, size, first, static_cast<int>(row), counts[row], rates[row], true));
    }
}

// Writes `text` at reader `reader`'s path and returns the clips built from
// what that reader read.
inline std::vector<core::AnimClip> ReadThroughReader(int reader, const std::string& text)
{
    const std::filesystem::path path = kAnimReaderPaths[static_cast<std::size_t>(reader)];
    std::filesystem::create_directories(path.parent_path());
    {
        std::ofstream file(path, std::ios::binary);
        file << text;
    }
    std::vector<core::AnimClip> clips;
    switch (reader) {
    case 0:
    case 1:
        if (const auto data = enemies::ReadTrashAnimData(reader == 0 ? 0 : 1)) {
            AppendClips(clips, data->frameSize, data->firstFrame, data->frameCounts, data->frameRates);
        }
        break;
    case 2: {
        enemies::KnightAnimData data;
        enemies::ReadKnightAnimData(path.string(), data);
        AppendClips(clips, data.knightFrameSize, data.knightFirstFrame, data.knightFrameCounts, data.knightFrameRates);
        AppendClips(clips, data.swordFrameSize, data.swordFirstFrame, data.swordFrameCounts, data.swordFrameRates);
        break;
    }
    case 3: {
        enemies::GoddessAnimData data;
        enemies::ReadGoddessAnimData(path.string(), data);
        AppendClips(clips, data.bodyFrameSize, {0, 0}, data.bodyFrameCounts, data.bodyFrameRates);
        for (const enemies::GoddessSheetData* sheet : {&data.wings, &data.whip, &data.beam, &data.orbs, &data.band}) {
            clips.push_back(core::BuildClip(nullptr, sheet->frameSize, {0, 0}, 0, sheet->frameCount, sheet->frameRate,
                                            true));
        }
        break;
    }
    case 4: {
        enemies::KingAnimData data;
        enemies::ReadKingAnimData(path.string(), data);
        AppendClips(clips, data.frameSize, data.firstFrame, data.frameCounts, data.frameRates);
        break;
    }
    case 5: {
        const enemies::NomadAnimData data = enemies::ReadNomadAnimData();
        AppendClips(clips, data.frameSize, data.firstFrame, data.frameCounts, data.frameRates);
        break;
    }
    case 6:
        if (const auto data = enemies::ReadPlantAnimData()) {
            AppendClips(clips, data->frameSize, data->firstFrame, data->frameCounts, data->frameRates);
        }
        break;
    case 7: {
        const enemies::SlimeAnimData data = enemies::ReadSlimeAnimData();
        AppendClips(clips, data.frameSize, data.firstFrame, data.frameCounts, data.frameRates);
        break;
    }
    case 8: {
        auto hero = std::make_unique<player::Player>();
        player::LoadPlayerAnimations(*hero);
        clips.assign(hero->clips.begin(), hero->clips.end());
        for (core::AnimClip& clip : clips) {
            clip.sprite = nullptr;  // the record goes with this scope
        }
        break;
    }
    default: {
        auto hero = std::make_unique<player::Player>();
        player::detail::LoadCloudAssets(*hero);
        const player::CloudSystem& cloud = hero->cloud;
        AppendClips(clips, cloud.frameSize, cloud.firstFrame, cloud.frameCounts, cloud.frameRates);
        break;
    }
    }
    for (core::AnimClip& clip : clips) {
        clip.textureSize = kReplaySheetSize;
    }
    return clips;
}

// Steps a clip as the game would for `frames` frames of 1/60 s and then once
// by a huge dt (a long stall); every frame's rectangle is asked for.
inline void StepClip(core::AnimClip& clip, int frames)
{
    constexpr float kFrameTime = 1.f / 60.f;
    constexpr float kStall = 1.0e6f;  // s
    sf::Sprite sprite;
    for (int i = 0; i < frames; ++i) {
        core::UpdateAnimation(clip, sprite, kFrameTime);
    }
    core::UpdateAnimation(clip, sprite, kStall);
}

}  // namespace vktest
