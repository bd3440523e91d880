// The layout of an image record: its 56-byte header, the palette its format byte gives and its rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavl::decoder {

constexpr size_t kImageHeaderBytes = 56;

// Bits per pixel and palette bytes by the format byte (bits 0-2 the format code, 0x20 no palette).
struct ImageLayout {
    uint32_t bitsPerPixel;
    uint32_t paletteBytes;
};
ImageLayout ImageLayoutOf(uint32_t format);

struct ImageGeometry {
    ImageLayout layout{};
    uint32_t width = 0;      // source width in pixels
    uint32_t rows = 0;
    uint64_t rowLength = 0;  // bytes per row, a multiple of 4
    uint64_t dataStart = 0;  // offset of the first row in the record
    uint64_t dataBytes = 0;  // rowLength x rows
};

// The geometry of an image record from its header (at least kImageHeaderBytes). False when the
// rows' byte count does not fit in 64 bits: no record can hold such an image.
bool ReadImageGeometry(std::string_view header, ImageGeometry& geometry);

uint32_t ReadU8(std::string_view b, size_t at);
uint32_t ReadU16(std::string_view b, size_t at);
uint32_t ReadU24(std::string_view b, size_t at);
uint32_t ReadU32(std::string_view b, size_t at);
int32_t ReadI32(std::string_view b, size_t at);

}  // namespace tavl::decoder
