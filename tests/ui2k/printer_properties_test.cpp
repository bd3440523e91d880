// The printer's own sheets as a user opens them through the spooler: PrinterProperties (the
// printer's Properties in the printers folder) shows the device sheets, and what an administrator
// changes there is stored for the printer while a standard user's change is refused;
// AdvancedDocumentPropertiesW shows the document sheets for an application's device mode.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/devmode_merge.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "platform/dialogs/prsht.h"
#include "platform/spooler/winspool.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "support/child_processes.h"
#include "support/emulated_users.h"
#include "ui2k/sheet_user_fixture.h"

namespace tavl {
namespace {

constexpr int kTray1PaperCombo = 2130;          // the device sheet's tray-1 paper combo, on "Options"
constexpr uint16_t kTray1PaperSetting = 10175;  // tdmTray1Paper, a printer-level setting
constexpr int kPaperTab = 1;                    // the document sheet's "Paper" page
constexpr int kPaperSizeCombo = 2041;           // its paper-size combo

class PrinterPropertiesTest : public test::SheetUser {
protected:
    // The tray-1 paper a new context of the printer loads.
    LONG_PTR StoredTray1Paper() {
        FlushContextCache(1);
        PrinterContext* context = OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets);
        if (!context) return -1;
        const LONG_PTR value = ReadItemOptionValue(context, FindSettingItem(context, kTray1PaperSetting));
        ClosePrinterContext(context);
        return value;
    }
    // The user's part: picks another row of the combo on the sheet's current page, when the page
    // lets her, and presses OK; *chosen is the option value picked (-1 when none could be).
    static machine::DialogAction ChooseAnotherAndOk(int comboId, int tab, LONG_PTR* chosen) {
        return [=](HWND sheet) {
            *chosen = -1;
            HWND page = tab < 0 ? CurrentPage(sheet) : ShowTab(sheet, tab);
            HWND combo = GetDlgItem(page, comboId);
            const LRESULT rows = combo ? SendMessageW(combo, CB_GETCOUNT, 0, 0) : 0;
            const LRESULT shown = combo ? SendMessageW(combo, CB_GETCURSEL, 0, 0) : 0;
            for (int row = 0; row < rows; ++row) {
                if (row == shown || !machine::ChooseListItem(combo, row)) continue;
                *chosen = SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(row), 0);
                break;
            }
            SendMessageW(GetDlgItem(sheet, IDOK), BM_CLICK, 0, 0);
        };
    }
};

// The administrator opens the printer's Properties on a handle of her own, as the printers folder
// does, picks another paper for tray 1 and presses OK: the printer keeps it.
TEST_F(PrinterPropertiesTest, TheAdministratorsChangeInTheDeviceSheetIsStoredForThePrinter) {
    const LONG_PTR before = StoredTray1Paper();
    ASSERT_NE(before, -1);
    LONG_PTR chosen = -1;
    bool shown = false;
    machine::ScriptDialogActions({[&](HWND sheet) {
        shown = true;
        ChooseAnotherAndOk(kTray1PaperCombo, -1, &chosen)(sheet);
    }});
    HANDLE folder = nullptr;
    ASSERT_TRUE(OpenPrinterW(Name(), &folder, nullptr));
    EXPECT_TRUE(PrinterProperties(nullptr, folder));
    ClosePrinter(folder);
    EXPECT_TRUE(shown);
    ASSERT_NE(chosen, -1);
    EXPECT_NE(chosen, before);
    EXPECT_EQ(StoredTray1Paper(), chosen);
}

// A standard user opens the same Properties and does the same: the sheets open, but the printer's
// settings stay as they were, for her as for everyone.
TEST_F(PrinterPropertiesTest, AStandardUsersChangeInTheDeviceSheetIsNotStored) {
    ASSERT_TRUE(test::CreateProfiles({test::kAlice}));
    const LONG_PTR before = StoredTray1Paper();
    ASSERT_NE(before, -1);
    EXPECT_TRUE(test::RunInChildProcess([&] {
        test::ActAs(test::kAlice);
        FlushContextCache(1);
        LONG_PTR chosen = -1;
        bool shown = false;
        machine::ScriptDialogActions({[&](HWND sheet) {
            shown = true;
            ChooseAnotherAndOk(kTray1PaperCombo, -1, &chosen)(sheet);
        }});
        HANDLE printer = nullptr;
        if (!OpenPrinterW(Name(), &printer, nullptr)) return false;
        const BOOL answer = PrinterProperties(nullptr, printer);
        ClosePrinter(printer);
        return answer && shown;
    }));
    test::ActAs(test::kAdministrator);
    EXPECT_EQ(StoredTray1Paper(), before);
}

// PrinterProperties on a handle that names no printer opens nothing.
TEST_F(PrinterPropertiesTest, AHandleThatNamesNoPrinterIsRefused) {
    HANDLE server = nullptr;
    ASSERT_TRUE(OpenPrinterW(nullptr, &server, nullptr));
    SetLastError(0);
    EXPECT_FALSE(PrinterProperties(nullptr, server));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    ClosePrinter(server);
}

// An application asks for the advanced document settings: the size of the driver's device mode
// without an output; the user's paper chosen on "Paper" and OK answer 1 with the output holding it
// and naming the printer; Cancel answers 0.
TEST_F(PrinterPropertiesTest, AdvancedDocumentPropertiesGivesTheUsersChoiceOnOk) {
    EXPECT_EQ(AdvancedDocumentPropertiesW(nullptr, printer_, Name(), nullptr, nullptr),
              static_cast<LONG>(GetFullDevModeSize()));
    std::vector<BYTE> output(GetFullDevModeSize(), 0);
    auto* devMode = reinterpret_cast<DEVMODEW*>(output.data());
    LONG_PTR chosen = -1;
    machine::ScriptDialogActions({ChooseAnotherAndOk(kPaperSizeCombo, kPaperTab, &chosen)});
    EXPECT_EQ(AdvancedDocumentPropertiesW(nullptr, printer_, Name(), devMode, nullptr), 1);
    ASSERT_NE(chosen, -1);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(devMode->dmDeviceName)), std::u16string(Name()));
    FlushContextCache(1);
    PrinterContext* context = OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets);
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(MergeInputDevMode(context, reinterpret_cast<const DriverDevMode*>(devMode), kMergeInBuffer), 1);
    EXPECT_EQ(ReadItemOptionValue(context, FindSettingItem(context, kSettingPaperSize)), chosen);
    ClosePrinterContext(context);

    machine::ScriptDialogActions({[](HWND sheet) { SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0); }});
    EXPECT_EQ(AdvancedDocumentPropertiesW(nullptr, printer_, Name(), devMode, nullptr), 0);
}

}  // namespace
}  // namespace tavl
