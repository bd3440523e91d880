// Installs cut by a kill: the administrator adds a printer as the spooler does (the printer, the
// driver's default device mode, the driver's initialisation) and the process is killed after one of
// the writes it stores. Alice uses the printer meanwhile; the administrator's next open finishes the
// install, and alice keeps what she saved. Each child kills itself at one named step (the n-th write
// it stores), so no kill depends on timing.
#include <string>

#include "print_server_fixture.h"
#include "support/sanitizer_sample.h"
#include "support/shared_counters.h"

namespace tavl::test {
namespace {

using print_server::Narrow;
using print_server::UserView;

class PrintServerInstallKills : public PrintServerUsers {
protected:
    // The writes a whole install of a printer of that name stores.
    static int InstallWrites(const char16_t* name) {
        SharedCounters writes(1);
        const pid_t child = StartChildProcess([&] {
            ActAs(kAdministrator);
            ForgetCachedSystemAnswers();
            FlushContextCache(1);
            machine::WatchStoredWrites([&](const std::u16string&) { writes.Add(0); });
            return AddPrinter(name) ? 0 : 1;
        });
        return child > 0 && WaitChildProcess(child) == 0 ? writes.Value(0) : 0;
    }

    // The printer's install is whole: its record in its data, no install left unfinished, its name
    // stored, and the model's lists in its machine settings.
    bool InstalledWhole(const char16_t* name) const {
        // Install records are kept in per-user settings mode only.
        const std::u16string record = PrinterData(name, u"DrvInstTime");
        const bool recorded = PrintServer() ? record.size() == 14 : record == u"<absent>";
        const bool whole = recorded &&
                           PrinterData(name, u"DrvInstUnfinished") == u"<absent>" &&
                           PrinterData(name, u"TAVLPrinterName") == name &&
                           MachineKey(name, u"PresetList0Name") == u"Standard" &&
                           MachineKey(name, u"PresetList1Name") == u"Black and white";
        if (!whole) {
            std::fprintf(stderr, "%s: record %s, unfinished %s, name %s, presets %s;%s\n", Narrow(name).c_str(),
                         Narrow(PrinterData(name, u"DrvInstTime")).c_str(),
                         Narrow(PrinterData(name, u"DrvInstUnfinished")).c_str(),
                         Narrow(PrinterData(name, u"TAVLPrinterName")).c_str(),
                         Narrow(MachineKey(name, u"PresetList0Name")).c_str(),
                         Narrow(MachineKey(name, u"PresetList1Name")).c_str());
        }
        return whole;
    }


    // The administrator's add of a printer killed after kills steps spread evenly over its stored
    // writes (the first and the last among them), alice's use of it meanwhile, the administrator's next open; alice keeps what she saved
    // and another user finds what the install gives (on a workstation, the shared settings alice
    // saved in).
    void KillInstalls(int kills, const UserView& others) {
        const int writes = InstallWrites(u"Office Whole");
        ASSERT_GT(writes, kills);
        const UserView alices{"Standard;Black and white;Alice;", "7"};
        for (int kill = 0; kill < kills; ++kill) {
            const int step = 1 + kill * (writes - 1) / (kills - 1);
            SCOPED_TRACE(step);
            const std::u16string name = u"Office K" + print_server::Decimal(step);
            ASSERT_EQ(KilledAtStep(kAdministrator, step, {}, [&] { return AddPrinter(name.c_str()); }), 100);
            // Alice prints and saves a preset and her gamma meanwhile.
            EXPECT_TRUE(AsUserInNewProcess(kAlice, [&] {
                return OpenAsApplication(name.c_str()) && AddPresetAndGamma(name.c_str(), u"Alice", 7) &&
                       PrintsAPage(name.c_str());
            }));
            EXPECT_TRUE(AsUserInNewProcess(kAdministrator,
                                           [&] { return OpenAsApplication(name.c_str()) && InstalledWhole(name.c_str()); }));
            EXPECT_TRUE(AsUserInNewProcess(kAlice, [&] { return Sees(name.c_str(), alices); }));
            EXPECT_TRUE(AsUserInNewProcess(kBob, [&] { return Sees(name.c_str(), others); }));
        }
    }
};

// A workstation: the users share the printer's settings.
class WorkstationInstallKills : public PrintServerInstallKills {
protected:
    bool PrintServer() const override { return false; }
};

TEST_F(PrintServerInstallKills, AnInstallCutAnywhereIsFinishedByTheNextOpenKeepingWhatUsersSaved) {
    KillInstalls(AllOrSanitizerSample(16, 6), {"Standard;Black and white;", "0"});
}

TEST_F(WorkstationInstallKills, AnInstallCutAnywhereIsFinishedByTheNextOpenKeepingWhatUsersSaved) {
    KillInstalls(AllOrSanitizerSample(8, 4), {"Standard;Black and white;Alice;", "7"});
}

}  // namespace
}  // namespace tavl::test
