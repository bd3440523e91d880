// The package folder of a scenario export: its timestamped name, the cut of a long name and an
// entry that is a file where a folder belongs.
#include <gtest/gtest.h>

#include <string>

#include "common/files/settings_folders.h"
#include "common/scenario/backup_folder.h"
#include "common/scenario/package_names.h"
#include "common/settings_files/settings_files_fixture.h"
#include "platform/machine/machine_control.h"

namespace tavl::test {
namespace {

// Checks that CreateBackupFolder makes a folder under the settings root and hands back the path of
// the bundle inside it. SetUp sets the local clock to 2007-03-05 14:30:00 and keeps the root in
// root_, so a test can spell out the expected path. TearDown returns to the real clock before the
// base fixture is torn down.
class BackupFolderTest : public SettingsFilesTest {
protected:
    void SetUp() override {
        SettingsFilesTest::SetUp();
        machine::SetLocalTime(SYSTEMTIME{2007, 3, 1, 5, 14, 30, 0, 0});
        WCHAR root[kPathChars] = {};
        GetSettingsRootDirectory(root, kPathChars);
        root_ = root;
    }
    void TearDown() override {
        machine::UseRealClock();
        SettingsFilesTest::TearDown();
    }
    std::u16string root_;
};

TEST_F(BackupFolderTest, NamesTheFolderByTheLocalTimeAndTheChosenName) {
    WCHAR bundle[kPathChars] = {};
    ASSERT_EQ(CreateBackupFolder(u"C:\\work\\office.v2.tst", bundle, context_), 1);
    const std::u16string stamp = MakePackageStamp(SYSTEMTIME{2007, 3, 1, 5, 14, 30, 0, 0}).data();
    // Only the last extension is cut, so office.v2.tst gives office.v2; the 1 after the stamp is
    // the bundle's index character.
    EXPECT_EQ(std::u16string(bundle), root_ + u"\\tavl\\20070305143000office.v2\\T" + stamp + u"1.tsb");
    EXPECT_NE(GetFileAttributesW((root_ + u"\\tavl\\20070305143000office.v2").c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

TEST_F(BackupFolderTest, ALongNameIsCutToFit) {
    WCHAR bundle[kPathChars] = {};
    const std::u16string chosen = u"C:\\work\\" + std::u16string(240, u'n') + u".tst";
    ASSERT_EQ(CreateBackupFolder(chosen.c_str(), bundle, context_), 1);
    // The path fills the buffer up to its terminator, and the call still succeeds.
    EXPECT_EQ(WideLength(bundle), kPathChars - 1);
}

TEST_F(BackupFolderTest, AFileWhereTheFolderBelongsFails) {
    // This name must equal the folder the call would make, clock digits included, or nothing would
    // be in its way.
    ASSERT_TRUE(WriteFile(root_ + u"\\tavl\\20070305143000office", "not a folder"));
    WCHAR bundle[kPathChars] = {};
    EXPECT_EQ(CreateBackupFolder(u"C:\\work\\office.tst", bundle, context_), 0);
}

}  // namespace
}  // namespace tavl::test
