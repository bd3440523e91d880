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
        {"tavl-picture-generator", {"--help"}, 0, "usage: tavl-picture-generator OUTPUT_FOLDER"},
        {"tavl-picture-generator", {"--version"}, 0, "tavl-picture-generator " TAVL_VERSION "\n"},
        {"tavl-picture-generator", {"-x"}, 2, "unknown option '-x'"},
        {"tavl-picture-generator", {}, 2, "missing OUTPUT_FOLDER"},
        // A wrong value is refused as such, not taken for the operand it stands before.
        {"tavl-print-sample", {"--copies", "./m"}, 2, "--copies: not a count from 1 to 999: ./m"},
        {"tavl-print-sample", {"--paper", "b5"}, 2, "--paper: unknown value b5 (one of a4, letter, a3)"},
        {"tavl-print-sample", {"--paper", "A4", "--duplex", "Long", "no-such-root"}, 1,
         "tavl-print-sample: no-such-root: not a machine root (no such folder)"},
        // "--" ends the options: what follows is an operand, whatever it starts with.
        {"tavl-job-decode", {"--", "-x"}, 1, "tavl-job-decode: -x: "},
        {"tavl-job-view", {"--", "--help"}, 1, "tavl-job-view: --help: "},
        {"tavl-machine-setup", {"--", "a", "b"}, 2, "more than one MACHINE_ROOT"},
        {"tavl-print-host", {"--", "-m"}, 1, "tavl-print-host: -m: not a machine root (no such folder)"},
        {"tavl-api-sample", {"--", "-m"}, 1, "tavl-api-sample: -m: not a machine root (no such folder)"},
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
    EXPECT_FALSE(std::filesystem::exists("--help"));
}

// Every tool that works on a machine root says so of a folder that is none, before anything else.
TEST(ToolCommandLine, EveryToolSaysNotAMachineRoot) {
    const std::string folder = std::string(TAVL_BINARY_DIR) + "/samples";
    for (const char* tool : {"tavl-print-host", "tavl-print-sample", "tavl-pjl-apply", "tavl-drv-info", "tavl-api-sample"}) {
        SCOPED_TRACE(tool);
        const test::ToolRun run = test::RunTool(std::string(TAVL_BINARY_DIR) + "/" + tool, {folder});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(std::string(tool) + ": " + folder + ": not a machine root (a machine root holds "
                                  "machine.ini, registry/ and drives/; tavl-machine-setup makes one)\n"),
                  std::string::npos)
            << run.output;
    }
}

}  // namespace
}  // namespace tavl
