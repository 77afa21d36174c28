// vk-audiogen: writes every sound effect and music loop of the game from the
// recipes and scores in content/audio/.
//   vk-audiogen <content/audio folder> <Assets folder>
// It writes only under <Assets>/Sounds/, and the same inputs always give the
// same bytes.
#include "Music.hpp"
#include "Sfx.hpp"
#include "Text.hpp"
#include "Wav.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kSfxRecipeFile = "sfx.txt";
constexpr const char* kMusicFolder = "music";
constexpr const char* kSfxOutFolder = "Sounds/SFX/";
constexpr const char* kMusicOutFolder = "Sounds/MUSIC/";
// A three-minute stereo score holds about 260 MB of buses while it renders;
// with every score at once a many-core machine peaked near 1 GB. This many
// render together; the effects fill the other cores meanwhile.
constexpr std::ptrdiff_t kScoresAtOnce = 3;

struct Job {
    std::string name;
    std::string outPath;
    std::function<std::vector<int16_t>()> render;
    std::vector<int16_t> pcm;
    std::shared_ptr<int> channels = std::make_shared<int>(1);  // set by the render (a score may be stereo)
    bool isScore = false;  // a music score: one of the few big renders
};

// every file is independent, so they are spread over the cores; each job's
// output depends only on its own recipe, never on the order they finish in
bool RunJobs(std::vector<Job>& jobs)
{
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex printLock;
    std::counting_semaphore<kScoresAtOnce> scoreSlots(kScoresAtOnce);
    auto worker = [&]() {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            try {
                if (jobs[i].isScore)
                    scoreSlots.acquire();
                struct Release {
                    std::counting_semaphore<kScoresAtOnce>* slots;
                    ~Release()
                    {
                        if (slots)
                            slots->release();
                    }
                } release{jobs[i].isScore ? &scoreSlots : nullptr};
                jobs[i].pcm = jobs[i].render();
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(printLock);
                std::fprintf(stderr, "vk-audiogen: %s: %s\n", jobs[i].name.c_str(), e.what());
                failed = true;
            }
        }
    };
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    threads = std::min<unsigned>(threads, static_cast<unsigned>(jobs.size()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back(worker);
    for (std::thread& t : pool)
        t.join();
    return !failed;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: vk-audiogen <content/audio folder> <Assets folder>\n");
        return 2;
    }
    const std::filesystem::path content = argv[1];
    const std::filesystem::path assets = argv[2];
    auto began = std::chrono::steady_clock::now();

    std::vector<Job> jobs;
    try {
        // music first: the long jobs start early and the effects fill the gaps
        std::vector<std::filesystem::path> scores;
        for (const auto& entry : std::filesystem::directory_iterator(content / kMusicFolder)) {
            if (entry.path().extension() == ".txt")
                scores.push_back(entry.path());
        }
        std::sort(scores.begin(), scores.end());
        for (const auto& score : scores) {
            // the output name is written inside the score
            std::string fileName = audiogen::ReadMusicFileName(score.string());
            auto channels = std::make_shared<int>(1);
            jobs.push_back({score.filename().string(), (assets / kMusicOutFolder / fileName).string(),
                            [score, channels]() {
                                audiogen::MusicTrack track = audiogen::RenderMusic(score.string());
                                *channels = track.channels;
                                return std::move(track.pcm);
                            },
                            {}, channels, true});
        }
        for (const audiogen::SfxJob& sfx : audiogen::ReadSfxRecipes((content / kSfxRecipeFile).string())) {
            jobs.push_back({sfx.relativePath, (assets / kSfxOutFolder / sfx.relativePath).string(),
                            [sfx]() { return audiogen::EncodePcm16(audiogen::RenderSfx(sfx)); }, {}});
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vk-audiogen: %s\n", e.what());
        return 1;
    }

    // everything is rendered before anything is written: a broken recipe
    // leaves the previous files alone instead of half a new set
    if (!RunJobs(jobs))
        return 1;
    try {
        for (const Job& job : jobs)
            audiogen::WriteWav16(job.outPath, job.pcm, *job.channels);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vk-audiogen: %s\n", e.what());
        return 1;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("vk-audiogen: %zu files in %.2f s\n", jobs.size(), seconds);
    return 0;
}
