// tavl-model-summary as a user runs it: the exit code and reason for each kind of input, signed
// numbers, and the line numbers of lines not taken.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

#include "support/test_machine.h"
#include "tools/tool_runner.h"

namespace tavl {
namespace {

namespace fs = std::filesystem;

// A scratch folder for the inputs, removed at the end.
class ModelSummaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("tavl-summary-test-" + std::to_string(getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { test::RemoveHostTree(folder_.string()); }

    std::string Write(const std::string& name, const std::string& bytes) const {
        const fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    static test::ToolRun Summary(const std::string& path) {
        return test::RunTool(std::string(TAVL_BINARY_DIR) + "/tavl-model-summary", {path});
    }

    fs::path folder_;
};

constexpr char kHeader[] = "*FileVersion: 1.00\n*UIResDLLName: \"TVK7K1us.DLL\"\n";

TEST_F(ModelSummaryTest, ExitCodeAndReasonForEachInput) {
    const struct {
        const char* what;
        std::string path;
        int exitCode;
        const char* output;
    } cases[] = {
        {"the sample", std::string(TAVL_SOURCE_DIR) + "/samples/TAVL5000.TPD", 0, "0 line(s) not taken"},
        {"missing file", (folder_ / "missing.tpd").string(), 1, "missing.tpd: No such file or directory"},
        {"folder", folder_.string(), 1, ": Is a directory"},
        {"binary data", Write("image.bin", std::string("*FileVersion: 1\n\0\0\x01", 19)), 1,
         "binary data, not a model description"},
        {"text without statements", Write("notes.txt", "some notes\nof a user\n"), 1,
         "no statement taken, not a model description"},
        {"empty file", Write("empty.tpd", ""), 1, "not a model description"},
        {"a refused line", Write("refused.tpd", std::string(kHeader) + "*NoSuchKeyword: 1\n"), 1,
         "line 3: *NoSuchKeyword line not taken"},
        {"last line without its end", Write("cut.tpd", std::string(kHeader) + "*FileVersion: 2"), 1,
         "line 3: last line has no line end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const test::ToolRun run = Summary(c.path);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.output), std::string::npos) << run.output;
    }
}

// A line after a value that spans lines is named by its own number.
TEST_F(ModelSummaryTest, NamesTheLineOfEachLineNotTaken) {
    const std::string text = std::string(kHeader) +                              // lines 1-2
                             "*CommandString 1: \"one\ntwo\nthree\"\n" +          // lines 3-5
                             "*Unknown1: 1\n\n*% a comment\n*Unknown2: \"a\nb\"\n";  // lines 6, 9-10
    const test::ToolRun run = Summary(Write("lines.tpd", text));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("line 6: *Unknown1 line not taken"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("line 9: *Unknown2 line not taken"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("2 line(s) not taken"), std::string::npos) << run.output;
}

TEST_F(ModelSummaryTest, PrintsSignedNumbersAsSigned) {
    const std::string text = std::string(kHeader) +
                             "*OpenUI *TPD_IDC_PAPER_EDIT_SCALE: Numeric\n*NumericValue: \"3 -10 -50 50\"\n"
                             "*CloseUI: *TPD_IDC_PAPER_EDIT_SCALE\n";
    const test::ToolRun run = Summary(Write("signed.tpd", text));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("default -10, range -50 to 50"), std::string::npos) << run.output;
}

// A device file or a large random file ends quickly with a clear message.
TEST_F(ModelSummaryTest, RefusesLargeAndEndlessInputQuickly) {
    std::mt19937 random(7);
    std::string noise(30u * 1024 * 1024, '\0');
    for (char& c : noise) c = static_cast<char>(random() | 1);  // no zero byte: only the size refuses it
    const std::string large = Write("random.bin", noise);
    noise.clear();
    for (const std::string& path : {large, std::string("/dev/zero"), std::string("/dev/urandom")}) {
        SCOPED_TRACE(path);
        const auto start = std::chrono::steady_clock::now();
        const test::ToolRun run = Summary(path);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("not a model description"), std::string::npos) << run.output;
        // Generous for a loaded machine; reading a device without a bound would never end.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    }
}

}  // namespace
}  // namespace tavl
