// The sample machine: the package copied into the driver folder, the driver registered and the
// sample printer installed so that the spooler calls find it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "machine_folder.h"
#include "machine_setup.h"
#include "platform/machine/machine_control.h"
#include "platform/base/win32.h"
#include "platform/spooler/devmode.h"
#include "support/test_machine.h"
#include "tools/tool_runner.h"

namespace tavl {
namespace {

constexpr char16_t kFolder[] = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\";

std::vector<BYTE> Info(HANDLE printer, bool driver, DWORD level) {
    DWORD needed = 0;
    auto call = [&](LPBYTE buffer, DWORD size) {
        return driver ? GetPrinterDriverW(printer, nullptr, level, buffer, size, &needed)
                      : GetPrinterW(printer, level, buffer, size, &needed);
    };
    EXPECT_FALSE(call(nullptr, 0));
    std::vector<BYTE> buffer(needed);
    EXPECT_TRUE(call(buffer.data(), needed));
    return buffer;
}

TEST(MachineSetup, InstallsTheSamplePrinter) {
    test::TestMachine machine;
    std::string report;
    ASSERT_TRUE(setup::SetUpSampleMachine(machine.Root(), report)) << report;
    for (const char* line : {"machine root: ", "driver folder: ", "copied: ", "-> tavlgr.dll", "driver: TAVL Office 5000 Driver",
                             "printer: TAVL Office 5000 on LPT1:"}) {
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    }

    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer, nullptr));
    std::vector<BYTE> printerInfo = Info(printer, false, 2);
    PRINTER_INFO_2W info2;
    std::memcpy(&info2, printerInfo.data(), sizeof info2);
    EXPECT_EQ(std::u16string(info2.pPrinterName), setup::kSamplePrinterName);
    EXPECT_EQ(std::u16string(info2.pDriverName), setup::kSampleDriverName);
    EXPECT_EQ(std::u16string(info2.pPortName), u"LPT1:");
    // A local queue whose port talks both ways, so that the driver asks the device.
    EXPECT_EQ(info2.Attributes, static_cast<DWORD>(PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_ENABLE_BIDI));

    std::vector<BYTE> driverInfo = Info(printer, true, 3);
    DRIVER_INFO_3W info3;
    std::memcpy(&info3, driverInfo.data(), sizeof info3);
    const std::u16string folder = kFolder;
    EXPECT_EQ(std::u16string(info3.pDriverPath), folder + u"tavlgr.dll");
    EXPECT_EQ(std::u16string(info3.pConfigFile), folder + u"tavlui.dll");
    EXPECT_EQ(std::u16string(info3.pDataFile), folder + u"TAVL5000.TPD");
    EXPECT_EQ(std::u16string(info3.pHelpFile), folder + u"TVK8KSus.HLP");
    std::vector<std::u16string> dependent;
    for (const WCHAR* file = info3.pDependentFiles; file && *file; file += std::u16string(file).size() + 1) {
        dependent.emplace_back(file);
    }
    EXPECT_NE(std::find(dependent.begin(), dependent.end(), folder + u"tavlexc.DLL"), dependent.end());

    // Each registered file lies in the driver folder.
    for (const WCHAR* path : {info3.pDriverPath, info3.pConfigFile}) {
        SCOPED_TRACE(Utf8FromWide(path));
        EXPECT_TRUE(std::filesystem::is_regular_file(machine.HostPath(path)));
    }
    for (const auto& path : dependent) {
        SCOPED_TRACE(Utf8FromWide(path));
        EXPECT_TRUE(std::filesystem::is_regular_file(machine.HostPath(path)));
    }

    // Setting the machine up again keeps the printer and what was stored for it.
    BYTE value[4] = {1, 0, 0, 0};
    ASSERT_EQ(SetPrinterDataW(printer, const_cast<LPWSTR>(u"Permission"), REG_DWORD, value, 4), 0u);
    ClosePrinter(printer);
    report.clear();
    ASSERT_TRUE(setup::SetUpSampleMachine(machine.Root(), report)) << report;
    EXPECT_NE(report.find("(already installed)"), std::string::npos) << report;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer, nullptr));
    DWORD needed = 0;
    EXPECT_EQ(GetPrinterDataW(printer, const_cast<LPWSTR>(u"Permission"), nullptr, value, 4, &needed), 0u);
    ClosePrinter(printer);
}

