// Brushes beyond solid colours: the standard hatches, pattern bitmaps (a memory bitmap's pixels or
// a packed device-independent bitmap in its own format), their pixels and fills with them, and the
// packed bitmaps they and the printer's records keep.
#include <algorithm>
#include <optional>

#include "engine/gdi_engine_common.h"
#include "gdi/gdi_caller_dib.h"
#include "gdi/gdi_objects.h"

namespace tavl::platform {
namespace {

// The largest pattern a brush takes, each way (as the engine's brushes).
constexpr int kMaxPatternSide = 256;

// Takes the table's lock itself, so a brush is built completely before this is called.
// PatternBrushOf has already let go of its own lock by the time its result arrives here.
HBRUSH InsertBrush(GdiBrush brush) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    return reinterpret_cast<HBRUSH>(table.Insert(std::move(brush)));
}

// A refused brush becomes a null handle. The last error is not set here, because each refusal in
// the functions that build brushes has already set it through Refused.
HBRUSH InsertOrRefuse(std::optional<GdiBrush> brush) {
    if (!brush) return nullptr;
    return InsertBrush(std::move(*brush));
}

std::optional<GdiBrush> Refused(DWORD error) {
    SetLastError(error);
    return std::nullopt;
}

}  // namespace

std::optional<GdiBrush> HatchBrushOf(int hatch, COLORREF color) {
    // Both ends are accepted, so the valid styles are 0 to 5. The check keeps a stored hatch
    // usable as a row index into kHatchRows, and it runs before any brush exists.
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return Refused(ERROR_INVALID_PARAMETER);
    GdiBrush brush;
    brush.color = color;
    brush.hatch = hatch;
    return brush;
}

std::optional<GdiBrush> PatternBrushOf(HBITMAP bitmap) {
    GdiBrush brush;
    GdiTable& table = GdiTable::Instance();
    // The lock covers the lookup and the copying of the rows, so the bitmap cannot be deleted or
    // replaced while its pixels are being read.
    auto guard = table.Lock();
    GdiBitmap* pattern = table.FindAs<GdiBitmap>(reinterpret_cast<HGDIOBJ>(bitmap));
    if (!pattern) return Refused(ERROR_INVALID_HANDLE);
    // The brush keeps a copy: the bitmap may change or go afterwards. Larger bitmaps give their
    // top-left part, as far as a pattern reaches.
    const int width = std::min(pattern->width, kMaxPatternSide), height = std::min(pattern->height, kMaxPatternSide);
    // PackPixels expects rows that follow each other without a gap. A bitmap 300 dots wide gives
    // only the first 256 of each row, so its rows are gathered one by one rather than passed on as
    // they lie.
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y) pixels.insert(pixels.end(), pattern->Row(y), pattern->Row(y) + width);
    brush.pattern = PackPixels(pixels.data(), width, height);
    return brush;
}

// The packed block is one run of bytes: header, colour table, then the bits. A null block has an
// info size of 0 and is refused before the address of the bits is worked out.
std::optional<GdiBrush> DibPatternBrushOf(const void* packed, UINT usage) {
    const auto* info = static_cast<const BITMAPINFO*>(packed);
    const size_t infoBytes = CallerDibInfoBytes(info);
    if (usage != DIB_RGB_COLORS || infoBytes == 0) return Refused(ERROR_INVALID_PARAMETER);
    const std::optional<CallerDib> dib = DecodeCallerDib(info, static_cast<const uint8_t*>(packed) + infoBytes);
    // A bitmap beyond the limit is refused here, whereas PatternBrushOf crops one.
    if (!dib || dib->width > kMaxPatternSide || dib->height > kMaxPatternSide) return Refused(ERROR_INVALID_PARAMETER);
    GdiBrush brush;
    // A paletted pattern stays in its own format, as the engine hands it to a printer's driver.
    brush.pattern = dib->bitCount <= 8 ? PackIndices(dib->indices.data(), dib->width, dib->height, dib->bitCount, dib->palette)
                                       : PackPixels(dib->pixels.data(), dib->width, dib->height);
    return brush;
}

// Reads back what PackPixels and PackIndices wrote. The caller keeps x and y inside the bitmap, as
// nothing is checked here; BrushPixelAt does so by wrapping them.
uint32_t PackedBitmap::Colour(int x, int y) const {
    const uint8_t* row = bits.data() + Stride() * static_cast<size_t>(y);
    if (bitsPerPixel == 24) {
        const uint8_t* pixel = row + 3 * static_cast<size_t>(x);
        return uint32_t{pixel[2]} << 16 | uint32_t{pixel[1]} << 8 | pixel[0];
    }
    // Pixels fill a byte from its high bits down. With 4 bits and x = 3, bit is 12, so the index
    // is in byte 1 with a shift of 8 - 4 - 4 = 0, the low half. An index past the end of the
    // palette gives black.
    const size_t bit = static_cast<size_t>(x) * bitsPerPixel;
    const uint32_t index = (row[bit / 8] >> (8 - bitsPerPixel - bit % 8)) & ((1u << bitsPerPixel) - 1);
    return index < palette.size() ? palette[index] : 0;
}

