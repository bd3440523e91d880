// The job tools refuse what is not a regular file before reading it: a device without an end, a FIFO
// nobody writes (which would make a blocking open wait for ever), a folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tool_runner.h"

namespace tavl {
namespace {

TEST(JobDecodeTool, RefusesWhatIsNotARegularFile) {
    const std::string folder = std::filesystem::temp_directory_path().string() + "/tavl-decode-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    const std::string fifo = folder + "/job.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string tool : {"tavl-job-decode", "tavl-job-view"}) {
        for (const std::string& path : {std::string("/dev/zero"), fifo, folder}) {
            SCOPED_TRACE(tool + " " + path);
            const test::ToolRun run = test::RunTool(std::string(TAVL_BINARY_DIR) + "/" + tool, {path});
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.output, tool + ": " + path + ": not a regular file\n");
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tavl
