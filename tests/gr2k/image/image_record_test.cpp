// Image records byte for byte: each depth with and without its palette, the grey conversion, the
// raster bit, bottom-up sources, and the chunked, whole and row-by-row layouts.
#include <gtest/gtest.h>

#include "gr2k/image/image_fixture.h"
#include "gr2k/image/image_record.h"

namespace tavl::gr::test {
namespace {

// Multiplying by 7, an odd number, makes 256 consecutive bytes all different, so a palette sent
// shifted or in the wrong order does not compare equal by chance. Ramp(768) goes through that
// cycle three times.
Bytes Ramp(size_t n) {
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    return bytes;
}

// Each case sets the device state and a source, then compares the whole record. The expected
// lengths count the header, the palette, the rows and any closing bytes: 56 + 6 + 12 + 2 = 76 for
// the first case, where the 6 palette bytes leave the total off a multiple of 4. The destination
// stays 1 by 3 at (10, 20) whatever the source size, which shows that the two are carried
// separately.
TEST_F(ImageStreamTest, RecordsOfEachDepth) {
    struct Case {
        const char* name;
        uint32_t formatWord;
        uint32_t width, rows;
        Bytes bits;
        Bytes palette;
        bool bottomUp;
        uint32_t machineColourType;
        int16_t rasterMode;
        Bytes expected;
    };
    const Bytes whiteAndRed{0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00};  // (B, G, R) pixels, row padding
    const Case cases[] = {
        {"1 bit with a palette: the rows follow the 6 palette bytes, 2 zero bytes close the record",
         ImageFormatWord(kImageFormat1Bit), 1, 3, {0x80, 1, 2, 3, 0x00, 4, 5, 6, 0x80, 7, 8, 9}, {0, 0, 0, 9, 9, 9},
         false, 1, 0,
         Concat({ImageHeader(0, 0x00, 0x00, 76, 10, 20, 1, 3, 1, 3), {0, 0, 0, 9, 9, 9},
                 {0x80, 1, 2, 3, 0x00, 4, 5, 6, 0x80, 7, 8, 9}, {0, 0}})},
        {"1 bit without a palette, as a band in raster mode", ImageFormatWord(kImageFormat1Bit), 40, 1,
         {1, 2, 3, 4, 5, 0, 0, 0}, {}, false, 1, 1,
         Concat({ImageHeader(0, 0x20, 0x04, 64, 10, 20, 1, 3, 40, 1), {1, 2, 3, 4, 5, 0, 0, 0}})},
        {"4 bits with 16 palette entries", ImageFormatWord(kImageFormat4Bit), 3, 1, {0x12, 0x30, 0, 0}, Ramp(48),
         false, 1, 0, Concat({ImageHeader(0, 0x01, 0x00, 108, 10, 20, 1, 3, 3, 1), Ramp(48), {0x12, 0x30, 0, 0}})},
        {"8 bits with 256 palette entries, bottom-up: the top row is the last in memory",
         ImageFormatWord(kImageFormat8Bit), 5, 2, {21, 22, 23, 24, 25, 0, 0, 0, 11, 12, 13, 14, 15, 0, 0, 0},
         Ramp(768), true, 1, 0,
         Concat({ImageHeader(0, 0x02, 0x00, 840, 10, 20, 1, 3, 5, 2), Ramp(768),
                 {11, 12, 13, 14, 15, 0, 0, 0, 21, 22, 23, 24, 25, 0, 0, 0}})},
        {"24 bits on a colour job", ImageFormatWord(kImageFormat24Bit), 2, 1, whiteAndRed, {}, false, 1, 0,
         Concat({ImageHeader(0, 0x24, 0x00, 64, 10, 20, 1, 3, 2, 1), whiteAndRed})},
        {"24 bits on a monochrome device become 8-bit grey: white 255, red 76", ImageFormatWord(kImageFormat24Bit), 2,
         1, whiteAndRed, {}, false, 0, 0, Concat({ImageHeader(0, 0x32, 0x00, 60, 10, 20, 1, 3, 2, 1), {255, 76, 0, 0}})},
        {"24 bits from a blit stay 24 bits on a monochrome device", ImageFormatWord(kImageFormat24Bit | kImageFromBlit),
         2, 1, whiteAndRed, {}, false, 0, 0, Concat({ImageHeader(0, 0xA4, 0x00, 64, 10, 20, 1, 3, 2, 1), whiteAndRed})},
        {"the format word's second and third bytes are the mode and scaling bytes",
         ImageFormatWord(kImageFormat1Bit, kImageHostManagedColours, kImageReduced), 1, 1, {0x80, 0, 0, 0}, {}, false,
         1, 1, Concat({ImageHeader(0x02, 0x20, 0x0C, 60, 10, 20, 1, 3, 1, 1), {0x80, 0, 0, 0}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Run again for each case so that the stream starts empty and the colour fields return to
        // their defaults. It does not touch the raster mode, which is why each case gives its own
        // value.
        SetUp();
        record_->machineColourType = c.machineColourType;
        record_->rasterMode = c.rasterMode;
        // The source pointer names the top row of the picture, not the lowest address. The
        // bottom-up case has 16 bytes in 2 rows, so the pointer starts at 16 - 8 = 8, where the
        // row 11 to 15 lies, and the writer goes back through memory from there.
        const uint8_t* top = c.bits.data() + (c.bottomUp ? c.bits.size() - c.bits.size() / c.rows : 0);
        const ImageRecordSource source{10, 20, 1, 3, 0, 0, c.width, c.rows, c.formatWord, top,
                                       c.palette.empty() ? nullptr : c.palette.data(), c.bottomUp};
        ASSERT_NE(WriteImageRecord(stream_, source), nullptr);
        EXPECT_EQ(StreamBytes(), c.expected);
        // StreamBytes decodes the collected bytes from their start, so a record left here would
        // come before the next case's record.
        written_.clear();
    }
}

// The chunked record serves as the expected value, so the two writers are held to the same
// palette, rows and closing bytes. Raster mode is on for both, and only the mode byte may differ.
TEST_F(ImageStreamTest, RowByRowWritesTheSameRecordWithoutTheRasterBit) {
    const Bytes bits{0x80, 1, 2, 3, 0x00, 4, 5, 6, 0x80, 7, 8, 9};
    const Bytes palette{0, 0, 0, 9, 9, 9};
    const ImageRecordSource source{0, 0, 1, 3, 0, 0, 1, 3, ImageFormatWord(kImageFormat1Bit), bits.data(),
                                   palette.data(), false};
    record_->rasterMode = 1;
    ASSERT_NE(WriteImageRecord(stream_, source), nullptr);
    Bytes chunked = StreamBytes();
    written_.clear();
    ASSERT_NE(WriteImageRecordByRows(stream_, source), nullptr);
    EXPECT_EQ(Reservations(), 4);  // the header part, then one a row
    Bytes byRows = StreamBytes();
    // Byte 3 is the header's mode byte. It must hold the raster bit here, otherwise clearing it
    // would hide that the two writers treat raster mode differently.
    ASSERT_EQ(chunked[3], kImageRasterBand);
    chunked[3] = 0;
    EXPECT_EQ(byRows, chunked);
}

// The 600 rows split into chunks of 256, 256 and 88, which with the header's block makes the 4
// command blocks expected below.
TEST_F(ImageStreamTest, LargeImagesGoInChunksOfAboutAMegabyteUnlessThePrintMethodWantsThemWhole) {
    constexpr uint32_t kWidth = 32768, kRows = 600;  // rows of 4,096 bytes: 256 rows a chunk
    Bytes bits(size_t{kWidth} / 8 * kRows);
    // 4,096 * 31 is a multiple of 256, so without the added row number all rows would hold the
    // same bytes. With it row 0 begins with 0 and row 1 with 1, and a neighbouring row sent in its
    // place shows.
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<uint8_t>(i * 31 + i / 4096);
    const ImageRecordSource source{0, 0, kWidth, kRows, 0, 0, kWidth, kRows, ImageFormatWord(kImageFormat1Bit),
                                   bits.data(), nullptr, false};
    ASSERT_NE(WriteImageRecord(stream_, source), nullptr);
    const Bytes chunked = StreamBytes();
    // Blocks are counted in the collected bytes, so this has to follow StreamBytes, which flushes
    // the stream.
    EXPECT_EQ(CommandBlocks(), 4u);  // the header in the first block, then a block a chunk
    written_.clear();
    // This print method makes the writer reserve header and rows together, hence one reservation
    // and one block.
    record_->printMethod = 5;
    ASSERT_NE(WriteImageRecord(stream_, source), nullptr);
    EXPECT_EQ(Reservations(), 1);
    const Bytes whole = StreamBytes();
    EXPECT_EQ(CommandBlocks(), 1u);
    // Chunking may change only the packet framing, which StreamBytes strips; the record inside has
    // to be identical.
    EXPECT_EQ(chunked, whole);
    ASSERT_EQ(whole.size(), 56 + bits.size());
    EXPECT_TRUE(std::equal(bits.begin(), bits.end(), whole.begin() + 56));
}

TEST_F(ImageStreamTest, ImagesWithoutRowsOrTooLargeForTheStreamGiveNoRecord) {
    const uint8_t bits[4] = {};
    // The source is 0 pixels wide and 1 row high, so there are no row bytes to send.
    const ImageRecordSource empty{0, 0, 0, 1, 0, 0, 0, 1, ImageFormatWord(kImageFormat8Bit), bits, nullptr, false};
    EXPECT_EQ(WriteImageRecord(stream_, empty), nullptr);
    // 2.4 GB of rows in one reservation: more than the stream takes at once (nothing is read).
    record_->printMethod = 7;
    // A row takes 65,536 * 3 = 196,608 bytes, and 12,000 of them make 2,359,296,000, above 2^31 =
    // 2,147,483,648. Only 4 bytes stand behind the pointer, so the size must be refused before the
    // rows are touched.
    const ImageRecordSource huge{0, 0, 1, 1, 0, 0, 65536, 12000, ImageFormatWord(kImageFormat24Bit), bits, nullptr, false};
    EXPECT_EQ(WriteImageRecord(stream_, huge), nullptr);
    // The same rows in chunks: a record above 2^31 bytes is refused before a row is read.
    record_->printMethod = 0;
    EXPECT_EQ(WriteImageRecord(stream_, huge), nullptr);
    EXPECT_EQ(WriteImageRecordByRows(stream_, huge), nullptr);
    // Nothing is cleared between the calls, so this covers all four refusals: none may leave a
    // header or part of one in the stream.
    EXPECT_EQ(StreamBytes(), Bytes{});
}

}  // namespace
}  // namespace tavl::gr::test
