// The folders a new machine has carry the security Windows gives them: the system folders and the
// printer-driver folder are changed by administrators only, users read and run what is there; the
// shared work folders (C:\WINDOWS\temp, C:\ProgramData) take users' own files.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/base/win32.h"
#include "platform/security/open_results.h"
#include "support/emulated_users.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

using test::kAdministrator;
using test::kAlice;
using test::kBob;

// Tries every listed change to the system folders as two standard users and an administrator, and
// compares the Windows error code with the one expected. Attacks() builds the changes as
// callables, and the first test runs each on a machine of its own, set up before the acting user
// is chosen. The other tests cover what standard users may do: read, list, and keep their own
// files in the shared folders.
constexpr DWORD kOk = 0;
constexpr DWORD kDenied = ERROR_ACCESS_DENIED;

using test::ErrorOf;
using test::OpenAndClose;

// Reads a byte as well as opening the file, so the check covers the file's contents and not just
// the handle.
DWORD ReadFirstByte(const std::u16string& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    char byte = 0;
    DWORD read = 0;
    const BOOL ok = ReadFile(file, &byte, 1, &read, nullptr);
    CloseHandle(file);
    return ok && read == 1 ? 0 : GetLastError();
}

// The shared work folders are left out because users may add files there; the last test covers
// them.
const std::u16string kFolders[] = {
    u"C:\\WINDOWS",
    u"C:\\WINDOWS\\system32",
    u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3",
    u"C:\\WINDOWS\\system32\\spool\\PRINTERS",
    u"C:\\Users",
};

// The package file the setup put there (made by the host, like every file the setup copies).
constexpr char16_t kInstalledLibrary[] = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\TV22J150.dll";

struct Attack {
    std::string name;
    // Returns 0 on success or the Windows error code, so it compares directly with kOk and
    // kDenied.
    std::function<DWORD()> run;
};

std::vector<Attack> Attacks() {
    std::vector<Attack> attacks;
    for (const std::u16string& folder : kFolders) {
        const std::string shown(folder.begin(), folder.end());
        // Each callable holds its own copy of the folder path. With five folders and two changes
        // for each, plus three on the library, the list has 13 entries.
        attacks.push_back({"add a file to " + shown,
                           [folder] { return OpenAndClose(folder + u"\\ZORJC32.DLL", GENERIC_WRITE, CREATE_NEW); }});
        attacks.push_back({"add a folder to " + shown,
                           [folder] { return ErrorOf(CreateDirectoryW((folder + u"\\planted").c_str(), nullptr)); }});
    }
    attacks.push_back({"write the installed library",
                       [] { return OpenAndClose(kInstalledLibrary, GENERIC_WRITE, OPEN_EXISTING); }});
    attacks.push_back({"delete the installed library", [] { return ErrorOf(DeleteFileW(kInstalledLibrary)); }});
    // The target folder accepts users' files, so a refusal here comes from the rights on the
    // library and its folder, not from the destination.
    attacks.push_back({"rename the installed library",
                       [] { return ErrorOf(MoveFileExW(kInstalledLibrary, u"C:\\WINDOWS\\temp\\x.dll", 0)); }});
    return attacks;
}

TEST(SystemFolders, OnlyAdministratorsChangeThem) {
    const machine::User actors[] = {kAlice, kBob, kAdministrator};
    std::vector<test::ActionOutcome> outcomes;
    for (const Attack& attack : Attacks()) {
        for (const machine::User& actor : actors) {
            SCOPED_TRACE(attack.name + " as " + std::string(actor.name.begin(), actor.name.end()));
            // A fresh machine for each pair keeps runs independent: after an administrator deletes
            // the library or adds a folder, the same action would fail for another reason.
            test::TestMachine machine;
            ASSERT_TRUE(machine.WriteHostFile(kInstalledLibrary, "installed"));
            ASSERT_TRUE(test::CreateProfiles({kAlice, kBob}));
            test::ActAs(actor);
            const DWORD expected = actor.administrator ? kOk : kDenied;
            const DWORD got = attack.run();
            EXPECT_EQ(got, expected);
            outcomes.push_back({actor.name, attack.name, expected, got});
            if (!actor.administrator) {
                // Nothing changed: the library is there with its bytes, nothing was added.
                EXPECT_EQ(machine.ReadHostFile(kInstalledLibrary), "installed");
                // These are the paths that adding a file to C:\WINDOWS and a folder to system32
                // would have created.
                EXPECT_EQ(GetFileAttributesW(u"C:\\WINDOWS\\ZORJC32.DLL"), INVALID_FILE_ATTRIBUTES);
                EXPECT_EQ(GetFileAttributesW(u"C:\\WINDOWS\\system32\\planted"), INVALID_FILE_ATTRIBUTES);
            }
        }
    }
    // A mismatch above is only an EXPECT failure, so the loop goes on and the table still shows
    // it.
    test::PrintActionTable("The system folders", outcomes);
}

TEST(SystemFolders, UsersReadAndListThem) {
    test::TestMachine machine;
    ASSERT_TRUE(machine.WriteHostFile(kInstalledLibrary, "installed"));
    test::ActAs(kBob);
    EXPECT_EQ(ReadFirstByte(kInstalledLibrary), kOk);
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(u"C:\\WINDOWS\\system32\\*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    FindClose(find);
}

// The shared work folders take each user's files; what one user puts there the other reads but
// neither rewrites nor deletes.
TEST(SystemFolders, SharedWorkFoldersKeepUsersFilesTheirs) {
    for (const std::u16string folder : {u"C:\\WINDOWS\\temp", u"C:\\ProgramData"}) {
        SCOPED_TRACE(std::string(folder.begin(), folder.end()));
        test::TestMachine machine;
        ASSERT_TRUE(test::CreateProfiles({kAlice, kBob}));
        const std::u16string file = folder + u"\\alice.txt";
        test::ActAs(kAlice);
        // ASSERT, because bob's checks below mean nothing unless alice's file exists.
        ASSERT_EQ(OpenAndClose(file, GENERIC_WRITE, CREATE_NEW), kOk);
        ASSERT_EQ(ErrorOf(CreateDirectoryW((folder + u"\\alice").c_str(), nullptr)), kOk);
        test::ActAs(kBob);
        EXPECT_EQ(OpenAndClose(file, GENERIC_READ, OPEN_EXISTING), kOk);
        EXPECT_EQ(OpenAndClose(file, GENERIC_WRITE, OPEN_EXISTING), kDenied);
        EXPECT_EQ(ErrorOf(DeleteFileW(file.c_str())), kDenied);
        // Bob can add a file of his own, so the refusals above concern alice's file and not the
        // folder as a whole.
        EXPECT_EQ(OpenAndClose(folder + u"\\bob.txt", GENERIC_WRITE, CREATE_NEW), kOk);
    }
}

}  // namespace
}  // namespace tavl
