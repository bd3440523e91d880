// Path mapping of the machine root, the saving of its answers and the wide-string formatter.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/base/wide_string.h"
#include "platform/machine/machine_control.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

// These tests check how Windows paths become host paths below the machine root, how the user's
// profile is protected on the host, and what saving the settings does to leftover temporary files.
// Those that need a machine build their own TestMachine, so files made by one test do not reach
// another. The formatter and string tests at the end need no machine and work on small local
// buffers, where the returned length and the cut-off text are checked together.
TEST(PathMapping, ComponentsMatchWithoutRegardToCase) {
    test::TestMachine machine;
    std::string expected = machine.Root() + "/drives/c/WINDOWS/system32";
    EXPECT_EQ(machine.HostPath(u"c:\\windows\\SYSTEM32"), expected);
    EXPECT_EQ(machine.HostPath(u"C:/Windows/System32/"), expected);
    // The first ".." takes back WINDOWS and the other two find nothing left to climb, so the path
    // stays at drives/c instead of leaving the drive.
    EXPECT_EQ(machine.HostPath(u"C:\\WINDOWS\\..\\..\\..\\WINDOWS\\.\\system32"), expected);
    // The test makes no such file: the folders take the host's spelling, while the last name is
    // kept as it was asked for.
    EXPECT_EQ(machine.HostPath(u"C:\\WINDOWS\\New File.txt"), machine.Root() + "/drives/c/WINDOWS/New File.txt");
}

TEST(MachineRoot, TheUsersProfileIsPrivate) {
    test::TestMachine machine;
    struct stat info {};
    ASSERT_EQ(stat(machine.HostPath(u"C:\\Users\\user").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// The answers saved while other writers' temporary files of machine.ini lie beside it (a setup killed
// before its rename left one): a dead writer's goes; a running writer's stays, and so does a locked
// one (its writer's process number taken since by another process).
TEST(MachineRoot, SavingTheAnswersRemovesTheFilesOfKilledWriters) {
    test::TestMachine machine;
    const pid_t ended = fork();
    // _exit skips the exit handlers and buffered output that the child inherited from the test
    // process.
    if (ended == 0) _exit(0);
    ASSERT_GT(ended, 0);
    // Until it is reaped, an ended child still occupies its process number and would look alive.
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    auto temporary = [&](pid_t writer, pid_t thread) {
        return machine.Root() + "/machine.ini." + std::to_string(writer) + "-" + std::to_string(thread) + ".tmp";
    };
    const std::string killed = temporary(ended, ended);
    // The parent process outlives this test and is not the one that saves.
    const std::string running = temporary(getppid(), getppid());
    // The same dead process number as in killed, with another thread number to make the name
    // differ, so only the lock can keep this file.
    const std::string locked = temporary(ended, ended + 1);
    for (const std::string& path : {killed, running, locked}) std::ofstream(path) << "Os";
    const int lock = open(locked.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    // A flock lock belongs to the open file, so a second open conflicts with it even within this
    // process. It has to be held until SaveSettings returns.
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    EXPECT_TRUE(machine::SaveSettings());
    close(lock);
    EXPECT_FALSE(std::filesystem::exists(killed));
    EXPECT_TRUE(std::filesystem::exists(running));
    EXPECT_TRUE(std::filesystem::exists(locked));
}

TEST(PathMapping, RelativeAndUncPathsAreNotMapped) {
    test::TestMachine machine;
    for (const char16_t* path : {u"", u"WINDOWS", u"\\\\server\\share\\x", u"1:\\x", u"\\WINDOWS"}) {
        SCOPED_TRACE(Utf8FromWide(path));
        EXPECT_EQ(machine.HostPath(path), "");
    }
}

TEST(FormatWide, FormsWithWindowsLong) {
    WCHAR buffer[64];
    // The arguments are plain ints, so %ld has to read 32 bits, the width of a Windows long, for
    // -3 to come out right. The result counts characters without the terminator.
    EXPECT_EQ(FormatWide(buffer, 64, u"(%ld.%01d x %ld.%02d", 2100, 5, -3, 7), 15);
    EXPECT_EQ(std::u16string(buffer), u"(2100.5 x -3.07");
    // The width of %05d includes the sign: -42 becomes -0042.
    FormatWide(buffer, 64, u"%u-%x-%X-%05d-%s-%%", 4294967295u, 255u, 255u, -42, u"ab");
    EXPECT_EQ(std::u16string(buffer), u"4294967295-ff-FF--0042-ab-%");
    // Of the 4 places one goes to the terminator; the result is the 3 digits stored, not the 6 of
    // the whole number.
    EXPECT_EQ(FormatWide(buffer, 4, u"%d", 123456), 3);
    EXPECT_EQ(std::u16string(buffer), u"123");
}

TEST(WideString, CopyAppendAndCompare) {
    WCHAR buffer[6];
    EXPECT_EQ(WideCopyN(buffer, 6, u"abcdefgh"), 5u);
    EXPECT_EQ(std::u16string(buffer), u"abcde");
    WideCopyN(buffer, 6, u"ab");
    // The result is the whole length after the append: 2 characters were there and 3 of the 5 new
    // ones fit before the terminator.
    EXPECT_EQ(WideAppend(buffer, 6, u"cdefg"), 5u);
    EXPECT_EQ(std::u16string(buffer), u"abcde");
    EXPECT_EQ(WideCompareNoCase(u"Caf\u00e9", u"CAF\u00c9"), 0);
    EXPECT_LT(WideCompareNoCase(u"abc", u"abd"), 0);
    // The last character takes four bytes in UTF-8 and a surrogate pair in UTF-16, so both
    // conversions have to treat the pair as one character.
    EXPECT_EQ(Utf8FromWide(WideFromUtf8("x\xc3\xa9\xf0\x9f\x98\x80")), "x\xc3\xa9\xf0\x9f\x98\x80");
}

}  // namespace
}  // namespace tavl
