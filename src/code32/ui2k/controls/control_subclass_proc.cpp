// The window procedure installed on the page controls. The feature modules have the first look at
// every message of a control (a module answering 1 ends it); then the self-drawn controls paint,
// the edits filter keys and step with the arrows, the pictures and sliders take presses and show the
// hand cursor, and the repeat buttons run their loop. Everything else goes on to the control's own
// procedure.
#include "common/context/printer_context.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/model_tables/page_lookup.h"
#include "common/model_tables/page_table.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/window_input.h"
#include "platform/windows/window_keys.h"
#include "platform/windows/window_mouse.h"
#include "platform/windows/window_paint_messages.h"
#include "ui2k/controls/control_input.h"
#include "ui2k/controls/control_kinds.h"
#include "ui2k/controls/controls_needs.h"
#include "ui2k/controls/slider_controls.h"
#include "ui2k/pages/page_context.h"

namespace tavl {
namespace {

// ErasesItsBackground compares these two entries by index, so a third id added here has no effect
// until that test is extended.
constexpr uint16_t kPreviewPictures[] = {2026, 2027};

// Picture lists and preset lists qualify by kind alone, a picture only with one of the two ids
// above. For other controls the erase message goes on to the previous procedure.
bool ErasesItsBackground(const ControlRecord& control) {
    if (control.kind == kKindPictureList || control.kind == kKindPresetList) return true;
    return control.kind == kKindPicture &&
           (control.controlId == kPreviewPictures[0] || control.controlId == kPreviewPictures[1]);
}

// Greyed wins over the kind: a greyed picture list gets the layer's greyed brush, not the stock
// white one. The answer is 1 even when there is no DC or brush, so Windows takes the background as
// erased.
LRESULT EraseBackground(PrinterContext* context, const ControlRecord& control, HDC dc) {
    const PageLayerState& layer = context->workArea->pageLayer;
    HBRUSH brush = nullptr;
    if (IsControlGreyed(control)) brush = layer.greyedBrush.Get();
    else if (control.kind == kKindPictureList) brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    else brush = layer.whiteBrush.Get();
    RECT client{};
    GetClientRect(control.window, &client);
    if (dc && brush) FillRect(dc, &client, brush);
    return 1;
}

// Kinds 2 and 84 paint themselves; the paint of a picture goes into the control's paint DC.
LRESULT Paint(PrinterContext* context, PageRecord* page, ControlRecord* control) {
    // The shared paintDc is handed to a picture as it stands, but cleared for a slider before its
    // drawing starts. It is null again on return, so that a later paint does not inherit this
    // handle.
    UiWorkArea& ui = context->workArea->ui;
    if (control->kind == kKindPicture) {
        RECT client{};
        GetClientRect(control->window, &client);
        PaintPictureControl(context, page, control, ui.paintDc, &client);
    } else {
        ui.paintDc = nullptr;
        PaintSliderBar(context, page, control);
    }
    ui.paintDc = nullptr;
    // There is no BeginPaint here to clear the update region; without this call Windows would keep
    // sending WM_PAINT.
    ValidateRect(control->window, nullptr);
    return 0;
}

}  // namespace

LRESULT ControlSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* control = reinterpret_cast<ControlRecord*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // The previous procedure is stored in the record, so without a record there is nothing to
    // forward to.
    if (!control) return 0;
    const auto previous = reinterpret_cast<WNDPROC>(control->previousWindowProc);
    const auto forward = [&] { return CallWindowProcW(previous, window, message, wParam, lParam); };
    PrinterContext* context = ui::PageContextOf(GetParent(window));
    PageRecord* page = context ? FindPageByWindow(context, GetParent(window)) : nullptr;
    // The handlers below use the page and context->workArea without testing them, so this test
    // must stay ahead of the switch.
    if (!page || !context->workArea) return forward();
    // Only an answer of exactly 1 ends the message; after any other value the handling below still
    // runs.
    if (SendFeatureModuleMessage(context, page, control, message, wParam, lParam) == 1) return 0;

    LRESULT result = 0;
    switch (message) {
    case WM_PAINT:
        if (control->kind == kKindPicture || control->kind == kKindSlider) return Paint(context, page, control);
        break;
    case WM_KILLFOCUS:
        // The edit's own procedure must also see the loss of focus, so the result is ignored and
        // the message still goes on.
        if (control->kind == kKindNumericEdit) RunControlMessage(context, page, control, message, wParam, lParam);
        if (control->kind == kKindSlider) InvalidateRect(window, nullptr, TRUE);
        break;
    case WM_SETCURSOR: {
        const PageLayerState& layer = context->workArea->pageLayer;
        const HCURSOR shown = GetCursor();
        // Answering 1 ends the cursor handling; the default handling would put the class cursor
        // back in place of the hand.
        if (shown && (shown == layer.handCursor || shown == layer.pressedHandCursor)) return 1;
        break;
    }
    case WM_ERASEBKGND:
        if (ErasesItsBackground(*control)) return EraseBackground(context, *control, reinterpret_cast<HDC>(wParam));
        break;
    case WM_NCHITTEST:
        // For this message lParam holds screen coordinates, while the button messages below carry
        // client coordinates.
        if (HoverControl(context, page, control, lParam, &result)) return result;
        break;
    case WM_LBUTTONDOWN:
    // A window class that takes double clicks gets this message in place of the second
    // WM_LBUTTONDOWN, so both count as a press.
    case WM_LBUTTONDBLCLK:
        if (PressControl(context, page, control, message, wParam, lParam, &result)) return result;
        break;
    case WM_LBUTTONUP:
        if (ReleaseControl(context, page, control, message, wParam, lParam, &result)) return result;
        break;
    case WM_KEYUP:
        if (wParam == VK_SPACE && IsRepeatButton(*control) &&
            ReleaseControl(context, page, control, message, wParam, lParam, &result))
            return result;
        break;
    case WM_RBUTTONDOWN:
        // A right press while the left button is held ends the left press. The release is posted,
        // so it is handled after this message has been forwarded.
        if (wParam & MK_LBUTTON) PostMessageW(window, WM_LBUTTONUP, wParam, lParam);
        break;
    case WM_MOUSEMOVE: {
        const PageLayerState& layer = context->workArea->pageLayer;
        if ((wParam & MK_LBUTTON) && layer.handCursor && GetCursor() == layer.handCursor)
            SetCursor(layer.pressedHandCursor);
        break;
    }
    case WM_KEYDOWN:
        // Space acts as the mouse button for a repeat button: key down presses, key up releases.
        // If PressControl declines, the break skips the key filter; other keys fall through to it.
        if (wParam == VK_SPACE && IsRepeatButton(*control)) {
            if (PressControl(context, page, control, message, wParam, lParam, &result)) return result;
            break;
        }
        [[fallthrough]];
    case WM_CHAR:
    case WM_PASTE:
        if (FilterControlKey(context, page, control, message, wParam, lParam, &result)) return result;
        break;
    case kRepeatMessage:
        // A low word of 0 does not start the loop; such a message is forwarded like an unhandled
        // one.
        if (LOWORD(wParam) != 0 && IsRepeatButton(*control)) {
            RunRepeatLoop(context, page, control, wParam);
            return 0;
        }
        break;
    default:
        break;
    }
    return forward();
}

}  // namespace tavl
