// Modules: code DLLs installed in the machine, the system DLL names that resolve to the layer,
// reference counting and the failure codes.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base/kernel32.h"
#include "platform/processes/libloaderapi.h"
#include "platform/machine/shell.h"
#include "platform/base/wide_string.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

constexpr const char16_t* kModulePath = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\TVTEST.DLL";

using CountCalls = int (*)();

class ModulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(std::string(TAVL_BINARY_DIR) + "/libtavltestmodule.so",
                                   machine_.HostPath(kModulePath));
    }

    static CountCalls Counter(HMODULE module) {
        return reinterpret_cast<CountCalls>(reinterpret_cast<void*>(GetProcAddress(module, "FixtureCountCalls")));
    }

    test::TestMachine machine_;
};

TEST_F(ModulesTest, LoadsByWindowsPathAndCountsLoads) {
    HMODULE first = LoadLibraryW(u"c:\\windows\\SYSTEM32\\spool\\drivers\\W32X86\\3\\tvtest.dll");
    ASSERT_NE(first, nullptr);
    HMODULE second = LoadLibraryW(kModulePath);
    EXPECT_EQ(second, first);
    CountCalls count = Counter(first);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(count(), 2);

    // One of two loads released: the module stays, with its state.
    ASSERT_TRUE(FreeLibrary(first));
    EXPECT_EQ(Counter(second)(), 3);
    ASSERT_TRUE(FreeLibrary(second));

    // The last load released: the handle is gone and a new load starts afresh.
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(FreeLibrary(second));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    HMODULE again = LoadLibraryW(kModulePath);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Counter(again)(), 1);
    EXPECT_TRUE(FreeLibrary(again));
}

