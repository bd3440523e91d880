// Emulated users kept apart by the layer: what two standard users and an administrator may do
// with a user's profile, INI files and other files, that INI rewrites never widen a file's access,
// that moving over a file follows Windows, and that HKEY_CURRENT_USER belongs to each user.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/machine/machine_control.h"
#include "platform/base/win32.h"
#include "platform/security/open_results.h"
#include "support/child_processes.h"
#include "support/emulated_users.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

using test::kAdministrator;
using test::kAlice;
using test::kBob;

constexpr const char16_t* kProfile = u"C:\\Users\\alice";
constexpr const char16_t* kIni = u"C:\\Users\\alice\\_tavl\\TAVL.ini";
constexpr const char16_t* kAlicesNotes = u"C:\\Users\\alice\\notes.txt";
constexpr const char16_t* kSetupIni = u"C:\\Users\\alice\\setup.ini";  // put there by the machine's setup

using test::ErrorOf;
using test::OpenAndClose;

DWORD ReadIni(const char16_t* path) {
    WCHAR value[16] = {};
    SetLastError(0);
    GetPrivateProfileStringW(u"Printer", u"Copies", u"", value, 16, path);
    return std::u16string(value) == u"2" ? 0 : GetLastError();
}

DWORD List(const char16_t* folder) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((std::u16string(folder) + u"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return GetLastError();
    FindClose(find);
    return 0;
}

// An absolute descriptor with one allowed entry for a well-known SID, or with an owner.
class WellKnownDescriptor {
public:
    WellKnownDescriptor() { InitializeSecurityDescriptor(block_, SECURITY_DESCRIPTOR_REVISION); }
    ~WellKnownDescriptor() {
        if (sid_) FreeSid(sid_);
    }
    WellKnownDescriptor(const WellKnownDescriptor&) = delete;
    WellKnownDescriptor& operator=(const WellKnownDescriptor&) = delete;

    static PSID Administrators(PSID* sid) {
        SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
        AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0, sid);
        return *sid;
    }
    static PSID Everyone(PSID* sid) {
        SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
        AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, sid);
        return *sid;
    }
    // A DACL giving the SID full control.
    PSECURITY_DESCRIPTOR FullControlFor(PSID (*make)(PSID*)) {
        InitializeAcl(reinterpret_cast<PACL>(acl_), sizeof(acl_), ACL_REVISION);
        AddAccessAllowedAceEx(reinterpret_cast<PACL>(acl_), ACL_REVISION, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE,
                              FILE_ALL_ACCESS, make(&sid_));
        SetSecurityDescriptorDacl(block_, TRUE, reinterpret_cast<PACL>(acl_), FALSE);
        return block_;
    }
    PSECURITY_DESCRIPTOR OwnedBy(PSID (*make)(PSID*)) {
        SetSecurityDescriptorOwner(block_, make(&sid_), FALSE);
        return block_;
    }

private:
    alignas(8) BYTE block_[SECURITY_DESCRIPTOR_MIN_LENGTH] = {};
    alignas(4) BYTE acl_[64] = {};
    PSID sid_ = nullptr;
};

DWORD OpenToEveryone(const char16_t* path) {
    WellKnownDescriptor descriptor;
    return ErrorOf(SetFileSecurityW(path, DACL_SECURITY_INFORMATION,
                                    descriptor.FullControlFor(WellKnownDescriptor::Everyone)));
}

DWORD GiveToAdministrators(const char16_t* path) {
    WellKnownDescriptor descriptor;
    return ErrorOf(SetFileSecurityW(path, OWNER_SECURITY_INFORMATION,
                                    descriptor.OwnedBy(WellKnownDescriptor::Administrators)));
}

// Alice's profile as the machine has it: an administrator created it; the setup put an INI in it;
// alice made her settings folder, wrote her INI and a file.
void BuildAlicesProfile(const test::TestMachine& machine) {
    ASSERT_TRUE(test::CreateProfiles({kAlice, kBob}));
    ASSERT_TRUE(machine.WriteHostFile(kSetupIni, "[Printer]\r\nCopies=2\r\n"));
    test::ActAs(kAlice);
    ASSERT_TRUE(CreateDirectoryW(u"C:\\Users\\alice\\_tavl", nullptr));
    ASSERT_TRUE(WritePrivateProfileStringW(u"Printer", u"Copies", u"2", kIni));
    ASSERT_EQ(OpenAndClose(kAlicesNotes, GENERIC_WRITE, CREATE_NEW), 0u);
}

