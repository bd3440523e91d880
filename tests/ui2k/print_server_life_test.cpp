// A print server's life replayed through the calls its callers make: three printers of the model,
// two standard users with presets, settings and default device modes of their own; the
// administrator renames a printer, renames it back, upgrades the driver, deletes the printer and
// adds one under its name again. After every step each user finds what is theirs in a process of
// their own, and the printer added again starts from its own settings.
#include <algorithm>
#include <string>
#include <vector>

#include "print_server_fixture.h"
#include "support/sanitizer_sample.h"

namespace tavl::test {
namespace {

using print_server::Carries;
using print_server::Choice;
using print_server::Narrow;
using print_server::UserView;
using print_server::kOfficeB;
using print_server::kOfficeB2;
using print_server::kOfficeC;
using print_server::kAlicesChoice;
using print_server::kBobsChoice;

const UserView kFreshView{"Standard;Black and white;", "0"};
const Choice kAlicesLaterChoice{4, DMORIENT_PORTRAIT, DMPAPER_A4, u"A4"};
const Choice kCarolsChoice{5, DMORIENT_LANDSCAPE, DMPAPER_A4, u"A4"};

// What one user holds of one printer: the view of its settings, and the user's own default device
// mode (none: the user has none, and gets the printer's).
struct Holding {
    const machine::User* user;
    std::u16string printer;
    UserView view;
    const Choice* choice;
};

// The choice a device mode carries.
Choice ChoiceOf(const std::vector<BYTE>& devMode) {
    if (devMode.size() < sizeof(DEVMODEW)) return {0, 0, 0, u""};
    const auto* dm = reinterpret_cast<const DEVMODEW*>(devMode.data());
    return {dm->dmCopies, dm->dmOrientation, dm->dmPaperSize, u""};
}

class PrintServerLife : public PrintServerUsers {
protected:
    void SetUp() override {
        // The clock stands still: every install record and every user's carries the same second,
        // as when a printer is deleted and added again within the second a user opened it. The
        // comparison of records by time alone cannot tell the printers apart then.
        SYSTEMTIME day{};
        day.wYear = 2030;
        day.wMonth = 1;
        day.wDay = 1;
        machine::SetLocalTime(day);
        PrintServerUsers::SetUp();
    }
    std::vector<const char16_t*> MorePrinters() const override { return {kOfficeB, kOfficeC}; }

    // The clock stands still again, years later: every install record made from now on is newer
    // than every user's.
    static void ClockMovesOn() {
        SYSTEMTIME later{};
        later.wYear = 2040;
        later.wMonth = 1;
        later.wDay = 1;
        machine::SetLocalTime(later);
    }

    // The user's own default of the printer, or none: the printer's global one is what the user's
    // applications get.
    static bool HasOwnDefault(const char16_t* printerName, const Choice* choice) {
        if (choice) return UserFinds(printerName, *choice);
        if (!StoredDefault(printerName, 9).empty()) {
            std::fprintf(stderr, "%s has a default of %s of their own\n", Narrow(GetCurrentUser().name).c_str(),
                         Narrow(printerName).c_str());
            return false;
        }
        return Carries("the printer's default", ApplicationDevMode(printerName), ChoiceOf(StoredDefault(printerName, 8)));
    }

    // How many default device modes of printers the user's registry keeps.
    static DWORD DefaultsKept() {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Printers\\DevModePerUser", 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
        DWORD values = 0;
        RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                         nullptr);
        RegCloseKey(key);
        return values;
    }

    // Every user finds all they hold, each printer in a process of its own (under the sanitizers
    // every other holding, alternating from step to step).
    void EveryoneFindsTheirs(const char* step) {
        SCOPED_TRACE(step);
        const int round = rounds_++;
        for (int index = 0; index < static_cast<int>(held_.size()); ++index) {
            if (!MakesCheckOfRound(round, index)) continue;
            const Holding& held = held_[index];
            SCOPED_TRACE(Narrow(held.user->name) + " of " + Narrow(held.printer));
            EXPECT_TRUE(AsUserInNewProcess(*held.user, [&] {
                return Sees(held.printer.c_str(), held.view) && HasOwnDefault(held.printer.c_str(), held.choice);
            }));
        }
    }

