// Libraries and INI files a standard user plants for other users' processes: she cannot put them in
// the system folder, a library she made is loaded by nobody wherever it lies, and the output
// plug-in follows its INI file only while only the administrators may change it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/base/win32.h"
#include "support/emulated_users.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

using test::kAdministrator;
using test::kAlice;
using test::kBob;

constexpr char16_t kHerLibrary[] = u"C:\\Users\\alice\\ZORJC32.DLL";
constexpr char16_t kSystemLibrary[] = u"C:\\WINDOWS\\system32\\ZORJC32.DLL";
constexpr char16_t kPluginIni[] = u"C:\\WINDOWS\\system32\\TVK7J123.ini";
constexpr char16_t kPlugin[] = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\TVK7J123.DLL";
constexpr char16_t kJobFile[] = u"C:\\WINDOWS\\temp\\job.bin";

void CopyBuilt(const test::TestMachine& machine, const char* built, const char16_t* windowsPath) {
    std::filesystem::copy_file(std::string(TAVL_BINARY_DIR) + "/" + built, machine.HostPath(windowsPath));
}

class PlantedFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::CreateProfiles({kAlice, kBob}));
        // Alice's own copy of a library, in her profile: hers.
        CopyBuilt(machine_, "libtavltestmodule.so", kHerLibrary);
    }

    test::TestMachine machine_;
};

TEST_F(PlantedFilesTest, AUserCannotPutALibraryIntoTheSystemFolder) {
    for (const machine::User& user : {kAlice, kBob}) {
        test::ActAs(user);
        EXPECT_FALSE(CopyFileW(kHerLibrary, kSystemLibrary, TRUE));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    test::ActAs(kAdministrator);
    EXPECT_EQ(GetFileAttributesW(kSystemLibrary), INVALID_FILE_ATTRIBUTES);
}

TEST_F(PlantedFilesTest, ALibraryAUserMadeIsLoadedByNobody) {
    // Alice also puts a copy where everyone may add files.
    test::ActAs(kAlice);
    ASSERT_TRUE(CopyFileW(kHerLibrary, u"C:\\WINDOWS\\temp\\ZORJC32.DLL", TRUE));
    for (const machine::User& user : {kAdministrator, kBob, kAlice}) {
        test::ActAs(user);
        for (const char16_t* path : {kHerLibrary, u"C:\\WINDOWS\\temp\\ZORJC32.DLL"}) {
            SetLastError(0);
            EXPECT_EQ(LoadLibraryW(path), nullptr);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        }
    }
    // The same bytes an administrator installs are loaded.
    test::ActAs(kAdministrator);
    ASSERT_TRUE(CopyFileW(kHerLibrary, kSystemLibrary, TRUE));
    HMODULE installed = LoadLibraryW(kSystemLibrary);
    EXPECT_NE(installed, nullptr);
    if (installed) FreeLibrary(installed);
}

// One job through the plug-in's entries, as the renderer sends it.
void PrintThroughPlugin(HMODULE plugin) {
    using StartDoc = HANDLE (*)(HANDLE, DWORD);
    using Write = BOOL (*)(HANDLE, LPVOID, DWORD, LPDWORD);
    using Close = BOOL (*)(HANDLE);
    auto start = reinterpret_cast<StartDoc>(reinterpret_cast<void*>(GetProcAddress(plugin, "DrvSplStartDoc")));
    auto write = reinterpret_cast<Write>(reinterpret_cast<void*>(GetProcAddress(plugin, "DrvSplWritePrinter")));
    auto end = reinterpret_cast<Close>(reinterpret_cast<void*>(GetProcAddress(plugin, "DrvSplEndDoc")));
    auto close = reinterpret_cast<Close>(reinterpret_cast<void*>(GetProcAddress(plugin, "DrvSplClose")));
    ASSERT_TRUE(start && write && end && close);
    HANDLE job = start(nullptr, 1);
    ASSERT_NE(job, nullptr);
    char bytes[] = "job";
    DWORD written = 0;
    EXPECT_TRUE(write(job, bytes, 3, &written));
    EXPECT_TRUE(end(job));
    close(job);
}

TEST_F(PlantedFilesTest, ThePluginFollowsItsIniOnlyWhileOnlyAdministratorsChangeIt) {
    CopyBuilt(machine_, "libtvk7j123.so", kPlugin);
    test::ActAs(kAdministrator);
    ASSERT_TRUE(WritePrivateProfileStringW(u"Output", u"JobFile", kJobFile, kPluginIni));
    HMODULE plugin = LoadLibraryW(kPlugin);
    ASSERT_NE(plugin, nullptr);
    PrintThroughPlugin(plugin);
    EXPECT_EQ(machine_.ReadHostFile(kJobFile), "job");
    ASSERT_TRUE(DeleteFileW(kJobFile));

    // An INI file every user may rewrite would let any user send others' jobs where she reads them.
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    ASSERT_TRUE(AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone));
    alignas(4) BYTE acl[64] = {};
    InitializeAcl(reinterpret_cast<PACL>(acl), sizeof acl, ACL_REVISION);
    AddAccessAllowedAce(reinterpret_cast<PACL>(acl), ACL_REVISION, FILE_ALL_ACCESS, everyone);
    alignas(8) BYTE descriptor[SECURITY_DESCRIPTOR_MIN_LENGTH] = {};
    InitializeSecurityDescriptor(descriptor, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorDacl(descriptor, TRUE, reinterpret_cast<PACL>(acl), FALSE);
    ASSERT_TRUE(SetFileSecurityW(kPluginIni, DACL_SECURITY_INFORMATION, descriptor));
    FreeSid(everyone);
    PrintThroughPlugin(plugin);
    EXPECT_EQ(GetFileAttributesW(kJobFile), INVALID_FILE_ATTRIBUTES);
    FreeLibrary(plugin);
}

}  // namespace
}  // namespace tavl
