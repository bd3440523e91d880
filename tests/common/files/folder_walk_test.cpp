// Folder walks over host entries planted with names that read as paths: the settings-root delete
// and the security repair stay inside the folder they walk.
#include "common/files/folder_walk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "common/files/settings_security.h"
#include "common/fixtures/fresh_machine_fixture.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

mode_t HostMode(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class PlantedNames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fresh_.machine.WriteHostFile(u"C:\\keep\\precious.ini", "kept"));
        ASSERT_TRUE(fresh_.machine.WriteHostFile(u"C:\\_tavl\\own.ini", "x"));
        ASSERT_EQ(chmod(Host(u"C:\\keep").c_str(), 0700), 0);
        ASSERT_EQ(chmod(Host(u"C:\\keep\\precious.ini").c_str(), 0600), 0);
        // Host entries whose names, joined into a Windows path, would lead out of C:\_tavl.
        const std::string root = Host(u"C:\\_tavl");
        for (const char* folder : {"/..\\keep", "/..\\WINDOWS", "/sub\\..\\..\\keep"}) {
            ASSERT_EQ(mkdir((root + folder).c_str(), 0755), 0) << folder;
        }
        for (const char* file : {"/..\\keep\\precious.ini", "/..\\WINDOWS\\system32"}) {
            std::FILE* planted = std::fopen((root + file).c_str(), "wb");
            ASSERT_NE(planted, nullptr) << file;
            std::fclose(planted);
        }
        windowsMode_ = HostMode(Host(u"C:\\WINDOWS"));
    }
    std::string Host(const char16_t* path) const { return fresh_.machine.HostPath(path); }

    test::FreshMachine fresh_;
    mode_t windowsMode_ = 0;
};

TEST_F(PlantedNames, TheDeleteRemovesOnlyWhatIsInside) {
    EXPECT_TRUE(DeleteFolderContents(u"C:\\_tavl"));
    EXPECT_EQ(GetFileAttributesW(u"C:\\_tavl\\own.ini"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(fresh_.machine.ReadHostFile(u"C:\\keep\\precious.ini"), "kept");
    EXPECT_NE(GetFileAttributesW(u"C:\\WINDOWS\\system32"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(PlantedNames, TheSecurityRepairChangesOnlyWhatIsInside) {
    EXPECT_TRUE(GrantSharedFolderAccess(u"C:\\_tavl", kSecuritySubfolders | kSecurityWalkSubfolders));
    EXPECT_EQ(HostMode(Host(u"C:\\_tavl\\own.ini")), static_cast<mode_t>(0644));
    EXPECT_EQ(HostMode(Host(u"C:\\keep")), static_cast<mode_t>(0700));
    EXPECT_EQ(HostMode(Host(u"C:\\keep\\precious.ini")), static_cast<mode_t>(0600));
    EXPECT_EQ(HostMode(Host(u"C:\\WINDOWS")), windowsMode_);
}

}  // namespace
}  // namespace tavl