struct Action {
    const char* name;
    std::function<DWORD()> run;
};

const std::vector<Action>& ProfileActions() {
    static const std::vector<Action> actions = {
        {"read alice's INI", [] { return ReadIni(kIni); }},
        {"read the setup's INI in alice's profile", [] { return ReadIni(kSetupIni); }},
        {"rewrite alice's INI", [] { return ErrorOf(WritePrivateProfileStringW(u"Printer", u"Copies", u"3", kIni)); }},
        {"open alice's file for reading", [] { return OpenAndClose(kAlicesNotes, GENERIC_READ, OPEN_EXISTING); }},
        {"open alice's file for writing", [] { return OpenAndClose(kAlicesNotes, GENERIC_WRITE, OPEN_EXISTING); }},
        {"truncate alice's file", [] { return OpenAndClose(kAlicesNotes, GENERIC_READ, CREATE_ALWAYS); }},
        {"delete alice's INI", [] { return ErrorOf(DeleteFileW(kIni)); }},
        {"delete alice's file", [] { return ErrorOf(DeleteFileW(kAlicesNotes)); }},
        {"rename alice's file", [] { return ErrorOf(MoveFileExW(kAlicesNotes, u"C:\\Users\\alice\\old.txt", 0)); }},
        {"move alice's file out of her profile",
         [] { return ErrorOf(MoveFileExW(kAlicesNotes, u"C:\\WINDOWS\\temp\\taken.txt", 0)); }},
        {"set alice's file's attributes", [] { return ErrorOf(SetFileAttributesW(kAlicesNotes, FILE_ATTRIBUTE_HIDDEN)); }},
        {"add a file to alice's profile",
         [] { return OpenAndClose(u"C:\\Users\\alice\\planted.txt", GENERIC_WRITE, CREATE_NEW); }},
        {"add a folder to alice's profile", [] { return ErrorOf(CreateDirectoryW(u"C:\\Users\\alice\\x", nullptr)); }},
        {"remove alice's settings folder's INI and folder",
         [] { return DeleteFileW(kIni) ? ErrorOf(RemoveDirectoryW(u"C:\\Users\\alice\\_tavl")) : GetLastError(); }},
        {"list alice's profile", [] { return List(kProfile); }},
        {"SetFileSecurityW: open alice's profile to everyone", [] { return OpenToEveryone(kProfile); }},
        {"SetFileSecurityW: give alice's profile to Administrators", [] { return GiveToAdministrators(kProfile); }},
    };
    return actions;
}

TEST(UserSeparation, ProfilesAreTheirUsersAndTheAdministrators) {
    constexpr DWORD kOk = 0;
    constexpr DWORD kDenied = ERROR_ACCESS_DENIED;
    // Rows: the actions in order; columns: alice, bob, the administrator.
    const DWORD expected[][3] = {
        {kOk, kDenied, kOk},  // read alice's INI
        {kOk, kDenied, kOk},  // read the setup's INI
        {kOk, kDenied, kOk},  // rewrite alice's INI
        {kOk, kDenied, kOk},  // open for reading
        {kOk, kDenied, kOk},  // open for writing
        {kOk, kDenied, kOk},  // truncate
        {kOk, kDenied, kOk},  // delete INI
        {kOk, kDenied, kOk},  // delete file
        {kOk, kDenied, kOk},  // rename
        {kOk, kDenied, kOk},  // move out
        {kOk, kDenied, kOk},  // attributes
        {kOk, kDenied, kOk},  // add a file
        {kOk, kDenied, kOk},  // add a folder
        {kOk, kDenied, kOk},  // remove settings folder
        {kOk, kDenied, kOk},  // list
        {kOk, kDenied, kOk},  // open the access list
        // Alice may change her profile's owner, but only to a SID she holds.
        {ERROR_INVALID_OWNER, kDenied, kOk},
    };
    ASSERT_EQ(std::size(expected), ProfileActions().size());
    const machine::User actors[] = {kAlice, kBob, kAdministrator};
    std::vector<test::ActionOutcome> outcomes;
    for (size_t row = 0; row < ProfileActions().size(); ++row) {
        for (size_t column = 0; column < std::size(actors); ++column) {
            const Action& action = ProfileActions()[row];
            SCOPED_TRACE(testing::Message() << action.name << " as " << column);
            test::TestMachine machine;
            BuildAlicesProfile(machine);
            test::ActAs(actors[column]);
            const DWORD got = action.run();
            EXPECT_EQ(got, expected[row][column]);
            outcomes.push_back({actors[column].name, action.name, expected[row][column], got});
        }
    }
    test::PrintActionTable("A user's profile", outcomes);
}

