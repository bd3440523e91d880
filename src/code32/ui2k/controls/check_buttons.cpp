// Radio buttons (kind 41) and check boxes (kind 22): a radio button stands for its own control id
// as the setting's option value, a check box for the values 0 and 1 (2 shows the indeterminate
// state). The button shows the setting and a click on it changes the setting.
#include "common/settings/setting_access.h"
#include "platform/windows/commctrl.h"
#include "ui2k/change/page_change.h"
#include "ui2k/controls/control_kinds.h"
#include "ui2k/controls/controls_needs.h"

namespace tavl {
namespace {

bool IsRadio(const ControlRecord& control) { return control.kind == kKindRadioButton; }

// The check state the setting's value gives the button.
WPARAM CheckStateFor(const ControlRecord& control, LONG_PTR value) {
    if (IsRadio(control)) return value == control.controlId ? BST_CHECKED : BST_UNCHECKED;
    if (value == 2) return BST_INDETERMINATE;
    return value != 0 ? BST_CHECKED : BST_UNCHECKED;
}

// The value a click stores: a radio button its id; a check box the other of 0 and 1 (0 from the
// indeterminate state).
LONG_PTR ClickedValue(const ControlRecord& control, LONG_PTR value) {
    if (IsRadio(control)) return control.controlId;
    return value == 0 ? 1 : 0;
}

// A two-state check box cannot show the indeterminate state: it becomes a three-state box whose
// owner sets the state (a click then reports, and the value decides what is stored).
void AllowIndeterminate(HWND button) {
    const LONG_PTR style = GetWindowLongPtrW(button, GWL_STYLE);
    const LONG_PTR type = style & BS_TYPEMASK;
    if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX)
        SetWindowLongPtrW(button, GWL_STYLE, (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | BS_3STATE);
}

}  // namespace

int SelectRadioButton(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT, WPARAM, LPARAM) {
    if (!control || !control->setting) return 0;
    ChangeControlValue(context, page, control, control->controlId);
    return 1;
}

int ToggleCheckBox(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT, WPARAM, LPARAM) {
    if (!control || !control->setting) return 0;
    ChangeControlValue(context, page, control, ClickedValue(*control, GetControlOptionValue(context, control)));
    return 1;
}

void ShowButtonCheck(PrinterContext* context, PageRecord*, ControlRecord* control) {
    if (!control || !control->setting || !control->window) return;
    const WPARAM state = CheckStateFor(*control, GetControlOptionValue(context, control));
    if (state == BST_INDETERMINATE) AllowIndeterminate(control->window);
    if (static_cast<WPARAM>(SendMessageW(control->window, BM_GETCHECK, 0, 0)) != state) {
        SendMessageW(control->window, BM_SETCHECK, state, 0);
    }
}

int CheckStateChanged(PrinterContext* context, PageRecord* page, ControlRecord* control, WPARAM, LPARAM) {
    if (!control || !control->setting || !control->window) return 0;
    const LONG_PTR value = GetControlOptionValue(context, control);
    // From the indeterminate state any click stores 0.
    if (!IsRadio(*control) && value == 2) {
        ChangeControlValue(context, page, control, 0);
        return 1;
    }
    const bool checked = SendMessageW(control->window, BM_GETCHECK, 0, 0) == BST_CHECKED;
    const bool shown = CheckStateFor(*control, value) == BST_CHECKED;
    if (checked == shown) return 0;
    ChangeControlValue(context, page, control, ClickedValue(*control, value));
    return 1;
}

}  // namespace tavl
