// Each user's own default device mode of a printer, as the spooler keeps it: chosen in Printing
// Preferences as the printers folder opens it, found again in a new process by that user alone,
// by applications that ask for a device mode without giving one and by printer device contexts,
// and kept through a rename and through the conversion of a device mode an older driver wrote.
#include "print_server_fixture.h"

namespace tavl::test {
namespace {

using print_server::Carries;

constexpr char16_t kRenamed[] = u"Office Renamed";
const print_server::Choice kAlicesChoice{3, DMORIENT_LANDSCAPE, DMPAPER_A5, u"A5"};
const print_server::Choice kBobsChoice{2, DMORIENT_PORTRAIT, DMPAPER_A4, u"A4"};

// A workstation: each user's default device mode is the spooler's, whatever the settings mode.
class UserDefaultDevMode : public PrintServerUsers {
protected:
    bool PrintServer() const override { return false; }
};

TEST_F(UserDefaultDevMode, EachUserFindsTheirOwnChoiceInEveryLaterProcess) {
    ASSERT_TRUE(AsUserInNewProcess(kAlice, [] { return Choose(Name(), kAlicesChoice); }));
    ASSERT_TRUE(AsUserInNewProcess(kBob, [] { return Choose(Name(), kBobsChoice); }));
    EXPECT_TRUE(AsUserInNewProcess(kAlice, [] { return UserFinds(Name(), kAlicesChoice); }));
    EXPECT_TRUE(AsUserInNewProcess(kBob, [] { return UserFinds(Name(), kBobsChoice); }));
    // The printer's global default is not a user's choice.
    EXPECT_TRUE(AsUserInNewProcess(kAlice, [] {
        HANDLE printer = nullptr;
        if (!OpenPrinterW(Name(), &printer, nullptr)) return false;
        const std::vector<BYTE> global = StoredDefault(printer, 8);
        ClosePrinter(printer);
        return global.size() >= sizeof(DEVMODEW) && reinterpret_cast<const DEVMODEW*>(global.data())->dmCopies == 1;
    }));

    // A rename keeps each user's default.
    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] { return Rename(Name(), kRenamed); }));
    EXPECT_TRUE(AsUserInNewProcess(kAlice, [] { return Carries("renamed", ApplicationDevMode(kRenamed), kAlicesChoice); }));
    EXPECT_TRUE(AsUserInNewProcess(kBob, [] { return Carries("renamed", ApplicationDevMode(kRenamed), kBobsChoice); }));
}

TEST_F(UserDefaultDevMode, ADefaultAnOlderDriverWroteIsConvertedAndKept) {
    ASSERT_TRUE(AsUserInNewProcess(kAlice, [] { return Choose(Name(), kAlicesChoice); }));
    // Alice's default as an older driver version wrote it, before an upgrade.
    ASSERT_TRUE(AsUserInNewProcess(kAlice, [] {
        HANDLE printer = nullptr;
        if (!OpenPrinterW(Name(), &printer, nullptr)) return false;
        std::vector<BYTE> stored = StoredDefault(printer, 9);
        bool set = stored.size() >= sizeof(DEVMODEW);
        if (set) {
            auto* dm = reinterpret_cast<DEVMODEW*>(stored.data());
            dm->dmDriverVersion = static_cast<WORD>(dm->dmDriverVersion - 0x100);
            PRINTER_INFO_9W info{dm};
            set = SetPrinterW(printer, 9, reinterpret_cast<BYTE*>(&info), 0);
        }
        ClosePrinter(printer);
        return set;
    }));
    EXPECT_TRUE(AsUserInNewProcess(kAlice, [] {
        const std::vector<BYTE> own = ApplicationDevMode(Name());
        HANDLE printer = nullptr;
        if (!OpenPrinterW(Name(), &printer, nullptr)) return false;
        const std::vector<BYTE> stored = StoredDefault(printer, 9);
        const std::vector<BYTE> global = StoredDefault(printer, 8);
        ClosePrinter(printer);
        const auto version = [](const std::vector<BYTE>& dm) {
            return dm.size() >= sizeof(DEVMODEW) ? reinterpret_cast<const DEVMODEW*>(dm.data())->dmDriverVersion : 0;
        };
        if (version(stored) != version(global) || version(own) != version(global)) {
            std::fprintf(stderr, "versions: kept %x, application's %x, driver's %x\n", version(stored), version(own),
                         version(global));
            return false;
        }
        return Carries("converted", own, kAlicesChoice) && Carries("kept", stored, kAlicesChoice);
    }));
}

}  // namespace
}  // namespace tavl::test
