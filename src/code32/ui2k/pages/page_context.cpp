// The context of a page window and the small window helpers every part of the page procedure uses.
#include "ui2k/pages/page_context.h"

#include "common/availability/control_state.h"
#include "common/rules/rules_items.h"
#include "platform/windows/window_geometry.h"
#include "ui2k/pages/pages_needs.h"

namespace tavl::ui {

// Messages can reach a dialog before WM_INITDIALOG has stored the context. They find null here,
// and PageDialogProc answers them with FALSE.
PrinterContext* PageContextOf(HWND window) {
    auto* context = reinterpret_cast<PrinterContext*>(GetWindowLongPtrW(window, DWLP_USER));
    return context && context->workArea ? context : nullptr;
}

void SetDialogResult(HWND window, LRESULT result) { SetWindowLongPtrW(window, DWLP_MSGRESULT, result); }

void GetControlText(HWND page, int controlId, WCHAR* buffer, int capacity) {
    // Emptied first, so a failed read leaves an empty string; the capacity must be at least 1.
    buffer[0] = 0;
    GetDlgItemTextW(page, controlId, buffer, capacity);
}

RECT ChildRectIn(HWND holder, HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    POINT topLeft{rect.left, rect.top};
    POINT bottomRight{rect.right, rect.bottom};
    ScreenToClient(holder, &topLeft);
    // Both corners are moved separately: with the holder's client origin at (100, 50), a child at
    // (110, 70)-(160, 90) gives (10, 20)-(60, 40).
    ScreenToClient(holder, &bottomRight);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

int RunPageRules(const PageCall& call) {
    if (!call.page || !call.page->optionKey) return 0;
    // A temporary control that lasts for this call only. Its item must be bound before
    // ApplyControlChange, which works on the control it is given.
    ControlRecord pageControl{};
    pageControl.optionKey = call.page->optionKey;
    SetControlImageItem(call.context, &pageControl, GetImageItemByKey(call.context, call.page->optionKey));
    return ApplyControlChange(call.context, call.page, &pageControl, 0, 0);
}

}  // namespace tavl::ui
