// Environment variables of the emulated process: sizes, missing names, deletion and case.
#include "platform/processes/processenv.h"

#include <gtest/gtest.h>

#include "platform/base/kernel32.h"

namespace {

// Drives the emulated process environment through its set and get calls: a value is stored, read
// back with differing buffer sizes and deleted by setting null, while malformed names are refused
// and HOME is not found.
TEST(ProcessEnvironment, ValuesAndTheirBufferSizes) {
    ASSERT_TRUE(SetEnvironmentVariableW(u"TAVL_TEST", u"abc"));
    char16_t buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'\xCCCC');
    EXPECT_EQ(GetEnvironmentVariableW(u"tavl_test", buffer, 4), 3u);  // exact fit, names without case
    EXPECT_EQ(std::u16string(buffer), u"abc");
    // Refilled because the read above left abc in the buffer; without this, the check that a short
    // buffer stays untouched would meet its first letter.
    std::fill(std::begin(buffer), std::end(buffer), u'\xCCCC');
    EXPECT_EQ(GetEnvironmentVariableW(u"TAVL_TEST", buffer, 3), 4u);  // one short: the size with its terminator
    EXPECT_EQ(buffer[0], u'\xCCCC');
    EXPECT_EQ(GetEnvironmentVariableW(u"TAVL_TEST", nullptr, 0), 4u);

    ASSERT_TRUE(SetEnvironmentVariableW(u"TAVL_TEST", nullptr));
    // Presets a marker, so the check below shows that the failed lookup set the error itself.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(GetEnvironmentVariableW(u"TAVL_TEST", buffer, 8), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
}

TEST(ProcessEnvironment, RefusesNamesThatCannotBeVariables) {
    for (const char16_t* name : {static_cast<const char16_t*>(nullptr), u"", u"A=B"}) {
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(SetEnvironmentVariableW(name, u"x"));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
}

TEST(ProcessEnvironment, TheHostsVariablesAreNotSeen) {
    char16_t buffer[8];
    EXPECT_EQ(GetEnvironmentVariableW(u"HOME", buffer, 8), 0u);
}

}  // namespace
