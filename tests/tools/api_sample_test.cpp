// tavl-api-sample, the C application of the driver's library for other programs, run on a fresh
// machine root made by tavl-machine-setup: at the model's level 12 it sets and reads back its
// status items, finds them in the handle's device mode and has the PJL header settled; at level 0
// it says that the level offers no items and still gets the device mode and the PJL change.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "machine_setup.h"
#include "platform/base/win32.h"
#include "platform/machine/machine_control.h"
#include "support/built_files.h"
#include "tool_runner.h"

namespace tavl {
namespace {

using test::kBin;

class ApiSample : public testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path().string() + "/tavl-api-sample-" + std::to_string(getpid());
        std::filesystem::remove_all(root_);
        ASSERT_EQ(test::RunTool(kBin + "/tavl-machine-setup", {root_}).exitCode, 0);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // Writes "TAVLAPIVer" into the sample model's INI (section "TAVLAPI"), as a model that offers
    // that level carries it.
    void SetModelLevel(const char16_t* level) {
        ASSERT_TRUE(machine::SetRoot(root_));
        HANDLE printer = nullptr;
        ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer, nullptr));
        DWORD needed = 0;
        GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
        std::vector<BYTE> info(needed);
        ASSERT_TRUE(GetPrinterDriverW(printer, nullptr, 2, info.data(), needed, &needed));
        ClosePrinter(printer);
        const std::u16string config(reinterpret_cast<const DRIVER_INFO_2W*>(info.data())->pConfigFile);
        const std::u16string modelIni = config.substr(0, config.find_last_of(u'\\') + 1) + u"TVK7K172.ini";
        ASSERT_TRUE(WritePrivateProfileStringW(u"TAVLAPI", u"TAVLAPIVer", level, modelIni.c_str()));
    }
    test::ToolRun Run() { return test::RunTool(kBin + "/tavl-api-sample", {root_}); }

    std::string root_;
};

void ExpectLines(const std::string& output, std::initializer_list<const char*> lines) {
    for (const char* line : lines) EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
}

TEST_F(ApiSample, RunsAtTheLevelTheMachineGives) {
    const test::ToolRun run = Run();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ExpectLines(run.output, {"/drives/c/WINDOWS/system32/spool/drivers/w32x86/3/tavlexc.DLL\n", "declared API version: 12\n",
                             "TAVLDrvInit: 1\n", "[device mode]\nsize: 1236\ndmSize: 220\ndmDriverExtra: 1016\n"});
}

// Level 12: every item is set and read back, the device mode holds them, the header is settled.
TEST_F(ApiSample, SetsReadsBackAndSettlesAtLevel12) {
    SetModelLevel(u"12");
    const test::ToolRun run = Run();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ExpectLines(run.output, {
                                "model level: 12\n",
                                "working level: 12\n",
                                "status bitmap: 64 bytes\n",
                                " 17 copies limit: 999\n",
                                "copies (status 9):\n",
                                "  1 -> 3 (asked 3)\n",
                                "orientation (status 6):\n",
                                "  1 -> 2 (asked 2)\n",
                                "paper (status 7, record version 2):\n",
                                "  read back: paper 11, version 2\n",
                                "dmOrientation: 2\ndmPaperSize: 11\ndmCopies: 3\n",
                                "ExcSetCommandBase: 1 (the model settles some lines differently)",
                                "change:\n@PJL SET DUPLEX = OFF \n",
                                "settled header:\n@PJL SET APLPAGESIZE = A4 \n",
                            });
    EXPECT_EQ(run.output.find("not supported"), std::string::npos) << run.output;
}

// Level 0: no item is offered, which the sample reports; the device mode and the Exc calls, which
// no level gates, still answer.
TEST_F(ApiSample, ReportsWhatLevel0Offers) {
    SetModelLevel(u"0");
    const test::ToolRun run = Run();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ExpectLines(run.output, {
                                "model level: 0\n",
                                "working level: 0\n",
                                "the model offers no status items and no capabilities at level 0",
                                "status bitmap: 32 bytes\nstatus items supported: (none)\n",
                                " 17 copies limit: 0\n",
                                "  status 9 is not supported at level 0\n",
                                "  status 7 is not supported at level 0\n",
                                "dmOrientation: 1\n",
                                "change:\n@PJL SET DUPLEX = OFF \n",
                            });
}

TEST_F(ApiSample, RefusesWhatIsNoMachine) {
    const std::string empty = root_ + "-empty";
    std::filesystem::create_directories(empty);
    const test::ToolRun run = test::RunTool(kBin + "/tavl-api-sample", {empty});
    std::filesystem::remove_all(empty);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("tavl-api-sample: " + empty + ": not a machine root"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace tavl
