// A print server's life replayed through the calls its callers make: three printers of the model,
// two standard users with presets, settings and default device modes of their own; the
// administrator renames a printer, renames it back, upgrades the driver, deletes the printer and
// adds one under its name again. After every step each user finds what is theirs in a process of
// their own, and the printer added again starts from its own settings.
#include <string>
#include <vector>

#include "print_server_fixture.h"

namespace tavl::test {
namespace {

using print_server::Carries;
using print_server::Choice;
using print_server::Narrow;
using print_server::UserView;

constexpr char16_t kOfficeB[] = u"Office B";
constexpr char16_t kOfficeB2[] = u"Office B2";
constexpr char16_t kOfficeC[] = u"Office C";

const UserView kFreshView{"Standard;Black and white;", "0"};
const Choice kAlicesChoice{3, DMORIENT_LANDSCAPE, DMPAPER_A5, u"A5"};
const Choice kBobsChoice{2, DMORIENT_PORTRAIT, DMPAPER_A4, u"A4"};
const Choice kAlicesLaterChoice{4, DMORIENT_PORTRAIT, DMPAPER_A4, u"A4"};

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

    // Every user finds all they hold, each printer in a process of its own.
    void EveryoneFindsTheirs(const char* step) {
        SCOPED_TRACE(step);
        for (const Holding& held : held_) {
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
        SYSTEMTIME later{};
        later.wYear = 2040;
        later.wMonth = 1;
        later.wDay = 1;
        machine::SetLocalTime(later);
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

}  // namespace
}  // namespace tavl::test