    // The user's preset and gamma, and the user's default chosen in Printing Preferences.
    void MakeTheirs(const machine::User& user, const char16_t* printerName, const char16_t* preset, LONG_PTR gamma,
                    const Choice* choice, const UserView& view) {
        ASSERT_TRUE(AsUserInNewProcess(user, [&] {
            return OpenAsApplication(printerName) && AddPresetAndGamma(printerName, preset, gamma) &&
                   (!choice || Choose(printerName, *choice));
        }));
        Hold(user, printerName, view, choice);
    }
    void Hold(const machine::User& user, const char16_t* printerName, const UserView& view, const Choice* choice) {
        for (Holding& held : held_) {
            if (held.user == &user && held.printer == printerName) {
                held = {&user, printerName, view, choice};
                return;
            }
        }
        held_.push_back({&user, printerName, view, choice});
    }
    void Renamed(const char16_t* from, const char16_t* to) {
        for (Holding& held : held_) {
            if (held.printer == from) held.printer = to;
        }
    }
    void Deleted(const char16_t* printerName) {
        std::vector<Holding> kept;
        for (const Holding& held : held_) {
            if (held.printer != printerName) kept.push_back(held);
        }
        held_ = kept;
    }

    std::vector<Holding> held_;
    int rounds_ = 0;  // the steps checked so far
};

TEST_F(PrintServerLife, NoUserLosesPresetsSettingsOrDefaultsAndAPrinterAddedAgainStartsFresh) {
    const std::vector<const char16_t*> printers{Name(), kOfficeB, kOfficeC};
    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [&] {
        bool opened = true;
        for (const char16_t* printer : printers) opened = OpenAsApplication(printer) && opened;
        return opened;
    }));
    // The administrator's own gamma of Office B, in the printer's machine-wide settings.
    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] {
        HANDLE printer = nullptr;
        WCHAR ini[kPathChars] = {};
        const bool built = OpenPrinterW(const_cast<LPWSTR>(kOfficeB), &printer, nullptr) &&
                           BuildSettingsIniPath(ini, kPathChars, 0, printer);
        if (printer) ClosePrinter(printer);
        return built && WritePrivateProfileStringW(kOfficeB, u"GammaC", u"8", ini);
    }));
    // Alice and bob make each printer theirs: a preset and a gamma of their own on every printer,
    // their own defaults of Office B and Office C.
    for (const char16_t* printer : printers) {
        const bool sample = printer == printers.front();
        MakeTheirs(kAlice, printer, u"Alice", 7, sample ? nullptr : &kAlicesChoice, {"Standard;Black and white;Alice;", "7"});
        MakeTheirs(kBob, printer, u"Bob", 3, sample ? nullptr : &kBobsChoice, {"Standard;Black and white;Bob;", "3"});
    }
    EveryoneFindsTheirs("set up");

    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] { return Rename(kOfficeB, kOfficeB2) && OpenAsApplication(kOfficeB2); }));
    Renamed(kOfficeB, kOfficeB2);
    EveryoneFindsTheirs("renamed");

    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] { return Rename(kOfficeB2, kOfficeB) && OpenAsApplication(kOfficeB); }));
    Renamed(kOfficeB2, kOfficeB);
    EveryoneFindsTheirs("renamed back");

    // The driver upgraded: the spooler upgrades each of its printers; the upgrade's records are
    // newer than every user's.
    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [&] {
        ClockMovesOn();
        bool upgraded = true;
        for (const char16_t* printer : printers) upgraded = Upgrade(printer) && OpenAsApplication(printer) && upgraded;
        return upgraded;
    }));
    EveryoneFindsTheirs("upgraded");

    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [this] { return DeletePrinter(kOfficeB); }));
    Deleted(kOfficeB);
    EveryoneFindsTheirs("Office B deleted");

    // A printer added under the deleted one's name is a printer of its own: nothing of the deleted
    // one's machine-wide settings, its renames, its users' presets, settings or defaults.
    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] { return AddPrinter(kOfficeB) && OpenAsApplication(kOfficeB); }));
    EXPECT_TRUE(AsUserInNewProcess(kAdministrator, [] {
        const bool fresh = Sees(kOfficeB, kFreshView) && MachineKey(kOfficeB, u"GammaC") == u"0" &&
                           MachineKey(kOfficeB, u"DrvRenamedFrom") == u"<absent>";
        if (!fresh) std::fprintf(stderr, "Office B renamed from %s\n", Narrow(MachineKey(kOfficeB, u"DrvRenamedFrom")).c_str());
        return fresh;
    }));
    Hold(kAlice, kOfficeB, kFreshView, nullptr);
    Hold(kBob, kOfficeB, kFreshView, nullptr);
    EveryoneFindsTheirs("Office B added again");

    // What the users make of the new printer stays theirs.
    MakeTheirs(kAlice, kOfficeB, u"Alice new", 5, &kAlicesLaterChoice, {"Standard;Black and white;Alice new;", "5"});
    EveryoneFindsTheirs("Office B made theirs again");
    // Alice's registry keeps her defaults of the two printers, none of the deleted one.
    EXPECT_TRUE(AsUserInNewProcess(kAlice, [] { return DefaultsKept() == 2; }));
}

