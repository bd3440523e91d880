// The UserEnv and SHFolder stand-ins: profile folders by token, special folders by version, and
// the calls reached the way the driver reaches them (by DLL name and entry name).
#include <gtest/gtest.h>

#include "platform/security/advapi32.h"
#include "platform/base/kernel32.h"
#include "platform/machine/machine_control.h"
#include "platform/machine/shell.h"
#include "platform/base/wide_string.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

// A process token closed when the test ends.
class ProcessToken {
public:
    // The token stands for the user current at this moment, so a test has to call SetCurrentUser
    // before it creates this object. EXPECT is used because the ASSERT macros return from the
    // function, which a constructor does not allow.
    ProcessToken() { EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token_)); }
    ~ProcessToken() { CloseHandle(token_); }
    HANDLE Get() const { return token_; }

private:
    HANDLE token_ = nullptr;
};

// The other fields keep the defaults of OsVersion.
machine::OsVersion VersionOf(DWORD major, DWORD minor) {
    machine::OsVersion os;
    os.major = major;
    os.minor = minor;
    return os;
}

TEST(UserProfileDirectory, AnswersTheTokensUserWithTheSizeContract) {
    test::TestMachine machine;
    machine::SetCurrentUser(machine::User{u"alice", false});
    ProcessToken token;
    const std::u16string expected = u"C:\\Users\\alice";
    // The size counts the terminator: 14 characters of path make 15.
    const DWORD needed = static_cast<DWORD>(expected.size() + 1);
    WCHAR buffer[64];
    const struct {
        WCHAR* buffer;
        DWORD chars;
        // The cases are ample room, an exact fit at 15, one too few at 14, and a null buffer,
        // which fails as too small although 64 is claimed for it.
        bool fits;
    } cases[] = {{buffer, 64, true}, {buffer, needed, true}, {buffer, needed - 1, false}, {nullptr, 64, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chars);
        // The filler shows whether a failing call wrote into the buffer.
        std::fill(std::begin(buffer), std::end(buffer), u'\xcccc');
        // The call overwrites the size it is given, so each case passes a fresh copy.
        DWORD chars = c.chars;
        // A value that no expected code equals, so the error read below must have been set by this
        // call.
        SetLastError(0xdeadbeef);
        EXPECT_EQ(GetUserProfileDirectoryW(token.Get(), c.buffer, &chars), c.fits ? TRUE : FALSE);
        // The needed size comes back on success as well as on failure, so a caller can ask,
        // allocate and ask again.
        EXPECT_EQ(chars, needed);
        if (c.fits) {
            EXPECT_EQ(std::u16string(buffer), expected);
        } else {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
            EXPECT_EQ(buffer[0], u'\xcccc');
        }
    }
    DWORD chars = 64;
    SetLastError(0xdeadbeef);
    // The buffer is large enough here, which leaves the handle as the only reason to fail.
    EXPECT_FALSE(GetUserProfileDirectoryW(reinterpret_cast<HANDLE>(0x7777), buffer, &chars));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(UserProfileDirectory, ReachedByNameThroughTheThreadToken) {
    test::TestMachine machine;
    // Version 5.1 puts profiles under Documents and Settings, which the path expected below relies
    // on.
    machine::SetOsVersion(VersionOf(5, 1));
    HMODULE userEnv = LoadLibraryW(u"UserEnv.dll");
    ASSERT_NE(userEnv, nullptr);
    auto query = reinterpret_cast<GetUserProfileDirectoryWFn>(
        reinterpret_cast<void*>(GetProcAddress(userEnv, "GetUserProfileDirectoryW")));
    ASSERT_NE(query, nullptr);
    // A thread has no token of its own until it impersonates; without this step OpenThreadToken
    // would fail.
    ASSERT_TRUE(ImpersonateSelf(SecurityImpersonation));
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, &token));
    WCHAR buffer[MAX_PATH];
    DWORD chars = MAX_PATH;
    EXPECT_TRUE(query(token, buffer, &chars));
    EXPECT_EQ(std::u16string(buffer), u"C:\\Documents and Settings\\user");
    CloseHandle(token);
    // Impersonation belongs to the thread, not to the machine object, so it is ended here before
    // other tests run on the same thread.
    RevertToSelf();
    EXPECT_TRUE(FreeLibrary(userEnv));
}

