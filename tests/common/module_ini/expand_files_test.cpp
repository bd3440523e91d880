// The expander programs of "Expand File": their working folders, the refusal of names that are
// not bare file names of the driver folder, and the wait for each program's end.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "common/module_ini/expand_files.h"
#include "common/settings_files/settings_files_fixture.h"
#include "common/system/printer_paths.h"
#include "platform/machine/machine_control.h"
#include "support/child_processes.h"
#include "support/event_waits.h"

namespace tavl::test {
namespace {

constexpr const char16_t* kSystemFolder = u"C:\\WINDOWS\\system32";

class ExpandFilesTest : public SettingsFilesTest {
protected:
    void SetUp() override {
        SettingsFilesTest::SetUp();
        driverFolder_ = GetDriverDirectory(context_);
        modelIni_ = GetModelIniPath(context_);
        Install(driverFolder_ + u"PROBE.EXE");
    }
    void Install(const std::u16string& path) {
        std::filesystem::create_directories(std::filesystem::path(machine_.HostPath(path)).parent_path());
        std::filesystem::copy_file(std::string(TAVL_BINARY_DIR) + "/tavlprocessprobe", machine_.HostPath(path),
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(machine::AllowProgram(path));
    }
    void List(const char16_t* key, const std::u16string& value) { SetIniValue(modelIni_, u"Expand File", key, value); }
    bool Ran(const std::u16string& folder) { return !ReadFile(folder + u"\\probe.out").empty(); }

    std::u16string driverFolder_;
    std::u16string modelIni_;
};

TEST_F(ExpandFilesTest, RunsEachListInItsFolder) {
    List(u"SystemDirfiles", u"1");
    List(u"SystemDir1", u"probe.exe");
    List(u"DriverDirfiles", u"2");
    List(u"DriverDir1", u"");
    List(u"DriverDir2", u"PROBE.EXE");
    RunExpandFiles(context_);
    EXPECT_TRUE(Ran(kSystemFolder));
    EXPECT_TRUE(Ran(driverFolder_.substr(0, driverFolder_.size() - 1)));
    // The program is started with an empty command line: its path is its only argument.
    EXPECT_EQ(ReadFile(std::u16string(kSystemFolder) + u"\\probe.out").find("3\\probe.exe\n") != std::string::npos, true);
}

TEST_F(ExpandFilesTest, OnlyBareNamesOfTheDriverFolderRun) {
    Install(u"C:\\WINDOWS\\OTHER.EXE");
    Install(u"C:\\tools\\OTHER.EXE");
    List(u"DriverDirfiles", u"4");
    List(u"DriverDir1", u"..\\..\\..\\..\\OTHER.EXE");
    List(u"DriverDir2", u"C:\\tools\\OTHER.EXE");
    List(u"DriverDir3", u"sub\\PROBE.EXE");
    List(u"DriverDir4", u"MISSING.EXE");
    RunExpandFiles(context_);
    EXPECT_FALSE(Ran(driverFolder_.substr(0, driverFolder_.size() - 1)));
}

// The program waits until the test lets it end: the install must not go on before the files it
// unpacks exist, however long that takes.
TEST_F(ExpandFilesTest, TheInstallGoesOnOnlyAfterTheProgramEnds) {
    ASSERT_TRUE(WriteFile(driverFolder_ + u"probe.wait", ""));
    List(u"DriverDirfiles", u"1");
    List(u"DriverDir1", u"PROBE.EXE");
    std::atomic<bool> returned = false;
    std::thread install([&] {
        RunExpandFiles(context_);
        returned = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return !ReadFile(driverFolder_ + u"probe.waiting").empty(); })) << "never started";
    EXPECT_FALSE(returned) << "the expander went on while its program still ran";
    ASSERT_TRUE(WriteFile(driverFolder_ + u"probe.go", ""));
    install.join();
    EXPECT_TRUE(Ran(driverFolder_.substr(0, driverFolder_.size() - 1)));
}

}  // namespace
}  // namespace tavl::test
