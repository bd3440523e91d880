// Libraries and INI files a standard user plants for other users' processes: she cannot put them in
// the system folder, a library she made is loaded by nobody wherever it lies, and the output
// plug-in follows its INI file only while only the administrators may change it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// The user's own SID, as her process's token gives it.
std::vector<BYTE> SidOf(const machine::User& user) {
    test::ActAs(user);
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    alignas(8) BYTE buffer[256] = {};
    DWORD needed = 0;
    const BOOL read = GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &needed);
    CloseHandle(token);
    if (!read) return {};
    TOKEN_USER info{};
    std::memcpy(&info, buffer, sizeof info);
    const BYTE* sid = static_cast<const BYTE*>(info.User.Sid);
    return std::vector<BYTE>(sid, sid + GetLengthSid(info.User.Sid));
}

// One entry of an access list: allowed or denied, the rights, and whom it names.
struct ListEntry {
    bool allowed;
    DWORD mask;
    std::vector<BYTE> sid;
};

// Puts an access list of the entries on path (no list at all: a null DACL); an administrator's call.
bool SetAccessList(const char16_t* path, const std::optional<std::vector<ListEntry>>& entries) {
    test::ActAs(kAdministrator);
    alignas(4) BYTE acl[512] = {};
    alignas(8) BYTE descriptor[SECURITY_DESCRIPTOR_MIN_LENGTH] = {};
    auto* list = reinterpret_cast<PACL>(acl);
    if (!InitializeAcl(list, sizeof acl, ACL_REVISION) ||
        !InitializeSecurityDescriptor(descriptor, SECURITY_DESCRIPTOR_REVISION))
        return false;
    size_t at = sizeof(ACL);
    for (const ListEntry& entry : entries.value_or(std::vector<ListEntry>{})) {
        std::vector<BYTE> sid = entry.sid;
        if (!AddAccessAllowedAce(list, ACL_REVISION, entry.mask, sid.data())) return false;
        // A denying entry has the allowing one's layout with type 1.
        if (!entry.allowed) acl[at] = 1;
        at += 8 + sid.size();
    }
    return SetSecurityDescriptorDacl(descriptor, TRUE, entries ? list : nullptr, FALSE) &&
           SetFileSecurityW(path, DACL_SECURITY_INFORMATION, descriptor);
}

// A library the administrators own is run only while no standard user other than the one loading it
// may change it: write or append to it, change its access list or take it over.
TEST_F(PlantedFilesTest, ALibraryAnotherUserMayChangeIsLoadedByNobodyElse) {
    constexpr char16_t kLibrary[] = u"C:\\WINDOWS\\system32\\TV22HELP.DLL";
    test::ActAs(kAdministrator);
    ASSERT_TRUE(CopyFileW(kHerLibrary, kLibrary, TRUE));
    const std::vector<BYTE> everyone = {1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    const std::vector<BYTE> administrators = {1, 2, 0, 0, 0, 0, 0, 5, 32, 0, 0, 0, 0x20, 2, 0, 0};
    const std::vector<BYTE> alice = SidOf(kAlice);
    ASSERT_FALSE(alice.empty());
    constexpr DWORD kReadExecute = 0x001200A9;
    constexpr DWORD kWriteDac = 0x00040000;
    constexpr DWORD kWriteOwner = 0x00080000;
    constexpr DWORD kAppend = 0x0004;
    constexpr DWORD kDelete = 0x00010000;
    constexpr DWORD kGenericWrite = 0x00120116;  // FILE_GENERIC_WRITE
    struct Row {
        const char* list;
        std::optional<std::vector<ListEntry>> entries;
        bool administrator, alice, bob;  // whether each one's load runs the library
    };
    using Entries = std::vector<ListEntry>;
    const Row rows[] = {
        {"everyone reads and runs it", Entries{{true, FILE_ALL_ACCESS, administrators}, {true, kReadExecute, everyone}},
         true, true, true},
        {"everyone may write it", Entries{{true, FILE_ALL_ACCESS, administrators}, {true, FILE_ALL_ACCESS, everyone}},
         false, false, false},
        {"everyone may write it (generic)", Entries{{true, GENERIC_READ | GENERIC_WRITE, everyone}}, false, false, false},
        {"no access list", std::nullopt, false, false, false},
        {"alice may write it", Entries{{true, kReadExecute, everyone}, {true, kGenericWrite, alice}}, false, true, false},
        {"alice may append to it", Entries{{true, kReadExecute, everyone}, {true, kAppend, alice}}, false, true, false},
        {"alice may change its access list", Entries{{true, kReadExecute, everyone}, {true, kWriteDac, alice}}, false,
         true, false},
        {"alice may take it over", Entries{{true, kReadExecute, everyone}, {true, kWriteOwner, alice}}, false, true,
         false},
        {"everyone may only delete it", Entries{{true, kReadExecute | kDelete, everyone}}, true, true, true},
        {"writing denied to everyone before it is allowed",
         Entries{{false, kGenericWrite | kWriteDac | kWriteOwner, everyone}, {true, FILE_ALL_ACCESS, everyone}}, true,
         true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.list);
        ASSERT_TRUE(SetAccessList(kLibrary, row.entries));
        const std::pair<machine::User, bool> loaders[] = {
            {kAdministrator, row.administrator}, {kAlice, row.alice}, {kBob, row.bob}};
        for (const auto& [user, runs] : loaders) {
            SCOPED_TRACE(std::string(user.name.begin(), user.name.end()));
            test::ActAs(user);
            SetLastError(0);
            HMODULE module = LoadLibraryW(kLibrary);
            EXPECT_EQ(module != nullptr, runs);
            if (module) FreeLibrary(module);
            else EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        }
    }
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
