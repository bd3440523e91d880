// tavl-print-sample prints its document through GDI with the options of its command line: the job
// decodes, its header carries the options, and the job viewer's pages show the document.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "job_stream_decoder.h"
#include "machine_setup.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winddiui.h"
#include "platform/spooler/winspool.h"
#include "platform/windows/user32.h"
#include "support/built_files.h"
#include "support/printer_info.h"
#include "support/png_reading.h"
#include "tools/face_likeness.h"
#include "tools/grey_blocks.h"
#include "tool_runner.h"

namespace tavl {
namespace {

using test::kBin;

class PrintSample : public testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path().string() + "/tavl-sample-" + std::to_string(getpid());
        std::filesystem::remove_all(root_);
        ASSERT_EQ(test::RunTool(kBin + "/tavl-machine-setup", {root_}).exitCode, 0);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    // Prints with the options; the decoded job.
    decoder::DecodeResult Print(std::vector<std::string> options) {
        options.push_back(root_);
        const test::ToolRun run = test::RunTool(kBin + "/tavl-print-sample", options);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output, Spool() + "sample.tavl\n");
        std::ifstream file(Spool() + "sample.tavl", std::ios::binary);
        const std::string job((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        decoder::DecodeResult decoded = decoder::DecodeJobStream(job);
        EXPECT_TRUE(decoded.ok) << decoded.fault << " at " << decoded.faultOffset;
        return decoded;
    }
    std::string Spool() const { return root_ + "/drives/c/WINDOWS/system32/spool/PRINTERS/"; }
    std::string root_;
};

// 600 dots an inch: a point of a page in millimetres, and the dots of a colour in an area.
uint32_t At(const test::PngPicture& page, double xMm, double yMm) {
    return page.At(static_cast<int>(xMm * 600 / 25.4), static_cast<int>(yMm * 600 / 25.4));
}
int Count(const test::PngPicture& page, double leftMm, double topMm, double rightMm, double bottomMm, uint32_t colour) {
    int count = 0;
    for (int y = static_cast<int>(topMm * 600 / 25.4); y < static_cast<int>(bottomMm * 600 / 25.4); ++y) {
        for (int x = static_cast<int>(leftMm * 600 / 25.4); x < static_cast<int>(rightMm * 600 / 25.4); ++x) {
            count += page.At(x, y) == colour;
        }
    }
    return count;
}

// The widest run of dot columns without the colour between the first and the last column that
// holds it, in an area; in millimetres.
double WidestGap(const test::PngPicture& page, double leftMm, double topMm, double rightMm, double bottomMm, uint32_t colour) {
    const auto dots = [](double mm) { return static_cast<int>(mm * 600 / 25.4); };
    int widest = 0, run = 0;
    bool inked = false;
    for (int x = dots(leftMm); x < dots(rightMm); ++x) {
        bool ink = false;
        for (int y = dots(topMm); y < dots(bottomMm) && !ink; ++y) ink = page.At(x, y) == colour;
        if (ink) {
            if (inked) widest = std::max(widest, run);
            inked = true;
            run = 0;
        } else {
            ++run;
        }
    }
    return widest * 25.4 / 600;
}

TEST_F(PrintSample, TheJobCarriesTheOptionsAndThePagesShowTheDocument) {
    const decoder::DecodeResult job =
        Print({"--paper", "letter", "--orientation", "portrait", "--copies", "2", "--colour", "colour", "--duplex", "long"});
    for (const char* option : {"@PJL SET APLPAGESIZE = LETTER ", "@PJL SET RENDERMODE = COLOR ", "@PJL SET DUPLEX = ON ",
                               "JOBNAME = \"TAVL sample document\""}) {
        EXPECT_NE(job.text.find(option), std::string::npos) << option;
    }
    // The text reached the renderer as strings in the document's faces: the heading "Shapes and
    // lines", and the Japanese paragraph's first characters.
    for (const char* text : {"face \"Arial\"", "face \"MS Gothic\"", "codes 0053 0068 0061 0070 0065 0073 0020",
                             "codes 543E 8F29 306F 732B"}) {
        EXPECT_NE(job.text.find(text), std::string::npos) << text;
    }
    const test::ToolRun view = test::RunTool(kBin + "/tavl-job-view", {Spool() + "sample.tavl"});
    ASSERT_EQ(view.exitCode, 0) << view.output;
    EXPECT_EQ(view.output, Spool() + "sample-page1.png\n" + Spool() + "sample-page2.png\n" + Spool() + "sample-page3.png\n");
    const auto first = test::ReadPng(Spool() + "sample-page1.png");
    ASSERT_TRUE(first);
    EXPECT_LT(first->width, first->height);  // portrait
    // The heading in its ink from 20 mm, the paragraphs' lines in black with white between them,
    // the red ellipse's middle at 50 x 105 mm, the green star's at 125 x 108 mm, white between them.
    EXPECT_GT(Count(*first, 20, 20, 80, 28, 0x1E285Au), 5000);
    EXPECT_EQ(Count(*first, 90, 20, 190, 28, 0x1E285Au), 0);  // the heading ends before 90 mm
    for (double line : {36.0, 41.5, 47.0, 54.5, 60.0}) {  // three Latin lines, two Japanese ones
        EXPECT_GT(Count(*first, 20, line, 100, line + 4, 0), 2000) << line;
        EXPECT_EQ(Count(*first, 20, line + 4.3, 190, line + 4.8, 0), 0) << line;
    }
    EXPECT_EQ(At(*first, 50, 105), 0xDC3C32u);
    EXPECT_EQ(At(*first, 125, 108), 0x3CA050u);
    EXPECT_EQ(At(*first, 100, 105), 0xFFFFFFu);
    const auto table = test::ReadPng(Spool() + "sample-page3.png");
    ASSERT_TRUE(table);
    EXPECT_EQ(At(*table, 50, 41), 0xC8D2EBu);  // the table's header row
    EXPECT_GT(Count(*table, 20, 40, 62, 50, 0x1E285Au), 500);  // its heading text "Item"
    EXPECT_GT(Count(*table, 20, 50, 188, 110, 0x3C3C46u), 20000);  // the cells' texts
    // The last row's first text runs past its cell: the cell's clip stops it at the grid line.
    EXPECT_GT(Count(*table, 20, 110.5, 62, 119.5, 0x3C3C46u), 2000);
    EXPECT_EQ(Count(*table, 62.4, 110.5, 63.8, 119.5, 0x3C3C46u), 0);
    EXPECT_EQ(At(*table, 30, 200), 0xFFFFFFu);  // below the table
}

TEST_F(PrintSample, OtherOptionsReachTheJobToo) {
    const decoder::DecodeResult job = Print({"--paper", "a3", "--orientation", "landscape", "--colour", "mono", "--duplex", "off"});
    for (const char* option : {"@PJL SET APLPAGESIZE = A3 ", "@PJL SET RENDERMODE = GRAYSCALE ", "@PJL SET DUPLEX = OFF "}) {
        EXPECT_NE(job.text.find(option), std::string::npos) << option;
    }
    ASSERT_EQ(test::RunTool(kBin + "/tavl-job-view", {Spool() + "sample.tavl"}).exitCode, 0);
    const auto first = test::ReadPng(Spool() + "sample-page1.png");
    ASSERT_TRUE(first);
    EXPECT_GT(first->width, first->height);  // landscape
    // A monochrome job sends the picture as its grey.
    const auto picture = test::ReadPng(Spool() + "sample-page2.png");
    ASSERT_TRUE(picture);
    for (const auto& [x, y] : {std::pair{60.0, 45.0}, std::pair{60.0, 110.0}}) {
        const uint32_t dot = At(*picture, x, y);
        EXPECT_EQ(dot >> 16 & 0xFF, dot & 0xFF) << x << "," << y;
        EXPECT_EQ(dot >> 8 & 0xFF, dot & 0xFF) << x << "," << y;
    }
}

// On a landscape page the first page's shapes and rules are laid out within the paper: the five
// rules under the wave, each a black line across most of the block, all above the page's end.
TEST_F(PrintSample, ALandscapePageHoldsAllOfItsRules) {
    Print({"--paper", "a4", "--orientation", "landscape"});
    ASSERT_EQ(test::RunTool(kBin + "/tavl-job-view", {Spool() + "sample.tavl"}).exitCode, 0);
    const auto first = test::ReadPng(Spool() + "sample-page1.png");
    ASSERT_TRUE(first);
    ASSERT_GT(first->width, first->height);
    const int left = static_cast<int>(30 * 600 / 25.4), right = static_cast<int>(120 * 600 / 25.4);
    int rules = 0;
    bool inRule = false;
    for (int y = static_cast<int>(165 * 600 / 25.4); y < first->height; ++y) {
        int black = 0;
        for (int x = left; x < right; ++x) black += first->At(x, y) == 0u;
        const bool ruleRow = black > (right - left) * 9 / 10;
        rules += ruleRow && !inRule;
        inRule = ruleRow;
    }
    EXPECT_EQ(rules, 5);
}

// A job whose header says RENDERMODE = GRAYSCALE prints in grey, so the viewer draws every page grey:
// the red ellipse and the green star as their greys (red, green and blue weighted 306, 601 and 117
// of 1024), no dot of any page in colour.
TEST_F(PrintSample, AGreyJobIsDrawnInGrey) {
    const decoder::DecodeResult job = Print({"--paper", "letter", "--colour", "mono"});
    EXPECT_NE(job.text.find("@PJL SET RENDERMODE = GRAYSCALE "), std::string::npos);
    ASSERT_EQ(test::RunTool(kBin + "/tavl-job-view", {Spool() + "sample.tavl"}).exitCode, 0);
    const auto first = test::ReadPng(Spool() + "sample-page1.png");
    ASSERT_TRUE(first);
    EXPECT_EQ(At(*first, 50, 105), 0x6A6A6Au);   // 0xDC3C32 as grey
    EXPECT_EQ(At(*first, 125, 108), 0x787878u);  // 0x3CA050 as grey
    EXPECT_EQ(At(*first, 100, 105), 0xFFFFFFu);
    EXPECT_GT(Count(*first, 20, 20, 80, 28, 0x2A2A2Au), 5000);  // the heading, 0x1E285A as grey
    for (const char* name : {"sample-page1.png", "sample-page2.png", "sample-page3.png"}) {
        const auto page = test::ReadPng(Spool() + name);
        ASSERT_TRUE(page) << name;
        int coloured = 0;
        for (int y = 0; y < page->height; ++y) {
            for (int x = 0; x < page->width; ++x) {
                const uint32_t dot = page->At(x, y);
                coloured += (dot >> 16 & 0xFF) != (dot & 0xFF) || (dot >> 8 & 0xFF) != (dot & 0xFF);
            }
        }
        EXPECT_EQ(coloured, 0) << name;
    }
}

// What a printer needs to print the job as asked reaches the job's header: the number of copies,
// collation, the orientation, two-sided printing and the edge to bind on, in both orientations.
TEST_F(PrintSample, TheHeaderSaysHowManyCopiesWhichWayRoundAndWhichEdgeToBind) {
    struct Case {
        const char* orientation;
        const char* duplex;
        const char* orientationLine;
        const char* bindingLine;
    };
    const Case cases[] = {
        {"landscape", "long", "@PJL SET APLPAGELAYOUT = LANDSCAPE ", "@PJL SET BINDING = TOP "},
        {"landscape", "short", "@PJL SET APLPAGELAYOUT = LANDSCAPE ", "@PJL SET BINDING = LEFT "},
        {"portrait", "long", "@PJL SET APLPAGELAYOUT = PORTRAIT ", "@PJL SET BINDING = LEFT "},
        {"portrait", "short", "@PJL SET APLPAGELAYOUT = PORTRAIT ", "@PJL SET BINDING = TOP "},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.orientation) + " " + row.duplex);
        const decoder::DecodeResult job =
            Print({"--copies", "2", "--orientation", row.orientation, "--duplex", row.duplex});
        for (const char* line : {"@PJL SET COPIES = 2 \n", "@PJL SET COLLATE = SORT \n", "@PJL SET DUPLEX = ON \n"}) {
            EXPECT_NE(job.text.find(line), std::string::npos) << line;
        }
        EXPECT_NE(job.text.find(std::string(row.orientationLine) + "\n"), std::string::npos);
        EXPECT_NE(job.text.find(std::string(row.bindingLine) + "\n"), std::string::npos);
    }
    // One-sided printing says so and names no binding edge.
    const decoder::DecodeResult simplex = Print({"--duplex", "off"});
    EXPECT_NE(simplex.text.find("@PJL SET DUPLEX = OFF \n"), std::string::npos);
    EXPECT_EQ(simplex.text.find("@PJL SET BINDING"), std::string::npos);
    EXPECT_NE(simplex.text.find("@PJL SET COPIES = 1 \n"), std::string::npos);
}

