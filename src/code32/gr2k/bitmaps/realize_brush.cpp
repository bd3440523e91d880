// DrvRealizeBrush: the engine's hatch and pattern brushes as the device's 32 x 32 patterns, one bit
// per pixel where two colours do, three bytes per pixel otherwise. Patterns are read row by row
// through their row step (top row first) and only within their size.
#include <cstring>

#include "gr2k/bitmaps/bitmap_helpers.h"
#include "gr2k/device_record.h"
#include "gr2k/driver_hooks.h"
#include "gr2k/paths/drawing_helpers.h"
#include "gr2k/records/drawing_state.h"

namespace tavl::gr {
namespace {

// Bytes of a brush with its pattern behind it. 32 rows of 4 bytes are 128, which leaves 28 of the
// 156 for the RealizedBrush in front; 3,100 less 3,072 colour bytes leaves 28 as well. If
// RealizedBrush grows past that, these sizes must grow too, or the pattern runs past the
// allocation.
constexpr ULONG kOneBitBrushBytes = 156;
// The hatch pattern itself fills only 128 bytes behind the record; the rest stays zero.
constexpr ULONG kHatchBrushBytes = 1052;
constexpr ULONG kColourBrushBytes = 3100;
constexpr LONG kBrushSide = 32;
constexpr size_t kOneBitRowBytes = 4;
constexpr size_t kColourRowBytes = kBrushSide * 3;

const uint8_t* Row(const SURFOBJ* surface, LONG y) {
    return static_cast<const uint8_t*>(surface->pvScan0) + int64_t{y} * surface->lDelta;
}

// Both the flag and the pointer are needed before entries may be read. Without a table the one-bit
// brushes fall back to black and white.
bool HasTable(const XLATEOBJ* translation) {
    return translation && (translation->flXlate & XO_TABLE) && translation->pulXlate;
}

// The translation's entry of an index; the index itself without a table entry for it.
uint32_t Entry(const XLATEOBJ* translation, ULONG index) {
    return HasTable(translation) && index < translation->cEntries ? translation->pulXlate[index] : index;
}

// Allocates the brush through the engine, which owns the memory, so no path here frees it.
// Clearing the whole block matters: RealizeOneBit only sets bits in the pattern, and RealizeColour
// leaves it untouched for an unknown format.
RealizedBrush* NewBrush(BRUSHOBJ* brush, ULONG bytes, uint16_t kind, uint16_t bitsPerPixel) {
    auto* realized = static_cast<RealizedBrush*>(BRUSHOBJ_pvAllocRbrush(brush, bytes));
    if (!realized) return nullptr;
    std::memset(realized, 0, bytes);
    realized->kind = kind;
    realized->bitsPerPixel = bitsPerPixel;
    realized->size = kBrushSide;
    return realized;
}

// The pattern starts directly behind the record, within the bytes NewBrush was asked for.
uint8_t* PatternOf(RealizedBrush* brush) { return reinterpret_cast<uint8_t*>(brush + 1); }

// 8 rows of 8 bits each bit 2 x 2 pixels, tiled 2 x 2 into 32 x 32 bits.
void EnlargeEightByEight(const uint8_t rows[8], uint8_t* out) {
    for (LONG r = 0; r < kBrushSide; ++r) {
        const uint8_t bits = rows[(r / 2) % 8];
        uint16_t wide = 0;
        // Each bit becomes two equal bits, from the left: 0xA0 (1010 0000) becomes 0xCC00. The
        // output row is then CC 00 CC 00, the 16 pixels twice. Rows 0 and 1 come from rows[0], as
        // do rows 16 and 17.
        for (int b = 7; b >= 0; --b) wide = static_cast<uint16_t>(wide << 2 | (((bits >> b) & 1) ? 3 : 0));
        uint8_t* row = out + size_t(r) * kOneBitRowBytes;
        row[0] = row[2] = static_cast<uint8_t>(wide >> 8);
        row[1] = row[3] = static_cast<uint8_t>(wide);
    }
}

// Scales the 8 x 8 hatch by four each way, so it fills the brush once. hatch indexes the table
// unchecked; DrvRealizeBrush lets only values below HS_DDI_MAX through.
BOOL RealizeHatch(BRUSHOBJ* brush, XLATEOBJ* translation, ULONG hatch) {
    RealizedBrush* realized = NewBrush(brush, kHatchBrushBytes, kBrushOneBitPattern, 1);
    if (!realized) return FALSE;
    // A set bit of the hatch stands for entry 1, so that entry is the first colour. RealizeOneBit
    // takes entry 0 first but inverts its bits, so in both a set bit of the finished pattern goes
    // with firstColour.
    realized->firstColour = HasTable(translation) ? Entry(translation, 1) : kBlackColour;
    realized->secondColour = HasTable(translation) ? Entry(translation, 0) : kWhiteColour;
    uint8_t* out = PatternOf(realized);
    for (LONG r = 0; r < kBrushSide; ++r) {
        const uint8_t bits = kHatchPatternTable[hatch][r / 4];
        for (int k = 0; k < 4; ++k) {
            // Output byte k covers two hatch bits, four pixels each. A hatch row of 0x90 (1001
            // 0000) gives F0 0F 00 00.
            const bool high = (bits >> (7 - 2 * k)) & 1, low = (bits >> (6 - 2 * k)) & 1;
            out[size_t(r) * kOneBitRowBytes + size_t(k)] = static_cast<uint8_t>((high ? 0xF0 : 0) | (low ? 0x0F : 0));
        }
    }
    return TRUE;
}

// A one-bit pattern surface or a two-colour 24-bit 8 x 8 pattern as a one-bit brush.
BOOL RealizeOneBit(BRUSHOBJ* brush, SURFOBJ* pattern, XLATEOBJ* translation, const uint32_t* twoColours) {
    RealizedBrush* realized = NewBrush(brush, kOneBitBrushBytes, kBrushOneBitPattern, 1);
    if (!realized) return FALSE;
    uint8_t* out = PatternOf(realized);
    const LONG width = pattern->sizlBitmap.cx, height = pattern->sizlBitmap.cy;
    if (twoColours) {
        uint8_t rows[8] = {};
        for (LONG y = 0; y < 8; ++y) {
            for (LONG x = 0; x < 8; ++x) {
                const uint8_t* p = Row(pattern, y) + x * 3;
                const uint32_t value = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
                // The value is put together in the same byte order as in GetTwoColours, or the
                // comparison would fail. Pixels of the first colour set their bit and all others
                // leave it clear; a pattern of one colour sets every bit, so its second colour of
                // 0 marks no pixel.
                if (value == twoColours[0]) rows[y] = static_cast<uint8_t>(rows[y] | (0x80 >> x));
            }
        }
        EnlargeEightByEight(rows, out);
        // The translation is not used on this path: the brush colours come from the pixels
        // themselves.
        realized->firstColour = SwapRedBlue(twoColours[0]);
        realized->secondColour = SwapRedBlue(twoColours[1]);
        return TRUE;
    }
    realized->firstColour = HasTable(translation) ? Entry(translation, 0) : kBlackColour;
    realized->secondColour = HasTable(translation) ? Entry(translation, 1) : kWhiteColour;
    if (width == 8 && height == 8) {
        uint8_t rows[8];
        // One byte holds a whole row of 8 pixels. It is inverted because a clear source bit means
        // entry 0, which is firstColour here.
        for (LONG y = 0; y < 8; ++y) rows[y] = static_cast<uint8_t>(~Row(pattern, y)[0]);
        EnlargeEightByEight(rows, out);
        return TRUE;
    }
    // Any other size is tiled unscaled from the top left and cut off at 32 pixels. The modulo
    // needs a width and height above zero, which DrvRealizeBrush has checked.
    for (LONG r = 0; r < kBrushSide; ++r) {
        const uint8_t* source = Row(pattern, r % height);
        for (LONG p = 0; p < kBrushSide; ++p) {
            const LONG x = p % width;
            // The leftmost pixel is the highest bit of its byte. Output pixel 10 is mask 0x20 of
            // byte 1; with a width of 5 it reads source pixel 0.
            if ((source[x >> 3] >> (7 - (x & 7))) & 1) out[size_t(r) * kOneBitRowBytes + size_t(p >> 3)] |= static_cast<uint8_t>(0x80 >> (p & 7));
        }
    }
    // The inversion comes last, over all 128 bytes, since the loop above can only set bits. It
    // makes a set bit mean entry 0, as in the 8 x 8 case.
    for (size_t i = 0; i < size_t{kBrushSide} * kOneBitRowBytes; ++i) out[i] = static_cast<uint8_t>(~out[i]);
    return TRUE;
}

// The three bytes of a pixel of the pattern at (x mod width, y mod height).
void PixelBytes(const SURFOBJ* pattern, const XLATEOBJ* translation, LONG x, LONG y, uint8_t* out) {
    x %= pattern->sizlBitmap.cx;
    y %= pattern->sizlBitmap.cy;
    const uint8_t* row = Row(pattern, y);
    // Table entries are swapped and then stored highest byte first. Only the 4-bit and 8-bit
    // formats come through here; the deeper ones ignore the translation.
    auto translated = [&](ULONG index) {
        const uint32_t c = SwapRedBlue(Entry(translation, index));
        out[0] = static_cast<uint8_t>(c >> 16), out[1] = static_cast<uint8_t>(c >> 8), out[2] = static_cast<uint8_t>(c);
    };
    switch (pattern->iBitmapFormat) {
        // Two pixels share a byte, the even one in the high half: for 0x3A, x = 0 gives index 3
        // and x = 1 gives index 10.
        case BMF_4BPP: translated(x & 1 ? row[x >> 1] & 0x0F : row[x >> 1] >> 4); break;
        case BMF_8BPP: translated(row[x]); break;
        case BMF_16BPP: {
            // The low byte comes first. Each 5-bit field, from the lowest up, becomes one byte: a
            // field of 16 gives 16 * 255 >> 5 = 127. The top bit is not read.
            const uint32_t v = uint32_t{row[x * 2]} | uint32_t{row[x * 2 + 1]} << 8;
            out[0] = static_cast<uint8_t>(((v & 0x1F) * 255) >> 5);
            out[1] = static_cast<uint8_t>((((v >> 5) & 0x1F) * 255) >> 5);
            out[2] = static_cast<uint8_t>((((v >> 10) & 0x1F) * 255) >> 5);
            break;
        }
        case BMF_24BPP: std::memcpy(out, row + x * 3, 3); break;
        case BMF_32BPP: std::memcpy(out, row + x * 4, 3); break;
        default: out[0] = out[1] = out[2] = 0; break;
    }
}

// Tries three ways in turn: the stretch, a plain tiling of the whole pattern, and an 8 x 8 block
// repeated. Once the brush is allocated the answer is TRUE.
BOOL RealizeColour(DeviceRecord* record, BRUSHOBJ* brush, SURFOBJ* pattern, XLATEOBJ* translation) {
    RealizedBrush* realized = NewBrush(brush, kColourBrushBytes, kBrushPattern, 24);
    if (!realized) return FALSE;
    realized->firstColour = kBlackColour;
    realized->secondColour = kWhiteColour;
    uint8_t* out = PatternOf(realized);
    const ULONG format = pattern->iBitmapFormat;
    const bool eightByEight = pattern->sizlBitmap.cx == 8 && pattern->sizlBitmap.cy == 8;
    // The stretch applies the translation to 8-bit indexes, while 24-bit pixels go through without
    // one. FALSE also comes back for an 8 x 8 pattern, which then takes the block path below.
    if (format == BMF_8BPP && StretchPatternTo32(record, pattern, translation, out)) return TRUE;
    if (format == BMF_24BPP && StretchPatternTo32(record, pattern, nullptr, out)) return TRUE;
    // True here only when the stretch failed, as a successful one has already returned. The
    // pattern is then tiled at its own size.
    const bool tiledWhole = (format == BMF_8BPP || format == BMF_24BPP) && !eightByEight;
    if (tiledWhole) {
        for (LONG r = 0; r < kBrushSide; ++r) {
            for (LONG p = 0; p < kBrushSide; ++p) PixelBytes(pattern, translation, p, r, out + size_t(r) * kColourRowBytes + size_t(p) * 3);
        }
        return TRUE;
    }
    const bool known = format == BMF_4BPP || format == BMF_8BPP || format == BMF_16BPP || format == BMF_24BPP ||
                       format == BMF_32BPP;
    if (!known) return TRUE;  // an unknown format: the pattern stays all zero bytes
    // 8 rows of 8 pixels, each row repeated 4 times across and stored at r, r + 8, r + 16, r + 24.
    for (LONG r = 0; r < 8; ++r) {
        // Eight pixels of three bytes. Patterns of 4, 16 and 32 bits come here at any size: a
        // larger one gives its top left 8 x 8 pixels, and a smaller one is wrapped by PixelBytes.
        uint8_t eight[24];
        for (LONG p = 0; p < 8; ++p) PixelBytes(pattern, translation, p, r, eight + p * 3);
        for (LONG copy = 0; copy < 4; ++copy) {
            uint8_t* row = out + size_t(r + copy * 8) * kColourRowBytes;
            for (LONG across = 0; across < 4; ++across) std::memcpy(row + across * 24, eight, 24);
        }
    }
    return TRUE;
}

}  // namespace

// Chooses the realization: a hatch, one bit per pixel, or full colour. The hatch test comes before
// the pattern tests, so a hatch brush needs no pattern surface.
BOOL DrvRealizeBrush(BRUSHOBJ* brush, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ*, XLATEOBJ* translation, ULONG hatch) {
    DeviceRecord* record = CheckSurfaceRecord(target);
    if (!record || !brush) return FALSE;
    if (hatch < HS_DDI_MAX) return RealizeHatch(brush, translation, hatch);
    // The helpers take remainders by the width and height and read through pvScan0, so empty
    // patterns must stop here.
    if (!pattern || !pattern->pvScan0 || pattern->sizlBitmap.cx <= 0 || pattern->sizlBitmap.cy <= 0) return FALSE;
    if (pattern->iBitmapFormat == BMF_1BPP) return RealizeOneBit(brush, pattern, translation, nullptr);
    uint32_t colours[2] = {};
    // The exact size is tested here because GetTwoColours also accepts larger patterns; a 16 x 16
    // one with two colours in its corner would lose the rest. An 8 x 8 pattern with a third colour
    // goes on to RealizeColour.
    if (pattern->iBitmapFormat == BMF_24BPP && pattern->sizlBitmap.cx == 8 && pattern->sizlBitmap.cy == 8 &&
        GetTwoColours(pattern, colours)) {
        return RealizeOneBit(brush, pattern, translation, colours);
    }
    return RealizeColour(record, brush, pattern, translation);
}

}  // namespace tavl::gr
