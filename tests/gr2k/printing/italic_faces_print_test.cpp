// An italic face with an italic design is measured and printed with that design's advances, as Windows
// measures a face with an italic font file: GetCharWidth32W, GetCharABCWidthsW and
// GetTextExtentPoint32W on a memory context and on the sample printer's context give the italic
// design's advances, and the job places each character by them, on a Latin and a Japanese machine,
// printed directly and through an EMF spool file. A face without an italic design (the Japanese
// faces) keeps its upright advances.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "machine_print_fixture.h"
#include "platform/gdi/wingdi_printing.h"
#include "support/face_text.h"

namespace tavl::gr::test {
namespace {

constexpr char16_t kItalicLine[] = u"AgfjW\u00C9 Hxy";
constexpr int kItalicEm = 200;

const MachineKind kItalicMachines[] = {{"Latin Windows 10", 1252, 10, 0}, {"Japanese Windows 10", 932, 10, 0}};

// A face asked italic and the advance of each character of the line at the em: the italic design's
// (Liberation Serif Italic and Bold Italic, which stand for Times New Roman's), each design advance
// scaled to the em and rounded; the upright design's where the face has no italic design.
struct ItalicRow {
    const char* name;
    const char16_t* face;
    LONG weight;
    std::vector<int> advances;
};

const ItalicRow kRows[] = {
    // Upright, the line measures 144 100 67 56 189 122 50 144 100 100 = 1,072.
    {"Times New Roman italic", u"Times New Roman", FW_NORMAL, {122, 100, 56, 56, 167, 122, 50, 144, 89, 89}},
    // Bold upright: 144 100 67 67 200 133 50 156 100 100 = 1,117.
    {"Times New Roman bold italic", u"Times New Roman", FW_BOLD, {133, 100, 67, 56, 178, 133, 50, 156, 100, 89}},
    {"MS Gothic italic (no italic design)", u"MS Gothic", FW_NORMAL, std::vector<int>(10, kItalicEm / 2)},
};

// What a context measures of the line in the row's italic font.
struct Measured {
    std::vector<INT> widths;
    std::vector<INT> boxes;  // a + b + c of each character's box
    LONG extent = 0;
};

Measured MeasureOn(HDC dc, const ItalicRow& row) {
    Measured measured;
    HFONT font = tavl::test::FontInFace(row.face, kItalicEm, DEFAULT_CHARSET, 0, {row.weight, true});
    HGDIOBJ old = SelectObject(dc, font);
    const std::u16string_view line(kItalicLine);
    for (char16_t character : line) {
        INT width = -1;
        EXPECT_TRUE(GetCharWidth32W(dc, character, character, &width));
        measured.widths.push_back(width);
        ABC box{};
        EXPECT_TRUE(GetCharABCWidthsW(dc, character, character, &box));
        measured.boxes.push_back(box.abcA + static_cast<INT>(box.abcB) + box.abcC);
    }
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32W(dc, kItalicLine, static_cast<int>(line.size()), &size));
    measured.extent = size.cx;
    SelectObject(dc, old);
    DeleteObject(font);
    return measured;
}

using ItalicFacesTest = MachinePrintTest;

TEST_F(ItalicFacesTest, AnItalicDesignIsMeasuredAndPrintedWithItsOwnAdvances) {
    for (const MachineKind& machine : kItalicMachines) {
        SCOPED_TRACE(machine.name);
        BecomeMachine(machine);
        HDC memory = CreateCompatibleDC(nullptr);
        HDC printer = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, VectorOptions());
        ASSERT_NE(printer, nullptr);
        for (const ItalicRow& row : kRows) {
            SCOPED_TRACE(row.name);
            const int total = std::accumulate(row.advances.begin(), row.advances.end(), 0);
            for (HDC dc : {memory, printer}) {
                SCOPED_TRACE(dc == memory ? "memory context" : "printer context");
                const Measured measured = MeasureOn(dc, row);
                EXPECT_EQ(measured.widths, row.advances);
                EXPECT_EQ(measured.boxes, row.advances);
                EXPECT_EQ(measured.extent, total);
            }
        }
        DeleteDC(memory);
        DeleteDC(printer);

        for (const bool spooled : {false, true}) {
            SCOPED_TRACE(spooled ? "through an EMF spool file" : "printed directly");
            ASSERT_TRUE(PrintOnRoute(spooled, u"Italic", [&](HDC dc) {
                int y = 300;
                for (const ItalicRow& row : kRows) {
                    tavl::test::WriteInFace(dc, row.face, kItalicEm, 0, 300, y, kItalicLine, {row.weight, true});
                    y += 2 * kItalicEm;
                }
            }));
            const std::vector<PrintedRun> runs = Runs();
            ASSERT_EQ(runs.size(), std::size(kRows));
            for (size_t at = 0; at < runs.size(); ++at) {
                SCOPED_TRACE(kRows[at].name);
                const PrintedRun& run = runs[at];
                EXPECT_EQ(run.codes.size(), std::u16string_view(kItalicLine).size());
                // Each character placed by its italic advance after the one before; the last one's
                // advance is 0, as the job's last advance always is.
                std::vector<int> expected(kRows[at].advances.begin(), kRows[at].advances.end() - 1);
                expected.push_back(0);
                EXPECT_EQ(run.advances, expected);
            }
        }
    }
}

}  // namespace
}  // namespace tavl::gr::test
