// The profile folder and shell folders asked of UserEnv.dll and SHFolder.dll.
#include "common/files/user_profile.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/security/advapi32.h"
#include "platform/machine/machine_control.h"
#include "platform/machine/shell.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

TEST(QueryUserProfileDirectory, TheCallersProfileWithinTheCapacity) {
    test::TestMachine machine;
    machine::SetCurrentUser({u"anna", false});
    WCHAR buffer[260] = {};
    ASSERT_TRUE(QueryUserProfileDirectory(buffer, 260));
    EXPECT_EQ(std::u16string(buffer), u"C:\\Users\\anna");
    EXPECT_FALSE(QueryUserProfileDirectory(buffer, 5));
    // While impersonating, the thread's token is asked; the impersonation is left in place.
    ASSERT_TRUE(ImpersonateSelf(SecurityImpersonation));
    EXPECT_TRUE(QueryUserProfileDirectory(buffer, 260));
    HANDLE token = nullptr;
    EXPECT_TRUE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, &token));
    CloseHandle(token);
    RevertToSelf();
}

TEST(QueryShellFolderPath, KnownFoldersOnlyAndNeverANullBuffer) {
    test::TestMachine machine;
    WCHAR buffer[260] = {};
    ASSERT_TRUE(QueryShellFolderPath(buffer, CSIDL_PERSONAL));
    EXPECT_EQ(std::u16string(buffer), u"C:\\Users\\user\\Documents");
    EXPECT_FALSE(QueryShellFolderPath(buffer, 0x7777));
    EXPECT_FALSE(QueryShellFolderPath(nullptr, CSIDL_PERSONAL));
}

}  // namespace
}  // namespace tavl
