// Deleting scenario packages: the package folder and its list file, and list files that name any
// other folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/scenario/package_delete.h"
#include "platform/base/win32.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

constexpr const char16_t* kPackage = u"C:\\_tavl\\tavl\\20070305143000Office";

class PackageDeleteTest : public ::testing::Test {
protected:
    bool Exists(const std::u16string& path) { return std::filesystem::exists(machine_.HostPath(path)); }
    void WriteList(const std::u16string& bundle) {
        ASSERT_TRUE(machine_.WriteHostFile(u"C:\\work\\office.lst",
                                           "[ScenarioInstallData]\r\nDefaultTst=" + Utf8FromWide(bundle) + "\r\n"));
    }
    test::TestMachine machine_;
};

TEST_F(PackageDeleteTest, RemovesThePackageFolderAndTheListFile) {
    ASSERT_TRUE(machine_.WriteHostFile(std::u16string(kPackage) + u"\\T0000001.tsb", "b"));
    ASSERT_TRUE(machine_.WriteHostFile(std::u16string(kPackage) + u"\\T0000000.tsd", "p"));
    WriteList(std::u16string(kPackage) + u"\\T0000001.tsb");
    EXPECT_EQ(DeleteScenarioPackage(u"C:\\work\\office.tst"), 1);
    EXPECT_FALSE(Exists(kPackage));
    EXPECT_FALSE(Exists(u"C:\\work\\office.lst"));
}

TEST_F(PackageDeleteTest, AListNamingAnyOtherFolderDeletesNothingThere) {
    const std::u16string elsewhere[] = {
        u"C:\\important\\T0000001.tsb",
        u"C:\\_tavl\\T0000001.tsb",
        u"C:\\_tavl\\tavl\\T0000001.tsb",
        u"C:\\_tavl\\tavl\\pkg\\deeper\\T0000001.tsb",
        u"C:\\_tavl\\tavl\\..\\..\\important\\T0000001.tsb",
        u"C:\\_tavl\\tavl\\pkg\\..\\..\\..\\important\\T0000001.tsb",
        u"C:/important/T0000001.tsb",
        u"..\\important\\T0000001.tsb",
    };
    for (const std::u16string& bundle : elsewhere) {
        for (const char16_t* folder : {u"C:\\important", u"C:\\_tavl", u"C:\\_tavl\\tavl", u"C:\\_tavl\\tavl\\pkg\\deeper"}) {
            ASSERT_TRUE(machine_.WriteHostFile(std::u16string(folder) + u"\\keep.txt", "k"));
        }
        WriteList(bundle);
        EXPECT_EQ(DeleteScenarioPackage(u"C:\\work\\office.tst"), 1);
        EXPECT_FALSE(Exists(u"C:\\work\\office.lst"));
        for (const char16_t* folder : {u"C:\\important", u"C:\\_tavl", u"C:\\_tavl\\tavl", u"C:\\_tavl\\tavl\\pkg\\deeper"}) {
            EXPECT_TRUE(Exists(std::u16string(folder) + u"\\keep.txt")) << Utf8FromWide(bundle);
        }
    }
}

TEST_F(PackageDeleteTest, AFolderWithoutFilesStays) {
    ASSERT_TRUE(CreateDirectoryW(u"C:\\empty", nullptr));
    EXPECT_EQ(DeleteFolderFiles(u"C:\\empty\\x.tsb"), 0);
    EXPECT_TRUE(Exists(u"C:\\empty"));
    // No list file: nothing to do.
    EXPECT_EQ(DeleteScenarioPackage(u"C:\\work\\none.tst"), 1);
}

}  // namespace
}  // namespace tavl
