// Starting programs keeps users apart: only the programs a setup installed are programs at all (by
// their installed file, not their name), a user needs the rights to read and run one and to enter
// the folder she names, and the program runs as she does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/base/win32.h"
#include "platform/machine/machine_control.h"
#include "platform/processes/processes.h"
#include "support/emulated_users.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

using test::kAdministrator;
using test::kAlice;
using test::kBob;

constexpr char16_t kProgram[] = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\TVK7XPND.EXE";
constexpr char16_t kWorkFolder[] = u"C:\\WINDOWS\\temp";
constexpr char16_t kOutput[] = u"C:\\WINDOWS\\temp\\probe.out";

class StartingPrograms : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(probe_, machine_.HostPath(kProgram));
        ASSERT_TRUE(machine::AllowProgram(kProgram));
        ASSERT_TRUE(test::CreateProfiles({kAlice, kBob}));
    }

    // Starts the program in the folder and waits for it; 0 or the error of CreateProcessW.
    static DWORD Start(const char16_t* program, const char16_t* folder) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        WCHAR commandLine[] = u"probe";
        if (!CreateProcessW(program, commandLine, nullptr, nullptr, FALSE, 0, nullptr, folder, &startup, &info)) {
            return GetLastError();
        }
        WaitForSingleObject(info.hProcess, INFINITE);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
        return 0;
    }

    const std::string probe_ = std::string(TAVL_BINARY_DIR) + "/tavlprocessprobe";
    test::TestMachine machine_;
};

TEST_F(StartingPrograms, AnInstalledProgramRunsAsTheUserWhoStartsIt) {
    for (const machine::User& user : {kAlice, kBob, kAdministrator}) {
        test::ActAs(user);
        ASSERT_EQ(Start(kProgram, kWorkFolder), 0u);
        const std::string out = machine_.ReadHostFile(kOutput);
        EXPECT_NE(out.find("\nuser=" + std::string(user.name.begin(), user.name.end()) + "\n"), std::string::npos)
            << out;
        std::filesystem::remove(machine_.HostPath(kOutput));
    }
}

// A file a user made is no program, whatever its bytes, name or host mode: the same bytes as the
// installed program, under its very name, in a folder every user may add to.
TEST_F(StartingPrograms, AFileAUserMadeIsNoProgram) {
    const std::u16string planted = u"C:\\WINDOWS\\temp\\TVK7XPND.EXE";
    test::ActAs(kAlice);
    ASSERT_TRUE(CopyFileW(kProgram, planted.c_str(), TRUE));
    std::filesystem::permissions(machine_.HostPath(planted), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    for (const machine::User& user : {kAlice, kBob, kAdministrator}) {
        test::ActAs(user);
        EXPECT_EQ(Start(planted.c_str(), kWorkFolder), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
    }
    EXPECT_EQ(machine_.ReadHostFile(kOutput), "");
    // The installed program's bytes changed make it no program either.
    test::ActAs(kAdministrator);
    HANDLE file = CreateFileW(kProgram, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    SetFilePointer(file, 0, nullptr, FILE_END);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "x", 1, &written, nullptr));
    CloseHandle(file);
    EXPECT_EQ(Start(kProgram, kWorkFolder), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
    EXPECT_EQ(machine_.ReadHostFile(kOutput), "");
}

TEST_F(StartingPrograms, TheUserNeedsTheRightsToRunItAndToEnterTheFolder) {
    // An administrator keeps the program to the administrators.
    test::ActAs(kAdministrator);
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0,
                                         0, 0, &administrators));
    alignas(4) BYTE acl[64] = {};
    InitializeAcl(reinterpret_cast<PACL>(acl), sizeof acl, ACL_REVISION);
    AddAccessAllowedAce(reinterpret_cast<PACL>(acl), ACL_REVISION, FILE_ALL_ACCESS, administrators);
    alignas(8) BYTE descriptor[SECURITY_DESCRIPTOR_MIN_LENGTH] = {};
    InitializeSecurityDescriptor(descriptor, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorDacl(descriptor, TRUE, reinterpret_cast<PACL>(acl), FALSE);
    ASSERT_TRUE(SetFileSecurityW(kProgram, DACL_SECURITY_INFORMATION, descriptor));
    FreeSid(administrators);
    test::ActAs(kBob);
    EXPECT_EQ(Start(kProgram, kWorkFolder), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(machine_.ReadHostFile(kOutput), "");
    test::ActAs(kAdministrator);
    EXPECT_EQ(Start(kProgram, kWorkFolder), 0u);

}

TEST_F(StartingPrograms, AWorkingFolderInAnotherUsersProfileIsRefused) {
    test::ActAs(kBob);
    EXPECT_EQ(Start(kProgram, u"C:\\Users\\alice"), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(machine_.ReadHostFile(u"C:\\Users\\alice\\probe.out"), "");
    test::ActAs(kAlice);
    EXPECT_EQ(Start(kProgram, u"C:\\Users\\alice"), 0u);
}

}  // namespace
}  // namespace tavl
