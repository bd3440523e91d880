// The print host prints the test page into a machine made by the setup tool, and the decoder reads
// the job back, as the README's main command does; the sample application's document follows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "support/test_machine.h"
#include "tool_runner.h"

namespace tavl {
namespace {

TEST(PrintAndDecode, TheSamplePagePrintsAndDecodes) {
    const std::string root = std::filesystem::temp_directory_path().string() + "/tavl-print-" + std::to_string(getpid());
    const std::string bin = TAVL_BINARY_DIR;
    ASSERT_EQ(test::RunTool(bin + "/tavl-machine-setup", {root}).exitCode, 0);
    test::ToolRun print = test::RunTool(bin + "/tavl-print-host", {root});
    ASSERT_EQ(print.exitCode, 0) << print.output;
    const std::string jobFile = root + "/drives/c/WINDOWS/system32/spool/PRINTERS/testpage.tavl";
    EXPECT_EQ(print.output, jobFile + "\n");
    const test::ToolRun decode = test::RunTool(bin + "/tavl-job-decode", {jobFile});
    EXPECT_EQ(decode.exitCode, 0) << decode.output;
    EXPECT_NE(decode.output.find("@PJL SET JOBNAME = \"TAVL test page\""), std::string::npos) << decode.output;
    EXPECT_NE(decode.output.find("1 pages"), std::string::npos) << decode.output;

    // A job whose last page lost its trailer (a print killed before the page ended, or a failed
    // write) is no whole job: the decoder and the viewer refuse it, naming where the page starts.
    const auto offsetOf = [&](const std::string& packet) {
        const size_t line = decode.output.find(" packet " + packet);
        return line == std::string::npos || line < 8 ? 0 : std::stoul(decode.output.substr(line - 8, 8), nullptr, 16);
    };
    const size_t pageHeader = offsetOf("F4 page header");
    const size_t trailer = offsetOf("F1 page trailer");
    ASSERT_GT(trailer, pageHeader);
    std::filesystem::resize_file(jobFile, trailer);
    char fault[64];
    std::snprintf(fault, sizeof fault, ": offset 0x%zX: page without its page trailer", pageHeader);
    for (const char* tool : {"/tavl-job-decode", "/tavl-job-view"}) {
        SCOPED_TRACE(tool);
        const test::ToolRun cut = test::RunTool(bin + tool, {jobFile});
        EXPECT_EQ(cut.exitCode, 1) << cut.output;
        EXPECT_NE(cut.output.find(fault), std::string::npos) << cut.output;
    }
    // Nor is an empty file.
    std::filesystem::resize_file(jobFile, 0);
    for (const char* tool : {"/tavl-job-decode", "/tavl-job-view"}) {
        SCOPED_TRACE(tool);
        const test::ToolRun empty = test::RunTool(bin + tool, {jobFile});
        EXPECT_EQ(empty.exitCode, 1) << empty.output;
        EXPECT_NE(empty.output.find("offset 0x0: empty file: not a job"), std::string::npos) << empty.output;
    }

    // A job cut inside its job header is refused with the offset of the fault.
    print = test::RunTool(bin + "/tavl-print-host", {root});
    ASSERT_EQ(print.exitCode, 0) << print.output;
    std::filesystem::resize_file(jobFile, 12);
    const test::ToolRun refused = test::RunTool(bin + "/tavl-job-decode", {jobFile});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.output.find("offset 0x4: packet length runs past the end of the job"), std::string::npos)
        << refused.output;
    test::RemoveHostTree(root);
}

// The README's main command: the test page, then the sample application's document on the same
// machine, its job decoded and its pages drawn.
TEST(PrintAndDecode, TheSampleDocumentFollowsTheTestPage) {
    const std::string root = std::filesystem::temp_directory_path().string() + "/tavl-print-doc-" + std::to_string(getpid());
    const std::string bin = TAVL_BINARY_DIR;
    const std::string spool = root + "/drives/c/WINDOWS/system32/spool/PRINTERS/";
    ASSERT_EQ(test::RunTool(bin + "/tavl-machine-setup", {root}).exitCode, 0);
    ASSERT_EQ(test::RunTool(bin + "/tavl-print-host", {root}).exitCode, 0);
    ASSERT_EQ(test::RunTool(bin + "/tavl-job-view", {spool + "testpage.tavl"}).exitCode, 0);
    const test::ToolRun print = test::RunTool(bin + "/tavl-print-sample", {root});
    ASSERT_EQ(print.exitCode, 0) << print.output;
    EXPECT_EQ(print.output, spool + "sample.tavl\n");
    const test::ToolRun decode = test::RunTool(bin + "/tavl-job-decode", {spool + "sample.tavl"});
    EXPECT_EQ(decode.exitCode, 0) << decode.output;
    EXPECT_NE(decode.output.find("@PJL SET JOBNAME = \"TAVL sample document\""), std::string::npos);
    EXPECT_NE(decode.output.find("3 pages"), std::string::npos);
    EXPECT_NE(decode.output.find("record 52 character string"), std::string::npos);
    const test::ToolRun view = test::RunTool(bin + "/tavl-job-view", {spool + "sample.tavl"});
    EXPECT_EQ(view.exitCode, 0) << view.output;
    EXPECT_EQ(view.output, spool + "sample-page1.png\n" + spool + "sample-page2.png\n" + spool + "sample-page3.png\n");
    test::RemoveHostTree(root);
}

}  // namespace
// The underline of the text script's last word, a rectangle the script draws, ends where the word
// ends: the job's character string box and the rectangle after it share their right edge.
TEST(PrintAndDecode, TheTextScriptsUnderlineEndsWithItsWord) {
    const std::string root = std::filesystem::temp_directory_path().string() + "/tavl-print-text-" + std::to_string(getpid());
    const std::string bin = TAVL_BINARY_DIR;
    ASSERT_EQ(test::RunTool(bin + "/tavl-machine-setup", {root}).exitCode, 0);
    const test::ToolRun print =
        test::RunTool(bin + "/tavl-print-host", {"--vector", "--document", std::string(TAVL_SOURCE_DIR) + "/samples/text.tdoc", root});
    ASSERT_EQ(print.exitCode, 0) << print.output;
    const test::ToolRun decode = test::RunTool(bin + "/tavl-job-decode", {root + "/drives/c/WINDOWS/system32/spool/PRINTERS/testpage.tavl"});
    ASSERT_EQ(decode.exitCode, 0) << decode.output;
    // "Underlined": U n d e r l i n e d.
    const size_t word = decode.output.find("codes 0055 006E 0064 0065 0072 006C 0069 006E 0065 0064");
    ASSERT_NE(word, std::string::npos) << decode.output;
    const size_t box = decode.output.rfind(" box (", word);
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_EQ(std::sscanf(decode.output.c_str() + box, " box (%d,%d)-(%d,%d)", &left, &top, &right, &bottom), 4);
    const size_t rect = decode.output.find("record 10 rectangle: kind 1 (", word);
    ASSERT_NE(rect, std::string::npos);
    int rectLeft = 0, rectTop = 0, rectRight = 0, rectBottom = 0;
    ASSERT_EQ(std::sscanf(decode.output.c_str() + rect, "record 10 rectangle: kind 1 (%d,%d)-(%d,%d)", &rectLeft, &rectTop,
                          &rectRight, &rectBottom), 4);
    EXPECT_EQ(rectLeft, left);
    EXPECT_EQ(rectRight, right) << "the underline runs " << rectRight - right << " dots past its word";
    EXPECT_GE(rectTop, bottom);
    test::RemoveHostTree(root);
}

}  // namespace tavl
