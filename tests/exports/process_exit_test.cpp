// An application that returns from main with a driver library still loaded exits cleanly: the
// library's detach runs inside exit(), after the C++ runtime destroyed the statics of every object.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "machine_setup.h"
#include "support/test_machine.h"

extern char** environ;

namespace tavl::test {
namespace {

// The probe's exit status for a use, or a description of how it ended otherwise.
std::string RunProbe(const std::string& root, const char* use) {
    const std::string program = std::string(TAVL_BINARY_DIR) + "/tavlprocessexitprobe";
    const std::u16string wideName(setup::kSamplePrinterName);
    const std::string printer(wideName.begin(), wideName.end());
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(root.c_str()),
                               const_cast<char*>(printer.c_str()), const_cast<char*>(use), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return "not started";
    int status = 0;
    if (waitpid(child, &status, 0) != child) return "not waited for";
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "exit " + std::to_string(WEXITSTATUS(status));
}

TEST(ProcessExit, EachDriverLibraryLoadedAtExitDetachesCleanly) {
    TestMachine machine;
    std::string report;
    ASSERT_TRUE(setup::InstallSamplePrinter(report)) << report;
    for (const char* use : {"properties", "capabilities", "renderer", "exclusion"}) {
        SCOPED_TRACE(use);
        EXPECT_EQ(RunProbe(machine.Root(), use), "exit 0");
    }
}

}  // namespace
}  // namespace tavl::test
