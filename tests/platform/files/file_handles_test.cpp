// File handles: creation modes and their error codes, reading, writing, positioning, sizes, times.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "platform/file_test_helpers.h"
#include "platform/security/advapi32.h"
#include "support/child_processes.h"
#include "support/emulated_users.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

using namespace test;  // the file-call helpers

// Checks what file handles do from opening to closing: which creation modes and paths open, what
// reading, writing and positioning return, and how exactly the last-write time is kept. Most
// checks make a call and then compare its result, the last error and what a separate open by path
// finds afterwards. Handles opened with share mode 0 must be closed before the file is opened
// again, which decides the order of several steps. The last test switches between users and starts
// child processes to show that an earlier successful open never outlives a change of user or
// security.
constexpr const char16_t* kDataFile = u"C:\\WINDOWS\\temp\\data.bin";

TEST(CreateFile, CreationModesOnExistingAndMissingFiles) {
    struct Row {
        DWORD creation;
        bool exists;
        bool opens;
        DWORD error;
        const char* contentAfter;  // null: the file must not exist
    };
    // The error is compared on success too. CREATE_ALWAYS and OPEN_ALWAYS open an existing file
    // and still report ERROR_ALREADY_EXISTS; the other successful opens must replace the marker
    // value with NO_ERROR.
    const Row rows[] = {
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {CREATE_NEW, false, true, NO_ERROR, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {CREATE_ALWAYS, false, true, NO_ERROR, ""},
        {OPEN_EXISTING, true, true, NO_ERROR, "old"},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {OPEN_ALWAYS, false, true, NO_ERROR, ""},
        {TRUNCATE_EXISTING, true, true, NO_ERROR, ""},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(i);
        // A new machine for each row, so that a file made by one row does not exist for the next
        // one that expects it missing.
        test::TestMachine machine;
        if (row.exists) {
            ASSERT_TRUE(WriteWholeFile(kDataFile, "old"));
        }
        SetLastError(0xdeadbeef);
        ScopedHandle file(OpenForTest(kDataFile, GENERIC_READ | GENERIC_WRITE, 0, row.creation));
        EXPECT_EQ(file.Valid(), row.opens);
        EXPECT_EQ(GetLastError(), row.error);
        // The handle shares nothing, so the content can be read back only after it is closed. The
        // last error was compared before this, while it still belonged to the open.
        file.Close();
        if (row.contentAfter) {
            EXPECT_EQ(ReadWholeFile(kDataFile), row.contentAfter);
        } else {
            EXPECT_EQ(GetFileAttributesW(kDataFile), INVALID_FILE_ATTRIBUTES);
        }
    }
}

TEST(CreateFile, PathsThatCannotBeOpened) {
    test::TestMachine machine;
    struct Row {
        const char16_t* path;
        DWORD flags;
        DWORD error;
    };
    // The loop uses OPEN_ALWAYS, which would create a missing file, so these errors come from the
    // path itself. The folder row has no backup flag and is therefore denied; the open after the
    // loop passes the flag and succeeds.
    const Row rows[] = {
        {u"C:\\WINDOWS\\missing\\x.txt", 0, ERROR_PATH_NOT_FOUND},
        {u"temp\\x.txt", 0, ERROR_PATH_NOT_FOUND},
        {u"", 0, ERROR_PATH_NOT_FOUND},
        {u"C:\\WINDOWS\\temp\\a<b.txt", 0, ERROR_INVALID_NAME},
        {u"C:\\WINDOWS\\temp\\a*.txt", 0, ERROR_INVALID_NAME},
        {u"C:\\WINDOWS\\temp", 0, ERROR_ACCESS_DENIED},
        {u"Q:\\x.txt", 0, ERROR_PATH_NOT_FOUND},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Utf8FromWide(row.path));
        SetLastError(0xdeadbeef);
        HANDLE handle = CreateFileW(row.path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, row.flags, nullptr);
        EXPECT_EQ(handle, INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), row.error);
    }
    // With backup semantics a folder opens, for its times.
    ScopedHandle folder(CreateFileW(u"C:\\WINDOWS\\temp", 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    FILETIME written{};
    ASSERT_TRUE(folder.Valid());
    EXPECT_TRUE(GetFileTime(folder.Get(), nullptr, nullptr, &written));
    EXPECT_NE(test::Ticks(written), 0u);
}

TEST(CreateFile, PathsMatchWithoutRegardToCase) {
    test::TestMachine machine;
    ASSERT_TRUE(WriteWholeFile(u"C:\\WINDOWS\\Temp\\MixedCase.TXT", "first"));
    EXPECT_EQ(ReadWholeFile(u"c:\\windows\\TEMP\\mixedcase.txt"), "first");
    // Another case and forward slashes, with CREATE_ALWAYS underneath: this must replace the first
    // file and not put a second one beside it.
    ASSERT_TRUE(WriteWholeFile(u"C:/windows/temp/MIXEDCASE.txt", "second"));
    EXPECT_EQ(ReadWholeFile(u"C:\\WINDOWS\\temp\\MixedCase.TXT"), "second");
    size_t entries = 0;
    // Looks at the host folder directly, because lookups through the layer ignore case and would
    // hide a second file. The name must keep the spelling it was created with.
    for (const auto& entry : std::filesystem::directory_iterator(machine.HostPath(u"C:\\WINDOWS\\temp"))) {
        EXPECT_EQ(entry.path().filename(), "MixedCase.TXT");
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

TEST(FileData, ReadWritePositionAndSize) {
    test::TestMachine machine;
    ScopedHandle file(OpenForTest(kDataFile, GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW));
    ASSERT_TRUE(file.Valid());
    DWORD moved = 0;
    ASSERT_TRUE(WriteFile(file.Get(), "hello world", 11, &moved, nullptr));
    EXPECT_EQ(moved, 11u);

    char buffer[16] = {};
    EXPECT_EQ(SetFilePointer(file.Get(), 0, nullptr, FILE_BEGIN), 0u);
    ASSERT_TRUE(ReadFile(file.Get(), buffer, 5, &moved, nullptr));
    EXPECT_EQ(std::string(buffer, moved), "hello");
    // The file has 11 bytes, so 5 back from the end is 6, where "world" starts.
    EXPECT_EQ(SetFilePointer(file.Get(), -5, nullptr, FILE_END), 6u);
    ASSERT_TRUE(ReadFile(file.Get(), buffer, sizeof buffer, &moved, nullptr));
    EXPECT_EQ(std::string(buffer, moved), "world");
    // Set to a value no read here can return, to show that a read at the end succeeds and stores
    // 0.
    moved = 99;
    EXPECT_TRUE(ReadFile(file.Get(), buffer, sizeof buffer, &moved, nullptr));  // at the end
    EXPECT_EQ(moved, 0u);

    SetLastError(0xdeadbeef);
    // From position 11, 20 back would be -9.
    EXPECT_EQ(SetFilePointer(file.Get(), -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), 131u);  // ERROR_NEGATIVE_SEEK
    EXPECT_EQ(SetFilePointer(file.Get(), -6, nullptr, FILE_CURRENT), 5u);  // the failed move left it at 11
    // The high half goes in and comes back through this variable: 1 asks for 1 * 2^32 bytes, and
    // the return value carries only the low half.
    LONG high = 1;
    EXPECT_EQ(SetFilePointer(file.Get(), 0, &high, FILE_BEGIN), 0u);  // 4 GB: low half 0
    EXPECT_EQ(high, 1);
    // SetEndOfFile cuts at the current position, so the pointer has to come back from 4 GB first.
    // At 5 it leaves "hello".
    EXPECT_EQ(SetFilePointer(file.Get(), 5, nullptr, FILE_BEGIN), 5u);
    ASSERT_TRUE(SetEndOfFile(file.Get()));
    // Starts at 7 to show that GetFileSize writes the high half even when it is 0.
    DWORD sizeHigh = 7;
    EXPECT_EQ(GetFileSize(file.Get(), &sizeHigh), 5u);
    EXPECT_EQ(sizeHigh, 0u);
    EXPECT_TRUE(FlushFileBuffers(file.Get()));
    file.Close();
    EXPECT_EQ(ReadWholeFile(kDataFile), "hello");
}

TEST(FileData, HandlesDoOnlyWhatTheirAccessAllows) {
    test::TestMachine machine;
    ASSERT_TRUE(WriteWholeFile(kDataFile, "content"));
    struct Row {
        DWORD access;
        bool reads;
        bool writes;
        bool setsTimes;
    };
    // GENERIC_WRITE includes the right to set times, while FILE_WRITE_ATTRIBUTES gives that right
    // without letting the handle write data. Access 0 still opens the file but permits only
    // queries.
    const Row rows[] = {
        {GENERIC_READ, true, false, false},
        {GENERIC_WRITE, false, true, true},
        {GENERIC_READ | GENERIC_WRITE, true, true, true},
        {0, false, false, false},
        {FILE_WRITE_ATTRIBUTES, false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.access);
        ScopedHandle file(OpenForTest(kDataFile, row.access, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING));
        ASSERT_TRUE(file.Valid());
        char buffer[4];
        DWORD moved = 0;
        SetLastError(0xdeadbeef);
        EXPECT_EQ(ReadFile(file.Get(), buffer, 1, &moved, nullptr), row.reads ? TRUE : FALSE);
        if (!row.reads) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        }
        EXPECT_EQ(WriteFile(file.Get(), "c", 1, &moved, nullptr), row.writes ? TRUE : FALSE);
        FILETIME times[3];
        EXPECT_TRUE(GetFileTime(file.Get(), &times[0], &times[1], &times[2]));  // every handle may ask
        // Writes back the time just read, so a row that may set times puts in no new value of its
        // own.
        EXPECT_EQ(SetFileTime(file.Get(), nullptr, nullptr, &times[2]), row.setsTimes ? TRUE : FALSE);
    }
    SetLastError(0xdeadbeef);
    DWORD moved = 0;
    // With no valid handle nothing is read, so the counter can also serve as the buffer.
    EXPECT_FALSE(ReadFile(nullptr, &moved, 1, &moved, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(FileTimes, LastWriteTimeKeepsItsHundredNanoseconds) {
    test::TestMachine machine;
    ASSERT_TRUE(WriteWholeFile(kDataFile, "x"));
    // Ten ticks make a microsecond, so a store that keeps only microseconds would return the first
    // value ending in 560 and not 567, and would lose the final 1 of the second. The third is a
    // whole number of seconds.
    const ULONGLONG ticks[] = {133'000'000'001'234'567ull, 116'444'736'000'000'001ull, 125'911'584'000'000'000ull};
    for (ULONGLONG wanted : ticks) {
        SCOPED_TRACE(wanted);
        {
            // Shares nothing, so the inner block must close it before the query below can open the
            // file.
            ScopedHandle file(OpenForTest(kDataFile, GENERIC_WRITE, 0, OPEN_EXISTING));
            FILETIME time = test::FileTimeOf(wanted);
            // Passed as the last-access time: a zero time there must neither fail the call nor
            // disturb the last-write time.
            FILETIME leftAlone{0, 0};
            ASSERT_TRUE(SetFileTime(file.Get(), nullptr, &leftAlone, &time));
        }
        // Opened without any access right, as a time comparison does.
        ScopedHandle query(OpenForTest(kDataFile, 0, FILE_SHARE_READ, OPEN_EXISTING));
        ASSERT_TRUE(query.Valid());
        FILETIME written{};
        ASSERT_TRUE(GetFileTime(query.Get(), nullptr, nullptr, &written));
        EXPECT_EQ(test::Ticks(written), wanted);
    }
}

// A process remembers the grants of the files it opened; each is dropped when the user, the file's
// own security, its folder's security (which it inherits) or the file itself changes, also when
// another process makes the change.
TEST(CreateFile, RememberedGrantsFollowUsersAndSecurity) {
    TestMachine machine;
    constexpr const char16_t* kFolder = u"C:\\Users\\alice\\docs";
    constexpr const char16_t* kAlicesFile = u"C:\\Users\\alice\\docs\\notes.txt";
    ASSERT_TRUE(CreateProfiles({kAlice, kBob}));
    ActAs(kAlice);
    ASSERT_TRUE(CreateDirectoryW(kFolder, nullptr));
    // Made by a host tool: the file has no security of its own and inherits its folder's.
    ASSERT_TRUE(machine.WriteHostFile(kAlicesFile, "notes"));
    // Returns 0 when the open succeeds and the error code otherwise. The handle is closed at once,
    // so each call is a new open that has to be decided again, and no handle is left to cause a
    // sharing error.
    auto open = [&](DWORD access = GENERIC_READ) -> DWORD {
        HANDLE file = CreateFileW(kAlicesFile, access, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return GetLastError();
        CloseHandle(file);
        return 0;
    };
    const DWORD denied = ERROR_ACCESS_DENIED;
    PSID administrators = nullptr;
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                         &administrators));
    // The descriptor keeps a pointer to the ACL and no copy, so both arrays must live until the
    // last call that uses them, in the second child process below. The ACL takes 32 of its 64
    // bytes: 8 for its header, 8 for the entry's header and mask, and 16 for a SID with two
    // sub-authorities.
    alignas(8) BYTE descriptor[SECURITY_DESCRIPTOR_MIN_LENGTH] = {};
    alignas(4) BYTE acl[64] = {};
    InitializeSecurityDescriptor(descriptor, SECURITY_DESCRIPTOR_REVISION);
    InitializeAcl(reinterpret_cast<PACL>(acl), sizeof(acl), ACL_REVISION);
    // The two inherit flags let the entry pass from the folder to the files in it; without them,
    // setting it on the folder would not carry this grant to notes.txt.
    AddAccessAllowedAceEx(reinterpret_cast<PACL>(acl), ACL_REVISION, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE,
                          FILE_ALL_ACCESS, administrators);
    // The list names only the administrators, so other users get nothing from it.
    SetSecurityDescriptorDacl(descriptor, TRUE, reinterpret_cast<PACL>(acl), FALSE);
    EXPECT_EQ(open(), 0u);
    EXPECT_EQ(open(), 0u);  // remembered
    // Asks for more than the remembered read access, so it needs a grant of its own.
    EXPECT_EQ(open(GENERIC_READ | GENERIC_WRITE), 0u);
    ActAs(kBob);
    // The same process has just opened this file for alice; what it remembers for her must not
    // serve bob.
    EXPECT_EQ(open(), denied);
    ActAs(kAlice);
    EXPECT_EQ(open(), 0u);
    // The administrators take alice's folder: the file, which inherits its security, goes with it.
    ActAs(kAdministrator);
    // Only the folder's security changes here. The remembered grant is for the file, so it has to
    // be dropped because of a change one level up.
    ASSERT_TRUE(SetFileSecurityW(kFolder, DACL_SECURITY_INFORMATION, descriptor));
    ActAs(kAlice);
    EXPECT_EQ(open(), denied);
    // Given back to everyone by another process: seen at the next open.
    ASSERT_TRUE(RunInChildProcess([&] {
        ActAs(kAdministrator);
        PSID everyone = nullptr;
        SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
        // Hides the lambda of the same name inside this block; here open is the descriptor that
        // lets everyone in.
        alignas(8) BYTE open[SECURITY_DESCRIPTOR_MIN_LENGTH] = {};
        alignas(4) BYTE openAcl[64] = {};
        InitializeSecurityDescriptor(open, SECURITY_DESCRIPTOR_REVISION);
        InitializeAcl(reinterpret_cast<PACL>(openAcl), sizeof(openAcl), ACL_REVISION);
        AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone);
        AddAccessAllowedAceEx(reinterpret_cast<PACL>(openAcl), ACL_REVISION, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE,
                              FILE_ALL_ACCESS, everyone);
        SetSecurityDescriptorDacl(open, TRUE, reinterpret_cast<PACL>(openAcl), FALSE);
        // The result is kept so that the SID can be freed before the child returns it as its
        // outcome.
        const bool set = SetFileSecurityW(kFolder, DACL_SECURITY_INFORMATION, open) != FALSE;
        FreeSid(everyone);
        return set;
    }));
    // The denial just before must not stick either. The first open sees the new security, the
    // second repeats it with the grant remembered.
    EXPECT_EQ(open(), 0u);
    EXPECT_EQ(open(), 0u);
    // The file's own security, changed by another process.
    ASSERT_TRUE(RunInChildProcess([&] {
        ActAs(kAdministrator);
        // Now the file gets a list of its own. Its folder still admits everyone, so the denials
        // that follow can only come from the file.
        return SetFileSecurityW(kAlicesFile, DACL_SECURITY_INFORMATION, descriptor) != FALSE;
    }));
    EXPECT_EQ(open(), denied);
    // Opening for writing was granted to alice earlier as well, so that grant must be gone along
    // with the one for reading.
    EXPECT_EQ(open(GENERIC_READ | GENERIC_WRITE), denied);
    ActAs(kAdministrator);
    // The administrators are named in the list, so the file still opens for them: the denial
    // depends on the user.
    EXPECT_EQ(open(), 0u);
    FreeSid(administrators);
}

}  // namespace
}  // namespace tavl
