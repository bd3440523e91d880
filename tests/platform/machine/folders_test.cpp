// The machine's well-known folders, full path names and creating and removing folders.
#include <gtest/gtest.h>

#include <string>

#include "platform/file_test_helpers.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"
#include "platform/machine/machine_control.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

// Checks the emulated Win32 folder calls against a machine that each test builds for itself as its
// first step. Most cases are tables of rows run through one loop, with SCOPED_TRACE naming the row
// that failed. Two habits run through the tests: buffers, pointers and the last error are preset
// to values no correct answer would leave, so an untouched output shows, and size rules are
// derived from the expected string's own length. The last test instead builds up state, so its
// steps depend on their order.
TEST(Folders, WindowsBufferRules) {
    test::TestMachine machine;
    struct Row {
        const char* name;
        // One signature for all four calls: GetTempPathW takes the size before the buffer, so its
        // lambda swaps the arguments.
        DWORD (*query)(LPWSTR, DWORD);
        std::u16string expected;
    };
    const Row rows[] = {
        {"windows", [](LPWSTR b, DWORD n) -> DWORD { return GetWindowsDirectoryW(b, n); }, u"C:\\WINDOWS"},
        {"system", [](LPWSTR b, DWORD n) -> DWORD { return GetSystemDirectoryW(b, n); }, u"C:\\WINDOWS\\system32"},
        {"shared windows", [](LPWSTR b, DWORD n) -> DWORD { return GetSystemWindowsDirectoryW(b, n); }, u"C:\\WINDOWS"},
        {"temp", [](LPWSTR b, DWORD n) { return GetTempPathW(n, b); }, u"C:\\Users\\user\\AppData\\Local\\Temp\\"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DWORD length = static_cast<DWORD>(row.expected.size());
        WCHAR buffer[64];
        std::fill(std::begin(buffer), std::end(buffer), WCHAR{0xcccc});
        // Sizes count the terminating null, the returned length does not: C:\WINDOWS is 10
        // characters, so a size of 11 fits and returns 10.
        EXPECT_EQ(row.query(buffer, length + 1), length);  // exact fit
        EXPECT_EQ(std::u16string(buffer), row.expected);
        // Filled again because the call that fitted has written the path, which would hide a write
        // by the next one.
        std::fill(std::begin(buffer), std::end(buffer), WCHAR{0xcccc});
        // With a size of 10 for C:\WINDOWS the answer is 11, the size to ask for, and the buffer
        // stays untouched.
        EXPECT_EQ(row.query(buffer, length), length + 1);  // one short: size needed
        EXPECT_EQ(buffer[0], WCHAR{0xcccc});
        EXPECT_EQ(row.query(nullptr, 0), length + 1);
    }
    // The temporary folders of the system and of the machine's first user exist on the machine.
    EXPECT_EQ(GetFileAttributesW(u"C:\\WINDOWS\\temp\\"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(GetFileAttributesW(u"C:\\Users\\user\\AppData\\Local\\Temp\\"),
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

// Each process user has a temporary folder of her own in her profile, as her logon's environment
// names it; the local system's is the Windows folder's.
TEST(Folders, TheTemporaryFolderIsTheProcessUsersOwn) {
    test::TestMachine machine;
    struct Row {
        machine::User user;
        DWORD osMajor;
        std::u16string expected;
    };
    // The profile's place follows the major version: 5 gives Documents and Settings, 6 and 10 give
    // Users. SYSTEM gets a path outside the profiles.
    const Row rows[] = {
        {{u"alice", false}, 10, u"C:\\Users\\alice\\AppData\\Local\\Temp\\"},
        {{u"admin", true}, 6, u"C:\\Users\\admin\\AppData\\Local\\Temp\\"},
        {{u"bob", false}, 5, u"C:\\Documents and Settings\\bob\\Local Settings\\Temp\\"},
        {{u"SYSTEM", true}, 10, u"C:\\WINDOWS\\temp\\"},
    };
    // The rows share one machine, so each sets both version and user before asking; otherwise the
    // previous row's would still apply.
    for (const Row& row : rows) {
        SCOPED_TRACE(Utf8FromWide(row.expected));
        machine::OsVersion version;
        version.major = row.osMajor;
        machine::SetOsVersion(version);
        machine::SetCurrentUser(row.user);
        WCHAR buffer[MAX_PATH] = {};
        EXPECT_EQ(GetTempPathW(MAX_PATH, buffer), row.expected.size());
        EXPECT_EQ(std::u16string(buffer), row.expected);
    }
}

TEST(Folders, FullPathNames) {
    test::TestMachine machine;
    struct Row {
        const char16_t* path;
        const char16_t* full;  // null: refused
        const char16_t* filePart;
    };
    // A ".." at the root is dropped, slashes become backslashes, and letters keep the case they
    // were given. A path that ends in a backslash has no file part.
    const Row rows[] = {
        {u"C:\\WINDOWS\\system32\\..\\temp\\.\\x.ini", u"C:\\WINDOWS\\temp\\x.ini", u"x.ini"},
        {u"c:/windows/temp/", u"C:\\windows\\temp\\", nullptr},
        {u"C:\\..\\..\\a", u"C:\\a", u"a"},
        {u"C:", u"C:\\", nullptr},
        {u"relative\\x.ini", nullptr, nullptr},
        {u"\\\\server\\share\\x", nullptr, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Utf8FromWide(row.path));
        WCHAR buffer[MAX_PATH];
        // A non-null start value proves that the call itself stores null for paths without a file
        // part.
        LPWSTR filePart = reinterpret_cast<LPWSTR>(1);
        SetLastError(0xdeadbeef);
        DWORD length = GetFullPathNameW(row.path, MAX_PATH, buffer, &filePart);
        if (!row.full) {
            EXPECT_EQ(length, 0u);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
            continue;
        }
        std::u16string full(row.full);
        EXPECT_EQ(length, full.size());
        EXPECT_EQ(std::u16string(buffer), full);
        // The file part points into the buffer, so it is compared before the next call reuses that
        // buffer. The "<null>" text keeps a string from being built from a null pointer.
        EXPECT_EQ(filePart ? std::u16string(filePart) : u"<null>", row.filePart ? row.filePart : u"<null>");
        // One character short again: C:\a has length 4, so a size of 4 returns 5.
        EXPECT_EQ(GetFullPathNameW(row.path, static_cast<DWORD>(full.size()), buffer, nullptr), full.size() + 1);
    }
}

TEST(Folders, CreateAndRemove) {
    test::TestMachine machine;
    constexpr const char16_t* kFolder = u"C:\\WINDOWS\\temp\\work";
    ASSERT_TRUE(CreateDirectoryW(kFolder, nullptr));
    struct Row {
        const char* what;
        BOOL (*attempt)();
        DWORD error;
    };
    const Row rows[] = {
        {"create again", [] { return CreateDirectoryW(u"c:\\windows\\temp\\WORK", nullptr); }, ERROR_ALREADY_EXISTS},
        {"create in missing", [] { return CreateDirectoryW(u"C:\\nowhere\\work", nullptr); }, ERROR_PATH_NOT_FOUND},
        {"remove not empty", [] { return RemoveDirectoryW(u"C:\\WINDOWS\\temp"); }, ERROR_DIR_NOT_EMPTY},
        {"remove missing", [] { return RemoveDirectoryW(u"C:\\WINDOWS\\temp\\none"); }, ERROR_FILE_NOT_FOUND},
        {"remove a file", [] { return RemoveDirectoryW(u"C:\\WINDOWS\\temp\\work\\f.txt"); }, ERROR_DIRECTORY},
        {"delete a folder", [] { return DeleteFileW(u"C:\\WINDOWS\\temp\\work"); }, ERROR_ACCESS_DENIED},
        {"delete missing", [] { return DeleteFileW(u"C:\\WINDOWS\\temp\\none.txt"); }, ERROR_FILE_NOT_FOUND},
        {"remove a drive root", [] { return RemoveDirectoryW(u"C:\\"); }, ERROR_ACCESS_DENIED},
    };
    // Must precede the loop: "remove a file" needs a file there to get ERROR_DIRECTORY, and the
    // file keeps the folder from being empty for the check after the loop.
    ASSERT_TRUE(test::WriteWholeFile(u"C:\\WINDOWS\\temp\\work\\f.txt", "x"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Clears the previous row's error, so a call that fails without setting one is caught.
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(row.attempt());
        EXPECT_EQ(GetLastError(), row.error);
    }
    EXPECT_FALSE(RemoveDirectoryW(kFolder));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    ASSERT_TRUE(DeleteFileW(u"C:\\WINDOWS\\temp\\work\\f.txt"));
    // Succeeds only once the file is gone, and through another spelling of the name, since case
    // does not matter.
    EXPECT_TRUE(RemoveDirectoryW(u"C:\\WINDOWS\\TEMP\\Work"));
    EXPECT_EQ(GetFileAttributesW(kFolder), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace tavl
