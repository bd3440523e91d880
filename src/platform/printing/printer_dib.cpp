// Device-independent bitmaps on a printer context: StretchDIBits and SetDIBitsToDevice of 1, 4, 8,
// 16 (5-5-5 or by colour masks), 24 and 32 bits, read by the bitmap reader's rules and recorded for
// the page as an image stretched to its target: a paletted one in its own format with its colour
// table, as the engine hands it to the driver with a colour translation.
#include <algorithm>
#include <optional>

#include "gdi/gdi_caller_dib.h"
#include "gdi/gdi_objects.h"
#include "platform/base/kernel32.h"
#include "printing/printer_dc.h"

namespace tavl::platform::printing {

int PrinterStretchDib(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                      int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop, bool copy) {
    if (!FindPrinterDc(dc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // Any raster operation that reads the source; its low word is the operation's code, which the
    // driver does not take.
    const uint32_t rop3 = (rop >> 16) & 0xFF;
    if (usage != DIB_RGB_COLORS || !RopReadsSource(rop3) || width == 0 || height == 0 || sourceWidth <= 0 ||
        sourceHeight <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::optional<CallerDib> dib = DecodeCallerDib(info, bits);
    if (!dib || sourceX < 0 || sourceY < 0 || sourceX > dib->width - sourceWidth || sourceY > dib->height - sourceHeight) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Source rows count from the top of the image, as the picture shows.
    const bool paletted = !dib->indices.empty();
    std::vector<uint32_t> pixels(static_cast<size_t>(sourceWidth) * static_cast<size_t>(sourceHeight));
    std::vector<uint8_t> indices(paletted ? pixels.size() : 0);
    for (int row = 0; row < sourceHeight; ++row) {
        const ptrdiff_t from = static_cast<ptrdiff_t>(sourceY + row) * dib->width + sourceX;
        const ptrdiff_t to = static_cast<ptrdiff_t>(row) * sourceWidth;
        std::copy(dib->pixels.begin() + from, dib->pixels.begin() + from + sourceWidth, pixels.begin() + to);
        if (paletted) std::copy(dib->indices.begin() + from, dib->indices.begin() + from + sourceWidth, indices.begin() + to);
    }
    const int64_t right = int64_t{x} + width, bottom = int64_t{y} + height;
    if (right < INT32_MIN || right > INT32_MAX || bottom < INT32_MIN || bottom > INT32_MAX) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const RECTL target{std::min<LONG>(x, static_cast<LONG>(right)), std::min<LONG>(y, static_cast<LONG>(bottom)),
                       std::max<LONG>(x, static_cast<LONG>(right)), std::max<LONG>(y, static_cast<LONG>(bottom))};
    const bool stretched = !copy || target.right - target.left != sourceWidth || target.bottom - target.top != sourceHeight;
    if (paletted || ManagesColours(dc)) {
        PackedBitmap packed = paletted ? PackIndices(indices.data(), sourceWidth, sourceHeight, dib->bitCount, dib->palette)
                                       : PackPixels(pixels.data(), sourceWidth, sourceHeight);
        return RecordPageBitmap(dc, std::move(packed), {0, 0, sourceWidth, sourceHeight}, target,
                                BlitOperationOf(rop3, stretched), rop3)
                   ? sourceHeight
                   : 0;
    }
    return RecordPageImage(dc, std::move(pixels), sourceWidth, sourceHeight, target, ImageOperationOf(rop3, stretched),
                           rop3)
               ? sourceHeight
               : 0;
}

}  // namespace tavl::platform::printing

using namespace tavl::platform::printing;

extern "C" {

WINAPI_EXPORT int StretchDIBits(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY,
                                int sourceWidth, int sourceHeight, const void* bits, const BITMAPINFO* info,
                                UINT usage, DWORD rop) {
    return PrinterStretchDib(dc, x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight, bits, info, usage,
                             rop);
}

}  // extern "C"
