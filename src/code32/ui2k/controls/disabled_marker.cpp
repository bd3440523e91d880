// The info marker beside a greyed control: a small picture that shows the hand cursor and, when
// clicked (or its space key released), the reason the control is greyed.
#include "common/context/printer_context.h"
#include "common/model_tables/page_table.h"
#include "common/resources/resource_dlls.h"
#include "common/system/printer_identity.h"
#include "platform/windows/user32.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/window_input.h"
#include "platform/windows/window_keys.h"
#include "platform/windows/window_mouse.h"
#include "platform/windows/window_paint_messages.h"
#include "ui2k/change/change_needs.h"
#include "ui2k/controls/controls_needs.h"
#include "ui2k/pages/page_context.h"

namespace tavl {
namespace {

constexpr uint16_t kMarkerPicture = 7006;
constexpr uint32_t kMarkerPictureFit = 1;

// The marker that last took the focus, shared by all markers of all sheets.
HWND g_focusedMarker = nullptr;

// The procedure the markers replaced: the static class's own.
WNDPROC StaticProcedure() {
    // The lookup runs once, on the first call, and its result is kept, even a null one;
    // DisabledMarkerProc then falls back to DefWindowProcW.
    static WNDPROC procedure = [] {
        WNDCLASSEXW info{};
        info.cbSize = sizeof info;
        return GetClassInfoExW(nullptr, u"Static", &info) ? info.lpfnWndProc : nullptr;
    }();
    return procedure;
}

// Converts the marker's screen rectangle to the parent's client coordinates and invalidates that
// part of the parent, with erasing. With the parent's client origin at screen (100, 200), a marker
// at (110, 220)-(126, 236) becomes (10, 20)-(26, 36).
void InvalidateInParent(HWND marker) {
    HWND parent = GetParent(marker);
    RECT rectangle{};
    GetWindowRect(marker, &rectangle);
    POINT corners[2] = {{rectangle.left, rectangle.top}, {rectangle.right, rectangle.bottom}};
    ScreenToClient(parent, &corners[0]);
    ScreenToClient(parent, &corners[1]);
    const RECT inParent{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    InvalidateRect(parent, &inParent, TRUE);
}

// The dotted focus frame around the marker's picture.
void DrawFocusFrame(HWND marker) {
    HDC dc = GetDC(marker);
    if (!dc) return;
    RECT client{};
    GetClientRect(marker, &client);
    // DrawFocusRect inverts pixels, so a second call on the same rectangle would remove the frame.
    // The paint handler therefore calls this once, after the picture.
    DrawFocusRect(dc, &client);
    ReleaseDC(marker, dc);
}

void ShowReason(PrinterContext* context, const ControlRecord& control) {
    if (!context || !context->workArea || control.messageId == 0) return;
    WCHAR* text = context->workArea->ui.workText;
    // Emptied first because the buffer is shared and may still hold text from an earlier use.
    text[0] = 0;
    LoadDriverString(context, control.messageId, text, kWorkTextChars, ExpandValue::Yes);
    // The box is owned by the greyed control, not the marker. It runs its own message loop, so
    // DisabledMarkerProc can be entered again before this call returns.
    MessageBoxW(control.window, text, GetPrinterName(context), MB_ICONINFORMATION);
}

}  // namespace

LRESULT DisabledMarkerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* control = reinterpret_cast<const ControlRecord*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    PrinterContext* context = ui::PageContextOf(GetParent(window));
    // Null when the context or its work area is missing; a non-null layer therefore also proves
    // that both can be used below.
    const PageLayerState* layer = context && context->workArea ? &context->workArea->pageLayer : nullptr;
    switch (message) {
    case WM_PAINT:
        if (context) DrawLayoutPicture(context, window, nullptr, kMarkerPicture, kMarkerPictureFit);
        if (GetFocus() == window && g_focusedMarker == window) DrawFocusFrame(window);
        ValidateRect(window, nullptr);
        return 0;
    case WM_SETFOCUS:
        g_focusedMarker = window;
        InvalidateInParent(window);
        return 0;
    case WM_KILLFOCUS:
        InvalidateInParent(window);
        return 0;
    case WM_NCHITTEST:
        // The old cursor is saved only when the hand is not yet shown. Otherwise the next hit test
        // would overwrite savedCursor with the hand itself.
        if (layer && layer->handCursor && GetCursor() != layer->handCursor) {
            context->workArea->pageLayer.savedCursor = SetCursor(layer->handCursor);
        }
        // With the capture, moves outside the marker still arrive here, and WM_MOUSEMOVE uses them
        // to let the capture go. HTCLIENT is answered directly because a static control may report
        // itself as transparent to the mouse.
        SetCapture(window);
        return HTCLIENT;
    case WM_MOUSEMOVE: {
        RECT client{};
        GetClientRect(window, &client);
        // The signed macros matter: under capture a position left of or above the marker is
        // negative. The right and bottom edges count as outside, so in a client area 16 wide x =
        // 15 is inside and x = 16 is not.
        const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (at.x < client.left || at.y < client.top || at.x >= client.right || at.y >= client.bottom) {
            if (GetCapture() == window) ReleaseCapture();
            return 0;
        }
        return 1;
    }
    case WM_LBUTTONDOWN:
        if (layer && layer->pressedHandCursor) SetCursor(layer->pressedHandCursor);
        return 0;
    case WM_KEYUP:
        // Releasing space shares the path of the mouse release; other keys go on to the static
        // class's procedure.
        if (wParam != VK_SPACE) break;
        [[fallthrough]];
    case WM_LBUTTONUP:
        // The plain hand must come back before ShowReason, which does not return until the box is
        // closed.
        if (layer && layer->handCursor) SetCursor(layer->handCursor);
        if (control) ShowReason(context, *control);
        return 0;
    case WM_NCPAINT:
        return 0;
    default:
        break;
    }
    WNDPROC previous = StaticProcedure();
    return previous ? CallWindowProcW(previous, window, message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace tavl
