// An application's DrawTextW on the sample printer's context prints what DT_CALCRECT measures there:
// each line of a paragraph broken between words, a centred, a right-aligned, a bottom line and a
// line with tabs, in an installed face (its Japanese characters from the linked face) and in the
// printer's own face, reach the job as strings placed inside the rectangle as asked, directly and
// through an EMF spool file, and the call answers the height DT_CALCRECT gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "gr2k/printing/text_print_faces.h"
#include "machine_print_fixture.h"
#include "platform/gdi/wingdi_printing.h"
#include "platform/windows/owner_draw.h"
#include "support/face_text.h"

namespace tavl::gr::test {
namespace {

const MachineKind kDrawMachines[] = {
    {"Japanese Windows 10", 932, 10, 0}, {"Latin Windows 10", 1252, 10, 0}, {"Latin Windows 5.1", 1252, 5, 1}};

// A piece of a line as the application expects it printed: the characters, and where they start
// along the line (a tab stop, or the line's start).
struct Piece {
    std::u16string_view text;
    int tabs = 0;  // tab stops before it, of eight average character widths each
};

// A call of DrawTextW and the lines it should print, each a list of pieces (one without tabs).
struct DrawCase {
    const char* name;
    const char16_t* face;
    const char16_t* text;
    UINT format;
    std::vector<std::vector<Piece>> lines;
};

const DrawCase kCases[] = {
    {"paragraph", u"Arial", u"Printed as measured, each line lies inside its rectangle.", DT_WORDBREAK,
     {{{u"Printed as measured,"}}, {{u"each line lies inside"}}, {{u"its rectangle."}}}},
    {"centred title", u"Times New Roman", u"A centred title", DT_CENTER, {{{u"A centred title"}}}},
    {"right-aligned price", u"Arial", u"Price \u4FA1\u683C 1,600", DT_RIGHT, {{{u"Price \u4FA1\u683C 1,600"}}}},
    {"bottom line", u"Courier New", u"At the bottom", DT_SINGLELINE | DT_BOTTOM | DT_CENTER, {{{u"At the bottom"}}}},
    {"columns", u"Arial", u"Name\tCopies\tPaper", DT_EXPANDTABS,
     {{{u"Name", 0}, {u"Copies", 1}, {u"Paper", 2}}}},
    {"printer face", kMincho, u"AAAA BBBB CCCC DDDD", DT_WORDBREAK, {{{u"AAAA BBBB"}}, {{u"CCCC DDDD"}}}},
};

int WidthOn(HDC dc, std::u16string_view text) {
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(text.data()), static_cast<int>(text.size()), &size));
    return size.cx;
}

// What the application measured and drew on the printer's context.
struct Drawn {
    RECT rect{};          // where it asked the text to go
    RECT calculated{};    // DT_CALCRECT's answer
    int calculatedHeight = 0;
    int answer = 0;       // DrawTextW's answer
    int lineHeight = 0;   // GetTextExtentPoint32W's height
    int tabStop = 0;      // eight average character widths
    std::vector<std::vector<int>> pieceWidths;  // by GetTextExtentPoint32W
};

// The width of a line of the case: where its last piece ends.
int LineWidth(const DrawCase& c, const Drawn& drawn, size_t line) {
    return c.lines[line].back().tabs * drawn.tabStop + drawn.pieceWidths[line].back();
}
int WidestLine(const DrawCase& c, const Drawn& drawn) {
    int widest = 0;
    for (size_t line = 0; line < c.lines.size(); ++line) widest = std::max(widest, LineWidth(c, drawn, line));
    return widest;
}

// The rectangle a case is drawn in: as wide as its widest line and a quarter of an em, so that each
// line of a paragraph takes no word of the next; three lines high, and wider for the one-line cases.
RECT RectangleFor(HDC dc, const DrawCase& c, const Drawn& drawn) {
    const int widest = WidestLine(c, drawn);
    // Each piece ends before the next one's tab stop.
    for (size_t line = 0; line < c.lines.size(); ++line) {
        const std::vector<Piece>& pieces = c.lines[line];
        for (size_t at = 0; at + 1 < pieces.size(); ++at) {
            EXPECT_LT(pieces[at].tabs * drawn.tabStop + drawn.pieceWidths[line][at], pieces[at + 1].tabs * drawn.tabStop);
        }
    }
    const bool paragraph = (c.format & DT_WORDBREAK) != 0;
    const int width = paragraph ? widest + kEm / 4 : widest + 6 * kEm;
    if (paragraph) {
        // Each line's next word would pass the rectangle's side.
        for (size_t at = 0; at + 1 < c.lines.size(); ++at) {
            const std::u16string_view next = c.lines[at + 1].front().text;
            std::u16string longer(c.lines[at].front().text);
            longer += u' ';
            longer += next.substr(0, next.find(u' '));
            EXPECT_GT(WidthOn(dc, longer), width) << "line " << at;
        }
    }
    return {300, 400, 300 + width, 400 + 3 * drawn.lineHeight};
}

