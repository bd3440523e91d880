// A print server's printers in per-user settings mode, renamed by the administrator while two
// standard users keep presets and settings of their own: every user finds their own at every later
// open, each open in a process of its own, as each user's applications are; and a workstation whose
// standard user opens a renamed printer before an administrator does.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_layout.h"
#include "platform/base/wide_string.h"
#include "common/settings/setting_access.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_store/setting_persistence.h"
#include "common/system/printer_paths.h"
#include "common/system/system_tests.h"
#include "sample_printer_fixture.h"
#include "support/child_processes.h"
#include "support/emulated_users.h"
#include "support/os_versions.h"
#include "ui2k/utility/gamma_choice.h"

namespace tavl::test {
namespace {

constexpr uint16_t kPrinterGammaC = 10281;  // tdmPrnGammaC
constexpr char16_t kOfficeB[] = u"Office B";
constexpr char16_t kOfficeB2[] = u"Office B2";
constexpr char16_t kOfficeC[] = u"Office C";

std::u16string Key(const std::u16string& ini, const std::u16string& section, const char16_t* key) {
    WCHAR value[300] = {};
    GetPrivateProfileStringW(section.c_str(), key, u"<absent>", value, 300, ini.c_str());
    return value;
}

// What a user finds of a printer's settings: the names of the preset list and GammaC as the
// user's settings INI keeps them.
struct UserView {
    std::string presets;
    std::string gamma;
    // The expected view's empty gamma is not compared.
    bool Matches(const UserView& expected) const {
        return presets == expected.presets && (expected.gamma.empty() || gamma == expected.gamma);
    }
};

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

class PrintServerRename : public SamplePrinter {
protected:
    void SetUp() override {
        if (PrintServer()) {
            // A print server: terminal services for many users, so each user has settings of their own.
            machine::OsVersion server = WindowsVersion(10, 0, VER_SUITE_TERMINAL);
            server.productType = 3;
            machine::SetOsVersion(server);
            ASSERT_TRUE(machine::SaveSettings());
        }
        SamplePrinter::SetUp();
        ASSERT_TRUE(CreateProfiles({kAlice, kBob}));
        for (const char16_t* name : {kOfficeB, kOfficeC}) {
            machine::PrinterSetup printer;
            printer.name = name;
            printer.driverName = setup::kSampleDriverName;
            ASSERT_TRUE(machine::InstallPrinter(printer));
            std::string report;
            ASSERT_TRUE(setup::InitializePrinter(name, report)) << report;
        }
    }

    // A print server, or a workstation whose users share the printer's settings.
    virtual bool PrintServer() const { return true; }

    // Runs body in a process of its own as the user; true when it returned true.
    static bool AsUserInNewProcess(const machine::User& user, const std::function<bool()>& body) {
        return RunInChildProcess([&] {
            ActAs(user);
            ForgetCachedSystemAnswers();
            FlushContextCache(1);
            return body();
        });
    }

    // The user opens the printer's document properties as an application does (without a sheet).
    static bool OpenAsApplication(const char16_t* printerName) {
        HANDLE printer = nullptr;
        if (!OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, nullptr)) return false;
        std::vector<BYTE> output(GetFullDevModeSize(), 0);
        const LONG answer = DocumentPropertiesW(nullptr, printer, const_cast<LPWSTR>(printerName),
                                                reinterpret_cast<DEVMODEW*>(output.data()), nullptr, DM_OUT_BUFFER);
        ClosePrinter(printer);
        return answer == IDOK;
    }

    // The user's own change: a preset added to the list and GammaC set, saved as the sheets save them.
    static bool AddPresetAndGamma(const char16_t* printerName, const char16_t* presetName, LONG_PTR gamma) {
        HANDLE printer = nullptr;
        if (!OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, nullptr)) return false;
        PrinterContext* context = OpenPrinterContext(printer, printer, nullptr, kAccessPropertySheets);
        bool saved = false;
        if (context) {
            std::u16string file(GetSettingsIniPath(context));
            file = file.substr(0, file.rfind(u'\\') + 1) + presetName + u".tst";
            saved = AppendPresetEntry(context, file.c_str(), presetName, u"") != FALSE;
            saved = SaveDocumentSettings(printer, context) != FALSE && saved;
            // The gamma the user chose in the utility's gamma dialog.
            SetItemValue(context, kPrinterGammaC, gamma);
            WriteDeviceGammaValues(context);
            WriteGammaChoice(context, true);
            ClosePrinterContext(context);
        }
        FlushContextCache(1);
        ClosePrinter(printer);
        return saved;
    }

