// Processes: programs of the machine started by CreateProcessW, their arguments by Windows'
// quoting rules, folders, waits, exit codes and the refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/kernel32.h"
#include "platform/processes/processes.h"
#include "platform/base/wide_string.h"
#include "platform/machine/machine_control.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

// Checks command line splitting on its own, then starts a probe binary through CreateProcessW and
// judges each run by its exit code, its handles and the probe.out file in its working folder. The
// fixture places the probe at kProbePath and allows it before a test body runs. Start fills a
// PROCESS_INFORMATION whose two handles the test must close, mostly through WaitAndClose, and
// Output is read after that wait. A probe started with --wait runs until probe.go appears in its
// folder, so that file has to be written before anything waits for its end without a bound.
constexpr const char16_t* kDriverFolder = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3";
constexpr const char16_t* kProbePath = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\PROBE.EXE";

struct SplitCase {
    std::u16string line;
    std::vector<std::u16string> arguments;
};

TEST(SplitCommandLineTest, FollowsWindowsQuotingRules) {
    // C++ escaping comes off first: the 2n case holds two backslashes and a quote, which give one
    // backslash and open a quoted part that keeps "b c" together.
    const SplitCase cases[] = {
        {u"prog a b", {u"prog", u"a", u"b"}},
        {u"\"C:\\Program Files\\x.exe\" a", {u"C:\\Program Files\\x.exe", u"a"}},
        {u"\"C:\\dir\\\"x a", {u"C:\\dir\\", u"x", u"a"}},  // no escapes in the program name
        {u"p \"a b\"\tc", {u"p", u"a b", u"c"}},
        {u"p a\\\\\\b", {u"p", u"a\\\\\\b"}},          // backslashes before no quote are literal
        {u"p a\\\\\"b c\"", {u"p", u"a\\b c"}},          // 2n backslashes + quote: n, quote toggles
        {u"p a\\\\\\\"b", {u"p", u"a\\\"b"}},            // 2n+1: n and a literal quote
        {u"p \"a\"\"b\"", {u"p", u"a\"b"}},              // doubled quote inside quotes
        {u"p a\"b c\"d", {u"p", u"ab cd"}},
        {u"p \"\"", {u"p", u""}},
        {u"  p a", {u"", u"p", u"a"}},                   // leading blanks: empty program name
        {u"p   ", {u"p"}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(platform::SplitCommandLine(c.line), c.arguments) << Utf8FromWide(c.line);
    }
}

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without copy options this throws when the target exists or its folder does not, so it
        // relies on a new machine that already has the driver folder.
        std::filesystem::copy_file(std::string(TAVL_BINARY_DIR) + "/tavlprocessprobe", machine_.HostPath(kProbePath));
        ASSERT_TRUE(machine::AllowProgram(kProbePath));
    }

    // Starts the probe; false when CreateProcessW failed.
    bool Start(LPCWSTR application, std::u16string commandLine, LPCWSTR folder, PROCESS_INFORMATION& info) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        // wShowWindow counts only when this flag is set.
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = 0;
        // CreateProcessW takes a writable command line, hence the by-value string and data(). An
        // empty string is passed as null, so a test cannot hand over an empty line through here.
        return CreateProcessW(application, commandLine.empty() ? nullptr : commandLine.data(), nullptr, nullptr,
                              FALSE, 0, nullptr, folder, &startup, &info) != FALSE;
    }

    // Waits without a bound, then reads the code, since a running program would report
    // STILL_ACTIVE. The handle values stay in info after closing, so a second call on it would use
    // stale handles.
    static DWORD WaitAndClose(PROCESS_INFORMATION& info) {
        EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
        DWORD code = 0;
        EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
        EXPECT_TRUE(CloseHandle(info.hThread));
        EXPECT_TRUE(CloseHandle(info.hProcess));
        return code;
    }

    // The folder must be the one given to Start, because the probe writes its output where it
    // runs.
    std::string Output(const std::u16string& folder) const { return machine_.ReadHostFile(folder + u"\\probe.out"); }

    test::TestMachine machine_;
};

TEST_F(ProcessTest, RunsTheProgramWithSplitArgumentsInTheFolderOnTheSameMachine) {
    PROCESS_INFORMATION info{};
    // The application path picks the program, while the first argument comes from the line and
    // names another path. In the third argument two backslashes and a quote become one backslash,
    // giving c\d e.
    ASSERT_TRUE(Start(kProbePath, u"\"C:\\x y\\probe.exe\" \"a b\" c\\\\\"d e\" --exit=7", kDriverFolder, info));
    EXPECT_NE(info.dwProcessId, 0u);
    EXPECT_EQ(WaitAndClose(info), 7u);
    // The root line shows that the child works on the same machine directory as the test.
    EXPECT_EQ(Output(kDriverFolder),
              "C:\\x y\\probe.exe\na b\nc\\d e\n--exit=7\nroot=" + machine_.Root() + "\nuser=user\n");
}

