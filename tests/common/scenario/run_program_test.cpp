// Starting a package utility program: the quoted command line, the program's folder and the
// handle handed back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/scenario/run_program.h"
#include "platform/processes/processes.h"
#include "platform/base/win32.h"
#include "support/test_machine.h"
#include "platform/machine/machine_control.h"

namespace tavl {
namespace {

// Runs a copy of the probe program under a path with spaces and checks, from its exit code and the
// file it writes, that RunProgram passed the arguments whole and started it in its own folder.
constexpr const char16_t* kProgram = u"C:\\Program Files\\Tools\\TVK7K1Z0.exe";

TEST(RunProgramTest, QuotesTheProgramAndRunsInItsFolder) {
    test::TestMachine machine;
    std::filesystem::create_directories(machine.HostPath(u"C:\\Program Files\\Tools"));
    std::filesystem::copy_file(std::string(TAVL_BINARY_DIR) + "/tavlprocessprobe", machine.HostPath(kProgram));
    ASSERT_TRUE(machine::AllowProgram(kProgram));
    HANDLE process = RunProgram(kProgram, u"\"C:\\a b\\x.tst\" --exit=3", 1);
    ASSERT_NE(process, nullptr);
    DWORD code = 0;
    // Windows reports STILL_ACTIVE for a running process, so a 3 here shows that the program has
    // ended.
    EXPECT_TRUE(GetExitCodeProcess(process, &code));
    EXPECT_EQ(code, 3u);
    EXPECT_TRUE(CloseHandle(process));
    // Searching backwards from position 0 tests for a prefix; what follows root= is not compared.
    EXPECT_EQ(machine.ReadHostFile(u"C:\\Program Files\\Tools\\probe.out").rfind(
                  "C:\\Program Files\\Tools\\TVK7K1Z0.exe\nC:\\a b\\x.tst\n--exit=3\nroot=", 0),
              0u);
    EXPECT_EQ(RunProgram(u"C:\\Program Files\\Tools\\missing.exe", u"", 1), nullptr);
}

}  // namespace
}  // namespace tavl