// A load by the path of a module still loaded hands back that module without a look at the file,
// as Windows' loader does; once its last load is released, the path is resolved afresh.
TEST_F(ModulesTest, LoadByThePathOfALoadedModuleNeedsNoFile) {
    HMODULE first = LoadLibraryW(kModulePath);
    ASSERT_NE(first, nullptr);
    std::filesystem::remove(machine_.HostPath(kModulePath));
    HMODULE again = LoadLibraryW(kModulePath);
    EXPECT_EQ(again, first);
    EXPECT_EQ(Counter(again)(), 1);
    ASSERT_TRUE(FreeLibrary(again));
    ASSERT_TRUE(FreeLibrary(first));
    SetLastError(0);
    EXPECT_EQ(LoadLibraryW(kModulePath), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(ModulesTest, FindsOnlyTheModulesOwnExports) {
    HMODULE module = LoadLibraryW(kModulePath);
    ASSERT_NE(module, nullptr);
    EXPECT_NE(GetProcAddress(module, "FixtureTickCount"), nullptr);
    // GetTickCount lives in a library the module depends on, not in the module.
    for (LPCSTR name : {"Missing", "GetTickCount", "malloc", static_cast<LPCSTR>(nullptr),
                        reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(1))}) {
        SCOPED_TRACE(name && !IS_INTRESOURCE(name) ? name : "(null or ordinal)");
        SetLastError(0xdeadbeef);
        EXPECT_EQ(GetProcAddress(module, name), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    }
    EXPECT_TRUE(FreeLibrary(module));

    SetLastError(0xdeadbeef);
    EXPECT_EQ(GetProcAddress(module, "FixtureCountCalls"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// An address inside a loaded module gives that module's handle; the count of loads is unchanged.
TEST_F(ModulesTest, ModuleOfAnAddressIsTheLoadedModule) {
    constexpr DWORD kByAddress = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    HMODULE module = LoadLibraryW(kModulePath);
    ASSERT_NE(module, nullptr);
    const auto address = reinterpret_cast<LPCWSTR>(reinterpret_cast<void*>(Counter(module)));
    HMODULE found = nullptr;
    ASSERT_TRUE(GetModuleHandleExW(kByAddress, address, &found));
    EXPECT_EQ(found, module);
    SetLastError(0);
    EXPECT_FALSE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, address, &found)) << "a counted lookup";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(Counter(module), nullptr) << "the lookup took no load of its own";
    int onTheStack = 0;
    SetLastError(0);
    EXPECT_FALSE(GetModuleHandleExW(kByAddress, reinterpret_cast<LPCWSTR>(&onTheStack), &found));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(ModulesTest, LoadFailuresReportWindowsCodes) {
    ASSERT_TRUE(machine_.WriteHostFile(u"C:\\WINDOWS\\system32\\NOTELF.DLL", "MZ this is no ELF object"));
    const struct {
        const char16_t* path;
        DWORD flags;
        DWORD error;
    } cases[] = {
        {u"C:\\WINDOWS\\system32\\MISSING.DLL", 0, ERROR_MOD_NOT_FOUND},
        {u"C:\\NOFOLDER\\TVTEST.DLL", 0, ERROR_MOD_NOT_FOUND},
        // Only full paths are loaded from the machine, even when the file is there.
        {u"TVTEST.DLL", 0, ERROR_MOD_NOT_FOUND},
        {u"drivers\\w32x86\\3\\TVTEST.DLL", 0, ERROR_MOD_NOT_FOUND},
        {u"C:\\WINDOWS\\system32\\spool", 0, ERROR_MOD_NOT_FOUND},
        {u"C:\\WINDOWS\\system32\\NOTELF.DLL", 0, ERROR_BAD_FORMAT},
        {u"C:\\WINDOWS\\system32\\MISSING.DLL", LOAD_LIBRARY_AS_DATAFILE, ERROR_MOD_NOT_FOUND},
        {kModulePath, 0x00010000, ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.path));
        SetLastError(0xdeadbeef);
        EXPECT_EQ(LoadLibraryExW(c.path, nullptr, c.flags), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    SetLastError(0xdeadbeef);
    EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(ModulesTest, LinksLeadingOutOfTheMachineAreNotLoaded) {
    const std::string outside = machine_.Root() + "/outside.so";
    std::filesystem::copy_file(machine_.HostPath(kModulePath), outside);
    std::filesystem::create_symlink(outside, machine_.HostPath(u"C:\\WINDOWS\\system32\\LINKED.DLL"));
    SetLastError(0xdeadbeef);
    EXPECT_EQ(LoadLibraryW(u"C:\\WINDOWS\\system32\\LINKED.DLL"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(ModulesTest, DataFileLoadsNeverRunCode) {
    // An ELF object loaded as a data file is not a resource image: the load fails, and no code
    // module is made of it.
    HMODULE module = LoadLibraryExW(kModulePath, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    EXPECT_EQ(module, nullptr);
    EXPECT_EQ(LoadLibraryExW(kModulePath, nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE), nullptr);
}

TEST_F(ModulesTest, SystemDllNamesResolveToTheLayer) {
    HMODULE userEnv = LoadLibraryW(u"UserEnv.dll");
    ASSERT_NE(userEnv, nullptr);
    for (const char16_t* name : {u"userenv.DLL", u"USERENV", u"SHFolder.dll", u"kernel32.dll", u"advapi32.dll",
                                 u"winspool.drv", u"user32.dll", u"gdi32.dll", u"compstui.dll", u"mscms.dll"}) {
        SCOPED_TRACE(Utf8FromWide(name));
        EXPECT_EQ(LoadLibraryW(name), userEnv);
        EXPECT_TRUE(FreeLibrary(userEnv));
    }
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(userEnv, "GetUserProfileDirectoryW")),
              reinterpret_cast<void*>(&GetUserProfileDirectoryW));
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(userEnv, "SHGetFolderPathW")),
              reinterpret_cast<void*>(&SHGetFolderPathW));
    SetLastError(0xdeadbeef);
    EXPECT_EQ(GetProcAddress(userEnv, "malloc"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    for (const char16_t* name : {u"notepad.dll", u"C:\\WINDOWS\\system32\\UserEnv.dll"}) {
        SCOPED_TRACE(Utf8FromWide(name));
        EXPECT_EQ(LoadLibraryW(name), nullptr);
    }
    // Never unloaded, however often it is freed.
    EXPECT_TRUE(FreeLibrary(userEnv));
    EXPECT_TRUE(FreeLibrary(userEnv));
    EXPECT_NE(GetProcAddress(userEnv, "GetUserProfileDirectoryW"), nullptr);
}

TEST_F(ModulesTest, ModuleFileNameIsTheWindowsPathWithWindowsTruncation) {
    HMODULE module = LoadLibraryW(u"c:\\windows\\system32\\spool\\drivers\\w32x86\\3\\.\\TVTEST.DLL");
    ASSERT_NE(module, nullptr);
    const std::u16string expected = u"C:\\windows\\system32\\spool\\drivers\\w32x86\\3\\TVTEST.DLL";
    WCHAR buffer[MAX_PATH];
    EXPECT_EQ(GetModuleFileNameW(module, buffer, MAX_PATH), expected.size());
    EXPECT_EQ(std::u16string(buffer), expected);

    const DWORD size = static_cast<DWORD>(expected.size());
    std::fill(std::begin(buffer), std::end(buffer), u'\xcccc');
    SetLastError(0xdeadbeef);
    EXPECT_EQ(GetModuleFileNameW(module, buffer, size), size);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::u16string(buffer), expected.substr(0, size - 1));
    EXPECT_EQ(buffer[size], u'\xcccc');

    HMODULE layer = LoadLibraryW(u"kernel32.dll");
    ASSERT_GT(GetModuleFileNameW(layer, buffer, MAX_PATH), 0u);
    EXPECT_EQ(std::u16string(buffer), u"C:\\WINDOWS\\system32\\kernel32.dll");
    EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(0x1234), buffer, MAX_PATH), 0u);
    EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
}  // namespace tavl