// The spooler keeps a default device mode for the printer it added: the driver's, which the
// capabilities that read the printer's stored device mode then answer from.
TEST(MachineSetup, TheSamplePrinterKeepsTheDriversDefaultDeviceMode) {
    test::TestMachine machine;
    std::string report;
    ASSERT_TRUE(setup::SetUpSampleMachine(machine.Root(), report)) << report;
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer, nullptr));
    std::vector<BYTE> printerInfo = Info(printer, false, 2);
    PRINTER_INFO_2W info2;
    std::memcpy(&info2, printerInfo.data(), sizeof info2);
    ASSERT_NE(info2.pDevMode, nullptr);
    EXPECT_EQ(info2.pDevMode->dmSize, sizeof(DEVMODEW));
    EXPECT_GT(info2.pDevMode->dmDriverExtra, 0);
    EXPECT_EQ(info2.Attributes, static_cast<DWORD>(PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_ENABLE_BIDI))
        << "the printer's numbers stay";
    ClosePrinter(printer);
    const int color = DeviceCapabilitiesW(setup::kSamplePrinterName, u"LPT1:", DC_COLORDEVICE, nullptr, nullptr);
    EXPECT_TRUE(color == 0 || color == 1) << color;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Setting a machine root up again keeps what its user changed in machine.ini, and says so.
TEST(MachineSetup, KeepsWhatTheUserChangedInMachineIni) {
    test::TestMachine machine;
    std::string report;
    ASSERT_TRUE(setup::SetUpSampleMachine(machine.Root(), report)) << report;
    const std::string answers = machine.Root() + "/machine.ini";
    std::string text = ReadText(answers);
    const size_t at = text.find("AnsiCodePage=1252");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, 17, "AnsiCodePage=932");
    const size_t user = text.find("UserName=user\n");
    ASSERT_NE(user, std::string::npos) << text;
    text.replace(user, 14, "UserName=Ola\n");
    std::ofstream(answers, std::ios::binary | std::ios::trunc) << text;

    ASSERT_TRUE(setup::SetUpSampleMachine(machine.Root(), report)) << report;
    EXPECT_EQ(ReadText(answers), text);
    EXPECT_NE(report.find("machine.ini: kept AnsiCodePage=932 (default 1252)"), std::string::npos) << report;
    EXPECT_NE(report.find("machine.ini: kept UserName=Ola (default user)"), std::string::npos) << report;
    EXPECT_EQ(report.find("kept OsMajor"), std::string::npos) << report;
    EXPECT_EQ(machine::GetCurrentUser().name, u"Ola");
}

// A machine of a Windows version before 6.0 keeps its user's profile in C:\Documents and Settings:
// the setup makes it there, private to the user as on Windows, with the folders the shell names.
TEST(MachineSetup, MakesTheProfileWhereTheMachinesWindowsKeepsIt) {
    test::TestMachine scratch;
    const std::string root = scratch.Root() + "/xp";
    std::filesystem::create_directories(root);
    std::ofstream(root + "/machine.ini") << "OsMajor=5\nOsMinor=1\nOsBuild=2600\n";
    std::string report;
    ASSERT_TRUE(setup::SetUpSampleMachine(root, report)) << report;
    const std::string profile = root + "/drives/c/Documents and Settings/user";
    struct stat info {};
    ASSERT_EQ(stat(profile.c_str(), &info), 0) << profile;
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    for (const char* folder : {"/My Documents", "/Application Data", "/Local Settings/Application Data", "/Local Settings/Temp"}) {
        EXPECT_TRUE(std::filesystem::is_directory(profile + folder)) << folder;
    }
}

