// A scroll bar's own modal tracking of a mouse press: an arrow or the page area beside the thumb
// scrolls at once and repeats while the button stays down over it (first after 400 ms, then every
// 100 ms); a press on the thumb drags it (SB_THUMBTRACK) and drops it (SB_THUMBPOSITION). The loop
// waits for messages, dispatches the others, and ends at the release, at the loss of the capture,
// when the bar is destroyed, at WM_QUIT (posted again for the caller's loop) or after a bounded
// number of idle waits.
#include <algorithm>

#include "platform/windows/commctrl.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/window_geometry.h"
#include "platform/windows/window_input.h"
#include "platform/windows/window_mouse.h"
#include "platform/windows/window_queue.h"
#include "controls/window_controls.h"

namespace tavl::platform {
namespace {

constexpr UINT_PTR kRepeatTimer = 0xFFF0;
constexpr UINT kFirstRepeat = 400;
constexpr UINT kNextRepeat = 100;
// Waits without any message before the loop gives up (about a minute of 50 ms sleeps).
constexpr int kMaxIdleWaits = 1200;

enum class Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct BarShape {
    bool vertical;
    int length;  // along the bar
    int arrow;
    int minimum;
    int maximum;
    int position;
};

BarShape ShapeOf(HWND bar) {
    BarShape shape{};
    shape.vertical = (GetWindowLongPtrW(bar, GWL_STYLE) & SBS_VERT) != 0;
    RECT client{};
    GetClientRect(bar, &client);
    shape.length = shape.vertical ? client.bottom - client.top : client.right - client.left;
    shape.arrow = GetSystemMetrics(shape.vertical ? SM_CYVSCROLL : SM_CXHSCROLL);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_POS, 0, 0, 0, 0, 0};
    SendMessageW(bar, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
    shape.minimum = info.nMin;
    shape.maximum = info.nMax;
    shape.position = info.nPos;
    return shape;
}

int Along(const BarShape& shape, LPARAM point) { return shape.vertical ? GET_Y_LPARAM(point) : GET_X_LPARAM(point); }

// The room the thumb moves in, and where it starts now.
int TrackRoom(const BarShape& shape) { return std::max(0, shape.length - 3 * shape.arrow); }
int ThumbStart(const BarShape& shape) {
    const int range = shape.maximum - shape.minimum;
    if (range <= 0) return shape.arrow;
    return shape.arrow + static_cast<int>(static_cast<long long>(TrackRoom(shape)) * (shape.position - shape.minimum) / range);
}

Part PartAt(const BarShape& shape, int at) {
    if (at < 0 || at >= shape.length) return Part::None;
    if (at < shape.arrow) return Part::LineUp;
    if (at >= shape.length - shape.arrow) return Part::LineDown;
    const int thumb = ThumbStart(shape);
    if (at < thumb) return Part::PageUp;
    if (at < thumb + shape.arrow) return Part::Thumb;
    return Part::PageDown;
}

WORD CodeOf(Part part) {
    switch (part) {
    case Part::LineUp: return SB_LINEUP;
    case Part::PageUp: return SB_PAGEUP;
    case Part::PageDown: return SB_PAGEDOWN;
    case Part::LineDown: return SB_LINEDOWN;
    default: return SB_ENDSCROLL;
    }
}

void Notify(HWND bar, const BarShape& shape, WORD code, int position) {
    HWND parent = GetParent(bar);
    if (!parent) return;
    SendMessageW(parent, shape.vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(position)),
                 reinterpret_cast<LPARAM>(bar));
}

int PositionAt(const BarShape& shape, int thumbStart) {
    const int room = TrackRoom(shape);
    if (room <= 0) return shape.minimum;
    const int offset = std::clamp(thumbStart - shape.arrow, 0, room);
    return shape.minimum + static_cast<int>(static_cast<long long>(offset) * (shape.maximum - shape.minimum) / room);
}

}  // namespace

void TrackScrollBar(HWND bar, LPARAM point) {
    if (!IsWindowEnabled(bar)) return;
    const BarShape shape = ShapeOf(bar);
    const Part pressed = PartAt(shape, Along(shape, point));
    if (pressed == Part::None) return;
    const int grab = Along(shape, point) - ThumbStart(shape);
    int dragged = shape.position;
    if (pressed != Part::Thumb) {
        Notify(bar, shape, CodeOf(pressed), 0);
        SetTimer(bar, kRepeatTimer, kFirstRepeat, nullptr);
    }
    SetCapture(bar);
    bool over = true;
    bool quit = false;
    WPARAM quitCode = 0;
    for (int idle = 0; idle < kMaxIdleWaits;) {
        if (!IsWindow(bar) || GetCapture() != bar) break;
        MSG message{};
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (!WaitMessage()) break;
            ++idle;
            continue;
        }
        idle = 0;
        if (message.message == WM_QUIT) {
            quit = true;
            quitCode = message.wParam;
            break;
        }
        if (message.hwnd == bar && message.message == WM_LBUTTONUP) break;
        if (message.hwnd == bar && message.message == WM_MOUSEMOVE) {
            if (pressed == Part::Thumb) {
                dragged = PositionAt(shape, Along(shape, message.lParam) - grab);
                SetScrollTracking(bar, true, dragged);
                Notify(bar, shape, SB_THUMBTRACK, dragged);
            } else {
                over = PartAt(ShapeOf(bar), Along(shape, message.lParam)) == pressed;
            }
            continue;
        }
        if (message.hwnd == bar && message.message == WM_TIMER && message.wParam == kRepeatTimer) {
            if (over) Notify(bar, shape, CodeOf(pressed), 0);
            SetTimer(bar, kRepeatTimer, kNextRepeat, nullptr);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (IsWindow(bar)) {
        KillTimer(bar, kRepeatTimer);
        if (GetCapture() == bar) ReleaseCapture();
        if (pressed == Part::Thumb) Notify(bar, shape, SB_THUMBPOSITION, dragged);
        SetScrollTracking(bar, false, dragged);
        Notify(bar, shape, SB_ENDSCROLL, 0);
    }
    if (quit) PostQuitMessage(static_cast<int>(quitCode));
}

}  // namespace tavl::platform