// A print server's second life: printers that swap names, a printer renamed twice before the
// administrator opens it, bob's edits of the shared settings INI and a printer installed by a
// driver that kept no name in its printer data. Every user keeps their own through it all, and
// prints after every step: each job carries the user's settings of the printer and is the user's
// alone.
class PrintServerRenames : public PrintServerLife {
protected:
    std::vector<const char16_t*> MorePrinters() const override { return {kOfficeC, kOfficeD, kOfficeE, kOfficeF}; }

    static constexpr char16_t kOfficeC[] = u"Office C";
    static constexpr char16_t kOfficeD[] = u"Office D";
    static constexpr char16_t kOfficeD2[] = u"Office D2";
    static constexpr char16_t kOfficeD3[] = u"Office D3";
    static constexpr char16_t kOfficeE[] = u"Office E";
    static constexpr char16_t kOfficeF[] = u"Office F";
    static constexpr char16_t kOfficeT[] = u"Office T";

    // Every user finds what is theirs of each printer they hold and prints on it, in a process of
    // their own (under the sanitizers every other holding, alternating from step to step).
    void EveryoneFindsAndPrints(const char* step) {
        SCOPED_TRACE(step);
        const int round = rounds_++;
        for (int index = 0; index < static_cast<int>(held_.size()); ++index) {
            if (!MakesCheckOfRound(round, index)) continue;
            const Holding& held = held_[index];
            SCOPED_TRACE(Narrow(held.user->name) + " of " + Narrow(held.printer));
            EXPECT_TRUE(AsUserInNewProcess(*held.user, [&] {
                const char16_t* printer = held.printer.c_str();
                const bool finds = Sees(printer, held.view) && HasOwnDefault(printer, held.choice);
                return PrintsTheirs(held) && finds;
            }));
        }
    }

    // The user prints a small document on the printer: the job is made, its header carries the
    // user's default of the printer (else the printer's) and the user's own settings file, and no
    // other user may open it.
    static bool PrintsTheirs(const Holding& held) {
        const char16_t* printer = held.printer.c_str();
        const Choice expected = held.choice ? *held.choice : ChoiceOf(StoredDefault(printer, 8));
        const int job = PrintDocument(printer, (held.user->name + u"'s page").c_str());
        DWORD error = 0;
        const std::string bytes = job > 0 ? ReadJob(job, &error) : std::string();
        if (bytes.empty()) {
            std::fprintf(stderr, "job %d of %s: not read, error %lu\n", job, Narrow(printer).c_str(),
                         static_cast<unsigned long>(error));
            return false;
        }
        const std::string settingsFile = print_server::HeaderValue(bytes, "TAVLSETTINGSFILE");
        const std::string ownFolder = "\"C:\\Users\\" + Narrow(held.user->name) + "\\";
        const struct {
            const char* key;
            std::string value;
        } lines[] = {
            {"COPIES", std::to_string(expected.copies)},
            {"APLPAGELAYOUT", expected.orientation == DMORIENT_LANDSCAPE ? "LANDSCAPE" : "PORTRAIT"},
            {"APLPAGESIZE", expected.paper == DMPAPER_A5 ? "A5" : expected.paper == DMPAPER_A4 ? "A4" : "<another>"},
        };
        bool carried = settingsFile.rfind(ownFolder, 0) == 0;
        if (!carried) std::fprintf(stderr, "the job's settings file: %s\n", settingsFile.c_str());
        for (const auto& line : lines) {
            const std::string value = print_server::HeaderValue(bytes, line.key);
            if (value == line.value) continue;
            std::fprintf(stderr, "the job's %s: %s, expected %s\n", line.key, value.c_str(), line.value.c_str());
            carried = false;
        }
        // Another user may not open the job.
        bool own = true;
        for (const machine::User* other : {&kAlice, &kBob, &kCarol}) {
            if (other == held.user) continue;
            ActAs(*other);
            ReadJob(job, &error);
            if (error != ERROR_ACCESS_DENIED) {
                std::fprintf(stderr, "%s opening the job: error %lu\n", Narrow(other->name).c_str(),
                             static_cast<unsigned long>(error));
                own = false;
            }
        }
        ActAs(*held.user);
        return carried && own;
    }