// A folder of the user's that is not a machine root is refused and left as it was; a new or empty
// folder becomes one.
TEST(MachineSetup, RefusesFoldersThatAreNotMachineRoots) {
    test::TestMachine scratch;
    const std::string base = scratch.Root() + "/scratch";
    std::filesystem::create_directories(base + "/photos");
    std::filesystem::create_directories(base + "/empty");
    std::ofstream(base + "/photos/a.jpg") << "jpg";
    std::ofstream(base + "/file.txt") << "text";
    const struct {
        std::string folder;
        bool accepted;
        const char* report;
    } cases[] = {
        {base + "/photos", false, "not empty and not a machine root"},
        {base + "/file.txt", false, "Not a directory"},
        {base + "/empty", true, "printer: TAVL Office 5000 on LPT1:"},
        {base + "/new/machine", true, "printer: TAVL Office 5000 on LPT1:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        std::string report;
        EXPECT_EQ(setup::SetUpSampleMachine(c.folder, report), c.accepted) << report;
        EXPECT_NE(report.find(c.report), std::string::npos) << report;
    }
    EXPECT_FALSE(std::filesystem::exists(base + "/photos/machine.ini"));
    EXPECT_EQ(ReadText(base + "/file.txt"), "text");
}

// The machine of the README's first command: a machine root named relative to the current folder.
// The package's expander program runs in the driver folder and still finds the machine, so the
// package is installed whole.
TEST(MachineSetupTool, InstallsTheWholePackageIntoARelativeRoot) {
    test::TestMachine scratch;
    const std::string setup = std::string(TAVL_BINARY_DIR) + "/tavl-machine-setup";
    // The command runs in the scratch folder, as a user runs the README's command in theirs.
    const test::ToolRun run = test::RunTool(setup, {"./machine"}, "cd '" + scratch.Root() + "' &&");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string root = scratch.Root() + "/machine";
    EXPECT_NE(run.output.find("machine root: " + root + "\n"), std::string::npos) << run.output;
    const std::string unpacked = root + "/drives/c/WINDOWS/system32/spool/drivers/w32x86/3/TVK7K1RD.TXT";
    EXPECT_TRUE(std::filesystem::is_regular_file(unpacked)) << run.output;
    EXPECT_FALSE(std::filesystem::exists(root + "/setup.unfinished"));
    // The machine-wide registry is left as readable text, as docs/getting_started.md shows it.
    std::ifstream hive(root + "/registry/HKLM.reg", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(hive)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("REGEDIT4\r\n", 0) == 0 || text.rfind("REGEDIT4\n", 0) == 0, true) << text.substr(0, 40);
    EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\TAVL Office 5000]"),
              std::string::npos);
}

// What a setup stopped after the printer was installed and before its driver initialised it leaves:
// the machine root, the package and the printer, not yet initialised.
std::string StoppedSetup(const test::TestMachine& scratch) {
    const std::string root = scratch.Root() + "/machine";
    std::string report;
    EXPECT_TRUE(setup::PrepareMachineFolder(root, report)) << report;
    EXPECT_TRUE(setup::MarkSetupUnfinished());
    EXPECT_TRUE(setup::InstallSamplePrinter(report)) << report;
    return root;
}

constexpr char kHostDriverFolder[] = "/drives/c/WINDOWS/system32/spool/drivers/w32x86/3";

// The next run initialises the printer (the settings root and the unpacked package files are then
// there); until then the other tools refuse the half-made machine.
TEST(MachineSetupTool, FinishesASetupThatStoppedBeforeTheInitialisation) {
    test::TestMachine scratch;
    const std::string root = StoppedSetup(scratch);
    const std::string driverFolder = root + kHostDriverFolder;
    ASSERT_FALSE(std::filesystem::exists(driverFolder + "/TVK7K1RD.TXT")) << "the expander ran before the initialisation";
    ASSERT_FALSE(std::filesystem::exists(root + "/drives/c/_tavl/TV22J170.ini"));

    const test::ToolRun print = test::RunTool(std::string(TAVL_BINARY_DIR) + "/tavl-print-host", {root});
    EXPECT_EQ(print.exitCode, 1) << print.output;
    EXPECT_NE(print.output.find("the machine's setup did not finish"), std::string::npos) << print.output;

    const std::string setupTool = std::string(TAVL_BINARY_DIR) + "/tavl-machine-setup";
    test::ToolRun run = test::RunTool(setupTool, {root});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("initialising it now"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("initialized: TAVL Office 5000"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(driverFolder + "/TVK7K1RD.TXT"));
    EXPECT_TRUE(std::filesystem::is_regular_file(root + "/drives/c/_tavl/TV22J170.ini")) << run.output;
    EXPECT_FALSE(std::filesystem::exists(root + "/setup.unfinished"));

    run = test::RunTool(setupTool, {root});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("initialized:"), std::string::npos) << "a finished machine is not initialised again";
}

// A package program the driver starts and that fails is named with its exit code, and the setup
// fails with it.
TEST(MachineSetupTool, ReportsAPackageProgramThatFailed) {
    test::TestMachine scratch;
    const std::string root = StoppedSetup(scratch);
    // The expander cannot write its file: a folder stands in its way.
    std::filesystem::create_directory(root + kHostDriverFolder + "/TVK7K1RD.TXT");
    const test::ToolRun run = test::RunTool(std::string(TAVL_BINARY_DIR) + "/tavl-machine-setup", {root});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("the package's program C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\TVK7XPND.EXE "
                              "failed (exit code 1)"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("tavl-machine-setup: failed"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace tavl
