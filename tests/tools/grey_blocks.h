// Comparing page pictures within a tolerance: a picture's mean grey level (the printer's weights)
// in blocks of 32 x 32 dots, the share of blocks whose means differ by more than 40 levels, and
// such block pictures kept as reviewed goldens in binary PGM files.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/png_reading.h"

namespace tavl::test {

// The block of dots over which grey levels are compared: hatches, patterns and glyph edges differ
// in detail between drawings of one page, not in their density.
inline constexpr int kGreyBlock = 32;
// Blocks whose mean grey levels differ by more than this count as disagreeing.
inline constexpr int kGreyTolerance = 40;

// The grey level of a colour (the printer's own weights); inlined even in an unoptimized build, since
// it is asked for every pixel of a page.
[[gnu::always_inline]] inline long GreyLevel(uint32_t rgb) {
    return long((306 * ((rgb >> 16) & 0xFF) + 601 * ((rgb >> 8) & 0xFF) + 117 * (rgb & 0xFF)) / 1024);
}

// Mean grey levels of a picture's whole blocks, row by row.
struct GreyBlocks {
    int columns = 0;
    int rows = 0;
    std::vector<uint8_t> means;
    int At(int column, int row) const { return means[static_cast<size_t>(row) * columns + column]; }
};

inline GreyBlocks BlockGreys(const PngPicture& picture) {
    GreyBlocks blocks{picture.width / kGreyBlock, picture.height / kGreyBlock, {}};
    blocks.means.reserve(static_cast<size_t>(blocks.columns) * blocks.rows);
    // Row by row through plain pointers: the sanitizer build compiles test code unoptimized, where
    // every vector access is a call, and a page is tens of millions of pixels.
    std::vector<long> sums(static_cast<size_t>(blocks.columns));
    for (int by = 0; by < blocks.rows; ++by) {
        std::fill(sums.begin(), sums.end(), 0L);
        long* const blockSums = sums.data();
        for (int y = by * kGreyBlock; y < (by + 1) * kGreyBlock; ++y) {
            const uint32_t* row = picture.pixels.data() + static_cast<size_t>(y) * picture.width;
            for (int x = 0; x < blocks.columns * kGreyBlock; ++x) {
                blockSums[x / kGreyBlock] += GreyLevel(row[x]);
            }
        }
        for (int bx = 0; bx < blocks.columns; ++bx) {
            blocks.means.push_back(static_cast<uint8_t>(blockSums[bx] / (kGreyBlock * kGreyBlock)));
        }
    }
    return blocks;
}

// The share of the blocks both pictures have whose means differ by more than the tolerance (1 when
// they share none).
inline double DisagreeingShare(const GreyBlocks& a, const GreyBlocks& b) {
    const int columns = std::min(a.columns, b.columns), rows = std::min(a.rows, b.rows);
    size_t differing = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) differing += std::abs(a.At(column, row) - b.At(column, row)) > kGreyTolerance;
    }
    return columns > 0 && rows > 0 ? double(differing) / double(columns * rows) : 1.0;
}
inline double DisagreeingShare(const PngPicture& a, const PngPicture& b) { return DisagreeingShare(BlockGreys(a), BlockGreys(b)); }

// Block pictures as binary PGM files ("P5", width, height, 255, one byte a block).
inline bool WriteGreyBlocks(const std::string& path, const GreyBlocks& blocks) {
    std::ofstream file(path, std::ios::binary);
    file << "P5\n" << blocks.columns << ' ' << blocks.rows << "\n255\n";
    file.write(reinterpret_cast<const char*>(blocks.means.data()), static_cast<std::streamsize>(blocks.means.size()));
    return static_cast<bool>(file);
}
inline std::optional<GreyBlocks> ReadGreyBlocks(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    GreyBlocks blocks;
    int maximum = 0;
    if (!(file >> magic >> blocks.columns >> blocks.rows >> maximum) || magic != "P5" || maximum != 255 ||
        blocks.columns <= 0 || blocks.rows <= 0 || blocks.columns > 4096 || blocks.rows > 4096) {
        return std::nullopt;
    }
    file.get();  // the one blank after the header
    blocks.means.resize(static_cast<size_t>(blocks.columns) * blocks.rows);
    if (!file.read(reinterpret_cast<char*>(blocks.means.data()), static_cast<std::streamsize>(blocks.means.size()))) {
        return std::nullopt;
    }
    return blocks;
}

}  // namespace tavl::test
