// Document scripts printed end to end through the engine host's drawing calls, in raster and in
// vector mode: every job decodes, vector jobs carry the drawing as command records, and the job
// viewer's picture of the vector records agrees with the band images of raster mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "gr2k/document/document_print_fixture.h"
#include "support/sanitizer_sample.h"
#include "tools/grey_blocks.h"

namespace tavl::gr::test {
namespace {

using tavl::test::DisagreeingShare;
using tavl::test::PngPicture;

// The first and last rows between top and bottom (exclusive) that hold a dark dot; {0, -1} when none.
std::pair<int, int> InkRows(const PngPicture& picture, int top, int bottom) {
    std::pair<int, int> rows{0, -1};
    for (int y = std::max(top, 0); y < std::min(bottom, picture.height); ++y) {
        bool ink = false;
        for (int x = 0; x < picture.width && !ink; ++x) ink = Dark(picture, x, y);
        if (!ink) continue;
        if (rows.second < rows.first) rows.first = y;
        rows.second = y;
    }
    return rows;
}

// The lengths of the dark and light runs along a row, from its first dark dot to its last.
std::vector<int> DashRuns(const PngPicture& picture, int y) {
    std::vector<int> runs;
    int first = 0, last = picture.width - 1;
    while (first < picture.width && !Dark(picture, first, y)) ++first;
    while (last > first && !Dark(picture, last, y)) --last;
    for (int x = first; x <= last; ++x) {
        if (x == first || Dark(picture, x, y) != Dark(picture, x - 1, y)) runs.push_back(0);
        ++runs.back();
    }
    return runs;
}

TEST_F(DocumentPrintTest, SamplesPrintInBothModesAndAgree) {
    struct Case {
        const char* sample;
        size_t pages;
        double tolerance;  // the share of blocks allowed to disagree
    };
    const Case cases[] = {
        {"shapes.tdoc", 1, 0.01}, {"lines.tdoc", 2, 0.01}, {"images.tdoc", 1, 0.01}, {"rops.tdoc", 1, 0.01},
        {"text.tdoc", 1, 0.01}, {"text_layouts.tdoc", 1, 0.01}, {"text_bitmaps.tdoc", 2, 0.01}};
    for (size_t index = 0; index < std::size(cases); ++index) {
        // Under the sanitizers every other sample (the first, third, ...), since each prints and
        // draws two whole pages there slowly; the Release build takes them all.
        if (!tavl::test::MakesCheckOfRound(0, static_cast<int>(index))) continue;
        const Case& c = cases[index];
        SCOPED_TRACE(c.sample);
        const std::string script = Sample(c.sample);
        ASSERT_FALSE(script.empty());
        const decoder::DecodeResult raster = Print(script, printhost::OutputMode::Raster);
        EXPECT_EQ(raster.pages, c.pages);
        EXPECT_NE(raster.text.find("mode 0x04"), std::string::npos);  // band images
        EXPECT_EQ(raster.text.find("record 12"), std::string::npos);
        const auto rasterPictures = Pictures("raster", c.pages);
        const decoder::DecodeResult vector = Print(script, printhost::OutputMode::Vector);
        EXPECT_EQ(vector.pages, c.pages);
        EXPECT_EQ(vector.text.find("mode 0x04"), std::string::npos);  // no band image: the drawing as records
        const auto vectorPictures = Pictures("vector", c.pages);
        for (size_t page = 0; page < c.pages && page < rasterPictures.size() && page < vectorPictures.size(); ++page) {
            const double share = DisagreeingShare(rasterPictures[page], vectorPictures[page]);
            std::printf("%s page %zu: %.4f of the blocks disagree\n", c.sample, page + 1, share);
            EXPECT_LE(share, c.tolerance) << "page " << page + 1;
        }
    }
}

// A script's text prints at the size its font line gives, in both modes and in each face.
TEST_F(DocumentPrintTest, TextPrintsAtTheScriptsFontSizeInBothModes) {
    struct Line {
        const char* face;
        int size;
        int baseline;
        const char* text;
        double low, high;  // the ink's height as a share of the size: capitals, or a Japanese face
    };
    const Line lines[] = {
        {"Arial", 40, 300, "HHHH", 0.6, 0.8},           {"Arial", 120, 700, "HHHH", 0.6, 0.8},
        {"Arial", 300, 1300, "HHHH", 0.6, 0.8},         {"IPAGothic", 40, 1800, "日本", 0.7, 1.0},
        {"IPAGothic", 120, 2200, "日本", 0.7, 1.0},     {"IPAGothic", 300, 2800, "日本", 0.7, 1.0},
        {"Arial", 80, 3200, "HHHH", 0.6, 0.8},
    };
    std::string script = "pen 0 000000\n";
    for (const Line& line : lines) {
        script += std::string("font ") + line.face + " " + std::to_string(line.size) + "\ntext 200 " +
                  std::to_string(line.baseline) + " " + line.text + "\n";
    }
    const Prints prints = PrintInBothModes(script);
    ASSERT_EQ(prints.raster.size(), 1u);
    ASSERT_EQ(prints.vector.size(), 1u);
    for (const Line& line : lines) {
        SCOPED_TRACE(std::string(line.face) + " " + std::to_string(line.size));
        const int top = line.baseline - line.size - 20, bottom = line.baseline + line.size / 3 + 20;
        const auto raster = InkRows(prints.raster[0], top, bottom);
        const auto vector = InkRows(prints.vector[0], top, bottom);
        const int height = raster.second - raster.first + 1;
        EXPECT_GE(height, line.low * line.size);
        EXPECT_LE(height, line.high * line.size);
        EXPECT_NEAR(vector.first, raster.first, 2 + line.size / 50);
        EXPECT_NEAR(vector.second, raster.second, 2 + line.size / 50);
    }
    EXPECT_LE(DisagreeingShare(prints.raster[0], prints.vector[0]), 0.01);
}

// Styled lines: cosmetic ones in the style unit the device tells the engine (a 25th of an inch),
// wide ones in dots; the dashes the device can repeat and those it leaves to the engine print at
// the raster print's lengths.
TEST_F(DocumentPrintTest, DashedLinesPrintAtOneLengthInBothModes) {
    struct Line {
        const char* pen;
        int firstDash, firstGap;  // in the raster print, at 600 dpi
    };
    const Line lines[] = {
        {"pen 0 000000 style 2 1", 48, 24},        {"pen 0 000000 style 1 1", 24, 24},
        {"pen 0 000000 style 3 1", 72, 24},        {"pen 0 000000 style 2", 48, 48},
        {"pen 0 000000 style 6 2 1 2", 144, 48},   {"pen 0 000000 style 5 3 1", 120, 72},
        {"pen 1 000000 cap butt style 40 20", 40, 20}, {"pen 1 000000 cap butt style 48 16", 48, 16},
    };
    std::string script;
    for (size_t i = 0; i < std::size(lines); ++i) {
        const std::string y = std::to_string(200 + 100 * i);
        script += std::string(lines[i].pen) + "\nline 200 " + y + " 3000 " + y + "\n";
    }
    const Prints prints = PrintInBothModes(script);
    ASSERT_EQ(prints.raster.size(), 1u);
    ASSERT_EQ(prints.vector.size(), 1u);
    for (size_t i = 0; i < std::size(lines); ++i) {
        SCOPED_TRACE(lines[i].pen);
        const int y = static_cast<int>(200 + 100 * i);
        const std::vector<int> raster = DashRuns(prints.raster[0], y);
        const std::vector<int> vector = DashRuns(prints.vector[0], y);
        ASSERT_GE(raster.size(), 2u);
        EXPECT_EQ(raster[0], lines[i].firstDash);
        EXPECT_EQ(raster[1], lines[i].firstGap);
        // Every dash and gap along the line within a dot (the ends of a dash may be drawn round).
        ASSERT_EQ(vector.size(), raster.size());
        for (size_t run = 0; run < raster.size(); ++run) EXPECT_NEAR(vector[run], raster[run], 1) << "run " << run;
    }
}

// A hatched fill prints at one size in both modes: in vector mode the printer repeats the driver's
// hatch pattern, in raster mode the engine draws its standard hatch into the band at the device's
// size, so the same dots are inked (each hatch line 4 dots wide, every 32 dots, at 600 dpi).
TEST_F(DocumentPrintTest, HatchedFillsPrintAtOneSizeInBothModes) {
    const Prints prints = PrintInBothModes("brush hatch 4 000000 FFFFFF\nrect 200 600 1400 1200\n"
                                           "brush hatch 2 000000 FFFFFF\nrect 1600 600 2800 1200\n");
    ASSERT_EQ(prints.raster.size(), 1u);
    ASSERT_EQ(prints.vector.size(), 1u);
    for (const int left : {200, 1600}) {
        SCOPED_TRACE(left);
        int inked = 0, differing = 0;
        for (int y = 640; y < 1160; ++y) {
            for (int x = left + 40; x < left + 1160; ++x) {
                const bool raster = Dark(prints.raster[0], x, y);
                inked += raster;
                differing += raster != Dark(prints.vector[0], x, y);
            }
        }
        const int dots = 520 * 1120;
        EXPECT_GT(inked, dots / 10);
        EXPECT_LT(differing, dots / 100);
    }
}

TEST_F(DocumentPrintTest, ScriptsThatAreNotSoundAreRefusedBeforePrinting) {
    struct Case {
        const char* script;
        const char* line;  // the report's start
    };
    const Case cases[] = {
        {"rect 1 2 3", "line 1: "},         {"brush hatch 9 000000 FFFFFF", "line 1: "},
        {"image nothing 0 0", "line 1: "},  {"pen 2 12345", "line 1: "},
        {"curve 0 0 1 1 2 2", "line 1: "},  {"fly 1 2", "line 1: "},
        {"font @ 100", "line 1: "},         {"font Arial 100 45 underline", "line 1: "},
        {"font @IPAGothic 100 strikeout", "line 1: "},  {"glyphs 1 2", "line 1: "},
        {"textmode colour", "line 1: "},    {"pen 0 000000\ntextmode bitmap", "line 2: "},
        {"page\ntextmode bitmap", "line 2: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::string report;
        EXPECT_FALSE(printhost::PrintDocument(setup::kSamplePrinterName, kJobFile, c.script,
                                              printhost::OutputMode::Vector, report));
        EXPECT_EQ(report.rfind(c.line, 0), 0u) << report;
    }
}

TEST_F(DocumentPrintTest, TheTestPagePrintsInVectorMode) {
    std::string report;
    ASSERT_TRUE(printhost::PrintTestPage(setup::kSamplePrinterName, kJobFile, report, printhost::OutputMode::Vector))
        << report;
    const decoder::DecodeResult decoded = DecodedJob();
    EXPECT_EQ(decoded.pages, 1u);
    // The frame and grid as stroked paths, the filled rectangles, the checkerboard as an image.
    EXPECT_NE(decoded.text.find("record 12"), std::string::npos);
    EXPECT_NE(decoded.text.find("record 10 rectangle"), std::string::npos);
    EXPECT_NE(decoded.text.find("record 20 image"), std::string::npos);
}

}  // namespace
}  // namespace tavl::gr::test
