// The setup run on a machine an older package was installed on: an upgrade, which reaches the driver
// as Windows' spooler does and leaves one version whole; a run that changes no package file changes
// nothing the driver wrote; and a standard user's run writes nothing into the administrators' folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/machine/machine_control.h"
#include "platform/security/advapi32.h"
#include "platform/spooler/winspool.h"
#include "support/test_machine.h"
#include "tools/older_package.h"

namespace tavl {
namespace {

namespace fs = std::filesystem;

// Every file below the machine's drives, with its bytes.
std::map<std::string, std::string> DriveFiles(const std::string& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root + "/drives")) {
        if (entry.is_regular_file()) files[entry.path().string()] = test::ReadBytes(entry.path().string());
    }
    return files;
}

// The changed files' bytes at each of their places, and whether each is the newer version.
void ExpectVersion(const std::string& root, const test::OlderPackage& older, bool newer) {
    for (const test::ChangedFile& file : older.changed) {
        for (const std::string& place : file.installedAt) {
            EXPECT_EQ(test::ReadBytes(root + place) == file.newer, newer) << place;
            EXPECT_EQ(test::ReadBytes(root + place) == file.older, !newer) << place;
        }
    }
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// A machine set up with the older package.
class MachineSetupUpgrade : public testing::Test {
protected:
    void SetUp() override {
        const test::ToolRun install = older_.Install(root_);
        ASSERT_EQ(install.exitCode, 0) << install.output;
    }

    test::TestMachine scratch_;
    const test::OlderPackage older_{scratch_.Root() + "/older"};
    const std::string root_ = scratch_.Root() + "/machine";
};

// The printer-data value the driver's upgrade stores again (the names of its files): taken away
// before the upgrade, so that the upgrade's reaching the driver shows.
constexpr char kUpgradeStoredValue[] = "\"DriverIniFileName\"";

TEST_F(MachineSetupUpgrade, ReachesTheDriverAndLeavesTheNewPackageWhole) {
    const test::OlderPackage& older = older_;
    const std::string& root = root_;
    ExpectVersion(root, older, false);
    ASSERT_TRUE(machine::SetRoot(root));
    {
        HANDLE printer = nullptr;
        PRINTER_DEFAULTSW administer{nullptr, nullptr, PRINTER_ALL_ACCESS};
        ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"TAVL Office 5000"), &printer, &administer));
        EXPECT_EQ(DeletePrinterDataW(printer, const_cast<LPWSTR>(u"DriverIniFileName")), static_cast<DWORD>(ERROR_SUCCESS));
        ClosePrinter(printer);
        ASSERT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
    }
    ASSERT_TRUE(machine::SetRoot(scratch_.Root()));
    ASSERT_EQ(test::ReadBytes(root + "/registry/HKLM.reg").find(kUpgradeStoredValue), std::string::npos);

    const test::ToolRun upgrade = test::RunTool(test::kSetupProgram, {root});
    ASSERT_EQ(upgrade.exitCode, 0) << upgrade.output;
    // The new files in the driver folder and, for applications, in the system folder; the programs
    // recorded as they are now, so that they start; the driver's upgrade reached.
    ExpectVersion(root, older, true);
    EXPECT_TRUE(test::ProgramsAreRecorded(root));
    EXPECT_NE(test::ReadBytes(root + "/registry/HKLM.reg").find(kUpgradeStoredValue), std::string::npos);
    EXPECT_FALSE(fs::exists(root + "/setup.unfinished"));
    const test::ToolRun use = test::RunTool(test::kDriverInfoProgram, {root});
    EXPECT_EQ(use.exitCode, 0) << use.output;

    // Run again with the same package: nothing the setup or the driver wrote changes, the sections
    // the driver added to its model INI at install included. (The variable the tests once killed the
    // setup with, left set in a user's environment, does nothing.)
    const std::map<std::string, std::string> before = DriveFiles(root);
    ASSERT_NE(before.at(root + test::kDriverFolder + "TVK7K172.ini").find("[BatchInstallDone]"), std::string::npos);
    const test::ToolRun again = test::RunTool(test::kSetupProgram, {root}, "TAVL_SETUP_KILLED_AT_WRITE=1");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(again.output.find("copied: "), std::string::npos) << again.output;
    const std::map<std::string, std::string> after = DriveFiles(root);
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [path, bytes] : before) {
        const auto now = after.find(path);
        EXPECT_TRUE(now != after.end() && now->second == bytes) << path;
    }
}

TEST_F(MachineSetupUpgrade, AStandardUsersRunWritesNothingIntoTheDriverFolder) {
    const test::OlderPackage& older = older_;
    const std::string& root = root_;
    const std::string answers = test::ReadBytes(root + "/machine.ini");
    test::WriteBytes(root + "/machine.ini",
                     Replaced(Replaced(answers, "UserName=user", "UserName=alice"), "UserIsAdministrator=1",
                              "UserIsAdministrator=0"));
    const std::map<std::string, std::string> driverFiles = [&] {
        std::map<std::string, std::string> files;
        for (const auto& [path, bytes] : DriveFiles(root)) {
            if (path.find("/WINDOWS/") != std::string::npos) files[path] = bytes;
        }
        return files;
    }();

    const test::ToolRun refused = test::RunTool(test::kSetupProgram, {root});
    EXPECT_NE(refused.exitCode, 0) << refused.output;
    EXPECT_NE(refused.output.find("access denied"), std::string::npos) << refused.output;
    // The Windows folders as they were, no temporary file left, and no mark: the machine is whole.
    for (const auto& [path, bytes] : driverFiles) EXPECT_EQ(test::ReadBytes(path), bytes) << path;
    EXPECT_EQ(test::TemporaryFilesBelow(root + "/drives"), std::vector<std::string>());
    EXPECT_FALSE(fs::exists(root + "/setup.unfinished"));
    ExpectVersion(root, older, false);
}

}  // namespace
}  // namespace tavl
