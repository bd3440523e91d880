// The OS version calls: the version blocks by size, VerifyVersionInfoW's conditions and the
// condition mask.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "platform/base/kernel32.h"
#include "platform/machine/machine_control.h"
#include "platform/base/wide_string.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

// Build follows from the major number: 6 and above gets 6000, anything lower 2600, so Version(10,
// 0, 0) also reports build 6000. Fields not set here keep the defaults of machine::OsVersion, and
// a test that needs other values overwrites them before passing the result to SetOsVersion.
machine::OsVersion Version(DWORD major, DWORD minor, WORD servicePack, WORD suite = 0, DWORD platform = 2) {
    machine::OsVersion os;
    os.major = major;
    os.minor = minor;
    os.build = major >= 6 ? 6000 : 2600;
    os.servicePackMajor = servicePack;
    os.suiteMask = suite;
    os.platformId = platform;
    return os;
}

TEST(GetVersionEx, TheDefaultMachineAnswersAsADesktopOfToday) {
    test::TestMachine machine;
    OSVERSIONINFOEXW info{};
    // The size must be set before the call, because it tells GetVersionExW which of the two block
    // layouts the caller holds. The cast below is needed since the parameter is declared as the
    // short block.
    info.dwOSVersionInfoSize = sizeof(info);
    ASSERT_TRUE(GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info)));
    EXPECT_EQ(info.dwMajorVersion, 10u);
    EXPECT_EQ(info.wProductType, 1);  // VER_NT_WORKSTATION
    // Terminal services are always installed; one interactive session (remote desktop).
    EXPECT_EQ(info.wSuiteMask, VER_SUITE_TERMINAL | VER_SUITE_SINGLEUSERTS);
    // Each suite bit is asked for on its own, so the mask that GetVersionExW reports and the
    // answer of VerifyVersionInfoW are checked against each other.
    for (WORD suite : {WORD{VER_SUITE_TERMINAL}, WORD{VER_SUITE_SINGLEUSERTS}}) {
        SCOPED_TRACE(suite);
        OSVERSIONINFOEXW wanted{};
        wanted.dwOSVersionInfoSize = sizeof(wanted);
        wanted.wSuiteMask = suite;
        EXPECT_TRUE(VerifyVersionInfoW(&wanted, VER_SUITENAME, VerSetConditionMask(0, VER_SUITENAME, VER_AND)));
    }
}

TEST(GetVersionEx, FillsTheBlockItsSizeNames) {
    test::TestMachine machine;
    machine::OsVersion os = Version(5, 0, 4, VER_SUITE_TERMINAL);
    // Replaces the 2600 that Version gave for major 5, so the build expected below can only come
    // from this setting.
    os.build = 2195;
    os.servicePackMinor = 1;
    os.productType = 3;
    machine::SetOsVersion(os);

    OSVERSIONINFOEXW extended;
    // The 0xcc fill marks bytes that the call leaves alone; a field it failed to write would show
    // the pattern instead of the expected value.
    std::memset(&extended, 0xcc, sizeof(extended));
    extended.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXW);
    ASSERT_TRUE(GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&extended)));
    EXPECT_EQ(extended.dwMajorVersion, 5u);
    EXPECT_EQ(extended.dwMinorVersion, 0u);
    EXPECT_EQ(extended.dwBuildNumber, 2195u);
    EXPECT_EQ(extended.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
    EXPECT_EQ(std::u16string(extended.szCSDVersion), u"Service Pack 4");
    EXPECT_EQ(extended.wServicePackMajor, 4);
    EXPECT_EQ(extended.wServicePackMinor, 1);
    EXPECT_EQ(extended.wSuiteMask, VER_SUITE_TERMINAL);
    EXPECT_EQ(extended.wProductType, 3);

    // The short block is filled without touching the bytes behind it.
    machine::SetOsVersion(Version(10, 0, 0));
    // Filled again because the first call wrote the extended fields, and their old values would
    // hide whether the short call touches them.
    std::memset(&extended, 0xcc, sizeof(extended));
    // The buffer is still the extended block, but the size claims only the short one, so
    // everything from wServicePackMajor on must keep the fill: 0xcccc in a two-byte field, 0xcc in
    // the one-byte product type.
    extended.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
    ASSERT_TRUE(GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&extended)));
    EXPECT_EQ(extended.dwMajorVersion, 10u);
    EXPECT_EQ(extended.szCSDVersion[0], u'\0');
    EXPECT_EQ(extended.wServicePackMajor, 0xccccu);
    EXPECT_EQ(extended.wProductType, 0xccu);
}

