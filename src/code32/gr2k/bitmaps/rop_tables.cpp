// The hatch and ROP tables, the mix of a ROP4 and the transparency test of 32-bit sources.
#include "gr2k/bitmaps/bitmap_helpers.h"

namespace tavl::gr {
namespace {

// Holds the lookup tables for hatch brushes and raster operations and scans 32-bit bitmaps for
// transparency. The builder gives the 16 ROP3 codes that ignore the source the ROP2 codes 1 to 16
// and leaves the other entries 0. Rop4ToMix looks up both bytes of a ROP4 in the result.
constexpr std::array<uint8_t, 256> MakeRop3ToRop2() {
    std::array<uint8_t, 256> table{};
    constexpr uint8_t kRop3s[16] = {0x00, 0x05, 0x0A, 0x0F, 0x50, 0x55, 0x5A, 0x5F,
                                    0xA0, 0xA5, 0xAA, 0xAF, 0xF0, 0xF5, 0xFA, 0xFF};
    for (uint8_t i = 0; i < 16; ++i) table[kRop3s[i]] = static_cast<uint8_t>(i + 1);
    return table;
}

}  // namespace

const std::array<std::array<uint8_t, 8>, 6> kHatchPatternTable = {{
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08},  // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
}};

const std::array<uint8_t, 256> kRop3ToRop2Table = MakeRop3ToRop2();

ULONG Rop4ToMix(ULONG rop4) {
    // The low byte holds the foreground ROP, the high byte the background one: for 0xAAF0, 0xF0
    // gives 13 and 0xAA gives 11, so the mix is 0x0B0D. A code that needs the source, such as
    // 0xCC, gives 0, which is not a ROP2.
    return ULONG{kRop3ToRop2Table[rop4 & 0xFF]} | (ULONG{kRop3ToRop2Table[(rop4 >> 8) & 0xFF]} << 8);
}

bool HasTransparency(const SURFOBJ* surface) {
    if (!surface || surface->iBitmapFormat != BMF_32BPP || !surface->pvScan0) return false;
    for (LONG y = 0; y < surface->sizlBitmap.cy; ++y) {
        // The signed 64-bit offset lets a negative lDelta walk a bottom-up bitmap.
        const auto* row = static_cast<const uint8_t*>(surface->pvScan0) + int64_t{y} * surface->lDelta;
        for (LONG x = 0; x < surface->sizlBitmap.cx; ++x) {
            if (row[size_t(x) * 4 + 3] != 0xFF) return true;
        }
    }
    return false;
}

}  // namespace tavl::gr
