// tavl-print-sample prints its document through GDI with the options of its command line: the job
// decodes, its header carries the options, and the job viewer's pages show the document.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "job_stream_decoder.h"
#include "support/png_reading.h"
#include "tool_runner.h"

namespace tavl {
namespace {

const std::string kBin = TAVL_BINARY_DIR;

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

TEST_F(PrintSample, TheJobCarriesTheOptionsAndThePagesShowTheDocument) {
    const decoder::DecodeResult job =
        Print({"--paper", "letter", "--orientation", "portrait", "--copies", "2", "--colour", "colour", "--duplex", "long"});
    for (const char* option : {"@PJL SET PAPER=LETTER", "@PJL SET RENDERMODE=COLOR", "@PJL SET DUPLEX=ON",
                               "JOBNAME = \"TAVL sample document\""}) {
        EXPECT_NE(job.text.find(option), std::string::npos) << option;
    }
    const test::ToolRun view = test::RunTool(kBin + "/tavl-job-view", {Spool() + "sample.tavl"});
    ASSERT_EQ(view.exitCode, 0) << view.output;
    EXPECT_EQ(view.output, Spool() + "sample-page1.png\n" + Spool() + "sample-page2.png\n" + Spool() + "sample-page3.png\n");
    const auto first = test::ReadPng(Spool() + "sample-page1.png");
    ASSERT_TRUE(first);
    EXPECT_LT(first->width, first->height);  // portrait
    // 600 dots an inch: the heading's bar at 75 x 24 mm, the red ellipse's middle at 50 x 105 mm, the
    // green star's at 125 x 108 mm, white between them.
    auto at = [&](const test::PngPicture& page, double xMm, double yMm) {
        return page.At(static_cast<int>(xMm * 600 / 25.4), static_cast<int>(yMm * 600 / 25.4));
    };
    EXPECT_EQ(at(*first, 75, 24), 0x1E285Au);
    EXPECT_EQ(at(*first, 50, 105), 0xDC3C32u);
    EXPECT_EQ(at(*first, 125, 108), 0x3CA050u);
    EXPECT_EQ(at(*first, 100, 105), 0xFFFFFFu);
    const auto table = test::ReadPng(Spool() + "sample-page3.png");
    ASSERT_TRUE(table);
    EXPECT_EQ(at(*table, 30, 42), 0xC8D2EBu);  // the table's header row
    EXPECT_EQ(at(*table, 30, 200), 0xFFFFFFu);  // below the table
}

TEST_F(PrintSample, OtherOptionsReachTheJobToo) {
    const decoder::DecodeResult job = Print({"--paper", "a3", "--orientation", "landscape", "--colour", "mono", "--duplex", "off"});
    for (const char* option : {"@PJL SET PAPER=A3", "@PJL SET RENDERMODE=GRAYSCALE", "@PJL SET DUPLEX=OFF"}) {
        EXPECT_NE(job.text.find(option), std::string::npos) << option;
    }
    ASSERT_EQ(test::RunTool(kBin + "/tavl-job-view", {Spool() + "sample.tavl"}).exitCode, 0);
    const auto first = test::ReadPng(Spool() + "sample-page1.png");
    ASSERT_TRUE(first);
    EXPECT_GT(first->width, first->height);  // landscape
}

TEST_F(PrintSample, WrongOptionsAreRefused) {
    EXPECT_EQ(test::RunTool(kBin + "/tavl-print-sample", {"--copies", "0", root_}).exitCode, 2);
    EXPECT_EQ(test::RunTool(kBin + "/tavl-print-sample", {"--paper", "b9", root_}).exitCode, 2);
    EXPECT_EQ(test::RunTool(kBin + "/tavl-print-sample", {"--frobnicate", "x", root_}).exitCode, 2);
}

}  // namespace
}  // namespace tavl