    // The user's view of the printer after an application's open of it.
    static UserView Open(const char16_t* printerName) {
        if (!OpenAsApplication(printerName)) return {"<open failed>", {}};
        HANDLE printer = nullptr;
        if (!OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, nullptr)) return {"<no printer>", {}};
        UserView view;
        PrinterContext* context = OpenPrinterContext(printer, printer, nullptr, kAccessPropertySheets);
        if (context) {
            const int count = GetPresetCount(context);
            const std::u16string ini = GetSettingsIniPath(context);
            for (int i = 0; i < count; ++i) {
                WCHAR key[32] = {};
                FormatWide(key, 32, u"PresetList%dName", i);
                view.presets += Narrow(Key(ini, printerName, key)) + ";";
            }
            view.gamma = Narrow(Key(ini, printerName, u"GammaC"));
            ClosePrinterContext(context);
        }
        FlushContextCache(1);
        ClosePrinter(printer);
        return view;
    }

    // The view the user should have; on a difference both are printed.
    static bool Sees(const char16_t* printerName, const UserView& expected) {
        const UserView view = Open(printerName);
        if (view.Matches(expected)) return true;
        std::fprintf(stderr, "%s of %s: presets \"%s\" gamma %s, expected \"%s\" gamma %s\n",
                     Narrow(GetCurrentUser().name).c_str(), Narrow(printerName).c_str(), view.presets.c_str(),
                     view.gamma.c_str(), expected.presets.c_str(), expected.gamma.c_str());
        return false;
    }

    // The administrator renames the printer through the spooler, as the printers folder does.
    static bool Rename(const char16_t* from, const char16_t* to) {
        HANDLE printer = nullptr;
        PRINTER_DEFAULTSW administer{nullptr, nullptr, PRINTER_ALL_ACCESS};
        if (!OpenPrinterW(const_cast<LPWSTR>(from), &printer, &administer)) return false;
        DWORD needed = 0;
        GetPrinterW(printer, 2, nullptr, 0, &needed);
        std::vector<BYTE> buffer(needed);
        bool renamed = GetPrinterW(printer, 2, buffer.data(), needed, &needed);
        if (renamed) {
            auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buffer.data());
            info->pPrinterName = const_cast<LPWSTR>(to);
            info->pDevMode = nullptr;
            renamed = SetPrinterW(printer, 2, buffer.data(), 0);
        }
        ClosePrinter(printer);
        return renamed;
    }

    // A value of the machine settings INI of the printer, in the section of that name or another.
    static std::u16string MachineKey(const char16_t* printerName, const char16_t* key,
                                     const char16_t* section = nullptr) {
        HANDLE printer = nullptr;
        if (!OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, nullptr)) return u"<no printer>";
        WCHAR ini[kPathChars] = {};
        BuildSettingsIniPath(ini, kPathChars, 0, printer);
        ClosePrinter(printer);
        return Key(ini, section ? section : printerName, key);
    }

    // The printer's data value as text.
    static std::u16string PrinterData(const char16_t* printerName, const char16_t* valueName) {
        HANDLE printer = nullptr;
        if (!OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, nullptr)) return u"<no printer>";
        WCHAR value[300] = {};
        DWORD type = 0;
        DWORD size = 0;
        const DWORD status = GetPrinterDataW(printer, const_cast<LPWSTR>(valueName), &type,
                                             reinterpret_cast<BYTE*>(value), sizeof value - sizeof(WCHAR), &size);
        ClosePrinter(printer);
        return status == ERROR_SUCCESS ? std::u16string(value) : u"<absent>";
    }

    static machine::User GetCurrentUser() { return machine::GetCurrentUser(); }

    // A driver upgrade as the spooler makes it: the upgrade event, then the conversion of the
    // printer's default device mode; true when both succeed.
    bool Upgrade(const char16_t* printerName) {
        using UpgradeEntry = BOOL (*)(DWORD, LPBYTE);
        using ConvertEntry = BOOL (*)(LPWSTR, DEVMODEW*, DEVMODEW*, LONG*, DWORD);
        const auto upgrade = UiEntry<UpgradeEntry>("DrvUpgradePrinter");
        const auto convert = UiEntry<ConvertEntry>("DrvConvertDevMode");
        HANDLE printer = nullptr;
        if (!upgrade || !convert || !OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, nullptr)) return false;
        DWORD needed = 0;
        GetPrinterW(printer, 2, nullptr, 0, &needed);
        std::vector<BYTE> buffer(needed);
        const bool read = GetPrinterW(printer, 2, buffer.data(), needed, &needed);
        ClosePrinter(printer);
        DEVMODEW* global = read ? reinterpret_cast<PRINTER_INFO_2W*>(buffer.data())->pDevMode : nullptr;
        DRIVER_UPGRADE_INFO_1 info{const_cast<LPWSTR>(printerName), nullptr};
        std::vector<BYTE> converted(GetFullDevModeSize(), 0);
        reinterpret_cast<DEVMODEW*>(converted.data())->dmSize = global ? global->dmSize : 0;
        reinterpret_cast<DEVMODEW*>(converted.data())->dmDriverExtra = global ? global->dmDriverExtra : 0;
        LONG size = static_cast<LONG>(converted.size());
        return global && upgrade(1, reinterpret_cast<LPBYTE>(&info)) &&
               convert(const_cast<LPWSTR>(printerName), global, reinterpret_cast<DEVMODEW*>(converted.data()), &size,
                       CDM_CONVERT);
    }

    // Both users add a preset of their own to Office B and choose a gamma; true when saved.
    static bool UsersSetUpOfficeB() {
        return AsUserInNewProcess(kAdministrator, [] { return OpenAsApplication(kOfficeB); }) &&
               AsUserInNewProcess(kAlice, [] { return OpenAsApplication(kOfficeB) && AddPresetAndGamma(kOfficeB, u"Alice", 7); }) &&
               AsUserInNewProcess(kBob, [] { return OpenAsApplication(kOfficeB) && AddPresetAndGamma(kOfficeB, u"Bob", 3); });
    }
};

