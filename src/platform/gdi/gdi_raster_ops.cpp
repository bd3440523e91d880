// Block transfers with ternary raster operations: BitBlt, PatBlt, StretchBlt, MaskBlt and
// TransparentBlt. The source is scaled by pixman (nearest pixel) before the operation combines it
// with the brush (solid, hatch or pattern, pixel by pixel) and the target.
#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gdi/gdi_objects.h"
#include "printing/printer_dc.h"

using namespace tavl::platform;

namespace {

// The result of a ternary raster operation on 24-bit pixels: bit (p << 2 | s << 1 | d) of the
// operation's code byte gives the result bit for each combination of pattern, source and target bits.
uint32_t ApplyRop(uint32_t code, uint32_t pattern, uint32_t source, uint32_t target) {
    uint32_t result = 0;
    for (uint32_t combination = 0; combination < 8; ++combination) {
        if (!(code >> combination & 1)) continue;
        result |= ((combination & 4) ? pattern : ~pattern) & ((combination & 2) ? source : ~source) &
                  ((combination & 1) ? target : ~target);
    }
    return result & 0x00FFFFFF;
}

uint32_t CodeOf(DWORD operation) { return operation >> 16 & 0xFF; }
// SRCCOPY's code: the result is the source pixel.
constexpr uint32_t kSourceCopyCode = 0xCC;
// Whether the result depends on the source / the pattern.
bool ReadsSource(uint32_t code) { return ((code >> 2) & 0x33) != (code & 0x33); }
bool ReadsPattern(uint32_t code) { return (code >> 4) != (code & 0x0F); }

// The brush of a device context, where the operation reads it: its colour at each target pixel
// (black for a hollow or missing brush); a hatch's gaps under the background mode TRANSPARENT leave
// the target as it is where the operation reads no source.
struct Pattern {
    const GdiBrush* brush = nullptr;
    COLORREF back = 0;
    int backMode = OPAQUE;
    uint32_t At(int x, int y) const { return brush && !brush->hollow ? BrushPixelAt(*brush, x, y, back) : 0; }
    bool Leaves(int x, int y) const { return brush && !brush->hollow && LeavesPixel(*brush, backMode, x, y); }
};

// A mask choosing between two operations, pixel by pixel: the foreground one where it holds 1.
struct MaskChoice {
    const std::vector<uint8_t>* bits = nullptr;  // one byte a pixel of the block, row-major; null: none
    uint32_t background = 0;
};

// Combines a width x height block of source pixels (row-major, null when unused) into the target at
// (x, y), clipped to the target's drawable area; with a mask, its 0 pixels take the background
// operation (0xAA leaves the target as it is).
void Combine(const DeviceContext& context, GdiBitmap& target, int x, int y, int width, int height,
             const uint32_t* source, uint32_t code, const Pattern& pattern, const MaskChoice& mask = {}) {
    const RECT area = DrawableArea(context, target);
    const int64_t startX = std::max<int64_t>(0, int64_t{area.left} - x);
    const int64_t endX = std::min<int64_t>(width, int64_t{area.right} - x);
    const int64_t startY = std::max<int64_t>(0, int64_t{area.top} - y);
    const int64_t endY = std::min<int64_t>(height, int64_t{area.bottom} - y);
    const bool plainCopy = code == kSourceCopyCode && source && !HasCutClip(context) && !mask.bits;
    for (int64_t row = startY; row < endY; ++row) {
        uint32_t* out = target.Row(static_cast<int>(y + row)) + x;
        const uint32_t* in = source ? source + row * width : nullptr;
        if (plainCopy) {
            for (int64_t column = startX; column < endX; ++column) out[column] = in[column] & 0x00FFFFFF;
            continue;
        }
        for (int64_t column = startX; column < endX; ++column) {
            if (HasCutClip(context) && IsExcluded(context, static_cast<int>(x + column), static_cast<int>(y + row)))
                continue;
            const uint32_t chosen =
                mask.bits && !(*mask.bits)[static_cast<size_t>(row * width + column)] ? mask.background : code;
            const int px = static_cast<int>(x + column), py = static_cast<int>(y + row);
            if (!source && ReadsPattern(chosen) && pattern.Leaves(px, py)) continue;
            out[column] = ApplyRop(chosen, ReadsPattern(chosen) ? pattern.At(px, py) : 0, in ? in[column] : 0, out[column]);
        }
    }
}

// The source's block of width x height from (sourceX, sourceY); pixels outside its bitmap are black.
std::vector<uint32_t> ReadBlock(GdiBitmap& source, int sourceX, int sourceY, int width, int height) {
    std::vector<uint32_t> block(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (int row = 0; row < height; ++row) {
        const int64_t y = int64_t{sourceY} + row;
        if (y < 0 || y >= source.height) continue;
        const uint32_t* in = source.Row(static_cast<int>(y));
        for (int column = 0; column < width; ++column) {
            const int64_t x = int64_t{sourceX} + column;
            if (x >= 0 && x < source.width) block[static_cast<size_t>(row) * width + column] = in[x];
        }
    }
    return block;
}

// The source block scaled to width x height by nearest pixel.
std::vector<uint32_t> ScaleBlock(std::vector<uint32_t> block, int blockWidth, int blockHeight, int width,
                                 int height) {
    std::vector<uint32_t> scaled(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    pixman_image_t* from = pixman_image_create_bits(PIXMAN_x8r8g8b8, blockWidth, blockHeight, block.data(),
                                                    blockWidth * 4);
    pixman_image_t* to = pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height, scaled.data(), width * 4);
    if (from && to) {
        pixman_transform_t transform;
        pixman_transform_init_scale(&transform, pixman_double_to_fixed(static_cast<double>(blockWidth) / width),
                                    pixman_double_to_fixed(static_cast<double>(blockHeight) / height));
        pixman_image_set_transform(from, &transform);
        pixman_image_set_filter(from, PIXMAN_FILTER_NEAREST, nullptr, 0);
        pixman_image_set_repeat(from, PIXMAN_REPEAT_PAD);
        pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, width, height);
    }
    if (from) pixman_image_unref(from);
    if (to) pixman_image_unref(to);
    for (uint32_t& pixel : scaled) pixel &= 0x00FFFFFF;
    return scaled;
}

// Blocks larger than this are refused, so that a transfer's work stays bounded.
constexpr int64_t kMaxBlockPixels = kMaxBitmapPixels;

// The source context's block of sourceWidth x sourceHeight from (sourceX, sourceY) scaled to width x
// height; false (ERROR_INVALID_HANDLE) for a context without a bitmap. Lock held.
bool ReadScaledBlock(GdiTable& table, HDC source, int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                     int width, int height, std::vector<uint32_t>& block) {
    DeviceContext* from = table.FindContext(source);
    GdiBitmap* fromSurface = from ? table.SurfaceOf(*from) : nullptr;
    if (!fromSurface) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    block = ReadBlock(*fromSurface, sourceX, sourceY, sourceWidth, sourceHeight);
    if (sourceWidth != width || sourceHeight != height) {
        block = ScaleBlock(std::move(block), sourceWidth, sourceHeight, width, height);
    }
    return true;
}

bool Transfer(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
              int sourceWidth, int sourceHeight, DWORD operation, const MaskChoice& mask = {}) {
    const uint32_t code = CodeOf(operation);
    if (width <= 0 || height <= 0) return TRUE;
    if (int64_t{width} * height > kMaxBlockPixels || sourceWidth <= 0 || sourceHeight <= 0 ||
        int64_t{sourceWidth} * sourceHeight > kMaxBlockPixels) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    DeviceContext* to = table.FindContext(target);
    GdiBitmap* toSurface = to ? table.SurfaceOf(*to) : nullptr;
    if (!toSurface) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::vector<uint32_t> block;
    if ((ReadsSource(code) || (mask.bits && ReadsSource(mask.background))) &&
        !ReadScaledBlock(table, source, sourceX, sourceY, sourceWidth, sourceHeight, width, height, block)) {
        return FALSE;
    }
    const Pattern pattern{table.FindAs<GdiBrush>(to->brush), to->backColor, to->backMode};
    Combine(*to, *toSurface, x, y, width, height, block.empty() ? nullptr : block.data(), code, pattern, mask);
    return TRUE;
}

// The mask bitmap's block of width x height from (maskX, maskY) as one byte a pixel: 1 where it is
// not black, as a monochrome bitmap holds it, 0 outside it; false for another handle.
bool ReadMask(HBITMAP mask, int maskX, int maskY, int width, int height, std::vector<uint8_t>& bits) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    GdiBitmap* bitmap = table.FindAs<GdiBitmap>(reinterpret_cast<HGDIOBJ>(mask));
    if (!bitmap) return false;
    const std::vector<uint32_t> block = ReadBlock(*bitmap, maskX, maskY, width, height);
    bits.resize(block.size());
    for (size_t i = 0; i < block.size(); ++i) bits[i] = (block[i] & 0xFFFFFF) != 0;
    return true;
}

}  // namespace

