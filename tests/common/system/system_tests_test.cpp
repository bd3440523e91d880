// Windows version tests, the terminal-server and per-user tests, and the administrator test.
#include "common/system/system_tests.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/context/printer_context.h"
#include "common/fixtures/fresh_machine_fixture.h"
#include "platform/security/advapi32.h"
#include "platform/machine/machine_control.h"
#include "common/fixtures/printer_fixture.h"
#include "support/os_versions.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

// The tests set a simulated Windows version, suite, user or driver library and check what the
// system questions answer. Some answers are asked afresh on each call, while others are fixed by
// the first call for the whole process, so tests and table rows start from a FreshMachine. The
// terminal-server question takes one of two routes: the suite bits before Server 2003 or without a
// printer, and otherwise a library in the printer's driver folder. The administrator tests also
// check that the calling thread's impersonation is left as it was.
TEST(VersionTests, AnswerForEachWindowsVersion) {
    struct Case {
        const char* name;
        DWORD major, minor, platform;
        WORD servicePack;
        bool fail;
        bool is2000, is2003, isVista, is9x, is2000BeforeSp4;
    } cases[] = {
        {"NT 4.0", 4, 0, 2, 6, false, false, false, false, false, false},
        {"98", 4, 10, 1, 0, false, false, false, false, true, false},
        {"2000 SP3", 5, 0, 2, 3, false, true, false, false, false, true},
        {"2000 SP4", 5, 0, 2, 4, false, true, false, false, false, false},
        {"XP", 5, 1, 2, 3, false, true, false, false, false, false},
        {"Server 2003", 5, 2, 2, 2, false, true, true, false, false, false},
        {"Vista", 6, 0, 2, 2, false, true, true, true, false, false},
        {"10", 10, 0, 2, 0, false, true, true, true, false, false},
        {"version unreadable", 10, 0, 2, 0, true, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is built inside the loop because the Windows 2000 answer is kept once given;
        // the first row's "no" would otherwise stand for all later rows.
        test::FreshMachine fresh;
        machine::OsVersion version = test::WindowsVersion(c.major, c.minor);
        version.platformId = c.platform;
        version.servicePackMajor = c.servicePack;
        // The last row reports version 10.0 but fails the query, and all five tests answer no. An
        // unreadable version is never taken for a recent one.
        version.failQueries = c.fail;
        machine::SetOsVersion(version);
        EXPECT_EQ(QueryOsVersion(), !c.fail);
        // The version block is compared only after a successful query, since a failed one gives it
        // nothing to match.
        if (!c.fail) {
            EXPECT_EQ(GetOsVersionBlock().dwMajorVersion, c.major);
        }
        EXPECT_EQ(IsWindows2000OrLater(), c.is2000);
        EXPECT_EQ(IsWindowsServer2003OrLater(), c.is2003);
        EXPECT_EQ(IsWindowsVistaOrLater(), c.isVista);
        // The platform decides here: 1 is the Windows 9x line and 2 is NT. NT 4.0 and 98 share
        // major version 4 and still get different answers.
        EXPECT_EQ(IsWindows9xPlatform(), c.is9x);
        // The service pack counts for 5.0 alone. 2000 SP3 answers yes and SP4 no, while XP with
        // service pack 3 answers no because its minor version is 1.
        EXPECT_EQ(IsWindows2000BeforeSp4(), c.is2000BeforeSp4);
    }
}

TEST(VersionTests, TheWindows2000AnswerIsKeptForTheProcess) {
    test::FreshMachine fresh;
    machine::OsVersion version = test::WindowsVersion(10, 0);
    version.failQueries = true;
    machine::SetOsVersion(version);
    // This first call fixes the answer. The version becomes readable right after it, but the
    // Windows 2000 test keeps saying no while the Vista test sees the change.
    EXPECT_FALSE(IsWindows2000OrLater());
    machine::SetOsVersion(test::WindowsVersion(10, 0));
    EXPECT_FALSE(IsWindows2000OrLater());  // still no
    EXPECT_TRUE(IsWindowsVistaOrLater());  // asked afresh
}

TEST(TerminalServerMode, SuiteTestBeforeServer2003OrWithoutAPrinter) {
    struct Case {
        const char* name;
        machine::OsVersion version;
        bool withPrinter;
        bool expected;
    } cases[] = {
        {"2000 terminal server", test::WindowsVersion(5, 0, VER_SUITE_TERMINAL), true, true},
        {"XP terminal suite", test::WindowsVersion(5, 1, VER_SUITE_TERMINAL), true, true},
        {"2000 no terminal suite", test::WindowsVersion(5, 0), true, false},
        {"2003 terminal server, no printer", test::WindowsVersion(5, 2, VER_SUITE_TERMINAL), false, true},
        // The driver folder has no TV22J150.dll: no terminal server, whatever the suite says.
        {"2003 terminal server, library missing", test::WindowsVersion(5, 2, VER_SUITE_TERMINAL), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FreshMachine fresh;
        test::InstalledPrinter printer(fresh.machine);
        ASSERT_NE(printer.Handle(), nullptr);
        machine::SetOsVersion(c.version);
        // The handle chooses the route on 5.2: with null the suite bits give yes, and with a
        // printer the missing library gives no for the same suite.
        EXPECT_EQ(IsTerminalServerMode(c.withPrinter ? printer.Handle() : nullptr), c.expected);
    }
}

TEST(TerminalServerMode, AsksTheDriverLibraryOnServer2003AndLater) {
    const std::filesystem::path library = std::filesystem::path(TAVL_BINARY_DIR) / "libtv22j150.so";
    // The library is a separate build product, so without it the test is skipped and does not
    // fail.
    if (!std::filesystem::exists(library)) GTEST_SKIP() << "the terminal-server library is not built";
    test::FreshMachine fresh;
    test::InstalledPrinter printer(fresh.machine);
    ASSERT_NE(printer.Handle(), nullptr);
    // The copy takes the name the driver looks for, in the folder of the printer's driver. It must
    // be there before the first question, because without it the answer is no for each suite.
    std::filesystem::copy_file(library, fresh.machine.HostPath(std::u16string(test::kDriverFolder)) + "/TV22J150.dll");
    struct Case {
        WORD suite;
        bool expected;
    } cases[] = {
        {VER_SUITE_TERMINAL, true},
        {VER_SUITE_TERMINAL | VER_SUITE_SINGLEUSERTS, false},
        {0, false},
    };
    // The three rows share one machine and still get different answers, so this question is not
    // cached. The single-user bit cancels the terminal bit, which is how a desktop with remote
    // desktop appears.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suite);
        machine::SetOsVersion(test::WindowsVersion(10, 0, c.suite));
        EXPECT_EQ(IsTerminalServerMode(printer.Handle()), c.expected);
    }
}

TEST(TerminalServerMode, OnTheDefaultMachineAsOnADesktop) {
    const std::filesystem::path library = std::filesystem::path(TAVL_BINARY_DIR) / "libtv22j150.so";
    if (!std::filesystem::exists(library)) GTEST_SKIP() << "the terminal-server library is not built";
    test::FreshMachine fresh;
    test::InstalledPrinter printer(fresh.machine);
    ASSERT_NE(printer.Handle(), nullptr);
    // Without the library in the driver folder the printer's answer is no.
    EXPECT_FALSE(IsTerminalServerMode(printer.Handle()));
    // The "no" above came from the missing library. With the library in place the same answer now
    // comes from its look at the suite, so both routes to "no" are covered.
    std::filesystem::copy_file(library, fresh.machine.HostPath(std::u16string(test::kDriverFolder)) + "/TV22J150.dll");
    // The library sees remote desktop for one session: no per-user settings.
    EXPECT_FALSE(IsTerminalServerMode(printer.Handle()));
    // Without a printer the suite test answers, and a desktop has the terminal suite.
    EXPECT_TRUE(IsTerminalServerMode(nullptr));
}

// The per-user mode is settled by the first call even though the terminal-server test behind it
// follows the changed suite. Settings thus cannot move between the user's and the machine's place
// while a process runs.
TEST(PerUserSettingsMode, TheFirstAnswerHoldsForTheProcess) {
    test::FreshMachine fresh;
    machine::SetOsVersion(test::WindowsVersion(5, 0, VER_SUITE_TERMINAL));
    EXPECT_TRUE(IsPerUserSettingsMode(nullptr));
    machine::SetOsVersion(test::WindowsVersion(5, 0));
    EXPECT_FALSE(IsTerminalServerMode(nullptr));
    EXPECT_TRUE(IsPerUserSettingsMode(nullptr));
}

TEST(AdministratorTest, FollowsTheCallersMembership) {
    for (const bool administrator : {true, false}) {
        SCOPED_TRACE(administrator);
        test::FreshMachine fresh;
        machine::SetCurrentUser({u"anna", administrator});
        EXPECT_EQ(CheckAdministratorAccess(), administrator);
        EXPECT_EQ(IsUserAdministrator(nullptr), administrator);
        // The context's flag decides whether membership is tested at all. With the flag at 0 the
        // answer is yes even for a user who is no administrator, and a null context is tested like
        // one with the flag set.
        ContextWorkArea area{};
        PrinterContext context{};
        context.workArea = &area;
        area.testAdministrator = 1;
        EXPECT_EQ(IsUserAdministrator(&context), administrator);
        area.testAdministrator = 0;  // opened without the test
        EXPECT_TRUE(IsUserAdministrator(&context));
    }
}

TEST(AdministratorTest, KeepsTheCallersImpersonation) {
    test::FreshMachine fresh;
    HANDLE token = nullptr;
    // Not impersonating before: not impersonating after.
    EXPECT_TRUE(CheckAdministratorAccess());
    // The last error gets a marker first, so ERROR_NO_TOKEN is known to come from OpenThreadToken.
    // It means that the thread has no token of its own, so the check left no impersonation behind.
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, &token));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_TOKEN));

    // Impersonating before: still impersonating after.
    ASSERT_TRUE(ImpersonateSelf(SecurityImpersonation));
    EXPECT_TRUE(CheckAdministratorAccess());
    // Opening the token succeeds only while the thread still impersonates, so a check that simply
    // reverted at its end would fail here.
    ASSERT_TRUE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, &token));
    CloseHandle(token);
    // The impersonation belongs to the thread, which later tests also use, so it is ended here.
    EXPECT_TRUE(RevertToSelf());
}

}  // namespace
}  // namespace tavl
