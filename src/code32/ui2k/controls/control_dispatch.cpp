// Binding a control window to its record and routing the page's messages to the kind's handlers,
// after the feature modules had the first look.
#include "common/availability/control_state.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/model_tables/page_lookup.h"
#include "common/model_tables/page_table.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/window_input.h"
#include "ui2k/controls/control_kinds.h"

namespace tavl {
namespace {

// The right click on the settings tree's control is left to the page.
constexpr uint16_t kRightClickIgnoredControl = 2001;

// Only the value 1 of these bits stops messages. FindControlAtPoint is stricter and passes over a
// control with any of them set.
bool IsHidden(const ControlRecord& control) {
    return (control.state & kControlWindowHiddenBits) == 1;
}

// Messages whose answer is a drawing or a brush, not a changed value: no repaint of the page.
bool NeedsNoRepaint(UINT message) {
    return message == WM_DRAWITEM || message == WM_CTLCOLORLISTBOX || message == WM_CTLCOLORSCROLLBAR;
}

// Posted rather than sent, so the handler that changed the value returns before the page repaints.
void RepaintPage(const PageRecord* page) {
    if (page && page->window) PostMessageW(page->window, WM_PAINT, 0, 0);
}

// Installs the kind's window procedure once; the record keeps the one it replaces.
void Subclass(ControlRecord& control, WNDPROC procedure) {
    // A non-zero previous procedure means the window is subclassed already. A second pass would
    // save the kind's own procedure as the previous one, and passing a message on would then call
    // itself without end.
    if (!control.window || control.previousWindowProc != 0) return;
    // The record goes into the user data first, so the new procedure can find it from its very
    // first message.
    SetWindowLongPtrW(control.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&control));
    control.previousWindowProc =
        SetWindowLongPtrW(control.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
}

}  // namespace

// A feature module that answers 1 takes the control over: it is neither subclassed nor initialised
// by its kind. Otherwise the subclassing comes before OnInit, so messages OnInit sends to the
// window already pass through the kind's procedure.
int AttachControl(PrinterContext* context, PageRecord* page, ControlRecord* control) {
    if (!control) return 0;
    if (SendFeatureModuleMessage(context, page, control, WM_INITDIALOG, 0, 0) == 1) return 0;
    const ControlKind* kind = FindControlKind(control->kind);
    if (!kind) return 0;
    if (kind->WindowProc) Subclass(*control, kind->WindowProc);
    return kind->OnInit ? kind->OnInit(context, page, control) : 0;
}

// WM_PAINT serves here only as the code that tells the modules of a refresh; an answer of 1 keeps
// the kind's OnRefresh from running.
void RefreshControl(PrinterContext* context, PageRecord* page, ControlRecord* control) {
    if (!control) return;
    if (SendFeatureModuleMessage(context, page, control, WM_PAINT, 0, 0) == 1) return;
    const ControlKind* kind = FindControlKind(control->kind);
    if (kind && kind->OnRefresh) kind->OnRefresh(context, page, control);
}

// Goes straight to the kind, without asking the modules or repainting the page;
// HandleControlCommand adds both. A null control, an unknown kind or a kind without OnCommand
// gives 0.
int RunControlCommand(PrinterContext* context, PageRecord* page, ControlRecord* control, WPARAM wParam,
                      LPARAM lParam) {
    const ControlKind* kind = control ? FindControlKind(control->kind) : nullptr;
    return kind && kind->OnCommand ? kind->OnCommand(context, page, control, wParam, lParam) : 0;
}

int HandleControlCommand(PrinterContext* context, PageRecord* page, ControlRecord* control, WPARAM wParam,
                         LPARAM lParam) {
    if (!control) return 0;
    int result = static_cast<int>(SendFeatureModuleMessage(context, page, control, WM_COMMAND, wParam, lParam));
    // The low word of a WM_COMMAND's wParam is the sender's id. A command with another id is still
    // shown to the modules, but the kind's handler runs only for its own control.
    if (result == 0 && LOWORD(wParam) == control->controlId)
        result = RunControlCommand(context, page, control, wParam, lParam);
    if (result != 0) RepaintPage(page);
    return result;
}

int RunControlMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                      WPARAM wParam, LPARAM lParam) {
    if (!control) return 0;
    // The slider's own procedure handles its button presses.
    if (message == WM_LBUTTONDOWN && control->kind == kKindSlider) return 0;
    const ControlKind* kind = FindControlKind(control->kind);
    return kind && kind->OnMessage ? kind->OnMessage(context, page, control, message, wParam, lParam) : 0;
}

// The two early exits come before the modules, so neither they nor the kind see messages of a
// hidden control. The kind is asked only when the modules answer 0, and any non-zero result
// repaints the page unless the message was a drawing one.
int DispatchControlMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                           WPARAM wParam, LPARAM lParam) {
    if (!control) return 0;
    if (message == WM_RBUTTONDOWN && control->controlId == kRightClickIgnoredControl) return 0;
    if (IsHidden(*control)) return 0;
    int result = static_cast<int>(SendFeatureModuleMessage(context, page, control, message, wParam, lParam));
    if (result == 0) result = RunControlMessage(context, page, control, message, wParam, lParam);
    if (result != 0 && !NeedsNoRepaint(message)) RepaintPage(page);
    return result;
}

void SelectComboItemByData(PrinterContext* context, PageRecord* page, uint16_t controlId, LONG_PTR value) {
    ControlRecord* control = FindControl(context, page, controlId);
    if (!control) return;
    const LRESULT count = SendMessageW(control->window, CB_GETCOUNT, 0, 0);
    // CB_GETCOUNT answers -1 on failure, and the signed counter then makes the loop run no times.
    for (LRESULT row = 0; row < count; ++row) {
        if (SendMessageW(control->window, CB_GETITEMDATA, static_cast<WPARAM>(row), 0) == value) {
            SendMessageW(control->window, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
            break;
        }
    }
    // CB_SETCURSEL sends the parent no selection notice, so the kind's command is run by hand. It
    // runs even when no row held the value and the selection stayed as it was.
    RunControlCommand(context, page, control, kSelectedByDataCommand, 0);
}

// Every kind data block starts with a 16-bit type word. Comparing it before handing out the
// pointer lets callers cast the result to the structure of that type; a block of another type
// gives null.
void* GetKindData(const ControlRecord* control, uint16_t type) {
    if (!control || !control->kindData) return nullptr;
    return *static_cast<const uint16_t*>(control->kindData) == type ? control->kindData : nullptr;
}

}  // namespace tavl