TEST(ShellFolders, FoldersByVersion) {
    const struct {
        int csidl;
        // Expected under version 6.0; beforeVista is expected under 5.1. The Windows and system
        // folders are the same in both.
        const char16_t* current;
        const char16_t* beforeVista;
    } cases[] = {
        {CSIDL_PERSONAL, u"C:\\Users\\user\\Documents", u"C:\\Documents and Settings\\user\\My Documents"},
        {CSIDL_APPDATA, u"C:\\Users\\user\\AppData\\Roaming", u"C:\\Documents and Settings\\user\\Application Data"},
        {CSIDL_LOCAL_APPDATA, u"C:\\Users\\user\\AppData\\Local",
         u"C:\\Documents and Settings\\user\\Local Settings\\Application Data"},
        {CSIDL_COMMON_APPDATA, u"C:\\ProgramData", u"C:\\Documents and Settings\\All Users\\Application Data"},
        {CSIDL_WINDOWS, u"C:\\WINDOWS", u"C:\\WINDOWS"},
        {CSIDL_SYSTEM, u"C:\\WINDOWS\\system32", u"C:\\WINDOWS\\system32"},
        {CSIDL_PROFILE, u"C:\\Users\\user", u"C:\\Documents and Settings\\user"},
    };
    test::TestMachine machine;
    HMODULE shFolder = LoadLibraryW(u"SHFolder.dll");
    auto query =
        reinterpret_cast<SHGetFolderPathWFn>(reinterpret_cast<void*>(GetProcAddress(shFolder, "SHGetFolderPathW")));
    ASSERT_NE(query, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.csidl);
        WCHAR path[MAX_PATH];
        // The version changes between two calls through the same function pointer, so the folder
        // has to be worked out at each call and not fixed when the library is loaded.
        machine::SetOsVersion(VersionOf(6, 0));
        EXPECT_EQ(query(nullptr, c.csidl, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
        EXPECT_EQ(std::u16string(path), c.current);
        machine::SetOsVersion(VersionOf(5, 1));
        EXPECT_EQ(query(nullptr, c.csidl, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
        EXPECT_EQ(std::u16string(path), c.beforeVista);
    }
    FreeLibrary(shFolder);
}

TEST(ShellFolders, UnknownFoldersAndBuffersAreInvalidArguments) {
    test::TestMachine machine;
    // Starts non-empty, so the terminator found after the first call was written by that call.
    WCHAR path[MAX_PATH] = u"x";
    // The last value is a known folder with one more bit set: it is refused as a whole, not
    // stripped down to CSIDL_PERSONAL.
    for (int csidl : {0x0000, 0x0007, 0x0026, CSIDL_PERSONAL | 0x8000}) {
        SCOPED_TRACE(csidl);
        EXPECT_EQ(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path), E_INVALIDARG);
        // Unlike GetUserProfileDirectoryW, which leaves the buffer alone when it fails, this call
        // empties the path.
        EXPECT_EQ(path[0], u'\0');
    }
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, nullptr), E_INVALIDARG);
}

TEST(ShellFolders, TokenChoosesTheUser) {
    test::TestMachine machine;
    machine::SetCurrentUser(machine::User{u"bob", true});
    ProcessToken token;
    machine::SetCurrentUser(machine::User{u"user", true});
    WCHAR path[MAX_PATH];
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA, token.Get(), SHGFP_TYPE_CURRENT, path), S_OK);
    EXPECT_EQ(std::u16string(path), u"C:\\Users\\bob\\AppData\\Roaming");
}

}  // namespace
}  // namespace tavl
