// Renames cut by a kill: a process killed after any write a rename stores leaves a printer the
// spooler and the driver can use, and the next open finishes what the driver's handling of the
// rename left undone. Each child kills itself at one named step (the n-th write it stores), so no
// kill depends on timing.
#include <cstdlib>
#include <string>

#include "print_server_fixture.h"
#include "support/sanitizer_sample.h"

namespace tavl::test {
namespace {

using print_server::Narrow;
using print_server::UserView;
using print_server::kOfficeB;
using print_server::kOfficeB2;

// The most steps a rename is cut at before it counts as never ending.
constexpr int kStepLimit = 200;

class PrintServerRenameKills : public PrintServerUsers {
protected:
    std::vector<const char16_t*> MorePrinters() const override { return {kOfficeB}; }

    // The printer answers to exactly one of the two names, under that name, and prints.
    static bool UsableUnderOneName(const char16_t* first, const char16_t* second, std::u16string* name) {
        int found = 0;
        for (const char16_t* candidate : {first, second}) {
            HANDLE printer = nullptr;
            if (!OpenPrinterW(const_cast<LPWSTR>(candidate), &printer, nullptr)) continue;
            DWORD needed = 0;
            GetPrinterW(printer, 2, nullptr, 0, &needed);
            std::vector<BYTE> info(needed);
            const bool read = needed > 0 && GetPrinterW(printer, 2, info.data(), needed, &needed);
            ClosePrinter(printer);
            if (!read || std::u16string(reinterpret_cast<PRINTER_INFO_2W*>(info.data())->pPrinterName) != candidate) {
                std::fprintf(stderr, "%s opens as another printer\n", Narrow(candidate).c_str());
                return false;
            }
            *name = candidate;
            ++found;
        }
        return found == 1 && PrintsAPage(name->c_str());
    }

    // The names of the machine's preset list of the printer and its GammaC.
    static UserView MachineView(const char16_t* printerName) {
        UserView view;
        const std::string countText = Narrow(MachineKey(printerName, u"Count"));
        const int count = std::atoi(countText.c_str());
        for (int i = 0; i < count && i < 32; ++i) {
            WCHAR key[32] = {};
            FormatWide(key, 32, u"PresetList%dName", i);
            view.presets += Narrow(MachineKey(printerName, key)) + ";";
        }
        view.gamma = Narrow(MachineKey(printerName, u"GammaC"));
        return view;
    }

    // The machine settings INI's path as the driver names it.
    static std::u16string MachineIni(const char16_t* printerName) {
        HANDLE printer = nullptr;
        if (!OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, nullptr)) return {};
        WCHAR ini[kPathChars] = {};
        BuildSettingsIniPath(ini, kPathChars, 0, printer);
        ClosePrinter(printer);
        return ini;
    }
};

// The spooler renames the printer's key and names it in one stored write: killed after any write
// of the rename, the printer is whole under one name and a later rename works.
TEST_F(PrintServerRenameKills, ASpoolerRenameIsWholeOrNotDone) {
    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] { return OpenAsApplication(kOfficeB); }));
    // Killed after the rename's first and second stored writes (where the key and its name once were
    // stored apart), then not at all.
    for (const int step : {1, 2, 0}) {
        SCOPED_TRACE(step);
        const int status = KilledAtStep(kAdministrator, step, {}, [] { return Rename(kOfficeB, kOfficeB2); });
        EXPECT_EQ(status, step == 0 ? 0 : 100);
        std::u16string name;
        ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [&] {
            return UsableUnderOneName(kOfficeB, kOfficeB2, &name) && (name == kOfficeB || Rename(kOfficeB2, kOfficeB)) &&
                   UsableUnderOneName(kOfficeB, kOfficeB2, &name) && name == kOfficeB;
        }));
    }
}

// The driver's handling of a rename cut after any write of the machine settings INI is finished by
// the next open: the printer's shared lists and machine-wide gamma stay, and so do alice's own.
// Under the sanitizers every third write is a kill point (the first among them), until the handling
// runs whole.
TEST_F(PrintServerRenameKills, ARenameHandlingCutAnywhereIsFinishedByTheNextOpen) {
    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] {
        return OpenAsApplication(kOfficeB) && WriteMachineKey(kOfficeB, u"GammaC", u"4") &&
               WriteMachineKey(kOfficeB, u"SetGamma", u"1");
    }));
    ASSERT_TRUE(AsUserInNewProcess(kAlice, [] { return OpenAsApplication(kOfficeB) && AddPresetAndGamma(kOfficeB, u"Alice", 7); }));
    const UserView machine{"Standard;Black and white;", "4"};
    const UserView alices{"Standard;Black and white;Alice;", "7"};
    std::u16string current = kOfficeB;
    int status = 100;
    for (int step = 1; status == 100 && step < kStepLimit; step += AllOrSanitizerSample(1, 3)) {
        SCOPED_TRACE(step);
        const std::u16string next = std::u16string(kOfficeB) + print_server::Decimal(step);
        ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [&] { return Rename(current.c_str(), next.c_str()); }));
        current = next;
        const std::u16string ini = MachineIni(current.c_str());
        ASSERT_FALSE(ini.empty());
        status = KilledAtStep(kAdministrator, step, ini, [&] { return OpenAsApplication(current.c_str()); });
        ASSERT_TRUE(status == 0 || status == 100) << status;
        EXPECT_TRUE(AsUserInNewProcess(kAdministrator, [&] {
            const bool opened = OpenAsApplication(current.c_str());
            const UserView view = MachineView(current.c_str());
            const bool kept = view.Matches(machine) && MachineKey(current.c_str(), u"SetGamma") == u"1" &&
                              PrinterData(current.c_str(), u"TAVLPrinterName") == current;
            if (!kept) std::fprintf(stderr, "machine: presets \"%s\" gamma %s\n", view.presets.c_str(), view.gamma.c_str());
            return opened && kept;
        }));
        EXPECT_TRUE(AsUserInNewProcess(kAlice, [&] { return Sees(current.c_str(), alices); }));
    }
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace tavl::test
