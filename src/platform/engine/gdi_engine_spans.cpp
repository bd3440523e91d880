// Solid fills and brushed spans of bitmap surfaces.
#include "engine/gdi_engine_spans.h"

#include <pixman.h>

#include <algorithm>
#include <cstring>

#include "engine/gdi_engine_common.h"
#include "engine/gdi_engine_pixels.h"

namespace tavl::platform {
namespace {

// The bytes [from, to) of a row set to one byte value.
void FillBytes(uint8_t* row, LONG from, LONG to, uint8_t value) {
    if (to > from) std::memset(row + from, value, static_cast<size_t>(to - from));
}

// Pixels of two or more bytes: the first one written, then doubled by copying.
void FillWide(uint8_t* row, LONG left, LONG right, ULONG bytesPerPixel, ULONG colour) {
    uint8_t* start = row + static_cast<size_t>(left) * bytesPerPixel;
    // Needs left < right: a crossed span would turn into a huge size, and the first pixel is
    // written regardless.
    const size_t total = static_cast<size_t>(right - left) * bytesPerPixel;
    for (ULONG b = 0; b < bytesPerPixel; ++b) start[b] = static_cast<uint8_t>(colour >> (8 * b));
    size_t done = bytesPerPixel;
    // The copied part never exceeds what is done, so source and target do not overlap. Ten 3-byte
    // pixels grow as 3, 6, 12, 24, 30 bytes.
    while (done < total) {
        const size_t step = std::min(done, total - done);
        std::memcpy(start + done, start, step);
        done += step;
    }
}

// The first scan line in memory and the memory row of a surface row, for both orders of rows.
uint8_t* MemoryBase(const SURFOBJ* surface) {
    // In a bottom-up surface the last row has the lowest address.
    return surface->lDelta >= 0 ? static_cast<uint8_t*>(surface->pvScan0)
                                : ScanLine(surface, surface->sizlBitmap.cy - 1);
}

}  // namespace

ULONG GreyOf(ULONG rgb) {
    const ULONG r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    // The weights add up to 256, so white gives exactly 255 and the shift replaces a division.
    return (r * 77 + g * 151 + b * 28) >> 8;
}

ULONG DeviceColour(ULONG format, ULONG rgb) {
    rgb &= 0xFFFFFF;
    switch (BitsPerPixel(format)) {
        case 1: return GreyOf(rgb) >= 128 ? 1 : 0;
        case 4: return GreyOf(rgb) * 15 / 255;
        case 8: return GreyOf(rgb);
        // Keeps the top five bits of each channel: 0xFF8000 becomes 31, 16, 0, which is 0x7E00.
        case 16: return (((rgb >> 19) & 0x1F) << 10) | (((rgb >> 11) & 0x1F) << 5) | ((rgb >> 3) & 0x1F);
        default: return rgb;
    }
}

ULONG RgbOfPixel(ULONG format, ULONG pixel) {
    auto grey = [](ULONG level) { return (level << 16) | (level << 8) | level; };
    switch (BitsPerPixel(format)) {
        case 1: return pixel & 1 ? 0xFFFFFF : 0;
        // 17 spreads 0..15 over the full range, as 15 x 17 = 255.
        case 4: return grey((pixel & 0xF) * 17);
        case 8: return grey(pixel & 0xFF);
        case 16: {
            const ULONG r = ((pixel >> 10) & 0x1F) * 255 / 31, g = ((pixel >> 5) & 0x1F) * 255 / 31,
                        b = (pixel & 0x1F) * 255 / 31;
            return (r << 16) | (g << 8) | b;
        }
        default: return pixel & 0xFFFFFF;
    }
}

void FillSpan(SURFOBJ* target, LONG y, LONG left, LONG right, ULONG colour) {
    if (left >= right) return;
    uint8_t* row = ScanLine(target, y);
    const ULONG bits = BitsPerPixel(target->iBitmapFormat);
    switch (bits) {
        case 1: {
            const uint8_t value = colour & 1 ? 0xFF : 0x00;
            const LONG firstByte = left >> 3, lastByte = (right - 1) >> 3;
            const auto head = static_cast<uint8_t>(0xFF >> (left & 7));
            // The masks cover the pixels from left on in the first byte and up to right - 1 in the
            // last. For pixels 3 to 5 they are 0x1F and 0xFC, and together 0x1C.
            const auto tail = static_cast<uint8_t>(0xFF << (7 - ((right - 1) & 7)));
            if (firstByte == lastByte) {
                const auto mask = static_cast<uint8_t>(head & tail);
                row[firstByte] = static_cast<uint8_t>((row[firstByte] & ~mask) | (value & mask));
                return;
            }
            row[firstByte] = static_cast<uint8_t>((row[firstByte] & ~head) | (value & head));
            FillBytes(row, firstByte + 1, lastByte, value);
            row[lastByte] = static_cast<uint8_t>((row[lastByte] & ~tail) | (value & tail));
            return;
        }
        case 4: {
            const auto nibble = static_cast<uint8_t>(colour & 0xF);
            // Odd ends share a byte with a pixel outside the span and are set singly; the rest is
            // whole bytes. For 3..9, pixels 3 and 8 are set alone and bytes 2 and 3 are filled.
            if (left & 1) SetPixel(row, left++, 4, nibble);
            if (left < right && (right & 1)) SetPixel(row, --right, 4, nibble);
            FillBytes(row, left >> 1, right >> 1, static_cast<uint8_t>(nibble << 4 | nibble));
            return;
        }
        case 8: FillBytes(row, left, right, static_cast<uint8_t>(colour)); return;
        default: FillWide(row, left, right, bits / 8, colour); return;
    }
}

void FillRectangle(SURFOBJ* target, const RECTL& rect, ULONG colour) {
    if (IsEmpty(rect)) return;
    const ULONG bits = BitsPerPixel(target->iBitmapFormat);
    const LONG stride = target->lDelta >= 0 ? target->lDelta : -target->lDelta;
    uint8_t* base = MemoryBase(target);
    // pixman_fill counts the stride in 32-bit words, so both the stride and the base must be
    // multiples of 4. The other depths go row by row.
    const bool pixmanFits = (bits == 8 || bits == 16 || bits == 32) && stride % 4 == 0 &&
                            reinterpret_cast<uintptr_t>(base) % 4 == 0;
    if (pixmanFits) {
        // Counted from the lowest address, a bottom-up surface has its rows reversed: at height
        // 100, rows 10..30 start at memory row 70.
        const LONG memoryTop = target->lDelta >= 0 ? rect.top : target->sizlBitmap.cy - rect.bottom;
        // pixman_fill returns false when it cannot do the fill, and the span loop below then takes
        // over.
        if (pixman_fill(reinterpret_cast<uint32_t*>(base), stride / 4, static_cast<int>(bits), rect.left, memoryTop,
                        rect.right - rect.left, rect.bottom - rect.top, colour & PixelMask(bits))) {
            return;
        }
    }
    for (LONG y = rect.top; y < rect.bottom; ++y) FillSpan(target, y, rect.left, rect.right, colour);
}

// Codes outside R2_BLACK to R2_WHITE draw nothing, which includes 0.
bool MixDraws(ULONG rop2) { return (rop2 & 0xFF) != R2_NOP && (rop2 & 0xFF) >= R2_BLACK && (rop2 & 0xFF) <= R2_WHITE; }

bool MixUsesPen(ULONG rop2) {
    const ULONG code = (rop2 & 0xFF) - 1;  // the truth table over (pen, destination)
    // The upper two bits are the results for pen 1, the lower two for pen 0; equal halves mean the
    // pen has no effect. R2_NOT has code 5, binary 0101, and needs no pen.
    return ((code >> 2) & 3) != (code & 3);
}

// Works on all 32 bits at once by joining the input combinations whose table bit is set. R2_XORPEN
// has code 6, so combinations 1 and 2 count: pen or target, but not both. Complements also set
// bits above the pixel, so callers mask the result.
ULONG ApplyRop2(ULONG rop2, ULONG p, ULONG d) {
    const ULONG code = (rop2 & 0xFF) - 1;
    ULONG result = 0;
    for (ULONG combo = 0; combo < 4; ++combo) {
        if (!((code >> combo) & 1)) continue;
        result |= ((combo & 2) ? p : ~p) & ((combo & 1) ? d : ~d);
    }
    return result;
}

// Common codes are answered directly; the loop gives the same results for them. The table index is
// 4P + 2S + D: 0xB8 sets bits 3, 4, 5 and 7, which keeps the target where the source is 1 and
// takes the pattern where it is 0.
ULONG ApplyRop3(uint8_t rop3, ULONG p, ULONG s, ULONG d) {
    switch (rop3) {
        case 0x00: return 0;
        case 0xFF: return 0xFFFFFFFF;
        case 0xCC: return s;
        case 0xF0: return p;
        case 0xAA: return d;
        case 0x55: return ~d;
        case 0x33: return ~s;
        case 0x88: return s & d;
        case 0xEE: return s | d;
        case 0x66: return s ^ d;
        case 0x5A: return p ^ d;
        default: break;
    }
    ULONG result = 0;
    for (ULONG combo = 0; combo < 8; ++combo) {
        if (!((rop3 >> combo) & 1)) continue;
        result |= ((combo & 4) ? p : ~p) & ((combo & 2) ? s : ~s) & ((combo & 1) ? d : ~d);
    }
    return result;
}

// The low byte is the foreground mix and the next one the background: 0x0B0D copies the pen and
// leaves the gaps alone, while 0x0D uses copying for both.
void SetPaintMix(SpanPaint& paint, MIX mix) {
    paint.rop2 = mix & 0xFF;
    paint.backgroundRop2 = (mix >> 8) & 0xFF;
    if (paint.backgroundRop2 == 0) paint.backgroundRop2 = paint.rop2;
}

namespace {

// A span of a brush with gaps whose background mix differs from its foreground one: each pixel
// under the mix of its part of the hatch.
void PaintGappedSpan(SURFOBJ* target, LONG y, LONG left, LONG right, const SpanPaint& paint) {
    const ULONG bits = BitsPerPixel(target->iBitmapFormat);
    const ULONG mask = PixelMask(bits);
    uint8_t* row = ScanLine(target, y);
    for (LONG x = left; x < right; ++x) {
        const ULONG rop2 = (BrushGap(*paint.brush, x, y, paint.origin) ? paint.backgroundRop2 : paint.rop2) & 0xFF;
        // Decided per pixel, since one of the two mixes may leave the target alone while the other
        // draws.
        if (!MixDraws(rop2)) continue;
        const ULONG pen = BrushPixel(*paint.brush, x, y, paint.origin);
        SetPixel(row, x, bits, ApplyRop2(rop2, pen, GetPixel(row, x, bits)) & mask);
    }
}

}  // namespace

void PaintSpan(SURFOBJ* target, LONG y, LONG left, LONG right, const SpanPaint& paint) {
    if (left >= right) return;
    // Equal mixes need no gap test and take the common route below.
    if (paint.brush && !paint.brush->gaps.empty() && paint.backgroundRop2 != 0 && paint.backgroundRop2 != paint.rop2) {
        return PaintGappedSpan(target, y, left, right, paint);
    }
    // Comes after the gap case, where a background mix can still draw although the foreground one
    // is R2_NOP.
    if (!MixDraws(paint.rop2)) return;
    const ULONG rop2 = paint.rop2 & 0xFF;
    const ULONG bits = BitsPerPixel(target->iBitmapFormat);
    const ULONG mask = PixelMask(bits);
    if (rop2 == R2_BLACK) return FillSpan(target, y, left, right, 0);
    // At 24 and 32 bits white is 0x00RRGGBB, so the fourth byte of a 32-bit pixel becomes 0.
    if (rop2 == R2_WHITE) return FillSpan(target, y, left, right, bits >= 16 ? 0xFFFFFF : mask);
    if (!paint.brush && rop2 == R2_COPYPEN) return FillSpan(target, y, left, right, paint.colour);
    uint8_t* row = ScanLine(target, y);
    for (LONG x = left; x < right; ++x) {
        const ULONG pen = paint.brush ? BrushPixel(*paint.brush, x, y, paint.origin) : paint.colour;
        // A plain copy does not depend on the target, so the read is skipped.
        const ULONG value = rop2 == R2_COPYPEN ? pen : ApplyRop2(rop2, pen, GetPixel(row, x, bits));
        SetPixel(row, x, bits, value & mask);
    }
}

}  // namespace tavl::platform
