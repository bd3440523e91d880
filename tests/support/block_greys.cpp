#include "support/block_greys.h"

#include <algorithm>

namespace tavl::test {

GreyBlocks BlockGreys(const PngPicture& picture) {
    GreyBlocks blocks{picture.width / kGreyBlock, picture.height / kGreyBlock, {}};
    blocks.means.reserve(static_cast<size_t>(blocks.columns) * blocks.rows);
    // Row by row, a block row's sums at a time: a page is tens of millions of pixels.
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

}  // namespace tavl::test
