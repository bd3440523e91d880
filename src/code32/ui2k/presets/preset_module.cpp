// The presets module's page messages and notification.
#include "ui2k/presets/preset_module.h"

#include <iterator>
#include <string>
#include <vector>

#include "common/availability/control_state.h"
#include "common/context/printer_context.h"
#include "common/model_tables/page_lookup.h"
#include "common/resources/driver_messages.h"
#include "common/settings/change_flags.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/ini/ini_access.h"
#include "common/bidi/bidi_query.h"
#include "common/preset_install/preset_refresh.h"
#include "common/settings_files/preset_import.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_files/user_list_files.h"
#include "common/system/printer_identity.h"
#include "common/system/settings_mutex.h"
#include "platform/base/kernel32.h"
#include "platform/windows/commctrl.h"
#include "ui2k/change/page_change.h"
#include "ui2k/controls/code_page_text.h"
#include "ui2k/controls/control_bindings.h"
#include "ui2k/controls/control_kinds.h"
#include "ui2k/pages/change_flag_bits.h"
#include "ui2k/pages/page_context.h"
#include "ui2k/pages/page_messages.h"
#include "ui2k/pages/pages_needs.h"
#include "ui2k/presets/kept_printer_items.h"
#include "ui2k/presets/preset_choice.h"
#include "ui2k/presets/preset_entries.h"
#include "ui2k/presets/preset_state.h"
#include "ui2k/presets/settings_summary.h"
#include "ui2k/subdialogs/dialog_paths.h"
#include "ui2k/subdialogs/settings_file_dialog.h"

