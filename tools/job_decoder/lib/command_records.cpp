// Opcode table of the command records: size rule and field printer of each record.
#include "command_records.h"

#include <algorithm>
#include <cstdio>

#include "image_record.h"
#include "shown_text.h"

namespace tavl::decoder {
namespace {

// Measures binary command records and turns each into one line of text. A constant table ties an
// opcode to a size rule, a least size and a printing function. The stream reader first asks how
// many bytes the size field needs, then has the record measured and its content checked. After
// that a RecordDescriber takes Start with the record's head, Add for the following bytes in order,
// and Finish for the line. Fields are read through bounds-checked readers that give 0 past the
// end, so the printing functions can name fixed offsets without testing the length first.
uint32_t U8(std::string_view b, size_t at) { return ReadU8(b, at); }
uint32_t U16(std::string_view b, size_t at) { return ReadU16(b, at); }
uint32_t U32(std::string_view b, size_t at) { return ReadU32(b, at); }
int32_t I32(std::string_view b, size_t at) { return ReadI32(b, at); }
uint32_t U24(std::string_view b, size_t at) { return ReadU24(b, at); }

template <typename... Args>
std::string Format(const char* format, Args... args) {
    // Longer output is cut to 511 characters and a terminator, so text of open length, such as a
    // face name or a code list, is appended outside Format.
    char line[512];
    std::snprintf(line, sizeof line, format, args...);
    return line;
}

std::string Rect(std::string_view b, size_t at) {
    return Format("(%d,%d)-(%d,%d)", I32(b, at), I32(b, at + 4), I32(b, at + 8), I32(b, at + 12));
}

// How a record's size is found.
enum class SizeRule {
    Fixed,          // always minBytes
    ByteAt1,        // u8 at 1
    U32At4,         // u32 at 4
    U16At14,        // u16 at 14
    BrushData,      // (u16 data length at 4 + 9) rounded down to 4
};

using Describe = std::string (*)(std::string_view);

struct RecordKind {
    uint8_t opcode;
    const char* name;
    SizeRule rule;
    // Lower bound for a size read from the record, and the size itself under SizeRule::Fixed.
    size_t minBytes;
    // Given the record's head, which can be shorter than the whole record.
    Describe describe;
};

std::string DescribeRectangle(std::string_view r) {
    std::string text = Format("kind %u %s", U8(r, 2), Rect(r, 8).c_str());
    // The second rectangle takes bytes 24 to 39, so it is shown only when all 16 are there;
    // otherwise the readers would print made-up zeros.
    if (r.size() >= 40) text += " second " + Rect(r, 24);
    return text;
}
// The image header's fields; the rows are summarised as they come (RecordDescriber).
std::string DescribeImage(std::string_view r) {
    ImageGeometry image;
    // The result can be ignored on the stream reader's path: RecordContentFault has already
    // refused a geometry that overflows before the record is described.
    ReadImageGeometry(r, image);
    const ImageLayout layout = image.layout;
    return Format("flags 0x%02X format 0x%02X (%u bits, %s) mode 0x%02X to %s, source %u x %u at (%d,%d)", U8(r, 1),
                  U8(r, 2), layout.bitsPerPixel,
                  layout.paletteBytes ? Format("%u palette entries", layout.paletteBytes / 3).c_str() : "no palette",
                  U8(r, 3), Rect(r, 8).c_str(), image.width, image.rows, I32(r, 24), I32(r, 28)) +
           Format(", rows of %llu bytes", static_cast<unsigned long long>(image.rowLength));
}
// The path header; the points are counted as they come (RecordDescriber).
std::string DescribePath(std::string_view r) {
    static const char* const kKinds[] = {"stroke", "fill (alternate)", "fill (winding)", "stroke and fill (alternate)",
                                         "stroke and fill (winding)", "clip region"};
    // Three bits can hold 0 to 7 but only 0 to 5 have a name, so the test below keeps 6 and 7 from
    // indexing past kKinds. Byte 0x0A, for example, gives kind 2, "fill (winding)", and closed.
    const uint32_t kind = U8(r, 2) & 0x07;
    std::string text = Format("kind %u %s", kind, kind < 6 ? kKinds[kind] : "unknown");
    if (U8(r, 2) & 0x08) text += ", closed";
    if (U8(r, 2) & 0x10) text += ", several subpaths";
    return text + Format(", bounds %s, work %u", Rect(r, 8).c_str(), U32(r, 24));
}
std::string DescribeColour(std::string_view r) {
    const uint32_t flags = U8(r, 2);
    std::string text = Format("flags 0x%02X colour 0x%06X", flags, U24(r, 4));
    // The optional fields are packed: with flags 0x18 the pattern is at 7 and the background at
    // 10, with 0x10 alone the background moves up to 7.
    size_t at = 7;
    if (flags & 0x08) text += Format(" pattern %u", U24(r, at)), at += 3;
    if (flags & 0x10) text += Format(" background 0x%06X", U24(r, at));
    return text;
}
std::string DescribeRop(std::string_view r) { return Format("0x%02X", U8(r, 1)); }
std::string DescribeByte1(std::string_view r) { return Format("%u", U8(r, 1)); }
std::string DescribeLine(std::string_view r) {
    return Format("width %u dash pattern 0x%08X unit %u", U16(r, 2), U32(r, 4), U8(r, 1));
}
std::string DescribeJoin(std::string_view r) { return Format("join %u miter limit %u/256", U8(r, 1), U32(r, 4)); }
std::string DescribeNothing(std::string_view) { return {}; }
std::string DescribeBrush(std::string_view r) {
    return Format("flags 0x%02X size %u, %u bytes of pattern", U8(r, 1), U8(r, 2), U16(r, 4));
}
std::string DescribeFont(std::string_view r) {
    // The face name is Shift-JIS, as the renderer writes it whatever the machine's code page.
    size_t end = 24;
    while (end < r.size() && r[end]) ++end;
    // The loop stops at a zero byte or at the end of the bytes, so an unterminated name is taken
    // as far as it goes. The test on end also keeps substr from throwing when there are fewer than
    // 24 bytes.
    const std::string name = end > 24 ? tools::ShownText(r.substr(24, end - 24), tools::kJobCodePage) : std::string();
    return Format("bytes 0x%02X 0x%02X 0x%02X flags 0x%04X values %u %u %u %u, %u %u face \"", U8(r, 1), U8(r, 2),
                  U8(r, 3), U16(r, 4), U16(r, 6), U16(r, 8), U16(r, 10), U16(r, 12), U16(r, 20), U16(r, 22)) +
           name + "\"";
}

// Up to 16 u16 values from at, in hexadecimal, with a count of the rest.
std::string Words16(std::string_view r, size_t at, size_t count) {
    constexpr size_t kShown = 16;
    std::string text;
    for (size_t i = 0; i < count && i < kShown; ++i) text += Format(i ? " %04X" : "%04X", U16(r, at + 2 * i));
    if (count > kShown) text += Format(" (+%zu more)", count - kShown);
    return text;
}
std::string DescribeCharacter(std::string_view r) {
    std::string text = Format("kind %u cell %s origin (%d,%d) code 0x%04X", U8(r, 2), Rect(r, 8).c_str(), I32(r, 24),
                              I32(r, 28), U16(r, 32));
    if (U8(r, 2) == 1) text += Format(", up to %zu bytes of glyph data", r.size() - 36);
    return text;
}
// The glyph list has one entry per character when flag 0x80 is set, else one; the codes follow.
std::string DescribeString(std::string_view r) {
    const size_t count = U16(r, 32);
    // The mask binds tighter than the conditional, so this tests the flag and then picks count or
    // 1.
    const size_t glyphs = U8(r, 2) & 0x80 ? count : 1;
    std::string text = Format("flags 0x%02X box %s origin (%d,%d), %zu characters", U8(r, 2), Rect(r, 8).c_str(),
                              I32(r, 24), I32(r, 28), count);
    // Checked before listing, since the readers would show missing entries as 0000. Five
    // characters need 36 + 2 * (5 + 5) = 56 bytes with flag 0x80 and 36 + 2 * (1 + 5) = 48 without
    // it.
    if (36 + 2 * (glyphs + count) > r.size()) return text + ", lists past the record";
    return text + ", glyphs " + Words16(r, 36, glyphs) + ", codes " + Words16(r, 36 + 2 * glyphs, count);
}
std::string DescribeDownload(std::string_view r) {
    return Format("flags 0x%02X box %s origin (%d,%d) values %d %d %d %d code 0x%04X kind %u, %u bytes of glyph data at %u",
                  U8(r, 2), Rect(r, 8).c_str(), I32(r, 24), I32(r, 28), I32(r, 36), I32(r, 40), I32(r, 44), I32(r, 48),
                  U16(r, 60), U8(r, 62), U32(r, 52), U32(r, 32));
}
std::string DescribeGlyphBitmap(std::string_view r) {
    return Format("flags 0x%02X code 0x%04X values %u %u kind %u, %u bytes of bitmap", U8(r, 2), U16(r, 24), U32(r, 12),
                  U32(r, 16), U8(r, 26), U32(r, 8));
}
std::string DescribeMetrics(std::string_view r) {
    return Format("flags 0x%02X box %s values %u %u, %u entries", U8(r, 2), Rect(r, 8).c_str(), U32(r, 24), U32(r, 28),
                  U16(r, 32));
}
std::string DescribePageSetup(std::string_view r) {
    return Format("page %u x %u dots at %u x %u dpi", U32(r, 4), U32(r, 8), U16(r, 12), U16(r, 14));
}

// Rows stay in strictly rising opcode order. A Fixed row needs a minBytes that is a multiple of 4,
// or MeasureRecord refuses its records. Opcodes 0x20, 0x11 and 0x12 are also tested by value in
// RecordContentFault or RecordDescriber::Start, so a new image or path opcode has to be added
// there too.
constexpr RecordKind kRecordKinds[] = {
    {0x10, "rectangle", SizeRule::U32At4, 24, DescribeRectangle},
    {0x11, "path with curves", SizeRule::U32At4, 28, DescribePath},
    {0x12, "path", SizeRule::U32At4, 28, DescribePath},
    {0x20, "image", SizeRule::U32At4, 56, DescribeImage},
    {0x30, "colour", SizeRule::ByteAt1, 8, DescribeColour},
    {0x31, "raster operation", SizeRule::Fixed, 4, DescribeRop},
    {0x32, "paint mode", SizeRule::Fixed, 4, DescribeByte1},
    {0x33, "line width and dash", SizeRule::Fixed, 8, DescribeLine},
    {0x34, "dash offset", SizeRule::Fixed, 4, DescribeByte1},
    {0x35, "line end cap", SizeRule::Fixed, 4, DescribeByte1},
    {0x36, "line join", SizeRule::Fixed, 8, DescribeJoin},
    {0x37, "clip reset", SizeRule::Fixed, 4, DescribeNothing},
    {0x40, "brush pattern", SizeRule::BrushData, 8, DescribeBrush},
    {0x50, "font selection", SizeRule::U16At14, 28, DescribeFont},
    {0x51, "character", SizeRule::U32At4, 36, DescribeCharacter},
    {0x52, "character string", SizeRule::U32At4, 36, DescribeString},
    {0x53, "glyph download", SizeRule::U32At4, 64, DescribeDownload},
    {0x54, "glyph bitmap", SizeRule::U32At4, 28, DescribeGlyphBitmap},
    {0x55, "glyph metrics", SizeRule::U32At4, 36, DescribeMetrics},
    {0x56, "font definition", SizeRule::U16At14, 36, DescribeFont},
    {0x57, "glyph download", SizeRule::U32At4, 64, DescribeDownload},
    {0x60, "page setup", SizeRule::Fixed, 16, DescribePageSetup},
    {0x61, "page end", SizeRule::Fixed, 4, DescribeNothing},
};

constexpr bool OpcodesSorted() {
    for (size_t i = 1; i < sizeof kRecordKinds / sizeof kRecordKinds[0]; ++i) {
        // Equality fails as well: FindKind returns the first match, so a duplicate opcode would
        // leave its second row unreachable.
        if (kRecordKinds[i - 1].opcode >= kRecordKinds[i].opcode) return false;
    }
    return true;
}
static_assert(OpcodesSorted());

const RecordKind* FindKind(uint8_t opcode) {
    for (const RecordKind& kind : kRecordKinds) {
        if (kind.opcode == opcode) return &kind;
    }
    return nullptr;
}

// The bytes that must be there before the size field can be read.
size_t SizeFieldEnd(SizeRule rule) {
    switch (rule) {
        // The opcode alone is enough here. The result must not be 0, which RecordSizeFieldEnd
        // keeps for unknown opcodes.
        case SizeRule::Fixed: return 1;
        case SizeRule::ByteAt1: return 2;
        case SizeRule::U32At4: return 8;
        case SizeRule::U16At14: return 16;
        case SizeRule::BrushData: return 6;
    }
    return 1;
}

size_t SizeByRule(const RecordKind& kind, std::string_view b) {
    switch (kind.rule) {
        case SizeRule::Fixed: return kind.minBytes;
        case SizeRule::ByteAt1: return U8(b, 1);
        case SizeRule::U32At4: return U32(b, 4);
        case SizeRule::U16At14: return U16(b, 14);
        // Same as 6 header bytes plus the data, rounded up to a multiple of 4: 32 bytes of data
        // give 41, cut to 40, and no data gives 8, which is just minBytes.
        case SizeRule::BrushData: return (U16(b, 4) + 9) & ~size_t{3};
    }
    return 0;
}

}  // namespace

size_t RecordSizeFieldEnd(uint8_t opcode) {
    const RecordKind* kind = FindKind(opcode);
    return kind ? SizeFieldEnd(kind->rule) : 0;
}

RecordSize MeasureRecord(std::string_view start) {
    // Empty input is looked up as opcode 0, which has no row, and so ends as an unknown opcode.
    const RecordKind* kind = FindKind(start.empty() ? 0 : static_cast<uint8_t>(start[0]));
    if (!kind) return {0, "unknown record opcode"};
    const uint64_t size = SizeByRule(*kind, start);
    // Also protects the stream reader: a size that passes is never 0, its mark for "not measured
    // yet", nor less than the bytes already gathered for the size field.
    if (size < kind->minBytes) return {0, "record length below its header"};
    if (size % 4 != 0) return {0, "record length not a multiple of 4"};
    return {size, nullptr};
}

const char* RecordContentFault(std::string_view head, uint64_t) {
    ImageGeometry image;
    // Only images multiply two fields of the record into a byte count, so only they can fail here.
    if (ReadU8(head, 0) == 0x20 && !ReadImageGeometry(head, image)) return "image rows too large to count";
    return nullptr;
}

void RecordDescriber::Start(std::string_view head, uint64_t size) {
    const RecordKind* kind = FindKind(head.empty() ? 0 : static_cast<uint8_t>(head[0]));
    // The size of the whole record, not of head; Finish compares the image's rows with it.
    size_ = size;
    read_ = 0;
    kind_ = Kind::Whole;
    if (!kind) {
        line_ = "unknown record";
        return;
    }
    line_ = Format("%02X %s", kind->opcode, kind->name);
    const std::string fields = kind->describe(head);
    if (!fields.empty()) line_ += ": " + fields;
    if (kind->opcode == 0x20) {
        ImageGeometry image;
        ReadImageGeometry(head, image);
        kind_ = Kind::Image;
        dataStart_ = image.dataStart;
        dataEnd_ = image.dataStart + image.dataBytes;
        zeros_ = ones_ = 0;
        // FNV-1a starts from this 32-bit offset basis, set anew for each image.
        checksum_ = 2166136261u;
    } else if (kind->opcode == 0x11 || kind->opcode == 0x12) {
        kind_ = Kind::Path;
        // A describer is reused from record to record, so the previous path's state must go.
        path_ = PathPointReader();
    }
    // The head may already hold rows or points. This comes last because Add relies on read_ being
    // 0 and on the kind and data range set above.
    Add(head);
}

void RecordDescriber::Add(std::string_view piece) {
    if (kind_ == Kind::Image) AddImageBytes(piece);
    if (kind_ == Kind::Path) {
        // Drops what is left of the header from this piece; a piece wholly inside the header
        // passes nothing on.
        const uint64_t skip = read_ < kPathHeaderBytes ? kPathHeaderBytes - read_ : 0;
        if (skip < piece.size()) path_.Read(piece.substr(static_cast<size_t>(skip)));
    }
    // Moved on only now, as the code above needs the record offset of the piece's first byte.
    read_ += piece.size();
}

// The rows of an image record in short: how many bytes are 0x00 and 0xFF, and a checksum (FNV-1a)
// of all of them.
void RecordDescriber::AddImageBytes(std::string_view bytes) {
    // The part of this piece that lies in the rows; header, palette and trailing bytes fall
    // outside. With rows from 62 and a piece covering 60 to 99, counting starts at index 2. When
    // the two don't overlap, from is not below to and the loop does nothing.
    const uint64_t from = std::max(read_, dataStart_), to = std::min(read_ + bytes.size(), dataEnd_);
    for (uint64_t at = from; at < to; ++at) {
        const auto byte = static_cast<uint8_t>(bytes[static_cast<size_t>(at - read_)]);
        zeros_ += byte == 0x00;
        ones_ += byte == 0xFF;
        // Unsigned arithmetic wraps at 32 bits, as FNV-1a requires.
        checksum_ = (checksum_ ^ byte) * 16777619u;
    }
}

std::string RecordDescriber::Finish() {
    if (kind_ == Kind::Image) {
        // The counts would cover only part of the rows, so the shortfall is printed in their
        // place. This does not refuse the record.
        if (dataEnd_ > size_) {
            return line_ + Format(", record too short for its rows (%llu of %llu bytes)", static_cast<unsigned long long>(size_),
                                  static_cast<unsigned long long>(dataEnd_));
        }
        return line_ + Format(", data %llu bytes: %llu of 0x00, %llu of 0xFF, checksum 0x%08X",
                              static_cast<unsigned long long>(dataEnd_ - dataStart_), static_cast<unsigned long long>(zeros_),
                              static_cast<unsigned long long>(ones_), checksum_);
    }
    if (kind_ == Kind::Path) {
        // A fault in the points takes the place of the counts.
        if (const char* fault = path_.Finish()) return line_ + ", " + fault;
        return line_ + Format(", %llu subpaths, %llu lines, %llu curves", static_cast<unsigned long long>(path_.Subpaths()),
                              static_cast<unsigned long long>(path_.Lines()), static_cast<unsigned long long>(path_.Curves()));
    }
    return line_;
}

std::string DescribeRecord(std::string_view record) {
    RecordDescriber describer;
    // The whole record serves as the head; Start passes it to Add itself, so no further Add is
    // needed.
    describer.Start(record, record.size());
    return describer.Finish();
}

}  // namespace tavl::decoder