PackedBitmap PackPixels(const uint32_t* pixels, int width, int height) {
    PackedBitmap packed{width, height, 24, {}, {}};
    packed.bits.assign(packed.Stride() * static_cast<size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = packed.bits.data() + packed.Stride() * static_cast<size_t>(y);
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            // Bytes go in as blue, green, red, so 0x00123456 is stored as 56 34 12. The top byte
            // of the pixel is dropped, and the padding at the end of a row keeps the zeros of the
            // assign above.
            row[3 * x] = static_cast<uint8_t>(pixel);
            row[3 * x + 1] = static_cast<uint8_t>(pixel >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(pixel >> 16);
        }
    }
    return packed;
}

PackedBitmap PackIndices(const uint8_t* indices, int width, int height, uint32_t bitsPerPixel,
                         std::vector<uint32_t> palette) {
    PackedBitmap packed{width, height, bitsPerPixel, std::move(palette), {}};
    // The rows must start as zeros, because the loop below only ORs bits into them. A pixel must
    // also fit within one byte, which holds for 1, 4 and 8 bits.
    packed.bits.assign(packed.Stride() * static_cast<size_t>(height), 0);
    const uint32_t mask = (1u << bitsPerPixel) - 1;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = packed.bits.data() + packed.Stride() * static_cast<size_t>(y);
        for (int x = 0; x < width; ++x) {
            const uint32_t index = indices[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            const size_t bit = static_cast<size_t>(x) * bitsPerPixel;
            row[bit / 8] |= static_cast<uint8_t>((index & mask) << (8 - bitsPerPixel - bit % 8));
        }
    }
    return packed;
}

bool IsHatchGap(const GdiBrush& brush, int x, int y) {
    if (brush.hatch < 0 || brush.hatch >= HS_DDI_MAX) return false;
    // A set bit is part of a hatch line and a clear one is a gap, the leftmost dot being the
    // highest bit. Masking with 7 repeats the 8 by 8 cell for negative coordinates too: -1 & 7 is
    // 7.
    return ((kHatchRows[brush.hatch][y & 7] >> (7 - (x & 7))) & 1) == 0;
}

uint32_t BrushPixelAt(const GdiBrush& brush, int x, int y, COLORREF back) {
    if (brush.hatch >= 0 && brush.hatch < HS_DDI_MAX) return PixelOf(IsHatchGap(brush, x, y) ? back : brush.color);
    if (!brush.pattern.Empty()) {
        // The remainder of a negative number is negative in C++, so the width is added and the
        // remainder taken again. For x = -1 and a width of 8 this gives -1, then 7, the last
        // column of the tile to the left.
        const int px = ((x % brush.pattern.width) + brush.pattern.width) % brush.pattern.width;
        const int py = ((y % brush.pattern.height) + brush.pattern.height) % brush.pattern.height;
        return brush.pattern.Colour(px, py);
    }
    return PixelOf(brush.color);
}

void FillBrushClipped(const DeviceContext& context, GdiBitmap& surface, RECT rect, const GdiBrush& brush) {
    if (brush.hollow) return;
    if (IsSolidBrush(brush)) return FillClipped(context, surface, rect, PixelOf(brush.color));
    const RECT area = DrawableArea(context, surface);
    // The part common to both rectangles. When they do not meet, a left side is not below its
    // right side or a top not below its bottom, and the loops do not run.
    const RECT inside = {std::max(rect.left, area.left), std::max(rect.top, area.top), std::min(rect.right, area.right),
                         std::min(rect.bottom, area.bottom)};
    for (LONG y = inside.top; y < inside.bottom; ++y) {
        for (LONG x = inside.left; x < inside.right; ++x) {
            // HasCutClip is asked first, so that a context without a cut clip skips the exclusion
            // test for each dot. The brush is read at the surface's own coordinates, not the
            // rectangle's, so neighbouring fills continue one pattern without a seam.
            if ((!HasCutClip(context) || !IsExcluded(context, x, y)) && !LeavesPixel(brush, context.backMode, x, y)) {
                surface.Row(y)[x] = BrushPixelAt(brush, x, y, context.backColor);
            }
        }
    }
}

}  // namespace tavl::platform

using namespace tavl::platform;

extern "C" {

WINAPI_EXPORT HBRUSH CreateHatchBrush(int hatch, COLORREF color) { return InsertOrRefuse(HatchBrushOf(hatch, color)); }

WINAPI_EXPORT HBRUSH CreatePatternBrush(HBITMAP bitmap) { return InsertOrRefuse(PatternBrushOf(bitmap)); }

WINAPI_EXPORT HBRUSH CreateDIBPatternBrushPt(const void* packed, UINT usage) {
    return InsertOrRefuse(DibPatternBrushOf(packed, usage));
}

}  // extern "C"
