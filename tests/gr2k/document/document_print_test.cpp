// Document scripts printed end to end through the engine host's drawing calls, in raster and in
// vector mode: every job decodes, vector jobs carry the drawing as command records, and the job
// viewer's picture of the vector records agrees with the band images of raster mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "gr2k/document/print_job_fixture.h"
#include "support/png_reading.h"
#include "tools/grey_blocks.h"
#include "tools/tool_runner.h"

namespace tavl::gr::test {
namespace {

std::string Sample(const std::string& name) {
    std::ifstream in(std::string(TAVL_SOURCE_DIR) + "/samples/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class DocumentPrintTest : public PrintJobTest {
protected:
    void SetUp() override {
        PrintJobTest::SetUp();
        host_.Unload();  // the print host loads the renderer itself
    }
    decoder::DecodeResult Print(const std::string& script, printhost::OutputMode mode) {
        std::string report;
        EXPECT_TRUE(printhost::PrintDocument(setup::kSamplePrinterName, kJobFile, script, mode, report)) << report;
        return DecodedJob();
    }
    // The viewer's pictures of the job's pages (empty when the viewer is not built).
    std::vector<tavl::test::PngPicture> Pictures(const std::string& copyName, size_t pages) {
        const std::string job = machine_.HostPath(kJobFile);
        const std::string copy = job.substr(0, job.rfind('/') + 1) + copyName + ".tavl";
        std::ofstream(copy, std::ios::binary) << JobBytes();
        const std::string viewer = std::string(TAVL_BINARY_DIR) + "/tavl-job-view";
        std::vector<tavl::test::PngPicture> pictures;
        const tavl::test::ToolRun run = tavl::test::RunTool(viewer, {copy});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        for (size_t page = 1; page <= pages; ++page) {
            auto picture = tavl::test::ReadPng(copy.substr(0, copy.size() - 5) + "-page" + std::to_string(page) + ".png");
            EXPECT_TRUE(picture.has_value());
            if (picture) pictures.push_back(std::move(*picture));
        }
        return pictures;
    }
};

using tavl::test::DisagreeingShare;

TEST_F(DocumentPrintTest, SamplesPrintInBothModesAndAgree) {
    struct Case {
        const char* sample;
        size_t pages;
        double tolerance;  // the share of blocks allowed to disagree
    };
    const Case cases[] = {
        {"shapes.tdoc", 1, 0.01}, {"lines.tdoc", 2, 0.01}, {"images.tdoc", 1, 0.01}, {"rops.tdoc", 1, 0.01},
        {"text.tdoc", 1, 0.01}};
    for (const Case& c : cases) {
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

TEST_F(DocumentPrintTest, ScriptsThatAreNotSoundAreRefusedBeforePrinting) {
    const char* const scripts[] = {"rect 1 2 3", "brush hatch 9 000000 FFFFFF", "image nothing 0 0", "pen 2 12345",
                                   "curve 0 0 1 1 2 2", "fly 1 2"};
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        std::string report;
        EXPECT_FALSE(printhost::PrintDocument(setup::kSamplePrinterName, kJobFile, script,
                                              printhost::OutputMode::Vector, report));
        EXPECT_EQ(report.rfind("line 1: ", 0), 0u) << report;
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
