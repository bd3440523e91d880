// Pattern helpers of the brush realization: two-colour patterns and patterns stretched to 32 x 32.
#include <cstring>

#include "gr2k/bitmaps/bitmap_helpers.h"
#include "gr2k/image/image_needs.h"

namespace tavl::gr {
namespace {

// The side and row size of the output pattern. A row is 32 * 3 = 96 bytes with no padding, so 32
// rows fill the 3,072 bytes the caller must provide.
constexpr LONG kStretchedSide = 32;
constexpr size_t kStretchedRowBytes = kStretchedSide * 3;

// The row step is signed and may be padded, so rows must be reached through it. The product is
// formed in 64 bits so that a large step cannot overflow.
const uint8_t* PatternRow(const SURFOBJ* pattern, LONG y) {
    return static_cast<const uint8_t*>(pattern->pvScan0) + int64_t{y} * pattern->lDelta;
}

// Only the width picks the side; a pattern that is not square is drawn into a square. Each result
// divides 32, so whole tiles fill the output: a width of 10 gives 16, tiled twice each way.
LONG StretchSide(LONG width) { return width <= 2 ? 4 : width <= 4 ? 8 : width <= 10 ? 16 : 32; }

}  // namespace

bool GetTwoColours(const SURFOBJ* pattern, uint32_t colours[2]) {
    if (!pattern || pattern->iBitmapFormat != BMF_24BPP || !pattern->pvScan0 || pattern->sizlBitmap.cx < 8 ||
        pattern->sizlBitmap.cy < 8) {
        return false;
    }
    colours[0] = colours[1] = 0;
    bool second = false;
    // Only the top left 8 x 8 pixels are read, even of a larger pattern, so the caller must check
    // for the exact size itself.
    for (LONG y = 0; y < 8; ++y) {
        const uint8_t* row = PatternRow(pattern, y);
        for (LONG x = 0; x < 8; ++x) {
            const uint8_t* p = row + x * 3;
            const uint32_t value = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
            if (x == 0 && y == 0) {
                colours[0] = value;
            } else if (value != colours[0]) {
                // The flag tells a second colour of black from none found yet, as both leave 0 in
                // colours[1]. With white, black, red the third colour is refused here instead of
                // replacing black.
                if (second && value != colours[1]) return false;
                colours[1] = value;
                second = true;
            }
        }
    }
    return true;
}

BOOL StretchPatternTo32(DeviceRecord* record, SURFOBJ* pattern, XLATEOBJ* translation, uint8_t* out) {
    if (!pattern || (pattern->sizlBitmap.cx == 8 && pattern->sizlBitmap.cy == 8)) return FALSE;
    const LONG side = StretchSide(pattern->sizlBitmap.cx);
    HSURF handle = nullptr;
    SURFOBJ* stretched = CreateTempSurface(record, &handle, side, side, BMF_24BPP);
    if (!stretched) return FALSE;
    RECTL to{0, 0, side, side};
    RECTL from{0, 0, pattern->sizlBitmap.cx, pattern->sizlBitmap.cy};
    POINTL origin{0, 0};
    const BOOL drawn = EngStretchBlt(stretched, pattern, nullptr, nullptr, translation, nullptr, &origin, &to, &from,
                                     nullptr, COLORONCOLOR);
    // out is written only after a successful stretch, so on FALSE the caller can fill it another
    // way. For a side of 8, output row 13 takes stretched row 5 and copies its 24 bytes at pixels
    // 0, 8, 16 and 24.
    if (drawn) {
        for (LONG r = 0; r < kStretchedSide; ++r) {
            const uint8_t* source = PatternRow(stretched, r % side);
            uint8_t* row = out + size_t(r) * kStretchedRowBytes;
            for (LONG p = 0; p < kStretchedSide; p += side) std::memcpy(row + p * 3, source, size_t(side) * 3);
        }
    }
    // The surface must be unlocked before its handle is deleted, and both happen whether or not
    // the stretch succeeded.
    EngUnlockSurface(stretched);
    EngDeleteSurface(handle);
    return drawn;
}

}  // namespace tavl::gr
