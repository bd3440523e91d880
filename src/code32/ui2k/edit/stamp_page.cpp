// The layout page's watermark controls: the check box, the stamp list and the buttons that make,
// edit and delete stamps through their dialogs and the stamp entries of the settings INI.
#include "common/context/printer_context.h"
#include "common/model_tables/page_lookup.h"
#include "common/model_tables/page_table.h"
#include "common/paper/stamp_entries.h"
#include "common/preset_install/item_dialog_runner.h"
#include "common/resources/driver_messages.h"
#include "common/settings/change_flags.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_text.h"
#include "common/settings_files/devmode_stack.h"
#include "platform/base/wide_string.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/window_paint_messages.h"
#include "platform/windows/window_geometry.h"
#include "ui2k/controls/control_kinds.h"
#include "ui2k/edit/edit_module.h"
#include "ui2k/edit/stamp_controls.h"
#include "ui2k/edit/stamp_dialog.h"

namespace tavl::edit_stamp_page {
namespace {

using namespace tavl::edit;

constexpr uint32_t kModalDialog = 4;
constexpr uint16_t kMessageDeleteStamp = 10029;
constexpr uint16_t kMessageBuiltInStamp = 10041;
// The name shown for a stamp whose kind is unknown.
constexpr const WCHAR* kUnreadableStamp = u"read error";

// A combo box answers a failed count with -1, so the loops over the rows then run zero times.
LRESULT RowCount(HWND list) { return SendMessageW(list, CB_GETCOUNT, 0, 0); }

// Every row's item data becomes its index.
void RenumberRows(HWND list) {
    // Elsewhere a row's position serves as the index of its stored stamp, so the item data has to
    // follow each insertion or deletion. After row 5 of 7 is deleted, the old row 6 sits at 5 but
    // still carries 6 until this runs.
    const LRESULT count = RowCount(list);
    for (LRESULT row = 0; row < count; ++row) SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(row), row);
}

// Finds the row by its item data, not by its position, and takes the first match. Without a match
// the selection stays as it was.
void SelectRowOfValue(HWND list, LONG_PTR value) {
    const LRESULT count = RowCount(list);
    for (LRESULT row = 0; row < count; ++row) {
        if (SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(row), 0) == value) {
            SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
            return;
        }
    }
}

// The current stamp's name, by its kind, bounded by the name field.
void CurrentStampName(PrinterContext* context, WCHAR (&name)[kStampNameChars]) {
    name[0] = 0;
    // The kind comes first because each one keeps its name in a control of its own: 2407, 2437 or
    // 2454.
    const StampKindRow* kind = FindStampKind(GetItemValue(context, kSettingStampKind));
    if (!kind) {
        WideCopyN(name, kStampNameChars, kUnreadableStamp);
        return;
    }
    GetControlItemText(context, kind->nameControl, name, kStampNameChars);
}

// The stored stamp becomes the current one and the list's value.
void ApplyListedStamp(PrinterContext* context, ControlRecord* list, LONG_PTR index) {
    ApplyStamp(context, static_cast<int>(index));
    SetControlOptionValue(context, list, index);
}

