// The bitmap reader: well-formed files and packed bitmaps of every bit depth decode to the pixels
// they hold; a corpus of hostile ones is refused without reading outside their bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "picture/dib_reader.h"

namespace tavl::picture {
namespace {

void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// A ".bmp" file of width x height at bits per pixel; colours palette entries; pixels given by row
// bytes bottom row first (stride-padded by the caller).
std::vector<uint8_t> MakeFile(int32_t width, int32_t height, uint16_t bits, std::vector<uint32_t> palette,
                              std::vector<uint8_t> pixels, uint32_t compression = 0) {
    std::vector<uint8_t> file(14 + 40 + palette.size() * 4);
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 10, static_cast<uint32_t>(file.size()));
    Put32(file, 14, 40);
    Put32(file, 18, static_cast<uint32_t>(width));
    Put32(file, 22, static_cast<uint32_t>(height));
    Put16(file, 26, 1);
    Put16(file, 28, bits);
    Put32(file, 30, compression);
    Put32(file, 34, static_cast<uint32_t>(pixels.size()));
    Put32(file, 46, static_cast<uint32_t>(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) Put32(file, 54 + i * 4, palette[i]);
    Put32(file, 2, static_cast<uint32_t>(file.size() + pixels.size()));
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

// 2x2, 4 bits: bottom row (index 1, 0), top row (0, 1).
std::vector<uint8_t> SmallFourBit() {
    return MakeFile(2, 2, 4, {0x000000, 0xFF0000}, {0x10, 0, 0, 0, 0x01, 0, 0, 0});
}

TEST(DibReader, DecodesEveryBitDepthTopRowFirst) {
    struct Case {
        uint16_t bits;
        std::vector<uint32_t> palette;
        std::vector<uint8_t> pixels;  // 2x1 image, one row
    };
    const Case cases[] = {
        {1, {0x000000, 0xFFFFFF}, {0x40, 0, 0, 0}},
        {4, {0x000000, 0xFFFFFF}, {0x01, 0, 0, 0}},
        {8, {0x000000, 0xFFFFFF}, {0, 1, 0, 0}},
        {16, {}, {0, 0, 0xFF, 0x7F}},
        {24, {}, {0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0}},
        {32, {}, {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> file = MakeFile(2, 1, c.bits, c.palette, c.pixels);
        const auto dib = ReadBmpFile(file);
        ASSERT_TRUE(dib) << c.bits;
        const auto pixels = DecodePixels(*dib);
        ASSERT_TRUE(pixels) << c.bits;
        EXPECT_EQ(*pixels, (std::vector<uint32_t>{0x000000, 0xFFFFFF})) << c.bits;
    }
    const std::vector<uint8_t> small = SmallFourBit();  // the view reads into it
    const auto dib = ReadBmpFile(small);
    ASSERT_TRUE(dib);
    EXPECT_EQ(*DecodePixels(*dib), (std::vector<uint32_t>{0x000000, 0xFF0000, 0xFF0000, 0x000000}));
    EXPECT_EQ(*DecodeIndices(*dib), (std::vector<uint8_t>{0, 1, 1, 0}));
}

TEST(DibReader, HonoursThePixelOffsetAndReadsPackedBitmaps) {
    std::vector<uint8_t> file = SmallFourBit();
    file.insert(file.begin() + 62, {0xEE, 0xEE, 0xEE, 0xEE});  // a gap before the pixels
    Put32(file, 10, 66);
    const auto dib = ReadBmpFile(file);
    ASSERT_TRUE(dib);
    EXPECT_EQ(*DecodeIndices(*dib), (std::vector<uint8_t>{0, 1, 1, 0}));

    const std::vector<uint8_t> whole = SmallFourBit();
    const std::vector<uint8_t> packed(whole.begin() + 14, whole.end());
    const auto resource = ReadPackedDib(packed);
    ASSERT_TRUE(resource);
    EXPECT_EQ(resource->layout.colourCount, 2u);
    EXPECT_EQ(*DecodeIndices(*resource), (std::vector<uint8_t>{0, 1, 1, 0}));
}

TEST(DibReader, DecodesRunLengthStreams) {
    // 4x2 at 8 bits: the bottom row a run of three pixels of index 1, the top row left empty.
    const auto file = MakeFile(4, 2, 8, {0, 0xFF, 0xFF00}, {3, 1, 0, 0, 0, 0, 0, 1}, kCompressionRle8);
    const auto dib = ReadBmpFile(file);
    ASSERT_TRUE(dib);
    EXPECT_EQ(*DecodeIndices(*dib), (std::vector<uint8_t>{0, 0, 0, 0, 1, 1, 1, 0}));
    const auto rle4File = MakeFile(4, 1, 4, {0, 0xFF}, {4, 0x10, 0, 1}, kCompressionRle4);
    const auto rle4 = ReadBmpFile(rle4File);
    ASSERT_TRUE(rle4);
    EXPECT_EQ(*DecodeIndices(*rle4), (std::vector<uint8_t>{1, 0, 1, 0}));
}

TEST(DibReader, RefusesHostileFiles) {
    using Mutate = std::function<void(std::vector<uint8_t>&)>;
    const struct {
        const char* what;
        Mutate mutate;
    } cases[] = {
        {"not BM", [](auto& f) { f[0] = 'X'; }},
        {"header of 108 bytes in a file", [](auto& f) { Put32(f, 14, 108); }},
        {"header of 12 bytes", [](auto& f) { Put32(f, 14, 12); }},
        {"zero width", [](auto& f) { Put32(f, 18, 0); }},
        {"negative width", [](auto& f) { Put32(f, 18, static_cast<uint32_t>(-2)); }},
        {"top-down height", [](auto& f) { Put32(f, 22, static_cast<uint32_t>(-2)); }},
        {"width over 32768", [](auto& f) { Put32(f, 18, 32769); }},
        {"height over 32768", [](auto& f) { Put32(f, 22, 40000); }},
        {"bit count 2", [](auto& f) { Put16(f, 28, 2); }},
        {"bit count 0", [](auto& f) { Put16(f, 28, 0); }},
        {"two planes", [](auto& f) { Put16(f, 26, 2); }},
        {"bit fields", [](auto& f) { Put32(f, 30, 3); }},
        {"JPEG inside", [](auto& f) { Put32(f, 30, 4); }},
        {"RLE8 at 4 bits", [](auto& f) { Put32(f, 30, 1); }},
        {"more colours than the depth holds", [](auto& f) { Put32(f, 46, 17); }},
        {"colour table past the end", [](auto& f) { Put32(f, 46, 16); }},
        {"pixel offset inside the colour table", [](auto& f) { Put32(f, 10, 58); }},
        {"pixel offset past the end", [](auto& f) { Put32(f, 10, 0xFFFFFFF0u); }},
        {"truncated pixels", [](auto& f) { f.resize(f.size() - 1); }},
        {"truncated header", [](auto& f) { f.resize(40); }},
        {"pixels larger than the file", [](auto& f) { Put32(f, 22, 32768); }},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> file = SmallFourBit();
        c.mutate(file);
        EXPECT_FALSE(ReadBmpFile(file)) << c.what;
    }
    // A packed bitmap is checked against its resource's size alone.
    const std::vector<uint8_t> whole = SmallFourBit();
    std::vector<uint8_t> packed(whole.begin() + 14, whole.end());
    packed.pop_back();
    EXPECT_FALSE(ReadPackedDib(packed));
    EXPECT_FALSE(ReadPackedDib(std::span<const uint8_t>(packed.data(), 39)));
}

TEST(DibReader, RefusesRunLengthStreamsThatLeaveTheBitmap) {
    const std::vector<std::vector<uint8_t>> streams = {
        {5, 1},                 // a run past the row's end
        {0, 2, 9, 0, 1, 1},     // a delta past the right edge, then a pixel
        {0, 2, 0, 3},           // a delta below the last row
        {0, 4, 1, 1},           // an absolute run cut short
        {0, 0, 0, 0, 0, 0, 1, 1},  // lines past the top
    };
    for (const auto& stream : streams) {
        const auto file = MakeFile(4, 2, 8, {0, 0xFF}, stream, kCompressionRle8);
        const auto dib = ReadBmpFile(file);
        ASSERT_TRUE(dib);
        EXPECT_FALSE(DecodeIndices(*dib)) << stream.size();
    }
    // A stream claiming 32768 x 32768 pixels decodes no more than kMaxPixels.
    const auto hugeFile = MakeFile(32768, 32768, 8, {0}, {0, 1}, kCompressionRle8);
    const auto huge = ReadBmpFile(hugeFile);
    ASSERT_TRUE(huge);
    EXPECT_FALSE(DecodePixels(*huge));
}

}  // namespace
}  // namespace tavl::picture
