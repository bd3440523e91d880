// The command records' bytes against hand-written layouts, and the writers' refusals.
#include "gr2k/records/command_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "record_fixture.h"

namespace tavl::gr::test {
namespace {

// Pins the byte layout of the command records: each row pairs a deferred writer call with bytes
// worked out by hand, and the test compares the two in the stream's inline block. The helpers
// build brushes, fonts, colours and lines with mostly distinct bytes, so that swapped fields or a
// wrong byte order show up. Rows append to one shared stream, so Clear must move the fixture's
// mark before each write. Two further tests cover refused input and failing reservations, both
// answered with null.
constexpr RECTL kRect{1, 2, 3, 4};

// count bytes counting up from 0.
std::string Counting(size_t count) {
    std::string bytes(count, '\0');
    // The cast keeps the low byte, so the sequence starts again at 0 after 255. Brush fills its
    // pattern the same way, which lets Counting(768) stand for the first 768 pattern bytes.
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(i);
    return bytes;
}

// A brush header with its pattern bytes behind it.
struct BrushWithPattern {
    // The writer gets only a pointer to this header and finds the pattern behind it, so the two
    // members must stay in this order.
    RealizedBrush brush;
    uint8_t pattern[64 * 64 * 3];
};

BrushWithPattern Brush(uint16_t kind, uint16_t size, uint16_t bitsPerPixel, uint32_t hostIcm = 0) {
    BrushWithPattern b{};
    b.brush.kind = kind;
    b.brush.size = size;
    b.brush.bitsPerPixel = bitsPerPixel;
    b.brush.hostIcm = hostIcm;
    for (size_t i = 0; i < sizeof b.pattern; ++i) b.pattern[i] = static_cast<uint8_t>(i);
    return b;
}

FontSelection Font(const char* face) {
    // Everything not set below stays zero, among it the bytes behind a short face name; the font
    // rows expect zeros after the letters, ten of them in the definition.
    FontSelection font{};
    font.italic = 1;
    font.vertical = 1;
    font.reserved = 1;
    font.charSet = 0x80;
    font.pitchAndFamily = 0x31;
    font.weight = 400;
    font.angle = 90;
    font.height = 100;
    font.width = 50;
    std::strcpy(font.faceName, face);
    font.internalLeading = 7;
    font.defaultChar = 0x20;
    font.fontKind = 1;
    font.outlineKind = 3;
    return font;
}

ColourState Colour(uint32_t mode, uint32_t kind, uint32_t background, uint32_t extra) {
    ColourState state{};
    state.modeWord = mode;
    state.colourKind = kind;
    state.backgroundFlag = background;
    state.extraFlag = extra;
    // Each of the three colour values has three different bytes, so the rows show that they go out
    // low byte first: 0x010203 becomes 03 02 01.
    state.colour = 0x010203;
    state.patternId = 0xAABBCC;
    state.backgroundColour = 0x0A0B0C;
    return state;
}

LineState Line(int16_t cap, int16_t join) {
    LineState line{};
    line.dashUnit = 3;
    line.width = 0x0102;
    line.dashPattern = 0x80FF00F0;
    // The record with opcode 34 carries this offset, not the dash unit, although its writer is
    // named after the unit; the unit 3 travels in record 33, in front of the width.
    line.dashOffset = 5;
    line.endCap = cap;
    line.join = join;
    line.miterLimit = 0xA00;
    return line;
}

TEST_F(RecordTest, RecordsHaveTheirExactBytes) {
    // 16 × 16 pixels at one bit make 32 bytes, which the record gives as 20 00. Six bytes of
    // header, the pattern and two zeros add up to 40, a multiple of four.
    const BrushWithPattern oneBit = Brush(kBrushOneBitPattern, 16, 1, 1);
    const BrushWithPattern twentyFour = Brush(kBrushPattern, 16, 24);
    // An 8-pixel pattern is expected to go out like the solid brush: 8 bytes in all, with none of
    // the pattern bytes that Brush filled in.
    const BrushWithPattern eightPixels = Brush(kBrushOneBitPattern, 8, 1);
    const BrushWithPattern solid = Brush(kBrushSolid, 32, 1);
    const uint16_t codes[] = {0x41, 0x42, 0x43};
    // One entry for three codes goes with flag byte 00, while glyphPerCode has one entry for each
    // code and flag byte 80. Both records come to 44 bytes, since 36 + 2 + 6 equals 36 + 4 + 4.
    const uint16_t oneGlyph[] = {0x0C};
    const uint16_t glyphPerCode[] = {5, 6};
    // Three bytes behind a 64-byte glyph header need one zero to reach 68, the 0x44 in the size
    // field. The field 40000000 is the offset of the data, and it is 0 in the row without data.
    const uint8_t glyphData[] = {0xAA, 0xBB, 0xCC};
    const uint8_t bitmap[] = {0xFF, 0x81};
    const uint8_t entry[] = {1, 2, 3, 4, 5, 6};
    const std::string rect = Hex("01000000 02000000 03000000 04000000");
    const struct {
        const char* name;
        // The call is wrapped and not made while the table is built, because each writer has to
        // run after its own Clear and fill.
        std::function<void*()> write;
        std::string expected;
    } rows[] = {
        {"rectangle kind 1", [&] { return WriteRectRecord(stream_, kRect, {5, 6, 7, 8}, kRectBoth); },
         Hex("10 00 01 00 28000000") + rect + Hex("05000000 06000000 07000000 08000000")},
        {"clip rectangle", [&] { return WriteClipRectRecord(record_.get(), {-1, 2, 300, 4}); },
         Hex("10 00 05 00 18000000 FFFFFFFF 02000000 2C010000 04000000")},
        {"text colour", [&] { return WriteColourRecord(stream_, Colour(2, 1, 0, 0)); }, Hex("30 08 41 00 03 02 01 00")},
        {"pattern colour", [&] { return WriteColourRecord(stream_, Colour(0, 2, 0, 0)); },
         Hex("30 0C 09 00 03 02 01 CC BB AA 00 00")},
        {"pattern, background and extra flag", [&] { return WriteColourRecord(stream_, Colour(1, 2, 1, 1)); },
         Hex("30 10 99 00 03 02 01 CC BB AA 0C 0B 0A 00 00 00")},
        {"pattern copy sent as source copy", [&] { return WriteRopRecord(stream_, 0xF0); }, Hex("31 CC 00 00")},
        {"other raster operation", [&] { return WriteRopRecord(stream_, 0x66); }, Hex("31 66 00 00")},
        {"paint mode", [&] { return WritePaintModeRecord(stream_, 2); }, Hex("32 02 00 00")},
        {"line width and dash", [&] { return WriteLineWidthRecord(stream_, Line(2, 2)); }, Hex("33 03 02 01 F0 00 FF 80")},
        {"dash offset", [&] { return WriteDashUnitRecord(stream_, Line(2, 2)); }, Hex("34 05 00 00")},
        {"square cap", [&] { return WriteEndCapRecord(stream_, Line(2, 2)); }, Hex("35 02 00 00")},
        {"unknown cap", [&] { return WriteEndCapRecord(stream_, Line(7, 2)); }, Hex("35 00 00 00")},
        {"miter join", [&] { return WriteJoinRecord(stream_, Line(2, 2)); }, Hex("36 02 00 00 000A0000")},
        {"unknown join", [&] { return WriteJoinRecord(stream_, Line(2, -1)); }, Hex("36 00 00 00 000A0000")},
        {"clip reset", [&] { return WriteClipResetRecord(stream_); }, Hex("37 00 00 00")},
        {"one-bit brush", [&] { return WriteBrushRecord(stream_, &oneBit.brush); },
         Hex("40 C0 10 01 20 00") + Counting(32) + Hex("00 00")},
        {"24-bit brush", [&] { return WriteBrushRecord(stream_, &twentyFour.brush); },
         Hex("40 81 10 01 00 03") + Counting(768) + Hex("00 00")},
        {"8-pixel brush", [&] { return WriteBrushRecord(stream_, &eightPixels.brush); }, Hex("40 00 00 01 00 00 00 00")},
        {"solid brush", [&] { return WriteBrushRecord(stream_, &solid.brush); }, Hex("40 00 00 01 00 00 00 00")},
        {"font selection, 10-byte face", [&] { return WriteFontSelectRecord(stream_, Font("ABCDEFGHIJ")); },
         Hex("50 00 80 31 D5 20 9001 5A00 3200 6400 2400 00000000 0700 2000 41 42 43 44 45 46 47 48 49 4A 00 00")},
        {"font selection, odd face", [&] { return WriteFontSelectRecord(stream_, Font("ABC")); },
         Hex("50 00 80 31 D5 20 9001 5A00 3200 6400 2000 00000000 0700 2000 41 42 43 00 00 00 00 00")},
        {"font definition", [&] { return WriteFontDefinitionRecord(stream_, Font("ABCDEFGHIJ")); },
         Hex("56 80 31 00 D5 20 9001 5A00 3200 6400 2C00 00000000 0700 2000 41 42 43 44 45 46 47 48 49 4A") +
             std::string(10, '\0')},
        {"character", [&] { return WriteTextRecord(stream_, kRect, 10, -1, 0x8140); },
         Hex("51 00 00 00 24000000") + rect + Hex("0A000000 FFFFFFFF 40 81 00 00")},
        {"character with glyph data",
         [&] { return WriteTextDataRecord(stream_, kRect, 10, -1, 0x8140, "\x01\x02\x03\x04\x05", 5); },
         Hex("51 00 01 00 2C000000") + rect + Hex("0A000000 FFFFFFFF 40 81 00 00 01 02 03 04 05 00 00 00")},
        {"string with one advance", [&] { return WriteGlyphStringRecord(stream_, kRect, 1, 2, codes, oneGlyph, 3, 1); },
         Hex("52 00 00 00 2C000000") + rect + Hex("01000000 02000000 0300 0000 0C00 4100 4200 4300")},
        {"string with one glyph per character",
         [&] { return WriteGlyphStringRecord(stream_, kRect, 1, 2, codes, glyphPerCode, 2, 2); },
         Hex("52 00 80 00 2C000000") + rect + Hex("01000000 02000000 0200 0000 0500 0600 4100 4200")},
        {"glyph drawn once",
         [&] { return WriteGlyphDownloadRecord(stream_, {kOpGlyphDraw, 2, kRect, 5, 6, {7, 8, 9, 10}, 0x41, 2, glyphData, 3, 3}); },
         Hex("57 00 02 00 44000000") + rect +
             Hex("05000000 06000000 40000000 07000000 08000000 09000000 0A000000 03000000 00000000 4100 02 00 AA BB CC 00")},
        {"glyph reference without data",
         [&] { return WriteGlyphDownloadRecord(stream_, {kOpGlyphDownload, 1, kRect, 5, 6, {7, 8, 9, 10}, 0x41, 0, nullptr, 0, 0}); },
         Hex("53 00 01 00 40000000") + rect +
             Hex("05000000 06000000 00000000 07000000 08000000 09000000 0A000000 00000000 00000000 4100 00 00")},
        {"glyph bitmap", [&] { return WriteGlyphBitmapRecord(stream_, {1, {8, 2}, 0x42, 0, bitmap, 2, 4}); },
         Hex("54 00 01 00 20000000 02000000 08000000 02000000 00000000 4200 00 00 FF 81 00 00")},
        {"glyph metrics", [&] { return WriteGlyphMetricsRecord(stream_, 3, kRect, 9, 10, entry, 1); },
         Hex("55 00 03 00 2C000000") + rect + Hex("09000000 0A000000 0100 0000 01 02 03 04 05 06 00 00")},
        {"page setup", [&] { return WritePageSetupRecord(stream_, 4800, 6600, 600, 300); },
         Hex("60 00 00 00 C0120000 C8190000 5802 2C01")},
        {"page end", [&] { return WritePageEndRecord(stream_); }, Hex("61 00 00 00")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Clear();
        // Earlier records leave their bytes; a fresh record must not depend on the block's old contents.
        std::memset(stream_->firstBlock.writePosition, 0xEE, 4096);
        void* written = row.write();
        ASSERT_NE(written, nullptr);
        // The record has to begin where the write position stood: in the inline block, the only
        // place Written reads, and with nothing put in front of it.
        EXPECT_EQ(written, stream_->firstBlockData + mark_);
        EXPECT_EQ(Written(), row.expected);
        EXPECT_EQ(row.expected.size() % 4, 0u);
    }
}

TEST_F(RecordTest, UnsendableRecordsWriteNothing) {
    // The writer must refuse kind 1, and fourBit pairs a known kind with a depth other than the 1
    // and 24 bits sent in the test above.
    const BrushWithPattern unknownKind = Brush(1, 32, 1);
    const BrushWithPattern fourBit = Brush(kBrushPattern, 32, 4);
    const uint8_t bitmap[] = {0xFF};
    const struct {
        const char* name;
        std::function<void*()> write;
    } rows[] = {
        {"no brush", [&] { return WriteBrushRecord(stream_, nullptr); }},
        {"unknown brush kind", [&] { return WriteBrushRecord(stream_, &unknownKind.brush); }},
        {"unknown pattern depth", [&] { return WriteBrushRecord(stream_, &fourBit.brush); }},
        {"glyph bitmap of length 0", [&] { return WriteGlyphBitmapRecord(stream_, {0, {1, 1}, 1, 0, bitmap, 0, 4}); }},
        {"glyph bitmap without room", [&] { return WriteGlyphBitmapRecord(stream_, {0, {1, 1}, 1, 0, bitmap, 1, 0}); }},
        {"glyph bitmap without data", [&] { return WriteGlyphBitmapRecord(stream_, {0, {1, 1}, 1, 0, nullptr, 1, 4}); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.write(), nullptr);
        // The stream is not reset between rows, so the count would stay raised if an earlier row
        // had written a record.
        EXPECT_EQ(stream_->recordCount, 0);
    }
}

TEST_F(RecordTest, AFailedReservationAnswersNull) {
    FailReservations();
    EXPECT_EQ(WritePageEndRecord(stream_), nullptr);
    // Armed again before the second writer, so that it meets a full block whatever the first
    // failed flush did to the stream.
    FailReservations();
    EXPECT_EQ(WriteFontSelectRecord(stream_, Font("A")), nullptr);
}

}  // namespace
}  // namespace tavl::gr::test
