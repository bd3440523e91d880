// Bitmap and icon files, written field by field in their Windows layouts.
#include "picture_files.h"

#include <cstring>

namespace tavl::pictures {
namespace {

#pragma pack(push, 1)
// Builds the bytes of a .bmp or .ico file in memory from a Canvas. The two encoders work out all
// sizes first, because the headers that hold them precede the data, then append headers, colour
// table and pixel rows in file order. Records are packed and copied as they lie in memory, so
// field order is file order and the numbers come out right on a little-endian machine. The icon
// adds a one-bit mask after its colour rows.
struct BitmapFileHeader {
    uint16_t type;  // "BM"
    uint32_t fileSize;
    uint16_t reserved1;
    uint16_t reserved2;
    uint32_t pixelOffset;
};
struct BitmapInfoHeader {
    uint32_t size;
    int32_t width;
    // A positive height means the rows are stored bottom first, as AppendPixels writes them.
    int32_t height;
    uint16_t planes;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t imageSize;
    int32_t xPixelsPerMetre;
    int32_t yPixelsPerMetre;
    // Zero stands for the full table, which is 16 entries at 4 bits.
    uint32_t coloursUsed;
    uint32_t coloursImportant;
};
// Blue comes first here, the reverse of Rgb, so the fields must be assigned by name, as
// AppendColourTable does.
struct RgbQuad {
    uint8_t blue, green, red, reserved;
};
struct IconDirectory {
    uint16_t reserved;
    uint16_t type;  // 1 = icon
    uint16_t count;
};
struct IconDirectoryEntry {
    // A byte cannot hold 256; the cast turns it into 0, which is how the icon format writes that
    // size.
    uint8_t width;
    uint8_t height;
    uint8_t colourCount;
    uint8_t reserved;
    uint16_t planes;
    uint16_t bitCount;
    uint32_t bytesInResource;
    uint32_t imageOffset;
};
#pragma pack(pop)
// These sizes hold only with packing: padding after the 2-byte type would shift every later field.
static_assert(sizeof(BitmapFileHeader) == 14);
static_assert(sizeof(BitmapInfoHeader) == 40);
static_assert(sizeof(RgbQuad) == 4);
static_assert(sizeof(IconDirectory) == 6);
static_assert(sizeof(IconDirectoryEntry) == 16);

constexpr uint16_t kBitCount = 4;
constexpr int32_t kPixelsPerMetre = 2835;  // 72 dots per inch
constexpr uint32_t kColourTableSize = sizeof(RgbQuad) * 16;

// Copies the raw bytes of the record to the end, so Record must be a plain type without pointers
// or padding.
template <class Record>
void Append(std::vector<uint8_t>& bytes, const Record& record) {
    const size_t at = bytes.size();
    bytes.resize(at + sizeof(Record));
    std::memcpy(bytes.data() + at, &record, sizeof(Record));
}

// Rows are padded to whole 4-byte units. At 4 bits, 50 pixels take 200 bits, and (200 + 31) / 32 *
// 4 gives 28 bytes, of which 25 hold pixels.
uint32_t RowStride(int width, int bits) { return static_cast<uint32_t>((width * bits + 31) / 32 * 4); }

// The height is a separate argument because an icon states twice the canvas height.
BitmapInfoHeader InfoHeader(const Canvas& canvas, int32_t height, uint32_t imageSize) {
    return {sizeof(BitmapInfoHeader), canvas.Width(), height, 1, kBitCount, 0, imageSize, kPixelsPerMetre,
            kPixelsPerMetre, 0, 0};
}

void AppendColourTable(std::vector<uint8_t>& bytes) {
    for (const Rgb& colour : kPalette) Append(bytes, RgbQuad{colour.blue, colour.green, colour.red, 0});
}

// The 4-bit pixel rows, bottom row first; a pixel of colour Key is written as `keyAs`.
void AppendPixels(std::vector<uint8_t>& bytes, const Canvas& canvas, Colour keyAs) {
    const uint32_t stride = RowStride(canvas.Width(), kBitCount);
    for (int y = canvas.Height() - 1; y >= 0; --y) {
        // Starting from zero matters twice: the padding is defined, and the |= below can join two
        // pixels in one byte.
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < canvas.Width(); ++x) {
            Colour colour = canvas.At(x, y);
            if (colour == Key) colour = keyAs;
            // The left pixel of a pair goes into the high four bits, so colours 5 and 7 become
            // 0x57.
            row[x / 2] |= static_cast<uint8_t>(x % 2 ? colour : colour << 4);
        }
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
}

}  // namespace

std::vector<uint8_t> EncodeBitmapFile(const Canvas& canvas) {
    const uint32_t imageSize = RowStride(canvas.Width(), kBitCount) * canvas.Height();
    const uint32_t pixelOffset = sizeof(BitmapFileHeader) + sizeof(BitmapInfoHeader) + kColourTableSize;
    std::vector<uint8_t> bytes;
    // Stored low byte first, 0x4D42 reads "BM" in the file. The pixels start at 14 + 40 + 64 =
    // 118, so a 50 x 69 picture takes 118 + 28 * 69 = 2050 bytes.
    Append(bytes, BitmapFileHeader{0x4D42, pixelOffset + imageSize, 0, 0, pixelOffset});
    Append(bytes, InfoHeader(canvas, canvas.Height(), imageSize));
    AppendColourTable(bytes);
    AppendPixels(bytes, canvas, Key);
    return bytes;
}

std::vector<uint8_t> EncodeIconFile(const Canvas& canvas) {
    const uint32_t colourSize = RowStride(canvas.Width(), kBitCount) * canvas.Height();
    const uint32_t maskStride = RowStride(canvas.Width(), 1);
    const uint32_t maskSize = maskStride * canvas.Height();
    // For 32 x 32 pixels this is 40 + 64 + 512 + 128 = 744; the directory entries before the image
    // are not counted.
    const uint32_t imageBytes = sizeof(BitmapInfoHeader) + kColourTableSize + colourSize + maskSize;
    std::vector<uint8_t> bytes;
    Append(bytes, IconDirectory{0, 1, 1});
    Append(bytes, IconDirectoryEntry{static_cast<uint8_t>(canvas.Width()), static_cast<uint8_t>(canvas.Height()), 16,
                                     0, 1, kBitCount, imageBytes,
                                     sizeof(IconDirectory) + sizeof(IconDirectoryEntry)});
    // An icon image's header counts the colour rows and the mask rows together.
    Append(bytes, InfoHeader(canvas, canvas.Height() * 2, colourSize + maskSize));
    AppendColourTable(bytes);
    // Windows combines the colour rows with the screen by XOR where the mask is set, so
    // transparent pixels must be black to leave the screen unchanged.
    AppendPixels(bytes, canvas, Black);
    for (int y = canvas.Height() - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskStride, 0);
        for (int x = 0; x < canvas.Width(); ++x) {
            // A set bit marks a transparent pixel, with the leftmost pixel in the highest bit: x =
            // 10 sets 0x20 in byte 1. The rows run bottom first, like the colour rows.
            if (canvas.At(x, y) == Key) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
    return bytes;
}

}  // namespace tavl::pictures
