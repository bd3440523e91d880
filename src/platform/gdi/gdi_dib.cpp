// Device-independent bitmaps (read by the bitmap reader below the layer), icons, GetObjectW and the palette
// calls of a true-colour display.
#include <algorithm>
#include <cstring>
#include <optional>
#include <span>

#include "picture/dib_reader.h"
#include "gdi/gdi_objects.h"
#include "kernel/handle_table.h"
#include "printing/printer_dc.h"
#include "resources/resource_module.h"

using namespace tavl::platform;
namespace picture = tavl::picture;

namespace {

// Most colour-table entries a header may name.
constexpr DWORD kMaxColours = 256;

// The header and colour table a BITMAPINFOHEADER describes, as bytes (the caller vouches for them, as
// Windows has it); nullopt for a header the reader refuses.
std::optional<picture::DibLayout> LayoutOf(const BITMAPINFOHEADER* header, std::span<const uint8_t>* bytes) {
    // The colour count is capped before it is used for the size of the span, so a header cannot
    // stretch the table beyond 256 entries.
    if (!header || header->biSize < sizeof(BITMAPINFOHEADER) || header->biClrUsed > kMaxColours) return std::nullopt;
    // A paletted header that names no colours has a full table: 4 bits mean 16 entries, so a
    // 40-byte header spans 40 + 16 * 4 = 104 bytes. Deeper bitmaps have a table only if biClrUsed
    // names one.
    const DWORD colours = header->biBitCount <= 8 && header->biClrUsed == 0 ? 1u << header->biBitCount
                                                                            : header->biClrUsed;
    if (header->biBitCount > 8 && header->biBitCount != 16 && header->biBitCount != 24 && header->biBitCount != 32)
        return std::nullopt;
    *bytes = {reinterpret_cast<const uint8_t*>(header), size_t{header->biSize} + size_t{colours} * 4};
    return picture::ReadDibLayout(*bytes);
}

// The caller's bits must hold as many bytes as the layout's image size, since a bare pointer
// carries no length. The view refers to the caller's memory without copying it, and only the
// decoded pixels outlive the call.
std::optional<std::vector<uint32_t>> PixelsOf(const BITMAPINFOHEADER* header, const void* bits) {
    std::span<const uint8_t> headerBytes;
    const std::optional<picture::DibLayout> layout = LayoutOf(header, &headerBytes);
    if (!layout || !bits) return std::nullopt;
    const picture::DibView view{*layout, headerBytes,
                                {static_cast<const uint8_t*>(bits), static_cast<size_t>(layout->imageSize)}};
    return picture::DecodePixels(view);
}

// A new top-down bitmap holding the pixels.
HBITMAP InsertBitmap(int width, int height, std::vector<uint32_t> pixels) {
    // The vector is expected to hold width * height pixels, row after row from the top. It is
    // moved into the table's record, which owns it from then on.
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    return reinterpret_cast<HBITMAP>(table.Insert(GdiBitmap{width, height, false, std::move(pixels), nullptr}));
}

// Draws top-down pixels into the device context at (x, y), clipped; mask pixels that are set keep
// the target (an icon's transparent parts).
BOOL PutPixels(HDC dc, int x, int y, int width, int height, const std::vector<uint32_t>& pixels,
               const std::vector<bool>* mask) {
    return WithSurface(dc, [&](DeviceContext& context, GdiBitmap& surface) -> BOOL {
        const RECT area = DrawableArea(context, surface);
        for (int row = 0; row < height; ++row) {
            // Target positions are worked out in 64 bits, as x or y near the end of the int range
            // plus a row or column would overflow. They are narrowed again only once they are
            // known to lie inside the drawable area.
            const int64_t ty = int64_t{y} + row;
            if (ty < area.top || ty >= area.bottom) continue;
            uint32_t* out = surface.Row(static_cast<int>(ty));
            for (int column = 0; column < width; ++column) {
                const int64_t tx = int64_t{x} + column;
                const size_t at = static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column);
                // The range tests come before the mask and the exclusion test, so IsExcluded is
                // asked only about dots of the drawable area, and only for pixels that would be
                // drawn.
                if (tx < area.left || tx >= area.right || (mask && (*mask)[at])) continue;
                if (IsExcluded(context, static_cast<int>(tx), static_cast<int>(ty))) continue;
                out[tx] = pixels[at];
            }
        }
        // A picture clipped away completely still counts as drawn.
        return TRUE;
    });
}

}  // namespace

namespace tavl::platform {

// Here the size of the block is known, so the reader finds the header, the colour table and the
// bits within it by itself. A block it refuses or cannot decode gives a null handle, and no last
// error is set here.
HBITMAP MakeBitmapFromDib(const void* packed, size_t size) {
    const std::optional<picture::DibView> view =
        picture::ReadPackedDib({static_cast<const uint8_t*>(packed), size});
    if (!view) return nullptr;
    std::optional<std::vector<uint32_t>> pixels = picture::DecodePixels(*view);
    if (!pixels) return nullptr;
    return InsertBitmap(view->layout.width, view->layout.height, std::move(*pixels));
}

}  // namespace tavl::platform

