// The job decoder reads every record the writers make, field by field.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "command_records.h"
#include "gr2k/records/command_records.h"
#include "record_fixture.h"

namespace tavl::gr::test {
namespace {

// Sends records through the writers and back through the decoder, so that both sides must agree on
// where the fields lie. Each row's line is the text the decoder must print, and it also names the
// row when a check fails. The rows share one stream, and the mark set by Clear separates one
// record from the next. The decoder gets only bytes: it measures the record first, and the
// measured size is then passed on to start the describer.
TEST_F(RecordTest, TheDecoderPrintsEachRecordsFields) {
    constexpr RECTL kBox{1, 2, 3, 4};
    FontSelection font{};
    font.charSet = 0x80;
    font.pitchAndFamily = 0x31;
    font.weight = 400;
    font.height = 100;
    font.width = 50;
    font.internalLeading = 7;
    font.defaultChar = 0x20;
    font.fontKind = 2;
    std::strcpy(font.faceName, "Mincho");
    const uint16_t codes[] = {0x41, 0x42};
    const uint16_t glyphs[] = {9};
    // Three bytes show which records keep an exact length: the character record can only report up
    // to 4, its padded room, while the glyph download and the bitmap report 3.
    const uint8_t data[] = {1, 2, 3};
    const struct {
        std::function<void*()> write;
        const char* line;
    } rows[] = {
        {[&] { return WriteRectRecord(stream_, kBox, kBox, kRectBoth); }, "10 rectangle: kind 1 (1,2)-(3,4) second (1,2)-(3,4)"},
        {[&] { return WriteRopRecord(stream_, 0xF0); }, "31 raster operation: 0xCC"},
        {[&] { return WriteFontSelectRecord(stream_, font); },
         "50 font selection: bytes 0x00 0x80 0x31 flags 0x0008 values 400 0 50 100, 7 32 face \"Mincho\""},
        {[&] { return WriteFontDefinitionRecord(stream_, font); },
         "56 font definition: bytes 0x80 0x31 0x00 flags 0x0008 values 400 0 50 100, 7 32 face \"Mincho\""},
        {[&] { return WriteTextDataRecord(stream_, kBox, 5, 6, 0x41, data, 3); },
         "51 character: kind 1 cell (1,2)-(3,4) origin (5,6) code 0x0041, up to 4 bytes of glyph data"},
        {[&] { return WriteGlyphStringRecord(stream_, kBox, 5, 6, codes, glyphs, 2, 1); },
         "52 character string: flags 0x00 box (1,2)-(3,4) origin (5,6), 2 characters, glyphs 0009, codes 0041 0042"},
        {[&] { return WriteGlyphDownloadRecord(stream_, {kOpGlyphDownload, 1, kBox, 5, 6, {7, 8, 9, 10}, 0x41, 2, data, 3, 3}); },
         "53 glyph download: flags 0x01 box (1,2)-(3,4) origin (5,6) values 7 8 9 10 code 0x0041 kind 2, 3 bytes of glyph data at 64"},
        {[&] { return WriteGlyphBitmapRecord(stream_, {1, {8, 2}, 0x42, 2, data, 3, 3}); },
         "54 glyph bitmap: flags 0x01 code 0x0042 values 8 2 kind 2, 3 bytes of bitmap"},
        {[&] { return WriteGlyphMetricsRecord(stream_, 3, kBox, 9, 10, nullptr, 0); },
         "55 glyph metrics: flags 0x03 box (1,2)-(3,4) values 9 10, 0 entries"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        Clear();
        ASSERT_NE(row.write(), nullptr);
        const std::string bytes = Written();
        const decoder::RecordSize size = decoder::MeasureRecord(bytes);
        ASSERT_EQ(size.fault, nullptr);
        // The size includes the zeros at the end, so that a reader moving on by it lands on the
        // next record.
        EXPECT_EQ(size.bytes, bytes.size());
        decoder::RecordDescriber describer;
        describer.Start(bytes, size.bytes);
        // The whole record is handed over in one piece, between Start and Finish.
        describer.Add(bytes);
        EXPECT_EQ(describer.Finish(), row.line);
    }
}

}  // namespace
}  // namespace tavl::gr::test
