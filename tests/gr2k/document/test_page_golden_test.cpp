// The job of the print host's test page, byte for byte against the golden job in the fixtures.
// TAVL_UPDATE_GOLDEN=1 rewrites the golden file after a deliberate change to the job stream.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "gr2k/document/print_job_fixture.h"

namespace tavl::gr::test {
namespace {

const std::string kGoldenPath = std::string(TAVL_SOURCE_DIR) + "/tests/gr2k/fixtures/test_page_job.bin";

std::string ReadGolden() {
    std::ifstream in(kGoldenPath, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST_F(PrintJobTest, TheTestPageJobMatchesTheGolden) {
    host_.Unload();  // the print host loads the renderer itself
    std::string report;
    ASSERT_TRUE(printhost::PrintTestPage(setup::kSamplePrinterName, kJobFile, report)) << report;
    const std::string job = JobBytes();
    if (std::getenv("TAVL_UPDATE_GOLDEN")) {
        std::ofstream(kGoldenPath, std::ios::binary | std::ios::trunc) << job;
    }
    EXPECT_EQ(job, ReadGolden());

    const decoder::DecodeResult decoded = DecodedJob();
    EXPECT_EQ(decoded.pages, 1u);
    EXPECT_NE(decoded.text.find("    @PJL SET JOBNAME = \"TAVL test page\"\n"), std::string::npos);
    // The job header carries the fixture clock's date and time.
    EXPECT_NE(decoded.text.find("    @PJL SET DATE = \"2026/03/02\" \n    @PJL SET TIME = \"09:30:15\" \n"),
              std::string::npos);
}

}  // namespace
}  // namespace tavl::gr::test
