// The preset choice and the Maintenance button of the document sheet used as a user uses them: the
// choice lists the presets by name, choosing one applies its settings (choosing the one in use
// changes nothing), and the maintenance dialog opened from the button hands back the entry selected
// there, with the printer-level settings its Refresh kept written back when it closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_layout.h"
#include "common/feature_modules/feature_module.h"
#include "common/feature_modules/feature_module_table.h"
#include "common/model_image/model_image_cache.h"
#include "common/preset_install/item_dialog_runner.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_files/user_list_files.h"
#include "machine_setup.h"
#include "printer_initialize.h"
#include "platform/base/kernel32.h"
#include "platform/base/win32.h"
#include "platform/dialogs/compstui.h"
#include "platform/dialogs/file_dialog_control.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/message_box_control.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "platform/spooler/winspool.h"
#include "support/test_machine.h"
#include "ui2k/controls/control_bindings.h"
#include "ui2k/presets/preset_control_ids.h"
#include "ui2k/presets/preset_entries.h"
#include "ui2k/presets/preset_module.h"
#include "ui2k/presets/preset_state.h"
#include "ui2k/sheets/property_sheets.h"
#include "ui2k/subdialogs/item_dialog.h"
#include "ui2k/feature_module_fixture.h"

namespace tavl {
namespace {

using test::kLoadButton;
using test::kMaintenanceButton;
using test::kPresetChoice;
using test::kSettingMaintenanceSelection;

constexpr FeatureModule kStatePresetModules[] = {
    {.privateDataSize = sizeof(PresetModuleState), .privateData = nullptr, .OnAction = nullptr, .OnPageMessage = PresetPageMessage, .OnNotification = PresetNotification},
    test::kNoFeatureModule,
    test::kNoFeatureModule,
    test::kNoFeatureModule,
    test::kNoFeatureModule,
    test::kNoFeatureModule,
};
constexpr FeatureModuleRows kStatePresetModuleTable{kStatePresetModules, kFeatureModuleCount};

constexpr uint16_t kPrinterLevelSetting = 10070;  // tdmOutputOptionTypeHDD
constexpr int kRefreshButton = 2173;

// Each preset keeps its own horizontal scale (a setting presets carry).
struct Entry {
    const char16_t* name;
    LONG_PTR scale;
};
constexpr Entry kEntries[] = {{u"Standard", 100}, {u"Half", 50}, {u"Double", 200}};

class PresetChoice : public testing::Test {
protected:
    void SetUp() override {
        std::string report;
        ASSERT_TRUE(setup::InstallSamplePrinter(report)) << report;
        ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(setup::kSamplePrinterName), &printer_, nullptr));
        // Initialised by its driver, as the spooler does once it added the printer.
        ASSERT_TRUE(setup::InitializePrinter(setup::kSamplePrinterName, report)) << report;
        InstallFeatureModuleTable(&kStatePresetModuleTable);
        ui::InstallItemDialogs();
        machine::ClearMessageBoxes();
    }
    void TearDown() override {
        machine::ClearDialogActions();
        machine::ClearMessageBoxes();
        machine::DestroyThreadWindows();
        FlushContextCache(1);
        InstallItemDialogRunner(nullptr);
        InstallFeatureModuleTable(nullptr);
        if (printer_) ClosePrinter(printer_);
    }
    // Runs the document sheet; the actions get the sheet, then any dialog it opens.
    void RunSheet(std::vector<machine::DialogAction> actions) {
        std::vector<BYTE> output(GetDevModeBufferSize(), 0);
        DOCUMENTPROPERTYHEADER document{sizeof(DOCUMENTPROPERTYHEADER), 0, printer_,
                                        const_cast<LPWSTR>(setup::kSamplePrinterName), nullptr,
                                        reinterpret_cast<DEVMODEW*>(output.data()), 0, DM_OUT_BUFFER | DM_USER_DEFAULT};
        machine::ScriptDialogActions(std::move(actions));
        DWORD result = 0;
        EXPECT_EQ(ui::CallCommonPropertySheetUI(nullptr, ui::RunDocumentPropertySheets,
                                                reinterpret_cast<LPARAM>(&document), &result),
                  CPSUI_OK);
    }
    // Three presets, each saved with its own scale, listed on the open pages; preset 0 in use.
    void MakePresets(PrinterContext* context) {
        ClearPresetList(context);
        WCHAR first[kUserFileNameChars] = {};
        ASSERT_TRUE(MakeUserSettingsFileName(context, first));
        const std::u16string folder(first, std::u16string(first).find_last_of(u'\\') + 1);
        for (const Entry& entry : kEntries) {
            SetItemValue(context, kSettingScaleH, entry.scale);
            const std::u16string file = folder + entry.name + u".tst";
            ASSERT_TRUE(AppendPresetEntry(context, file.c_str(), entry.name, u""));
            SetItemText(context, FindSettingItem(context, kSettingPresetName), entry.name);
            ASSERT_TRUE(SavePresetByIndex(context, GetPresetCount(context) - 1));
        }
        SetItemOptionValue(context, kSettingPresetNo, kFirstPresetOption);
        ApplyPresetByIndex(context, 0);
        RefreshPresetLists(context);
    }
    static HWND CurrentPage(HWND sheet) { return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }
    static PrinterContext* ContextOf(HWND window) {
        return reinterpret_cast<PrinterContext*>(GetWindowLongPtrW(window, DWLP_USER));
    }
    static void Choose(HWND page, int row) {
        HWND combo = GetDlgItem(page, kPresetChoice);
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(kPresetChoice, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    }
    static std::vector<std::u16string> ComboNames(HWND combo) {
        std::vector<std::u16string> names;
        const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            WCHAR text[kPresetValueChars] = {};
            SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            names.emplace_back(text);
        }
        return names;
    }

