// Saving the settings as a new preset from the document sheet, as a user does: the sheet's extra
// "save as preset" button opens the save dialog, the user names the preset and presses OK, and the
// preset list holds the new entry afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_layout.h"
#include "common/feature_modules/feature_module.h"
#include "common/feature_modules/feature_module_table.h"
#include "common/preset_install/item_dialog_runner.h"
#include "common/settings/change_flags.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/settings_files/preset_list.h"
#include "machine_setup.h"
#include "printer_initialize.h"
#include "platform/base/win32.h"
#include "platform/dialogs/compstui.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/message_box_control.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "support/test_machine.h"
#include "ui2k/pages/page_messages.h"
#include "ui2k/presets/preset_entries.h"
#include "ui2k/presets/preset_module.h"
#include "ui2k/presets/preset_module_table.h"
#include "ui2k/sheets/property_sheets.h"
#include "ui2k/subdialogs/item_dialog.h"
#include "ui2k/feature_module_fixture.h"

namespace tavl {
namespace {

using test::kPresetModuleTable;

// The change flag, the top bit of the 32, that the test raises on the sheet's context before it
// switches tabs; the extra button is looked up only after that.
constexpr uint32_t kAddSaveButton = 0x80000000u;

// The sheet call further down blocks until the sheet closes, so the user's part is scripted
// beforehand: the first action gets the sheet, the second the save dialog that the sheet's command
// opens. What the actions learn comes back through the captured locals before and dialogShown. An
// ASSERT inside an action leaves only that lambda, and the test body still runs on.
TEST(PresetSave, SaveButtonOfTheSheetAddsTheNamedPreset) {
    test::TestMachine machine;
    std::string report;
    ASSERT_TRUE(setup::InstallSamplePrinter(report)) << report;
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer, nullptr));
    // Initialised by its driver, as the spooler does once it added the printer.
    ASSERT_TRUE(setup::InitializePrinter(setup::kSamplePrinterName, report)) << report;
    InstallFeatureModuleTable(&kPresetModuleTable);
    ui::InstallItemDialogs();
    std::vector<BYTE> output(GetDevModeBufferSize(), 0);
    // No input device mode is given, so the mode has no DM_IN_BUFFER. The header points into
    // output, which therefore has to outlive the sheet call.
    DOCUMENTPROPERTYHEADER document{sizeof(DOCUMENTPROPERTYHEADER), 0, printer, const_cast<LPWSTR>(setup::kSamplePrinterName),
                                    nullptr, reinterpret_cast<DEVMODEW*>(output.data()), 0, DM_OUT_BUFFER | DM_USER_DEFAULT};
    // Stays -1 until the sheet's action has read the count.
    int before = -1;
    bool dialogShown = false;
    machine::ScriptDialogActions({
        [&](HWND sheet) {
            HWND page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
            // The page keeps its context in DWLP_USER; the test only borrows the pointer and does
            // not close it.
            auto* context = reinterpret_cast<PrinterContext*>(GetWindowLongPtrW(page, DWLP_USER));
            ASSERT_NE(context, nullptr);
            // Read before the save command, as the baseline for the check at the end.
            before = GetPresetCount(context);
            RaiseChangeFlags(context, kAddSaveButton);
            machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), 1);
            machine::PumpMessages();
            HWND save = GetDlgItem(sheet, ui::kSavePresetAsCommand);
            ASSERT_NE(save, nullptr) << "the extra button";
            // The sheet hands its button's command to the current page.
            HWND current = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
            SendMessageW(current, WM_COMMAND, MAKEWPARAM(ui::kSavePresetAsCommand, BN_CLICKED), reinterpret_cast<LPARAM>(save));
            machine::PumpMessages();
            // The sheet is cancelled, not confirmed, so the new entry has to come from the save
            // dialog's OK alone. The window is checked first because it may already be gone after
            // the command.
            if (IsWindow(sheet)) SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
        },
        [&](HWND dialog) {
            dialogShown = true;
            auto* context = reinterpret_cast<PrinterContext*>(GetWindowLongPtrW(dialog, DWLP_USER));
            ASSERT_NE(context, nullptr);
            HWND edit = GetDlgItem(dialog, 2193);
            ASSERT_NE(edit, nullptr);
            SetWindowTextW(edit, u"Evening");
            // The text is set by code, so the notifications of typing and then leaving the field
            // are sent explicitly, in that order and before OK.
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(2193, EN_CHANGE), reinterpret_cast<LPARAM>(edit));
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(2193, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit));
            SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        },
    });
    DWORD result = 0;
    // CPSUI_OK says that the call itself worked; the sheet's own answer goes to result, which is
    // not checked.
    EXPECT_EQ(ui::CallCommonPropertySheetUI(nullptr, ui::RunDocumentPropertySheets, reinterpret_cast<LPARAM>(&document),
                                            &result),
              CPSUI_OK);
    EXPECT_TRUE(dialogShown);
    machine::ClearDialogActions();
    machine::DestroyThreadWindows();
    // Flushed before the reopen, so that the list is checked as it was stored and not in a context
    // left over from the sheet.
    FlushContextCache(1);

    PrinterContext* context = OpenPrinterContext(printer, printer, nullptr, kAccessPropertySheets);
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(GetPresetCount(context), before + 1);
    WCHAR name[kPresetValueChars];
    // Entries count from 0, so the old count is the index of the appended one: with 3 presets
    // before, the count becomes 4 and the new name stands at index 3.
    ReadPresetListEntry(context, before, PresetPart::Name, name);
    EXPECT_EQ(std::u16string(name), u"Evening");
    ClosePrinterContext(context);
    FlushContextCache(1);
    InstallItemDialogRunner(nullptr);
    // Takes back the table installed at the start, so that later tests of the process do not run
    // with it.
    InstallFeatureModuleTable(nullptr);
    ClosePrinter(printer);
}

}  // namespace
}  // namespace tavl
