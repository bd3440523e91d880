// Text an application draws on the sample printer's context prints whole and where it was measured,
// on a Latin and a Japanese machine, printed directly and through an EMF spool file: a character
// beyond the basic plane (a surrogate pair) is measured once, printed once as its glyph (no face of
// the machine has the ones tried, so the face's missing glyph; the printer's own face's default
// character) and never sent as two half-characters, so a right-aligned line keeps its last character; a line longer than the engine's longest string
// (4,096 characters) prints whole, each of its strings where the line's characters before it end.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "machine_print_fixture.h"
#include "platform/gdi/wingdi_printing.h"
#include "platform/windows/owner_draw.h"
#include "support/face_text.h"

namespace tavl::gr::test {
namespace {

const MachineKind kPiecesMachines[] = {{"Latin Windows 10", 1252, 10, 0}, {"Japanese Windows 10", 932, 10, 0}};

bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// The glyphs a job prints as outlines (character records of kind 1): where each glyph's box starts and
// the code the record carries (the glyph's index).
struct PrintedGlyph {
    int x = 0;
    int y = 0;
    char16_t code = 0;
};

class GlyphCollector : public decoder::JobStreamVisitor {
public:
    std::vector<PrintedGlyph> outlines;
    std::u16string characterCodes;  // of the character records of kind 0 (one character each)

private:
    static constexpr uint8_t kOpCharacter = 0x51;
    static constexpr uint8_t kOutline = 1;
    static int I32(std::string_view r, size_t at) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(r[at + i])) << (8 * i);
        return static_cast<int>(value);
    }
    void OnRecordStart(uint64_t, std::string_view head, uint64_t) override {
        if (head.size() < 36 || static_cast<uint8_t>(head[0]) != kOpCharacter) return;
        const auto code = static_cast<char16_t>(static_cast<uint8_t>(head[32]) | static_cast<uint8_t>(head[33]) << 8);
        if (static_cast<uint8_t>(head[2]) == kOutline) outlines.push_back({I32(head, 24), I32(head, 28), code});
        else characterCodes.push_back(code);
    }
};

int Extent(HDC dc, std::u16string_view text) {
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(text.data()), static_cast<int>(text.size()), &size));
    return size.cx;
}

class TextPiecesTest : public MachinePrintTest {
protected:
    GlyphCollector Glyphs() {
        GlyphCollector collector;
        decoder::JobStreamReader reader(collector, decoder::Ending::Whole);
        EXPECT_TRUE(reader.Read(JobBytes()));
        EXPECT_TRUE(reader.Finish());
        return collector;
    }
};

// A line with a character beyond the basic plane, right-aligned by DrawTextW in a face, and where the
// pair ends (the units before it, its two).
struct PairCase {
    const char* name;
    const char16_t* face;
    std::u16string_view line;
    size_t pairAt;
};

const char16_t kGothicLatinName[] = u"MS Gothic";
const PairCase kPairCases[] = {
    {"a name with U+20BB7, in Arial", u"Arial", u"\U00020BB7\u91CE\u5BB6 1,600\u5186", 0},
    {"a name with U+20BB7, in MS Gothic", kGothicLatinName, u"\U00020BB7\u91CE\u5BB6 1,600\u5186", 0},
    {"an emoji, in Arial", u"Arial", u"OK \U0001F600 1,600\u5186", 3},
};

constexpr int kPairEm = 100;
constexpr RECT kPairRect = {300, 400, 3300, 700};

// What the application measured before it drew the case.
struct PairMeasures {
    int line = 0;    // the whole line
    int before = 0;  // the characters before the pair
    int pair = 0;    // the pair alone
    int after = 0;   // the characters after it
    int last = 0;    // the last character
    int memoryPair = 0;  // the pair on a memory context
    int answer = 0;  // DrawTextW's
    int lineHeight = 0;
};