Drawn DrawCaseOn(HDC dc, const DrawCase& c) {
    Drawn drawn;
    HFONT font = tavl::test::FontInFace(c.face, kEm);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE line{};
    EXPECT_TRUE(GetTextExtentPoint32W(dc, u"M", 1, &line));
    drawn.lineHeight = line.cy;
    TEXTMETRICW metrics{};
    EXPECT_TRUE(GetTextMetricsW(dc, &metrics));
    drawn.tabStop = 8 * metrics.tmAveCharWidth;
    for (const std::vector<Piece>& pieces : c.lines) {
        std::vector<int> widths;
        for (const Piece& piece : pieces) widths.push_back(WidthOn(dc, piece.text));
        drawn.pieceWidths.push_back(widths);
    }
    drawn.rect = RectangleFor(dc, c, drawn);
    drawn.calculated = drawn.rect;
    drawn.calculatedHeight = DrawTextW(dc, c.text, -1, &drawn.calculated, c.format | DT_CALCRECT);
    RECT rect = drawn.rect;
    drawn.answer = DrawTextW(dc, c.text, -1, &rect, c.format);
    SelectObject(dc, old);
    DeleteObject(font);
    return drawn;
}

// The line's pieces against the strings the job prints from first on (a line in an installed face
// may be cut into strings of the faces that have its characters): each piece's characters, its
// first string in the face asked and starting at its place, each string within the line, all inside
// the rectangle. Answers where the line's strings end.
size_t ExpectLinePrinted(const std::vector<PrintedRun>& runs, size_t first, const DrawCase& c, const Drawn& drawn,
                         size_t lineAt, int top) {
    const std::vector<Piece>& pieces = c.lines[lineAt];
    const std::vector<int>& widths = drawn.pieceWidths[lineAt];
    const int lineWidth = LineWidth(c, drawn, lineAt);
    const RECT& r = drawn.rect;
    int left = r.left;
    if (c.format & DT_CENTER) left = r.left + (r.right - r.left - lineWidth) / 2;
    else if (c.format & DT_RIGHT) left = r.right - lineWidth;
    const int lineTop = top + static_cast<int>(lineAt) * drawn.lineHeight;
    EXPECT_LE(lineTop + drawn.lineHeight, r.bottom);
    size_t at = first;
    for (size_t p = 0; p < pieces.size(); ++p) {
        SCOPED_TRACE("piece " + std::to_string(p));
        const int start = left + pieces[p].tabs * drawn.tabStop;
        EXPECT_GE(start, r.left);
        EXPECT_LE(start + widths[p], r.right);
        std::u16string printed;
        const size_t firstOfPiece = at;
        while (printed.size() < pieces[p].text.size()) {
            if (at >= runs.size()) {
                ADD_FAILURE() << "the job ends before the piece";
                return at;
            }
            const PrintedRun& run = runs[at++];
            EXPECT_GE(run.originY, lineTop);
            EXPECT_LT(run.originY, lineTop + drawn.lineHeight);
            EXPECT_GE(run.originY, r.top);
            EXPECT_LT(run.originY, r.bottom);
            printed += run.codes;
        }
        // Its first string in the face asked, its cell's top left where the piece starts (the strings
        // of a linked face follow it on its baseline, as TextOutW's do).
        EXPECT_EQ(runs[firstOfPiece].face, ShiftJis(c.face));
        EXPECT_EQ(runs[firstOfPiece].originX, start);
        EXPECT_EQ(runs[firstOfPiece].originY, lineTop);
        // The Latin characters are carried as written (the Japanese ones in the printer's code).
        EXPECT_EQ(printed.size(), pieces[p].text.size());
        if (printed.size() != pieces[p].text.size()) return at;
        for (size_t i = 0; i < printed.size(); ++i) {
            if (pieces[p].text[i] < 0x80) {
                EXPECT_EQ(printed[i], pieces[p].text[i]) << "character " << i;
            }
        }
    }
    return at;
}

