// Pixel access and clipping shared by the engine's drawing services.
#include "engine/gdi_engine_pixels.h"

#include <algorithm>

namespace tavl::platform {

// The format code is the index into the table, so the order of the entries matters.
ULONG BitsPerPixel(ULONG format) {
    constexpr ULONG kBits[] = {0, 1, 4, 8, 16, 24, 32};
    return format < sizeof kBits / sizeof kBits[0] ? kBits[format] : 0;
}

// The leftmost pixel sits in the highest bits of its byte: at 1 bit, x = 10 is bit 5 of byte 1.
// Wider pixels are read low byte first. The caller keeps x inside the row.
ULONG GetPixel(const uint8_t* row, LONG x, ULONG bits) {
    switch (bits) {
        case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case 4: return x & 1 ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
        default: {
            const ULONG bytes = bits / 8 > 3 ? 3 : bits / 8;  // a 32-bit pixel's fourth byte is not colour
            ULONG value = 0;
            for (ULONG byte = 0; byte < bytes; ++byte) value |= ULONG{row[static_cast<size_t>(x) * (bits / 8) + byte]} << (8 * byte);
            return value;
        }
    }
}

// Below 8 bits the neighbours in the byte are kept. At 32 bits the fourth byte is written too,
// from the top of the colour, although GetPixel does not return it.
void SetPixel(uint8_t* row, LONG x, ULONG bits, ULONG colour) {
    switch (bits) {
        case 1: {
            const uint8_t mask = static_cast<uint8_t>(0x80 >> (x & 7));
            row[x >> 3] = static_cast<uint8_t>(colour & 1 ? row[x >> 3] | mask : row[x >> 3] & ~mask);
            break;
        }
        case 4: {
            uint8_t& cell = row[x >> 1];
            cell = x & 1 ? static_cast<uint8_t>((cell & 0xF0) | (colour & 0x0F))
                         : static_cast<uint8_t>((cell & 0x0F) | ((colour & 0x0F) << 4));
            break;
        }
        default:
            for (ULONG byte = 0; byte < bits / 8; ++byte)
                row[static_cast<size_t>(x) * (bits / 8) + byte] = static_cast<uint8_t>(colour >> (8 * byte));
            break;
    }
}

// A negative lDelta walks down in memory for bottom-up bitmaps. The product is formed in 64 bits
// so that it cannot overflow, and y is not checked.
uint8_t* ScanLine(const SURFOBJ* surface, LONG y) {
    return static_cast<uint8_t*>(surface->pvScan0) + static_cast<int64_t>(y) * surface->lDelta;
}

bool IsDrawableBitmap(const SURFOBJ* surface) {
    return surface && surface->pvScan0 && BitsPerPixel(surface->iBitmapFormat) != 0;
}

// Only the clip's bounding rectangle is used, not the shape of a complex region. With nothing left
// the edges can cross: 0..10 against bounds 20..30 gives left 20, right 10, so test the result
// with IsEmpty.
RECTL ClipToSurface(const SURFOBJ* surface, const CLIPOBJ* clip, RECTL rect) {
    RECTL limit{0, 0, surface->sizlBitmap.cx, surface->sizlBitmap.cy};
    if (clip && clip->iDComplexity != DC_TRIVIAL) {
        limit.left = std::max(limit.left, clip->rclBounds.left);
        limit.top = std::max(limit.top, clip->rclBounds.top);
        limit.right = std::min(limit.right, clip->rclBounds.right);
        limit.bottom = std::min(limit.bottom, clip->rclBounds.bottom);
    }
    return {std::max(rect.left, limit.left), std::max(rect.top, limit.top), std::min(rect.right, limit.right),
            std::min(rect.bottom, limit.bottom)};
}

// Crossed edges count as empty too, as ClipToSurface can return them.
bool IsEmpty(const RECTL& rect) { return rect.left >= rect.right || rect.top >= rect.bottom; }

// Without a table the pixel passes unchanged.
ULONG Translate(const XLATEOBJ* translation, ULONG pixel) {
    if (!translation || !(translation->flXlate & XO_TABLE) || !translation->pulXlate) return pixel;
    return pixel < translation->cEntries ? translation->pulXlate[pixel] : pixel;
}

}  // namespace tavl::platform
