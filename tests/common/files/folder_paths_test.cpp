// Path builders inside the Windows, system, driver and settings folders.
#include "common/files/folder_paths.h"

#include <gtest/gtest.h>

#include <string>

#include "common/system/system_tests.h"
#include "platform/base/wide_string.h"
#include "common/fixtures/printer_fixture.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

constexpr char16_t kFilled[] = u"untouched";

TEST(MakeSystemRelativePath, ParentPrefixesClimbTheSystemFolder) {
    test::TestMachine machine;
    struct Case {
        const char16_t* name;
        const char16_t* expected;
    } cases[] = {
        {u"..\\x.ini", u"C:\\WINDOWS\\x.ini"},
        {u"..\\..\\x.ini", u"C:\\x.ini"},
        {u"..\\..\\..\\x.ini", u""},          // more levels than the folder has
        {u"..\\..\\..\\..\\x.ini", u""},
        {u"x.ini", u""},                      // no prefix
        {u"..\\sub\\x.ini", u"C:\\WINDOWS\\sub\\x.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.name));
        WCHAR buffer[260];
        WideCopyN(buffer, 260, kFilled);
        EXPECT_EQ(MakeSystemRelativePath(buffer, 260, c.name), buffer);
        EXPECT_EQ(std::u16string(buffer), c.expected);
    }
}

TEST(MakeSystemRelativePath, CapacityCountsTheSeparatorAndTerminator) {
    test::TestMachine machine;
    // "C:\WINDOWS" (10) + "\" + "x.ini" (5) + terminator = 17.
    WCHAR buffer[32];
    MakeSystemRelativePath(buffer, 17, u"..\\x.ini");
    EXPECT_EQ(std::u16string(buffer), u"C:\\WINDOWS\\x.ini");
    MakeSystemRelativePath(buffer, 16, u"..\\x.ini");
    EXPECT_EQ(std::u16string(buffer), u"");
}

TEST(FolderPathBuilders, JoinFolderAndNameWithinTheCapacity) {
    test::TestMachine machine;
    // "C:\WINDOWS\system32" is 19 characters; + "\" + "TAVL.ini" (8) + terminator = 29.
    struct Case {
        UINT capacity;
        const char16_t* expected;
    } cases[] = {
        {260, u"C:\\WINDOWS\\system32\\TAVL.ini"},
        {29, u"C:\\WINDOWS\\system32\\TAVL.ini"},  // exact fit
        {28, u""},                               // one short
        {19, u""},                               // the folder alone reaches the capacity
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        WCHAR buffer[260];
        WideCopyN(buffer, 260, kFilled);
        MakeSystemFolderPath(buffer, c.capacity, u"TAVL.ini");
        EXPECT_EQ(std::u16string(buffer), c.expected);
    }
    WCHAR buffer[260];
    MakeWindowsFolderPath(buffer, 260, u"zordb.ini");
    EXPECT_EQ(std::u16string(buffer), u"C:\\WINDOWS\\zordb.ini");
}

TEST(FolderPathBuilders, NullOrZeroArgumentsLeaveTheDestination) {
    test::TestMachine machine;
    WCHAR buffer[260];
    WideCopyN(buffer, 260, kFilled);
    EXPECT_EQ(MakeSystemFolderPath(buffer, 0, u"a.ini"), buffer);
    MakeWindowsFolderPath(buffer, 260, nullptr);
    MakeSystemRelativePath(buffer, 0, u"..\\a.ini");
    EXPECT_EQ(std::u16string(buffer), kFilled);
    EXPECT_EQ(MakeSystemFolderPath(nullptr, 260, u"a.ini"), nullptr);
}

TEST(MakeMachineSettingsPath, InTheSettingsRoot) {
    test::TestMachine machine;
    ForgetCachedSystemAnswers();
    WCHAR buffer[260];
    MakeMachineSettingsPath(buffer, 260, u"TV22J170.ini", nullptr);
    EXPECT_EQ(std::u16string(buffer), u"C:\\_tavl\\TV22J170.ini");
}

TEST(MakeDriverFolderPath, AppendsToTheDriverFilesFolder) {
    test::TestMachine machine;
    test::InstalledPrinter printer(machine);
    ASSERT_NE(printer.Handle(), nullptr);
    WCHAR buffer[260] = {};
    MakeDriverFolderPath(buffer, 260, u"TV22J150.dll", printer.Handle());
    EXPECT_EQ(std::u16string(buffer), std::u16string(test::kDriverFolder) + u"\\TV22J150.dll");

    // Too small: empty, never cut.
    const UINT exact = static_cast<UINT>(WideLength(buffer)) + 1;
    MakeDriverFolderPath(buffer, exact - 1, u"TV22J150.dll", printer.Handle());
    EXPECT_EQ(std::u16string(buffer), u"");

    // No driver information (no printer): the destination stays as passed.
    WideCopyN(buffer, 260, kFilled);
    MakeDriverFolderPath(buffer, 260, u"TV22J150.dll", nullptr);
    EXPECT_EQ(std::u16string(buffer), kFilled);
}

TEST(GetSystemWindowsFolder, IsTheSharedWindowsFolder) {
    test::TestMachine machine;
    WCHAR buffer[260] = {};
    EXPECT_TRUE(GetSystemWindowsFolder(buffer, 260));
    EXPECT_EQ(std::u16string(buffer), u"C:\\WINDOWS");
}

}  // namespace
}  // namespace tavl
