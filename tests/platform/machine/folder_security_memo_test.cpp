// A process works out the security its folders pass on once and keeps it while no process of the
// machine changes any folder's security, removes a folder or moves one: a change made by another
// process is seen at the next open.
#include <gtest/gtest.h>

#include "platform/base/win32.h"
#include "support/child_processes.h"
#include "support/emulated_users.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

constexpr const char16_t* kFolder = u"C:\\_tavl";
constexpr const char16_t* kFile = u"C:\\_tavl\\sub\\a.ini";

DWORD OpenForReading() {
    HANDLE file = CreateFileW(kFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    CloseHandle(file);
    return 0;
}

// Gives the folder an access list that lets only administrators in, passed on to everything inside.
bool ShutOutStandardUsers() {
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID admins = nullptr;
    if (!AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                  &admins)) {
        return false;
    }
    alignas(8) BYTE acl[128] = {};
    alignas(8) BYTE descriptor[SECURITY_DESCRIPTOR_MIN_LENGTH] = {};
    const bool set = InitializeAcl(reinterpret_cast<PACL>(acl), sizeof acl, ACL_REVISION) &&
                     AddAccessAllowedAceEx(reinterpret_cast<PACL>(acl), ACL_REVISION,
                                           OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE, FILE_ALL_ACCESS, admins) &&
                     InitializeSecurityDescriptor(descriptor, SECURITY_DESCRIPTOR_REVISION) &&
                     SetSecurityDescriptorDacl(descriptor, TRUE, reinterpret_cast<PACL>(acl), FALSE) &&
                     SetFileSecurityW(kFolder, DACL_SECURITY_INFORMATION, descriptor);
    FreeSid(admins);
    return set;
}

class FolderSecurityMemo : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(machine_.WriteHostFile(kFile, "[x]\r\n"));
        test::ActAs(test::kAlice);
        ASSERT_EQ(OpenForReading(), 0u);  // the folders' security is now worked out and kept
    }

    test::TestMachine machine_;
};

TEST_F(FolderSecurityMemo, AChangeByAnotherProcessIsSeenAtTheNextOpen) {
    ASSERT_TRUE(test::RunInChildProcess([] {
        test::ActAs(test::kAdministrator);
        return ShutOutStandardUsers();
    }));
    EXPECT_EQ(OpenForReading(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(FolderSecurityMemo, AFolderRemovedAndMadeAgainPassesOnItsOwnSecurity) {
    test::ActAs(test::kAdministrator);
    ASSERT_TRUE(ShutOutStandardUsers());
    test::ActAs(test::kAlice);
    ASSERT_EQ(OpenForReading(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    test::ActAs(test::kAdministrator);
    ASSERT_TRUE(DeleteFileW(kFile));
    ASSERT_TRUE(RemoveDirectoryW(u"C:\\_tavl\\sub"));
    ASSERT_TRUE(RemoveDirectoryW(kFolder));
    ASSERT_TRUE(machine_.WriteHostFile(kFile, "[x]\r\n"));  // made again by the host: no stored security
    test::ActAs(test::kAlice);
    EXPECT_EQ(OpenForReading(), 0u);
}

}  // namespace
}  // namespace tavl