TEST_F(ProcessTest, TakesTheProgramFromTheCommandLineAddingExe) {
    // C:\work must exist before the start, as a missing folder is refused with ERROR_DIRECTORY.
    ASSERT_TRUE(machine_.WriteHostFile(u"C:\\work\\keep.txt", "x"));
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(Start(nullptr, u"\"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\probe\" one", u"C:\\work", info));
    EXPECT_EQ(WaitAndClose(info), 0u);
    // The path without its extension takes 48 characters and a line break, so "one" and its line
    // break end at 53, inside the 60 looked at.
    EXPECT_EQ(Output(u"C:\\work").substr(0, 60).find("one\n") != std::string::npos, true);
}

TEST_F(ProcessTest, WithoutCommandLineTheProgramPathIsTheOnlyArgument) {
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(Start(kProbePath, u"", kDriverFolder, info));
    EXPECT_EQ(WaitAndClose(info), 0u);
    // Compares the first line alone: 52 characters of path plus the line break.
    EXPECT_EQ(Output(kDriverFolder).substr(0, std::char_traits<char16_t>::length(kProbePath) + 1),
              Utf8FromWide(kProbePath) + "\n");
}

// The program runs until the test lets it end, so the bounded wait meets it running however slowly
// the machine starts it.
TEST_F(ProcessTest, BoundedWaitTimesOutWhileTheProgramRunsAndThreadHandleWaitsToo) {
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(Start(kProbePath, u"probe --wait", kDriverFolder, info));
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 10), WAIT_TIMEOUT);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    // Lets the probe end; without it the unbounded wait below would never return.
    ASSERT_TRUE(machine_.WriteHostFile(std::u16string(kDriverFolder) + u"\\probe.go", ""));
    EXPECT_EQ(WaitForSingleObject(info.hThread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_OBJECT_0);
    EXPECT_FALSE(GetExitCodeProcess(info.hThread, &code));  // a thread handle is no process handle
    EXPECT_EQ(WaitAndClose(info), 0u);
}

// The machine's programs have no message queue another process sees: as for a console program on
// Windows, the wait for input idle returns at once, here while the program still runs.
TEST_F(ProcessTest, InputIdleWaitReturnsAtOnceForAProgramWithoutAMessageQueue) {
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(Start(kProbePath, u"probe --wait", kDriverFolder, info));
    // The probe is still waiting for probe.go, so a call that waited for its end would hang here.
    EXPECT_EQ(WaitForInputIdle(info.hProcess, INFINITE), 0u);
    SetLastError(0xdeadbeef);
    EXPECT_EQ(WaitForInputIdle(info.hThread, INFINITE), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    ASSERT_TRUE(machine_.WriteHostFile(std::u16string(kDriverFolder) + u"\\probe.go", ""));
    EXPECT_EQ(WaitAndClose(info), 0u);
}

struct RefusalCase {
    const char16_t* program;
    const char16_t* folder;
    DWORD error;
};

TEST_F(ProcessTest, RefusesWhatIsNoProgramOfTheMachine) {
    // This file also makes C:\data exist, which is why missing.exe there gives
    // ERROR_FILE_NOT_FOUND, but under C:\nowhere ERROR_PATH_NOT_FOUND.
    ASSERT_TRUE(machine_.WriteHostFile(u"C:\\data\\text.exe", "MZ not for this host"));
    const RefusalCase cases[] = {
        {u"C:\\data\\missing.exe", nullptr, ERROR_FILE_NOT_FOUND},
        {u"C:\\nowhere\\missing.exe", nullptr, ERROR_PATH_NOT_FOUND},
        {u"C:\\data\\text.exe", nullptr, ERROR_BAD_EXE_FORMAT},
        {u"C:\\data", nullptr, ERROR_ACCESS_DENIED},
        {u"probe.exe", nullptr, ERROR_PATH_NOT_FOUND},  // relative names are not searched
        {kProbePath, u"C:\\data\\text.exe", ERROR_DIRECTORY},
        {kProbePath, u"C:\\missing", ERROR_DIRECTORY},
    };
    for (const RefusalCase& c : cases) {
        PROCESS_INFORMATION info{};
        // Cleared for each case, as neighbouring cases can expect the same error and a leftover
        // one would pass.
        SetLastError(0);
        EXPECT_FALSE(Start(c.program, u"", c.folder, info)) << Utf8FromWide(c.program);
        EXPECT_EQ(GetLastError(), c.error) << Utf8FromWide(c.program);
    }
}

TEST_F(ProcessTest, AClosedProgramHandleLeavesNoZombieAndUnknownHandlesFail) {
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(Start(kProbePath, u"probe", kDriverFolder, info));
    EXPECT_TRUE(CloseHandle(info.hThread));
    EXPECT_TRUE(CloseHandle(info.hProcess));
    DWORD code = 0;
    // Closing left the old value in info, so these calls receive a handle that no longer names
    // anything.
    EXPECT_FALSE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_FAILED);
}

}  // namespace
}  // namespace tavl
