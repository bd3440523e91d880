// tavl-job-view draws what a job's records say: the sample test page's band images pixel for pixel,
// and a small job of every drawing record kind to the pixels worked out by hand from the record
// layouts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "job_bytes.h"
#include "job_stream_reader.h"
#include "support/built_files.h"
#include "support/png_reading.h"
#include "support/test_machine.h"
#include "tool_runner.h"

namespace tavl {
namespace {

using test::kBin;
using test::Colour;
using test::Packet;
using test::Rect;
using test::Rop;
using test::U16;
using test::U32;

std::string TempFolder(const char* name) {
    const std::string folder = std::filesystem::temp_directory_path().string() + "/" + name + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    return folder;
}

// The 1-bit band images of a job as its records hold them: destination and rows.
class BandImages : public decoder::JobStreamVisitor {
public:
    struct Band {
        int32_t left, top;
        uint32_t width, rows, format;
        std::string data;
    };
    void OnRecordStart(uint64_t, std::string_view head, uint64_t) override {
        open_ = head[0] == '\x20';
        if (!open_) return;
        auto u32 = [&](size_t at) { return static_cast<uint32_t>(static_cast<uint8_t>(head[at]) | static_cast<uint8_t>(head[at + 1]) << 8 |
                                                                 static_cast<uint8_t>(head[at + 2]) << 16 | static_cast<uint8_t>(head[at + 3]) << 24); };
        bands.push_back({static_cast<int32_t>(u32(8)), static_cast<int32_t>(u32(12)), u32(32), u32(36),
                         static_cast<uint8_t>(head[2]), std::string(head.substr(56))});
    }
    void OnRecordBytes(std::string_view piece) override {
        if (open_) bands.back().data.append(piece);
    }
    std::vector<Band> bands;

private:
    bool open_ = false;
};

TEST(JobView, TheTestPageShowsItsBandImagesPixelForPixel) {
    const std::string root = TempFolder("tavl-view-");
    std::filesystem::remove_all(root);
    ASSERT_EQ(test::RunTool(kBin + "/tavl-machine-setup", {root}).exitCode, 0);
    ASSERT_EQ(test::RunTool(kBin + "/tavl-print-host", {root}).exitCode, 0);
    const std::string spool = root + "/drives/c/WINDOWS/system32/spool/PRINTERS/";
    const test::ToolRun view = test::RunTool(kBin + "/tavl-job-view", {spool + "testpage.tavl"});
    ASSERT_EQ(view.exitCode, 0) << view.output;
    EXPECT_EQ(view.output, spool + "testpage-page1.png\n");
    const std::optional<test::PngPicture> picture = test::ReadPng(spool + "testpage-page1.png");
    ASSERT_TRUE(picture);

    std::ifstream file(spool + "testpage.tavl", std::ios::binary);
    const std::string job((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    BandImages images;
    decoder::JobStreamReader reader(images, decoder::Ending::Whole);
    ASSERT_TRUE(reader.Read(job) && reader.Finish());
    ASSERT_EQ(images.bands.size(), 7u);
    size_t checked = 0, black = 0;
    for (const BandImages::Band& band : images.bands) {
        ASSERT_EQ(band.format, 0x20u);  // 1 bit, no palette: 0 black, 1 white
        const uint32_t rowLength = (band.width + 31) / 32 * 4;
        ASSERT_EQ(band.data.size(), size_t{rowLength} * band.rows);
        for (uint32_t y = 0; y < band.rows && band.top + static_cast<int32_t>(y) < picture->height; ++y) {
            for (uint32_t x = 0; x < band.width && static_cast<int>(x) < picture->width; ++x) {
                const bool white = static_cast<uint8_t>(band.data[y * rowLength + x / 8]) & (0x80 >> (x % 8));
                const uint32_t pixel = picture->At(band.left + static_cast<int>(x), band.top + static_cast<int>(y));
                if (pixel != (white ? 0xFFFFFFu : 0u)) FAIL() << "pixel " << x << "," << band.top + y << " is " << std::hex << pixel;
                checked += 1;
                black += !white;
            }
        }
    }
    EXPECT_EQ(checked, static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height));
    EXPECT_GT(black, 100000u);
    test::RemoveHostTree(root);
}

std::string LineRecords(uint8_t unit, uint16_t width, uint32_t pattern) {
    return std::string{'\x33', static_cast<char>(unit)} + U16(width) + U32(pattern) + std::string("\x34\0\0\0", 4) +
           std::string("\x35\x01\0\0", 4) + std::string("\x36\0\0\0", 4) + U32(2560);
}
std::string PaintMode(uint8_t mode) { return std::string{'\x32', static_cast<char>(mode), '\0', '\0'}; }
// A 32 x 32 one-bit brush whose bits are set in column 0 only.
std::string ColumnBrush() {
    std::string pattern;
    for (int row = 0; row < 32; ++row) pattern += std::string("\x80\0\0\0", 4);
    return std::string("\x40\x80\x20\x01", 4) + U16(128) + pattern + std::string(2, '\0');
}
std::string SolidBrush() { return std::string("\x40\0\0\x01\0\0\0\0", 8); }
std::string Words(std::initializer_list<int32_t> words) {
    std::string bytes;
    for (const int32_t w : words) bytes += U32(static_cast<uint32_t>(w));
    return bytes;
}
// Text the engine drew into glyphs: an 8 x 3 bitmap drawn once at (52, 2); a 24 x 3 bitmap kept
// run-length encoded (three zero bytes, then 0x3C three times, the last row's zeros left out) and
// placed twice from (22, 28), 4 rows apart; a 4 x 4 square outline at (44, 40).
std::string GlyphRecords() {
    const std::string once = std::string("\x57\0\x08\0", 4) + U32(68) + Words({52, 2, 60, 5, 52, 2, 64, 52, 2, 8, 3, 3, 0}) +
                             U16(0x41) + std::string("\0\0", 2) + std::string("\xFF\x81\xFF\0", 4);
    const std::string kept = std::string("\x54\0\x08\0", 4) + U32(32) + Words({2, 24, 3, 0}) + U16(0x42) +
                             std::string("\x02\0\x99\x3C\0\0", 6);
    const std::string placed = std::string("\x55\0\x08\0", 4) + U32(48) + Words({22, 28, 46, 35, 22, 28}) + U16(2) + U16(0) +
                               U16(0) + U16(0) + U16(0x42) + U16(0) + U16(4) + U16(0x42);
    const std::string outline = std::string("\x51\0\x01\0", 4) + U32(88) + Words({44, 40, 48, 44, 44, 40}) + U16(0x43) +
                                U16(0) + Words({12, 3, 0, 0, 0, 64, 0, 0, 64, 64, 0, 0, 64});
    return Colour(255, 0, 0) + once + Colour(0, 0, 0) + kept + placed + Colour(0, 0, 255) + outline;
}

// A job of 64 x 48 dots with one drawing of each kind, and the pixels each must give; the job holds
// no record the viewer leaves undrawn.
TEST(JobView, EachRecordKindDrawsAsItsLayoutSays) {
    // 24-bit image, 2 x 2 pixels (blue, green, red bytes) stretched to 4 x 4 at (34, 2).
    const std::string rgb = test::ImageHeader(0, 0x24, 0, 56 + 16, 34, 2, 4, 4, 2, 2) +
                            std::string("\0\0\xFF\xFF\0\0\0\0", 8) + std::string("\0\xFF\0\0\0\0\0\0", 8);
    // 1-bit image of 8 x 2 with a palette (entry 0 blue, entry 1 yellow) at (40, 8), rows behind it.
    const std::string bits = test::ImageHeader(0, 0x00, 0, 72, 40, 8, 8, 2, 8, 2) + std::string("\xFF\0\0\0\xFF\xFF", 6) +
                             std::string("\xF0\0\0\0\x0F\0\0\0", 8) + std::string(2, '\0');
    const std::string page =
        test::PageSetup(64, 48) + Rop(0xCC) + PaintMode(2) + Colour(255, 0, 0) + Rect(1, 2, 2, 10, 10) +  // red
        Colour(0, 255, 0) + Rop(0x66) + Rect(1, 12, 2, 20, 10) +                                          // white XOR green
        Rop(0xCC) + Rect(5, 24, 2, 28, 10) + Colour(0, 0, 255) + Rect(1, 22, 2, 32, 10) +                 // clipped blue
        std::string("\x37\0\0\0", 4) + rgb + bits +                                                       // images
        Colour(0, 0, 0) + test::LinePath(1, {{2, 14}, {20, 14}, {2, 32}}) +                              // black triangle
        Colour(0, 0, 255) + LineRecords(1, 1, 0xFFFFFFFF) + test::LinePath(0, {{24, 20}, {40, 20}}) +    // blue line
        LineRecords(2, 1, 0xF0F0F0F0) + test::LinePath(0, {{24, 24}, {56, 24}}) +                        // dashed
        Colour(0, 0, 0) + PaintMode(1) + ColumnBrush() + Rect(1, 0, 36, 28, 42) +                        // hatch
        std::string("\x30\x0C\x09\0\0\0\0\xFF\0\0\0\0", 12) + PaintMode(2) + Rect(1, 30, 42, 36, 48) +
        SolidBrush() + test::LinePath(5, {{50, 30}, {60, 30}, {60, 40}, {50, 40}}) + Colour(0, 255, 0) +
        Rect(1, 44, 26, 64, 44) + std::string("\x37\0\0\0", 4) + GlyphRecords() + test::PageEnd();
    const std::string job = Packet(0xF4, "@PJL\r\n") + Packet(0xF0, "") + Packet(0xF5, page) + Packet(0xF1, "\f");

    const std::string folder = TempFolder("tavl-view-golden-");
    std::ofstream(folder + "/job.tavl", std::ios::binary) << job;
    const test::ToolRun view = test::RunTool(kBin + "/tavl-job-view", {folder + "/job.tavl"});
    ASSERT_EQ(view.exitCode, 0) << view.output;
    EXPECT_EQ(view.output, folder + "/job-page1.png\n");
    const std::optional<test::PngPicture> picture = test::ReadPng(folder + "/job-page1.png");
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 64);
    ASSERT_EQ(picture->height, 48);

    constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF,
                       kMagenta = 0xFF00FF, kYellow = 0xFFFF00;
    const struct {
        const char* what;
        int x, y;
        uint32_t colour;
    } pixels[] = {
        {"rectangle, right and bottom exclusive", 2, 2, kRed},       {"rectangle's last pixel", 9, 9, kRed},
        {"past the rectangle", 10, 10, kWhite},                      {"XOR of green on white", 15, 5, kMagenta},
        {"inside the clip rectangle", 24, 5, kBlue},                 {"clip's last column", 27, 5, kBlue},
        {"left of the clip", 23, 5, kWhite},                         {"right of the clip", 28, 5, kWhite},
        {"image stretched: red", 35, 3, kRed},                       {"image stretched: blue", 36, 2, kBlue},
        {"image stretched: green", 34, 5, kGreen},                   {"image stretched: black", 37, 5, kBlack},
        {"palette entry 1", 40, 8, kYellow},                         {"palette entry 0", 44, 8, kBlue},
        {"second row", 40, 9, kBlue},                                {"second row, entry 1", 47, 9, kYellow},
        {"inside the triangle", 4, 16, kBlack},                      {"outside its slanted side", 18, 30, kWhite},
        {"on the solid line", 30, 20, kBlue},                        {"beside the line", 30, 21, kWhite},
        {"first dash (8 dots)", 26, 24, kBlue},                      {"first gap", 36, 24, kWhite},
        {"second dash", 44, 24, kBlue},                              {"brush bit 1", 0, 38, kBlack},
        {"brush bit 0, transparent", 10, 38, kWhite},                {"brush bit 1 (column 32)", 32, 44, kBlack},
        {"brush bit 0, pattern colour", 31, 44, kRed},               {"inside the clip region", 55, 35, kGreen},
        {"region's last pixel", 59, 39, kGreen},                     {"outside the clip region", 47, 35, kWhite},
        {"below the clip region", 55, 40, kWhite},
        {"glyph drawn once, top row", 52, 2, kRed},                 {"its middle row's gap", 55, 3, kWhite},
        {"its middle row's last bit", 59, 3, kRed},                  {"its bottom row", 53, 4, kRed},
        {"kept glyph, first row (zeros)", 24, 28, kWhite},           {"kept glyph, 0x3C run", 24, 29, kBlack},
        {"0x3C's zero bits", 28, 29, kWhite},                         {"third byte of the run", 42, 29, kBlack},
        {"zeros left out of the code", 24, 30, kWhite},               {"second placement, 4 rows down", 24, 33, kBlack},
        {"outline square", 44, 40, kBlue},                           {"outline square's last pixel", 47, 43, kBlue},
        {"right of the outline", 48, 43, kWhite},
    };
    for (const auto& p : pixels) {
        EXPECT_EQ(picture->At(p.x, p.y), p.colour) << p.what << " at " << p.x << "," << p.y;
    }
    std::filesystem::remove_all(folder);
}

// The job header's RENDERMODE line decides whether the printer prints in colour or in grey: the
// viewer draws a red rectangle red, or as its grey (76 of 255), as the last such line before the
// page says. Names and values without regard to case, blanks around '=' allowed; the text of
// another line (a job name) is not a command.
TEST(JobView, TheHeadersRenderModeDecidesColourOrGrey) {
    const std::string folder = TempFolder("tavl-view-grey-");
    const std::string page = test::PageSetup(8, 8) + Rop(0xCC) + Colour(255, 0, 0) + Rect(1, 0, 0, 8, 8) + test::PageEnd();
    const struct {
        const char* header;
        uint32_t colour;
    } rows[] = {
        {"@PJL SET RENDERMODE=GRAYSCALE\r\n", 0x4C4C4C},
        {"@pjl set rendermode = grayscale \r\n", 0x4C4C4C},
        {"@PJL SET RENDERMODE=GRAYSCALE\r\n@PJL SET RENDERMODE=COLOR\r\n", 0xFF0000},
        {"@PJL SET RENDERMODE=COLOR\n@PJL SET RENDERMODE=GRAYSCALE", 0x4C4C4C},
        {"@PJL SET JOBNAME = \"@PJL SET RENDERMODE=GRAYSCALE\"\r\n", 0xFF0000},
        {"@PJL SET RENDERMODE=GRAYSCALEX\r\n", 0xFF0000},
        {"", 0xFF0000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.header);
        std::ofstream(folder + "/job.tavl", std::ios::binary) << Packet(0xF3, row.header) + Packet(0xF5, page);
        const test::ToolRun view = test::RunTool(kBin + "/tavl-job-view", {folder + "/job.tavl"});
        ASSERT_EQ(view.exitCode, 0) << view.output;
        const std::optional<test::PngPicture> picture = test::ReadPng(folder + "/job-page1.png");
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->At(4, 4), row.colour);
    }
    std::filesystem::remove_all(folder);
}

// The job header's output paper (PAPER) and scale (SCALETYPE, PAPERSCALEW, PAPERSCALEH) decide the
// sheet the printer prints and where the page lands on it: an A4 page at 10 dpi (82 x 116 dots), red
// all over, printed on its own paper, on A5 (58 x 82 dots, the page fitted to it) and at 50 %.
TEST(JobView, TheHeadersOutputPaperAndScaleDecideTheSheet) {
    const std::string folder = TempFolder("tavl-view-sheet-");
    auto page = [](uint32_t width, uint32_t height) {
        return std::string("\x60\0\0\0", 4) + U32(width) + U32(height) + U16(10) + U16(10) + Rop(0xCC) +
               Colour(255, 0, 0) + Rect(1, 0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)) + test::PageEnd();
    };
    constexpr uint32_t kRed = 0xFF0000, kWhite = 0xFFFFFF;
    const struct {
        const char* header;
        bool landscape;
        int width, height;
        int redX, redY;      // a dot of the page on the sheet
        int whiteX, whiteY;  // a dot of the sheet beyond the page, or -1
    } rows[] = {
        {"", false, 82, 116, 81, 115, -1, -1},
        {"@PJL SET PAPER = SAME \r\n@PJL SET SCALETYPE = OFF \r\n", false, 82, 116, 81, 115, -1, -1},
        {"@PJL SET PAPER = A5 \r\n@PJL SET SCALETYPE = OFF \r\n", false, 58, 82, 56, 81, 57, 40},
        {"@PJL SET PAPER = A5 \r\n@PJL SET SCALETYPE = PAPERDEFSCALE \r\n", false, 58, 82, 56, 81, 57, 40},
        {"@PJL SET PAPER = A5 \r\n", true, 82, 58, 81, 56, 40, 57},
        {"@PJL SET SCALETYPE = PAPERSCALE \r\n@PJL SET PAPERSCALEW = 50 \r\n@PJL SET PAPERSCALEH = 50 \r\n", false, 82, 116,
         40, 57, 41, 58},
        {"@PJL SET SCALETYPE = PAPERSCALE \r\n@PJL SET PAPERSCALEW = 50 \r\n@PJL SET PAPERSCALEH = 25 \r\n", false, 82, 116,
         40, 28, 40, 29},
        // The scales apply only with PAPERSCALE; a scale outside what the printer takes is no scale.
        {"@PJL SET PAPERSCALEW = 50 \r\n@PJL SET PAPERSCALEH = 50 \r\n", false, 82, 116, 81, 115, -1, -1},
        {"@PJL SET SCALETYPE = PAPERSCALE \r\n@PJL SET PAPERSCALEW = 0 \r\n@PJL SET PAPERSCALEH = 99999 \r\n", false, 82,
         116, 81, 115, -1, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.header);
        const std::string body = row.landscape ? page(116, 82) : page(82, 116);
        std::ofstream(folder + "/job.tavl", std::ios::binary) << Packet(0xF3, row.header) + Packet(0xF5, body);
        const test::ToolRun view = test::RunTool(kBin + "/tavl-job-view", {folder + "/job.tavl"});
        ASSERT_EQ(view.exitCode, 0) << view.output;
        const std::optional<test::PngPicture> picture = test::ReadPng(folder + "/job-page1.png");
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, row.width);
        EXPECT_EQ(picture->height, row.height);
        if (picture->width != row.width || picture->height != row.height) continue;
        EXPECT_EQ(picture->At(0, 0), kRed);
        EXPECT_EQ(picture->At(row.redX, row.redY), kRed);
        if (row.whiteX >= 0) {
            EXPECT_EQ(picture->At(row.whiteX, row.whiteY), kWhite);
        }
    }
    std::filesystem::remove_all(folder);
}

// A job the viewer cannot draw is refused with the reason, and the offset of a malformed record.
TEST(JobView, RefusesWhatItCannotDraw) {
    const std::string folder = TempFolder("tavl-view-refused-");
    const struct {
        const char* name;
        std::string page;
        const char* reason;
    } rows[] = {
        {"unknown record", test::PageSetup(8, 8) + std::string("\x99\0\0\0", 4), "offset 0x18: unknown record opcode"},
        {"page of no dots", test::PageSetup(0, 8) + test::PageEnd(), "page size outside what the viewer draws"},
        {"page larger than the viewer draws", test::PageSetup(0x10000, 0x10000) + test::PageEnd(),
         "page size outside what the viewer draws"},
        {"no page", Rop(0xCC), "the job holds no page"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::ofstream(folder + "/job.tavl", std::ios::binary) << Packet(0xF5, row.page);
        const test::ToolRun view = test::RunTool(kBin + "/tavl-job-view", {folder + "/job.tavl"});
        EXPECT_EQ(view.exitCode, 1);
        EXPECT_EQ(view.output, "tavl-job-view: " + folder + "/job.tavl: " + row.reason + "\n");
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tavl
