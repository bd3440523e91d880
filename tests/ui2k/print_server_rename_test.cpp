// A print server's printers in per-user settings mode, renamed by the administrator while two
// standard users keep presets and settings of their own: every user finds their own at every later
// open, each open in a process of its own, as each user's applications are; and a workstation whose
// standard user opens a renamed printer before an administrator does.
#include "print_server_fixture.h"

namespace tavl::test {
namespace {

using print_server::UserView;
using print_server::kOfficeB;
using print_server::kOfficeB2;
using print_server::kOfficeC;

class PrintServerRename : public PrintServerUsers {
protected:
    std::vector<const char16_t*> MorePrinters() const override { return {kOfficeB, kOfficeC}; }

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
    // The printer's install record before the rename; the rename carries it.
    const std::u16string record = MachineKey(kOfficeB, u"DrvInstTime");
    ASSERT_NE(record, u"<absent>");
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
    EXPECT_TRUE(AsUserInNewProcess(kAdministrator, [&] {
        return PrinterData(kOfficeB2, u"TAVLPrinterName") == kOfficeB2 && MachineKey(kOfficeB2, u"DrvInstTime") == record;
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
    // Office B's own machine-wide gamma and install record, which the rename carries.
    const std::u16string gamma = MachineKey(kOfficeB, u"GammaC");
    const std::u16string record = MachineKey(kOfficeB, u"DrvInstTime");
    ASSERT_NE(record, u"<absent>");
    ASSERT_TRUE(machine::DeletePrinter(kOfficeC));

    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] { return Rename(kOfficeB, kOfficeC) && OpenAsApplication(kOfficeC); }));
    EXPECT_TRUE(AsUserInNewProcess(kAdministrator, [&] {
        return MachineKey(kOfficeC, u"GammaC") == gamma && MachineKey(kOfficeC, u"DrvInstTime") == record;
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

// A rename changes no setting: the lists and the gamma stay what the user made them.
TEST_F(WorkstationRename, AStandardUserCarriesTheSettingsOnceAndKeepsLaterChanges) {
    const UserView alicesLists = kAlicesView;
    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] { return OpenAsApplication(kOfficeB); }));
    ASSERT_TRUE(AsUserInNewProcess(kAlice, [] { return OpenAsApplication(kOfficeB) && AddPresetAndGamma(kOfficeB, u"Alice", 7); }));
    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] { return Rename(kOfficeB, kOfficeB2); }));

    const UserView aliceLater{"Standard;Black and white;Alice;Alice later;", "5"};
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
