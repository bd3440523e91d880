// A page picture's mean grey levels in blocks of 32 x 32 dots (the printer's weights), for comparing
// drawings of one page within a tolerance (tools/grey_blocks.h).
#pragma once

#include <cstdint>
#include <vector>

#include "support/png_reading.h"

namespace tavl::test {

// The block of dots over which grey levels are compared: hatches, patterns and glyph edges differ
// in detail between drawings of one page, not in their density.
inline constexpr int kGreyBlock = 32;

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

// The picture's whole blocks' means.
GreyBlocks BlockGreys(const PngPicture& picture);

}  // namespace tavl::test