    // Rewrites the installed model description with the text's first `from` replaced by `to`, and
    // drops its compiled forms so the next context compiles it again.
    void ChangeModel(const std::string& from, const std::string& to) {
        DWORD needed = 0;
        GetPrinterDriverW(printer_, nullptr, 2, nullptr, 0, &needed);
        std::string buffer(needed, '\0');
        ASSERT_TRUE(GetPrinterDriverW(printer_, nullptr, 2, reinterpret_cast<LPBYTE>(buffer.data()), needed, &needed));
        const std::u16string description = reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data())->pDataFile;
        std::string text = machine_.ReadHostFile(description);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        ASSERT_TRUE(machine_.WriteHostFile(description, text));
        DeleteFileW((description.substr(0, description.rfind(u'.')) + u".TIB").c_str());
        FlushContextCache(1);
        FreeModelImageCache();
    }

    test::TestMachine machine_;
    HANDLE printer_ = nullptr;
};

TEST_F(PresetChoice, ChoosingAPresetAppliesItsSettingsOnce) {
    std::vector<std::u16string> names;
    LONG_PTR presetAfter = -1, scaleAfter = -1, scaleAfterRepeat = -1, scaleAfterFocus = -1, presetAfterFocus = -1;
    RunSheet({[&](HWND sheet) {
        HWND page = CurrentPage(sheet);
        PrinterContext* context = ContextOf(page);
        ASSERT_NE(context, nullptr);
        MakePresets(context);
        names = ComboNames(GetDlgItem(page, kPresetChoice));
        Choose(page, 2);
        presetAfter = GetItemOptionValue(context, kSettingPresetNo);
        scaleAfter = GetItemValue(context, kSettingScaleH);
        // The user changes the scale; choosing the preset in use again keeps it.
        SetItemValue(context, kSettingScaleH, 90);
        Choose(page, 2);
        scaleAfterRepeat = GetItemValue(context, kSettingScaleH);
        // Once the settings are no preset's any more, the focus leaving the choice applies nothing.
        SetItemOptionValue(context, kSettingPresetNo, kNoPresetOption);
        HWND combo = GetDlgItem(page, kPresetChoice);
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(kPresetChoice, CBN_KILLFOCUS), reinterpret_cast<LPARAM>(combo));
        scaleAfterFocus = GetItemValue(context, kSettingScaleH);
        presetAfterFocus = GetItemOptionValue(context, kSettingPresetNo);
        SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
    }});
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Standard", u"Half", u"Double"}));
    EXPECT_EQ(presetAfter, kFirstPresetOption + 2);
    EXPECT_EQ(scaleAfter, 200);
    EXPECT_EQ(scaleAfterRepeat, 90) << "the preset in use is not applied again";
    EXPECT_EQ(scaleAfterFocus, 90);
    EXPECT_EQ(presetAfterFocus, kNoPresetOption);
}