// The mean grey level of an area of a page (millimetres at 600 dots an inch).
long MeanGrey(const test::PngPicture& page, double leftMm, double topMm, double rightMm, double bottomMm) {
    long sum = 0, count = 0;
    for (int y = static_cast<int>(topMm * 600 / 25.4); y < static_cast<int>(bottomMm * 600 / 25.4); ++y) {
        for (int x = static_cast<int>(leftMm * 600 / 25.4); x < static_cast<int>(rightMm * 600 / 25.4); ++x) {
            sum += test::GreyLevel(page.At(x, y));
            ++count;
        }
    }
    return count ? sum / count : -1;
}

// The part of a page between the millimetres given.
test::PngPicture Crop(const test::PngPicture& page, double leftMm, double topMm, double rightMm, double bottomMm) {
    const auto dots = [](double mm) { return static_cast<int>(mm * 600 / 25.4); };
    test::PngPicture part{dots(rightMm) - dots(leftMm), dots(bottomMm) - dots(topMm), {}};
    for (int y = dots(topMm); y < dots(bottomMm); ++y) {
        for (int x = dots(leftMm); x < dots(rightMm); ++x) part.pixels.push_back(page.At(x, y));
    }
    return part;
}

// The three pages with the printer's own settings, as reviewed by a person and kept in golden/ as
// their grey levels in 32 x 32-dot blocks: at most 1% of the blocks may differ by more than 40
// levels. TAVL_UPDATE_GOLDEN=1 writes the pictures afresh (to be reviewed before they are kept).
TEST_F(PrintSample, ThePagesLookAsReviewed) {
    Print({});
    ASSERT_EQ(test::RunTool(kBin + "/tavl-job-view", {Spool() + "sample.tavl"}).exitCode, 0);
    const std::string golden = std::string(TAVL_SOURCE_DIR) + "/tests/tools/golden/";
    const bool update = std::getenv("TAVL_UPDATE_GOLDEN") != nullptr;
    std::vector<test::PngPicture> pages;
    for (int number = 1; number <= 3; ++number) {
        SCOPED_TRACE(number);
        auto page = test::ReadPng(Spool() + "sample-page" + std::to_string(number) + ".png");
        ASSERT_TRUE(page);
        const std::string name = golden + "sample-page" + std::to_string(number) + ".pgm";
        const test::GreyBlocks blocks = test::BlockGreys(*page);
        if (update) {
            ASSERT_TRUE(test::WriteGreyBlocks(name, blocks));
        }
        const auto reviewed = test::ReadGreyBlocks(name);
        ASSERT_TRUE(reviewed) << name;
        EXPECT_EQ(reviewed->columns, blocks.columns);
        EXPECT_EQ(reviewed->rows, blocks.rows);
        EXPECT_LE(test::DisagreeingShare(blocks, *reviewed), 0.01);
        pages.push_back(std::move(*page));
    }
    // The lines in the printer's own faces, reviewed on their own: their part of page 3 in blocks
    // (a page's share would let them go unnoticed).
    {
        const test::GreyBlocks lines = test::BlockGreys(Crop(pages[2], 15, 128, 195, 200));
        const std::string name = golden + "sample-page3-printer-faces.pgm";
        if (update) {
            ASSERT_TRUE(test::WriteGreyBlocks(name, lines));
        }
        const auto reviewed = test::ReadGreyBlocks(name);
        ASSERT_TRUE(reviewed) << name;
        EXPECT_EQ(reviewed->columns, lines.columns);
        EXPECT_EQ(reviewed->rows, lines.rows);
        EXPECT_LE(test::DisagreeingShare(lines, *reviewed), 0.01);
    }
    // What the pages must show, whatever the golden says.
    const test::PngPicture& shapes = pages[0];
    const test::PngPicture& picture = pages[1];
    const test::PngPicture& table = pages[2];
    // Page 1: the heading's ink, the red ellipse's and the green star's middles, the five lines
    // getting thicker from 140 mm down.
    EXPECT_GT(Count(shapes, 20, 20, 80, 28, 0x1E285Au), 5000);
    EXPECT_EQ(At(shapes, 50, 105), 0xDC3C32u);
    EXPECT_EQ(At(shapes, 125, 108), 0x3CA050u);
    int previous = 0;
    for (double line : {204.0, 212.0, 220.0, 228.0, 236.0}) {
        const int ink = Count(shapes, 40, line - 2, 160, line + 2, 0);
        EXPECT_GT(ink, previous) << line;
        previous = ink;
    }
    // Page 2: the picture in its black frame, its sky lighter than its lake, in colour (the printer
    // is a colour machine and this a colour job): a blue sky and a blue lake, and the paragraphs
    // under it.
    EXPECT_EQ(At(picture, 19.9, 80), 0u);
    EXPECT_GT(MeanGrey(picture, 25, 45, 100, 55), MeanGrey(picture, 25, 125, 160, 135) + 40);
    for (const auto& [x, y] : {std::pair{60.0, 50.0}, std::pair{60.0, 130.0}}) {
        const uint32_t dot = At(picture, x, y);
        EXPECT_GT(long(dot & 0xFF), long(dot >> 16 & 0xFF) + 60) << x << "," << y;
    }
    EXPECT_GT(Count(picture, 20, 145, 100, 150, 0), 2000);
    EXPECT_GT(Count(picture, 20, 163, 100, 168, 0), 2000) << "the Japanese lines";
    // Page 3: the header row's background, text in every column of every row, the figures
    // right-aligned and the prices without a gap at their points ("4.20", never "4. 20"); under the
    // table the line in the printer's Mincho face from 20 mm, and the vertical face's line running
    // down the page from 135 mm at 185 mm with white between them; nothing below.
    EXPECT_EQ(At(table, 50, 41), 0xC8D2EBu);
    for (int row = 1; row < 8; ++row) {
        for (int column = 0; column < 4; ++column) {
            SCOPED_TRACE(testing::Message() << "cell " << row << "," << column);
            EXPECT_GT(Count(table, 21 + 42 * column, 41 + 10 * row, 61 + 42 * column, 49 + 10 * row, 0x3C3C46u), 300);
        }
        SCOPED_TRACE(testing::Message() << "row " << row);
        EXPECT_GT(Count(table, 141, 41 + 10 * row, 145, 49 + 10 * row, 0x3C3C46u), 50) << "the quantity ends at the right";
        EXPECT_GT(Count(table, 183, 41 + 10 * row, 187, 49 + 10 * row, 0x3C3C46u), 50) << "the price ends at the right";
        EXPECT_LT(WidestGap(table, 147, 41 + 10 * row, 187, 49 + 10 * row, 0x3C3C46u), 1.0);
    }
    EXPECT_GT(Count(table, 20, 134, 110, 142, 0), 20000);
    EXPECT_EQ(MeanGrey(table, 20, 143, 170, 200), 255);
    EXPECT_GT(Count(table, 178, 134, 190, 197, 0), 20000);
    EXPECT_EQ(MeanGrey(table, 170, 143, 178, 200), 255);
    EXPECT_EQ(MeanGrey(table, 20, 205, 190, 280), 255);
    // The line the page says is printed in the printer's Mincho is drawn in a Mincho face.
    std::ifstream file(Spool() + "sample.tavl", std::ios::binary);
    const std::string job((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::vector<test::JobString> strings = test::JobStrings(job);
    const auto mincho = std::find_if(strings.begin(), strings.end(),
                                     [](const test::JobString& string) { return string.text == u"プリンタの明朝体で印刷します。"; });
    ASSERT_NE(mincho, strings.end());
    const test::InkMask line = test::PageInk(table, mincho->x - 20, mincho->y - 20,
                                             mincho->x + mincho->cells.back().left + mincho->cells.back().width + 20,
                                             mincho->y + mincho->em * 3 / 2);
    test::ExpectSetIn(line, test::kMincho, test::kMincho, mincho->text, mincho->em, mincho->cells);
}

// The boxes a page's records draw in (rectangles, paths, images, characters), from the decoded job:
// each record's pairs of corners, and for text at escapement 0 its box cut to the clip it is drawn
// in (the last clip rectangle, until a clip reset).
struct Box {
    long left, top, right, bottom;
};
struct PageRecords {
    long width = 0, height = 0;
    std::vector<Box> corners;   // every corner pair of a drawing record
    std::vector<Box> textBoxes;  // the visible boxes of unturned text
};
std::vector<PageRecords> RecordsOfPages(const std::string& decoded) {
    std::vector<PageRecords> pages;
    std::istringstream lines(decoded);
    std::string line;
    Box clip{};
    bool clipped = false, turned = false;
    const auto corners = [](const std::string& text, size_t from) {
        std::vector<Box> found;
        for (size_t at = text.find('(', from); at != std::string::npos; at = text.find('(', at + 1)) {
            Box box{};
            if (std::sscanf(text.c_str() + at, "(%ld,%ld)-(%ld,%ld)", &box.left, &box.top, &box.right, &box.bottom) == 4) {
                found.push_back(box);
            }
        }
        return found;
    };
    while (std::getline(lines, line)) {
        const size_t record = line.find(" record ");
        if (record == std::string::npos) continue;
        const std::string kind = line.substr(record + 8, 2);
        if (kind == "60") {
            pages.emplace_back();
            // "page setup: page W x H dots"
            std::sscanf(line.c_str() + line.find("setup: "), "setup: page %ld x %ld", &pages.back().width,
                        &pages.back().height);
            clipped = false;
            continue;
        }
        if (pages.empty()) continue;
        if (kind == "37") clipped = false;
        if (kind == "50") {
            // "values WEIGHT ANGLE WIDTH HEIGHT"
            long weight = 0, angle = 0;
            const size_t values = line.find("values ");
            turned = values != std::string::npos && std::sscanf(line.c_str() + values, "values %ld %ld", &weight, &angle) == 2 &&
                     angle != 0;
        }
        if (kind != "10" && kind != "11" && kind != "12" && kind != "20" && kind != "51" && kind != "52") continue;
        const std::vector<Box> found = corners(line, record);
        if (kind == "10" && line.find("kind 5 ") != std::string::npos && !found.empty()) {
            clip = found.front();
            clipped = true;
        }
        for (const Box& box : found) pages.back().corners.push_back(box);
        if ((kind == "51" || kind == "52") && !turned && !found.empty()) {
            Box text = found.front();
            if (clipped) {
                text = {std::max(text.left, clip.left), std::max(text.top, clip.top), std::min(text.right, clip.right),
                        std::min(text.bottom, clip.bottom)};
            }
            if (text.left < text.right && text.top < text.bottom) pages.back().textBoxes.push_back(text);
        }
    }
    return pages;
}

// The printer's default paper, set as its user sets it in the printing preferences: the public
// paper field merged into the driver's part (DocumentPropertiesW) and stored as the printer's
// default device mode.
::testing::AssertionResult SetDefaultPaper(const std::string& root, short paper) {
    if (!setup::SelectMachineRoot("print_sample_test", root)) return ::testing::AssertionFailure() << "no machine";
    std::u16string name = setup::kSamplePrinterName;
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name.data(), &printer, nullptr)) return ::testing::AssertionFailure() << "OpenPrinterW";
    const LONG size = DocumentPropertiesW(nullptr, printer, name.data(), nullptr, nullptr, 0);
    std::vector<BYTE> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    auto* devMode = reinterpret_cast<DEVMODEW*>(bytes.data());
    bool merged = bytes.size() >= sizeof(DEVMODEW) &&
                  DocumentPropertiesW(nullptr, printer, name.data(), devMode, nullptr, DM_OUT_BUFFER) == IDOK;
    if (merged) {
        devMode->dmPaperSize = paper;
        devMode->dmFields |= DM_PAPERSIZE;
        merged = DocumentPropertiesW(nullptr, printer, name.data(), devMode, devMode, DM_IN_BUFFER | DM_OUT_BUFFER) == IDOK;
    }
    ClosePrinter(printer);
    if (!merged) return ::testing::AssertionFailure() << "DocumentPropertiesW";
    return test::ChangePrinterInfo(name.c_str(), [&](PRINTER_INFO_2W& info) { info.pDevMode = devMode; });
}