const UserView kAlicesView{"Standard;Black and white;Alice;", "7"};
const UserView kBobsView{"Standard;Black and white;Bob;", "3"};

TEST_F(PrintServerRename, EveryUserKeepsPresetsAndSettingsAtEveryLaterOpen) {
    ASSERT_TRUE(UsersSetUpOfficeB());
    const UserView& alice = kAlicesView;
    const UserView& bob = kBobsView;
    ASSERT_TRUE(AsUserInNewProcess(kAlice, [&] { return Sees(kOfficeB, alice); }));

    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] { return Rename(kOfficeB, kOfficeB2) && OpenAsApplication(kOfficeB2); }));
    for (int open = 0; open < 2; ++open) {
        SCOPED_TRACE(open);
        EXPECT_TRUE(AsUserInNewProcess(kAlice, [&] { return Sees(kOfficeB2, alice); }));
        EXPECT_TRUE(AsUserInNewProcess(kBob, [&] { return Sees(kOfficeB2, bob); }));
    }

    // And back to the first name, then a driver upgrade.
    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] { return Rename(kOfficeB2, kOfficeB) && OpenAsApplication(kOfficeB); }));
    EXPECT_TRUE(AsUserInNewProcess(kAlice, [&] { return Sees(kOfficeB, alice); }));
    EXPECT_TRUE(AsUserInNewProcess(kBob, [&] { return Sees(kOfficeB, bob); }));
    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [this] {
        SYSTEMTIME later{};
        later.wYear = 2040;
        later.wMonth = 1;
        later.wDay = 1;
        machine::SetLocalTime(later);  // the upgrade's record is newer than every user's
        return Upgrade(kOfficeB) && MachineKey(kOfficeB, u"DrvInstTime").rfind(u"2040", 0) == 0 &&
               OpenAsApplication(kOfficeB);
    }));
    EXPECT_TRUE(AsUserInNewProcess(kAlice, [&] { return Sees(kOfficeB, alice); }));
    EXPECT_TRUE(AsUserInNewProcess(kBob, [&] { return Sees(kOfficeB, bob); }));
}

