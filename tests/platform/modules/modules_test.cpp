// Modules: code DLLs installed in the machine, the system DLL names that resolve to the layer,
// reference counting and the failure codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/kernel32.h"
#include "platform/processes/libloaderapi.h"
#include "platform/machine/machine_control.h"
#include "platform/machine/shell.h"
#include "platform/base/wide_string.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

constexpr const char16_t* kModulePath = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\TVTEST.DLL";

using CountCalls = int (*)();
constexpr DWORD kByAddress = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;

class ModulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(std::string(TAVL_BINARY_DIR) + "/libtavltestmodule.so",
                                   machine_.HostPath(kModulePath));
    }

    static CountCalls Counter(HMODULE module, LPCSTR name = "FixtureCountCalls") {
        return reinterpret_cast<CountCalls>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }

    // The fixture module's attach and detach lines from here on, each with its call count then.
    void RecordModuleEvents() {
        log_ = machine_.Root() + "/module-events.log";
        ASSERT_EQ(setenv("TAVL_TEST_MODULE_LOG", log_.c_str(), 1), 0);
    }
    std::vector<std::string> ModuleEvents() const {
        std::ifstream in(log_);
        std::vector<std::string> events;
        for (std::string line; std::getline(in, line);) events.push_back(line);
        return events;
    }
    void TearDown() override { unsetenv("TAVL_TEST_MODULE_LOG"); }

    // Rewrites the installed module file in place, keeping its inode, as setup rewrites files.
    void RewriteModuleWith(const std::string& library) {
        std::ifstream in(std::string(TAVL_BINARY_DIR) + "/" + library, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        std::ofstream out(machine_.HostPath(kModulePath), std::ios::binary | std::ios::trunc);
        out << bytes.str();
        ASSERT_TRUE(out.good());
    }

    std::string log_;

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

// The spooler's code runs inside the user's process here, where on Windows it has a process of its
// own: what it loads is the spooler's own module of the file, with state the user's module does not
// share, and each side's further loads (by path and by address) find its own module.
TEST_F(ModulesTest, TheSpoolersCodeLoadsAModuleOfItsOwn) {
    HMODULE users = LoadLibraryW(kModulePath);
    ASSERT_NE(users, nullptr);
    EXPECT_EQ(Counter(users)(), 1);
    HMODULE spoolers = nullptr;
    HMODULE spoolersAgain = nullptr;
    HMODULE spoolersByAddress = nullptr;
    int spoolersCount = 0;
    ASSERT_TRUE(machine::RunInSpooler([&] {
        spoolers = LoadLibraryW(kModulePath);
        spoolersAgain = LoadLibraryW(u"c:\\windows\\system32\\spool\\drivers\\w32x86\\3\\tvtest.dll");
        if (!spoolers || !Counter(spoolers)) return false;
        Counter(spoolers)();
        spoolersCount = Counter(spoolers)();
        const auto address = reinterpret_cast<LPCWSTR>(reinterpret_cast<void*>(Counter(spoolers)));
        return GetModuleHandleExW(kByAddress, address, &spoolersByAddress) != FALSE;
    }));
    EXPECT_NE(spoolers, users);
    EXPECT_EQ(spoolersAgain, spoolers);
    EXPECT_EQ(spoolersByAddress, spoolers);
    EXPECT_EQ(spoolersCount, 2);
    EXPECT_EQ(Counter(users)(), 2);  // the user's module kept its own state
    HMODULE usersAgain = LoadLibraryW(kModulePath);
    EXPECT_EQ(usersAgain, users);
    for (HMODULE module : {spoolers, spoolersAgain, users, usersAgain}) EXPECT_TRUE(FreeLibrary(module));
}

// Windows runs a DLL's process attach at its first load and its detach at its last FreeLibrary. A
// load after that starts afresh: the module's data and this thread's thread-local data are as at
// its first load, and meanwhile neither an address inside it nor its handle finds it.
TEST_F(ModulesTest, AttachAndDetachRunAtFirstLoadAndLastFreeOnly) {
    RecordModuleEvents();
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        HMODULE first = LoadLibraryW(kModulePath);
        ASSERT_NE(first, nullptr);
        HMODULE second = LoadLibraryW(u"c:\\windows\\system32\\spool\\drivers\\w32x86\\3\\tvtest.dll");
        EXPECT_EQ(second, first);
        EXPECT_EQ(Counter(first)(), 1);
        EXPECT_EQ(Counter(first)(), 2);
        EXPECT_EQ(Counter(first)(), 3);
        EXPECT_EQ(Counter(first, "FixtureCountThreadCalls")(), 1);
        const auto address = reinterpret_cast<LPCWSTR>(reinterpret_cast<void*>(Counter(first)));
        HMODULE found = nullptr;
        EXPECT_TRUE(GetModuleHandleExW(kByAddress, address, &found));
        EXPECT_EQ(found, first);

        ASSERT_TRUE(FreeLibrary(second));
        EXPECT_EQ(ModuleEvents().size(), static_cast<size_t>(2 * round - 1)) << "detached with a load left";
        ASSERT_TRUE(FreeLibrary(first));
        SetLastError(0);
        EXPECT_FALSE(GetModuleHandleExW(kByAddress, address, &found));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
        EXPECT_EQ(found, nullptr);
        EXPECT_EQ(Counter(first), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
    const std::vector<std::string> expected = {"attach 0", "detach 3", "attach 0", "detach 3", "attach 0", "detach 3"};
    EXPECT_EQ(ModuleEvents(), expected);
}

// A module file replaced, also when it is rewritten in place as setup rewrites files, is loaded
// anew by the next load after the last FreeLibrary; a module still loaded keeps running the version
// it was loaded from, whatever becomes of its file.
TEST_F(ModulesTest, ReplacedModuleFileIsLoadedAnewAfterTheLastFree) {
    HMODULE loaded = LoadLibraryW(kModulePath);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Counter(loaded, "FixtureVersion")(), 1);
    ASSERT_NO_FATAL_FAILURE(RewriteModuleWith("libtavltestmodule_v2.so"));
    EXPECT_EQ(Counter(loaded, "FixtureVersion")(), 1);
    EXPECT_EQ(Counter(loaded)(), 1);
    ASSERT_TRUE(FreeLibrary(loaded));

    HMODULE upgraded = LoadLibraryW(kModulePath);
    ASSERT_NE(upgraded, nullptr);
    EXPECT_EQ(Counter(upgraded, "FixtureVersion")(), 2);
    ASSERT_TRUE(FreeLibrary(upgraded));

    // Put back: the first version again, in a file of another inode.
    std::filesystem::remove(machine_.HostPath(kModulePath));
    std::filesystem::copy_file(std::string(TAVL_BINARY_DIR) + "/libtavltestmodule.so", machine_.HostPath(kModulePath));
    HMODULE back = LoadLibraryW(kModulePath);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Counter(back, "FixtureVersion")(), 1);
    EXPECT_TRUE(FreeLibrary(back));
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