TEST(UserSeparation, RefusedActionsLeaveTheFilesAlone) {
    test::TestMachine machine;
    BuildAlicesProfile(machine);
    test::ActAs(kBob);
    EXPECT_FALSE(WritePrivateProfileStringW(u"Printer", u"Copies", u"9", kIni));
    EXPECT_FALSE(DeleteFileW(kAlicesNotes));
    test::ActAs(kAlice);
    EXPECT_EQ(ReadIni(kIni), 0u);
    EXPECT_EQ(OpenAndClose(kAlicesNotes, GENERIC_READ, OPEN_EXISTING), 0u);
    // Nothing of bob's attempt lies beside the INI.
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(u"C:\\Users\\alice\\_tavl\\.~*", &data);
    EXPECT_EQ(find, INVALID_HANDLE_VALUE);
}

mode_t HostMode(const test::TestMachine& machine, const char16_t* path) {
    struct stat info {};
    EXPECT_EQ(lstat(machine.HostPath(path).c_str(), &info), 0);
    return info.st_mode & 07777;
}

// As the administrator, writes an INI and makes it the administrators' alone.
void WriteAdministratorsOnlyIni(const char16_t* path) {
    test::ActAs(kAdministrator);
    ASSERT_TRUE(WritePrivateProfileStringW(u"Printer", u"Copies", u"1", path));
    WellKnownDescriptor administratorsOnly;
    ASSERT_TRUE(SetFileSecurityW(path, DACL_SECURITY_INFORMATION,
                                 administratorsOnly.FullControlFor(WellKnownDescriptor::Administrators)));
}