TEST_F(PrintServerRename, AUserWhoMayNotStoreTheNameLeavesTheSharedStateAndKeepsLaterChanges) {
    ASSERT_TRUE(UsersSetUpOfficeB());
    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] { return Rename(kOfficeB, kOfficeB2); }));

    // Before the administrator opens the renamed printer, alice sees it under its new name with her
    // own settings, and changes them; the printer's shared state stays as the rename left it.
    const UserView aliceLater{"Standard;Black and white;Alice;Alice later;", "5"};
    ASSERT_TRUE(AsUserInNewProcess(kAlice, [&] {
        return Sees(kOfficeB2, kAlicesView) && AddPresetAndGamma(kOfficeB2, u"Alice later", 5) &&
               Sees(kOfficeB2, aliceLater);
    }));
    EXPECT_TRUE(AsUserInNewProcess(kBob, [] {
        return Sees(kOfficeB2, kBobsView) && PrinterData(kOfficeB2, u"TAVLPrinterName") == kOfficeB &&
               MachineKey(kOfficeB2, u"DrvInstTime") == u"<absent>";
    }));

    // The administrator's open handles the rename once; every change made after it stays.
    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] { return OpenAsApplication(kOfficeB2); }));
    EXPECT_TRUE(AsUserInNewProcess(kAdministrator, [] {
        return PrinterData(kOfficeB2, u"TAVLPrinterName") == kOfficeB2 &&
               MachineKey(kOfficeB2, u"DrvInstTime") == MachineKey(kOfficeB2, u"DrvInstTime", kOfficeB);
    }));
    for (int open = 0; open < 2; ++open) {
        SCOPED_TRACE(open);
        EXPECT_TRUE(AsUserInNewProcess(kAlice, [&] { return Sees(kOfficeB2, aliceLater); }));
        EXPECT_TRUE(AsUserInNewProcess(kBob, [] { return Sees(kOfficeB2, kBobsView); }));
    }
}

TEST_F(PrintServerRename, APrinterRenamedToADeletedPrintersNameCarriesItsOwnSettings) {
    ASSERT_TRUE(UsersSetUpOfficeB());
    // Office C had settings of its own, machine-wide and alice's; its sections stay after its delete.
    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] {
        HANDLE printer = nullptr;
        WCHAR ini[kPathChars] = {};
        const bool opened = OpenPrinterW(const_cast<LPWSTR>(kOfficeC), &printer, nullptr) &&
                            BuildSettingsIniPath(ini, kPathChars, 0, printer);
        if (printer) ClosePrinter(printer);
        return opened && OpenAsApplication(kOfficeC) && WritePrivateProfileStringW(kOfficeC, u"GammaC", u"8", ini);
    }));
    ASSERT_TRUE(AsUserInNewProcess(kAlice, [] { return OpenAsApplication(kOfficeC) && AddPresetAndGamma(kOfficeC, u"Alice C", 9); }));
    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] { return MachineKey(kOfficeB, u"GammaC") != u"8"; }));
    ASSERT_TRUE(machine::DeletePrinter(kOfficeC));

    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] { return Rename(kOfficeB, kOfficeC) && OpenAsApplication(kOfficeC); }));
    EXPECT_TRUE(AsUserInNewProcess(kAdministrator, [] {
        return MachineKey(kOfficeC, u"GammaC") == MachineKey(kOfficeC, u"GammaC", kOfficeB) &&
               MachineKey(kOfficeC, u"DrvInstTime") == MachineKey(kOfficeC, u"DrvInstTime", kOfficeB);
    }));
    EXPECT_TRUE(AsUserInNewProcess(kAlice, [] { return Sees(kOfficeC, kAlicesView); }));
    EXPECT_TRUE(AsUserInNewProcess(kBob, [] { return Sees(kOfficeC, kBobsView); }));
}

// A workstation's standard user finds the renamed printer's settings once, before an administrator
// opens it, and keeps what they change after.
class WorkstationRename : public PrintServerRename {
protected:
    bool PrintServer() const override { return false; }
};

// The gamma of a workstation's printer is the device's, asked again when its cache changes: the
// users' lists are what is theirs.
TEST_F(WorkstationRename, AStandardUserCarriesTheSettingsOnceAndKeepsLaterChanges) {
    const UserView alicesLists{kAlicesView.presets, ""};
    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] { return OpenAsApplication(kOfficeB); }));
    ASSERT_TRUE(AsUserInNewProcess(kAlice, [] { return OpenAsApplication(kOfficeB) && AddPresetAndGamma(kOfficeB, u"Alice", 7); }));
    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] { return Rename(kOfficeB, kOfficeB2); }));

    const UserView aliceLater{"Standard;Black and white;Alice;Alice later;", ""};
    ASSERT_TRUE(AsUserInNewProcess(kAlice, [&] {
        return Sees(kOfficeB2, alicesLists) && AddPresetAndGamma(kOfficeB2, u"Alice later", 5) &&
               PrinterData(kOfficeB2, u"TAVLPrinterName") == kOfficeB;
    }));
    EXPECT_TRUE(AsUserInNewProcess(kAlice, [&] { return Sees(kOfficeB2, aliceLater); }));
    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] { return OpenAsApplication(kOfficeB2); }));
    EXPECT_TRUE(AsUserInNewProcess(kAlice, [&] {
        return Sees(kOfficeB2, aliceLater) && PrinterData(kOfficeB2, u"TAVLPrinterName") == kOfficeB2;
    }));
}

}  // namespace
}  // namespace tavl::test
