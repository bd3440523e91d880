// The print host prints the test page into a machine made by the setup tool, and the decoder reads
// the job back, as the README's main command does.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "support/test_machine.h"
#include "tool_runner.h"

namespace tavl {
namespace {

TEST(PrintAndDecode, TheSamplePagePrintsAndDecodes) {
    const std::string root = std::filesystem::temp_directory_path().string() + "/tavl-print-" + std::to_string(getpid());
    const std::string bin = TAVL_BINARY_DIR;
    ASSERT_EQ(test::RunTool(bin + "/tavl-machine-setup", {root}).exitCode, 0);
    const test::ToolRun print = test::RunTool(bin + "/tavl-print-host", {root});
    ASSERT_EQ(print.exitCode, 0) << print.output;
    const std::string jobFile = root + "/drives/c/WINDOWS/system32/spool/PRINTERS/testpage.tavl";
    EXPECT_EQ(print.output, jobFile + "\n");
    const test::ToolRun decode = test::RunTool(bin + "/tavl-job-decode", {jobFile});
    EXPECT_EQ(decode.exitCode, 0) << decode.output;
    EXPECT_NE(decode.output.find("@PJL SET JOBNAME = \"TAVL test page\""), std::string::npos) << decode.output;
    EXPECT_NE(decode.output.find("1 pages"), std::string::npos) << decode.output;

    // A job cut inside its job header is refused with the offset of the fault.
    std::filesystem::resize_file(jobFile, 12);
    const test::ToolRun refused = test::RunTool(bin + "/tavl-job-decode", {jobFile});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.output.find("offset 0x4: packet length runs past the end of the job"), std::string::npos)
        << refused.output;
    test::RemoveHostTree(root);
}

}  // namespace
}  // namespace tavl
