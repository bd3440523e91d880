// The preset choice of the setup, paper and edit pages and the Maintenance button beside it.
#include "ui2k/presets/preset_choice.h"

#include "common/context/printer_context.h"
#include "common/model_tables/page_lookup.h"
#include "common/resources/resource_dlls.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_files/quality_list.h"
#include "common/settings_files/user_list_files.h"
#include "platform/base/wide_string.h"
#include "platform/dialogs/prsht.h"
#include "platform/windows/commctrl.h"
#include "ui2k/change/page_change.h"
#include "ui2k/controls/control_bindings.h"
#include "ui2k/controls/control_kinds.h"
#include "ui2k/controls/list_control_access.h"
#include "ui2k/presets/kept_printer_items.h"
#include "ui2k/presets/preset_entries.h"
#include "ui2k/presets/preset_state.h"

namespace tavl {
namespace preset_choice_parts {
namespace {

constexpr uint16_t kPresetChoice = 2023;   // TPD_IDC_SETUP_CHOICE_PRESETNAME
constexpr uint16_t kSettingMaintenanceSelection = 1328;
constexpr LONG_PTR kFirstUserQuality = 32;  // tdmUserPrintMacro of user quality 0
constexpr size_t kKeyChars = 64;
constexpr WCHAR kNameSuffix[] = u"Name";

int PresetInUse(PrinterContext* context) {
    return static_cast<int>(GetItemOptionValue(context, kSettingPresetNo) - kFirstPresetOption);
}

// The entry's name through the key its option's string holds; empty when the key is too long.
void ReadOptionName(PrinterContext* context, uint16_t option, WCHAR* name, size_t capacity) {
    name[0] = 0;
    WCHAR key[kKeyChars] = {};
    LoadDriverString(context, option, key, kKeyChars, ExpandValue::Yes);
    if (!key[0] || WideLength(key) + WideLength(kNameSuffix) >= kKeyChars) return;
    WideAppend(key, kKeyChars, kNameSuffix);
    ReadListValue(context, key, name, capacity);
}

void FillPresetChoice(PrinterContext* context, ControlRecord& control) {
    HWND combo = control.window;
    if (!combo) return;
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    const int count = GetPresetCount(context);
    WCHAR name[kPresetValueChars];
    for (uint16_t option : EnabledOptions(context, GetListItem(context, control))) {
        if (SendMessageW(combo, CB_GETCOUNT, 0, 0) >= count) break;
        ReadOptionName(context, option, name, kPresetValueChars);
        const LRESULT row = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        if (row >= 0) SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(row), option);
    }
    const int inUse = PresetInUse(context);
    if (inUse >= 0) SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(inUse), 0);
}

// The settings now in use become the user quality they were chosen with.
void KeepUserQuality(PrinterContext* context) {
    const LONG_PTR quality = GetItemValue(context, kSettingUserPrintMacro) - kFirstUserQuality;
    if (GetItemValue(context, kSettingUseUserMacro) != 0 && quality >= 0) {
        SaveQualityByIndex(context, static_cast<int>(quality));
    }
}

// Runs the preset choice's change path with the preset number as it stands.
void RunChoiceChange(PrinterContext* context, PageRecord* page) {
    if (ControlRecord* choice = FindControl(context, page, kPresetChoice)) {
        ApplyControlChange(context, page, choice, GetItemOptionValue(context, kSettingPresetNo), 0);
    }
}

void ChoosePreset(PrinterContext* context, PageRecord* page, ControlRecord& control) {
    if (!control.window) return;
    const LRESULT row = SendMessageW(control.window, CB_GETCURSEL, 0, 0);
    if (row < 0 || row >= kPresetListLimit) return;
    const LRESULT option = SendMessageW(control.window, CB_GETITEMDATA, static_cast<WPARAM>(row), 0);
    if (option == GetItemOptionValue(context, kSettingPresetNo)) return;
    if (!ApplyPresetByIndex(context, static_cast<int>(row))) {
        // Nothing was read (the file is held by another program for now): the list shows the
        // preset still in use, so that choosing this one again reads its file again.
        const int inUse = PresetInUse(context);
        SendMessageW(control.window, CB_SETCURSEL, static_cast<WPARAM>(inUse >= 0 ? inUse : -1), 0);
        return;
    }
    KeepUserQuality(context);
    SetItemOptionValue(context, kSettingPresetNo, option);
    ApplyControlChange(context, page, &control, option, 0);
    RefreshPresetLists(context);
    LayoutPage(context, page, 1);
    if (page->window) SendMessageW(GetParent(page->window), PSM_CHANGED, reinterpret_cast<WPARAM>(page->window), 0);
}

}  // namespace

LRESULT PresetChoiceMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                            WORD notification) {
    if (message == WM_INITDIALOG) {
        if (!control->setting) return 0;
        FillPresetChoice(context, *control);
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    // Only a new selection chooses: the focus moving through the combo must not apply the preset
    // again over settings the user changed since.
    if (notification == CBN_SELCHANGE) ChoosePreset(context, page, *control);
    return 1;
}

LRESULT RunMaintenanceButton(PrinterContext* context, PageRecord* page, ControlRecord* button,
                             PresetModuleState* state) {
    SetItemOptionValue(context, kSettingMaintenanceSelection, GetItemOptionValue(context, kSettingPresetNo));
    ApplyPresetByIndex(context, PresetInUse(context));
    RunChoiceChange(context, page);
    // The entry in use is known by its file: entries deleted or moved in the dialog change indices.
    WCHAR fileInUse[kPresetValueChars] = {};
    ReadPresetListEntry(context, PresetInUse(context), PresetPart::File, fileInUse);
    // The button's own command: its model item's action opens the maintenance dialog.
    context->workArea->dialogAccepted = 0;
    RunControlCommand(context, page, button, 0, 0);
    const bool left = context->workArea->dialogAccepted == 0;
    if (RestoreKeptPrinterItems(context, state)) {
        RefreshSourceTrayList(context);
        RefreshNoList(context);
        RefreshPaperSizeLists(context);
    }
    // With no preset in use and none chosen in the dialog (index -1), no preset is applied and the
    // settings stay the user's own: forcing the first preset here would throw away changes not yet
    // saved anywhere.
    int index = static_cast<int>(GetItemOptionValue(context, kSettingMaintenanceSelection) - kFirstPresetOption);
    // Left with Esc or Cancel, the selection is the one from before the dialog: the entry in use
    // stays in use where it now stands.
    if (left && fileInUse[0]) {
        const int count = GetPresetCount(context);
        for (int entry = 0; entry < count; ++entry) {
            WCHAR file[kPresetValueChars] = {};
            ReadPresetListEntry(context, entry, PresetPart::File, file);
            if (WideCompare(file, fileInUse) == 0) {
                index = entry;
                break;
            }
        }
    }
    if (index >= GetPresetCount(context)) index = 0;
    if (index < 0) index = -1;
    ApplyPresetByIndex(context, index);
    KeepUserQuality(context);
    SetItemOptionValue(context, kSettingPresetNo, kFirstPresetOption + index);
    RunChoiceChange(context, page);
    RefreshPresetLists(context);
    LayoutPage(context, page, 1);
    return 1;
}

}  // namespace preset_choice_parts

LRESULT PresetChoiceMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                            WORD notification) {
    return preset_choice_parts::PresetChoiceMessage(context, page, control, message, notification);
}

LRESULT RunMaintenanceButton(PrinterContext* context, PageRecord* page, ControlRecord* button,
                             PresetModuleState* state) {
    return preset_choice_parts::RunMaintenanceButton(context, page, button, state);
}

}  // namespace tavl
