// PSN_APPLY of a page and the save-preset command of the extra sheet button.
#include "common/context/printer_context.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/model_tables/page_lookup.h"
#include "common/resources/driver_messages.h"
#include "common/settings/change_flags.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_files/user_list_files.h"
#include "common/preset_install/preset_refresh_needs.h"
#include "common/system/system_tests.h"
#include "platform/windows/commctrl.h"
#include "ui2k/pages/change_flag_bits.h"
#include "ui2k/pages/page_context.h"
#include "ui2k/pages/page_messages.h"
#include "ui2k/pages/pages_needs.h"

namespace tavl::ui {
namespace {

constexpr LONG_PTR kNoPreset = 118;  // tdmPresetNo: 118 none, 119 + n preset n
constexpr LONG_PTR kFirstPreset = 119;
// Presets are counted from 0, and StoreSettingsAsPreset saves only indexes 1 to 15.
constexpr int kPresetSlots = 16;
constexpr uint16_t kSavePresetPage = 1013;
constexpr uint32_t kSubDialogKind = 4;

constexpr uint16_t kMessageNoPresetName = 10031;
constexpr uint16_t kMessagePresetReadOnly = 10024;
constexpr uint16_t kMessageOverwritePreset = 10032;

// Only the sheet's first page, and only a document or device page, writes the settings.
bool RunsTheApply(const PageCall& call) {
    // Several pages of one sheet can receive PSN_APPLY for a single press of OK or Apply.
    // Comparing with firstPageId, which StartPageInit sets once, lets one of them write the
    // settings.
    const PageRecord* page = call.page;
    return page && (page->kind == kPageDocumentSheet || page->kind == kPageDeviceSheet) &&
           page->pageId == call.context->workArea->firstPageId;
}

// Runs for each page whose rules passed. The settings are written only by the page RunsTheApply
// picks, while clearing the change states and the full layout happen for the others too.
void ApplyAcceptedPage(const PageCall& call) {
    SetDialogResult(call.window, PSNRET_NOERROR);
    if (RunsTheApply(call)) {
        if (IsWindows2000OrLater()) {
            // Tells the sheet that this page has no unsaved changes, so its Apply button can be
            // disabled again.
            SendMessageW(GetParent(call.window), PSM_UNCHANGED, reinterpret_cast<WPARAM>(call.window), 0);
            // The item is 0 while ApplySheet runs and goes back to 1 afterwards. On systems before
            // Windows 2000 it stays 0 and ApplySheet is not called.
            SetItemValue(call.context, kSettingUiStart, 0);
            ApplySheet(call.context);
            SetItemValue(call.context, kSettingUiStart, 1);
        } else {
            SetItemValue(call.context, kSettingUiStart, 0);
        }
    }
    ClearItemChangeStates(call.context);
    LayoutPage(call.context, call.page, 1);
    if (call.page && call.page->kind == kPageDocumentSheet)
        NotifyFeatureModules(call.context, kNotifyDocumentApplied, nullptr);
}

// A refused apply keeps the sheet open on its current page.
void RefuseApply(const PageCall& call) {
    // The page that refuses need not be the one on view, so the layout goes to the page the sheet
    // reports as current.
    HWND current = reinterpret_cast<HWND>(SendMessageW(GetParent(call.window), PSM_GETCURRENTPAGEHWND, 0, 0));
    LayoutPage(call.context, FindPageByWindow(call.context, current), 1);
    SetDialogResult(call.window, PSNRET_INVALID_NOCHANGEPAGE);
}

// Turns the option value into an index: 119 gives 0 and 122 gives 3. With no preset chosen, 118
// gives -1, so callers have to test for a negative index.
int CurrentPresetIndex(PrinterContext* context) {
    return static_cast<int>(GetItemOptionValue(context, kSettingPresetNo) - kFirstPreset);
}

void SetCurrentPreset(PrinterContext* context, LONG_PTR index) {
    SetItemOptionValue(context, kSettingPresetNo, index + kFirstPreset);
}

// The preset named in control 2177 becomes current; false (after telling why) when it cannot be
// written: no name, the first preset, a read-only preset, or the user keeps another preset.
bool ChooseNamedPreset(const PageCall& call, uint16_t* refusal) {
    WCHAR name[kScratchTextChars];
    GetControlText(call.window, kPresetNameControl, name, static_cast<int>(kScratchTextChars));
    if (!name[0]) {
        *refusal = kMessageNoPresetName;
        ShowMessageById(call.context, call.window, kMessageNoPresetName, MB_ICONWARNING, MB_OK);
        return false;
    }
    // A negative result means that no preset has this name; it passes both tests below and leaves
    // the current preset number as it is.
    const int found = FindPresetByName(call.context, name);
    if (found == 0 || (found > 0 && !IsPresetWritable(call.context, found))) {
        *refusal = kMessagePresetReadOnly;
        ShowMessageById(call.context, call.window, kMessagePresetReadOnly, MB_ICONWARNING, MB_OK);
        return false;
    }
    // Saving over the preset that is already current needs no question. With preset 2 current,
    // typing the name of preset 5 asks first.
    if (found > 0 && found != CurrentPresetIndex(call.context)) {
        *refusal = kMessageOverwritePreset;
        if (ShowMessageById(call.context, call.window, kMessageOverwritePreset, MB_ICONQUESTION, MB_YESNO) != IDYES)
            return false;
        // StoreSettingsAsPreset writes to the current preset, so the choice is handed over through
        // this setting.
        SetCurrentPreset(call.context, found);
    }
    return true;
}

// The current settings written to the current preset, or to a new entry at the list's end.
void StoreSettingsAsPreset(PrinterContext* context) {
    // Values above 118 name an existing preset; 118 itself means a new entry has to be made.
    if (GetItemOptionValue(context, kSettingPresetNo) > kNoPreset) {
        EnsureUserPresetFile(context, CurrentPresetIndex(context));
    } else {
        WCHAR file[kScratchTextChars] = {};
        WCHAR name[kScratchTextChars] = {};
        WCHAR comment[kScratchTextChars] = {};
        MakeUserSettingsFileName(context, file);
        GetItemText(context, FindSettingItem(context, kSettingPresetName), name, kScratchTextChars);
        GetItemText(context, FindSettingItem(context, kSettingPresetComment), comment, kScratchTextChars);
        AppendPresetEntry(context, file, name, comment);
        // The new entry is the last one: with 5 presets after appending, its index is 4 and the
        // option value becomes 123.
        SetCurrentPreset(context, GetPresetCount(context) - 1);
    }
    // Kept in a local so that the same preset can be selected again after the lists are refreshed.
    const int index = CurrentPresetIndex(context);
    if (index > 0 && index < kPresetSlots) SavePresetByIndex(context, index);  // the first is never written
    RefreshPresetLists(context);
    SetCurrentPreset(context, index);
}

}  // namespace

// Has three outcomes: the apply is put off to save a preset first, accepted, or refused.
// applyInProgress is raised for the whole call, and every path reaches the line that lowers it, so
// do not add an early return.
bool ApplyPageSettings(const PageCall& call) {
    ContextWorkArea& work = *call.context->workArea;
    work.applyInProgress = 1;
    bool finished = true;
    // The first PSN_APPLY is refused and the save command posted. RunSavePresetCommand then stores
    // the preset, clears this flag and posts kPressSheetOk, and the resulting second PSN_APPLY
    // takes the other branch.
    if (GetChangeFlags(call.context) & kChangeApplySavesPreset) {
        SetDialogResult(call.window, PSNRET_INVALID_NOCHANGEPAGE);
        // The sheet's own buttons tell which command to use: the named one if that button exists,
        // otherwise the one that asks for a name.
        const bool named = GetDlgItem(GetParent(call.window), kSavePresetNamedCommand) != nullptr;
        // Posted rather than sent, so the sheet finishes handling the refused apply before the
        // save begins.
        PostMessageW(call.window, WM_COMMAND, named ? kSavePresetNamedCommand : kSavePresetAsCommand, 0);
    } else {
        // Rules can refuse in two ways, by a result of 1 or by lowering this flag, so it must be
        // raised before they run.
        work.dialogAccepted = 1;
        if (RunPageRules(call) != 1 && work.dialogAccepted == 1) {
            ApplyAcceptedPage(call);
            // An accepted apply is reported as unfinished: OnNotify returns false and the page's
            // controls get the notification as well.
            finished = false;
        } else {
            RefuseApply(call);
        }
    }
    work.applyInProgress = 0;
    return finished;
}

void RunSavePresetCommand(const PageCall& call, UINT command) {
    ContextWorkArea& work = *call.context->workArea;
    // The flag is borrowed to learn the rules' verdict and then put back, so this check does not
    // change what the dialog had recorded.
    const int accepted = work.dialogAccepted;
    work.dialogAccepted = 1;
    const bool refused = RunPageRules(call) == 1 || work.dialogAccepted == 0;
    work.dialogAccepted = accepted;
    if (refused) {
        // Withdraws the request that OnCommand raised, since nothing will be saved.
        ClearChangeFlags(call.context, kChangeSavePreset);
        LayoutPage(call.context, call.page, 0);
        return;
    }
    uint16_t refusal = 0;
    if (command == kSavePresetNamedCommand && !ChooseNamedPreset(call, &refusal)) {
        // The feature modules learn which message number caused the refusal; the user has already
        // been told.
        SendFeatureModuleMessage(call.context, call.page, nullptr, kCommandRefused, refusal, 0);
        return;
    }
    // The save page collects the name and comment, and cancelling it stores nothing.
    if (command == kSavePresetAsCommand && RunItemDialog(call.context, kSubDialogKind, kSavePresetPage, call.window) == IDCANCEL)
        return;
    StoreSettingsAsPreset(call.context);
    // Must be cleared before OK is pressed again. Otherwise ApplyPageSettings would refuse the new
    // apply and post the save command once more, without end.
    ClearChangeFlags(call.context, kChangeApplySavesPreset);
    PostMessageW(call.window, WM_COMMAND, kPressSheetOk, 0);
}

}  // namespace tavl::ui
