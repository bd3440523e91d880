// The job-stream decoder: what it prints of a well-formed job and where it refuses a malformed one.
#include "job_stream_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "job_bytes.h"

namespace tavl::decoder {
namespace {

using test::Image;
using test::Packet;
using test::PageEnd;
using test::PageSetup;
using test::U32;

// The printer's text for the job fed to it one byte at a time, and the records it read.
struct ReadInPieces {
    std::string text;
    // Stays 0 for a refused job, whose text is then a note in brackets instead of the printer's
    // output.
    uint64_t records = 0;
};
// Returns a note instead of failing the test itself: a caller that compares the text with that of
// the whole job then fails with the note in its message, which tells a refusal on a byte from one
// at the end.
ReadInPieces ReadByteByByte(const std::string& job) {
    class Gathered : public TextSink {
    public:
        // Pieces are joined in the order they are written, so the result can be compared however
        // the printer split its text.
        void Write(std::string_view text) override { text_.append(text); }
        std::string text_;
    } sink;
    JobStreamPrinter printer(sink, Ending::Whole);
    for (const char c : job) {
        // The view covers the loop's own copy of one byte, which the next turn replaces, so the
        // printer can use it only during this call.
        if (!printer.Read(std::string_view(&c, 1))) return {"(refused)", 0};
    }
    // No single Read can tell that its byte was the last, so what is still open at the end of the
    // job shows only here.
    if (!printer.Finish()) return {"(refused at the end)", 0};
    return {sink.text_, printer.Reader().Records()};
}

TEST(JobStreamDecoder, PrintsPacketsPjlLinesAndRecords) {
    const std::string job = Packet(0xF3, "@PJL SET RESOLUTION = 600 \r\n@PJL SET DATE = \"2026/03/01\" \r\n") +
                            Packet(0xF4, "") + Packet(0xF0, "") + Packet(0xF5, PageSetup() + Image() + PageEnd()) +
                            Packet(0xF1, "@PJL EOJ\r\n");
    const DecodeResult result = DecodeJobStream(job);
    ASSERT_TRUE(result.ok) << result.fault;
    // Packets without a body count too: the 0xF4 and 0xF0 ones are two of the five. The three
    // records are the page setup, the image and the page end, all in the one 0xF5 packet.
    EXPECT_EQ(result.packets, 5u);
    EXPECT_EQ(result.records, 3u);
    EXPECT_EQ(result.pages, 1u);
    // The CR LF that ends a PJL line is dropped, but the blank before it is kept, hence the space
    // between the quote and the line feed.
    EXPECT_NE(result.text.find("    @PJL SET DATE = \"2026/03/01\" \n"), std::string::npos);
    // PageSetup's default size, and its bytes 58 02 read as little-endian 0x0258, which is 600.
    EXPECT_NE(result.text.find("record 60 page setup: page 4960 x 7016 dots at 600 x 600 dpi"), std::string::npos);
    EXPECT_NE(result.text.find("record 20 image: "), std::string::npos);
    // One pixel of 24 bits takes 3 bytes, filled up to a row of 4, so two rows make 8 bytes. All
    // are 0x7F, so both counts are 0. The checksum's value is left open.
    EXPECT_NE(result.text.find("(24 bits, no palette) mode 0x04 to (0,0)-(0,0), source 1 x 2 at (0,0), rows of 4 bytes, "
                               "data 8 bytes: 0 of 0x00, 0 of 0xFF, checksum 0x"),
              std::string::npos);
    EXPECT_NE(result.text.find("    @PJL EOJ\n"), std::string::npos);
}

TEST(JobStreamDecoder, ImageRecordsShowTheirLayoutAndASummaryOfTheirRows) {
    struct Case {
        const char* name;
        std::string format;  // bytes 1 to 3
        uint32_t width, rows;
        std::string data;    // palette and rows
        const char* expected;
    };
    // In the first case 6 palette bytes, two rows of 4 and 2 bytes of filling make 16. Only the
    // rows may be counted: 0x80 and seven zeros give "7 of 0x00", while a count that took in
    // palette or filling would give more. In the last, 4 pixels of 3 bytes make rows of 12, so the
    // record needs 56 + 4 * 12 = 104 bytes but has 56 + 8 = 64.
    const Case cases[] = {
        {"1 bit with a palette: the rows start behind its 6 bytes", std::string("\0\x00\x04", 3), 1, 2,
         std::string("\0\0\0\xFF\xFF\xFF", 6) + std::string("\x80\0\0\0\0\0\0\0", 8) + std::string(2, '\0'),
         "(1 bits, 2 palette entries) mode 0x04 to (0,0)-(0,0), source 1 x 2 at (0,0), rows of 4 bytes, data 8 bytes: "
         "7 of 0x00, 0 of 0xFF, checksum 0x"},
        {"8-bit grey without a palette", std::string("\x02\x32\0", 3), 3, 1, std::string("\xFF\x4C\0\0", 4),
         "flags 0x02 format 0x32 (8 bits, no palette) mode 0x00"},
        {"rows the record does not hold", std::string("\0\x24\0", 3), 4, 4, std::string(8, '\0'),
         "record too short for its rows (64 of 104 bytes)"},
    };
    for (const Case& c : cases) {
        // With the opcode byte put in front below, the fields before c.data come to 1 + 3 + 4 + 24
        // + 8 + 16 = 56 bytes, the header size that the length counts.
        const std::string body = c.format + U32(static_cast<uint32_t>(56 + c.data.size())) + std::string(24, '\0') +
                                 U32(c.width) + U32(c.rows) + std::string(16, '\0') + c.data;
        const std::string record = std::string(1, '\x20') + body;
        const DecodeResult result = DecodeJobStream(Packet(0xF5, record));
        // Holds for the short record as well: missing rows are told in the text and do not make
        // the job malformed.
        ASSERT_TRUE(result.ok) << c.name << ": " << result.fault;
        EXPECT_NE(result.text.find(c.expected), std::string::npos) << c.name << "\n" << result.text;
    }
}

TEST(JobStreamDecoder, ARecordMayContinueIntoTheNextCommandBlock) {
    const std::string image = Image();
    // The 64-byte image is cut at 60, inside its last row. The blocks hold 16 + 60 = 76 and 4 + 4
    // = 8 bytes, both multiples of 4 as a command block's length must be.
    const std::string job = Packet(0xF5, PageSetup() + image.substr(0, 60)) + Packet(0xF5, image.substr(60) + PageEnd());
    const DecodeResult result = DecodeJobStream(job);
    ASSERT_TRUE(result.ok) << result.fault << " at " << result.faultOffset;
    // Page setup, image and page end: the image counts once although it lies in two blocks.
    EXPECT_EQ(result.records, 3u);
}

// Path records: the header's fields and what the points hold, or where they go wrong.
TEST(JobStreamDecoder, PathRecordsShowTheirKindBoundsAndPoints) {
    // Kind 0x0A is 2, the winding fill, with the bit 8 that is shown as "closed". The header's
    // bounds are left zero, so the expected (0,0)-(0,0) shows that they are printed as stored, not
    // worked out from the points.
    const std::string triangle = test::LinePath(0x0A, {{10, 10}, {20, 10}, {10, 20}});
    // The 40 bytes behind the 28-byte header are the segment count, a start point of 8 bytes,
    // segment kind 1 for a curve, and the curve's three points of 8 bytes each.
    const std::string curve = std::string("\x11\0\0\0", 4) + U32(28 + 40) + std::string(20, '\0') + U32(1) + U32(0) + U32(0) +
                              U32(1) + std::string(24, '\x10');
    // Segment kind 7 is neither a line (0) nor a curve (1); the record's length is right, so only
    // the kind can be at fault.
    const std::string badKind = std::string("\x12\0\x05\0", 4) + U32(28 + 16) + std::string(20, '\0') + U32(1) + U32(0) +
                                U32(0) + U32(7);
    // Two segments are announced, but a single word follows where the start point alone needs two.
    const std::string shortPoints = std::string("\x12\0\0\0", 4) + U32(28 + 8) + std::string(20, '\0') + U32(2) + U32(0);
    const struct {
        std::string record;
        const char* expected;
    } rows[] = {
        {triangle, "record 12 path: kind 2 fill (winding), closed, bounds (0,0)-(0,0), work 0, 1 subpaths, 2 lines, 0 curves"},
        {curve, "record 11 path with curves: kind 0 stroke, bounds (0,0)-(0,0), work 0, 1 subpaths, 0 lines, 1 curves"},
        {badKind, "record 12 path: kind 5 clip region, bounds (0,0)-(0,0), work 0, unknown path segment kind"},
        {shortPoints, "record 12 path: kind 0 stroke, bounds (0,0)-(0,0), work 0, path record ends inside a subpath"},
    };
    for (const auto& row : rows) {
        const DecodeResult result = DecodeJobStream(Packet(0xF5, row.record));
        // A path whose points go wrong is still a sound record to the stream: its length is valid,
        // so the job passes and the trouble is told in the record's line.
        ASSERT_TRUE(result.ok) << result.fault;
        EXPECT_NE(result.text.find(row.expected), std::string::npos) << result.text;
    }
}

// The text and the counts do not depend on the pieces the bytes come in: one byte at a time gives
// what the whole job at once gives, records continuing across blocks included.
TEST(JobStreamDecoder, ReadingInPiecesGivesTheSameText) {
    const std::string image = Image();
    // The image is split at bytes 20 and 60, once inside its 56-byte header and once inside its
    // rows, so it spans three command blocks.
    const std::string job = Packet(0xF3, "@PJL A\r\n@PJL B\r") + Packet(0xF4, "x\n") + Packet(0xF0, "") +
                            Packet(0xF5, PageSetup() + image.substr(0, 20)) + Packet(0xF5, image.substr(20, 40)) +
                            Packet(0xF5, image.substr(60) + test::LinePath(0, {{0, 0}, {5, 5}}) + PageEnd()) +
                            Packet(0xF1, "@PJL EOJ\r\n");
    const DecodeResult whole = DecodeJobStream(job);
    ASSERT_TRUE(whole.ok) << whole.fault;
    const ReadInPieces pieces = ReadByteByByte(job);
    EXPECT_EQ(pieces.text, whole.text);
    // Page setup, image, path and page end; the image's three parts are one record.
    EXPECT_EQ(pieces.records, 4u);
    // The second PJL line ends in a CR with no LF behind it: such a CR is text and is shown as an
    // escape, and the line is still closed at the packet's end.
    EXPECT_NE(whole.text.find("    @PJL B\\x0D\n"), std::string::npos) << whole.text;
}

TEST(JobStreamDecoder, ControlBytesInPjlTextAreShownEscaped) {
    // The literal is split after \x1B because the B would otherwise be read as a further hex
    // digit, and the explicit length of 5 keeps the zero byte and the C behind it.
    const DecodeResult result = DecodeJobStream(Packet(0xF3, std::string("A\x1B" "B\0C", 5)));
    ASSERT_TRUE(result.ok);
    EXPECT_NE(result.text.find("    A\\x1BB\\x00C\n"), std::string::npos);
}

// The job's names are Shift-JIS: the job name and the printer's face names are shown decoded, and
// a byte Shift-JIS does not take is shown as an escape, also when the packet is read byte by byte.
TEST(JobStreamDecoder, ShiftJisNamesAreShownDecoded) {
    // A font selection of 32 bytes (its length at byte 14), the face name from byte 24.
    std::string font = std::string("\x50", 1) + std::string(23, '\0') + "\x96\xBE\x92\xA9" + std::string(4, '\0');
    // The record's real size, 1 + 23 + 4 + 4 bytes; the zeros around this byte leave the rest of
    // the length field 0.
    font[14] = 32;
    // 0xE9 opens a two-byte character in Shift-JIS, but the quote after it cannot be a second
    // byte. Only 0xE9 may become an escape; the quote must survive.
    const std::string job = Packet(0xF3, "@PJL SET JOBNAME = \"\x90\xBF\x8B\x81\x8F\x91 caf\xE9\" \r\n") + Packet(0xF5, font);
    const DecodeResult result = DecodeJobStream(job);
    ASSERT_TRUE(result.ok) << result.fault;
    EXPECT_NE(result.text.find("    @PJL SET JOBNAME = \"請求書 caf\\xE9\" \n"), std::string::npos) << result.text;
    EXPECT_NE(result.text.find("face \"明朝\""), std::string::npos) << result.text;
    // Fed this way, every two-byte character is split between two Read calls.
    EXPECT_EQ(ReadByteByByte(job).text, result.text);
}

TEST(JobStreamDecoder, RefusesMalformedInputAtTheOffsetOfTheFault) {
    const std::string setup = PageSetup();
    const struct {
        const char* name;
        std::string job;
        // Counted from the start of the job. A packet has its type at 0, reserved bytes at 1 to 3,
        // its length at 4 and its body from 8, and the fault points at the wrong field. A faulty
        // record is given by its first byte: behind the 16-byte page setup that is 8 + 16 = 24. A
        // page without its trailer is given by its 0xF4 packet, at 14 behind a PJL packet of 8 + 6
        // bytes.
        size_t offset;
        const char* fault;
    } rows[] = {
        {"header cut short", Packet(0xF0, "") + std::string(5, '\xF0'), 8, "packet header cut short"},
        {"unknown packet", Packet(0xF0, "") + Packet(0xF2, ""), 8, "unknown packet type"},
        {"reserved bytes", std::string("\xF0\0\x01\0", 4) + U32(0), 1, "reserved packet bytes not 0"},
        {"length past the end", std::string("\xF3\0\0\0", 4) + U32(100) + "abc", 4, "packet length runs past the end of the job"},
        {"huge length", std::string("\xF3\0\0\0", 4) + U32(0xFFFFFFFF), 4, "packet length runs past the end of the job"},
        {"separator body", Packet(0xF0, "xxxx"), 4, "separator with a body"},
        {"block not of 4", Packet(0xF5, "abcdef"), 4, "command block length not a multiple of 4"},
        {"unknown opcode", Packet(0xF5, std::string("\x99\0\0\0", 4)), 8, "unknown record opcode"},
        {"record past the page", Packet(0xF5, setup.substr(0, 12)), 8, "record runs past the page's command blocks"},
        {"length below header", Packet(0xF5, std::string("\x10\0\0\0", 4) + U32(8)), 8, "record length below its header"},
        {"length not of 4", Packet(0xF5, std::string("\x51\0\0\0", 4) + U32(38) + std::string(32, '\0')), 8,
         "record length not a multiple of 4"},
        {"image length past its block", Packet(0xF5, std::string("\x20\0\0\0", 4) + U32(0x7FFFFFFC) + std::string(48, '\0')), 8,
         "record runs past the page's command blocks"},
        {"record open at the trailer", Packet(0xF5, setup + setup.substr(0, 8)) + Packet(0xF1, ""), 24,
         "record runs past the page's command blocks"},
        {"image rows past 64 bits", Packet(0xF5, test::ImageHeader(0, 0x24, 0, 56, 0, 0, 1, 1, 0xFFFFFFFF, 0xFFFFFFFF)), 8,
         "image rows too large to count"},
        {"record cut in its size field", Packet(0xF5, std::string("\x50\0\0\0", 4)), 8, "record cut short"},
        {"empty file", "", 0, "empty file: not a job"},
        {"last page without its trailer", Packet(0xF3, "@PJL\r\n") + Packet(0xF4, "") + Packet(0xF0, "") + Packet(0xF5, setup), 14,
         "page without its page trailer (its page header starts here)"},
        {"page without its trailer before the next", Packet(0xF4, "") + Packet(0xF0, "") + Packet(0xF5, setup) + Packet(0xF4, "") +
         Packet(0xF0, "") + Packet(0xF1, ""), 0, "page without its page trailer (its page header starts here)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const DecodeResult result = DecodeJobStream(row.job);
        EXPECT_FALSE(result.ok);
        // Offset and message are both needed to tell the rows apart: many faults lie at 8, and the
        // same message comes with 8 and with 24.
        EXPECT_EQ(result.faultOffset, row.offset);
        EXPECT_EQ(result.fault, row.fault);
    }
}

// Every prefix of a sound job reads as a prefix, cut inside a packet unless it ends between two; as a
// whole job only the prefixes that end outside a page pass (after the job header, after the trailer).
TEST(JobStreamDecoder, EveryPrefixOfASoundJobIsACleanPrefix) {
    const std::string packets[] = {Packet(0xF3, "@PJL SET RESOLUTION = 600 \r\n"), Packet(0xF4, ""), Packet(0xF0, ""),
                                   Packet(0xF5, PageSetup() + Image()), Packet(0xF5, Image() + PageEnd()),
                                   Packet(0xF1, "@PJL EOJ\r\n")};
    std::string job;
    // The offsets between packets, with 0 for the empty prefix; boundaries[1] is the end of the
    // job header.
    std::vector<size_t> boundaries{0};
    for (const std::string& packet : packets) {
        job += packet;
        boundaries.push_back(job.size());
    }
    for (size_t length = 0; length <= job.size(); ++length) {
        SCOPED_TRACE(length);
        const DecodeResult result = DecodeJobPrefix(job.substr(0, length));
        EXPECT_TRUE(result.ok) << result.fault << " at " << result.faultOffset;
        const bool between = std::find(boundaries.begin(), boundaries.end(), length) != boundaries.end();
        // Ending between two packets is enough not to be cut, even in the middle of a page whose
        // trailer is still to come.
        EXPECT_EQ(result.cut, !between);
        // Offset 0 is a boundary but is left out here, as an empty file is refused as a whole job.
        const bool outsideAPage = length == boundaries[1] || length == job.size();
        EXPECT_EQ(DecodeJobStream(job.substr(0, length)).ok, outsideAPage);
    }
}

// A prefix is read as strictly as a whole job up to its cut.
TEST(JobStreamDecoder, APrefixIsRefusedForWhatItHolds) {
    const std::string setup = PageSetup();
    const struct {
        const char* name;
        std::string job;
        size_t offset;
        const char* fault;
    } rows[] = {
        {"unknown packet at the cut", Packet(0xF0, "") + std::string("\xF2\0", 2), 8, "unknown packet type"},
        {"reserved byte at the cut", Packet(0xF0, "") + std::string("\xF5\0\x01", 3), 10, "reserved packet bytes not 0"},
        {"unknown opcode in a cut block", Packet(0xF5, setup + std::string("\x99\0\0\0", 4) + std::string(8, '\0')).substr(0, 30), 24,
         "unknown record opcode"},
        {"record open at a whole trailer", Packet(0xF5, setup + setup.substr(0, 8)) + Packet(0xF1, "").substr(0, 4), 24,
         "record runs past the page's command blocks"},
    };
    // The first two rows break off inside a packet header, and the byte that is wrong is already
    // there. The third keeps 30 bytes: 8 of header, 16 of page setup and 6 of the record at 24,
    // enough to show its opcode. The last has 4 of the trailer's 8 header bytes, and its type
    // alone shows that the record open at 24 can no longer go on.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const DecodeResult result = DecodeJobPrefix(row.job);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.faultOffset, row.offset);
        EXPECT_EQ(result.fault, row.fault);
    }
}

// An empty file is no job (the table above), but it is the prefix a job starts as.
TEST(JobStreamDecoder, AnEmptyFileIsAPrefixOfAJob) {
    const DecodeResult result = DecodeJobPrefix("");
    EXPECT_TRUE(result.ok);
    // Length 0 counts as lying between two packets, so nothing was cut.
    EXPECT_FALSE(result.cut);
    EXPECT_EQ(result.packets, 0u);
}

}  // namespace
}  // namespace tavl::decoder
