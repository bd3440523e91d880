// Deleting a settings file and its scenario package as the users of one machine: every user may
// write the list files of the shared settings root, so a list file rewritten by one user to name
// another's package must not make a later delete by its owner or an administrator remove that
// package; a file deleted with its own package still takes both with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/ini/ini_access.h"
#include "common/paper/free_size_entries.h"
#include "common/scenario/backup_folder.h"
#include "common/scenario/package_delete.h"
#include "common/scenario/scenario_export.h"
#include "common/settings_files/settings_file_load_save.h"
#include "platform/base/win32.h"
#include "scenario_fixture.h"
#include "support/emulated_users.h"

namespace tavl {
namespace {

using test::kAdministrator;
using test::kAlice;
using test::kBob;

class PackageDeleteUsers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sample_.Installed());
        ASSERT_TRUE(test::CreateProfiles({kAlice, kBob}));
        ASSERT_NE(sample_.Context(), nullptr);
        // The custom sizes in the settings INI, which every export copies.
        for (int i = 0; i < GetFreeSizeCount(); ++i) SaveFreeSize(sample_.Context(), i);
    }
    void TearDown() override {
        test::ActAs(kAdministrator);
        machine::UseRealClock();
    }

    // The settings-file dialog's Save of a file in the shared settings root with its package, as
    // user; the package's bundle.
    std::u16string SaveWithPackage(const machine::User& user, const std::u16string& chosen) {
        test::ActAs(user);
        // Each export a second after the one before, so that no two share a package folder.
        machine::SetLocalTime(SYSTEMTIME{2026, 5, 0, 14, 9, 30, static_cast<WORD>(exports_++), 0});
        PrinterContext* context = sample_.Context();
        WCHAR bundle[260] = {};
        EXPECT_EQ(CreateBackupFolder(chosen.c_str(), bundle, context), 1);
        EXPECT_TRUE(SaveSettingsFile(sample_.Printer(), bundle, 0x10000, context));
        EXPECT_EQ(ExportScenarioPackage(chosen.c_str(), bundle, context), 1);
        EXPECT_TRUE(SaveSettingsFile(sample_.Printer(), chosen.c_str(), 0, context));
        return bundle;
    }
    // The dialog's Delete, as user: the file, then its package when the file went.
    static void DeleteAs(const machine::User& user, const std::u16string& chosen) {
        test::ActAs(user);
        ASSERT_TRUE(DeleteFileW(chosen.c_str()));
        EXPECT_EQ(DeleteScenarioPackage(chosen.c_str()), 1);
    }
    static std::u16string ListOf(const std::u16string& chosen) { return chosen.substr(0, chosen.size() - 3) + u"lst"; }
    static std::u16string FolderOf(const std::u16string& bundle) { return bundle.substr(0, bundle.rfind(u'\\')); }
    bool Exists(const std::u16string& path) { return std::filesystem::exists(sample_.Machine().HostPath(path)); }

    test::SampleMachine sample_;
    int exports_ = 0;
};

// alice rewrites the list file beside another user's settings file to name a package she cannot
// delete herself; the owner's or an administrator's delete of that file leaves the package whole.
TEST_F(PackageDeleteUsers, APlantedListFileWipesNoOtherPackage) {
    struct Case {
        const char* what;
        machine::User victimOwner;  // whose package the planted list names
        machine::User fileOwner;    // whose settings file the list stands beside
        machine::User deleter;
    };
    const Case cases[] = {
        {"bob deletes his file; the list names the administrator's package", kAdministrator, kBob, kBob},
        {"the administrator deletes bob's file; the list names bob's other package", kBob, kBob, kAdministrator},
        {"bob deletes his file; the list names the administrator's package of a file of the same name", kAdministrator,
         kBob, kBob},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string suffix = std::u16string(1, static_cast<char16_t>(u'a' + round++));
        const std::u16string file = u"C:\\_tavl\\report" + suffix + u".tst";
        // The third case's victim package was made for a file of the same name in another folder.
        const std::u16string victimFile = round == 3 ? u"C:\\_tavl\\tavl\\report" + suffix + u".tst"
                                                     : u"C:\\_tavl\\office" + suffix + u".tst";
        const std::u16string victim = SaveWithPackage(c.victimOwner, victimFile);
        const std::u16string own = SaveWithPackage(c.fileOwner, file);
        ASSERT_NE(FolderOf(victim), FolderOf(own));

        test::ActAs(kAlice);
        SetLastError(0);
        EXPECT_FALSE(DeleteFileW(victim.c_str())) << "alice cannot delete the package herself";
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        ASSERT_TRUE(WriteIniString(u"ScenarioInstallData", u"DefaultTst", victim.c_str(), ListOf(file).c_str()));

        DeleteAs(c.deleter, file);
        EXPECT_FALSE(Exists(file));
        EXPECT_FALSE(Exists(ListOf(file)));
        EXPECT_TRUE(Exists(victim)) << "the package the list was made to name";
        EXPECT_TRUE(Exists(FolderOf(victim)));
        if (round != 3) {
            EXPECT_TRUE(Exists(victimFile));
        }
    }
}

// Each user, and an administrator for a user's file, deletes a settings file saved with its
// package: the file, its list file and the package folder all go.
TEST_F(PackageDeleteUsers, DeletingAFileWithItsOwnPackageRemovesBoth) {
    struct Case {
        const char* what;
        machine::User owner;
        machine::User deleter;
    };
    const Case cases[] = {
        {"alice", kAlice, kAlice},
        {"bob", kBob, kBob},
        {"the administrator", kAdministrator, kAdministrator},
        {"the administrator, alice's file", kAlice, kAdministrator},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string file = u"C:\\_tavl\\mine" + std::u16string(1, static_cast<char16_t>(u'a' + round++)) + u".tst";
        const std::u16string bundle = SaveWithPackage(c.owner, file);
        ASSERT_TRUE(Exists(bundle));
        ASSERT_TRUE(Exists(ListOf(file)));
        DeleteAs(c.deleter, file);
        EXPECT_FALSE(Exists(file));
        EXPECT_FALSE(Exists(ListOf(file)));
        EXPECT_FALSE(Exists(FolderOf(bundle)));
    }
}

}  // namespace
}  // namespace tavl
