// DrvTextOut in vector mode through the engine's fonts and strings: the font record and its text
// cache, character runs, positioned characters, outlines, glyph bitmaps with the downloaded-glyph
// table, and the multibyte encoder of names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "command_records.h"
#include "gr2k/drawing/drawing_fixture.h"
#include "gr2k/records/command_record_layout.h"
#include "gr2k/renderer_needs.h"
#include "gr2k/text/glyph_table.h"
#include "gr2k/text/multibyte_text.h"
#include "platform/base/kernel32.h"
#include "platform/machine/machine_control.h"

namespace tavl::gr::test {
namespace {

// The bytes include the opcode, so the offsets used in the tests count from the opcode byte.
struct Record {
    uint8_t opcode;
    std::string bytes;
};

// The records in the bytes, split by the job decoder's measure.
std::vector<Record> Records(const std::string& bytes) {
    std::vector<Record> records;
    for (size_t at = 0; at < bytes.size();) {
        const decoder::RecordSize size = decoder::MeasureRecord(std::string_view(bytes).substr(at));
        // A size of 0 would loop forever and one beyond the rest would read too far. The failure
        // is recorded without a return, and the records before the bad one are still handed back.
        if (size.fault || size.bytes == 0 || size.bytes > bytes.size() - at) {
            ADD_FAILURE() << "malformed record at " << at << ": " << (size.fault ? size.fault : "size");
            break;
        }
        records.push_back({static_cast<uint8_t>(bytes[at]), bytes.substr(at, size.bytes)});
        at += size.bytes;
    }
    return records;
}

size_t CountOf(const std::vector<Record>& records, uint8_t opcode) {
    size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const Record& r : records) n += r.opcode == opcode;
    return n;
}

// Fields may lie at odd offsets, so the value is copied out. The caller must make sure the record
// reaches to offset + sizeof(T).
template <typename T>
T At(const std::string& bytes, size_t offset) {
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// The printer's own faces have Japanese names, which reach the printer in Shift-JIS whatever the
// machine's ANSI code page: every test runs on a Western machine (1252) and a Japanese one (932).
class TextOutTest : public DrawingTest, public testing::WithParamInterface<UINT> {
protected:
    // The base comes first because it prepares record_. The process's code page is saved before
    // the parameter replaces it.
    void SetUp() override {
        DrawingTest::SetUp();
        record_->osVersion.dwMajorVersion = 6;
        codePage_ = GetACP();
        machine::SetAnsiCodePage(GetParam());
    }
    // Strings go before the fonts they were made with, and the glyph table is emptied before the
    // base ends its part. The code page is put back so that later tests don't inherit it.
    void TearDown() override {
        for (STROBJ* s : strings_) engine::DeleteTextString(s);
        for (FONTOBJ* f : fonts_) engine::DeleteTextFont(f);
        ClearDownloadedGlyphs(record_.get());
        machine::SetAnsiCodePage(codePage_);
        DrawingTest::TearDown();
    }
    // The angle is in tenths of a degree, so 900 is a quarter turn. The fixture owns the font and
    // deletes it in TearDown, so a test must not.
    FONTOBJ* Font(const std::u16string& name, int tenths = 0) {
        FONTOBJ* font = engine::CreateTextFont({name, 50, tenths, false, false});
        EXPECT_NE(font, nullptr);
        fonts_.push_back(font);
        return font;
    }
    // The fixture owns the string as well. The font must be the one that the string is later drawn
    // with.
    STROBJ* String(FONTOBJ* font, const std::u16string& text, POINTL at = {100, 200}) {
        STROBJ* s = engine::CreateTextString(font, text, at);
        EXPECT_NE(s, nullptr);
        strings_.push_back(s);
        return s;
    }
    // A null foreground is replaced by ink_, so a test of a missing brush has to call DrvTextOut
    // itself.
    BOOL Draw(STROBJ* text, FONTOBJ* font, BRUSHOBJ* foreground = nullptr, RECTL* extra = nullptr) {
        return DrvTextOut(&device_, text, font, nullptr, extra, nullptr, foreground ? foreground : &ink_, nullptr,
                          nullptr, 0x0D0D);
    }
    // Earlier output is dropped first, so the counts belong to this call alone. The record's text
    // cache is kept, so a second call with the same font may send fewer records.
    std::vector<Record> Drawn(STROBJ* text, FONTOBJ* font) {
        Clear();
        EXPECT_TRUE(Draw(text, font));
        return Records(Written());
    }

    BRUSHOBJ ink_{0x000000, nullptr, 0};
    UINT codePage_ = 0;
    std::vector<FONTOBJ*> fonts_;
    std::vector<STROBJ*> strings_;
};

TEST_P(TextOutTest, APrinterFontOnOneBaselineIsOneRunWithOneAdvancePerCharacter) {
    FONTOBJ* font = Font(u"明朝");
    STROBJ* text = String(font, u"日本語");
    const auto records = Drawn(text, font);
    ASSERT_EQ(CountOf(records, kOpFontSelect), 1u);
    ASSERT_EQ(CountOf(records, kOpGlyphString), 1u);
    for (const Record& r : records) {
        if (r.opcode == kOpFontSelect) {
            EXPECT_EQ(r.bytes.substr(24, 4), "\x96\xBE\x92\xA9");  // the face name in Shift-JIS
            EXPECT_EQ(At<uint16_t>(r.bytes, 8), 0);                  // angle
        }
        if (r.opcode != kOpGlyphString) continue;
        EXPECT_EQ(At<uint16_t>(r.bytes, 32), 3);  // characters
        ULONG count = 0;
        GLYPHPOS* positions = nullptr;
        STROBJ_vEnumStart(text);
        STROBJ_bEnum(text, &count, &positions);
        const std::string lists = r.bytes.substr(36);
        // From offset 36 come three 16-bit advances and then three codes. The advances take 0 to
        // 5, so the first code is at 6. An advance is the distance from one character to the next,
        // and the last has no next.
        EXPECT_EQ(At<uint16_t>(lists, 0), positions[1].ptl.x - positions[0].ptl.x);
        EXPECT_EQ(At<uint16_t>(lists, 4), 0);      // the last advance
        EXPECT_EQ(At<uint16_t>(lists, 6), 0x65E5);  // then the codes
    }
    // The same font again: no font record, only the run.
    const auto again = Drawn(text, font);
    EXPECT_EQ(CountOf(again, kOpFontSelect), 0u);
    EXPECT_EQ(CountOf(again, kOpGlyphString), 1u);
    // A new page sends it again.
    record_->textCacheValid = 0;
    EXPECT_EQ(CountOf(Drawn(text, font), kOpFontSelect), 1u);
}

// Off the horizontal the characters can't share one baseline run, so three characters give three
// records and no string.
TEST_P(TextOutTest, RotatedTextIsOneCharacterRecordPerCharacter) {
    FONTOBJ* font = Font(u"明朝", 900);
    const auto records = Drawn(String(font, u"日本語"), font);
    EXPECT_EQ(CountOf(records, kOpGlyphString), 0u);
    ASSERT_EQ(CountOf(records, 0x51), 3u);
    for (const Record& r : records) {
        if (r.opcode == kOpFontSelect) {
            // The record holds whole degrees: 900 tenths become 90.
            EXPECT_EQ(At<uint16_t>(r.bytes, 8), 90);
        }
    }
}

TEST_P(TextOutTest, OutlineRulesOfTheFontNames) {
    struct Case {
        std::u16string name;
        uint32_t fontOption;
        DWORD major;
        bool outlines;
    };
    // Most names appear twice with one condition changed: EUDC turns on the font option, 1Gothic
    // on the system version. The others show a name that needs neither.
    const Case cases[] = {
        {u"EUDC", 1, 6, true},      {u"EUDC", 0, 6, false},    {u"1Gothic", 0, 6, true},
        {u"1Gothic", 0, 5, false},  {u"font.tmp", 0, 6, true}, {u"ＤＦＧ平成", 0, 5, true},
        {u"外字", 1, 5, true},      {u"外字", 0, 5, false},
    };
    for (const Case& c : cases) {
        // Units are cut to bytes here, so names that aren't ASCII come out garbled in the trace.
        // They are not used for the check.
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        record_->fontOptionFlag = c.fontOption;
        record_->osVersion.dwMajorVersion = c.major;
        // Makes each case start without a remembered font, so its outcome doesn't hang on the case
        // before.
        record_->textCacheValid = 0;
        FONTOBJ* font = Font(c.name);
        const auto records = Drawn(String(font, u"Ab"), font);
        // Two characters give two outline records, or else one string holding both.
        EXPECT_EQ(CountOf(records, 0x51), c.outlines ? 2u : 0u);
        EXPECT_EQ(CountOf(records, kOpGlyphString), c.outlines ? 0u : 1u);
    }
}

TEST_P(TextOutTest, EudcFontsNameTheirFontIdAndSendTheirRecordEveryCall) {
    record_->fontOptionFlag = 1;
    FONTOBJ* font = Font(u"EUDC");
    STROBJ* text = String(font, u"A");
    char expected[32];
    // The name is made unique by the font's iUniq in hexadecimal, so two such fonts don't share a
    // name in the output.
    std::snprintf(expected, sizeof expected, "EUDC_%x", font->iUniq);
    for (int call = 0; call < 2; ++call) {
        const auto records = Drawn(text, font);
        // The second call sends the font record too, although an ordinary font would be found in
        // the text cache.
        ASSERT_EQ(CountOf(records, kOpFontSelect), 1u) << call;
        for (const Record& r : records) {
            if (r.opcode == kOpFontSelect) {
                EXPECT_EQ(std::string(r.bytes.data() + 24), expected);
            }
            if (r.opcode == 0x51) {
                EXPECT_EQ(At<uint8_t>(r.bytes, 2), 1);  // glyph data
            }
        }
    }
}

TEST_P(TextOutTest, LongNamesKeepTheFontIdInsideTheirField) {
    record_->fontOptionFlag = 1;
    // 128 double-byte characters fill 256 of the 260 bytes; the private-use text asks for the id.
    FONTOBJ* font = Font(std::u16string(128, u'漢'));
    const auto records = Drawn(String(font, u"\uE000"), font);
    ASSERT_EQ(CountOf(records, kOpFontSelect), 1u);
    for (const Record& r : records) {
        if (r.opcode != kOpFontSelect) continue;
        // The record carries the name up to its first zero 16-bit unit: 256 bytes, "_", two digits.
        const std::string face = r.bytes.substr(24);
        // 256 name bytes, the underscore and at least one digit must have survived.
        ASSERT_GE(face.size(), 258u);
        EXPECT_EQ(face[256], '_');
        // The name's zero is at 259 at the latest, the last of the 260 bytes. If there were none,
        // find would return npos and fail here as well.
        EXPECT_LE(face.find('\0', 256), 259u);
    }
}

TEST_P(TextOutTest, FailuresEndTheHook) {
    FONTOBJ* font = Font(u"明朝");
    STROBJ* text = String(font, u"AB");
    SetLastError(0);
    // Called directly because Draw would put its own brush in place of the null one.
    EXPECT_FALSE(DrvTextOut(&device_, text, font, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0x0D0D));
    EXPECT_FALSE(DrvTextOut(&device_, text, nullptr, nullptr, nullptr, nullptr, &ink_, nullptr, nullptr, 0x0D0D));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // A text record that cannot be written fails the hook.
    ASSERT_TRUE(Draw(text, font));
    // The draw before this one succeeded with the same font and string, so the failure below comes
    // from the refused reservation.
    FailReservations();
    EXPECT_FALSE(Draw(text, font));
    RestoreReservations();
    record_->fontOption18 = 1;
    EXPECT_TRUE(Draw(text, font));
}

TEST_P(TextOutTest, UnderlinesAreRectangles) {
    FONTOBJ* font = Font(u"明朝");
    // The second rectangle has equal left and right edges, so it is empty and ends the list. The
    // third has an area but lies behind the end and must not be drawn.
    RECTL extra[3] = {{100, 210, 200, 213}, {100, 190, 100, 192}, {1, 2, 3, 4}};
    Clear();
    ASSERT_TRUE(Draw(String(font, u"A"), font, nullptr, extra));
    EXPECT_EQ(CountOf(Records(Written()), kOpRectangle), 1u);  // up to the first empty one
}

// The same setting with textAsBitmap on. It is a suite of its own: the tests of TextOutTest aren't
// repeated for it, and it needs its own instantiation.
class BitmapTextTest : public TextOutTest {
protected:
    void SetUp() override {
        TextOutTest::SetUp();
        record_->textAsBitmap = 1;
    }
};

TEST_P(BitmapTextTest, GlyphsGoOncePerPageAndStringsReferToThem) {
    FONTOBJ* font = Font(u"Arial");
    STROBJ* text = String(font, u"abca");
    auto records = Drawn(text, font);
    EXPECT_EQ(CountOf(records, kOpFontDefinition), 1u);
    // Four characters but three different glyphs: the second a is already on the page.
    EXPECT_EQ(CountOf(records, kOpGlyphBitmap), 3u);
    EXPECT_EQ(CountOf(records, kOpGlyphMetrics), 1u);
    records = Drawn(text, font);
    EXPECT_EQ(CountOf(records, kOpGlyphBitmap), 0u);
    EXPECT_EQ(CountOf(records, kOpGlyphMetrics), 1u);
    for (const Record& r : records) {
        if (r.opcode != kOpGlyphMetrics) continue;
        // The string still lists all four positions.
        EXPECT_EQ(At<uint16_t>(r.bytes, 32), 4);
        EXPECT_EQ(At<int16_t>(r.bytes, 36), 0);  // the first entry: no step
        // An entry takes 6 bytes, with the step at 0 and the code at 4. The first starts at 36, so
        // its code is at 40 and the second entry's step is at 42.
        EXPECT_EQ(At<uint16_t>(r.bytes, 36 + 4), u'a');
        EXPECT_GT(At<int16_t>(r.bytes, 42), 10);  // the step to b
    }
    // The page is sent: the next generation downloads again.
    const uint16_t generation = record_->glyphGeneration;
    ClearDownloadedGlyphs(record_.get());
    // Raising the generation is what makes the glyphs sent so far count as missing, so all three
    // go again below.
    EXPECT_EQ(record_->glyphGeneration, generation + 1);
    EXPECT_EQ(CountOf(Drawn(text, font), kOpGlyphBitmap), 3u);
}

// The bitmap setting doesn't apply to the printer's own faces: their text still goes as codes.
TEST_P(BitmapTextTest, PrinterFacesGoAsCharacters) {
    FONTOBJ* font = Font(u"明朝");
    const auto records = Drawn(String(font, u"日本"), font);
    EXPECT_EQ(CountOf(records, kOpFontSelect), 1u);
    EXPECT_EQ(CountOf(records, kOpGlyphString), 1u);
    EXPECT_EQ(CountOf(records, kOpGlyphBitmap), 0u);
}

TEST_P(BitmapTextTest, RotatedGlyphsCarryTheirBitmapTheFirstTimeOnly) {
    FONTOBJ* font = Font(u"Arial", 900);
    const auto records = Drawn(String(font, u"aba"), font);
    ASSERT_EQ(CountOf(records, kOpGlyphDownload), 3u);
    std::vector<uint32_t> dataLengths;
    for (const Record& r : records) {
        if (r.opcode == kOpGlyphDownload) dataLengths.push_back(At<uint32_t>(r.bytes, 52));
    }
    // The first a and the b carry data. The third record repeats a, so its data length is 0 and it
    // refers to the glyph sent before.
    EXPECT_GT(dataLengths[0], 0u);
    EXPECT_GT(dataLengths[1], 0u);
    EXPECT_EQ(dataLengths[2], 0u);
}

TEST_P(BitmapTextTest, EudcGlyphsAreDrawnOnceAndNeverKept) {
    FONTOBJ* font = Font(u"EUDC");
    STROBJ* text = String(font, u"aa");
    for (int call = 0; call < 2; ++call) {
        const auto records = Drawn(text, font);
        // Both the repeated a and the second call send the bitmap again, so nothing of such a font
        // may be entered in the table of downloaded glyphs.
        EXPECT_EQ(CountOf(records, kOpGlyphDraw), 2u);
        EXPECT_EQ(CountOf(records, kOpGlyphDownload), 0u);
    }
}

TEST_P(BitmapTextTest, GlyphStepsBeyond16BitsAreSentGlyphByGlyph) {
    FONTOBJ* font = Font(u"Arial");
    STROBJ* text = String(font, u"ab", {10, 100});
    // The step is stored as a signed 16-bit number, which ends at 32767. Moving b by 40000 in the
    // engine's own position array goes beyond it.
    text->pgp[1].ptl.x = 10 + 40000;
    const auto records = Drawn(text, font);
    EXPECT_EQ(CountOf(records, kOpGlyphMetrics), 0u);
    // The bitmaps are sent before the string is found not to fit, so the single records need no
    // data of their own.
    EXPECT_EQ(CountOf(records, kOpGlyphBitmap), 2u);
    EXPECT_EQ(CountOf(records, kOpGlyphDownload), 2u);  // references to the glyphs just kept
}

// A parameterized suite runs only for the values given here, which reach SetUp through GetParam.
INSTANTIATE_TEST_SUITE_P(CodePages, TextOutTest, testing::Values(1252u, 932u));
INSTANTIATE_TEST_SUITE_P(CodePages, BitmapTextTest, testing::Values(1252u, 932u));

TEST(GlyphTable, KeysOfOneBucketStayFindableAndGenerationsNeverMatch) {
    tavl::test::BareRecord record;
    const size_t bucket = GlyphHash(1, 0, 0x41);
    // Swapping the first and last key parts gives the same hash, which makes a sure collision for
    // the entries below.
    EXPECT_EQ(bucket, GlyphHash(0x41, 0, 1));
    ASSERT_NE(AddDownloadedGlyph(record.get(), bucket, 1, 0, 0x41, 2), nullptr);
    ASSERT_NE(AddDownloadedGlyph(record.get(), bucket, 0x41, 0, 1, 2), nullptr);
    EXPECT_TRUE(IsGlyphDownloaded(record.get(), bucket, 1, 0, 0x41, 2));
    EXPECT_TRUE(IsGlyphDownloaded(record.get(), bucket, 0x41, 0, 1, 2));
    // A lookup compares the whole key and the generation: the first miss differs in the
    // generation, the next in the middle part.
    EXPECT_FALSE(IsGlyphDownloaded(record.get(), bucket, 1, 0, 0x41, 3));
    EXPECT_FALSE(IsGlyphDownloaded(record.get(), bucket, 1, 1, 0x41, 2));
    // 1024 is one past the last bucket. The lookup answers no and the add answers null, without
    // touching the table.
    EXPECT_FALSE(IsGlyphDownloaded(record.get(), 1024, 1, 0, 0x41, 2));
    EXPECT_EQ(AddDownloadedGlyph(record.get(), 1024, 1, 0, 0x41, 2), nullptr);
    ClearDownloadedGlyphs(record.get());
    EXPECT_FALSE(IsGlyphDownloaded(record.get(), bucket, 1, 0, 0x41, 2));
    EXPECT_EQ(record->glyphGeneration, 1);
}

// The code table's single bytes, everything else in Shift-JIS (the printer's character set), the
// same bytes on a Western and a Japanese machine; what Shift-JIS lacks becomes '?'.
TEST(MultiByteText, CodeTableLeadBytesAndShiftJisOnEveryMachine) {
    // Saved and restored by hand, as no fixture does it here. The loop uses EXPECT, so a failed
    // case doesn't skip the restoring.
    const UINT codePage = GetACP();
    struct Case {
        std::u16string text;
        std::string bytes;
    };
    const Case cases[] = {
        {u"A", "A"},
        {u"\u0080", "\x80"},
        {u"\u2122", "?"},                 // a row whose byte 0x99 leads a double byte: Shift-JIS has none
        {u"\u2026", "\x81\x63"},          // likewise: the Shift-JIS ellipsis
        {u"明朝", "\x96\xBE\x92\xA9"},
        {u"@明朝", "@\x96\xBE\x92\xA9"},
        {u"\uFF7A\uFF9E", "\xBA\xDE"},    // half-width katakana are single bytes
        {u"caf\u00E9 \u00BF", "caf? ?"},
    };
    for (const UINT machineCodePage : {1252u, 932u}) {
        machine::SetAnsiCodePage(machineCodePage);
        for (const Case& c : cases) {
            SCOPED_TRACE(machineCodePage);
            SCOPED_TRACE(c.bytes);
            char out[16] = {};
            // The length goes in as bytes, two for each unit. What comes back is the number of
            // bytes written, and the comparison relies on that, not on a terminator.
            const int n = UnicodeToMultiByte(out, reinterpret_cast<const WCHAR*>(c.text.data()),
                                             static_cast<DWORD>(2 * c.text.size()), kShiftJisMode);
            EXPECT_EQ(std::string(out, static_cast<size_t>(n)), c.bytes);
        }
    }
    machine::SetAnsiCodePage(codePage);
    EXPECT_EQ(CodeTableByte(0x2122), 0x99);
    // -1 means that the table has no single byte for the character. The neighbour 0x2122 has one.
    EXPECT_EQ(CodeTableByte(0x2123), -1);
    // These are edges of the lead-byte ranges: 0x81 begins the first and 0xFC ends the second,
    // while 0x80 and 0xA0 lie just outside the first.
    EXPECT_TRUE(IsShiftJisLeadByte(0x81));
    EXPECT_FALSE(IsShiftJisLeadByte(0x80));
    EXPECT_TRUE(IsShiftJisLeadByte(0xFC));
    EXPECT_FALSE(IsShiftJisLeadByte(0xA0));
    EXPECT_EQ(WideLength(reinterpret_cast<const WCHAR*>(u"abc")), 3u);
}

}  // namespace
}  // namespace tavl::gr::test
