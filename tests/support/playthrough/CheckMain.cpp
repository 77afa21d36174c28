// vk-playthrough-check TRACE.jsonl SCRIPT.txt SAVE.txt: says whether a
// replayed play-through finished the game honestly (PlaythroughCheck.hpp).
// Prints every failure; the exit status is their number (0: it did).
#include "PlaythroughCheck.hpp"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: vk-playthrough-check TRACE.jsonl SCRIPT.txt SAVE.txt\n");
        return 100;
    }
    std::ifstream trace(argv[1]), script(argv[2]), save(argv[3]);
    if (!trace || !script) {
        std::fprintf(stderr, "vk-playthrough-check: cannot read %s or %s\n", argv[1], argv[2]);
        return 100;
    }
    vktest::playthrough::Summary summary;
    const auto failures = vktest::playthrough::Check(trace, script, save, summary);
    for (const std::string& failure : failures) std::fprintf(stderr, "vk-playthrough-check: %s\n", failure.c_str());
    if (summary.creditsFrame >= 0)
        std::printf("vk-playthrough-check: credits at frame %d: %s\n", summary.creditsFrame,
                    summary.credits.dump().c_str());
    std::printf("vk-playthrough-check: %d frames, the King down at frame %d, the Goddess at frame %d, %zu failures\n",
                summary.frames, summary.kingDown, summary.goddessDown, failures.size());
    return static_cast<int>(failures.size());
}
