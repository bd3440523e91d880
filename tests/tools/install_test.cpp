// `cmake --install` puts the libraries, tools, package files and sample into a prefix, and the
// installed tools work from there, taking nothing from the build.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "support/test_machine.h"
#include "tools/tool_runner.h"

namespace tavl {
namespace {

namespace fs = std::filesystem;

// Installs the build into a fresh temporary folder with `cmake --install` and runs the setup and
// summary tools against what landed there. SetUp makes the folder and installs anew before each
// test, so nothing a test writes under prefix_ reaches the next one. One test runs the installed
// tools and reads from their output where files were copied from. The other runs the build's own
// setup tool with TAVL_PREFIX naming first the install and then a folder that is not there.
class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string base = fs::temp_directory_path().string() + "/tavl-install-XXXXXX";
        // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer;
        // base then holds the folder's real name.
        ASSERT_NE(mkdtemp(base.data()), nullptr);
        // Set before the install runs: GoogleTest calls TearDown even after a fatal failure in
        // SetUp, so it gets the folder of a failed install too.
        prefix_ = base;
        const test::ToolRun install = test::RunTool(TAVL_CMAKE_COMMAND, {"--install", TAVL_BUILD_DIR, "--prefix", prefix_});
        ASSERT_EQ(install.exitCode, 0) << install.output;
    }
    void TearDown() override { test::RemoveHostTree(prefix_); }

    std::string prefix_;
};

TEST_F(InstallTest, InstalledToolsWorkFromThePrefix) {
    for (const char* file : {"bin/tavl-machine-setup", "bin/tavl-model-summary", "lib/libtavlplatform.so",
                             "lib/libtavlui.so", "lib/libtavlgr.so", "lib/libtavlexc.so", "lib/libtv22j150.so", "lib/libtvk7j123.so",
                             "lib/libtmpninf.so",
                             "share/tavl/package/TVK7K1us.DLL", "share/tavl/package/TVK7K1jp.DLL",
                             "share/tavl/package/TVK7C1XX.DLL", "share/tavl/samples/TAVL5000.TPD"}) {
        EXPECT_TRUE(fs::is_regular_file(prefix_ + "/" + file)) << file;
    }

    // Run without the build's environment: the package comes from the prefix alone.
    const test::ToolRun setup =
        test::RunTool(prefix_ + "/bin/tavl-machine-setup", {prefix_ + "/machine"}, "env -u TAVL_PREFIX -u TAVL_MACHINE_ROOT");
    ASSERT_EQ(setup.exitCode, 0) << setup.output;
    for (const std::string& line : {"copied: " + prefix_ + "/lib/libtavlgr.so -> tavlgr.dll",
                                    "copied: " + prefix_ + "/share/tavl/package/TVK7K1us.DLL -> TVK7K1us.DLL",
                                    "copied: " + prefix_ + "/share/tavl/samples/TAVL5000.TPD -> TAVL5000.TPD",
                                    std::string("printer: TAVL Office 5000 on LPT1:")}) {
        EXPECT_NE(setup.output.find(line), std::string::npos) << line << "\n" << setup.output;
    }
    // The "copied:" lines name their source, so a build path here would mean that something came
    // from the build and not from the prefix.
    EXPECT_EQ(setup.output.find(TAVL_BUILD_DIR), std::string::npos) << setup.output;

    const test::ToolRun summary =
        test::RunTool(prefix_ + "/bin/tavl-model-summary", {prefix_ + "/share/tavl/samples/TAVL5000.TPD"});
    EXPECT_EQ(summary.exitCode, 0) << summary.output;
}

// TAVL_PREFIX names the install prefix the setup takes the package from, wherever it runs.
TEST_F(InstallTest, PrefixVariableNamesWhereThePackageComesFrom) {
    // The tool in the build folder is run here, not the installed one, so a source under prefix_
    // shows that the variable decided it.
    const test::ToolRun setup = test::RunTool(std::string(TAVL_BINARY_DIR) + "/tavl-machine-setup",
                                              {prefix_ + "/machine"}, "TAVL_PREFIX='" + prefix_ + "'");
    ASSERT_EQ(setup.exitCode, 0) << setup.output;
    EXPECT_NE(setup.output.find("copied: " + prefix_ + "/lib/libtavlui.so"), std::string::npos) << setup.output;

    const test::ToolRun missing = test::RunTool(std::string(TAVL_BINARY_DIR) + "/tavl-machine-setup",
                                                {prefix_ + "/other"}, "TAVL_PREFIX='" + prefix_ + "/nothing'");
    EXPECT_EQ(missing.exitCode, 1) << missing.output;
    EXPECT_NE(missing.output.find("no driver package under TAVL_PREFIX="), std::string::npos) << missing.output;
}

}  // namespace
}  // namespace tavl