PairMeasures DrawPairCase(HDC dc, const PairCase& c) {
    PairMeasures measures;
    HFONT font = tavl::test::FontInFace(c.face, kPairEm);
    HGDIOBJ old = SelectObject(dc, font);
    measures.line = Extent(dc, c.line);
    measures.before = Extent(dc, c.line.substr(0, c.pairAt));
    measures.pair = Extent(dc, c.line.substr(c.pairAt, 2));
    measures.after = Extent(dc, c.line.substr(c.pairAt + 2));
    measures.last = Extent(dc, c.line.substr(c.line.size() - 1));
    SIZE cell{};
    EXPECT_TRUE(GetTextExtentPoint32W(dc, u"M", 1, &cell));
    measures.lineHeight = cell.cy;
    RECT rect = kPairRect;
    measures.answer = DrawTextW(dc, reinterpret_cast<LPCWSTR>(c.line.data()), static_cast<int>(c.line.size()), &rect,
                                DT_RIGHT | DT_SINGLELINE);
    SelectObject(dc, old);
    DeleteObject(font);

    HDC memory = CreateCompatibleDC(nullptr);
    HFONT memoryFont = tavl::test::FontInFace(c.face, kPairEm);
    HGDIOBJ memoryOld = SelectObject(memory, memoryFont);
    measures.memoryPair = Extent(memory, c.line.substr(c.pairAt, 2));
    SelectObject(memory, memoryOld);
    DeleteObject(memoryFont);
    DeleteDC(memory);
    return measures;
}

TEST_F(TextPiecesTest, ACharacterBeyondTheBasicPlaneIsMeasuredAndPrintedOnce) {
    for (const MachineKind& machine : kPiecesMachines) {
        SCOPED_TRACE(machine.name);
        BecomeMachine(machine);
        for (const bool spooled : {false, true}) {
            SCOPED_TRACE(spooled ? "through an EMF spool file" : "printed directly");
            for (const PairCase& c : kPairCases) {
                SCOPED_TRACE(c.name);
                PairMeasures m;
                ASSERT_TRUE(PrintOnRoute(spooled, u"Pairs", [&](HDC dc) { m = DrawPairCase(dc, c); }));
                // Measured once: one glyph's advance, the same on a memory context, and the line its
                // pieces together.
                EXPECT_GT(m.pair, 0);
                EXPECT_EQ(m.pair, m.memoryPair);
                EXPECT_EQ(m.line, m.before + m.pair + m.after);
                EXPECT_EQ(m.answer, m.lineHeight);

                // The characters as character strings, no half of the pair among them; the pair as one
                // glyph, inside its advance along the line.
                const std::vector<PrintedRun> runs = Runs();
                const GlyphCollector glyphs = Glyphs();
                std::u16string printed;
                for (const PrintedRun& run : runs) printed += run.codes;
                printed += glyphs.characterCodes;
                for (char16_t unit : printed) EXPECT_FALSE(IsSurrogate(unit)) << std::hex << int{unit};
                EXPECT_EQ(printed.size(), c.line.size() - 2);
                const int lineLeft = kPairRect.right - m.line;
                const int pairLeft = lineLeft + m.before;
                ASSERT_EQ(glyphs.outlines.size(), 1u) << "the pair printed once, as its glyph";
                EXPECT_GE(glyphs.outlines[0].x, pairLeft);
                EXPECT_LT(glyphs.outlines[0].x, pairLeft + m.pair);

                // The line right-aligned as measured: the strings after the pair start where its advance
                // ends, and the last character ends at the rectangle's right side.
                ASSERT_FALSE(runs.empty());
                int afterPair = -1;
                for (const PrintedRun& run : runs) {
                    if (run.originX >= pairLeft + m.pair && (afterPair < 0 || run.originX < afterPair)) afterPair = run.originX;
                }
                EXPECT_EQ(afterPair, pairLeft + m.pair);
                const PrintedRun& last = runs.back();
                int lastEnd = last.originX + m.last;
                for (size_t i = 0; i + 1 < last.advances.size(); ++i) lastEnd += last.advances[i];
                EXPECT_EQ(lastEnd, kPairRect.right);
            }
        }
    }
}

