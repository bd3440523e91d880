// Each user's own default device mode of a printer, as the spooler keeps it: chosen in Printing
// Preferences as the printers folder opens it, found again in a new process by that user alone,
// by applications that ask for a device mode without giving one and by printer device contexts,
// and kept through a rename and through the conversion of a device mode an older driver wrote. On a
// print server a user's default of any version is converted for her alone: the printer's install
// and the other users' settings stay as they were.
#include <cstring>

#include "platform/machine/machine_control.h"
#include "print_server_fixture.h"

namespace tavl::test {
namespace {

using print_server::Carries;
using print_server::Narrow;
using print_server::UserView;
using print_server::kAlicesChoice;
using print_server::kBobsChoice;

constexpr char16_t kRenamed[] = u"Office Renamed";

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

// A print server: each user has settings of their own, and the printer's install is the machine's.
class UserDefaultOnPrintServer : public PrintServerUsers {
protected:
    static constexpr char16_t kSnapshot[] = u"C:\\WINDOWS\\temp\\install_before.ini";
    static constexpr const char16_t* kDataValues[] = {u"DrvInstTime", u"DrvInstType", u"DrvInstVersion", u"DrvInstMark",
                                                      u"TAVLPrinterName"};

    static std::u16string MachineIniPath() {
        HANDLE printer = nullptr;
        if (!OpenPrinterW(Name(), &printer, nullptr)) return {};
        WCHAR ini[kPathChars] = {};
        BuildSettingsIniPath(ini, kPathChars, 0, printer);
        ClosePrinter(printer);
        return ini;
    }
    static std::u16string Section(const std::u16string& ini, const char16_t* section) {
        std::vector<WCHAR> text(1 << 16);
        const DWORD length = GetPrivateProfileSectionW(section, text.data(), static_cast<DWORD>(text.size()), ini.c_str());
        return std::u16string(text.data(), length);
    }
    // The printer's install as its data and the machine settings INI keep it, kept aside.
    static bool KeepInstall() {
        const std::u16string ini = MachineIniPath();
        if (ini.empty() || !CopyFileW(ini.c_str(), kSnapshot, FALSE)) return false;
        for (const char16_t* value : kDataValues) {
            if (!WritePrivateProfileStringW(u"printer data", value, PrinterData(Name(), value).c_str(), kSnapshot)) {
                return false;
            }
        }
        return true;
    }
    // The printer's install is as it was kept: its data and its section of the machine settings INI.
    static bool InstallAsKept() {
        bool same = Section(MachineIniPath(), Name()) == Section(kSnapshot, Name());
        if (!same) std::fprintf(stderr, "the printer's machine section changed\n");
        for (const char16_t* value : kDataValues) {
            const std::u16string now = PrinterData(Name(), value);
            const std::u16string kept = print_server::Key(kSnapshot, u"printer data", value);
            if (now != kept) {
                std::fprintf(stderr, "%s: %s, was %s\n", Narrow(value).c_str(), Narrow(now).c_str(), Narrow(kept).c_str());
                same = false;
            }
        }
        return same;
    }
};

// A private part as an older or another driver wrote it: its device-mode version (at private +137),
// or all its bytes zero.
struct StoredPrivatePart {
    const char* what;
    bool zeroed;
    uint32_t version;
};

TEST_F(UserDefaultOnPrintServer, AUsersDefaultOfAnyVersionStartsNoInstallOfThePrinter) {
    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] {
        return OpenAsApplication(Name()) && WriteMachineKey(Name(), u"GammaC", u"4") &&
               WriteMachineKey(Name(), u"SetGamma", u"1");
    }));
    ASSERT_TRUE(AsUserInNewProcess(kBob, [] { return OpenAsApplication(Name()) && AddPresetAndGamma(Name(), u"Bob", 7); }));
    const UserView bobs{"Standard;Black and white;Bob;", "7"};
    // Years later: an install made from now on carries another time.
    SYSTEMTIME later{};
    later.wYear = 2041;
    later.wMonth = 1;
    later.wDay = 1;
    machine::SetLocalTime(later);
    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] {
        return KeepInstall() && PrinterData(Name(), u"DrvInstTime").size() == 14 && MachineKey(Name(), u"GammaC") == u"4";
    }));

    const StoredPrivatePart parts[] = {{"version 200", false, 200}, {"all zero", true, 0}, {"version 310", false, 310}};
    for (const StoredPrivatePart& part : parts) {
        SCOPED_TRACE(part.what);
        // Alice stores her own default as another driver version wrote it, then an application of
        // hers asks for a device mode without giving one.
        EXPECT_TRUE(AsUserInNewProcess(kAlice, [&] {
            HANDLE printer = nullptr;
            if (!Choose(Name(), kAlicesChoice) || !OpenPrinterW(Name(), &printer, nullptr)) return false;
            std::vector<BYTE> stored = StoredDefault(printer, 9);
            bool set = stored.size() == GetFullDevModeSize();
            if (set) {
                auto* dm = reinterpret_cast<DEVMODEW*>(stored.data());
                dm->dmDriverVersion = static_cast<WORD>(dm->dmDriverVersion - 0x100);
                BYTE* privatePart = stored.data() + dm->dmSize;
                if (part.zeroed) {
                    std::memset(privatePart, 0, dm->dmDriverExtra);
                } else {
                    std::memcpy(privatePart + 137, &part.version, sizeof part.version);
                }
                PRINTER_INFO_9W info{dm};
                set = SetPrinterW(printer, 9, reinterpret_cast<BYTE*>(&info), 0);
            }
            ClosePrinter(printer);
            // Her default is still hers, converted for her.
            return set && Carries("application", ApplicationDevMode(Name()), kAlicesChoice);
        }));
        EXPECT_TRUE(AsUserInNewProcess(kAdministrator, [] { return InstallAsKept(); }));
        EXPECT_TRUE(AsUserInNewProcess(kBob, [&] { return Sees(Name(), bobs); }));
    }
}

}  // namespace
}  // namespace tavl::test