    // The machine-wide gamma the administrator gave the printer first named Office C.
    static bool MachineGammaOf(const char16_t* printerName) {
        const bool kept = MachineKey(printerName, u"GammaC") == u"4" && MachineKey(printerName, u"SetGamma") == u"1";
        if (!kept) std::fprintf(stderr, "%s: GammaC %s SetGamma %s\n", Narrow(printerName).c_str(),
                                Narrow(MachineKey(printerName, u"GammaC")).c_str(),
                                Narrow(MachineKey(printerName, u"SetGamma")).c_str());
        return kept;
    }
};

TEST_F(PrintServerRenames, EveryUsersSettingsFollowTheirPrinterThroughSwapsDoubleRenamesAndOthersEdits) {
    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] {
        bool opened = true;
        for (const char16_t* printer : {kOfficeC, kOfficeD, kOfficeE, kOfficeF}) {
            opened = OpenAsApplication(printer) && opened;
        }
        return opened && WriteMachineKey(kOfficeC, u"GammaC", u"4") && WriteMachineKey(kOfficeC, u"SetGamma", u"1");
    }));
    MakeTheirs(kAlice, kOfficeC, u"Alice C", 7, nullptr, {"Standard;Black and white;Alice C;", "7"});
    MakeTheirs(kBob, kOfficeC, u"Bob C", 3, nullptr, {"Standard;Black and white;Bob C;", "3"});
    MakeTheirs(kAlice, kOfficeE, u"Alice E", 5, nullptr, {"Standard;Black and white;Alice E;", "5"});
    MakeTheirs(kBob, kOfficeE, u"Bob E", 2, nullptr, {"Standard;Black and white;Bob E;", "2"});
    MakeTheirs(kAlice, kOfficeD, u"Alice D", 6, &kAlicesChoice, {"Standard;Black and white;Alice D;", "6"});
    MakeTheirs(kAlice, kOfficeF, u"Alice F", 4, nullptr, {"Standard;Black and white;Alice F;", "4"});
    // Carol's first open copies the shared settings INI into her own, with the install record bob
    // wrote there for Office E, older than the printer's, an old driver version and an old settings
    // version: an upgrade would rebuild her settings on his word.
    ASSERT_TRUE(AsUserInNewProcess(kBob, [] {
        return WriteMachineKey(kOfficeE, u"DrvInstTime", u"20000101000000") &&
               WriteMachineKey(kOfficeE, u"DrvInstVersion", u"1.00") &&
               WriteMachineKey(kOfficeE, u"TstVersion", u"100", u"us");
    }));
    MakeTheirs(kCarol, kOfficeE, u"Carol E", 1, &kCarolsChoice, {"Standard;Black and white;Carol E;", "1"});
    MakeTheirs(kCarol, kOfficeD, u"Carol D", 9, nullptr, {"Standard;Black and white;Carol D;", "9"});
    EveryoneFindsAndPrints("set up");

    // Office C and Office E swap names through a third, before anyone opens either.
    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] {
        return Rename(kOfficeC, kOfficeT) && Rename(kOfficeE, kOfficeC) && Rename(kOfficeT, kOfficeE) &&
               OpenAsApplication(kOfficeC) && OpenAsApplication(kOfficeE);
    }));
    Renamed(kOfficeC, kOfficeT);
    Renamed(kOfficeE, kOfficeC);
    Renamed(kOfficeT, kOfficeE);
    EXPECT_TRUE(AsUserInNewProcess(kAdministrator, [] { return MachineGammaOf(kOfficeE); }));
    EveryoneFindsAndPrints("swapped");

    // Office D renamed, changed by alice under its second name, renamed again; then opened.
    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] { return Rename(kOfficeD, kOfficeD2); }));
    Renamed(kOfficeD, kOfficeD2);
    MakeTheirs(kAlice, kOfficeD2, u"Alice D2", 8, &kAlicesChoice, {"Standard;Black and white;Alice D;Alice D2;", "8"});
    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] { return Rename(kOfficeD2, kOfficeD3) && OpenAsApplication(kOfficeD3); }));
    Renamed(kOfficeD2, kOfficeD3);
    EveryoneFindsAndPrints("renamed twice");

    // Bob, who may write the shared settings INI, marks every printer's section there as another
    // printer's.
    ASSERT_TRUE(AsUserInNewProcess(kBob, [] {
        bool written = true;
        for (const char16_t* printer : {kOfficeC, kOfficeD3, kOfficeE, kOfficeF}) {
            written = WriteMachineKey(printer, u"DrvInstMark", u"9:20300101000000:bob") && written;
        }
        return written;
    }));
    EveryoneFindsAndPrints("bob's marks");

    // Bob writes install records into the shared settings INI, newer than every user's: as if the
    // administrator had installed every printer again since.
    ASSERT_TRUE(AsUserInNewProcess(kBob, [] {
        bool written = true;
        for (const char16_t* printer : {kOfficeC, kOfficeD3, kOfficeE, kOfficeF}) {
            for (const char16_t* key : {u"DrvInstTime", u"DrvFirstInstTime"}) {
                written = WriteMachineKey(printer, key, u"20991231235959") && written;
            }
            written = WriteMachineKey(printer, u"DrvInstType", u"1") && written;
        }
        return written;
    }));
    EveryoneFindsAndPrints("bob's install records");

    // Bob writes rename values into the shared settings INI: every printer renamed from Office D2,
    // whose section alice kept after the printer moved on to Office D3.
    ASSERT_TRUE(AsUserInNewProcess(kBob, [] {
        bool written = true;
        for (const char16_t* printer : {kOfficeC, kOfficeD3, kOfficeE, kOfficeF}) {
            written = WriteMachineKey(printer, u"DrvRenamedFrom", kOfficeD2) &&
                      WriteMachineKey(printer, u"DrvRenameMark", u"9:Office D2") && written;
        }
        return written;
    }));
    EveryoneFindsAndPrints("bob's rename values");

    // Office F as a driver that kept no name in printer data left it, upgraded: the spooler asks
    // the new driver for its default device mode.
    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] {
        return WriteMachineKey(kOfficeF, u"GammaC", u"4") && WriteMachineKey(kOfficeF, u"DrvInstMark", nullptr) &&
               ForgetDriverValues(kOfficeF);
    }));
    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [this] { return AskDriverDefault(kOfficeF) && Upgrade(kOfficeF); }));
    EXPECT_TRUE(AsUserInNewProcess(kAdministrator, [] { return MachineKey(kOfficeF, u"GammaC") == u"4"; }));
    EveryoneFindsAndPrints("upgraded from a driver that kept no name");
    EXPECT_TRUE(AsUserInNewProcess(kAdministrator, [] { return MachineGammaOf(kOfficeE); }));

    // The driver upgraded later, carol's settings of Office D3 last rebuilt by an older driver;
    // after the upgrade bob writes a newer settings version into the shared settings INI.
    ASSERT_TRUE(AsUserInNewProcess(kCarol, [] { return WriteOwnKey(kOfficeD3, u"DrvInstVersion", u"2.20"); }));
    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [this] {
        ClockMovesOn();
        bool upgraded = true;
        for (const char16_t* printer : {kOfficeC, kOfficeD3, kOfficeE, kOfficeF}) {
            upgraded = Upgrade(printer) && upgraded;
        }
        return upgraded;
    }));
    ASSERT_TRUE(AsUserInNewProcess(kBob, [] { return WriteMachineKey(kOfficeC, u"TstVersion", u"999", u"us"); }));
    EveryoneFindsAndPrints("upgraded after bob's settings version");
}

}  // namespace
}  // namespace tavl::test