// The paper the printer lists with the smallest area (DeviceCapabilitiesW).
short SmallestPaper(const std::string& root) {
    if (!setup::SelectMachineRoot("print_sample_test", root)) return 0;
    const std::u16string name = setup::kSamplePrinterName;
    const int count = DeviceCapabilitiesW(name.c_str(), nullptr, DC_PAPERS, nullptr, nullptr);
    if (count <= 0) return 0;
    std::vector<WORD> papers(static_cast<size_t>(count));
    std::vector<POINT> sizes(static_cast<size_t>(count));
    DeviceCapabilitiesW(name.c_str(), nullptr, DC_PAPERS, reinterpret_cast<LPWSTR>(papers.data()), nullptr);
    DeviceCapabilitiesW(name.c_str(), nullptr, DC_PAPERSIZE, reinterpret_cast<LPWSTR>(sizes.data()), nullptr);
    size_t smallest = 0;
    for (size_t i = 1; i < papers.size(); ++i) {
        const auto area = [&](size_t at) { return static_cast<long long>(sizes[at].x) * sizes[at].y; };
        if (sizes[i].x > 0 && sizes[i].y > 0 && area(i) < area(smallest)) smallest = i;
    }
    return static_cast<short>(papers[smallest]);
}

// On paper smaller than A4 the document is laid out within the printable area: on a printer whose
// default paper is A5, and on one whose default is the smallest paper it lists, every record of
// every page draws inside the page the job sets up, and no two pieces of text overlap where they
// show.
TEST_F(PrintSample, SmallPaperHoldsTheWholeDocument) {
    const short smallest = SmallestPaper(root_);
    ASSERT_NE(smallest, 0);
    for (const short paper : {short{DMPAPER_A5}, smallest}) {
        SCOPED_TRACE(paper);
        ASSERT_TRUE(SetDefaultPaper(root_, paper));
        const decoder::DecodeResult job = Print({});
        const std::vector<PageRecords> pages = RecordsOfPages(job.text);
        ASSERT_EQ(pages.size(), 3u);
        for (const PageRecords& page : pages) {
            SCOPED_TRACE(testing::Message() << "page " << (&page - pages.data()) + 1 << " of " << page.width << " x " << page.height);
            EXPECT_LT(page.width, 4761);  // narrower than A4's printable area
            for (const Box& box : page.corners) {
                EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= page.width && box.bottom <= page.height)
                    << "(" << box.left << "," << box.top << ")-(" << box.right << "," << box.bottom << ")";
            }
            for (size_t i = 0; i < page.textBoxes.size(); ++i) {
                for (size_t j = i + 1; j < page.textBoxes.size(); ++j) {
                    const Box& a = page.textBoxes[i];
                    const Box& b = page.textBoxes[j];
                    EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                        << "text " << i << " overlaps text " << j;
                }
            }
        }
    }
}

