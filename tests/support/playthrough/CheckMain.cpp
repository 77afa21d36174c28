// vk-playthrough-check TRACE.jsonl SCRIPT.txt SAVE.txt ROUTE.txt [ROOM ABILITIES]:
// says whether a replayed play-through finished the game honestly along the
// route (PlaythroughCheck.hpp); ROOM and ABILITIES name a run that began at a
// statue's save with the first ABILITIES of dash, run, cloud instead of a
// new game.
// Prints every failure; the exit status is their number (0: it did).
#include "PlaythroughCheck.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 5 && argc != 7) {
        std::fprintf(stderr, "usage: vk-playthrough-check TRACE.jsonl SCRIPT.txt SAVE.txt ROUTE.txt [ROOM ABILITIES]\n");
        return 100;
    }
    vktest::playthrough::Start start;
    if (argc == 7) start = {std::atoi(argv[5]), std::atoi(argv[6])};
    std::ifstream trace(argv[1]), script(argv[2]), save(argv[3]), route(argv[4]);
    if (!trace || !script || !route) {
        std::fprintf(stderr, "vk-playthrough-check: cannot read %s, %s or %s\n", argv[1], argv[2], argv[4]);
        return 100;
    }
    vktest::playthrough::Summary summary;
    const auto failures = vktest::playthrough::Check(trace, script, save, summary, start, &route);
    for (const std::string& failure : failures) std::fprintf(stderr, "vk-playthrough-check: %s\n", failure.c_str());
    if (summary.creditsFrame >= 0)
        std::printf("vk-playthrough-check: credits at frame %d: %s\n", summary.creditsFrame,
                    summary.credits.dump().c_str());
    std::printf("vk-playthrough-check: %d frames, the King down at frame %d, the Goddess at frame %d, %zu failures\n",
                summary.frames, summary.kingDown, summary.goddessDown, failures.size());
    return static_cast<int>(failures.size());
}
