// Scan-line lengths of engine bitmaps by format.
#include "gr2k/image/bitmap_stride.h"

#include <cstdint>

namespace tavl::gr {

LONG BitmapStride(ULONG format, LONG width) {
    // Bits per pixel of BMF_1BPP ... BMF_32BPP.
    constexpr int64_t kBitsPerPixel[] = {0, 1, 4, 8, 16, 24, 32};
    if (format >= sizeof kBitsPerPixel / sizeof kBitsPerPixel[0] || width < 0) return 0;
    const int64_t bytes = (((int64_t{width} * kBitsPerPixel[format] + 7) >> 3) + 3) & ~int64_t{3};
    return bytes > INT32_MAX ? 0 : static_cast<LONG>(bytes);
}

}  // namespace tavl::gr