TEST_F(PrintSample, WrongOptionsAreRefused) {
    EXPECT_EQ(test::RunTool(kBin + "/tavl-print-sample", {"--copies", "0", root_}).exitCode, 2);
    EXPECT_EQ(test::RunTool(kBin + "/tavl-print-sample", {"--paper", "b9", root_}).exitCode, 2);
    EXPECT_EQ(test::RunTool(kBin + "/tavl-print-sample", {"--frobnicate", "x", root_}).exitCode, 2);
}

// Standard users print with the tool too: once an administrator's run chose the tool's job file,
// alice's and bob's runs print whole jobs into it; on a machine where no administrator chose it,
// a standard user's run says why it cannot.
TEST_F(PrintSample, StandardUsersPrintOrAreToldWhyNot) {
    const auto actAs = [&](const std::string& user) {
        std::filesystem::create_directories(root_ + "/drives/c/Users/" + user);
        std::ifstream in(root_ + "/machine.ini");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        for (const auto& [key, value] : {std::pair<std::string, std::string>{"UserName=", user},
                                         std::pair<std::string, std::string>{"UserIsAdministrator=", "0"}}) {
            const size_t at = text.find(key);
            if (at == std::string::npos) {
                text += key + value + "\n";
            } else {
                text.replace(at + key.size(), text.find('\n', at) - at - key.size(), value);
            }
        }
        std::ofstream(root_ + "/machine.ini") << text;
    };
    actAs("alice");
    const test::ToolRun refused = test::RunTool(kBin + "/tavl-print-sample", {root_});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_NE(refused.output.find("only an administrator chooses where jobs go"), std::string::npos) << refused.output;

    SetUp();  // a fresh machine, whose administrator prints once
    Print({});
    for (const std::string user : {"alice", "bob"}) {
        SCOPED_TRACE(user);
        actAs(user);
        std::filesystem::remove(Spool() + "sample.tavl");
        const decoder::DecodeResult decoded = Print({});
        EXPECT_EQ(decoded.pages, 3u);
    }
}

}  // namespace
}  // namespace tavl
