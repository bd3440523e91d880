// The size of the band bitmap of raster mode.
#pragma once

#include <cstdint>

namespace tavl::gr {

// Bytes of 1-bit scan lines a band holds at most (about 300 KB), and the row multiple of a band.
inline constexpr uint32_t kBandBytes = 307200;
inline constexpr uint32_t kBandRowMultiple = 12;

// The rows of a band for a surface of width × height dots: the 1-bit rows that fit in kBandBytes,
// rounded down to a multiple of 12, plus 12; at most the height.
inline uint32_t BandHeight(uint32_t width, uint32_t height) {
    const uint64_t rowBytes = (uint64_t{width} + 31) / 32 * 4;
    const uint64_t rows = kBandBytes / rowBytes / kBandRowMultiple * kBandRowMultiple + kBandRowMultiple;
    return rows < height ? static_cast<uint32_t>(rows) : height;
}

}  // namespace tavl::gr