namespace tavl {
namespace {

constexpr uint16_t kMaintenancePage = 1012;
constexpr uint16_t kSavePresetPage = 1013;
constexpr uint16_t kSettingMaintenanceSelection = 1328;
constexpr int kPresetChoiceControl = 2023;
constexpr int kSaveNameControl = 2193;
constexpr int kListControl = 2171;
constexpr uint16_t kDeleteButton = 2172;
constexpr uint16_t kLoadButton = 2174;
constexpr uint16_t kMoveBackButton = 2175;
constexpr uint16_t kMoveNextButton = 2176;
constexpr uint16_t kSaveButton = 2181;
constexpr uint16_t kRefreshButton = 2173;
constexpr uint16_t kSummaryControl = 2179;
constexpr uint16_t kMaintenanceButton = 2024;
constexpr uint16_t kFirstPresetChoicePage = 1001;
constexpr uint16_t kLastPresetChoicePage = 1003;
constexpr uint16_t kNameEdit = 2177;
constexpr uint16_t kSuggestedNamePrefix = 564;
constexpr uint16_t kMessagePresetReadOnly = 10024;
constexpr uint16_t kMessageNoPresetName = 10031;
constexpr uint16_t kMessageOverwritePreset = 10032;
constexpr uint16_t kMessageTooManyPresets = 10049;
constexpr uint16_t kMessageNameTaken = 10052;
constexpr uint16_t kDisabledByModule = 0x0004;
constexpr uint16_t kGreyedByModule = 0x0008;

int SelectedEntry(PrinterContext* context) {
    return static_cast<int>(GetItemOptionValue(context, kSettingMaintenanceSelection) - kFirstPresetOption);
}

void Warn(PrinterContext* context, HWND owner, uint16_t textId) {
    ShowMessageById(context, owner, textId, MB_ICONWARNING, MB_OK);
}

// Applies the entry and makes it the maintenance list's selection.
void CallEntry(PrinterContext* context, PageRecord* page, int index) {
    ApplyPresetByIndex(context, index);
    SetItemOptionValue(context, kSettingMaintenanceSelection, kFirstPresetOption + index);
    if (page->window) SendMessageW(GetDlgItem(page->window, kListControl), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    if (ControlRecord* list = FindControl(context, page, kListControl)) ApplyControlChange(context, page, list, 0, 0);
}

// The selected entry's name into the name edit, the page laid out.
void FinishEntryEdit(PrinterContext* context, PageRecord* page, int layout) {
    WCHAR name[kPresetValueChars];
    ReadPresetListEntry(context, SelectedEntry(context), PresetPart::Name, name);
    if (page->window) SetDlgItemTextW(page->window, kNameEdit, name);
    LayoutPage(context, page, layout);
}

LRESULT MoveEntry(PrinterContext* context, PageRecord* page, int step) {
    const int index = SelectedEntry(context);
    const int count = GetPresetCount(context);
    const int target = index + step;
    if (index <= 0 || target <= 0 || target >= count) return 1;
    SwapPresetEntries(context, index, target);
    RefreshPresetLists(context);
    if (page->window) SendMessageW(GetDlgItem(page->window, kListControl), LB_SETCURSEL, static_cast<WPARAM>(target), 0);
    SetItemOptionValue(context, kSettingMaintenanceSelection, kFirstPresetOption + target);
    FinishEntryEdit(context, page, 0);
    return 1;
}

LRESULT DeleteEntry(PrinterContext* context, PageRecord* page, ControlRecord* control) {
    const int index = SelectedEntry(context);
    const int count = GetPresetCount(context);
    if (index <= 0) return 0;
    if (index >= count || CheckItemAlert(context, page, GetControlImageItem(context, control)) != 1) return 1;
    DeletePresetEntry(context, index);
    RefreshPresetLists(context);
    CallEntry(context, page, index < count - 1 ? index : count - 2);
    FinishEntryEdit(context, page, 1);
    return 1;
}

// The name and comment a settings file carries: from the section the file keeps its settings in (the
// printer's own, or the driver's or the language's that whole-settings and preset files are saved
// under); an empty name becomes the file's name without folder and extension.
void ReadFilePresetName(PrinterContext* context, const std::u16string& path, WCHAR* name, WCHAR* comment) {
    std::u16string section = GetPrinterSection(context);
    for (char16_t& c : section) {
        if (c == u'[' || c == u']') c = u',';
    }
    const WCHAR* driver = GetDriverName(context);
    const WCHAR* language = GetLanguageSection(context);
    for (const WCHAR* candidate : {static_cast<const WCHAR*>(section.c_str()), driver, language}) {
        if (!candidate || !candidate[0]) continue;
        ReadIniString(candidate, u"wdmPresetName", u"", name, static_cast<DWORD>(kPresetValueChars), path.c_str());
        ReadIniString(candidate, u"wdmPresetComment", u"", comment, static_cast<DWORD>(kPresetValueChars),
                      path.c_str());
        if (name[0]) return;
    }
    const size_t slash = path.find_last_of(u'\\');
    std::u16string stem = path.substr(slash == std::u16string::npos ? 0 : slash + 1);
    const size_t dot = stem.find_last_of(u'.');
    if (dot != std::u16string::npos) stem.resize(dot);
    WideCopyN(name, kPresetValueChars, stem.c_str());
}

// Load: the chosen settings files become new entries at the list's end, as many as the list takes;
// the last one added is called. A file from outside the settings folders is listed as a copy in the
// user's settings folder (MakeListablePresetFile); a file that cannot be copied is left out, and
// when no file was taken the settings stay as they are.
LRESULT LoadEntries(PrinterContext* context, PageRecord* page, ControlRecord* button) {
    if (GetPresetCount(context) >= kPresetListLimit) return 1;
    context->workArea->dialogAccepted = 0;
    RunControlCommand(context, page, button, 0, 0);  // the model's action opens the file dialog
    if (!context->workArea->dialogAccepted) return 1;
    std::vector<std::u16string> files;
    if (!SplitSelectedFiles(GetSelectedFilePath(), kFileDialogTextChars, &files)) return 1;
    const int countBefore = GetPresetCount(context);
    {
        SettingsLock lock(context);  // the count and the new entries change together
        for (const std::u16string& file : files) {
            if (GetPresetCount(context) >= kPresetListLimit) break;
            WCHAR name[kPresetValueChars] = {};
            WCHAR comment[kPresetValueChars] = {};
            WCHAR listed[kUserFileNameChars] = {};
            if (!MakeListablePresetFile(context, file.c_str(), listed)) continue;
            ReadFilePresetName(context, file, name, comment);
            if (!AppendPresetEntry(context, listed, name, comment)) break;
        }
    }
    // Nothing taken: no other entry is called in its place.
    if (GetPresetCount(context) == countBefore) return 1;
    RefreshPresetLists(context);
    CallEntry(context, page, GetPresetCount(context) - 1);
    FinishEntryEdit(context, page, 1);
    return 1;
}

// 0 when the name edit holds a name; else the user is told and the entry selected again.
bool PresetNameGiven(PrinterContext* context, PageRecord* page, int index) {
    WCHAR name[kPresetValueChars] = {};
    if (page->window) GetDlgItemTextW(page->window, kNameEdit, name, static_cast<int>(kPresetValueChars));
    if (name[0]) return true;
    Warn(context, page->window, kMessageNoPresetName);
    if (page->window) {
        SetFocus(GetDlgItem(page->window, kNameEdit));
        SendMessageW(GetDlgItem(page->window, kListControl), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
    return false;
}

// A new name the code page cannot hold (the list and settings files would keep question marks) is
// refused with the save dialog's message, and the entry keeps its name, shown again in the edit.
LRESULT RefuseEntryName(PrinterContext* context, PageRecord* page) {
    RefuseUnstorableText(context, page->window);
    WCHAR name[kPresetValueChars] = {};
    ReadPresetListEntry(context, SelectedEntry(context), PresetPart::Name, name);
    SetItemText(context, FindSettingItem(context, kSettingPresetName), name);
    if (page->window) SetDlgItemTextW(page->window, kNameEdit, name);
    return 1;
}

// Refresh: the device asked again with its printer-level settings kept until the dialog closes, the
// list rebuilt from the default bundle, and a duplicate name (else entry 0) selected and called.
LRESULT RefreshFromDevice(PrinterContext* context, PageRecord* page, PresetModuleState* state) {
    RefreshDeviceConfigFromPage(context, page->window);
    HideHintPopup(context, nullptr, page->window);
    KeepPrinterItems(context, state);
    RefreshPresetsFromDefaults(context, 1);
    int index = SelectDuplicatePreset(context, page->window);
    if (index < 0) index = 0;
    RefreshPresetLists(context);
    if (page->window) {
        SendMessageW(GetDlgItem(page->window, kListControl), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        HWND name = GetDlgItem(page->window, kNameEdit);
        SetFocus(name);
        SendMessageW(name, EM_SETSEL, 0, -1);
    }
    CallEntry(context, page, index);
    LayoutPage(context, page, 1);
    return 1;
}

LRESULT MaintenancePageMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                               WPARAM wParam, LPARAM lParam, PresetModuleState* state) {
    if (!control) {
        if (message == WM_INITDIALOG) {
            ForgetKeptPrinterItems(state);
        }
        if (message != ui::kSelectDuplicatePreset) return 0;
        Warn(context, page->window, kMessageNameTaken);
        if (page->window) SetFocus(GetDlgItem(page->window, kNameEdit));
        CallEntry(context, page, static_cast<int>(wParam));
        LayoutPage(context, page, 1);
        return 1;
    }
    if (message == WM_PAINT && control->controlId == kSummaryControl) {
        UpdateSettingsSummary(context, page, control);
        return 0;  // the painting goes on
    }
    if (message != WM_COMMAND || LOWORD(wParam) != control->controlId) return 0;
    switch (control->controlId) {
        case kMoveBackButton:
            return MoveEntry(context, page, -1);
        case kMoveNextButton:
            return MoveEntry(context, page, 1);
        case kDeleteButton:
            return DeleteEntry(context, page, control);
        case kLoadButton:
            return LoadEntries(context, page, control);
        case kRefreshButton:
            return RefreshFromDevice(context, page, state);
        case kNameEdit:
            if (HIWORD(wParam) == EN_KILLFOCUS) {
                if (!ControlTextFitsCodePage(page->window, kNameEdit)) return RefuseEntryName(context, page);
                RunControlCommand(context, page, control, wParam, lParam);
                const int index = SelectedEntry(context);
                if (index > 0 && PresetNameGiven(context, page, index)) {
                    SettingsLock lock(context);  // the entry's file, name and comment change together
                    SavePresetByIndex(context, index);
                }
                return 1;
            }
            if (HIWORD(wParam) == EN_CHANGE) {
                RunControlCommand(context, page, control, wParam, lParam);
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}

void InitSavePresetDialog(PrinterContext* context, PageRecord* page) {
    WCHAR name[kPresetValueChars] = {};
    GetItemText(context, FindSettingItem(context, kSettingPresetName), name, kPresetValueChars);
    const int preferred = static_cast<int>(GetItemOptionValue(context, kSettingPresetNo) - kFirstPresetOption);
    if (FindPresetByName(context, name, preferred) < 0) return;
    WCHAR text[kPresetValueChars] = {};
    LoadDriverString(context, kSuggestedNamePrefix, text, kPresetValueChars, ExpandValue::Yes);
    WideAppend(text, kPresetValueChars, name);
    // The name field shows its setting when it is bound after this: the proposal goes there too
    // (the dialog's Cancel restores the settings).
    SetItemText(context, FindSettingItem(context, kSettingPresetName), text);
    if (page->window) SetDlgItemTextW(page->window, kSaveNameControl, text);
}

// Whether the save dialog's name survives the machine's ANSI code page, which the preset list and
// settings files store it in.
bool NameFitsCodePage(HWND dialog) { return ControlTextFitsCodePage(dialog, kSaveNameControl); }

// The text as the ANSI code page keeps it.
std::u16string AnsiRoundTrip(const WCHAR* text) {
    char bytes[256] = {};
    WCHAR back[256] = {};
    if (WideCharToMultiByte(CP_ACP, 0, text, -1, bytes, static_cast<int>(sizeof bytes), nullptr, nullptr) <= 0) return {};
    MultiByteToWideChar(CP_ACP, 0, bytes, -1, back, static_cast<int>(std::size(back)));
    return back;
}

// The save dialog's OK: 0 lets the dialog store the preset; 1 after a refusal.
LRESULT CheckSavedPresetName(PrinterContext* context, PageRecord* page, const PresetModuleState* state) {
    WCHAR name[kPresetValueChars] = {};
    GetItemText(context, FindSettingItem(context, kSettingPresetName), name, kPresetValueChars);
    LONG_PTR selected = GetItemOptionValue(context, kSettingPresetNo);
    int index = FindPresetByName(context, name, static_cast<int>(selected - kFirstPresetOption));
    // The first preset is never written: a new name given while it is in use makes a new entry
    // instead of renaming it over a file nobody writes.
    if (selected == kFirstPresetOption && index < 0) selected = kNoPresetOption;
    uint16_t refusal = 0;
    if (selected > kNoPresetOption && index < 0) index = static_cast<int>(selected - kFirstPresetOption);
    if (state ? state->nameNotStorable != 0 : !NameFitsCodePage(page->window)) {
        refusal = kMessageTextNotStorable;  // it would be stored as question marks
    } else if (name[0] == 0) {
        refusal = kMessageNoPresetName;  // a blank entry nobody could pick
    } else if (selected > kNoPresetOption && index != selected - kFirstPresetOption) {
        refusal = kMessageNameTaken;  // the name of another entry than the selected one
    } else if (index == 0) {
        refusal = kMessagePresetReadOnly;  // the first preset is never written
    } else if (index < 0 && GetPresetCount(context) >= kPresetListLimit) {
        refusal = kMessageTooManyPresets;
    } else if (index >= 0 && !IsPresetWritable(context, index)) {
        refusal = kMessagePresetReadOnly;
    } else if (index > 0 && selected == kNoPresetOption &&
               ShowMessageById(context, page->window, kMessageOverwritePreset, MB_ICONWARNING, MB_YESNO) == IDNO) {
        refusal = 1;  // the user keeps the other preset
    }
    if (refusal == 0) {
        SetItemOptionValue(context, kSettingPresetNo, index < 0 ? kNoPresetOption : kFirstPresetOption + index);
        return 0;
    }
    if (refusal != 1) Warn(context, page->window, refusal);
    if (page->window) SetFocus(GetDlgItem(page->window, kSaveNameControl));
    return 1;
}

// After a refused command the focus goes back to the preset choice on the pages that have one, to
// the name on the save dialog, and elsewhere to the control whose change was refused (a refusal
// without a control leaves the focus where it is).
void ReturnFocusAfterRefusal(const PageRecord& page, const ControlRecord* control) {
    HWND target = nullptr;
    if (page.pageId >= kFirstPresetChoicePage && page.pageId <= kLastPresetChoicePage) {
        target = GetDlgItem(page.window, kPresetChoiceControl);
    } else if (page.pageId == kSavePresetPage) {
        target = GetDlgItem(page.window, kSaveNameControl);
    } else if (control) {
        target = control->window ? control->window : GetDlgItem(page.window, control->controlId);
    }
    if (target) SetFocus(target);
}

LRESULT SavePresetPageMessage(PrinterContext* context, PageRecord* page, UINT message, WPARAM wParam,
                              PresetModuleState* state) {
    if (GetChangeFlags(context) & ui::kChangeSavePreset) {
        SetItemOptionValue(context, kSettingPresetNo, kNoPresetOption);
        ClearChangeFlags(context, ui::kChangeSavePreset);
    }
    if (message == WM_INITDIALOG) {
        if (state) {
            state->nameNotStorable = 0;
            state->typedName[0] = 0;
        }
        InitSavePresetDialog(context, page);
        return 0;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) return CheckSavedPresetName(context, page, state);
    return 0;
}

// The name typed into the save dialog, judged before its text edit stores it in the code page.
void NoteTypedPresetName(PageRecord* page, ControlRecord* control, UINT message, WPARAM wParam,
                         PresetModuleState* state) {
    if (!state || !page->window || message != WM_COMMAND || LOWORD(wParam) != control->controlId ||
        HIWORD(wParam) != EN_CHANGE)
        return;
    WCHAR text[std::size(PresetModuleState{}.typedName)] = {};
    GetDlgItemTextW(page->window, kSaveNameControl, text, static_cast<int>(std::size(text)));
    if (state->nameNotStorable && WideCompare(text, AnsiRoundTrip(state->typedName).c_str()) == 0) return;
    WideCopyN(state->typedName, std::size(state->typedName), text);
    state->nameNotStorable = NameFitsCodePage(page->window) ? 0 : 1;
}

}  // namespace

LRESULT PresetPageMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                          WPARAM wParam, LPARAM lParam, void* privateData) {
    if (message == ui::kCommandRefused) {
        if (page && page->window) ReturnFocusAfterRefusal(*page, control);
        return 1;
    }
    if (!context || !page) return 0;
    PresetModuleState* state = PresetStateOf(privateData);
    if (page->pageId >= kFirstPresetChoicePage && page->pageId <= kLastPresetChoicePage && control) {
        const bool fromControl = message != WM_COMMAND || LOWORD(wParam) == control->controlId;
        if (control->controlId == kPresetChoiceControl && fromControl) {
            return PresetChoiceMessage(context, page, control, message, HIWORD(wParam));
        }
        if (control->controlId == kMaintenanceButton && message == WM_COMMAND && fromControl) {
            return RunMaintenanceButton(context, page, control, state);
        }
        return 0;
    }
    if (page->pageId == kMaintenancePage) {
        return MaintenancePageMessage(context, page, control, message, wParam, lParam, state);
    }
    if (page->pageId == kSavePresetPage && !control) return SavePresetPageMessage(context, page, message, wParam, state);
    if (page->pageId == kSavePresetPage && control->controlId == kSaveNameControl) {
        NoteTypedPresetName(page, control, message, wParam, state);
        return 0;  // the edit stores the name as ever
    }
    return 0;
}

int PresetNotification(PrinterContext* context, uint32_t code, void* parameter, void*) {
    if (code != kNotifyControlHidden || !parameter) return 0;
    auto* query = static_cast<ControlHiddenQuery*>(parameter);
    ControlRecord* control = query->control;
    if (!control || !query->page || query->page->pageId != kMaintenancePage) return 0;
    const int index = SelectedEntry(context);
    const int count = GetPresetCount(context);
    bool enabled = false;
    switch (control->controlId) {
        case kMoveBackButton: enabled = index >= 2 && index < count; break;
        case kMoveNextButton: enabled = index >= 1 && index < count - 1; break;
        case kDeleteButton: enabled = index >= 1 && index < count; break;
        case kLoadButton: enabled = count <= kPresetListLimit - 1; break;
        case kSaveButton: enabled = index >= 0; break;
        default: return 0;
    }
    control->state = static_cast<uint16_t>(control->state & ~(kDisabledByModule | kGreyedByModule));
    if (!enabled) control->state |= kDisabledByModule;
    query->answer = 1;
    return 1;
}

}  // namespace tavl
