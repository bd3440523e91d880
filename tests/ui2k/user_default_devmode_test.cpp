// Each user's own default device mode of a printer, as the spooler keeps it: chosen in Printing
// Preferences as the printers folder opens it, found again in a new process by that user alone,
// by applications that ask for a device mode without giving one and by printer device contexts,
// and kept through a rename and through the conversion of a device mode an older driver wrote.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/devmode/devmode_layout.h"
#include "platform/dialogs/prsht.h"
#include "platform/gdi/wingdi_printing.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "sample_printer_fixture.h"
#include "support/child_processes.h"
#include "support/emulated_users.h"

namespace tavl::test {
namespace {

constexpr int kPaperTab = 1;           // the document sheet's "Paper" page
constexpr int kPaperSizeCombo = 2041;  // its paper-size combo
constexpr int kPortraitRadio = 2042;
constexpr int kLandscapeRadio = 2043;
constexpr int kCopiesEdit = 2064;
constexpr char16_t kRenamed[] = u"Office Renamed";

// The choices of one user's Printing Preferences.
struct Choice {
    short copies;
    short orientation;
    short paper;
    const char16_t* paperName;
};
const Choice kAlicesChoice{3, DMORIENT_LANDSCAPE, DMPAPER_A5, u"A5"};
const Choice kBobsChoice{2, DMORIENT_PORTRAIT, DMPAPER_A4, u"A4"};

std::u16string Decimal(int number) {
    const std::string text = std::to_string(number);
    return std::u16string(text.begin(), text.end());
}

bool Carries(const char* what, const std::vector<BYTE>& devMode, const Choice& choice) {
    if (devMode.size() < sizeof(DEVMODEW)) {
        std::fprintf(stderr, "%s: no device mode\n", what);
        return false;
    }
    const auto* dm = reinterpret_cast<const DEVMODEW*>(devMode.data());
    if (dm->dmCopies == choice.copies && dm->dmOrientation == choice.orientation && dm->dmPaperSize == choice.paper) {
        return true;
    }
    std::fprintf(stderr, "%s: copies %d orientation %d paper %d, expected %d %d %d\n", what, dm->dmCopies,
                 dm->dmOrientation, dm->dmPaperSize, choice.copies, choice.orientation, choice.paper);
    return false;
}

class UserDefaultDevMode : public SamplePrinter {
protected:
    void SetUp() override {
        SamplePrinter::SetUp();
        ASSERT_TRUE(CreateProfiles({kAlice, kBob}));
    }
    void TearDown() override {
        machine::ClearDialogActions();
        SamplePrinter::TearDown();
    }

    static bool AsUserInNewProcess(const machine::User& user, const std::function<bool()>& body) {
        return RunInChildProcess([&] {
            ActAs(user);
            return body();
        });
    }

    // The device mode of PRINTER_INFO_8 or _9; empty when null.
    static std::vector<BYTE> StoredDefault(HANDLE printer, DWORD level) {
        DWORD needed = 0;
        GetPrinterW(printer, level, nullptr, 0, &needed);
        std::vector<BYTE> buffer(needed);
        if (needed == 0 || !GetPrinterW(printer, level, buffer.data(), needed, &needed)) return {};
        const DEVMODEW* devMode = reinterpret_cast<const PRINTER_INFO_9W*>(buffer.data())->pDevMode;
        if (!devMode) return {};
        const BYTE* bytes = reinterpret_cast<const BYTE*>(devMode);
        return {bytes, bytes + devMode->dmSize + devMode->dmDriverExtra};
    }

    // Printing Preferences as the printers folder opens it for the user: the user's own default
    // (else the printer's) into the document sheet, the user's actions, and what the user OKs kept
    // as the user's own default. The sheet's answer.
    static LONG PrintingPreferences(const char16_t* printerName, const std::function<void(HWND sheet)>& user) {
        HANDLE printer = nullptr;
        if (!OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, nullptr)) return -1;
        std::vector<BYTE> current = StoredDefault(printer, 9);
        if (current.empty()) current = StoredDefault(printer, 8);
        std::vector<BYTE> chosen(GetFullDevModeSize(), 0);
        machine::ScriptDialogActions({[&](HWND sheet) { user(sheet); }});
        const LONG answer = DocumentPropertiesW(
            nullptr, printer, const_cast<LPWSTR>(printerName), reinterpret_cast<DEVMODEW*>(chosen.data()),
            current.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(current.data()),
            DM_IN_PROMPT | DM_OUT_BUFFER | (current.empty() ? 0 : DM_IN_BUFFER));
        machine::ClearDialogActions();
        if (answer == IDOK) {
            PRINTER_INFO_9W info{reinterpret_cast<DEVMODEW*>(chosen.data())};
            if (!SetPrinterW(printer, 9, reinterpret_cast<BYTE*>(&info), 0)) {
                ClosePrinter(printer);
                return -1;
            }
        }
        ClosePrinter(printer);
        return answer;
    }

