// PageDialogProc: the dialog procedure of every page. The feature modules see each message first;
// the page handles painting, sheet notifications, help, the mouse for the hint, its commands and
// its private messages, and hands every other message to its controls.
#include <algorithm>

#include "common/feature_modules/feature_module_dispatch.h"
#include "common/model_tables/page_lookup.h"
#include "common/settings/change_flags.h"
#include "common/system/printer_paths.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/window_geometry.h"
#include "platform/windows/window_placement.h"
#include "platform/windows/window_mouse.h"
#include "platform/windows/window_paint_messages.h"
#include "platform/windows/winhelp.h"
#include "ui2k/pages/change_flag_bits.h"
#include "ui2k/pages/page_context.h"
#include "ui2k/pages/page_dialog.h"
#include "ui2k/pages/page_messages.h"
#include "ui2k/pages/pages_needs.h"

namespace tavl::ui {
namespace {

constexpr uint32_t kControlSavesPreset = 0x2000000;    // the control acts as the extra button
constexpr uint32_t kControlSecretClick = 0x20000000;   // a right double click tells the modules
constexpr UINT kHelpCommand = IDHELP;
// Combo box kinds whose hint area OnTimer measures with the list dropped down.
constexpr uint16_t kComboKindsWithDroppedList[] = {43, 45, 48};

// OnCommand and ResetItemDialogGuard both rely on this set, so a button added here also resets the
// item dialog guard.
bool IsDialogButton(UINT id) {
    return id == IDOK || id == IDCANCEL || id == IDYES || id == IDNO || id == IDCLOSE;
}

// Windows can send WM_MEASUREITEM while the dialog is still creating its controls, before a
// context exists, so this path works without one and finds the size by control id.
INT_PTR MeasureItem(WPARAM wParam, LPARAM lParam) {
    if (SendFeatureModuleMessage(nullptr, nullptr, nullptr, WM_MEASUREITEM, wParam, lParam) == 1) return TRUE;
    auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    const SIZE size = FindOwnerDrawItemSize(wParam);
    // Each dimension is set separately; a size of 0 keeps the value Windows filled in.
    if (measure && size.cx > 0) measure->itemWidth = static_cast<UINT>(size.cx);
    if (measure && size.cy > 0) measure->itemHeight = static_cast<UINT>(size.cy);
    return TRUE;
}

void HideHint(const PageCall& call) { HideHintPopup(call.context, nullptr, call.window); }

void ShowPageHelp(const PageCall& call) {
    if (!call.page) return;
    // The page's string base serves as help context number, cut to its low 16 bits: 0x12345 would
    // become 0x2345.
    WinHelpW(call.window, GetHelpFilePath(call.context), HELP_CONTEXT, static_cast<uint16_t>(call.page->stringBase));
}

// The page record gets its window; the first page of the sheet to get here runs the apply.
void StartPageInit(const PageCall& call) {
    // Stored first, so that messages sent to the page during the rest of the initialisation
    // already find their context.
    SetWindowLongPtrW(call.window, DWLP_USER, reinterpret_cast<LONG_PTR>(call.context));
    if (call.page) call.page->window = call.window;
    ContextWorkArea& work = *call.context->workArea;
    // Zero means that no page has claimed the apply yet. Later pages leave the value alone, and
    // RunsTheApply compares against it.
    if (work.firstPageId == 0) work.firstPageId = call.context->currentPageId;
    InitPageControls(call.context, nullptr);
}

// The page stays disabled until the posted fit has scaled and shown it.
INT_PTR FinishPageInit(const PageCall& call) {
    ContextWorkArea& work = *call.context->workArea;
    work.pageInitialising = 1;
    EnableWindow(call.window, FALSE);
    // A title from the dialog template is kept; only an untitled page gets the printer name.
    if (GetWindowTextLengthW(call.window) == 0) SetWindowTextW(call.window, work.printerName);
    InitPageControls(call.context, nullptr);
    ResetForeignWindowProcs(call.context, call.window);
    for (int i = 0; call.page && i < call.page->controlCount; ++i) {
        ControlRecord& control = call.page->controls[i];
        // A control missing from the template gets a null window, which OnCommand and
        // DispatchToControls skip. The record may still hold values from an earlier opening, so
        // the window and the previous procedure are reset before AttachControl.
        control.window = GetDlgItem(call.window, control.controlId);
        control.previousWindowProc = 0;
        AttachControl(call.context, call.page, &control);
    }
    // Posted, so the fit runs after WM_INITDIALOG has returned. FitPageToClient then enables the
    // page again.
    PostMessageW(call.window, kFitPageToClient, 0, 0);
    return TRUE;
}

INT_PTR OnPaint(const PageCall& call) {
    // The headless window system keeps no update regions: a page repaints what changed.
    if (call.page && call.page->window && HasChangedSettingItems(call.context)) LayoutPage(call.context, call.page, 0);
    return FALSE;
}

// The sheet's notifications; true when the message is finished.
bool OnNotify(const PageCall& call, const NMHDR* header) {
    HideHint(call);
    if (!header) return false;
    switch (header->code) {
        case PSN_SETACTIVE:
            // currentPageId follows the active tab; a page record may be missing, in which case
            // the old id stays.
            if (call.page) call.context->currentPageId = call.page->pageId;
            LayoutPage(call.context, call.page, 1);
            return false;
        case PSN_RESET:
            call.context->workArea->dialogAccepted = 0;
            return false;
        case PSN_HELP:
            ShowPageHelp(call);
            return false;
        case PSN_APPLY:
            return ApplyPageSettings(call);
        default:
            return false;
    }
}

ControlRecord* ControlAt(const PageCall& call, LPARAM lParam) {
    // The coordinates are signed, which matters while the mouse is captured: a pointer 5 pixels
    // left of the page gives -5 rather than 65531.
    return FindControlAtPoint(call.context, call.page, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

INT_PTR OnContextMenu(const PageCall& call, WPARAM wParam, LPARAM lParam) {
    HideHint(call);
    HWND target = reinterpret_cast<HWND>(wParam);
    // When the page itself is named as the clicked window, the control is looked up by position.
    // WM_CONTEXTMENU carries screen coordinates, so they are converted to the page's client area
    // first.
    if (target == call.window) {
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(call.window, &point);
        ControlRecord* control = FindControlAtPoint(call.context, call.page, point);
        // Controls that react to the hidden right double click show no help from this path.
        if (control && !(control->flags & kControlSecretClick)) ShowContextHelp(call.window, control->window, WM_CONTEXTMENU);
    } else {
        ShowContextHelp(call.window, target, WM_CONTEXTMENU);
    }
    return TRUE;
}

INT_PTR OnMouse(const PageCall& call, UINT message, WPARAM wParam, LPARAM lParam) {
    // A control that holds the capture keeps getting the mouse messages even when the pointer has
    // left it. Without one, the control under the pointer is used.
    HWND capture = GetCapture();
    ControlRecord* control = capture ? FindControlByWindow(call.context, call.page, capture) : nullptr;
    if (!control) control = ControlAt(call, lParam);
    // The control sees the message in either case. The hint stays if the control takes the message
    // or is the one the hint belongs to; otherwise a mouse move hides it.
    if (control && (DispatchControlMessage(call.context, call.page, control, message, wParam, lParam) == 1 ||
                    control->controlId == call.context->workArea->pageLayer.hintControlId))
        return FALSE;
    if (message == WM_MOUSEMOVE) HideHint(call);
    return FALSE;
}

INT_PTR OnRightDoubleClick(const PageCall& call, WPARAM wParam, LPARAM lParam) {
    // Both keys must be down. With the right button, Ctrl and Shift, wParam 0x0E masks to 0x0C and
    // passes; with Ctrl alone, 0x0A masks to 0x08 and is ignored.
    if ((wParam & (MK_CONTROL | MK_SHIFT)) != (MK_CONTROL | MK_SHIFT)) return FALSE;
    ControlRecord* control = ControlAt(call, lParam);
    if (control && (control->flags & kControlSecretClick)) {
        PageNotification notification{call.page, control, 0};
        NotifyFeatureModules(call.context, kNotifyControlSecretClick, &notification);
    }
    return FALSE;
}

// Tests run from special to general: the preset commands, the sheet's OK, help, the dialog
// buttons, and last the page's controls. An id handled earlier does not reach the control loop.
INT_PTR OnCommand(const PageCall& call, WPARAM wParam, LPARAM lParam) {
    HideHint(call);
    // The low word of wParam is the control id; the high word holds the notification code, which
    // the controls read from wParam themselves.
    UINT id = LOWORD(wParam);
    const ControlRecord* source = FindControl(call.context, call.page, static_cast<uint16_t>(id));
    // Replaces the id before any comparison, so a flagged control saves a preset whatever its own
    // id is.
    if (source && (source->flags & kControlSavesPreset)) id = kSavePresetAsCommand;
    if (id == kSavePresetAsCommand) {
        RaiseChangeFlags(call.context, kChangeSavePreset);
        RunSavePresetCommand(call, id);
        return TRUE;
    }
    if (id == kSavePresetNamedCommand) {
        RunSavePresetCommand(call, id);
        return TRUE;
    }
    if (id == kPressSheetOk) {
        // Pressing OK this way makes the sheet send PSN_APPLY again, now with the preset already
        // saved.
        PostMessageW(GetParent(call.window), PSM_PRESSBUTTON, PSBTN_OK, 0);
        return FALSE;
    }
    if (id == kHelpCommand) {
        ShowPageHelp(call);
        return FALSE;
    }
    if (IsDialogButton(id)) return RunDialogButton(call, id);
    for (int i = 0; call.page && i < call.page->controlCount; ++i) {
        ControlRecord& control = call.page->controls[i];
        // The first control that answers 1 ends the search, so the order of the records decides
        // when several could take the command.
        if (!control.window || HandleControlCommand(call.context, call.page, &control, wParam, lParam) != 1) continue;
        // Marks the page as changed in the sheet, which enables Apply; a command that changed no
        // setting leaves the button alone.
        if (HasChangedSettingItems(call.context))
            SendMessageW(GetParent(call.window), PSM_CHANGED, reinterpret_cast<WPARAM>(call.window), 0);
        LayoutPage(call.context, call.page, 0);
        return TRUE;
    }
    return FALSE;
}

// The hint's show timer: the hint appears only when the pointer is still over its control and the
// focus is in the same dialog.
INT_PTR OnTimer(const PageCall& call) {
    ContextWorkArea& work = *call.context->workArea;
    // Without a running hint timer a WM_TIMER is ignored.
    if (!work.pageLayer.hintTimer) return FALSE;
    // The timer fires once per hint: it is stopped and its id cleared before anything else is
    // decided.
    KillTimer(call.window, work.pageLayer.hintTimer);
    work.pageLayer.hintTimer = 0;
    POINT cursor{};
    GetCursorPos(&cursor);
    const ControlRecord* control = FindControl(call.context, call.page, work.pageLayer.hintControlId);
    // Starts empty, so if no rectangle can be read, the test below fails and no hint appears.
    RECT area{};
    const bool dropped = control && std::ranges::find(kComboKindsWithDroppedList, control->kind) !=
                                        std::end(kComboKindsWithDroppedList);
    // For these combo boxes the rectangle covers the dropped-down state. Both calls give screen
    // coordinates, matching GetCursorPos.
    if (dropped)
        SendMessageW(work.pageLayer.hintControlWindow, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&area));
    else
        GetWindowRect(work.pageLayer.hintControlWindow, &area);
    // Right and bottom edges are outside: an area from 10 to 60 accepts 10 through 59.
    const bool inside = cursor.x >= area.left && cursor.x < area.right && cursor.y >= area.top && cursor.y < area.bottom;
    HWND focusParent = GetParent(GetFocus());
    HWND controlParent = GetParent(work.pageLayer.hintControlWindow);
    // The focus may be beside the control or one level above its parent, as with controls in a
    // nested window. With no focus in this thread focusParent is null and the hint stays hidden.
    if (inside && focusParent && (focusParent == controlParent || focusParent == GetParent(controlParent))) {
        // Shown without activation, so the focus stays in the field the user is working in.
        ShowWindow(work.pageLayer.hintWindow, SW_SHOWNOACTIVATE);
        PaintHintPopup(call.context);
    }
    return FALSE;
}

// Handles the alert a field check posts. RunDialogButton looks for this message in the queue and
// leaves it there, so this is where it is shown.
INT_PTR OnDeferredAlert(const PageCall& call, WPARAM wParam, LPARAM lParam) {
    ControlRecord* control = FindControl(call.context, call.page, static_cast<uint16_t>(wParam));
    const ImageRecord alert = AlertFromMessageParam(call.context, lParam);
    // Both the control and the alert must still be found; otherwise the message is dropped
    // silently.
    if (!control || !alert) return FALSE;
    ShowRuleMessage(call.context, alert, call.window);
    // The focus returns to the field after the message, so the user can correct it.
    if (control->window) SetFocus(control->window);
    return FALSE;
}

// Any other message goes to the page's controls until one takes it.
INT_PTR DispatchToControls(const PageCall& call, UINT message, WPARAM wParam, LPARAM lParam) {
    for (int i = 0; call.page && i < call.page->controlCount; ++i) {
        ControlRecord& control = call.page->controls[i];
        if (!control.window) continue;
        // For WM_DRAWITEM wParam is the id of the control to draw, so the others are not asked.
        if (message == WM_DRAWITEM && control.controlId != wParam) continue;
        if (DispatchControlMessage(call.context, call.page, &control, message, wParam, lParam) != 1) continue;
        // For these messages the dialog procedure must return the brush itself, not TRUE; it is
        // taken from DWLP_MSGRESULT.
        if (message == WM_CTLCOLORLISTBOX || message == WM_CTLCOLORSCROLLBAR)
            return GetWindowLongPtrW(call.window, DWLP_MSGRESULT);
        return TRUE;
    }
    return FALSE;
}

// Cases that return end the message here; those that break, such as an unfinished notification, go
// on to the page's controls.
INT_PTR HandlePageMessage(const PageCall& call, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            return OnPaint(call);
        case WM_ERASEBKGND:
            HideHint(call);
            if (call.page && call.page->window) LayoutPage(call.context, call.page, 0);
            // FALSE leaves erasing the background to the default dialog handling.
            return FALSE;
        case WM_NOTIFY:
            if (OnNotify(call, reinterpret_cast<const NMHDR*>(lParam))) return TRUE;
            break;
        case WM_HELP: {
            HideHint(call);
            const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
            if (info) ShowContextHelp(call.window, static_cast<HWND>(info->hItemHandle), WM_HELP);
            return TRUE;
        }
        case WM_CONTEXTMENU:
            return OnContextMenu(call, wParam, lParam);
        case WM_NCPAINT:
            return FALSE;
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            return OnMouse(call, message, wParam, lParam);
        // Swallowed here, so the page's controls do not see a double click sent to the page.
        case WM_LBUTTONDBLCLK:
            return FALSE;
        case WM_RBUTTONDBLCLK:
            return OnRightDoubleClick(call, wParam, lParam);
        case WM_INITDIALOG:
            return FinishPageInit(call);
        case WM_COMMAND:
            return OnCommand(call, wParam, lParam);
        case WM_TIMER:
            return OnTimer(call);
        case kShowDeferredAlert:
            return OnDeferredAlert(call, wParam, lParam);
        case kFitPageToClient:
            FitPageToClient(call.context, call.window);
            return FALSE;
        default:
            break;
    }
    return DispatchToControls(call, message, wParam, lParam);
}

}  // namespace

// Each message passes the same stages: find context and page, reset the item dialog guard, ask the
// feature modules, then the page itself. WM_MEASUREITEM is taken out first because it needs no
// context.
INT_PTR PageDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MEASUREITEM) return MeasureItem(wParam, lParam);
    PageCall call{window, nullptr, nullptr};
    if (message == WM_INITDIALOG) {
        call.context = reinterpret_cast<PrinterContext*>(lParam);
        if (!call.context || !call.context->workArea) return FALSE;
        // The record has no window yet, so the page is found by the current id, which must name
        // the page being created. StartPageInit then stores the window, and later messages find
        // the page by it.
        call.page = FindPage(call.context, call.context->currentPageId);
        StartPageInit(call);
    } else {
        call.context = PageContextOf(window);
        if (!call.context) return FALSE;
        call.page = FindPageByWindow(call.context, window);
    }
    // Comes before the modules, so the guard is reset even when a module takes the message.
    ResetItemDialogGuard(call.context, message, wParam, lParam, 0);
    if (SendFeatureModuleMessage(call.context, call.page, nullptr, message, wParam, lParam) == 1) {
        LayoutPage(call.context, call.page, 0);
        // A painted page still answers FALSE: the default handling then validates the update
        // region, without which Windows would keep sending WM_PAINT.
        return message == WM_PAINT ? FALSE : TRUE;
    }
    return HandlePageMessage(call, message, wParam, lParam);
}

void ResetItemDialogGuard(PrinterContext* context, UINT message, WPARAM wParam, LPARAM lParam, int force) {
    if (!context || !context->workArea) return;
    // Only WM_NOTIFY carries a pointer to a header in lParam; reading it for another message would
    // use an arbitrary value as an address.
    const auto* header = message == WM_NOTIFY ? reinterpret_cast<const NMHDR*>(lParam) : nullptr;
    const bool sheetEnds = header && (header->code == PSN_APPLY || header->code == PSN_RESET);
    const bool buttonPressed = message == WM_COMMAND && IsDialogButton(LOWORD(wParam));
    if (!force && !sheetEnds && !buttonPressed) return;
    // The open mark and the remembered item are cleared together, so that neither is left without
    // the other.
    context->workArea->itemDialogOpen = 0;
    context->workArea->itemDialogItem = nullptr;
}

}  // namespace tavl::ui