// The printer's own face holds no character beyond the basic plane: the pair is its default character
// ("・"), measured and printed once, so the right-aligned line still ends at the rectangle's side.
TEST_F(TextPiecesTest, InThePrintersOwnFaceAPairIsItsDefaultCharacterOnce) {
    const std::u16string_view line = kPairCases[0].line;
    constexpr char16_t kDefaultCharacter = u'\u30FB';
    for (const MachineKind& machine : kPiecesMachines) {
        SCOPED_TRACE(machine.name);
        BecomeMachine(machine);
        for (const bool spooled : {false, true}) {
            SCOPED_TRACE(spooled ? "through an EMF spool file" : "printed directly");
            int pair = 0, defaultWidth = 0, last = 0, whole = 0, rest = 0;
            ASSERT_TRUE(PrintOnRoute(spooled, u"Pairs", [&](HDC dc) {
                HFONT font = tavl::test::FontInFace(u"\u660E\u671D", kPairEm);  // the printer's Mincho
                HGDIOBJ old = SelectObject(dc, font);
                pair = Extent(dc, line.substr(0, 2));
                rest = Extent(dc, line.substr(2));
                whole = Extent(dc, line);
                last = Extent(dc, line.substr(line.size() - 1));
                EXPECT_TRUE(GetCharWidth32W(dc, kDefaultCharacter, kDefaultCharacter, &defaultWidth));
                RECT rect = kPairRect;
                EXPECT_GT(DrawTextW(dc, reinterpret_cast<LPCWSTR>(line.data()), static_cast<int>(line.size()), &rect,
                                    DT_RIGHT | DT_SINGLELINE),
                          0);
                SelectObject(dc, old);
                DeleteObject(font);
            }));
            EXPECT_EQ(pair, defaultWidth);
            EXPECT_EQ(whole, pair + rest);
            const std::vector<PrintedRun> runs = Runs();
            ASSERT_EQ(runs.size(), 1u);
            const PrintedRun& run = runs[0];
            ASSERT_EQ(run.codes.size(), line.size() - 1);
            EXPECT_EQ(run.codes[0], kDefaultCharacter);
            EXPECT_EQ(run.advances[0], pair);
            int end = run.originX + last;
            for (size_t i = 0; i + 1 < run.advances.size(); ++i) end += run.advances[i];
            EXPECT_EQ(run.originX, kPairRect.right - whole);
            EXPECT_EQ(end, kPairRect.right);
        }
    }
}

// A line of 5,000 characters in a face at a small em, drawn by DrawTextW as one line.
std::u16string LongLine() {
    std::u16string line;
    for (int i = 0; line.size() < 5000; ++i) line += u"Line " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u" ";
    line.resize(5000);
    return line;
}

TEST_F(TextPiecesTest, ALineLongerThanTheEnginesLongestStringPrintsWhole) {
    const std::u16string line = LongLine();
    constexpr int kEm = 8;
    for (const MachineKind& machine : kPiecesMachines) {
        SCOPED_TRACE(machine.name);
        BecomeMachine(machine);
        for (const bool spooled : {false, true}) {
            SCOPED_TRACE(spooled ? "through an EMF spool file" : "printed directly");
            int answer = 0;
            int lineHeight = 0;
            std::vector<int> prefixWidths{0};  // of the line's first n characters, n = 0 to its length
            ASSERT_TRUE(PrintOnRoute(spooled, u"Long line", [&](HDC dc) {
                HFONT font = tavl::test::FontInFace(u"Arial", kEm);
                HGDIOBJ old = SelectObject(dc, font);
                for (char16_t character : line) {
                    INT width = 0;
                    EXPECT_TRUE(GetCharWidth32W(dc, character, character, &width));
                    prefixWidths.push_back(prefixWidths.back() + width);
                }
                EXPECT_EQ(Extent(dc, line), prefixWidths.back());
                SIZE cell{};
                EXPECT_TRUE(GetTextExtentPoint32W(dc, u"M", 1, &cell));
                lineHeight = cell.cy;
                RECT rect = {100, 100, 100 + prefixWidths.back() + 10, 100 + 4 * lineHeight};
                answer = DrawTextW(dc, reinterpret_cast<LPCWSTR>(line.c_str()), -1, &rect, DT_SINGLELINE);
                SelectObject(dc, old);
                DeleteObject(font);
            }));
            EXPECT_EQ(answer, lineHeight);
            const std::vector<PrintedRun> runs = Runs();
            ASSERT_GT(runs.size(), 1u);
            std::u16string printed;
            for (const PrintedRun& run : runs) {
                EXPECT_LE(run.codes.size(), 4096u);
                // Each string starts where the line's characters before it end.
                EXPECT_EQ(run.originX, 100 + prefixWidths[printed.size()]) << "string at character " << printed.size();
                EXPECT_EQ(run.originY, 100);
                printed += run.codes;
            }
            EXPECT_EQ(printed, line);
        }
    }
}

}  // namespace
}  // namespace tavl::gr::test
