// Deleting scenario packages: the package folder and its list file, and list files that name any
// other folder or a package made for another file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/scenario/package_delete.h"
#include "common/scenario/package_names.h"
#include "platform/base/win32.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

constexpr const char16_t* kPackage = u"C:\\_tavl\\tavl\\20070305143000Office";
constexpr SYSTEMTIME kPackageTime{2007, 3, 0, 5, 14, 30, 0, 0};

// The bundle's name in a package folder of kPackageTime, with the stamp of a time (that time by default).
std::u16string BundleName(const SYSTEMTIME& time = kPackageTime) {
    return MakePackageFileName(MakePackageStamp(time), 1, u"tsb");
}

class PackageDeleteTest : public ::testing::Test {
protected:
    bool Exists(const std::u16string& path) { return std::filesystem::exists(machine_.HostPath(path)); }
    // A bundle the export made for the file madeFor.
    void WriteBundle(const std::u16string& bundle, const std::u16string& madeFor = u"C:\\work\\office.tst") {
        ASSERT_TRUE(machine_.WriteHostFile(bundle, "[ScenarioInstallData]\r\nDefaultTstName=" + Utf8FromWide(madeFor) + "\r\n"));
    }
    void WriteList(const std::u16string& bundle) {
        ASSERT_TRUE(machine_.WriteHostFile(u"C:\\work\\office.lst",
                                           "[ScenarioInstallData]\r\nDefaultTst=" + Utf8FromWide(bundle) + "\r\n"));
    }
    test::TestMachine machine_;
};

TEST_F(PackageDeleteTest, RemovesThePackageFolderAndTheListFile) {
    const std::u16string bundle = std::u16string(kPackage) + u"\\" + BundleName();
    WriteBundle(bundle);
    ASSERT_TRUE(machine_.WriteHostFile(std::u16string(kPackage) + u"\\T0000000.tsd", "p"));
    WriteList(bundle);
    EXPECT_EQ(DeleteScenarioPackage(u"C:\\work\\office.tst"), 1);
    EXPECT_FALSE(Exists(kPackage));
    EXPECT_FALSE(Exists(u"C:\\work\\office.lst"));
}

// A list file names a package folder of the right form that the export did not make for the
// deleted file: another file's package (also one of a file of the same name elsewhere), a folder
// whose time text is no time, a bundle whose stamp is not the folder's time. Only the list file goes.
TEST_F(PackageDeleteTest, APackageMadeForAnotherFileStays) {
    SYSTEMTIME otherTime = kPackageTime;
    otherTime.wSecond = 31;
    const std::u16string root = u"C:\\_tavl\\tavl\\";
    const std::u16string others[] = {
        root + u"20070305143000Report\\" + BundleName(),
        root + u"20070305143000OfficeCopy\\" + BundleName(),
        root + u"20070305143000Offic\\" + BundleName(),
        root + u"20070305143000\\" + BundleName(),
        root + u"2007030514300xOffice\\" + BundleName(),
        root + u"20071305143000Office\\" + BundleName(),
        root + u"20070305143000Office\\" + BundleName(otherTime),
        root + u"20070305143000Office\\T0000001.tsb",
        root + u"20070305143000Office\\" + MakePackageFileName(MakePackageStamp(kPackageTime), 0, u"tsd"),
    };
    for (const std::u16string& bundle : others) {
        SCOPED_TRACE(Utf8FromWide(bundle));
        const std::u16string keep = bundle.substr(0, bundle.rfind(u'\\')) + u"\\keep.tsd";
        WriteBundle(bundle);
        ASSERT_TRUE(machine_.WriteHostFile(keep, "k"));
        WriteList(bundle);
        EXPECT_EQ(DeleteScenarioPackage(u"C:\\work\\office.tst"), 1);
        EXPECT_FALSE(Exists(u"C:\\work\\office.lst"));
        EXPECT_TRUE(Exists(bundle));
        EXPECT_TRUE(Exists(keep));
    }
    // The package of a file of the same name in another folder.
    const std::u16string own = std::u16string(kPackage) + u"\\" + BundleName();
    WriteBundle(own, u"C:\\other\\office.tst");
    WriteList(own);
    EXPECT_EQ(DeleteScenarioPackage(u"C:\\work\\office.tst"), 1);
    EXPECT_TRUE(Exists(own));
    // Names are compared without regard to case, as Windows names are.
    WriteBundle(own, u"C:\\WORK\\office.tst");
    WriteList(own);
    EXPECT_EQ(DeleteScenarioPackage(u"C:\\work\\OFFICE.tst"), 1);
    EXPECT_FALSE(Exists(own));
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