    static HWND PaperPage(HWND sheet) {
        EXPECT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), kPaperTab));
        machine::PumpMessages();
        return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    }

    // The user's clicks and typing on the Paper page for the choice, then OK.
    static bool Choose(const char16_t* printerName, const Choice& choice) {
        bool paperFound = false;
        const LONG answer = PrintingPreferences(printerName, [&](HWND sheet) {
            HWND paper = PaperPage(sheet);
            HWND sizes = GetDlgItem(paper, kPaperSizeCombo);
            const LRESULT rows = SendMessageW(sizes, CB_GETCOUNT, 0, 0);
            for (LRESULT row = 0; row < rows && !paperFound; ++row) {
                WCHAR text[128] = {};
                SendMessageW(sizes, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
                if (std::u16string(text).rfind(choice.paperName, 0) == 0) {
                    paperFound = machine::ChooseListItem(sizes, static_cast<int>(row));
                }
            }
            machine::PumpMessages();
            SendMessageW(GetDlgItem(paper, choice.orientation == DMORIENT_LANDSCAPE ? kLandscapeRadio : kPortraitRadio),
                         BM_CLICK, 0, 0);
            HWND copies = GetDlgItem(paper, kCopiesEdit);
            machine::FocusControl(copies);
            SendMessageW(copies, EM_SETSEL, 0, -1);
            for (char16_t c : Decimal(choice.copies)) SendMessageW(copies, WM_CHAR, c, 0);
            SetFocus(GetDlgItem(paper, kLandscapeRadio));
            machine::PumpMessages();
            SendMessageW(GetDlgItem(sheet, IDOK), BM_CLICK, 0, 0);
        });
        if (!paperFound) std::fprintf(stderr, "no %s row\n", choice.paperName == kAlicesChoice.paperName ? "A5" : "A4");
        return answer == IDOK && paperFound;
    }

    // What Printing Preferences shows the user on its Paper page, cancelled.
    static bool PreferencesShow(const char16_t* printerName, const Choice& choice) {
        std::u16string copies;
        LRESULT landscape = -1;
        const LONG answer = PrintingPreferences(printerName, [&](HWND sheet) {
            HWND paper = PaperPage(sheet);
            WCHAR shown[16] = {};
            GetWindowTextW(GetDlgItem(paper, kCopiesEdit), shown, 16);
            copies = shown;
            landscape = SendMessageW(GetDlgItem(paper, kLandscapeRadio), BM_GETCHECK, 0, 0);
            SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
        });
        const bool shown = copies == Decimal(choice.copies) &&
                           (landscape == BST_CHECKED) == (choice.orientation == DMORIENT_LANDSCAPE);
        if (!shown) {
            std::fprintf(stderr, "the sheet shows %s copies, landscape %d\n", std::string(copies.begin(), copies.end()).c_str(),
                         static_cast<int>(landscape));
        }
        return answer == IDCANCEL && shown;
    }

    // An application's device mode of the printer, asked for without giving one.
    static std::vector<BYTE> ApplicationDevMode(const char16_t* printerName) {
        HANDLE printer = nullptr;
        if (!OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, nullptr)) return {};
        std::vector<BYTE> devMode(GetFullDevModeSize(), 0);
        const LONG answer = DocumentPropertiesW(nullptr, printer, const_cast<LPWSTR>(printerName),
                                                reinterpret_cast<DEVMODEW*>(devMode.data()), nullptr, DM_OUT_BUFFER);
        ClosePrinter(printer);
        return answer == IDOK ? devMode : std::vector<BYTE>{};
    }

    // A printer device context made without a device mode is landscape when its page is wider.
    static bool DeviceContextIsLandscape(const char16_t* printerName, bool* landscape) {
        HDC dc = CreateDCW(u"WINSPOOL", printerName, nullptr, nullptr);
        if (!dc) return false;
        *landscape = GetDeviceCaps(dc, PHYSICALWIDTH) > GetDeviceCaps(dc, PHYSICALHEIGHT);
        DeleteDC(dc);
        return true;
    }

    // Everything the user finds of their default in a process of their own.
    static bool UserFinds(const char16_t* printerName, const Choice& choice) {
        HANDLE printer = nullptr;
        if (!OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, nullptr)) return false;
        const std::vector<BYTE> stored = StoredDefault(printer, 9);
        ClosePrinter(printer);
        bool landscape = false;
        const bool made = DeviceContextIsLandscape(printerName, &landscape);
        if (!made || landscape != (choice.orientation == DMORIENT_LANDSCAPE)) {
            std::fprintf(stderr, "device context made %d landscape %d\n", made, landscape);
        }
        return Carries("level 9", stored, choice) && Carries("application", ApplicationDevMode(printerName), choice) &&
               PreferencesShow(printerName, choice) && made && landscape == (choice.orientation == DMORIENT_LANDSCAPE);
    }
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
    ASSERT_TRUE(AsUserInNewProcess(kAdministrator, [] {
        HANDLE printer = nullptr;
        PRINTER_DEFAULTSW administer{nullptr, nullptr, PRINTER_ALL_ACCESS};
        OpenPrinterW(Name(), &printer, &administer);
        DWORD needed = 0;
        GetPrinterW(printer, 2, nullptr, 0, &needed);
        std::vector<BYTE> buffer(needed);
        bool renamed = printer && GetPrinterW(printer, 2, buffer.data(), needed, &needed);
        if (renamed) {
            auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buffer.data());
            info->pPrinterName = const_cast<LPWSTR>(kRenamed);
            info->pDevMode = nullptr;
            renamed = SetPrinterW(printer, 2, buffer.data(), 0);
        }
        if (printer) ClosePrinter(printer);
        return renamed;
    }));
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
