// OK, Cancel, Yes, No and Close of a page shown as a dialog: the button's own rules, each page's
// checks and follow-ups, then the dialog ends.
#include "common/devmode/dm_state_flags.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/model_tables/page_lookup.h"
#include "common/paper/free_size_records.h"
#include "common/resources/driver_messages.h"
#include "common/rules/refresh_action.h"
#include "common/settings/change_flags.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings_files/preset_list.h"
#include "common/availability/control_state.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/window_input.h"
#include "platform/windows/window_queue.h"
#include "ui2k/controls/code_page_text.h"
#include "ui2k/pages/change_flag_bits.h"
#include "ui2k/pages/page_context.h"
#include "ui2k/pages/page_messages.h"
#include "ui2k/pages/pages_needs.h"
#include "ui2k/pictures/picture_resources.h"

namespace tavl::ui {
namespace {

constexpr uint16_t kOptionPage = 1005;
constexpr int kPresetListControl = 2171;
constexpr int kStampPictureControl = 2439;
constexpr int kOverlayFileControl = 2456;
constexpr uint16_t kMessageFileUnusable = 10043;
constexpr uint16_t kRefreshPaperSizes = 1;

// What a button of one page does before the dialog ends: false keeps the dialog open.
using PageButtonStep = bool (*)(const PageCall& call, ControlRecord* control, UINT command);

// Runs the rule actions bound to the pressed button's image item under the control's change class.
// A page without a record for the button has nothing to run, hence the null test.
void RunButtonActions(const PageCall& call, ControlRecord* control) {
    if (control) RunControlActions(call.context, call.page, GetControlImageItem(call.context, control), control->changeClass);
}

// OK runs the button's actions first, then saves the free sizes and rebuilds the paper size lists
// from them. Every other button drops the edited mark and loads the free sizes again, which
// discards the edits held in memory. Neither path keeps the dialog open.
bool FinishCustomSizes(const PageCall& call, ControlRecord* control, UINT command) {
    if (command == IDOK) {
        RunButtonActions(call, control);
        SaveAllFreeSizes(call.context);
        RunRefreshAction(call.context, kRefreshPaperSizes);
        RefreshPaperSizeLists(call.context);
    } else {
        ClearChangeFlags(call.context, kChangeFreeSizesEdited);
        LoadAllFreeSizes(call.context);
    }
    return true;
}

bool FinishCustomSizeInput(const PageCall& call, ControlRecord* control, UINT command) {
    if (command == IDOK) RunButtonActions(call, control);
    return true;
}

// With a valid device configuration the options count as accepted whichever button was pressed, so
// even Cancel turns dialogAccepted back to 1 here. This works only because RunDialogButton sets
// the flag before it calls the step.
bool FinishOptions(const PageCall& call, ControlRecord*, UINT command) {
    if (command == IDOK || GetDeviceConfigValid(call.context)) {
        call.context->workArea->dialogAccepted = 1;
        RefreshSourceTrayList(call.context);
    }
    return true;
}

// Preset maintenance: Close must own the focus, and a preset whose name duplicates another's is
// selected for renaming instead of closing.
bool FinishPresetMaintenance(const PageCall& call, ControlRecord*, UINT command) {
    // A Close command that arrives while another control has the focus, for instance one still
    // being edited, is ignored and the dialog stays open.
    if (command == IDCLOSE && GetFocus() != GetDlgItem(call.window, IDCLOSE)) return false;
    // A negative result means that no name is duplicated, and the dialog may end. Otherwise it is
    // the index of the preset to rename.
    const int duplicate = SelectDuplicatePreset(call.context, call.window);
    if (duplicate < 0) return true;
    SendMessageW(GetDlgItem(call.window, kPresetListControl), LB_SETCURSEL, static_cast<WPARAM>(duplicate), 0);
    HWND name = GetDlgItem(call.window, kPresetNameControl);
    SetFocus(name);
    // Selects the whole name, so that typing replaces it.
    SendMessageW(name, EM_SETSEL, 0, -1);
    ApplyPresetByIndex(call.context, duplicate);
    ControlRecord* list = FindControl(call.context, call.page, kPresetListControl);
    if (list) {
        // The list's option value is the preset index plus 119: duplicate 3 gives 122. The value
        // has to be in place before ApplyControlChange runs the rules for the list.
        SetControlOptionValue(call.context, list, duplicate + 119);
        ApplyControlChange(call.context, call.page, list, 0, 0);
    }
    LayoutPage(call.context, call.page, 1);
    // Takes back the acceptance that RunDialogButton recorded just before this step, as the dialog
    // stays open.
    call.context->workArea->dialogAccepted = 0;
    return false;
}

// Shared refusal of the two file pages. It returns false so that a step can end with a check, an
// "or" and this call: the message appears only when the check fails.
bool RefuseUnusableFile(const PageCall& call) {
    ShowMessageById(call.context, call.window, kMessageFileUnusable, MB_ICONWARNING, MB_OK);
    call.context->workArea->dialogAccepted = 0;
    return false;
}

// Only OK needs a picture that can be opened; any other button leaves the dialog without looking
// at the path.
bool FinishStampPicture(const PageCall& call, ControlRecord*, UINT command) {
    if (command != IDOK) return true;
    WCHAR path[kScratchTextChars];
    GetControlText(call.window, kStampPictureControl, path, static_cast<int>(kScratchTextChars));
    return OpenBitmapFile(path) || RefuseUnusableFile(call);
}

bool FinishOverlay(const PageCall& call, ControlRecord*, UINT command) {
    if (command != IDOK) return true;
    WCHAR path[kScratchTextChars];
    GetControlText(call.window, kOverlayFileControl, path, static_cast<int>(kScratchTextChars));
    // The file must open and also have an extension the page accepts; failing either one gives the
    // same message.
    return (CanOpenFile(path) && HasPageExtension(call.page, path)) || RefuseUnusableFile(call);
}

struct PageButtonRow {
    uint16_t pageId;
    PageButtonStep step;
};
// Pages that need work of their own before closing. RunPageButtonStep takes the first row with the
// page's id, so an id belongs here once.
constexpr PageButtonRow kPageButtonSteps[] = {
    {1023, FinishCustomSizes},
    {1024, FinishCustomSizeInput},
    {kOptionPage, FinishOptions},
    {1012, FinishPresetMaintenance},
    {1033, FinishStampPicture},
    {1034, FinishOverlay},
};

bool RunPageButtonStep(const PageCall& call, ControlRecord* control, UINT command) {
    // A missing page becomes id 0, which no row has, so it takes the notification path below.
    const uint16_t pageId = call.page ? call.page->pageId : 0;
    for (const PageButtonRow& row : kPageButtonSteps) {
        if (row.pageId == pageId) return row.step(call, control, command);
    }
    // Pages without a row tell the feature modules which button was pressed and then let the
    // dialog end. The record lives on the stack, so it is valid only during the call.
    PageNotification notification{call.page, control, command};
    NotifyFeatureModules(call.context, kNotifyDialogButton, &notification);
    return true;
}

// On the options page with a valid device configuration every button is treated as OK: Cancel then
// finds the IDOK control, and RunDialogButton applies that control's change. Elsewhere the command
// id is the control id.
ControlRecord* ButtonControl(const PageCall& call, UINT command) {
    const bool optionOk = call.page && call.page->pageId == kOptionPage && GetDeviceConfigValid(call.context);
    return FindControl(call.context, call.page, static_cast<uint16_t>(optionOk ? IDOK : command));
}

// Clears the window handles that FinishPageInit stored. The records outlive the dialog, and the
// page procedure skips painting a page without a window and dispatching to controls without one,
// so stale handles must not remain.
void ForgetPageWindows(PageRecord* page) {
    if (!page) return;
    page->window = nullptr;
    for (int i = 0; i < page->controlCount; ++i) page->controls[i].window = nullptr;
}

}  // namespace

// Order matters here: pending field checks, the button's own rules, the accepted flag, the page's
// step, and only then the end of the dialog. Each refusal returns FALSE before the window handles
// are forgotten, so the open dialog keeps working.
INT_PTR RunDialogButton(const PageCall& call, UINT command) {
    ControlRecord* control = ButtonControl(call, command);
    if (command == IDOK) {
        // Moving the focus makes the field being edited lose it at once, so its checks run before
        // the queue is examined. An alert posted by such a check stops OK; PM_NOREMOVE leaves it
        // queued for OnDeferredAlert to show.
        SetFocus(GetDlgItem(call.window, IDOK));
        MSG queued{};
        if (PeekMessageW(&queued, call.window, kShowDeferredAlert, kShowDeferredAlert, PM_NOREMOVE)) return FALSE;
        // A name or text the code page cannot hold is never stored as question marks: the dialog
        // stays open with the field to mend.
        if (const uint16_t field = call.page ? FirstUnstorableField(call.page->pageId, call.window) : 0) {
            RefuseUnstorableField(call.context, call.window, call.page->pageId, field);
            return FALSE;
        }
    }
    // A nonzero answer means the button's rules refused. The page is laid out again to show what
    // they changed.
    if (control && ApplyControlChange(call.context, call.page, control, 0, 0) != 0) {
        LayoutPage(call.context, call.page, 0);
        return FALSE;
    }
    // Cancel and No give 0; OK, Yes and Close give 1. It is set before the page step because a
    // step may overrule it, as FinishOptions and RefuseUnusableFile do.
    call.context->workArea->dialogAccepted = command == IDCANCEL || command == IDNO ? 0 : 1;
    if (!RunPageButtonStep(call, control, command)) return FALSE;
    // Asked before the handles are cleared, so the answer rests on the page as it was while open.
    const bool plainDialog = IsPlainDialogPage(call.page);
    ForgetPageWindows(call.page);
    // A page that is no plain dialog is not ended here, because EndDialog is meant for windows
    // made by the dialog box functions.
    if (!plainDialog) return FALSE;
    EndDialog(call.window, command);
    return TRUE;
}

}  // namespace tavl::ui