TEST(GetVersionEx, OtherSizesAndFailingMachinesAreRefused) {
    test::TestMachine machine;
    // The accepted sizes are 276 (five DWORDs and 128 two-byte characters) and 284 (eight bytes
    // more). The list tries zero, the 148 of the ANSI block, both neighbours of 276, a size
    // between the two and one past 284.
    for (DWORD size : {0u, 148u, 275u, 277u, 280u, 285u}) {
        SCOPED_TRACE(size);
        OSVERSIONINFOEXW info{};
        info.dwOSVersionInfoSize = size;
        // A marker value, so that the error read afterwards must have been set by this call.
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info)));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
        EXPECT_EQ(info.dwMajorVersion, 0u);
    }
    machine::OsVersion failing = Version(6, 1, 0);
    // The block size passed below is a valid one, so the refusal can only come from failQueries.
    failing.failQueries = true;
    machine::SetOsVersion(failing);
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    EXPECT_FALSE(GetVersionExW(&info));
}

using Conditions = std::vector<std::pair<DWORD, BYTE>>;

// Builds both masks from one list, so each type in typeMask has its condition in the result. For
// the atLeast list below, the type mask is 0x2 | 0x1 | 0x20 = 0x23 and the condition mask 0x18 +
// 0x3 + 0x18000 = 0x1801b.
ULONGLONG MaskOf(const Conditions& conditions, DWORD& typeMask) {
    ULONGLONG mask = 0;
    typeMask = 0;
    for (const auto& [type, condition] : conditions) {
        mask = VerSetConditionMask(mask, type, condition);
        typeMask |= type;
    }
    return mask;
}

TEST(VerifyVersionInfo, ComparesAsDocumented) {
    struct Case {
        const char* name;
        machine::OsVersion machine;
        OSVERSIONINFOEXW wanted;
        Conditions conditions;
        bool holds;
    };
    // Fields left at zero do no harm, as only the types named in the conditions are compared. The
    // fixed build of 2600 serves the "build below" row: the machine has 6000, which is not less.
    const auto want = [](DWORD major, DWORD minor, WORD servicePack, WORD suite = 0, DWORD platform = 0) {
        OSVERSIONINFOEXW info{};
        info.dwOSVersionInfoSize = sizeof(info);
        info.dwMajorVersion = major;
        info.dwMinorVersion = minor;
        info.wServicePackMajor = servicePack;
        info.wSuiteMask = suite;
        info.dwPlatformId = platform;
        info.dwBuildNumber = 2600;
        return info;
    };
    // Version parts are compared in order and the first difference decides. 6.0 SP0 passes against
    // 5.1 SP1 although its minor and service pack are both lower, and 4.0 SP6 fails against 5.0
    // whatever its service pack.
    const Conditions atLeast = {{VER_MAJORVERSION, VER_GREATER_EQUAL},
                                {VER_MINORVERSION, VER_GREATER_EQUAL},
                                {VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL}};
    const Conditions terminalSuite = {{VER_SUITENAME, VER_AND}};
    // In the two-suite rows the machine has 0x10 and 0x11 is wanted: AND fails because bit 0x01 is
    // missing, OR holds because 0x10 is shared.
    const Case cases[] = {
        {"5.1 SP2 >= 5.1 SP1", Version(5, 1, 2), want(5, 1, 1), atLeast, true},
        {"6.0 SP0 >= 5.1 SP1: the major decides", Version(6, 0, 0), want(5, 1, 1), atLeast, true},
        {"5.0 SP3 >= 5.0 SP4", Version(5, 0, 3), want(5, 0, 4), atLeast, false},
        {"4.0 >= 5.0", Version(4, 0, 6), want(5, 0, 0), atLeast, false},
        // A greater major with a less-or-equal minor is read as "above 5.1".
        {"5.2 > 5 with minor <= 1", Version(5, 2, 0), want(5, 1, 0),
         {{VER_MAJORVERSION, VER_GREATER}, {VER_MINORVERSION, VER_LESS_EQUAL}}, true},
        {"5.1 > 5 with minor <= 1", Version(5, 1, 0), want(5, 1, 0),
         {{VER_MAJORVERSION, VER_GREATER}, {VER_MINORVERSION, VER_LESS_EQUAL}}, false},
        {"5.2 == 5.2", Version(5, 2, 0), want(5, 2, 0),
         {{VER_MAJORVERSION, VER_EQUAL}, {VER_MINORVERSION, VER_EQUAL}}, true},
        {"terminal suite present", Version(5, 2, 0, VER_SUITE_TERMINAL | VER_SUITE_SINGLEUSERTS),
         want(0, 0, 0, VER_SUITE_TERMINAL), terminalSuite, true},
        {"terminal suite absent", Version(5, 2, 0, VER_SUITE_SINGLEUSERTS), want(0, 0, 0, VER_SUITE_TERMINAL),
         terminalSuite, false},
        {"AND needs every suite", Version(5, 2, 0, VER_SUITE_TERMINAL),
         want(0, 0, 0, VER_SUITE_TERMINAL | 0x0001), terminalSuite, false},
        {"OR needs one suite", Version(5, 2, 0, VER_SUITE_TERMINAL), want(0, 0, 0, VER_SUITE_TERMINAL | 0x0001),
         {{VER_SUITENAME, VER_OR}}, true},
        {"NT platform", Version(5, 1, 0), want(0, 0, 0, 0, VER_PLATFORM_WIN32_NT),
         {{VER_PLATFORMID, VER_EQUAL}}, true},
        {"9x platform", Version(4, 10, 0, 0, VER_PLATFORM_WIN32_WINDOWS), want(0, 0, 0, 0, VER_PLATFORM_WIN32_NT),
         {{VER_PLATFORMID, VER_EQUAL}}, false},
        {"build below", Version(6, 0, 0), want(0, 0, 0), {{VER_BUILDNUMBER, VER_LESS}}, false},
        {"every test must hold", Version(6, 0, 0), want(5, 0, 0, VER_SUITE_TERMINAL),
         {{VER_MAJORVERSION, VER_GREATER_EQUAL}, {VER_SUITENAME, VER_AND}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new machine for each row, so no row sees the version set by the one before.
        test::TestMachine machine;
        machine::SetOsVersion(c.machine);
        DWORD typeMask = 0;
        const ULONGLONG mask = MaskOf(c.conditions, typeMask);
        // VerifyVersionInfoW takes a pointer to a non-const block and the table is const, hence
        // the copy.
        OSVERSIONINFOEXW wanted = c.wanted;
        SetLastError(0xdeadbeef);
        EXPECT_EQ(VerifyVersionInfoW(&wanted, typeMask, mask), c.holds ? TRUE : FALSE);
        if (!c.holds) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_OLD_WIN_VERSION));
        }
    }
}

