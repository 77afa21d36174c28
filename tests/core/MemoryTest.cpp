// Freed memory goes back to the system: a heap full of freed small blocks
// (what a room load leaves behind) stops counting as resident after the trim.
#include "core/Memory.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return -1.0;
}

TEST(ReturnFreeMemory, FreedHeapPagesLeaveTheResidentSet) {
    constexpr std::size_t kBlock = 4096;          // small enough to come from the heap, not from mmap
    constexpr std::size_t kBlocks = 16 * 1024;    // 64 MB in all
    constexpr double kFreedMegabytes = 64.0;
    std::vector<std::unique_ptr<char[]>> blocks;
    blocks.reserve(kBlocks);
    for (std::size_t i = 0; i < kBlocks; ++i) {
        blocks.push_back(std::make_unique<char[]>(kBlock));
        for (std::size_t at = 0; at < kBlock; at += 512) blocks.back()[at] = static_cast<char>(i);  // touch the pages
    }
    // one block in 64 and the last stay live, so neither free() nor a trim
    // of the heap's top can give the pages back: only a trim inside the heap
    for (std::size_t i = 0; i + 1 < kBlocks; ++i) {
        if (i % 64 != 0) blocks[i].reset();
    }
    const double before = ResidentMegabytes();
    ASSERT_GT(before, kFreedMegabytes * 0.5);
    core::ReturnFreeMemory();
    const double after = ResidentMegabytes();
    EXPECT_LT(after, before - kFreedMegabytes * 0.5) << "before " << before << " MB, after " << after << " MB";
    // the live blocks are untouched
    for (std::size_t i = 0; i + 1 < kBlocks; i += 64) EXPECT_EQ(blocks[i][512], static_cast<char>(i)) << i;
}

}  // namespace
