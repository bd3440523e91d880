// The print host's test page in raster mode: the engine draws it into the band bitmap, and every
// band reaches the job as a 1-bit image record in which the drawing shows.
#include <gtest/gtest.h>

#include <vector>

#include "gr2k/document/print_job_fixture.h"

namespace tavl::gr::test {
namespace {

// The printable area of A5 at 600 dpi in the sample model, which the test page prints on.
constexpr uint32_t kPageWidth = 3296, kPageHeight = 4761;

uint32_t Read32(const std::string& bytes, size_t at) {
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
           static_cast<uint8_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

// The page as the image records draw it: one row of bits per dot row, top to bottom.
struct PageImage {
    std::vector<std::string> rows;
    bool Black(uint32_t x, uint32_t y) const {
        return !(static_cast<uint8_t>(rows.at(y).at(x / 8)) & (0x80 >> (x % 8)));
    }
};

class TestPageBands : public PrintJobTest {
protected:
    // The image records of the job's command blocks, each checked as a band of the page.
    PageImage Bands() {
        std::string commands;
        const std::string job = JobBytes();
        for (size_t at = 0; at + 8 <= job.size(); at += 8 + Read32(job, at + 4)) {
            if (Read32(job, at) == 0xF5) commands += job.substr(at + 8, Read32(job, at + 4));
        }
        // Around the band images: the page's setup record first, its end record last, and the raster
        // operation the first band sets.
        PageImage page;
        for (size_t at = 0; at + 4 <= commands.size();) {
            const uint8_t opcode = static_cast<uint8_t>(commands[at]);
            if (opcode == 0x60) {
                EXPECT_EQ(at, 0u);
                at += 16;
                continue;
            }
            if (opcode == 0x31 || opcode == 0x61) {
                if (opcode == 0x61) {
                    EXPECT_EQ(at + 4, commands.size());
                }
                at += 4;
                continue;
            }
            if (at + 56 > commands.size()) break;
            EXPECT_EQ(commands.substr(at, 4), std::string("\x20\x00\x20\x04", 4));  // 1 bit, no palette, band
            EXPECT_EQ(Read32(commands, at + 8), 0u);                                 // left
            EXPECT_EQ(Read32(commands, at + 12), page.rows.size());                  // top: below the last band
            EXPECT_EQ(Read32(commands, at + 32), kPageWidth);
            const uint32_t rowLength = (kPageWidth + 31) / 32 * 4;
            const uint32_t rows = Read32(commands, at + 36);
            EXPECT_EQ(Read32(commands, at + 4), 56 + rowLength * rows);
            for (uint32_t row = 0; row < rows; ++row) page.rows.push_back(commands.substr(at + 56 + row * rowLength, rowLength));
            at += Read32(commands, at + 4);
        }
        return page;
    }
};

TEST_F(TestPageBands, TheDrawingReachesTheJobAsBandImages) {
    host_.Unload();  // the print host loads the renderer itself
    std::string report;
    ASSERT_TRUE(printhost::PrintTestPage(setup::kSamplePrinterName, kJobFile, report)) << report;
    const PageImage page = Bands();
    ASSERT_GE(page.rows.size(), kPageHeight);
    EXPECT_EQ(DecodedJob().records, 10u);  // 7 bands, the page setup and end, one raster operation
    struct Dot {
        const char* what;
        uint32_t x, y;
        bool black;
    };
    const Dot dots[] = {
        {"the frame's top line", kPageWidth / 2 + 7, 100, true},
        {"inside the frame, below its top line", kPageWidth / 2 + 7, 101, false},
        {"the frame's left line, in the fourth band", 100, 2500, true},
        {"the first filled rectangle", kPageWidth / 4, kPageHeight * 13 / 100, true},
        {"a blank area", kPageWidth * 45 / 100, kPageHeight / 5, false},
        {"the diagonals' crossing", kPageWidth / 2, kPageHeight / 2, true},
        {"the checkered image's first (white) square", kPageWidth / 2 - 48 + 3, kPageHeight * 6 / 10 + 3, false},
        {"its second (black) square", kPageWidth / 2 - 48 + 15, kPageHeight * 6 / 10 + 3, true},
        {"below the page", kPageWidth / 2, kPageHeight + 10, false},
    };
    for (const Dot& dot : dots) EXPECT_EQ(page.Black(dot.x, dot.y), dot.black) << dot.what;
}

}  // namespace
}  // namespace tavl::gr::test
