// INI access with escaped section names, immediate flushing and kept write times.
#include "common/ini/ini_access.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/kernel32.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

constexpr char16_t kIni[] = u"C:\\_tavl\\TAVL Copier.ini";

TEST(EscapeIniSectionName, BracketsBecomeCommas) {
    WCHAR text[] = u"[Floor 2] Copier";
    EXPECT_EQ(EscapeIniSectionName(text), text);
    EXPECT_EQ(std::u16string(text), u",Floor 2, Copier");
    EXPECT_EQ(EscapeIniSectionName(nullptr), nullptr);
}

TEST(IniAccess, BracketedPrinterNamesUseTheEscapedSection) {
    test::TestMachine machine;
    ASSERT_TRUE(machine.WriteHostFile(kIni, ""));
    ASSERT_TRUE(WriteIniString(u"[Floor 2] Copier", u"Tray", u"3", kIni));
    // Written on disk at once, under the escaped name.
    const std::string onDisk = machine.ReadHostFile(kIni);
    EXPECT_NE(onDisk.find("[,Floor 2, Copier]"), std::string::npos) << onDisk;
    EXPECT_NE(onDisk.find("Tray=3"), std::string::npos) << onDisk;

    WCHAR buffer[32] = {};
    EXPECT_EQ(ReadIniString(u"[Floor 2] Copier", u"Tray", u"none", buffer, 32, kIni), 1u);
    EXPECT_EQ(std::u16string(buffer), u"3");
    EXPECT_EQ(ReadIniInt(u"[Floor 2] Copier", u"Tray", -1, kIni), 3);
    EXPECT_EQ(ReadIniInt(u"[Floor 2] Copier", u"Missing", -1, kIni), -1);
    EXPECT_EQ(ReadIniInt(u",Floor 2, Copier", u"Tray", -1, kIni), 3);
}

TEST(IniAccess, NullValueDeletesTheKeyAndNullKeyTheSection) {
    test::TestMachine machine;
    ASSERT_TRUE(machine.WriteHostFile(kIni, "[P]\r\nA=1\r\nB=2\r\n[Q]\r\nC=3\r\n"));
    ASSERT_TRUE(WriteIniString(u"P", u"A", nullptr, kIni));
    WCHAR keys[64] = {};
    const DWORD length = ReadIniString(u"P", nullptr, u"", keys, 64, kIni);
    EXPECT_EQ(std::u16string(keys, length), std::u16string(u"B\0", 2));
    ASSERT_TRUE(WriteIniString(u"Q", nullptr, nullptr, kIni));
    WCHAR value[8] = {};
    EXPECT_EQ(ReadIniString(u"Q", u"C", u"gone", value, 8, kIni), 4u);
    EXPECT_EQ(std::u16string(value), u"gone");
}

TEST(IniAccess, LongSectionNamesAreCutTo260Characters) {
    test::TestMachine machine;
    ASSERT_TRUE(machine.WriteHostFile(kIni, ""));
    const std::u16string longName(300, u'S');
    ASSERT_TRUE(WriteIniString(longName.c_str(), u"K", u"v", kIni));
    WCHAR value[8] = {};
    EXPECT_EQ(ReadIniString(longName.substr(0, 260).c_str(), u"K", u"", value, 8, kIni), 1u);
}

TEST(WriteIniStringKeepTime, TheFileDoesNotLookNewer) {
    test::TestMachine machine;
    ASSERT_TRUE(machine.WriteHostFile(kIni, "[S]\r\nK=old\r\n"));
    const FILETIME past{0x10000000u, 0x01D00000u};
    HANDLE file = CreateFileW(kIni, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &past));
    CloseHandle(file);

    EXPECT_TRUE(WriteIniStringKeepTime(u"S", u"K", u"new", kIni));
    WCHAR value[8] = {};
    ReadIniString(u"S", u"K", u"", value, 8, kIni);
    EXPECT_EQ(std::u16string(value), u"new");
    file = CreateFileW(kIni, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME after{};
    ASSERT_TRUE(GetFileTime(file, nullptr, nullptr, &after));
    CloseHandle(file);
    EXPECT_EQ(after.dwLowDateTime, past.dwLowDateTime);
    EXPECT_EQ(after.dwHighDateTime, past.dwHighDateTime);
}

}  // namespace
}  // namespace tavl