extern "C" {

WINAPI_EXPORT BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                          DWORD operation) {
    if (printing::IsPrinterDc(target)) {
        return printing::PrinterBitBlt(target, x, y, width, height, source, sourceX, sourceY, operation);
    }
    return Transfer(target, x, y, width, height, source, sourceX, sourceY, width, height, operation);
}

WINAPI_EXPORT BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD operation) {
    if (printing::IsPrinterDc(dc)) return printing::PrinterPatBlt(dc, x, y, width, height, operation, nullptr);
    if (ReadsSource(CodeOf(operation))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Negative extents reach back from (x, y).
    if (width < 0) x += width, width = -width;
    if (height < 0) y += height, height = -height;
    return Transfer(dc, x, y, width, height, nullptr, 0, 0, width, height, operation);
}

WINAPI_EXPORT BOOL MaskBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                           HBITMAP mask, int maskX, int maskY, DWORD operation) {
    if (printing::IsPrinterDc(target)) {
        return printing::PrinterMaskBlt(target, x, y, width, height, source, sourceX, sourceY, mask, maskX, maskY,
                                        operation);
    }
    const DWORD foreground = operation & 0x00FFFFFF;
    if (!mask) return BitBlt(target, x, y, width, height, source, sourceX, sourceY, foreground);
    if (width <= 0 || height <= 0) return width == 0 || height == 0 ? TRUE : FALSE;
    if (int64_t{width} * height > kMaxBlockPixels) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<uint8_t> bits;
    if (!ReadMask(mask, maskX, maskY, width, height, bits)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return Transfer(target, x, y, width, height, source, sourceX, sourceY, width, height, foreground,
                    MaskChoice{&bits, operation >> 24 & 0xFF});
}

WINAPI_EXPORT BOOL TransparentBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX,
                                  int sourceY, int sourceWidth, int sourceHeight, UINT transparent) {
    if (printing::IsPrinterDc(target)) {
        return printing::PrinterTransparentBlt(target, x, y, width, height, source, sourceX, sourceY, sourceWidth,
                                               sourceHeight, transparent);
    }
    if (width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0 ||
        int64_t{width} * height > kMaxBlockPixels || int64_t{sourceWidth} * sourceHeight > kMaxBlockPixels) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0) return TRUE;
    // The source scaled to the target; where it has the transparent colour the target stays.
    std::vector<uint8_t> bits;
    {
        GdiTable& table = GdiTable::Instance();
        auto guard = table.Lock();
        std::vector<uint32_t> block;
        if (!ReadScaledBlock(table, source, sourceX, sourceY, sourceWidth, sourceHeight, width, height, block)) {
            return FALSE;
        }
        const uint32_t clear = PixelOf(transparent);
        bits.resize(block.size());
        for (size_t i = 0; i < block.size(); ++i) bits[i] = block[i] != clear;
    }
    constexpr uint32_t kKeepTarget = 0xAA;
    return Transfer(target, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, SRCCOPY,
                    MaskChoice{&bits, kKeepTarget});
}

WINAPI_EXPORT BOOL StretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX,
                              int sourceY, int sourceWidth, int sourceHeight, DWORD operation) {
    if (printing::IsPrinterDc(target)) {
        return printing::PrinterStretchBlt(target, x, y, width, height, source, sourceX, sourceY, sourceWidth,
                                           sourceHeight, operation);
    }
    if (width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return Transfer(target, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, operation);
}

}  // extern "C"
