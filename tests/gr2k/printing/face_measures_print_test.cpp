// An application measures text in the face it selected and prints it where it measured it: the
// measuring calls on a memory context and on the sample printer's context give the advances, line
// and pitch of the face the text is realised in, the job places each character by those advances,
// and its font selection names that face, a face the machine has and lists (a vertical one only where
// it has a vertical form of it), on Latin and Japanese machines of each Windows version, printed
// directly and through an EMF spool file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "gr2k/printing/text_print_faces.h"
#include "machine_print_fixture.h"
#include "platform/gdi/wingdi_printing.h"

namespace tavl::gr::test {
namespace {

constexpr char16_t kMeasuredLine[] = u"Hamburgefonstiv iiiWWW 0123 mmm";

// A face an application asks for, and what it gets on the machine.
struct FaceRow {
    const char16_t* asked;
    BYTE charSet;
    BYTE pitchAndFamily;
    const char16_t* realised;  // the face the job names (on this machine, in its language)
    int i, w;                  // the advances of 'i' and 'W' at the em, as Windows measures the face; 0: not pinned
    int average;               // its tmAveCharWidth there; 0: not pinned
    bool fixedPitch;
    BYTE realisedCharSet;
};

struct MachineRows {
    MachineKind kind;
    std::vector<FaceRow> faces;
};

const char16_t kPGothic[] = u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF";
const char16_t kMsMincho[] = u"\uFF2D\uFF33 \u660E\u671D";
const char16_t kMsVerticalMincho[] = u"@\uFF2D\uFF33 \u660E\u671D";

const MachineRows kFaceMachines[] = {
    {{"Latin Windows 10", 1252, 10, 0},
     {
         {u"Arial", DEFAULT_CHARSET, 0, u"Arial", 22, 94, 44, false, ANSI_CHARSET},
         {u"Times New Roman", DEFAULT_CHARSET, 0, u"Times New Roman", 28, 94, 40, false, ANSI_CHARSET},
         {u"Courier New", DEFAULT_CHARSET, 0, u"Courier New", 60, 60, 60, true, ANSI_CHARSET},
         {u"MS Gothic", SHIFTJIS_CHARSET, FIXED_PITCH | FF_MODERN, u"MS Gothic", 50, 50, 50, true, SHIFTJIS_CHARSET},
         {u"MS PGothic", SHIFTJIS_CHARSET, VARIABLE_PITCH | FF_SWISS, u"MS PGothic", 0, 0, 0, false, SHIFTJIS_CHARSET},
         {u"MS Gothic", ANSI_CHARSET, 0, u"MS Gothic", 50, 50, 50, true, ANSI_CHARSET},
         {u"Verdana", DEFAULT_CHARSET, 0, u"Arial", 22, 94, 44, false, ANSI_CHARSET},
         {u"Georgia", ANSI_CHARSET, VARIABLE_PITCH | FF_ROMAN, u"Times New Roman", 28, 94, 40, false, ANSI_CHARSET},
         {u"Lucida Console", ANSI_CHARSET, FIXED_PITCH | FF_MODERN, u"Courier New", 60, 60, 60, true, ANSI_CHARSET},
         // A vertical face: the Japanese faces have one; a face the machine lacks takes the mapper's.
         {u"@MS Gothic", SHIFTJIS_CHARSET, FIXED_PITCH | FF_MODERN, u"@MS Gothic", 50, 50, 50, true, SHIFTJIS_CHARSET},
         {u"@MS Mincho", SHIFTJIS_CHARSET, FIXED_PITCH | FF_MODERN, u"@MS Gothic", 50, 50, 50, true, SHIFTJIS_CHARSET},
         {u"@Arial", DEFAULT_CHARSET, 0, u"Arial", 22, 94, 44, false, ANSI_CHARSET},
     }},
    {{"Latin Windows 6.1", 1252, 6, 1},
     {
         {u"MS Gothic", SHIFTJIS_CHARSET, FIXED_PITCH | FF_MODERN, u"MS Gothic", 50, 50, 50, true, SHIFTJIS_CHARSET},
         {u"MS Mincho", SHIFTJIS_CHARSET, FIXED_PITCH | FF_MODERN, u"MS Mincho", 50, 50, 50, true, SHIFTJIS_CHARSET},
         {u"@MS Mincho", SHIFTJIS_CHARSET, FIXED_PITCH | FF_MODERN, u"@MS Mincho", 50, 50, 50, true, SHIFTJIS_CHARSET},
         {u"Verdana", DEFAULT_CHARSET, 0, u"Arial", 22, 94, 44, false, ANSI_CHARSET},
     }},
    {{"Latin Windows 5.1", 1252, 5, 1},
     {
         // No Japanese face: the mapper takes a face of the machine by the pitch and family asked.
         {u"MS Gothic", DEFAULT_CHARSET, 0, u"Arial", 22, 94, 44, false, ANSI_CHARSET},
         {u"MS Gothic", SHIFTJIS_CHARSET, FIXED_PITCH | FF_MODERN, u"Courier New", 60, 60, 60, true, ANSI_CHARSET},
         {u"MS PGothic", SHIFTJIS_CHARSET, VARIABLE_PITCH | FF_SWISS, u"Arial", 22, 94, 44, false, ANSI_CHARSET},
         {kMsGothic, DEFAULT_CHARSET, 0, u"Arial", 22, 94, 44, false, ANSI_CHARSET},
         {u"Arial", DEFAULT_CHARSET, 0, u"Arial", 22, 94, 44, false, ANSI_CHARSET},
         // Nor a vertical ("@") face: a vertical face asked is realised in a horizontal one.
         {u"@MS Mincho", DEFAULT_CHARSET, 0, u"Arial", 22, 94, 44, false, ANSI_CHARSET},
         {u"@MS Gothic", DEFAULT_CHARSET, 0, u"Arial", 22, 94, 44, false, ANSI_CHARSET},
         {u"@MS Mincho", SHIFTJIS_CHARSET, FIXED_PITCH | FF_MODERN, u"Courier New", 60, 60, 60, true, ANSI_CHARSET},
     }},
    {{"Japanese Windows 10", 932, 10, 0},
     {
         {kMsGothic, SHIFTJIS_CHARSET, FIXED_PITCH | FF_MODERN, kMsGothic, 50, 50, 50, true, SHIFTJIS_CHARSET},
         {u"MS Gothic", DEFAULT_CHARSET, 0, kMsGothic, 50, 50, 50, true, SHIFTJIS_CHARSET},
         {kPGothic, SHIFTJIS_CHARSET, VARIABLE_PITCH | FF_SWISS, kPGothic, 0, 0, 0, false, SHIFTJIS_CHARSET},
         {kMsMincho, SHIFTJIS_CHARSET, FIXED_PITCH | FF_MODERN, kMsMincho, 50, 50, 50, true, SHIFTJIS_CHARSET},
         {u"@MS Mincho", SHIFTJIS_CHARSET, FIXED_PITCH | FF_MODERN, kMsVerticalMincho, 50, 50, 50, true, SHIFTJIS_CHARSET},
         {u"Arial", DEFAULT_CHARSET, 0, u"Arial", 22, 94, 44, false, ANSI_CHARSET},
         {u"Courier New", DEFAULT_CHARSET, 0, u"Courier New", 60, 60, 60, true, ANSI_CHARSET},
         {u"Verdana", SHIFTJIS_CHARSET, 0, kMsGothic, 50, 50, 50, true, SHIFTJIS_CHARSET},
         {u"Verdana", DEFAULT_CHARSET, VARIABLE_PITCH | FF_SWISS, kPGothic, 0, 0, 0, false, SHIFTJIS_CHARSET},
         {u"Georgia", ANSI_CHARSET, VARIABLE_PITCH | FF_ROMAN, u"Times New Roman", 28, 94, 40, false, ANSI_CHARSET},
         // A Latin face does not hold the Shift-JIS character set.
         {u"Arial", SHIFTJIS_CHARSET, VARIABLE_PITCH | FF_SWISS, kPGothic, 0, 0, 0, false, SHIFTJIS_CHARSET},
     }},
};

HFONT MakeFont(const FaceRow& row) {
    LOGFONTW logfont{};
    logfont.lfHeight = -kEm;
    logfont.lfWeight = FW_NORMAL;
    logfont.lfCharSet = row.charSet;
    logfont.lfPitchAndFamily = row.pitchAndFamily;
    std::u16string_view(row.asked).copy(reinterpret_cast<char16_t*>(logfont.lfFaceName), LF_FACESIZE - 1);
    return CreateFontIndirectW(&logfont);
}

// What a context measures of the line in the selected font.
struct Measures {
    SIZE line{};
    std::vector<INT> advances;  // of each character of the line
    TEXTMETRICW metrics{};
    bool operator==(const Measures& other) const {
        return line.cx == other.line.cx && line.cy == other.line.cy && advances == other.advances &&
               metrics.tmHeight == other.metrics.tmHeight && metrics.tmAscent == other.metrics.tmAscent &&
               metrics.tmAveCharWidth == other.metrics.tmAveCharWidth &&
               metrics.tmMaxCharWidth == other.metrics.tmMaxCharWidth &&
               metrics.tmPitchAndFamily == other.metrics.tmPitchAndFamily && metrics.tmCharSet == other.metrics.tmCharSet;
    }
};

Measures Measure(HDC dc, const FaceRow& row) {
    Measures measures;
    HFONT font = MakeFont(row);
    HGDIOBJ old = SelectObject(dc, font);
    const std::u16string_view line(kMeasuredLine);
    EXPECT_TRUE(GetTextExtentPoint32W(dc, kMeasuredLine, static_cast<int>(line.size()), &measures.line));
    for (char16_t character : line) {
        INT width = -1;
        EXPECT_TRUE(GetCharWidth32W(dc, character, character, &width));
        measures.advances.push_back(width);
    }
    EXPECT_TRUE(GetTextMetricsW(dc, &measures.metrics));
    // Each character's box (before its ink, the ink, after it) adds up to its advance.
    for (size_t at = 0; at < line.size(); ++at) {
        ABC box{};
        EXPECT_TRUE(GetCharABCWidthsW(dc, line[at], line[at], &box));
        EXPECT_EQ(box.abcA + static_cast<int>(box.abcB) + box.abcC, measures.advances[at]) << "character " << at;
    }
    SelectObject(dc, old);
    DeleteObject(font);
    return measures;
}

// The face names the machine lists, as the job would carry them.
int ListFace(const LOGFONTW* logfont, const TEXTMETRICW*, DWORD, LPARAM names) {
    reinterpret_cast<std::vector<std::string>*>(names)->push_back(
        ShiftJis(reinterpret_cast<const char16_t*>(logfont->lfFaceName)));
    return 1;
}

std::vector<std::string> ListedFaces(HDC dc) {
    std::vector<std::string> names;
    EnumFontFamiliesW(dc, nullptr, ListFace, reinterpret_cast<LPARAM>(&names));
    return names;
}

using FaceMeasuresTest = MachinePrintTest;

// Each face is measured alike on a memory context and on the printer's, with its own advances and
// pitch, and each line prints character by character where it was measured, in a font the job names
// after the face the machine realised it in.
TEST_F(FaceMeasuresTest, EachFaceIsMeasuredAsItPrintsAndTheJobNamesIt) {
    for (const MachineRows& machine : kFaceMachines) {
        SCOPED_TRACE(machine.kind.name);
        BecomeMachine(machine.kind);
        HDC memory = CreateCompatibleDC(nullptr);
        HDC printer = CreateDCW(nullptr, setup::kSamplePrinterName, nullptr, VectorOptions());
        ASSERT_NE(printer, nullptr);
        const std::vector<std::string> listed = ListedFaces(memory);
        std::vector<Measures> measured;
        for (const FaceRow& row : machine.faces) {
            SCOPED_TRACE(Narrow(row.asked));
            const Measures onMemory = Measure(memory, row);
            const Measures onPrinter = Measure(printer, row);
            EXPECT_TRUE(onMemory == onPrinter) << "memory " << onMemory.line.cx << ", printer " << onPrinter.line.cx;
            const TEXTMETRICW& tm = onPrinter.metrics;
            if (row.i != 0) {
                EXPECT_EQ(onPrinter.advances[16], row.i);  // the first 'i' of "iiiWWW"
                EXPECT_EQ(onPrinter.advances[19], row.w);
            }
            EXPECT_EQ(tm.tmHeight, onPrinter.line.cy);
            EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
            EXPECT_GE(tm.tmHeight, kEm);
            // TMPF_FIXED_PITCH is set for a face that is not of fixed pitch.
            EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, row.fixedPitch) << int{tm.tmPitchAndFamily};
            EXPECT_NE(tm.tmPitchAndFamily & TMPF_TRUETYPE, 0);
            EXPECT_EQ(tm.tmCharSet, row.realisedCharSet);
            if (row.average != 0) {
                EXPECT_EQ(tm.tmAveCharWidth, row.average);
            }
            EXPECT_GE(tm.tmMaxCharWidth, row.w);
            measured.push_back(onPrinter);
        }
        DeleteDC(memory);
        DeleteDC(printer);

        for (const bool spooled : {false, true}) {
            SCOPED_TRACE(spooled ? "through an EMF spool file" : "printed directly");
            ASSERT_TRUE(PrintOnRoute(spooled, u"Faces", [&](HDC dc) {
                int y = 200;
                for (const FaceRow& row : machine.faces) {
                    HFONT font = MakeFont(row);
                    HGDIOBJ old = SelectObject(dc, font);
                    EXPECT_TRUE(TextOutW(dc, 200, y, kMeasuredLine, static_cast<int>(std::u16string_view(kMeasuredLine).size())));
                    SelectObject(dc, old);
                    DeleteObject(font);
                    y += 2 * kEm;
                }
            }));
            const std::vector<PrintedRun> runs = Runs();
            ASSERT_EQ(runs.size(), machine.faces.size());
            for (size_t at = 0; at < runs.size(); ++at) {
                const FaceRow& row = machine.faces[at];
                SCOPED_TRACE(Narrow(row.asked));
                const PrintedRun& run = runs[at];
                EXPECT_EQ(run.face, ShiftJis(row.realised)) << "the job names the face the text was realised in";
                EXPECT_TRUE(std::find(listed.begin(), listed.end(), run.face) != listed.end())
                    << run.face << ": the job names a face the machine lists";
                ASSERT_EQ(run.codes, std::u16string(kMeasuredLine));
                // Each character's advance is its measured width; the last one's width closes the line.
                int along = 0;
                for (size_t i = 0; i + 1 < run.advances.size(); ++i) {
                    EXPECT_EQ(run.advances[i], measured[at].advances[i]) << "character " << i;
                    along += run.advances[i];
                }
                EXPECT_EQ(along + measured[at].advances.back(), measured[at].line.cx);
            }
        }
    }
}

}  // namespace
}  // namespace tavl::gr::test
