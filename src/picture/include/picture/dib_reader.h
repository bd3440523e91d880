// Reading device-independent bitmaps: a ".bmp" file (file header, information header, colour table,
// pixels) or a packed bitmap as resources hold it (information header, colour table, pixels). The
// reader checks every size against the bytes it is given before it touches them and refuses what it
// does not know, so a hostile file costs no more than its own length (and at most kMaxPixels pixels
// when decoded). Standard library only: the platform's graphics calls decode with it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavl::picture {

constexpr uint32_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER
constexpr uint32_t kV4HeaderSize = 108;   // BITMAPV4HEADER
constexpr uint32_t kV5HeaderSize = 124;   // BITMAPV5HEADER
constexpr uint32_t kFileHeaderSize = 14;  // BITMAPFILEHEADER
constexpr int32_t kMaxSide = 32768;
// Most pixels a decode produces (64 MiB of 32-bit pixels).
constexpr uint64_t kMaxPixels = uint64_t{1} << 24;

constexpr uint32_t kCompressionRgb = 0;
constexpr uint32_t kCompressionRle8 = 1;
constexpr uint32_t kCompressionRle4 = 2;

// The layout an information header describes: what it takes and where its parts lie.
struct DibLayout {
    uint32_t headerSize = 0;
    int32_t width = 0;
    int32_t height = 0;  // always positive: rows are stored bottom-up
    uint16_t bitCount = 0;
    uint32_t compression = kCompressionRgb;
    uint32_t colourCount = 0;  // colour-table entries after the header
    uint32_t stride = 0;       // bytes of one stored row (BI_RGB)
    uint64_t imageSize = 0;    // bytes of the pixels: stride x height, or the compressed size

    size_t ColourTableOffset() const { return headerSize; }
    size_t ColourTableBytes() const { return size_t{colourCount} * 4; }
    // The header and its colour table, as a packed bitmap starts.
    size_t HeaderBytes() const { return headerSize + ColourTableBytes(); }
};

// A bitmap whose parts all lie inside the bytes it was read from.
struct DibView {
    DibLayout layout;
    std::span<const uint8_t> header;  // information header and colour table
    std::span<const uint8_t> pixels;  // exactly layout.imageSize bytes
    // The colour-table entry as 0x00RRGGBB; 0 past the table.
    uint32_t Colour(uint32_t index) const;
};

// The layout of an information header of `available` bytes (header plus whatever follows it);
// nullopt unless the header size is 40, 108 or 124, 0 < width, height <= 32,768, the bit count is
// 1, 4, 8, 16, 24 or 32, the compression BI_RGB (or BI_RLE8 / BI_RLE4 for 8 / 4 bits), the colour
// count fits the bit count and the header with its colour table fits the bytes. compressedSize is the
// header's image size, used for run-length bitmaps.
std::optional<DibLayout> ReadDibLayout(std::span<const uint8_t> info);

// A packed bitmap (a resource): pixels right after the colour table, all inside the bytes.
std::optional<DibView> ReadPackedDib(std::span<const uint8_t> bytes);
// A ".bmp" file: "BM", a 40-byte information header, and the pixels at the file header's pixel
// offset, which must lie after the colour table with the whole image inside the file.
std::optional<DibView> ReadBmpFile(std::span<const uint8_t> file);

// The pixels top row first as 0x00RRGGBB; nullopt for more than kMaxPixels pixels or a run-length
// stream that runs outside the bitmap or its bytes. Pixels a run-length stream skips stay colour 0
// of the table.
std::optional<std::vector<uint32_t>> DecodePixels(const DibView& dib);
// For bitmaps of at most 8 bits: the colour index of each pixel, top row first; nullopt otherwise.
std::optional<std::vector<uint8_t>> DecodeIndices(const DibView& dib);

}  // namespace tavl::picture