TEST(VerifyVersionInfo, MissingConditionsAreArgumentErrorsNotOldVersions) {
    test::TestMachine machine;
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    // The wanted version is all zeros, so an accepted equality test on the major would fail
    // against the default machine's 10 with ERROR_OLD_WIN_VERSION. The error code is what tells a
    // rejected argument from a failed comparison. A suite takes only VER_AND or VER_OR.
    const struct {
        const char* name;
        DWORD typeMask;
        ULONGLONG mask;
    } cases[] = {
        {"no type", 0, VerSetConditionMask(0, VER_MAJORVERSION, VER_EQUAL)},
        {"no condition", VER_MAJORVERSION, 0},
        {"type without its condition", VER_MAJORVERSION | VER_MINORVERSION,
         VerSetConditionMask(0, VER_MAJORVERSION, VER_EQUAL)},
        {"comparison on the suite", VER_SUITENAME, VerSetConditionMask(0, VER_SUITENAME, VER_EQUAL)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(VerifyVersionInfoW(&info, c.typeMask, c.mask));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
}

// A condition is shifted by three times the bit index of its type. VER_SUITENAME is bit 6, so
// VER_AND (6) becomes 6 << 18 = 0x180000.
TEST(VerSetConditionMask, ThreeBitsPerTypeInBitOrder) {
    EXPECT_EQ(VerSetConditionMask(0, VER_MINORVERSION, VER_EQUAL), 0x1ull);
    EXPECT_EQ(VerSetConditionMask(0, VER_MAJORVERSION, VER_GREATER_EQUAL), 0x18ull);
    EXPECT_EQ(VerSetConditionMask(0, VER_SUITENAME, VER_AND), 0x180000ull);
    EXPECT_EQ(VerSetConditionMask(0, VER_PRODUCT_TYPE, VER_EQUAL), 0x200000ull);
    // Setting a type again replaces its condition; a zero condition or type changes nothing.
    ULONGLONG mask = VerSetConditionMask(0x18, VER_MAJORVERSION, VER_LESS);
    // 0x18 holds VER_GREATER_EQUAL (3) in the major's bits. VER_LESS (4) gives 4 << 3 = 0x20 only
    // if the old bits are cleared first; merely combining them would leave 0x38.
    EXPECT_EQ(mask, 0x20ull);
    EXPECT_EQ(VerSetConditionMask(mask, VER_MAJORVERSION, 0), mask);
    EXPECT_EQ(VerSetConditionMask(mask, 0, VER_EQUAL), mask);
}

}  // namespace
}  // namespace tavl
