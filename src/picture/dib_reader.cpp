/*
 * Turns the bytes of a bitmap into a checked view and then into pixels, top row first.
 * ReadPackedDib and ReadBmpFile differ in where they find the pixels, but both let ReadDibLayout
 * judge the header and then check that the image fits the input. The view they return borrows the
 * caller's bytes, which must outlive it. DecodePixels goes through DecodeIndices and the colour
 * table for up to 8 bits per pixel and reads deeper pixels directly. The decoders repeat no size
 * checks on plain rows, so they rely on a view built by one of the two readers.
 */
#include "picture/dib_reader.h"

namespace tavl::picture {
namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// Built byte by byte, little-endian, so p needs no alignment. The casts come before the shifts
// because a top byte of 0x80 or more would not fit a signed int after << 24.
uint32_t U32(const uint8_t* p) {
    return p[0] | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
int32_t I32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }

bool KnownHeaderSize(uint32_t size) {
    return size == kInfoHeaderSize || size == kV4HeaderSize || size == kV5HeaderSize;
}
bool KnownBitCount(uint16_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Writes the decoded index of pixel (x, row) where row counts from the bottom; false outside.
class IndexCanvas {
public:
    IndexCanvas(const DibLayout& layout, std::vector<uint8_t>& indices)
        : width_(static_cast<uint32_t>(layout.width)), height_(static_cast<uint32_t>(layout.height)),
          indices_(indices) {}
    // Rows are turned over here: in a bitmap 10 high, row 0 lands in output row 9. The bounds test
    // comes first because height_ - 1 - row would wrap for a row past the top.
    bool Put(uint32_t x, uint32_t row, uint8_t index) {
        if (x >= width_ || row >= height_) return false;
        indices_[static_cast<size_t>(height_ - 1 - row) * width_ + x] = index;
        return true;
    }

private:
    uint32_t width_, height_;
    std::vector<uint8_t>& indices_;
};

// Expands a run-length stream (4 or 8 bits per pixel) into the indices; false when a run or a delta
// leaves the bitmap or the stream ends inside a code.
bool DecodeRunLength(const DibView& dib, std::vector<uint8_t>& indices) {
    const bool four = dib.layout.compression == kCompressionRle4;
    IndexCanvas canvas(dib.layout, indices);
    const std::span<const uint8_t> in = dib.pixels;
    size_t at = 0;
    uint32_t x = 0, row = 0;
    // With 4 bits, even positions take the high nibble and odd ones the low: a run of 3 with value
    // 0x12 draws 1, 2, 1. With 8 bits the byte is the index itself.
    const auto nibbleOf = [four](uint8_t value, uint32_t i) -> uint8_t {
        return four ? static_cast<uint8_t>(i % 2 ? value & 0x0F : value >> 4) : value;
    };
    while (at + 2 <= in.size()) {
        const uint8_t count = in[at], value = in[at + 1];
        at += 2;
        if (count) {
            for (uint32_t i = 0; i < count; ++i) {
                if (!canvas.Put(x++, row, nibbleOf(value, i))) return false;
            }
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            // row may equal the height, because an end of line after the top row can still be
            // followed by the end of the bitmap. Drawing there is refused by Put.
            if (++row > static_cast<uint32_t>(dib.layout.height)) return false;
        } else if (value == 1) {  // end of bitmap
            return true;
        } else if (value == 2) {  // delta
            if (at + 2 > in.size()) return false;
            x += in[at];
            row += in[at + 1];
            at += 2;
            // Being exactly on the edge is allowed, as no pixel is drawn yet. Checking after each
            // delta also keeps x and row small, so repeated deltas cannot wrap them.
            if (x > static_cast<uint32_t>(dib.layout.width) || row > static_cast<uint32_t>(dib.layout.height))
                return false;
        } else {  // absolute run of `value` pixels, padded to a 16-bit boundary
            const size_t bytes = four ? (value + 1u) / 2 : value;
            // Five pixels take 3 bytes at 4 bits and are padded to 4; at 8 bits they take 5,
            // padded to 6. The padding must be present in the stream too.
            const size_t padded = (bytes + 1) & ~size_t{1};
            if (at + padded > in.size()) return false;
            for (uint32_t i = 0; i < value; ++i) {
                const uint8_t byte = in[at + (four ? i / 2 : i)];
                if (!canvas.Put(x++, row, nibbleOf(byte, i))) return false;
            }
            at += padded;
        }
    }
    return true;  // a stream without its end code keeps what it drew
}

}  // namespace

// Table entries are stored blue, green, red and a fourth byte that is dropped. A pixel index may
// exceed a shortened table, so it is checked here and gives black.
uint32_t DibView::Colour(uint32_t index) const {
    if (index >= layout.colourCount) return 0;
    const uint8_t* entry = header.data() + layout.ColourTableOffset() + size_t{index} * 4;
    return static_cast<uint32_t>(entry[2]) << 16 | static_cast<uint32_t>(entry[1]) << 8 | entry[0];
}

std::optional<DibLayout> ReadDibLayout(std::span<const uint8_t> info) {
    // These 40 bytes cover all the fixed-offset reads below, the last of which ends at byte 36.
    if (info.size() < kInfoHeaderSize) return std::nullopt;
    DibLayout layout;
    layout.headerSize = U32(info.data());
    layout.width = I32(info.data() + 4);
    layout.height = I32(info.data() + 8);
    const uint16_t planes = U16(info.data() + 12);
    layout.bitCount = U16(info.data() + 14);
    layout.compression = U32(info.data() + 16);
    const uint32_t compressedSize = U32(info.data() + 20);
    const uint32_t coloursUsed = U32(info.data() + 32);
    if (!KnownHeaderSize(layout.headerSize) || layout.headerSize > info.size() || planes != 1) return std::nullopt;
    // Negative heights, which mark top-down bitmaps, are refused here, so the decoders can assume
    // bottom-up rows and convert both sides to unsigned.
    if (layout.width <= 0 || layout.width > kMaxSide || layout.height <= 0 || layout.height > kMaxSide)
        return std::nullopt;
    if (!KnownBitCount(layout.bitCount)) return std::nullopt;
    const bool runLength = (layout.compression == kCompressionRle8 && layout.bitCount == 8) ||
                           (layout.compression == kCompressionRle4 && layout.bitCount == 4);
    if (layout.compression != kCompressionRgb && !runLength) return std::nullopt;
    if (layout.bitCount <= 8) {
        const uint32_t full = 1u << layout.bitCount;
        if (coloursUsed > full) return std::nullopt;
        // A count of 0 means the full table: 16 entries for 4 bits, 256 for 8.
        layout.colourCount = coloursUsed ? coloursUsed : full;
    } else {
        if (coloursUsed > 256) return std::nullopt;
        layout.colourCount = coloursUsed;  // an optimisation hint only; skipped
    }
    if (layout.HeaderBytes() > info.size()) return std::nullopt;
    const uint64_t rowBits = uint64_t{layout.bitCount} * static_cast<uint64_t>(layout.width);
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, which round up to 4 words, so
    // 16 bytes.
    layout.stride = static_cast<uint32_t>((rowBits + 31) / 32 * 4);
    if (runLength) {
        // The length of a run-length stream cannot be derived from width and height, so the header
        // has to give it.
        if (compressedSize == 0) return std::nullopt;
        layout.imageSize = compressedSize;
    } else {
        layout.imageSize = uint64_t{layout.stride} * static_cast<uint64_t>(layout.height);
    }
    return layout;
}

std::optional<DibView> ReadPackedDib(std::span<const uint8_t> bytes) {
    const std::optional<DibLayout> layout = ReadDibLayout(bytes);
    if (!layout) return std::nullopt;
    const size_t start = layout->HeaderBytes();
    // ReadDibLayout has made sure that start is within the bytes, so the subtraction cannot wrap.
    if (layout->imageSize > bytes.size() - start) return std::nullopt;
    return DibView{*layout, bytes.first(start), bytes.subspan(start, static_cast<size_t>(layout->imageSize))};
}

std::optional<DibView> ReadBmpFile(std::span<const uint8_t> file) {
    if (file.size() < kFileHeaderSize + kInfoHeaderSize || file[0] != 'B' || file[1] != 'M') return std::nullopt;
    const std::span<const uint8_t> info = file.subspan(kFileHeaderSize);
    if (U32(info.data()) != kInfoHeaderSize) return std::nullopt;
    const std::optional<DibLayout> layout = ReadDibLayout(info);
    if (!layout) return std::nullopt;
    const uint64_t pixelOffset = U32(file.data() + 10);
    // Bytes between the colour table and the pixels are allowed, an overlap is not. The upper
    // bound must be tested before the next line subtracts the offset.
    if (pixelOffset < kFileHeaderSize + layout->HeaderBytes() || pixelOffset > file.size()) return std::nullopt;
    if (layout->imageSize > file.size() - pixelOffset) return std::nullopt;
    return DibView{*layout, info.first(layout->HeaderBytes()),
                   file.subspan(static_cast<size_t>(pixelOffset), static_cast<size_t>(layout->imageSize))};
}

std::optional<std::vector<uint8_t>> DecodeIndices(const DibView& dib) {
    const DibLayout& layout = dib.layout;
    const uint64_t count = static_cast<uint64_t>(layout.width) * static_cast<uint64_t>(layout.height);
    // Refusing deeper bitmaps also keeps perByte below from becoming 0, which would divide by
    // zero.
    if (layout.bitCount > 8 || count > kMaxPixels) return std::nullopt;
    // Zero-filled because a run-length stream may skip pixels, which then keep index 0.
    std::vector<uint8_t> indices(static_cast<size_t>(count), 0);
    if (layout.compression != kCompressionRgb) {
        if (!DecodeRunLength(dib, indices)) return std::nullopt;
        return indices;
    }
    const uint32_t bits = layout.bitCount, perByte = 8 / bits, mask = (1u << bits) - 1;
    for (int32_t y = 0; y < layout.height; ++y) {
        const uint8_t* row = dib.pixels.data() + size_t{layout.stride} * static_cast<size_t>(layout.height - 1 - y);
        uint8_t* out = indices.data() + static_cast<size_t>(y) * static_cast<size_t>(layout.width);
        for (int32_t x = 0; x < layout.width; ++x) {
            const uint32_t byte = row[static_cast<uint32_t>(x) / perByte];
            // The leftmost pixel sits in the highest bits: at 4 bits x = 0 shifts by 4 and x = 1
            // by 0; at 1 bit x = 3 shifts by 4.
            const uint32_t shift = 8 - bits - (static_cast<uint32_t>(x) % perByte) * bits;
            out[x] = static_cast<uint8_t>(byte >> shift & mask);
        }
    }
    return indices;
}

std::optional<std::vector<uint32_t>> DecodePixels(const DibView& dib) {
    const DibLayout& layout = dib.layout;
    const uint64_t count = static_cast<uint64_t>(layout.width) * static_cast<uint64_t>(layout.height);
    if (count > kMaxPixels) return std::nullopt;
    std::vector<uint32_t> pixels;
    if (layout.bitCount <= 8) {
        const std::optional<std::vector<uint8_t>> indices = DecodeIndices(dib);
        if (!indices) return std::nullopt;
        pixels.resize(indices->size());
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = dib.Colour((*indices)[i]);
        return pixels;
    }
    pixels.resize(static_cast<size_t>(count));
    for (int32_t y = 0; y < layout.height; ++y) {
        const uint8_t* row = dib.pixels.data() + size_t{layout.stride} * static_cast<size_t>(layout.height - 1 - y);
        uint32_t* out = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(layout.width);
        for (int32_t x = 0; x < layout.width; ++x) {
            if (layout.bitCount == 16) {  // 5-5-5, each channel widened to 8 bits
                const uint32_t v = U16(row + x * 2);
                const uint32_t r = v >> 10 & 31, g = v >> 5 & 31, b = v & 31;
                // Repeating the top bits in the low ones makes the range reach both ends: 31
                // becomes 248 | 7 = 255 and 16 becomes 132, where a plain shift would stop at 248.
                out[x] = (r << 3 | r >> 2) << 16 | (g << 3 | g >> 2) << 8 | (b << 3 | b >> 2);
            } else {
                const uint8_t* p = row + static_cast<size_t>(x) * (layout.bitCount / 8);
                // 24 and 32 bits differ only in the step between pixels; the fourth byte is
                // ignored.
                out[x] = static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
            }
        }
    }
    return pixels;
}

}  // namespace tavl::picture
