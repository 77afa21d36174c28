/*
 * Encodes an SFML image as a PNG in memory and writes it to disk in one go. Each row is filtered
 * into one raw buffer, which zlib packs as a whole; the packed bytes then go between a header
 * chunk and an end chunk. The file is opened only after packing has succeeded, so a failed
 * compression leaves an existing file untouched. Failure is reported only through the returned
 * bool.
 */
#include "Png.hpp"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace worldgen {

namespace {

constexpr int kChannels = 4;  // RGBA
// These are the filter numbers PNG stores in front of each row, and they also index the trial
// buffers in WritePng, so they must stay 0, 1 and 2.
constexpr std::uint8_t kFilterNone = 0, kFilterSub = 1, kFilterUp = 2;
// zlib level: the fastest; the pictures are flat colours and noise, where the
// slower levels win little
constexpr int kLevel = Z_BEST_SPEED;

// Most significant byte first, as PNG requires on any machine: 640 becomes 00 00 02 80.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
    // The length counts the data alone, while the checksum covers type and data; start is
    // therefore taken after the length is written. An empty chunk still gets a checksum over its
    // type.
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

bool WritePng(const sf::Image& img, const std::string& path) {
    const unsigned w = img.getSize().x, h = img.getSize().y;
    if (w == 0 || h == 0) return false;
    const std::uint8_t* px = img.getPixelsPtr();
    const size_t stride = static_cast<size_t>(w) * kChannels;
    // each row with the filter whose bytes, read as signed, sum smallest
    std::vector<std::uint8_t> raw;
    // One extra byte per row for the filter number: 640 px wide gives 2561 bytes a row.
    raw.reserve((stride + 1) * h);
    std::array<std::vector<std::uint8_t>, 3> tries;
    for (auto& t : tries) t.resize(stride);
    for (unsigned y = 0; y < h; ++y) {
        const std::uint8_t* row = px + y * stride;
        const std::uint8_t* above = y > 0 ? row - stride : nullptr;
        long best = -1;
        std::uint8_t bestFilter = kFilterNone;
        for (std::uint8_t f : {kFilterNone, kFilterSub, kFilterUp}) {
            // The first row has no row above to subtract.
            if (f == kFilterUp && !above) continue;
            std::vector<std::uint8_t>& t = tries[f];
            long cost = 0;
            for (size_t i = 0; i < stride; ++i) {
                // Sub looks one whole pixel back, so red is compared with red; the first pixel of
                // a row has 0 as its predecessor. Both filters read the unfiltered pixels.
                const std::uint8_t prior = f == kFilterSub ? (i >= kChannels ? row[i - kChannels] : 0) : (f == kFilterUp ? above[i] : 0);
                // The difference wraps modulo 256 and the decoder's addition undoes it: 10 - 250
                // is stored as 16.
                t[i] = static_cast<std::uint8_t>(row[i] - prior);
                // Read as signed, 255 costs 1, so small steps down are as cheap as small steps up.
                cost += std::abs(static_cast<int>(static_cast<std::int8_t>(t[i])));
            }
            // The strict comparison leaves a tie with the lower filter number, which keeps the
            // choice repeatable.
            if (best < 0 || cost < best) { best = cost; bestFilter = f; }
        }
        raw.push_back(bestFilter);
        raw.insert(raw.end(), tries[bestFilter].begin(), tries[bestFilter].end());
    }
    // Holds the buffer's capacity going into compress2 and the real packed size coming out, hence
    // the resize afterwards.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), kLevel) != Z_OK) return false;
    packed.resize(packedSize);

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutU32(header, w);
    PutU32(header, h);
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, not interlaced
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // If the file could not be opened, the write does nothing and the stream's failed state gives
    // false here.
    return static_cast<bool>(file);
}

}  // namespace worldgen