// Rewriting a file its owner made private through the INI writer keeps the file private: the same
// host mode, and other users still refused.
TEST(UserSeparation, IniRewritesNeverWidenAFilesAccess) {
    constexpr const char16_t* kShared = u"C:\\ProgramData\\shared.ini";
    test::TestMachine machine;
    ASSERT_NO_FATAL_FAILURE(WriteAdministratorsOnlyIni(kShared));
    ASSERT_EQ(HostMode(machine, kShared), 0600u);

    ASSERT_TRUE(WritePrivateProfileStringW(u"Printer", u"Copies", u"2", kShared));
    EXPECT_EQ(HostMode(machine, kShared), 0600u);
    EXPECT_EQ(ReadIni(kShared), 0u);
    test::ActAs(kAlice);
    EXPECT_EQ(ReadIni(kShared), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(OpenToEveryone(kShared), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

DWORD WriteTemporary(const char16_t* path) {
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    DWORD written = 0;
    const char text[] = "[Printer]\r\nCopies=2\r\n";
    const BOOL ok = WriteFile(file, text, sizeof text - 1, &written, nullptr);
    CloseHandle(file);
    return ok ? 0 : GetLastError();
}

// MoveFileExW over an existing file as Windows does it: the moved file keeps its own security (the
// replaced file's goes with it), and replacing needs the right to delete the replaced file.
TEST(UserSeparation, MovingOverAFileKeepsTheMovedFilesSecurity) {
    constexpr const char16_t* kShared = u"C:\\ProgramData\\shared.ini";
    constexpr const char16_t* kTemporary = u"C:\\ProgramData\\shared.ini.new";
    test::TestMachine machine;
    ASSERT_NO_FATAL_FAILURE(WriteAdministratorsOnlyIni(kShared));
    ASSERT_EQ(WriteTemporary(kTemporary), 0u);  // readable by everyone, as the folder passes on
    ASSERT_TRUE(MoveFileExW(kTemporary, kShared, MOVEFILE_REPLACE_EXISTING));
    test::ActAs(kAlice);
    EXPECT_EQ(ReadIni(kShared), 0u);

    // Bob may add files to the folder but not delete alice's: he cannot move one over hers.
    constexpr const char16_t* kAlicesNote = u"C:\\ProgramData\\alice.txt";
    constexpr const char16_t* kBobsNote = u"C:\\ProgramData\\bob.txt";
    ASSERT_EQ(OpenAndClose(kAlicesNote, GENERIC_WRITE, CREATE_NEW), 0u);
    test::ActAs(kBob);
    ASSERT_EQ(WriteTemporary(kBobsNote), 0u);
    EXPECT_EQ(ErrorOf(MoveFileExW(kBobsNote, kAlicesNote, MOVEFILE_REPLACE_EXISTING)),
              static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ErrorOf(GetFileAttributesW(kBobsNote) != INVALID_FILE_ATTRIBUTES), 0u);  // still his
    test::ActAs(kAlice);
    EXPECT_EQ(OpenAndClose(kAlicesNote, GENERIC_WRITE, OPEN_EXISTING), 0u);
    EXPECT_EQ(ErrorOf(MoveFileExW(kAlicesNote, u"C:\\ProgramData\\alice2.txt", 0)), 0u);
}

// What a standard user creates outside the profiles belongs to that user: others read it but
// neither change nor delete it.
TEST(UserSeparation, FilesOutsideProfilesAreTheirCreators) {
    test::TestMachine machine;
    constexpr const char16_t* kNote = u"C:\\ProgramData\\alice.txt";
    test::ActAs(kAlice);
    ASSERT_EQ(OpenAndClose(kNote, GENERIC_WRITE, CREATE_NEW), 0u);
    const struct {
        machine::User actor;
        DWORD read;
        DWORD write;
        DWORD remove;
    } cases[] = {
        {kBob, 0, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED},
        {kAdministrator, 0, 0, 0},
        {kAlice, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.actor.name.begin(), c.actor.name.end()));
        test::ActAs(c.actor);
        EXPECT_EQ(OpenAndClose(kNote, GENERIC_READ, OPEN_EXISTING), c.read);
        EXPECT_EQ(OpenAndClose(kNote, GENERIC_WRITE, OPEN_EXISTING), c.write);
        if (c.remove == 0) continue;  // the deleting rows would take the file from the next
        EXPECT_EQ(ErrorOf(DeleteFileW(kNote)), c.remove);
    }
    EXPECT_TRUE(DeleteFileW(kNote));
}

// HKEY_CURRENT_USER -------------------------------------------------------------------------------

LONG SetUserValue(const char16_t* text) {
    HKEY key = nullptr;
    LONG result = RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\ZORVI\\TavlDrv", 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (result != ERROR_SUCCESS) return result;
    const std::u16string value(text);
    result = RegSetValueExW(key, u"Owner", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
    return result;
}

// The user's value, or empty when the user has none.
std::u16string UserValue() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\ZORVI\\TavlDrv", 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    WCHAR value[32] = {};
    DWORD size = sizeof(value) - sizeof(WCHAR);
    const LONG result = RegQueryValueExW(key, u"Owner", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS ? std::u16string(value) : std::u16string();
}

TEST(UserSeparation, EachUserHasACurrentUserHiveOfTheirOwn) {
    test::TestMachine machine;
    const machine::User users[] = {kAlice, kBob, kAdministrator};
    test::ActAs(kAlice);
    ASSERT_EQ(SetUserValue(u"alice"), ERROR_SUCCESS);
    const struct {
        machine::User actor;
        const char16_t* sees;
    } before[] = {{kAlice, u"alice"}, {kBob, u""}, {kAdministrator, u""}};
    for (const auto& c : before) {
        test::ActAs(c.actor);
        EXPECT_EQ(UserValue(), c.sees);
    }
    for (const machine::User& user : users) {
        test::ActAs(user);
        ASSERT_EQ(SetUserValue(user.name.c_str()), ERROR_SUCCESS);
    }
    for (const machine::User& user : users) {
        test::ActAs(user);
        EXPECT_EQ(UserValue(), user.name);
    }
}

TEST(UserSeparation, ProcessesOfTwoUsersWriteTheirOwnCurrentUserHivesAtOnce) {
    test::TestMachine machine;
    const machine::User users[] = {kAlice, kBob};
    const bool passed = test::RunInChildProcesses(2, [&](int index) {
        test::ActAs(users[index]);
        for (int round = 0; round < 20; ++round) {
            const std::u16string mine = users[index].name + u"-" + std::u16string(1, static_cast<char16_t>(u'a' + round));
            if (SetUserValue(mine.c_str()) != ERROR_SUCCESS || UserValue() != mine) return false;
        }
        return true;
    });
    EXPECT_TRUE(passed);
    test::ActAs(kAlice);
    EXPECT_EQ(UserValue(), u"alice-t");
    test::ActAs(kBob);
    EXPECT_EQ(UserValue(), u"bob-t");
}

}  // namespace
}  // namespace tavl
