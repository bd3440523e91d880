// The settings folders as several users see them: every user reads and rewrites the machine-scope
// settings files an administrator's install left in the shared settings root, adds files of their
// own, and deletes, replaces and re-secures only those (also after the administrators' repair);
// only administrators change the root's access lists or take it over.
// A user's own settings folder stays private.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/base/load_status.h"
#include "common/context/printer_context.h"
#include "common/files/file_ops.h"
#include "common/files/settings_folders.h"
#include "common/files/settings_security.h"
#include "common/fixtures/fresh_machine_fixture.h"
#include "common/ini/ini_access.h"
#include "common/ini/ini_buffer.h"
#include "common/install/folder_overrides.h"
#include "common/system/registry_values.h"
#include "platform/base/win32.h"
#include "support/emulated_users.h"

namespace tavl {
namespace {

using test::kAdministrator;
using test::kAlice;
using test::kBob;

constexpr const char16_t* kRoot = u"C:\\_tavl";
constexpr const char16_t* kInstallIni = u"C:\\_tavl\\TAVL.ini";
constexpr const char16_t* kAlicesFile = u"C:\\_tavl\\alice.tst";

DWORD ErrorOf(bool succeeded) { return succeeded ? 0 : GetLastError(); }

DWORD OpenAndClose(const char16_t* path, DWORD access, DWORD creation) {
    HANDLE file = CreateFileW(path, access, 0, nullptr, creation, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    CloseHandle(file);
    return 0;
}

DWORD ReadCopies(const char16_t* path) {
    WCHAR value[8] = {};
    SetLastError(0);
    ReadIniString(u"Printer", u"Copies", u"", value, 8, path);
    return value[0] ? 0 : GetLastError();
}

// The whole file through a temporary file renamed over it, which needs the right to delete it.
DWORD ReplaceThroughTemporary(const char16_t* path) {
    const char text[] = "[Printer]\r\nCopies=4\r\n";
    const std::u16string temporary = std::u16string(path) + u".new";
    return ErrorOf(ReplaceFileContents(path, temporary.c_str(), {{text, sizeof text - 1}}));
}

// A section replaced as a settings save replaces it: through a temporary file, or through the
// profile writer where the user may write the file but not delete it.
DWORD ReplaceSection(const char16_t* path) {
    const char text[] = "[Printer]\r\nCopies=4\r\n";
    const auto workArea = std::make_unique<ContextWorkArea>();
    PrinterContext context{};
    context.workArea = workArea.get();
    SetLastError(0);
    if (ReplaceIniFileSection(&context, path, u"Printer", text, sizeof text - 1)) return 0;
    return GetLoadStatus(&context) ? GetLoadStatus(&context) : GetLastError();
}

// Sets one part of a descriptor built by the settings code on path.
DWORD SetPart(const char16_t* path, PSECURITY_DESCRIPTOR (*create)(), void (*release)(PSECURITY_DESCRIPTOR),
              SECURITY_INFORMATION part) {
    const PSECURITY_DESCRIPTOR descriptor = create();
    const DWORD error = ErrorOf(SetFileSecurityW(path, part, descriptor));
    release(descriptor);
    return error;
}

DWORD SetSharedAccessList(const char16_t* path) {
    return SetPart(path, CreateEveryoneAccessDescriptor, FreeAccessDescriptor, DACL_SECURITY_INFORMATION);
}

DWORD TakeForAdministrators(const char16_t* path) {
    return SetPart(path, CreateAdministratorsOwnerDescriptor, FreeOwnerDescriptor, OWNER_SECURITY_INFORMATION);
}

// The machine after an administrator's install wrote the settings INI into the new settings root,
// and alice saved a settings file of her own there.
void Install() {
    test::ActAs(kAdministrator);
    ASSERT_TRUE(CreateSettingsRootDirectory(nullptr));
    ASSERT_TRUE(WriteIniString(u"Printer", u"Copies", u"2", kInstallIni));
    test::ActAs(kAlice);
    ASSERT_EQ(OpenAndClose(kAlicesFile, GENERIC_WRITE, CREATE_NEW), 0u);
}

struct Action {
    const char* name;
    std::function<DWORD()> run;
    DWORD alice;
    DWORD bob;
    DWORD administrator;
};

TEST(SharedSettingsRoot, EveryUserRewritesTheSettingsOnlyAdministratorsResecure) {
    constexpr DWORD kOk = 0;
    constexpr DWORD kDenied = ERROR_ACCESS_DENIED;
    const Action actions[] = {
        {"read the install's INI", [] { return ReadCopies(kInstallIni); }, kOk, kOk, kOk},
        {"rewrite the install's INI",
         [] { return ErrorOf(WriteIniString(u"Printer", u"Copies", u"3", kInstallIni)); }, kOk, kOk, kOk},
        {"replace a section of the install's INI", [] { return ReplaceSection(kInstallIni); }, kOk, kOk, kOk},
        {"replace the install's INI through a temporary file", [] { return ReplaceThroughTemporary(kInstallIni); },
         kDenied, kDenied, kOk},
        {"delete the install's INI", [] { return ErrorOf(DeleteFileW(kInstallIni)); }, kDenied, kDenied, kOk},
        {"rename the install's INI", [] { return ErrorOf(MoveFileExW(kInstallIni, u"C:\\_tavl\\old.ini", 0)); },
         kDenied, kDenied, kOk},
        {"add a settings file of one's own",
         [] { return OpenAndClose(u"C:\\_tavl\\mine.tst", GENERIC_WRITE, CREATE_NEW); }, kOk, kOk, kOk},
        {"rewrite alice's settings file", [] { return OpenAndClose(kAlicesFile, GENERIC_WRITE, OPEN_EXISTING); },
         kOk, kOk, kOk},
        {"replace a section of alice's settings file", [] { return ReplaceSection(kAlicesFile); }, kOk, kOk, kOk},
        {"replace alice's settings file through a temporary file", [] { return ReplaceThroughTemporary(kAlicesFile); },
         kOk, kDenied, kOk},
        {"delete alice's settings file", [] { return ErrorOf(DeleteFileW(kAlicesFile)); }, kOk, kDenied, kOk},
        {"MoveFileExW: move one's own file over alice's",
         [] {
             const DWORD made = OpenAndClose(u"C:\\_tavl\\other.tst", GENERIC_WRITE, CREATE_ALWAYS);
             return made ? made : ErrorOf(MoveFileExW(u"C:\\_tavl\\other.tst", kAlicesFile, MOVEFILE_REPLACE_EXISTING));
         },
         kOk, kDenied, kOk},
        {"SetFileSecurityW: alice's settings file's access list", [] { return SetSharedAccessList(kAlicesFile); },
         kOk, kDenied, kOk},
        {"SetFileSecurityW: the root's access list", [] { return SetSharedAccessList(kRoot); }, kDenied, kDenied,
         kOk},
        {"SetFileSecurityW: the install INI's access list", [] { return SetSharedAccessList(kInstallIni); },
         kDenied, kDenied, kOk},
        {"SetFileSecurityW: take ownership of the root", [] { return TakeForAdministrators(kRoot); }, kDenied,
         kDenied, kOk},
        {"remove the settings root", [] { return ErrorOf(RemoveSettingsRootDirectory(nullptr)); }, kDenied,
         kDenied, kOk},
    };
    std::vector<test::ActionOutcome> outcomes;
    for (const Action& action : actions) {
        const std::pair<machine::User, DWORD> columns[] = {
            {kAlice, action.alice}, {kBob, action.bob}, {kAdministrator, action.administrator}};
        for (const auto& [actor, expected] : columns) {
            SCOPED_TRACE(testing::Message() << action.name << " as " << std::string(actor.name.begin(), actor.name.end()));
            test::FreshMachine fresh;
            Install();
            test::ActAs(actor);
            const DWORD got = action.run();
            EXPECT_EQ(got, expected);
            outcomes.push_back({actor.name, action.name, expected, got});
        }
    }
    test::PrintActionTable("The shared settings root", outcomes);
}

// A standard user's rewrite leaves the file the administrators' and open to every user.
TEST(SharedSettingsRoot, ARewriteKeepsTheFilesOwnerAndAccess) {
    test::FreshMachine fresh;
    Install();
    test::ActAs(kBob);
    ASSERT_TRUE(WriteIniString(u"Printer", u"Copies", u"5", kInstallIni));
    ASSERT_EQ(ReplaceSection(kInstallIni), 0u);
    EXPECT_EQ(ErrorOf(DeleteFileW(kInstallIni)), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(SetSharedAccessList(kInstallIni), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    test::ActAs(kAlice);
    EXPECT_EQ(ReadCopies(kInstallIni), 0u);
    EXPECT_TRUE(WriteIniString(u"Printer", u"Copies", u"6", kInstallIni));
    EXPECT_EQ(ErrorOf(DeleteFileW(kInstallIni)), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

// The owner and access list of path as a self-relative descriptor, read by an administrator.
std::string SecurityOf(const char16_t* path) {
    test::ActAs(test::kAdministrator);
    return test::FileSecurityOf(path);
}

// The administrators' repair of the root's security leaves the files users made as they made them:
// alice still owns hers and replaces and deletes it, bob still only reads and writes it; what the
// install made is the administrators' with the shared list.
TEST(SharedSettingsRoot, RepairKeepsEachCreatorsFilesAsTheyMadeThem) {
    test::FreshMachine fresh;
    Install();
    const std::string alices = SecurityOf(kAlicesFile);
    ASSERT_FALSE(alices.empty());
    test::ActAs(kAdministrator);
    ASSERT_TRUE(RepairSettingsSecurity(nullptr));
    EXPECT_EQ(SecurityOf(kAlicesFile), alices);
    EXPECT_FALSE(IsOwnedByAdministrators(kAlicesFile));
    EXPECT_TRUE(IsOwnedByAdministrators(kInstallIni));
    test::ActAs(kBob);
    EXPECT_EQ(ReplaceSection(kAlicesFile), 0u);
    EXPECT_EQ(ReadCopies(kAlicesFile), 0u);
    EXPECT_EQ(ErrorOf(DeleteFileW(kAlicesFile)), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(SetSharedAccessList(kAlicesFile), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    test::ActAs(kAlice);
    EXPECT_EQ(ReplaceThroughTemporary(kAlicesFile), 0u);
    EXPECT_TRUE(WriteIniString(u"Printer", u"Copies", u"7", kAlicesFile));
    EXPECT_EQ(ErrorOf(DeleteFileW(kAlicesFile)), 0u);
}

// A standard user who repairs the root's security changes nothing: the root stays the
// administrators'.
TEST(SharedSettingsRoot, RepairByAStandardUserChangesNothing) {
    test::FreshMachine fresh;
    Install();
    test::ActAs(kBob);
    EXPECT_TRUE(GrantSharedFolderAccess(kRoot, kSecurityPathAndFiles));
    EXPECT_EQ(ErrorOf(DeleteFileW(kInstallIni)), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ErrorOf(DeleteFileW(kAlicesFile)), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST(PerUserSettingsFolder, StaysPrivateToItsUser) {
    test::FreshMachine fresh;
    ASSERT_TRUE(test::CreateProfiles({kAlice, kBob}));
    test::ActAs(kAlice);
    WCHAR folder[260] = {};
    ASSERT_GT(GetProfileSettingsDirectory(folder, 260), 0u);
    ASSERT_TRUE(CreateDirectoryW(folder, nullptr));
    const std::u16string ini = std::u16string(folder) + u"\\TAVL.ini";
    ASSERT_TRUE(WriteIniString(u"Printer", u"Copies", u"2", ini.c_str()));
    test::ActAs(kBob);
    EXPECT_EQ(ReadCopies(ini.c_str()), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ErrorOf(WriteIniString(u"Printer", u"Copies", u"3", ini.c_str())), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(SetSharedAccessList(folder), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

// Bob's own settings folder with his settings in it, on a machine with alice and an administrator.
std::u16string BobsSettings() {
    EXPECT_TRUE(test::CreateProfiles({kAlice, kBob}));
    test::ActAs(kBob);
    WCHAR folder[260] = {};
    EXPECT_GT(GetProfileSettingsDirectory(folder, 260), 0u);
    EXPECT_TRUE(CreateDirectoryW(folder, nullptr));
    const std::u16string ini = std::u16string(folder) + u"\\TAVL.ini";
    EXPECT_TRUE(WriteIniString(u"Printer", u"Copies", u"2", ini.c_str()));
    return ini;
}

void ExpectStillBobsOnly(const std::u16string& ini) {
    constexpr DWORD kDenied = ERROR_ACCESS_DENIED;
    test::ActAs(kAlice);
    EXPECT_EQ(ReadCopies(ini.c_str()), kDenied);
    EXPECT_EQ(ErrorOf(WriteIniString(u"Printer", u"Copies", u"3", ini.c_str())), kDenied);
    test::ActAs(kBob);
    EXPECT_EQ(ReadCopies(ini.c_str()), 0u);
}

// An install INI naming a user's profile (or the profiles folder) as the settings root is refused:
// the root stays the default one.
TEST(SettingsRootOverride, AFolderInsideAUsersProfileIsRefused) {
    constexpr const char16_t* kInstallIniPath = u"C:\\WINDOWS\\system32\\TAVL.ini";
    for (const char16_t* folder : {u"C:\\Users\\bob", u"c:\\users\\alice\\..\\BOB", u"C:\\Users",
                                   u"%SYSTEMDRIVE%\\Users\\bob"}) {
        SCOPED_TRACE(std::string(folder, folder + std::char_traits<char16_t>::length(folder)));
        test::FreshMachine fresh;
        const std::u16string ini = BobsSettings();
        test::ActAs(kAdministrator);
        ASSERT_TRUE(WriteIniString(u"TAVL Office 5000", u"TAVLDirectory", folder, kInstallIniPath));
        ApplySettingsRootOverride(nullptr, u"TAVL Office 5000", kInstallIniPath);
        WCHAR root[260] = {};
        ASSERT_GT(GetSettingsRootDirectory(root, 260), 0u);
        EXPECT_EQ(std::u16string(root), u"C:\\_tavl");
        ASSERT_TRUE(CreateSettingsRootDirectory(nullptr));
        ASSERT_TRUE(RepairSettingsSecurity(nullptr));
        ExpectStillBobsOnly(ini);
    }
}

// A root recorded by an older install inside bob's profile is his own folder: the install neither
// re-secures it nor the files in it.
TEST(SettingsRootOverride, AnExistingFolderOfAUsersIsNeverResecured) {
    test::FreshMachine fresh;
    const std::u16string ini = BobsSettings();
    test::ActAs(kAdministrator);
    const std::u16string bobsFolder = u"C:\\Users\\bob\\_tavl";
    ASSERT_TRUE(WriteDriverRegistryValue(u"_TAVLDirectory", bobsFolder.c_str(),
                                         static_cast<DWORD>((bobsFolder.size() + 1) * sizeof(WCHAR))));
    EXPECT_TRUE(CreateSettingsRootDirectory(nullptr));
    EXPECT_FALSE(RepairSettingsSecurity(nullptr));
    ExpectStillBobsOnly(ini);
}


// Alice points the settings root at the driver folder: the registry refuses her, and a root that
// names the driver folder or another system folder (however it came there) is no settings root:
// the administrator's install neither shares it nor re-secures its files, so the driver's files
// stay the administrators' and alice cannot replace the renderer.
TEST(SettingsRootOverride, ASystemFolderIsNeverMadeTheSharedRoot) {
    constexpr const char16_t* kRenderer = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\tavlgr.dll";
    for (const char16_t* folder : {u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3", u"C:\\WINDOWS\\system32",
                                   u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\_tavl"}) {
        SCOPED_TRACE(std::string(folder, folder + std::char_traits<char16_t>::length(folder)));
        test::FreshMachine fresh;
        ASSERT_TRUE(test::CreateProfiles({kAlice}));
        ASSERT_TRUE(fresh.machine.WriteHostFile(kRenderer, "renderer"));
        const DWORD bytes = static_cast<DWORD>((std::char_traits<char16_t>::length(folder) + 1) * sizeof(WCHAR));
        test::ActAs(kAlice);
        EXPECT_FALSE(WriteDriverRegistryValue(u"_TAVLDirectory", folder, bytes));
        // However the value came to name the folder, the administrator's next install refuses it.
        test::ActAs(kAdministrator);
        ASSERT_TRUE(WriteDriverRegistryValue(u"_TAVLDirectory", folder, bytes));
        CreateSettingsRootDirectory(nullptr);
        EXPECT_FALSE(RepairSettingsSecurity(nullptr));
        test::ActAs(kAlice);
        EXPECT_EQ(OpenAndClose(kRenderer, GENERIC_WRITE, OPEN_EXISTING), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_EQ(ErrorOf(DeleteFileW(kRenderer)), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_EQ(OpenAndClose(u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\planted.dll", GENERIC_WRITE,
                               CREATE_NEW),
                  static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
}

}  // namespace
}  // namespace tavl
