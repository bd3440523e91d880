// Characters a face lacks print from the face Windows links it to: an application's line of Latin
// and Japanese text in a Latin face is measured alike on a memory and a printer context, and prints
// as strings in turn, each in the face that has its characters (the Japanese ones in the machine's
// Japanese Gothic face, with that face's advances), directly and through an EMF spool file; a
// machine without Japanese faces prints the line in its one face, with the face's missing glyph.
#include <gtest/gtest.h>

#include <numeric>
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

constexpr char16_t kLinkedLine[] = u"Price \u4FA1\u683C 100";
constexpr std::u16string_view kLatinBefore = u"Price ", kJapanese = u"\u4FA1\u683C", kLatinAfter = u" 100";
constexpr char16_t kNoFaceHasIt = 0xE000;  // a private-use character: the face's missing glyph everywhere

// A machine, and the face its Latin faces link to (null: none, the line stays in its face).
const struct {
    MachineKind kind;
    const char16_t* linked;
} kLinkedMachines[] = {
    {{"Japanese Windows 10", 932, 10, 0}, kMsGothic},
    {{"Latin Windows 10", 1252, 10, 0}, u"MS Gothic"},
    {{"Latin Windows 5.1", 1252, 5, 1}, nullptr},
};

const char16_t* const kFaces[] = {u"Arial", u"Times New Roman", u"Courier New"};

HFONT MakeLinkedFont(const char16_t* face, BYTE charSet = DEFAULT_CHARSET) { return tavl::test::FontInFace(face, kEm, charSet); }

// What a context measures of a text in the face: the text's extent and each character's width,
// each character's box adding up to its width.
struct LinkedMeasures {
    int line = 0;
    std::vector<INT> widths;
};
LinkedMeasures MeasureLinked(HDC dc, const char16_t* face, std::u16string_view text, BYTE charSet = DEFAULT_CHARSET) {
    LinkedMeasures measures;
    HFONT font = MakeLinkedFont(face, charSet);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(text.data()), static_cast<int>(text.size()), &size));
    measures.line = size.cx;
    for (char16_t character : text) {
        INT width = -1;
        ABC box{};
        EXPECT_TRUE(GetCharWidth32W(dc, character, character, &width));
        EXPECT_TRUE(GetCharABCWidthsW(dc, character, character, &box));
        EXPECT_EQ(box.abcA + static_cast<int>(box.abcB) + box.abcC, width) << "character " << int{character};
        measures.widths.push_back(width);
    }
    SelectObject(dc, old);
    DeleteObject(font);
    return measures;
}

// A string the job should print: its face and where it lies in the line.
struct ExpectedRun {
    std::string face;
    size_t start, count;
};

std::vector<ExpectedRun> ExpectedRuns(const char16_t* face, const char16_t* linked) {
    const size_t whole = std::u16string_view(kLinkedLine).size();
    if (!linked) return {{ShiftJis(face), 0, whole}};
    return {{ShiftJis(face), 0, kLatinBefore.size()},
            {ShiftJis(linked), kLatinBefore.size(), kJapanese.size()},
            {ShiftJis(face), kLatinBefore.size() + kJapanese.size(), kLatinAfter.size()}};
}

// The printed strings of one line against what the printer context measured: each in its face,
// holding its characters, each advancing by its measured width, each starting where the one before
// it ends, the line as wide as measured.
void ExpectLinePrinted(const std::vector<PrintedRun>& runs, size_t first, const std::vector<ExpectedRun>& expected,
                       const LinkedMeasures& measured, const std::vector<INT>& advances) {
    const std::u16string_view line(kLinkedLine);
    ASSERT_GE(runs.size(), first + expected.size());
    const int lineStart = runs[first].originX;
    for (size_t at = 0; at < expected.size(); ++at) {
        SCOPED_TRACE("string " + std::to_string(at));
        const PrintedRun& run = runs[first + at];
        const ExpectedRun& want = expected[at];
        EXPECT_EQ(run.face, want.face);
        ASSERT_EQ(run.codes.size(), want.count);
        // The Latin characters are carried as written (the Japanese ones in the printer's own code).
        for (size_t i = 0; i < want.count; ++i) {
            if (line[want.start + i] < 0x80) {
                EXPECT_EQ(run.codes[i], line[want.start + i]) << "character " << want.start + i;
            }
        }
        const int expectedStart = std::accumulate(advances.begin(), advances.begin() + static_cast<long>(want.start), 0);
        EXPECT_EQ(run.originX - lineStart, expectedStart);
        for (size_t i = 0; i + 1 < want.count; ++i) {
            EXPECT_EQ(run.advances[i], advances[want.start + i]) << "character " << want.start + i;
        }
    }
    EXPECT_EQ(std::accumulate(advances.begin(), advances.end(), 0), measured.line);
}