class DrawTextPrintTest : public MachinePrintTest {
protected:
    // The case drawn on a page of a job printed on the route, against what the job prints.
    void ExpectCasePrinted(const DrawCase& c, bool spooled) {
        Drawn drawn;
        ASSERT_TRUE(PrintOnRoute(spooled, u"Formatted text", [&](HDC dc) { drawn = DrawCaseOn(dc, c); }));
        const int lines = static_cast<int>(c.lines.size());
        // DT_CALCRECT: the lines' height, the widest line; drawing answers that height (with
        // DT_BOTTOM, where the text's bottom lies below the rectangle's top).
        EXPECT_EQ(drawn.calculatedHeight, lines * drawn.lineHeight);
        EXPECT_EQ(drawn.calculated.bottom - drawn.calculated.top, lines * drawn.lineHeight);
        EXPECT_EQ(drawn.calculated.right - drawn.calculated.left, WidestLine(c, drawn));
        const bool bottom = (c.format & DT_BOTTOM) != 0;
        const int top = bottom ? drawn.rect.bottom - drawn.lineHeight : drawn.rect.top;
        EXPECT_EQ(drawn.answer, bottom ? drawn.rect.bottom - drawn.rect.top : drawn.calculatedHeight);

        const std::vector<PrintedRun> runs = Runs();
        size_t at = 0;
        for (size_t line = 0; line < c.lines.size(); ++line) {
            SCOPED_TRACE("line " + std::to_string(line));
            at = ExpectLinePrinted(runs, at, c, drawn, line, top);
        }
        EXPECT_EQ(at, runs.size()) << "the job prints more than the lines";
    }
};

TEST_F(DrawTextPrintTest, EachFormatPrintsWhatDtCalcrectMeasures) {
    for (const MachineKind& machine : kDrawMachines) {
        SCOPED_TRACE(machine.name);
        BecomeMachine(machine);
        for (const bool spooled : {false, true}) {
            SCOPED_TRACE(spooled ? "through an EMF spool file" : "printed directly");
            for (const DrawCase& c : kCases) {
                SCOPED_TRACE(c.name);
                ExpectCasePrinted(c, spooled);
            }
        }
    }
}

// DrawTextW of no text answers as Windows does: a count of 0 (of a text or of a null pointer) lays out
// no line, answering 0 and leaving the rectangle; an empty NUL-terminated text is one empty line,
// which DT_CALCRECT measures as an empty rectangle (right = left, bottom = top) with a non-zero
// answer. Nothing of it prints.
struct EmptyCase {
    const char* name;
    const char16_t* text;
    int count;
    UINT format;
    bool answersLine;   // a non-zero answer (one line's height); else 0
    bool emptiesRect;   // right = left, bottom = top; else the rectangle as it was
};
const EmptyCase kEmptyCases[] = {
    {"a count of 0, measured", u"Text", 0, DT_CALCRECT, false, false},
    {"a null text, measured", nullptr, 0, DT_CALCRECT, false, false},
    {"an empty terminated text, measured", u"", -1, DT_CALCRECT, true, true},
    {"a count of 0, drawn", u"Text", 0, DT_LEFT, false, false},
    {"an empty terminated text, drawn", u"", -1, DT_LEFT, true, false},
};

void ExpectEmptyAnswers(HDC dc) {
    HFONT font = tavl::test::FontInFace(u"Arial", 50);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE cell{};
    EXPECT_TRUE(GetTextExtentPoint32W(dc, u"M", 1, &cell));
    for (const EmptyCase& c : kEmptyCases) {
        SCOPED_TRACE(c.name);
        constexpr RECT kAsked = {10, 10, 400, 300};
        RECT rect = kAsked;
        const int answer = DrawTextW(dc, reinterpret_cast<LPCWSTR>(c.text), c.count, &rect, c.format);
        EXPECT_EQ(answer, c.answersLine ? cell.cy : 0);
        const RECT expected = c.emptiesRect ? RECT{10, 10, 10, 10} : kAsked;
        EXPECT_EQ(rect.left, expected.left);
        EXPECT_EQ(rect.top, expected.top);
        EXPECT_EQ(rect.right, expected.right);
        EXPECT_EQ(rect.bottom, expected.bottom);
    }
    SelectObject(dc, old);
    DeleteObject(font);
}

TEST_F(DrawTextPrintTest, NoTextAnswersAsWindowsDoes) {
    HDC memory = CreateCompatibleDC(nullptr);
    {
        SCOPED_TRACE("memory context");
        ExpectEmptyAnswers(memory);
    }
    DeleteDC(memory);
    for (const MachineKind& machine : kDrawMachines) {
        SCOPED_TRACE(machine.name);
        BecomeMachine(machine);
        for (const bool spooled : {false, true}) {
            SCOPED_TRACE(spooled ? "through an EMF spool file" : "printed directly");
            ASSERT_TRUE(PrintOnRoute(spooled, u"No text", [&](HDC dc) { ExpectEmptyAnswers(dc); }));
            EXPECT_TRUE(Runs().empty());
        }
    }
}

}  // namespace
}  // namespace tavl::gr::test