extern "C" {

WINAPI_EXPORT HBITMAP CreateDIBitmap(HDC, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                                     const BITMAPINFO* info, UINT usage) {
    // Only positive sizes within the side limit pass, so the pixel count of an empty bitmap is
    // bounded before memory is taken for it. The device context is ignored, as bitmaps are kept in
    // the same 32-bit form for each of them.
    if (!header || usage != DIB_RGB_COLORS || header->biWidth <= 0 || header->biHeight <= 0 ||
        header->biWidth > kMaxBitmapSide || header->biHeight > kMaxBitmapSide) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Without CBM_INIT the bits and info are not looked at: the bitmap has the header's size and
    // starts out black.
    if (!(init & CBM_INIT)) {
        return InsertBitmap(header->biWidth, header->biHeight,
                            std::vector<uint32_t>(static_cast<size_t>(header->biWidth) * header->biHeight, 0));
    }
    // A missing info is passed on as a null header, which PixelsOf refuses, so it ends in the same
    // error as an unreadable bitmap. The new bitmap takes its size from info, because the decoded
    // rows have that length.
    std::optional<std::vector<uint32_t>> pixels = PixelsOf(info ? &info->bmiHeader : nullptr, bits);
    if (!pixels) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return InsertBitmap(info->bmiHeader.biWidth, info->bmiHeader.biHeight, std::move(*pixels));
}

WINAPI_EXPORT int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY,
                                    UINT startLine, UINT lines, const void* bits, const BITMAPINFO* info,
                                    UINT usage) {
    if (printing::IsPrinterDc(dc)) {
        // The whole bitmap given at once: its block drawn unstretched, sourceY counted from the bottom
        // row of a bottom-up bitmap and from the top row of a top-down one.
        if (!info || startLine != 0 || width > INT32_MAX || height > INT32_MAX) return 0;
        const LONG dibHeight = info->bmiHeader.biHeight;
        // The printer takes the block's first row counted from the top. For a bottom-up bitmap of
        // 100 rows, sourceY = 10 and height = 20 give 100 - 10 - 20 = 70, so rows 70 to 89 are
        // drawn.
        const int64_t top = dibHeight > 0 ? int64_t{dibHeight} - sourceY - height : sourceY;
        // The printer path draws the block in one call, so fewer lines than its height are
        // refused, as is a block that reaches above the bitmap's top row.
        if (lines < height || top < 0 || top > INT32_MAX) return 0;
        return printing::PrinterStretchDib(dc, x, y, static_cast<int>(width), static_cast<int>(height), sourceX,
                                           static_cast<int>(top), static_cast<int>(width), static_cast<int>(height),
                                           bits, info, usage, SRCCOPY, true);
    }
    if (!info || startLine != 0) return 0;  // banded transfers are not used here
    std::optional<std::vector<uint32_t>> pixels = PixelsOf(&info->bmiHeader, bits);
    if (!pixels) return 0;
    const int dibWidth = info->bmiHeader.biWidth, dibHeight = info->bmiHeader.biHeight;
    // sourceY counts from the bottom row, as Windows does for bottom-up bitmaps.
    const int64_t top = int64_t{dibHeight} - sourceY - static_cast<int64_t>(height);
    // The width is cut to the columns right of sourceX: a bitmap 50 wide with sourceX = 40 and
    // width = 20 leaves 10. A sourceX beyond the right side gives 0 and is refused below.
    const int w = static_cast<int>(std::min<int64_t>(width, std::max<int64_t>(0, int64_t{dibWidth} - sourceX)));
    const int h = static_cast<int>(std::min<int64_t>({height, lines, static_cast<int64_t>(dibHeight)}));
    // These tests must come before the copy. With top and sourceY not negative, top + height is at
    // most dibHeight, and h is never above height, so the rows read stay inside the decoded
    // pixels.
    if (sourceX < 0 || sourceY < 0 || top < 0 || w <= 0 || h <= 0) return 0;
    std::vector<uint32_t> block(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int row = 0; row < h; ++row) {
        const uint32_t* in = pixels->data() + static_cast<size_t>(top + row) * static_cast<size_t>(dibWidth) + sourceX;
        std::copy(in, in + w, block.begin() + static_cast<ptrdiff_t>(row) * w);
    }
    // The result is the number of rows handed over, whether or not the clip let them show.
    return PutPixels(dc, x, y, w, h, block, nullptr) ? h : 0;
}