// The maintenance dialog opens on the preset in use and hands back the entry selected there.
TEST_F(PresetChoice, MaintenanceButtonAppliesTheEntrySelectedThere) {
    LONG_PTR presetAfter = -1, scaleAfter = -1, selectionShown = -1;
    RunSheet({
        [&](HWND sheet) {
            HWND page = CurrentPage(sheet);
            PrinterContext* context = ContextOf(page);
            ASSERT_NE(context, nullptr);
            MakePresets(context);
            Choose(page, 2);
            SendMessageW(page, WM_COMMAND, MAKEWPARAM(kMaintenanceButton, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(page, kMaintenanceButton)));
            presetAfter = GetItemOptionValue(context, kSettingPresetNo);
            scaleAfter = GetItemValue(context, kSettingScaleH);
            SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
        },
        [&](HWND dialog) {
            PrinterContext* context = ContextOf(dialog);
            ASSERT_NE(context, nullptr);
            selectionShown = GetItemOptionValue(context, kSettingMaintenanceSelection);
            SetItemOptionValue(context, kSettingMaintenanceSelection, kFirstPresetOption + 1);
            SetFocus(GetDlgItem(dialog, IDCLOSE));
            SendMessageW(dialog, WM_COMMAND, IDCLOSE, 0);
        },
    });
    EXPECT_EQ(selectionShown, kFirstPresetOption + 2) << "the maintenance list starts on the preset in use";
    EXPECT_EQ(presetAfter, kFirstPresetOption + 1);
    EXPECT_EQ(scaleAfter, 50);
}

