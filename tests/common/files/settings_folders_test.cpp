// Settings folders: the settings root, per-user folders, default preset paths, and creating,
// securing, repairing and removing the settings root.
#include "common/files/settings_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "common/files/folder_walk.h"
#include "common/context/printer_context.h"
#include "common/files/settings_security.h"
#include "common/system/system_tests.h"
#include "common/fixtures/fresh_machine_fixture.h"
#include "platform/security/advapi32.h"
#include "platform/machine/machine_control.h"
#include "platform/base/wide_string.h"
#include "support/os_versions.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

void SetRootValue(const char16_t* value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\ZORVI\\TavlDrv", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const DWORD bytes = static_cast<DWORD>((WideLength(value) + 1) * sizeof(WCHAR));
    ASSERT_EQ(RegSetValueExW(key, u"_TAVLDirectory", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), bytes),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// Makes the machine report an older Windows, forgetting the answers cached from the newer one.
void UseOldWindows(DWORD major, DWORD minor) {
    machine::SetOsVersion(test::WindowsVersion(major, minor));
    ForgetCachedSystemAnswers();
}

mode_t HostMode(const test::TestMachine& machine, const char16_t* path) {
    struct stat info {};
    if (lstat(machine.HostPath(path).c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

std::u16string Text(const WCHAR* buffer) { return std::u16string(buffer); }

TEST(SettingsRoot, FromTheRegistryValueOrTheSystemDrive) {
    struct Case {
        const char16_t* value;  // null: no value
        const char16_t* expected;
    } cases[] = {
        {nullptr, u"C:\\_tavl"},
        {u"", u"C:\\_tavl"},
        {u"D:\\Settings", u"D:\\Settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? Utf8FromWide(c.value) : "(none)");
        test::FreshMachine fresh;
        if (c.value) SetRootValue(c.value);
        WCHAR buffer[260] = {};
        EXPECT_EQ(GetSettingsRootDirectory(buffer, 260), WideLength(c.expected));
        EXPECT_EQ(Text(buffer), c.expected);
        EXPECT_EQ(GetMachineSettingsDirectory(buffer, 260, nullptr), WideLength(c.expected));
        EXPECT_EQ(Text(buffer), c.expected);
        EXPECT_EQ(GetDefaultSettingsRoot(buffer, 260), 8u);
        EXPECT_EQ(Text(buffer), u"C:\\_tavl");
    }
}

TEST(SettingsRoot, ReturnsOnlyWhatWasPlaced) {
    test::FreshMachine fresh;
    struct Case {
        UINT capacity;
        UINT expected;
    } cases[] = {{9, 8}, {8, 0}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        WCHAR buffer[16];
        std::fill(std::begin(buffer), std::end(buffer), u'x');
        EXPECT_EQ(GetDefaultSettingsRoot(buffer, c.capacity), c.expected);
        EXPECT_EQ(WideLength(buffer), c.expected);
        EXPECT_EQ(buffer[c.capacity], u'x') << "wrote past the capacity";
        EXPECT_EQ(QuerySystemDirectory(buffer, c.capacity, nullptr), 0u);
    }
}

TEST(SettingsFolders, PerUserFolderFromTheProfile) {
    test::FreshMachine fresh;
    machine::SetCurrentUser({u"anna", false});
    WCHAR buffer[260] = {};
    EXPECT_EQ(GetProfileSettingsDirectory(buffer, 260), WideLength(u"C:\\Users\\anna\\_tavl"));
    EXPECT_EQ(Text(buffer), u"C:\\Users\\anna\\_tavl");
    EXPECT_EQ(GetProfileSettingsDirectory(buffer, 10), 0u);
    EXPECT_EQ(Text(buffer), u"");
}

TEST(SettingsFolders, SystemsBeforeWindows2000UseTheSystemFolder) {
    test::FreshMachine fresh;
    UseOldWindows(4, 0);
    machine::SetCurrentUser({u"anna", false});
    WCHAR buffer[260] = {};
    GetMachineSettingsDirectory(buffer, 260, nullptr);
    EXPECT_EQ(Text(buffer), u"C:\\WINDOWS\\system32");
    GetProfileSettingsDirectory(buffer, 260);
    EXPECT_EQ(Text(buffer), u"C:\\WINDOWS\\system32\\zorvi\\_tavl\\anna");
    // Repair of the security goes to the bidirectional cache file there, made when missing; the system
    // folder takes new files from administrators only.
    machine::SetCurrentUser({u"admin", true});
    EXPECT_TRUE(RepairSettingsSecurity(nullptr));
    EXPECT_EQ(fresh.machine.ReadHostFile(u"C:\\WINDOWS\\system32\\TV22J171.ini"), "\r\n");
}

TEST(SettingsFolders, AContextKeepsTheFolderItFoundFirst) {
    test::FreshMachine fresh;
    ContextWorkArea area{};
    WideCopyN(area.settingsIniPath, kPathChars, u"C:\\Users\\bob\\_tavl\\TAVL.ini");
    PrinterContext context{};
    context.workArea = &area;
    WCHAR buffer[260] = {};
    EXPECT_EQ(GetUserSettingsDirectory(buffer, 260, &context), WideLength(u"C:\\Users\\bob\\_tavl"));
    EXPECT_EQ(Text(buffer), u"C:\\Users\\bob\\_tavl");
    // A cached name that is not a full path does not count.
    WideCopyN(area.settingsIniPath, kPathChars, u"TAVL.ini");
    GetUserSettingsDirectory(buffer, 260, &context);
    EXPECT_EQ(Text(buffer), u"C:\\Users\\user\\_tavl");
}

TEST(BuildDefaultPresetPath, SettingsFileNameWithPresetExtension) {
    test::FreshMachine fresh;
    // Without a printer handle a desktop's terminal suite would choose per-user settings.
    machine::SetOsVersion(test::WindowsVersion(10, 0));
    ContextWorkArea area{};
    PrinterContext context{};
    context.workArea = &area;
    struct Case {
        const char16_t* settingsFile;
        const char16_t* expected;
    } cases[] = {
        {u"D:\\My Files\\Office.tst", u"C:\\_tavl\\Office.tsr"},
        {u"Draft", u"C:\\_tavl\\tsr"},  // no '.': the name is replaced as a whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.settingsFile));
        WCHAR buffer[260] = {};
        EXPECT_TRUE(BuildDefaultPresetPath(buffer, c.settingsFile, 260, &context));
        EXPECT_EQ(Text(buffer), c.expected);
    }
    WCHAR small[12] = {};
    EXPECT_FALSE(BuildDefaultPresetPath(small, u"Office.tst", 12, &context));
    EXPECT_FALSE(BuildDefaultPresetPath(nullptr, u"Office.tst", 260, &context));
}

TEST(CreateSettingsRootDirectory, HiddenAdministeredAndShared) {
    test::FreshMachine fresh;
    EXPECT_TRUE(CreateSettingsRootDirectory(nullptr));
    EXPECT_TRUE(CreateSettingsRootDirectory(nullptr));  // already there
    const DWORD attributes = GetFileAttributesW(u"C:\\_tavl");
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
    // Everyone may add files; the sticky bit keeps them from deleting each other's.
    EXPECT_EQ(HostMode(fresh.machine, u"C:\\_tavl"), static_cast<mode_t>(01777));
}

TEST(RepairSettingsSecurity, RootAndItsFilesButNotSubfolders) {
    test::FreshMachine fresh;
    ASSERT_TRUE(CreateSettingsRootDirectory(nullptr));
    ASSERT_TRUE(fresh.machine.WriteHostFile(u"C:\\_tavl\\TAVL.ini", "x"));
    ASSERT_TRUE(fresh.machine.WriteHostFile(u"C:\\_tavl\\sub\\inner.ini", "x"));
    chmod(fresh.machine.HostPath(u"C:\\_tavl").c_str(), 0700);
    chmod(fresh.machine.HostPath(u"C:\\_tavl\\TAVL.ini").c_str(), 0666);
    chmod(fresh.machine.HostPath(u"C:\\_tavl\\sub").c_str(), 0777);
    chmod(fresh.machine.HostPath(u"C:\\_tavl\\sub\\inner.ini").c_str(), 0666);

    EXPECT_TRUE(RepairSettingsSecurity(nullptr));
    EXPECT_EQ(HostMode(fresh.machine, u"C:\\_tavl"), static_cast<mode_t>(01777));
    EXPECT_EQ(HostMode(fresh.machine, u"C:\\_tavl\\TAVL.ini"), static_cast<mode_t>(0644));
    EXPECT_EQ(HostMode(fresh.machine, u"C:\\_tavl\\sub"), static_cast<mode_t>(0777));
    EXPECT_EQ(HostMode(fresh.machine, u"C:\\_tavl\\sub\\inner.ini"), static_cast<mode_t>(0666));
}

TEST(ApplySecurityToEntries, SubfolderFlagsDecideHowDeepItGoes) {
    struct Case {
        DWORD flags;
        mode_t sub;
        mode_t inner;
    } cases[] = {
        {kSecurityPathAndFiles, 0777, 0666},
        {kSecuritySubfolders, 01777, 0666},
        {kSecuritySubfolders | kSecurityWalkSubfolders, 01777, 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        test::FreshMachine fresh;
        ASSERT_TRUE(fresh.machine.WriteHostFile(u"C:\\share\\sub\\inner.ini", "x"));
        chmod(fresh.machine.HostPath(u"C:\\share\\sub").c_str(), 0777);
        chmod(fresh.machine.HostPath(u"C:\\share\\sub\\inner.ini").c_str(), 0666);
        EXPECT_TRUE(GrantSharedFolderAccess(u"C:\\share", c.flags));
        EXPECT_EQ(HostMode(fresh.machine, u"C:\\share\\sub"), c.sub);
        EXPECT_EQ(HostMode(fresh.machine, u"C:\\share\\sub\\inner.ini"), c.inner);
    }
}

TEST(SharedAccessDescriptor, EveryoneRewritesButNeverDeletesOrControlsTheAccessList) {
    test::FreshMachine fresh;
    const PSECURITY_DESCRIPTOR descriptor = CreateEveryoneAccessDescriptor();
    ASSERT_NE(descriptor, nullptr);
    EXPECT_TRUE(IsValidSecurityDescriptor(descriptor));
    BOOL present = FALSE;
    BOOL defaulted = TRUE;
    PACL acl = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(descriptor, &present, &acl, &defaulted));
    ASSERT_TRUE(present);
    EXPECT_FALSE(defaulted);
    ASSERT_NE(acl, nullptr);
    EXPECT_EQ(acl->AclRevision, ACL_REVISION);

    static constexpr SID_IDENTIFIER_AUTHORITY kWorld = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    ASSERT_TRUE(AllocateAndInitializeSid(&kWorld, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone));
    constexpr DWORD kDelete = 0x00010000, kWriteDac = 0x00040000, kWriteOwner = 0x00080000;
    constexpr DWORD kDeleteChild = 0x40, kReadData = 0x1, kWriteData = 0x2;
    int everyoneAces = 0;
    const BYTE* ace = reinterpret_cast<const BYTE*>(acl) + sizeof(ACL);
    for (WORD i = 0; i < acl->AceCount; ++i) {
        const auto* allowed = reinterpret_cast<const ACCESS_ALLOWED_ACE*>(ace);
        EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
        PSID sid = const_cast<DWORD*>(&allowed->SidStart);
        if (EqualSid(sid, everyone)) {
            ++everyoneAces;
            SCOPED_TRACE(i);
            EXPECT_EQ(allowed->Mask & (kDelete | kDeleteChild | kWriteDac | kWriteOwner), 0u);
            // The settings files an administrator's install leaves there stay readable and
            // writable for every user.
            EXPECT_EQ(allowed->Mask & (kReadData | kWriteData), kReadData | kWriteData);
            EXPECT_EQ(allowed->Header.AceFlags & (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE),
                      OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
        }
        ace += allowed->Header.AceSize;
    }
    EXPECT_GE(everyoneAces, 1);
    FreeSid(everyone);
    FreeAccessDescriptor(descriptor);

    const PSECURITY_DESCRIPTOR owner = CreateAdministratorsOwnerDescriptor();
    ASSERT_NE(owner, nullptr);
    PSID ownerSid = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorOwner(owner, &ownerSid, &defaulted));
    EXPECT_TRUE(IsValidSid(ownerSid));
    EXPECT_FALSE(defaulted);
    FreeOwnerDescriptor(owner);
}

TEST(RemoveSettingsRootDirectory, RemovesTheDefaultRootOnly) {
    test::FreshMachine fresh;
    SetRootValue(u"C:\\Other");
    ASSERT_TRUE(fresh.machine.WriteHostFile(u"C:\\Other\\TAVL.ini", "kept"));
    ASSERT_TRUE(fresh.machine.WriteHostFile(u"C:\\_tavl\\TAVL.ini", "x"));
    ASSERT_TRUE(fresh.machine.WriteHostFile(u"C:\\_tavl\\deep\\deeper\\a.tst", "x"));
    EXPECT_TRUE(RemoveSettingsRootDirectory(nullptr));
    EXPECT_EQ(GetFileAttributesW(u"C:\\_tavl"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(fresh.machine.ReadHostFile(u"C:\\Other\\TAVL.ini"), "kept");
    EXPECT_FALSE(RemoveSettingsRootDirectory(nullptr));  // nothing left to list
}

TEST(DeleteFolderContents, RemovesLinksWithoutFollowingThem) {
    test::FreshMachine fresh;
    ASSERT_TRUE(fresh.machine.WriteHostFile(u"C:\\keep\\precious.ini", "kept"));
    ASSERT_TRUE(fresh.machine.WriteHostFile(u"C:\\_tavl\\sub\\a.ini", "x"));
    const std::filesystem::path root = fresh.machine.HostPath(u"C:\\_tavl");
    const std::filesystem::path keep = fresh.machine.HostPath(u"C:\\keep");
    std::filesystem::create_directory_symlink(keep, root / "folderlink");
    std::filesystem::create_symlink(keep / "precious.ini", root / "filelink.ini");
    std::filesystem::create_directory_symlink(keep, root / "sub" / "nested");

    EXPECT_TRUE(DeleteFolderContents(u"C:\\_tavl"));
    EXPECT_TRUE(std::filesystem::is_empty(root));
    EXPECT_EQ(fresh.machine.ReadHostFile(u"C:\\keep\\precious.ini"), "kept");
    EXPECT_FALSE(DeleteFolderContents(u"C:\\missing"));
}

}  // namespace
}  // namespace tavl
