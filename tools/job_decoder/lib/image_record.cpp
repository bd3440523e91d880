// Image-record layout and the little-endian field readers of the records (0 past the bytes).
#include "image_record.h"

namespace tavl::decoder {

// Reads little-endian fields and works out where an image record's rows lie. The wider readers
// build on ReadU8, whose bounds check turns missing bytes into 0, so a short header gives zero
// fields instead of a read past its end.
uint32_t ReadU8(std::string_view b, size_t at) { return at < b.size() ? static_cast<uint8_t>(b[at]) : 0; }
uint32_t ReadU16(std::string_view b, size_t at) { return ReadU8(b, at) | ReadU8(b, at + 1) << 8; }
uint32_t ReadU24(std::string_view b, size_t at) { return ReadU16(b, at) | ReadU8(b, at + 2) << 16; }
uint32_t ReadU32(std::string_view b, size_t at) { return ReadU16(b, at) | ReadU16(b, at + 2) << 16; }
int32_t ReadI32(std::string_view b, size_t at) { return static_cast<int32_t>(ReadU32(b, at)); }

ImageLayout ImageLayoutOf(uint32_t format) {
    constexpr ImageLayout kByCode[] = {{1, 6}, {4, 48}, {8, 768}};
    const uint32_t code = format & 0x07;
    ImageLayout layout = code < 3 ? kByCode[code] : ImageLayout{24, 0};
    if (format & 0x20) layout.paletteBytes = 0;  // no palette
    return layout;
}

bool ReadImageGeometry(std::string_view header, ImageGeometry& geometry) {
    geometry.layout = ImageLayoutOf(ReadU8(header, 2));
    geometry.width = ReadU32(header, 32);
    geometry.rows = ReadU32(header, 36);
    // Rounds up to whole 32-bit words: 100 pixels of 1 bit give 131 / 32 * 4 = 16 bytes.
    geometry.rowLength = (uint64_t{geometry.width} * geometry.layout.bitsPerPixel + 31) / 32 * 4;
    geometry.dataStart = kImageHeaderBytes + geometry.layout.paletteBytes;
    // Dividing tests the product without overflowing; zero rows would divide by zero, so they are
    // let through first.
    if (geometry.rows != 0 && geometry.rowLength > (UINT64_MAX - geometry.dataStart) / geometry.rows) return false;
    geometry.dataBytes = geometry.rowLength * geometry.rows;
    return true;
}

}  // namespace tavl::decoder