// Lists every stored stamp by name, each loaded into the device mode in turn and the device mode
// restored afterwards.
void FillStampList(PrinterContext* context, ControlRecord* list) {
    HWND window = list->window;
    // Only an empty list is filled, so a second initialisation adds no duplicates. If the device
    // mode can't be pushed, the list stays empty, because the loop would otherwise overwrite the
    // current settings.
    if (RowCount(window) == 0 && PushDevMode(context)) {
        const int count = GetStampCount(context);
        for (int i = 0; i < count; ++i) {
            // Applying the stamp is what makes its name readable through the settings. It also
            // moves the list's value to i, one more change for the pop below to undo.
            ApplyListedStamp(context, list, i);
            WCHAR name[kStampNameChars];
            CurrentStampName(context, name);
            const LRESULT row = SendMessageW(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
            // A negative answer to CB_ADDSTRING means that the row was not added, so there is
            // nothing to attach the index to.
            if (row >= 0) SendMessageW(window, CB_SETITEMDATA, static_cast<WPARAM>(row), i);
        }
        PopDevMode(context, true);
    }
    // Read after the pop, so the row selected is the user's stamp and not the last one the loop
    // applied.
    SelectRowOfValue(window, GetControlOptionValue(context, list));
}

// Acts only when the box and the stored setting differ. The setting is read again after the
// command has run, since that result, not the tick, decides whether a stamp is applied. Turning
// the watermark on applies the stamp of the selected row, so that the settings agree with what the
// list shows.
LRESULT WatermarkClicked(PrinterContext* context, PageRecord* page, ControlRecord* box, WPARAM wParam,
                         LPARAM lParam) {
    const bool checked = box->window && SendMessageW(box->window, BM_GETCHECK, 0, 0) == BST_CHECKED;
    if (checked == (GetItemValue(context, kSettingStampOn) != 0)) return 1;
    RunControlCommand(context, page, box, wParam, lParam);
    if (GetItemValue(context, kSettingStampOn) == 0) return 1;
    ControlRecord* list = FindControl(context, page, kStampList);
    if (!list || !list->window) return 1;
    const LRESULT row = SendMessageW(list->window, CB_GETCURSEL, 0, 0);
    if (row >= 0) ApplyListedStamp(context, list, SendMessageW(list->window, CB_GETITEMDATA, static_cast<WPARAM>(row), 0));
    return 1;
}

LRESULT StampChosen(PrinterContext* context, ControlRecord* list, WPARAM wParam) {
    // The high word of wParam is the notification code. Others, such as the list dropping down,
    // are left unhandled.
    if (HIWORD(wParam) != CBN_SELCHANGE) return 0;
    const LRESULT row = SendMessageW(list->window, CB_GETCURSEL, 0, 0);
    if (row >= 0) ApplyListedStamp(context, list, SendMessageW(list->window, CB_GETITEMDATA, static_cast<WPARAM>(row), 0));
    return 1;
}

// Takes the stamp out of the list and out of the store under the same index, then settles on a
// remaining stamp. Rows 0 to 4 are refused with a warning, and any answer but OK to the question
// leaves everything in place.
LRESULT DeleteSelectedStamp(PrinterContext* context, PageRecord* page) {
    ControlRecord* list = FindControl(context, page, kStampList);
    if (!list || !list->window) return 1;
    const LRESULT selected = SendMessageW(list->window, CB_GETCURSEL, 0, 0);
    if (selected < 0) return 1;
    if (selected < kBuiltInStamps) {
        ShowMessageById(context, page->window, kMessageBuiltInStamp, MB_ICONWARNING, MB_OK);
        return 1;
    }
    if (ShowMessageById(context, page->window, kMessageDeleteStamp, MB_ICONWARNING, MB_OKCANCEL) != IDOK) return 1;
    SendMessageW(list->window, CB_DELETESTRING, static_cast<WPARAM>(selected), 0);
    DeleteStamp(context, static_cast<int>(selected));
    // Must come before the selection below, which searches by item data and would otherwise meet
    // the old indexes.
    RenumberRows(list->window);
    LONG_PTR value = GetControlOptionValue(context, list);
    // The value may now lie past the end. With 7 rows and the last one, 6, deleted, 6 >= 6 falls
    // back to stamp 0; with row 5 deleted, 5 stays valid and means the stamp that was 6.
    if (value >= RowCount(list->window)) value = 0;
    ApplyListedStamp(context, list, value);
    SelectRowOfValue(list->window, value);
    InvalidateRect(list->window, nullptr, TRUE);
    // The shown stamp is another one now: the watermark goes off until the user turns it on.
    PageRecord* layout = FindPage(context, kLayoutPage);
    if (ControlRecord* box = layout ? FindControl(context, layout, kWatermarkCheck) : nullptr) {
        SetControlOptionValue(context, box, 0);
        RefreshControl(context, layout, box);
    }
    return 1;
}

// Opens the kind's dialog with the request raised first; whether the user accepted it.
bool RunStampDialog(PrinterContext* context, PageRecord* page, const StampKindRow& kind, uint32_t request) {
    // The flags are the only way the request reaches the dialog: InitStampDialog reads and clears
    // them while the dialog opens, so raising them after the call would be too late.
    RaiseChangeFlags(context, request);
    RunItemDialog(context, kModalDialog, kind.dialogPage, page->window);
    return context->workArea->dialogAccepted != 0;
}

// The row the accepted dialog's stamp is now shown in; -1 when the dialog was not accepted.
LRESULT NewStamp(PrinterContext* context, PageRecord* page, HWND list, const StampKindRow& kind) {
    // A list of 32 rows is full, and the dialog does not even open. The caller takes -1 as nothing
    // to save.
    if (RowCount(list) >= kStampListLimit) return -1;
    if (!RunStampDialog(context, page, kind, kRequestDefaults | kind.defaultButton)) return -1;
    SetItemValue(context, kSettingStampKind, kind.kind);
    WCHAR name[kStampNameChars] = {};
    // The name is read from the settings once the dialog has closed, from the control that belongs
    // to this kind.
    GetControlItemText(context, kind.nameControl, name, kStampNameChars);
    const LRESULT row = SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    if (row >= 0) SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    return row;
}

// The kind of the current stamp picks the dialog and its title: kind 2 opens page 1033 with string
// 5006. The result is the edited row, or -1 when there are no rows, the kind is unknown, the
// dialog was not accepted or no row is selected.
LRESULT EditCurrentStamp(PrinterContext* context, PageRecord* page, HWND list) {
    if (RowCount(list) <= 0) return -1;
    const StampKindRow* kind = FindStampKind(GetItemValue(context, kSettingStampKind));
    if (!kind || !RunStampDialog(context, page, *kind, kRequestTitle | kind->editTitle)) return -1;
    const LRESULT row = SendMessageW(list, CB_GETCURSEL, 0, 0);
    if (row < 0) return -1;
    WCHAR name[kStampNameChars] = {};
    GetControlItemText(context, kind->nameControl, name, kStampNameChars);
    // A combo box has no message that changes a row's text, so the row is deleted and inserted
    // again at the same position. That loses both the selection, restored here, and the item data,
    // which the caller renumbers.
    SendMessageW(list, CB_DELETESTRING, static_cast<WPARAM>(row), 0);
    SendMessageW(list, CB_INSERTSTRING, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(name));
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    return row;
}

LRESULT StampButtonClicked(PrinterContext* context, PageRecord* page, uint16_t button) {
    ControlRecord* list = FindControl(context, page, kStampList);
    if (!list || !list->window) return 0;
    // Stays -1 unless a dialog was accepted and its row is in the list, so a cancelled dialog
    // saves nothing.
    LRESULT row = -1;
    if (button == kEditStampButton) {
        row = EditCurrentStamp(context, page, list->window);
    } else {
        for (const StampKindRow& kind : kStampKinds) {
            if (kind.newButton == button) row = NewStamp(context, page, list->window, kind);
        }
    }
    if (row >= 0) {
        // The row doubles as the stamp's index in the store: a stamp added as row 7 becomes the
        // list's value 7 and is saved as entry 7.
        SetControlOptionValue(context, list, row);
        SaveStamp(context, static_cast<int>(row));
        RenumberRows(list->window);
    }
    // The buttons are redrawn after a cancelled dialog too.
    for (uint16_t id : {kEditStampButton, kNewTextStampButton, kNewImageStampButton, kNewOverlayButton}) {
        if (ControlRecord* shown = FindControl(context, page, id); shown && shown->window)
            InvalidateRect(shown->window, nullptr, TRUE);
    }
    return 1;
}

}  // namespace
}  // namespace tavl::edit_stamp_page

