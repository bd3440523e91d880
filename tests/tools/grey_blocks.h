// Comparing page pictures within a tolerance: the share of blocks whose mean grey levels
// (support/block_greys.h) differ by more than 40 levels, and such block pictures kept as reviewed
// goldens in binary PGM files.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/block_greys.h"
#include "support/png_reading.h"

namespace tavl::test {

// Blocks whose mean grey levels differ by more than this count as disagreeing.
inline constexpr int kGreyTolerance = 40;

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
