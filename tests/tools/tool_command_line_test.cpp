// The host tools' command lines: --help, --version, unknown options refused (never taken for a
// file or folder), one operand.
#include <gtest/gtest.h>

#include <filesystem>

#include "tools/tool_runner.h"

namespace tavl {
namespace {

struct CommandLineCase {
    const char* tool;
    std::vector<std::string> args;
    int exitCode;
    const char* output;
};

TEST(ToolCommandLine, HelpVersionAndRefusals) {
    const CommandLineCase cases[] = {
        {"tavl-machine-setup", {"--help"}, 0, "usage: tavl-machine-setup MACHINE_ROOT"},
        {"tavl-machine-setup", {"--version"}, 0, "tavl-machine-setup " TAVL_VERSION "\n"},
        {"tavl-machine-setup", {}, 2, "missing MACHINE_ROOT"},
        {"tavl-machine-setup", {"-x"}, 2, "unknown option '-x'"},
        {"tavl-machine-setup", {"--root=m"}, 2, "unknown option '--root=m'"},
        {"tavl-machine-setup", {"-"}, 2, "unknown option '-'"},
        {"tavl-machine-setup", {"a", "b"}, 2, "more than one MACHINE_ROOT"},
        {"tavl-model-summary", {"--help"}, 0, "usage: tavl-model-summary MODEL_DESCRIPTION_FILE"},
        {"tavl-model-summary", {"--version"}, 0, "tavl-model-summary " TAVL_VERSION "\n"},
        {"tavl-model-summary", {}, 2, "missing MODEL_DESCRIPTION_FILE"},
        {"tavl-model-summary", {"-v"}, 2, "unknown option '-v'"},
        {"tavl-model-summary", {"x.tpd", "-q"}, 2, "unknown option '-q'"},
        {"tavl-job-decode", {"--help"}, 0, "usage: tavl-job-decode JOB_FILE"},
        {"tavl-job-decode", {}, 2, "missing JOB_FILE"},
        {"tavl-job-view", {"--help"}, 0, "usage: tavl-job-view JOB_FILE"},
        {"tavl-job-view", {"a", "b"}, 2, "more than one JOB_FILE"},
        {"tavl-print-host", {"--help"}, 0, "usage: tavl-print-host [--document FILE] [--vector] MACHINE_ROOT"},
        {"tavl-print-host", {"-p"}, 2, "unknown option '-p'"},
        {"tavl-print-host", {"--document"}, 2, "--document needs a value"},
        {"tavl-print-sample", {"--copies", "0", "m"}, 2, "--copies: not a count from 1 to 999: 0"},
        {"tavl-print-sample", {"--paper", "b5", "m"}, 2, "--paper: unknown value b5"},
        {"tavl-pjl-apply", {"--help"}, 0, "usage: tavl-pjl-apply [--printer NAME] MACHINE_ROOT [HEADER_FILE]"},
        {"tavl-pjl-apply", {"m", "h", "x"}, 2, "more than one HEADER_FILE"},
        {"tavl-pjl-apply", {"-"}, 2, "unknown option '-'"},
        {"tavl-drv-info", {"--api-version", "x", "m"}, 2, "--api-version needs a number"},
        {"tavl-drv-info", {"--printer"}, 2, "--printer needs a value"},
        {"tavl-api-sample", {"--help"}, 0, "usage: tavl-api-sample [--printer NAME] MACHINE_ROOT"},
        {"tavl-api-sample", {"--version"}, 0, "tavl-api-sample " TAVL_VERSION "\n"},
        {"tavl-api-sample", {}, 2, "missing MACHINE_ROOT"},
        {"tavl-api-sample", {"-x"}, 2, "unknown option '-x'"},
        {"tavl-api-sample", {"a", "b"}, 2, "more than one MACHINE_ROOT"},
        {"tavl-api-sample", {"--printer"}, 2, "--printer needs a value"},
    };
    for (const CommandLineCase& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + (c.args.empty() ? "" : c.args[0]));
        const test::ToolRun run = test::RunTool(std::string(TAVL_BINARY_DIR) + "/" + c.tool, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.output), std::string::npos) << run.output;
    }
    // An option is never taken for a folder: nothing named like it was made.
    EXPECT_FALSE(std::filesystem::exists("-x"));
    EXPECT_FALSE(std::filesystem::exists("--root=m"));
}

}  // namespace
}  // namespace tavl