using LinkedFacesTest = MachinePrintTest;

// Each Latin face's line is measured alike on a memory and a printer context, its Japanese
// characters with the linked face's advances, and prints in runs of the faces that have them.
TEST_F(LinkedFacesTest, CharactersAFaceLacksPrintFromTheLinkedFace) {
    const std::u16string_view line(kLinkedLine);
    for (const auto& machine : kLinkedMachines) {
        SCOPED_TRACE(machine.kind.name);
        BecomeMachine(machine.kind);
        HDC memory = CreateCompatibleDC(nullptr);
        HDC printer = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, VectorOptions());
        ASSERT_NE(printer, nullptr);
        std::vector<LinkedMeasures> measured;
        for (const char16_t* face : kFaces) {
            SCOPED_TRACE(Narrow(face));
            const LinkedMeasures onMemory = MeasureLinked(memory, face, line);
            const LinkedMeasures onPrinter = MeasureLinked(printer, face, line);
            EXPECT_EQ(onMemory.line, onPrinter.line);
            EXPECT_EQ(onMemory.widths, onPrinter.widths);
            EXPECT_EQ(std::accumulate(onPrinter.widths.begin(), onPrinter.widths.end(), 0), onPrinter.line);
            const size_t japanese = kLatinBefore.size();
            if (machine.linked) {
                // The linked face's own advances: a full-width character takes the em.
                const LinkedMeasures inLinked = MeasureLinked(printer, machine.linked, kJapanese, SHIFTJIS_CHARSET);
                EXPECT_EQ(onPrinter.widths[japanese], inLinked.widths[0]);
                EXPECT_EQ(onPrinter.widths[japanese + 1], inLinked.widths[1]);
                EXPECT_EQ(inLinked.widths[0], kEm);
            } else {
                // The face's missing glyph, as for a character no face has.
                const LinkedMeasures missing = MeasureLinked(printer, face, std::u16string_view(&kNoFaceHasIt, 1));
                EXPECT_EQ(onPrinter.widths[japanese], missing.widths[0]);
                EXPECT_NE(onPrinter.widths[japanese], kEm);
            }
            measured.push_back(onPrinter);
        }
        DeleteDC(memory);
        DeleteDC(printer);

        for (const bool spooled : {false, true}) {
            SCOPED_TRACE(spooled ? "through an EMF spool file" : "printed directly");
            ASSERT_TRUE(PrintOnRoute(spooled, u"Prices", [&](HDC dc) {
                int y = 200;
                for (const char16_t* face : kFaces) {
                    tavl::test::WriteInFace(dc, face, kEm, 0, 200, y, line);
                    y += 2 * kEm;
                }
            }));
            const std::vector<PrintedRun> runs = Runs();
            size_t first = 0;
            for (size_t at = 0; at < std::size(kFaces); ++at) {
                SCOPED_TRACE(Narrow(kFaces[at]));
                const std::vector<ExpectedRun> expected = ExpectedRuns(kFaces[at], machine.linked);
                ExpectLinePrinted(runs, first, expected, measured[at], measured[at].widths);
                first += expected.size();
            }
            EXPECT_EQ(runs.size(), first);
        }
    }
}

// The caller's advances place every character, whichever face prints it: each string takes its
// characters' advances and starts where the advances before it end.
TEST_F(LinkedFacesTest, TheCallersAdvancesPlaceEachString) {
    const std::u16string_view line(kLinkedLine);
    const std::vector<INT> advances = {70, 71, 72, 73, 74, 75, 130, 131, 76, 77, 78, 79};
    ASSERT_EQ(advances.size(), line.size());
    const LinkedMeasures asGiven{std::accumulate(advances.begin(), advances.end(), 0), advances};
    for (const auto& machine : kLinkedMachines) {
        SCOPED_TRACE(machine.kind.name);
        BecomeMachine(machine.kind);
        for (const bool spooled : {false, true}) {
            SCOPED_TRACE(spooled ? "through an EMF spool file" : "printed directly");
            ASSERT_TRUE(PrintOnRoute(spooled, u"Prices", [&](HDC dc) {
                HFONT font = MakeLinkedFont(u"Arial");
                HGDIOBJ old = SelectObject(dc, font);
                EXPECT_TRUE(ExtTextOutW(dc, 200, 200, 0, nullptr, kLinkedLine, static_cast<UINT>(line.size()), advances.data()));
                SelectObject(dc, old);
                DeleteObject(font);
            }));
            const std::vector<PrintedRun> runs = Runs();
            const std::vector<ExpectedRun> expected = ExpectedRuns(u"Arial", machine.linked);
            ExpectLinePrinted(runs, 0, expected, asGiven, advances);
            EXPECT_EQ(runs.size(), expected.size());
        }
    }
}

}  // namespace
}  // namespace tavl::gr::test
