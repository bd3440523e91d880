// File operations: existence, forced deletion, copies, write times, exact transfers and the
// update rules of package files.
#include "common/files/file_ops.h"

#include <gtest/gtest.h>

#include <string>

#include "common/files/driver_file_update.h"
#include "common/context/printer_context.h"
#include "platform/base/kernel32.h"
#include "common/fixtures/printer_fixture.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

constexpr FILETIME kOlder{0x10000000u, 0x01D00000u};
constexpr FILETIME kNewer{0x20000000u, 0x01D90000u};

bool SetWriteTime(const char16_t* path, const FILETIME& time) {
    const HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool ok = SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
    return ok;
}

TEST(FileExists, OpensForSharedReading) {
    test::TestMachine machine;
    ASSERT_TRUE(machine.WriteHostFile(u"C:\\data\\a.ini", "x"));
    EXPECT_TRUE(FileExists(u"C:\\data\\a.ini"));
    EXPECT_FALSE(FileExists(u"C:\\data\\missing.ini"));
    EXPECT_FALSE(FileExists(nullptr));
    // Held open for writing without read sharing elsewhere: counts as absent.
    const HANDLE writer =
        CreateFileW(u"C:\\data\\a.ini", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(FileExists(u"C:\\data\\a.ini"));
    CloseHandle(writer);
}

TEST(DeleteFileForced, DeletesReadOnlyFilesAndRefusesMissingOnes) {
    test::TestMachine machine;
    ASSERT_TRUE(machine.WriteHostFile(u"C:\\data\\ro.ini", "x"));
    ASSERT_TRUE(SetFileAttributesW(u"C:\\data\\ro.ini", FILE_ATTRIBUTE_READONLY));
    ASSERT_FALSE(DeleteFileW(u"C:\\data\\ro.ini"));
    EXPECT_TRUE(DeleteFileForced(u"C:\\data\\ro.ini"));
    EXPECT_FALSE(FileExists(u"C:\\data\\ro.ini"));
    EXPECT_FALSE(DeleteFileForced(u"C:\\data\\missing.ini"));
    EXPECT_FALSE(DeleteFileForced(nullptr));
}

TEST(DeleteFilesByPattern, DeletesEveryMatchInTheFolder) {
    test::TestMachine machine;
    for (const char16_t* name : {u"C:\\d\\a.tst", u"C:\\d\\b.TST", u"C:\\d\\keep.ini"})
        ASSERT_TRUE(machine.WriteHostFile(name, "x"));
    ASSERT_TRUE(SetFileAttributesW(u"C:\\d\\b.TST", FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(DeleteFilesByPattern(u"C:\\d\\*.tst"));
    EXPECT_FALSE(FileExists(u"C:\\d\\a.tst"));
    EXPECT_FALSE(FileExists(u"C:\\d\\b.TST"));
    EXPECT_TRUE(FileExists(u"C:\\d\\keep.ini"));
    EXPECT_FALSE(DeleteFilesByPattern(u"C:\\d\\*.tst"));  // nothing left to match
    EXPECT_FALSE(DeleteFilesByPattern(u"*.ini"));         // no folder part
    EXPECT_TRUE(FileExists(u"C:\\d\\keep.ini"));
}

TEST(FolderAndAttributes, CreateFolderAndClearReadOnly) {
    test::TestMachine machine;
    EXPECT_TRUE(CreateFolder(u"C:\\newfolder"));
    EXPECT_TRUE(CreateFolder(u"C:\\newfolder"));  // already there
    EXPECT_FALSE(CreateFolder(u"C:\\missing\\deeper"));
    EXPECT_FALSE(CreateFolder(nullptr));

    ASSERT_TRUE(machine.WriteHostFile(u"C:\\newfolder\\f.ini", "x"));
    ASSERT_TRUE(SetFileAttributesW(u"C:\\newfolder\\f.ini", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_TRUE(ClearReadOnly(u"C:\\newfolder\\f.ini"));
    EXPECT_EQ(GetFileAttributesW(u"C:\\newfolder\\f.ini") & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_TRUE(ClearReadOnly(u"C:\\newfolder\\missing.ini"));
}

TEST(CopyFileResetAttributes, TargetEndsAsArchive) {
    test::TestMachine machine;
    ASSERT_TRUE(machine.WriteHostFile(u"C:\\src\\a.dll", "payload"));
    ASSERT_TRUE(SetFileAttributesW(u"C:\\src\\a.dll", FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(CopyFileResetAttributes(u"C:\\src\\a.dll", u"C:\\WINDOWS\\a.dll", false));
    EXPECT_EQ(machine.ReadHostFile(u"C:\\WINDOWS\\a.dll"), "payload");
    EXPECT_EQ(GetFileAttributesW(u"C:\\WINDOWS\\a.dll") & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE),
              static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_FALSE(CopyFileResetAttributes(u"C:\\src\\a.dll", u"C:\\WINDOWS\\a.dll", true));
    EXPECT_FALSE(CopyFileResetAttributes(u"C:\\src\\missing.dll", u"C:\\WINDOWS\\b.dll", false));
    EXPECT_FALSE(CopyFileResetAttributes(nullptr, u"C:\\WINDOWS\\b.dll", false));
}

TEST(HasSameWriteTime, ComparesBothHalvesOfTheTime) {
    test::TestMachine machine;
    ASSERT_TRUE(machine.WriteHostFile(u"C:\\t\\a", "a"));
    ASSERT_TRUE(machine.WriteHostFile(u"C:\\t\\b", "b"));
    ASSERT_TRUE(SetWriteTime(u"C:\\t\\a", kOlder));
    ASSERT_TRUE(SetWriteTime(u"C:\\t\\b", kOlder));
    EXPECT_TRUE(HasSameWriteTime(u"C:\\t\\a", u"C:\\t\\b"));
    ASSERT_TRUE(SetWriteTime(u"C:\\t\\b", kNewer));
    EXPECT_FALSE(HasSameWriteTime(u"C:\\t\\a", u"C:\\t\\b"));
    EXPECT_FALSE(HasSameWriteTime(u"C:\\t\\a", u"C:\\t\\missing"));
}

TEST(ExactTransfers, WholeCountOrFailure) {
    test::TestMachine machine;
    const HANDLE file =
        CreateFileW(u"C:\\t.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const char data[] = "0123456789";
    EXPECT_EQ(WriteFileExact(file, data, 10), 10);
    ASSERT_EQ(SetFilePointer(file, 0, nullptr, FILE_BEGIN), 0u);
    char back[16] = {};
    EXPECT_EQ(ReadFileExact(file, back, 10), 10);
    EXPECT_EQ(std::string(back), "0123456789");
    // The file ends before the count: a short read is a failure, not success.
    ASSERT_EQ(SetFilePointer(file, 6, nullptr, FILE_BEGIN), 6u);
    EXPECT_EQ(ReadFileExact(file, back, 10), -1);
    CloseHandle(file);
    EXPECT_EQ(ReadFileExact(INVALID_HANDLE_VALUE, back, 4), -1);
    EXPECT_EQ(WriteFileExact(INVALID_HANDLE_VALUE, data, 4), -1);
}

TEST(UpdateFile, ModesAndWriteTimes) {
    struct Case {
        const char* what;
        int mode;
        bool sourceExists;
        bool targetExists;
        bool sameTime;
        bool expected;
        const char* targetAfter;  // content of the target afterwards, "" for none
    } cases[] = {
        {"missing mode: copies a missing target", kUpdateWhenMissing, true, false, false, true, "new"},
        {"missing mode: present target stays", kUpdateWhenMissing, true, true, false, true, "old"},
        {"missing mode: no source", kUpdateWhenMissing, false, false, false, false, ""},
        {"refresh: different time replaces read-only target", kUpdateRefresh, true, true, false, true, "new"},
        {"refresh: same time leaves target", kUpdateRefresh, true, true, true, false, "old"},
        {"refresh: missing target counts as different", kUpdateRefresh, true, false, false, true, "new"},
        {"refresh: no source", kUpdateRefresh, false, true, false, false, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestMachine machine;
        const char16_t* source = u"C:\\pkg\\file.dll";
        const char16_t* target = u"C:\\WINDOWS\\file.dll";
        if (c.sourceExists) {
            ASSERT_TRUE(machine.WriteHostFile(source, "new"));
            ASSERT_TRUE(SetWriteTime(source, kNewer));
        }
        if (c.targetExists) {
            ASSERT_TRUE(machine.WriteHostFile(target, "old"));
            ASSERT_TRUE(SetWriteTime(target, c.sameTime ? kNewer : kOlder));
            ASSERT_TRUE(SetFileAttributesW(target, FILE_ATTRIBUTE_READONLY));
        }
        EXPECT_EQ(UpdateFile(target, source, c.mode), c.expected);
        EXPECT_EQ(machine.ReadHostFile(target), c.targetAfter);
    }
}

TEST(UpdateFile, NeedsFullPathsAndSkipsTheSameFile) {
    test::TestMachine machine;
    ASSERT_TRUE(machine.WriteHostFile(u"C:\\pkg\\file.dll", "new"));
    EXPECT_FALSE(UpdateFile(u"file.dll", u"C:\\pkg\\file.dll", kUpdateRefresh));
    EXPECT_FALSE(UpdateFile(u"C:\\WINDOWS\\file.dll", u"pkg\\file.dll", kUpdateRefresh));
    EXPECT_TRUE(UpdateFile(u"c:\\PKG\\file.DLL", u"C:\\pkg\\file.dll", kUpdateRefresh));
}

TEST(InstallDriverFile, CopiesFromTheDriverFolder) {
    test::TestMachine machine;
    test::InstalledPrinter printer(machine);
    ASSERT_NE(printer.Handle(), nullptr);
    PrinterContext context{};
    context.printer = printer.Handle();
    const std::u16string folder = test::kDriverFolder;
    ASSERT_TRUE(machine.WriteHostFile(folder + u"\\TV22J170.ini", "common"));
    ASSERT_TRUE(machine.WriteHostFile(folder + u"\\pkg.ini", "renamed"));

    // A bare name goes to the system folder.
    EXPECT_TRUE(InstallDriverFile(u"TV22J170.ini", nullptr, kUpdateWhenMissing, &context));
    EXPECT_EQ(machine.ReadHostFile(u"C:\\WINDOWS\\system32\\TV22J170.ini"), "common");
    // A full target takes the driver folder's file of its own name, or the named source.
    ASSERT_TRUE(CreateFolder(u"C:\\_tavl"));
    EXPECT_TRUE(InstallDriverFile(u"C:\\_tavl\\TV22J170.ini", nullptr, kUpdateRefresh, &context));
    EXPECT_EQ(machine.ReadHostFile(u"C:\\_tavl\\TV22J170.ini"), "common");
    EXPECT_TRUE(InstallDriverFile(u"C:\\_tavl\\other.ini", u"pkg.ini", kUpdateRefresh, &context));
    EXPECT_EQ(machine.ReadHostFile(u"C:\\_tavl\\other.ini"), "renamed");
    EXPECT_TRUE(InstallDriverFileToSystem(u"copy.ini", u"pkg.ini", kUpdateWhenMissing, &context));
    EXPECT_EQ(machine.ReadHostFile(u"C:\\WINDOWS\\system32\\copy.ini"), "renamed");
    // A source missing from the driver folder, or no driver information at all.
    EXPECT_FALSE(InstallDriverFile(u"absent.ini", nullptr, kUpdateWhenMissing, &context));
    PrinterContext noPrinter{};
    EXPECT_FALSE(InstallDriverFile(u"TV22J170.ini", nullptr, kUpdateRefresh, &noPrinter));
}

}  // namespace
}  // namespace tavl
