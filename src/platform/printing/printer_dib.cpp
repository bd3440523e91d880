// Device-independent bitmaps on a printer context: StretchDIBits and SetDIBitsToDevice of 1, 4, 8,
// 16 (5-5-5 or by colour masks), 24 and 32 bits, read by the bitmap reader's rules and
// recorded for the page as an image stretched to its target.
#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <span>

#include "picture/dib_reader.h"
#include "gdi/gdi_objects.h"
#include "platform/base/kernel32.h"
#include "printing/printer_dc.h"

namespace tavl::platform::printing {
namespace {

namespace picture = tavl::picture;

// One colour mask of a 16-bit BI_BITFIELDS bitmap: where its bits lie and how many there are.
struct ChannelMask {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    // The channel of a pixel value widened to 8 bits.
    uint32_t Of(uint32_t value) const {
        const uint32_t level = (value & mask) >> shift;
        return level * 255 / ((1u << bits) - 1);
    }
};

// A mask of contiguous bits inside 16 bits; nullopt for an empty or broken one.
std::optional<ChannelMask> ReadMask(uint32_t mask) {
    if (mask == 0 || mask > 0xFFFF) return std::nullopt;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    if ((mask >> shift) != (1u << bits) - 1) return std::nullopt;
    return ChannelMask{mask, shift, bits};
}

// A decoded bitmap: top-down 0x00RRGGBB pixels.
struct DecodedDib {
    LONG width = 0;
    LONG height = 0;
    std::vector<uint32_t> pixels;
};

// The pixels of a caller's BITMAPINFO and bits: the header (40, 108 or 124 bytes) and its colour table
// are read as the common reader lays them out, the bits' size follows from them (64-bit products)
// and must lie within the header's image size when it names one; the caller vouches for the bytes,
// as on Windows. 16-bit BI_BITFIELDS takes its three masks after a 40-byte header. nullopt for
// anything else.
std::optional<DecodedDib> DecodeCallerDib(const BITMAPINFO* info, const void* bits) {
    if (!info || !bits) return std::nullopt;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > picture::kV5HeaderSize) return std::nullopt;
    const bool masked = header.biCompression == BI_BITFIELDS;
    if (masked && (header.biBitCount != 16 || header.biSize != sizeof(BITMAPINFOHEADER))) return std::nullopt;
    if (header.biCompression != BI_RGB && !masked) return std::nullopt;
    if (header.biHeight == INT32_MIN || header.biClrUsed > 256) return std::nullopt;
    const bool topDown = header.biHeight < 0;
    // The header as the reader takes it: rows counted upwards, masks read here rather than by it.
    std::vector<uint8_t> headerBytes(header.biSize);
    std::memcpy(headerBytes.data(), &header, header.biSize);
    BITMAPINFOHEADER plain;
    std::memcpy(&plain, headerBytes.data(), sizeof plain);
    plain.biHeight = topDown ? -header.biHeight : header.biHeight;
    plain.biCompression = BI_RGB;
    // The colour table follows the header (after the masks of a masked bitmap, which keeps none here).
    if (masked) plain.biClrUsed = 0;
    std::memcpy(headerBytes.data(), &plain, sizeof plain);
    const DWORD colours = header.biBitCount <= 8 && plain.biClrUsed == 0 ? 1u << header.biBitCount : plain.biClrUsed;
    const auto* table = reinterpret_cast<const uint8_t*>(info) + header.biSize;
    headerBytes.insert(headerBytes.end(), table, table + size_t{colours} * 4);
    const std::optional<picture::DibLayout> layout = picture::ReadDibLayout(headerBytes);
    if (!layout) return std::nullopt;
    if (header.biSizeImage != 0 && header.biSizeImage < layout->imageSize) return std::nullopt;
    if (uint64_t{static_cast<uint32_t>(layout->width)} * static_cast<uint32_t>(layout->height) > picture::kMaxPixels) {
        return std::nullopt;
    }
    const std::span<const uint8_t> stored(static_cast<const uint8_t*>(bits), static_cast<size_t>(layout->imageSize));
    DecodedDib dib{layout->width, layout->height, {}};
    if (masked) {
        DWORD masks[3];
        std::memcpy(masks, info->bmiColors, sizeof masks);
        const std::optional<ChannelMask> red = ReadMask(masks[0]), green = ReadMask(masks[1]), blue = ReadMask(masks[2]);
        if (!red || !green || !blue) return std::nullopt;
        dib.pixels.resize(static_cast<size_t>(dib.width) * static_cast<size_t>(dib.height));
        for (LONG y = 0; y < dib.height; ++y) {
            const uint8_t* row = stored.data() + size_t{layout->stride} * static_cast<size_t>(dib.height - 1 - y);
            uint32_t* out = dib.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(dib.width);
            for (LONG x = 0; x < dib.width; ++x) {
                const uint32_t value = row[2 * x] | uint32_t{row[2 * x + 1]} << 8;
                out[x] = red->Of(value) << 16 | green->Of(value) << 8 | blue->Of(value);
            }
        }
    } else {
        const picture::DibView view{*layout, headerBytes, stored};
        std::optional<std::vector<uint32_t>> pixels = picture::DecodePixels(view);
        if (!pixels) return std::nullopt;
        dib.pixels = std::move(*pixels);
    }
    if (topDown) {  // the reader took the first stored row for the bottom one
        for (LONG y = 0; y < dib.height / 2; ++y) {
            std::swap_ranges(dib.pixels.begin() + static_cast<ptrdiff_t>(y) * dib.width,
                             dib.pixels.begin() + static_cast<ptrdiff_t>(y + 1) * dib.width,
                             dib.pixels.begin() + static_cast<ptrdiff_t>(dib.height - 1 - y) * dib.width);
        }
    }
    return dib;
}

}  // namespace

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
    const std::optional<DecodedDib> dib = DecodeCallerDib(info, bits);
    if (!dib || sourceX < 0 || sourceY < 0 || sourceX > dib->width - sourceWidth || sourceY > dib->height - sourceHeight) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Source rows count from the top of the image, as the picture shows.
    std::vector<uint32_t> pixels(static_cast<size_t>(sourceWidth) * static_cast<size_t>(sourceHeight));
    for (int row = 0; row < sourceHeight; ++row) {
        const auto from = dib->pixels.begin() + static_cast<ptrdiff_t>(sourceY + row) * dib->width + sourceX;
        std::copy(from, from + sourceWidth, pixels.begin() + static_cast<ptrdiff_t>(row) * sourceWidth);
    }
    const int64_t right = int64_t{x} + width, bottom = int64_t{y} + height;
    if (right < INT32_MIN || right > INT32_MAX || bottom < INT32_MIN || bottom > INT32_MAX) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const RECTL target{std::min<LONG>(x, static_cast<LONG>(right)), std::min<LONG>(y, static_cast<LONG>(bottom)),
                       std::max<LONG>(x, static_cast<LONG>(right)), std::max<LONG>(y, static_cast<LONG>(bottom))};
    const bool stretched = !copy || target.right - target.left != sourceWidth || target.bottom - target.top != sourceHeight;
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
