// A caller's device-independent bitmap read by the bitmap reader's rules: pixels of 1, 4, 8, 16
// (5-5-5 or by colour masks), 24 and 32 bits, and the indices and colour table of paletted ones.
#include "gdi/gdi_caller_dib.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

#include "picture/dib_reader.h"

namespace tavl::platform {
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

// The colour-table entries of a header (2^bits for a paletted bitmap that names none).
DWORD ColourCount(const BITMAPINFOHEADER& header) {
    if (header.biCompression == BI_BITFIELDS) return 0;
    return header.biBitCount <= 8 && header.biClrUsed == 0 ? 1u << header.biBitCount : header.biClrUsed;
}

bool AcceptedHeader(const BITMAPINFOHEADER& header) {
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > picture::kV5HeaderSize) return false;
    const bool masked = header.biCompression == BI_BITFIELDS;
    if (masked && (header.biBitCount != 16 || header.biSize != sizeof(BITMAPINFOHEADER))) return false;
    if (header.biCompression != BI_RGB && !masked) return false;
    return header.biHeight != INT32_MIN && header.biClrUsed <= 256;
}

// Rows of one value per pixel turned upside down.
template <typename Value>
void FlipRows(std::vector<Value>& values, LONG width, LONG height) {
    for (LONG y = 0; y < height / 2; ++y) {
        std::swap_ranges(values.begin() + static_cast<ptrdiff_t>(y) * width,
                         values.begin() + static_cast<ptrdiff_t>(y + 1) * width,
                         values.begin() + static_cast<ptrdiff_t>(height - 1 - y) * width);
    }
}

}  // namespace

size_t CallerDibInfoBytes(const BITMAPINFO* info) {
    if (!info || !AcceptedHeader(info->bmiHeader)) return 0;
    const size_t masks = info->bmiHeader.biCompression == BI_BITFIELDS ? 12 : 0;
    return info->bmiHeader.biSize + masks + size_t{ColourCount(info->bmiHeader)} * 4;
}

std::optional<CallerDib> DecodeCallerDib(const BITMAPINFO* info, const void* bits) {
    if (!info || !bits) return std::nullopt;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (!AcceptedHeader(header)) return std::nullopt;
    const bool masked = header.biCompression == BI_BITFIELDS;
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
    const DWORD colours = ColourCount(header);
    const auto* table = reinterpret_cast<const uint8_t*>(info) + header.biSize;
    headerBytes.insert(headerBytes.end(), table, table + size_t{colours} * 4);
    const std::optional<picture::DibLayout> layout = picture::ReadDibLayout(headerBytes);
    if (!layout) return std::nullopt;
    if (header.biSizeImage != 0 && header.biSizeImage < layout->imageSize) return std::nullopt;
    if (uint64_t{static_cast<uint32_t>(layout->width)} * static_cast<uint32_t>(layout->height) > picture::kMaxPixels) {
        return std::nullopt;
    }
    const std::span<const uint8_t> stored(static_cast<const uint8_t*>(bits), static_cast<size_t>(layout->imageSize));
    CallerDib dib{layout->width, layout->height, header.biBitCount, {}, {}, {}};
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
        if (dib.bitCount <= 8) {
            std::optional<std::vector<uint8_t>> indices = picture::DecodeIndices(view);
            if (!indices) return std::nullopt;
            dib.indices = std::move(*indices);
            for (uint32_t i = 0; i < (1u << dib.bitCount); ++i) dib.palette.push_back(view.Colour(i));
        }
    }
    if (topDown) {  // the reader took the first stored row for the bottom one
        FlipRows(dib.pixels, dib.width, dib.height);
        if (!dib.indices.empty()) FlipRows(dib.indices, dib.width, dib.height);
    }
    return dib;
}

}  // namespace tavl::platform