namespace tavl {

LRESULT StampPageMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                         WPARAM wParam, LPARAM lParam) {
    using namespace tavl::edit_stamp_page;
    // The work area is checked once here; RunStampDialog reads dialogAccepted from it without a
    // further test.
    if (!context || !context->workArea || !page) return 0;
    // A null control means that the message concerns the page itself. The answer is 0 even after
    // the stamp dialog's setup.
    if (!control) {
        if (message == WM_INITDIALOG) InitStampDialog(context, page);
        return 0;
    }
    // WM_COMMAND carries the sender's id in the low word of wParam, so a command sent by another
    // control does not count as this one's.
    const bool command = message == WM_COMMAND && LOWORD(wParam) == control->controlId;
    switch (control->controlId) {
        case kWatermarkCheck:
            return command ? WatermarkClicked(context, page, control, wParam, lParam) : 0;
        case kStampList:
            // The list is filled on its own initialisation message, which needs its window to
            // exist already.
            if (message == WM_INITDIALOG && control->window) {
                FillStampList(context, control);
                return 1;
            }
            return command && control->window ? StampChosen(context, control, wParam) : 0;
        case kDeleteStampButton:
            return command ? DeleteSelectedStamp(context, page) : 0;
        case kEditStampButton:
        case kNewTextStampButton:
        case kNewImageStampButton:
        case kNewOverlayButton:
            return command ? StampButtonClicked(context, page, control->controlId) : 0;
        default:
            // Commands of other controls stop here, while messages other than WM_COMMAND go on,
            // because the font control is offered every kind of message.
            if (message == WM_COMMAND && !command) return 0;
            return StampFontMessage(context, page, control, message, wParam, lParam);
    }
}

}  // namespace tavl
