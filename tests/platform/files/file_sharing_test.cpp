// Share modes between open handles of this process and of another process of the same machine.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/file_test_helpers.h"
#include "platform/base/kernel32.h"
#include "support/child_processes.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

using namespace test;  // the file-call helpers

constexpr const char16_t* kSharedFile = u"C:\\WINDOWS\\temp\\shared.dat";
constexpr DWORD DELETE = 0x00010000;  // the standard right to delete the file

TEST(FileSharing, SecondOpenMustFitTheFirst) {
    test::TestMachine machine;
    ASSERT_TRUE(WriteWholeFile(kSharedFile, "data"));
    struct Row {
        DWORD firstAccess, firstShare, secondAccess, secondShare;
        bool secondOpens;
    };
    const Row rows[] = {
        {R, SR, R, SR, true},
        {R, SR, W, SR | SW, false},      // the first does not share writing
        {R, SR | SW, W, SR | SW, true},
        {W, SR | SW, R, SR, false},      // the second refuses to share the first's writing
        {W, SR | SW, R, SR | SW, true},
        {R, 0, R, SR | SW | SD, false},
        {R | W, SR | SW, R | W, SR | SW, true},
        {0, 0, R | W, 0, true},          // a handle without access rights takes no part
        {R | W, 0, 0, 0, true},
        {R, SR, FILE_READ_DATA, SR, true},
        {R, SR, FILE_ALL_ACCESS, SR | SW | SD, false},
        {R, SR | SW, DELETE, SR | SW | SD, false},  // the first does not share deletion
        {R, SR | SW | SD, DELETE, SR | SW, true},
        {DELETE, SR | SW | SD, R, SR | SW, false},  // the second refuses to share the first's deletion
        {R | W, SR | SD, R, SR | SW | SD, true},    // only writing is not shared, and the second only reads
        {R | W, SR | SW | SD, R, SR | SD, false},   // the second refuses to share the first's writing
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(i);
        ScopedHandle first(OpenForTest(kSharedFile, row.firstAccess, row.firstShare, OPEN_EXISTING));
        ASSERT_TRUE(first.Valid());
        SetLastError(0xdeadbeef);
        ScopedHandle second(OpenForTest(kSharedFile, row.secondAccess, row.secondShare, OPEN_EXISTING));
        EXPECT_EQ(second.Valid(), row.secondOpens);
        if (!row.secondOpens) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        }
    }
    // Every handle is closed again: an exclusive open succeeds.
    EXPECT_TRUE(ScopedHandle(OpenForTest(kSharedFile, R | W, 0, OPEN_EXISTING)).Valid());
}

TEST(FileSharing, DeletingAndRenamingNeedSharedDeletion) {
    test::TestMachine machine;
    constexpr const char16_t* kMoved = u"C:\\WINDOWS\\temp\\moved.dat";
    ASSERT_TRUE(WriteWholeFile(kSharedFile, "data"));
    {
        ScopedHandle open(OpenForTest(kSharedFile, R, SR | SW, OPEN_EXISTING));
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(DeleteFileW(kSharedFile));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(MoveFileExW(kSharedFile, kMoved, 0));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        // Replacing the open file by a rename is refused too.
        ASSERT_TRUE(WriteWholeFile(kMoved, "new"));
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(MoveFileExW(kMoved, kSharedFile, MOVEFILE_REPLACE_EXISTING));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    }
    {
        ScopedHandle open(OpenForTest(kSharedFile, R, SR | SD, OPEN_EXISTING));
        EXPECT_TRUE(MoveFileExW(kMoved, kSharedFile, MOVEFILE_REPLACE_EXISTING));
    }
    EXPECT_EQ(test::ReadWholeFile(kSharedFile), "new");
    EXPECT_TRUE(DeleteFileW(kSharedFile));
}

// Waits for a 1 byte from a pipe; false for anything else or when the other end closed.
bool AwaitSignal(int fd) {
    char byte = 0;
    return ::read(fd, &byte, 1) == 1 && byte == 1;
}

void Signal(int fd) {
    char byte = 1;
    ASSERT_EQ(::write(fd, &byte, 1), 1);
}

TEST(FileSharing, HandlesOfAnotherProcessCount) {
    test::TestMachine machine;
    ASSERT_TRUE(WriteWholeFile(kSharedFile, "data"));
    int toParent[2];
    int toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    pid_t child = test::StartChildProcess([&] {
        // The child holds the file open without sharing and ends without closing it.
        HANDLE held = OpenForTest(kSharedFile, R, 0, OPEN_EXISTING);
        char ok = held != INVALID_HANDLE_VALUE ? 1 : 0;
        if (::write(toParent[1], &ok, 1) != 1) return 2;
        char byte;
        if (::read(toChild[0], &byte, 1) != 1) return 3;
        return 0;
    });
    ASSERT_GE(child, 0);
    ASSERT_TRUE(AwaitSignal(toParent[0]));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(ScopedHandle(OpenForTest(kSharedFile, R, SR | SW | SD, OPEN_EXISTING)).Valid());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(DeleteFileW(kSharedFile));
    // Querying times needs no share: a handle without access rights opens.
    EXPECT_TRUE(ScopedHandle(OpenForTest(kSharedFile, 0, SR, OPEN_EXISTING)).Valid());
    Signal(toChild[1]);
    EXPECT_EQ(test::WaitChildProcess(child), 0);
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);
    // The dead process's handle is gone with it.
    EXPECT_TRUE(ScopedHandle(OpenForTest(kSharedFile, R | W, 0, OPEN_EXISTING)).Valid());
}

}  // namespace
}  // namespace tavl