WINAPI_EXPORT BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    // The shared pointer keeps the image alive until the drawing is done, even if its handle is
    // released meanwhile.
    const std::shared_ptr<ResourceImage> image = LookupHandle<ResourceImage>(icon);
    if (!image || image->kind == ResourceImage::Kind::Bitmap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // An icon image is a bitmap of twice its height: the colour rows, then a 1-bit mask whose set bits
    // keep the background. PNG images are not drawn.
    std::vector<uint8_t> bytes(image->bytes.begin(), image->bytes.end());
    if (bytes.size() < sizeof(BITMAPINFOHEADER)) return FALSE;
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes.data(), sizeof header);
    // A PNG image ends here, because its signature read as biSize is not 40. An odd height cannot
    // be split into colour rows and mask rows of equal number.
    if (header.biSize != sizeof header || header.biHeight <= 0 || header.biHeight % 2 != 0) return FALSE;
    const int height = header.biHeight / 2;
    // The copy's header is rewritten to describe the colour half alone: a 32 by 32 icon names a
    // height of 64, which becomes 32. The image size is cleared because it may count both halves.
    // This has to happen before the layout is read from the same bytes.
    header.biHeight = height;
    header.biSizeImage = 0;
    std::memcpy(bytes.data(), &header, sizeof header);
    const std::optional<picture::DibLayout> layout = picture::ReadDibLayout(bytes);
    if (!layout || layout->compression != picture::kCompressionRgb) return FALSE;
    const size_t colourStart = layout->HeaderBytes();
    const size_t colourBytes = static_cast<size_t>(layout->imageSize);
    // Mask rows are padded to whole 32-bit units: a width of 32 takes 4 bytes and a width of 48
    // takes (48 + 31) / 32 * 4 = 8.
    const size_t maskStride = (static_cast<size_t>(layout->width) + 31) / 32 * 4;
    const size_t maskBytes = maskStride * static_cast<size_t>(height);
    // The start is compared first, so that the subtraction cannot wrap below zero. The image must
    // hold the colour rows and the mask rows in full, since both are read without further checks.
    if (colourStart > bytes.size() || bytes.size() - colourStart < colourBytes + maskBytes) return FALSE;
    const picture::DibView view{*layout, std::span<const uint8_t>(bytes).first(colourStart),
                                std::span<const uint8_t>(bytes).subspan(colourStart, colourBytes)};
    const std::optional<std::vector<uint32_t>> pixels = picture::DecodePixels(view);
    if (!pixels) return FALSE;
    std::vector<bool> mask(pixels->size(), false);
    const uint8_t* maskRows = bytes.data() + colourStart + colourBytes;
    for (int row = 0; row < height; ++row) {
        // The mask is stored bottom row first, while the decoded pixels run from the top, so row 0
        // is taken from the last stored row. Within a row the leftmost dot is the highest bit:
        // column 10 is byte 1 shifted by 5.
        const uint8_t* stored = maskRows + maskStride * static_cast<size_t>(height - 1 - row);
        for (int column = 0; column < layout->width; ++column) {
            mask[static_cast<size_t>(row) * static_cast<size_t>(layout->width) + static_cast<size_t>(column)] =
                stored[column / 8] >> (7 - column % 8) & 1;
        }
    }
    return PutPixels(dc, x, y, layout->width, height, *pixels, &mask);
}

WINAPI_EXPORT int GetObjectW(HGDIOBJ object, int size, void* buffer) {
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    GdiObjectRecord* record = table.Find(object);
    if (!record || !buffer) return 0;
    if (const auto* bitmap = std::get_if<GdiBitmap>(&record->object)) {
        // A buffer too small for the whole structure gets nothing, not a part of it.
        if (size < static_cast<int>(sizeof(BITMAP))) return 0;
        // Each bitmap is reported as one plane of 32 bits, whatever format it was made from, so a
        // row takes width * 4 bytes. The bits pointer stays null, and callers do not get at the
        // pixels this way.
        const BITMAP info{0, bitmap->width, bitmap->height, bitmap->width * 4, 1, 32, nullptr};
        std::memcpy(buffer, &info, sizeof info);
        return sizeof info;
    }
    if (const auto* font = std::get_if<GdiFont>(&record->object)) {
        if (size < static_cast<int>(sizeof(LOGFONTW))) return 0;
        std::memcpy(buffer, &font->logfont, sizeof(LOGFONTW));
        return sizeof(LOGFONTW);
    }
    // Other kinds of object, such as pens and brushes, are not described and give 0.
    return 0;
}

// A true-colour display shows each colour exactly, so only the flag byte at the top is removed.
WINAPI_EXPORT COLORREF GetNearestColor(HDC, COLORREF color) { return color & 0x00FFFFFF; }

WINAPI_EXPORT HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palNumEntries == 0 || palette->palNumEntries > kMaxColours) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    GdiPalette copy;
    // The entries are copied, so the caller may free its LOGPALETTE afterwards. It must hold as
    // many entries as palNumEntries says.
    copy.entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    GdiTable& table = GdiTable::Instance();
    auto guard = table.Lock();
    return reinterpret_cast<HPALETTE>(table.Insert(std::move(copy)));
}

WINAPI_EXPORT HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
    return reinterpret_cast<HPALETTE>(SelectObject(dc, palette));
}

// No entries are ever remapped on a true-colour display, hence the count of 0.
WINAPI_EXPORT UINT RealizePalette(HDC) { return 0; }

}  // extern "C"