// The choice lists the options of the model's preset item and the buttons open what the model's
// actions name: a model without the item lists no preset, and a button whose item names no dialog
// (Maintenance beside the choice, Load in the maintenance dialog) opens none.
TEST_F(PresetChoice, TheModelNamesThePresetsListedAndTheDialogsTheButtonsOpen) {
    struct Case {
        const char* name;
        std::string from;
        std::string to;
        size_t listed;
        bool maintenanceOpens;
        size_t fileDialogs;  // what Load in the maintenance dialog opened
    };
    const std::string presetItem = "*OpenUI *TPD_IDC_SETUP_CHOICE_PRESETNAME: PickOne";
    const std::string maintenanceRule = "{TPD_IDC_SETUP_BUTTON_MAINTENANCE NULL NULL NULL NULL ToMaintenance NULL}";
    const std::string loadRule = "{TPD_IDC_MAINTENANCE_BUTTON_PRESET_LOAD NULL NULL NULL NULL ToSettingsFiles NULL}";
    const Case cases[] = {
        {"the sample", "", "", 3, true, 1},
        {"no preset item", presetItem, "*OpenUI *TPD_IDC_SETUP_CHOICE_PRESETNAME_GONE: PickOne", 0, true, 1},
        {"Maintenance names no dialog", maintenanceRule,
         "{TPD_IDC_SETUP_BUTTON_MAINTENANCE NULL NULL NULL NULL NULL NULL}", 3, false, 0},
        {"Load names no dialog", loadRule, "{TPD_IDC_MAINTENANCE_BUTTON_PRESET_LOAD NULL NULL NULL NULL NULL NULL}", 3,
         true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.from.empty()) {
            ASSERT_NO_FATAL_FAILURE(ChangeModel(c.from, c.to));
        }
        size_t listed = 99;
        bool opened = false;
        machine::ClearFileDialogs();
        machine::ScriptFileDialogAnswers({machine::CancelFileDialog()});
        RunSheet({
            [&](HWND sheet) {
                HWND page = CurrentPage(sheet);
                PrinterContext* context = ContextOf(page);
                ASSERT_NE(context, nullptr);
                MakePresets(context);
                listed = ComboNames(GetDlgItem(page, kPresetChoice)).size();
                SendMessageW(GetDlgItem(page, kMaintenanceButton), BM_CLICK, 0, 0);
                machine::PumpMessages();
                SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
            },
            [&](HWND dialog) {
                opened = true;
                SendMessageW(GetDlgItem(dialog, kLoadButton), BM_CLICK, 0, 0);
                SendMessageW(dialog, WM_COMMAND, IDCLOSE, 0);
            },
        });
        machine::ClearDialogActions();
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(opened, c.maintenanceOpens);
        EXPECT_EQ(machine::RecordedFileDialogs().size(), c.fileDialogs);
        machine::ClearFileDialogs();
        if (!c.from.empty()) {
            ASSERT_NO_FATAL_FAILURE(ChangeModel(c.to, c.from));
        }
    }
}

// Refresh asks the device again and rebuilds the list; the printer-level settings it kept are written
// back when the dialog closes, whatever a later query left. A name the rebuilt list holds twice is
// selected for a new name before the dialog may close.
TEST_F(PresetChoice, RefreshKeepsThePrinterLevelSettingsUntilTheDialogCloses) {
    LONG_PTR keptAfter = -1, kept = -1;
    bool closed = false;
    RunSheet({
        [&](HWND sheet) {
            HWND page = CurrentPage(sheet);
            PrinterContext* context = ContextOf(page);
            ASSERT_NE(context, nullptr);
            MakePresets(context);
            SendMessageW(page, WM_COMMAND, MAKEWPARAM(kMaintenanceButton, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(page, kMaintenanceButton)));
            keptAfter = GetItemValue(context, kPrinterLevelSetting);
            SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
        },
        [&](HWND dialog) {
            PrinterContext* context = ContextOf(dialog);
            ASSERT_NE(context, nullptr);
            machine::ScriptMessageBoxAnswers({IDOK, IDOK, IDOK});
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kRefreshButton, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, kRefreshButton)));
            kept = GetItemValue(context, kPrinterLevelSetting);
            SetItemValue(context, kPrinterLevelSetting, kept ? 0 : 1);  // what a later query might leave
            // Each entry gets a name of its own, so that the dialog may close.
            for (int i = 1; i < GetPresetCount(context); ++i) {
                SetItemOptionValue(context, kSettingMaintenanceSelection, kFirstPresetOption + i);
                HWND name = GetDlgItem(dialog, 2177);
                SetFocus(name);
                const std::u16string text = u"Preset " + std::u16string(1, static_cast<char16_t>(u'0' + i));
                SetWindowTextW(name, text.c_str());
                SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(2177, EN_CHANGE), reinterpret_cast<LPARAM>(name));
                SetFocus(GetDlgItem(dialog, 2171));  // leaving the name stores it
            }
            SetFocus(GetDlgItem(dialog, IDCLOSE));
            SendMessageW(dialog, WM_COMMAND, IDCLOSE, 0);
            closed = !IsWindow(dialog) || context->workArea->dialogAccepted == 1;
        },
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(keptAfter, kept) << "the kept printer-level value is written back";
}

}  // namespace
}  // namespace tavl
