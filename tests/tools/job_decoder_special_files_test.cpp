// The job decoder refuses a special file given as the job file instead of waiting on it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tool_runner.h"

namespace tavl {
namespace {

TEST(JobDecoderSpecialFiles, AFifoIsRefusedAtOnce) {
    const std::string fifo =
        std::filesystem::temp_directory_path().string() + "/tavl-decoder-fifo-" + std::to_string(getpid());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Without the refusal the decoder waits for a writer for good; the timeout ends such a run.
    const test::ToolRun run =
        test::RunTool("timeout", {"10", std::string(TAVL_BINARY_DIR) + "/tavl-job-decode", fifo});
    std::remove(fifo.c_str());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("not a regular file"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace tavl
