// "ScrollBar", "msctls_trackbar32" and "msctls_updown32": a position inside a range. A scroll bar
// only reports what the user does (the parent moves it); a track bar moves and then reports; an
// up-down control asks its parent (UDN_DELTAPOS) before it moves.
#include <algorithm>
#include <utility>

#include "platform/windows/commctrl.h"
#include "platform/windows/window_geometry.h"
#include "platform/windows/window_mouse.h"
#include "platform/base/wide_string.h"
#include "controls/window_controls.h"
#include "windows/window_table.h"

namespace tavl::platform {
namespace {

// Keeps a minimum, maximum and position for each window and answers the messages of three control
// classes from it. A class procedure passes its message table to RangeProcedure, which finds the
// row and runs its operation on the window's RangeState under the window table's lock. The
// position changes only through MoveTo, so it ends up clamped to the range. The user-action
// functions copy what they need into an ActionTarget first and send to the parent afterwards,
// outside the WithWindow callback. The exported scroll functions at the end are thin wrappers that
// send SBM_ messages to the control.
struct RangeState : ControlState {
    bool initialised = false;
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    int lineSize = 1;
    int pageSize = 20;
    HWND buddy = nullptr;
    UINT scrollPage = 0;  // a scroll bar's page (SIF_PAGE)
    int trackPos = 0;     // the thumb while it is dragged
    bool tracking = false;
};

// Each class's range before anything is set: 0-100 for scroll and track bars; an up-down control
// counts from 100 down to 0.
struct RangeDefaultRow {
    const char16_t* className;
    int minimum;
    int maximum;
};
constexpr RangeDefaultRow kRangeDefaults[] = {
    {WC_SCROLLBARW, 0, 100},
    {TRACKBAR_CLASSW, 0, 100},
    {UPDOWN_CLASSW, 100, 0},
};

// Fills in the class defaults on the first access only, so a range set later is not overwritten.
// The position starts at 0, which lies inside both 0 to 100 and 100 to 0.
RangeState& StateOf(Window& window) {
    RangeState& state = ControlStateOf<RangeState>(window);
    if (!state.initialised) {
        state.initialised = true;
        for (const RangeDefaultRow& row : kRangeDefaults) {
            if (WideEqualsNoCase(window.windowClass->name, row.className)) {
                state.minimum = row.minimum;
                state.maximum = row.maximum;
            }
        }
    }
    return state;
}

// The ends are sorted first because a range may run backwards, and std::clamp is undefined when
// its low bound exceeds its high one. With an up-down control's 100 to 0, a position of 120
// becomes 100.
int Clamp(const RangeState& state, int position) {
    return std::clamp(position, std::min(state.minimum, state.maximum), std::max(state.minimum, state.maximum));
}

// Sets the position (kept inside the range); the one before.
int MoveTo(RangeState& state, int position) {
    const int before = state.position;
    state.position = Clamp(state, position);
    return before;
}

// Sets the range and pulls the position inside it; the position before when it moved, else 0.
LRESULT SetRange(RangeState& state, int minimum, int maximum) {
    state.minimum = minimum;
    state.maximum = maximum;
    // Both ends must be stored before this call, which clamps against them. Position 80 with a new
    // range of 0 to 50 moves to 50 and the result is 80; position 30 stays and the result is 0.
    const int before = MoveTo(state, state.position);
    return before != state.position ? before : 0;
}

using RangeOperation = LRESULT (*)(RangeState& state, WPARAM wParam, LPARAM lParam);
// The operations are lambdas without captures, which convert to plain function pointers, so the
// tables below can be constexpr.
struct RangeMessageRow {
    UINT message;
    RangeOperation operation;
};

// The cast to SHORT restores the sign of a packed 16-bit value: a low word of 0xFFFF reads as -1,
// not 65535.
int Low(LPARAM value) { return static_cast<SHORT>(LOWORD(value)); }
int High(LPARAM value) { return static_cast<SHORT>(HIWORD(value)); }

LRESULT SetScrollInfoOf(RangeState& s, LPARAM l) {
    const auto* info = reinterpret_cast<const SCROLLINFO*>(l);
    // A null pointer or a structure of another size is rejected before anything is changed.
    if (!info || info->cbSize != sizeof(SCROLLINFO)) return 0;
    if (info->fMask & SIF_RANGE) {
        s.minimum = info->nMin;
        s.maximum = info->nMax;
    }
    if (info->fMask & SIF_PAGE) s.scrollPage = info->nPage;
    // Runs even without SIF_POS, because a new range may have left the old position outside. It
    // has to follow the range update: with range 0 to 10 and nPos 25 in one call, the position
    // becomes 10.
    MoveTo(s, (info->fMask & SIF_POS) ? info->nPos : s.position);
    return s.position;
}

LRESULT GetScrollInfoOf(RangeState& s, LPARAM l) {
    auto* info = reinterpret_cast<SCROLLINFO*>(l);
    if (!info || info->cbSize != sizeof(SCROLLINFO)) return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = s.minimum;
        info->nMax = s.maximum;
    }
    if (info->fMask & SIF_PAGE) info->nPage = s.scrollPage;
    if (info->fMask & SIF_POS) info->nPos = s.position;
    // During a drag the thumb and the stored position differ, since only the parent moves the bar.
    // Outside a drag the stored position stands in for the thumb.
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s.tracking ? s.trackPos : s.position;
    return TRUE;
}

constexpr RangeMessageRow kScrollBarMessages[] = {
    {SBM_SETPOS, [](RangeState& s, WPARAM w, LPARAM) -> LRESULT { return MoveTo(s, static_cast<int>(w)); }},
    {SBM_GETPOS, [](RangeState& s, WPARAM, LPARAM) -> LRESULT { return s.position; }},
    {SBM_SETRANGE, [](RangeState& s, WPARAM w, LPARAM l) { return SetRange(s, static_cast<int>(w), static_cast<int>(l)); }},
    {SBM_SETRANGEREDRAW, [](RangeState& s, WPARAM w, LPARAM l) { return SetRange(s, static_cast<int>(w), static_cast<int>(l)); }},
    {SBM_GETRANGE, [](RangeState& s, WPARAM w, LPARAM l) -> LRESULT {
         // Either pointer may be null, in which case that end is skipped. GetScrollRange passes
         // its caller's pointers straight through to here.
         if (w) *reinterpret_cast<int*>(w) = s.minimum;
         if (l) *reinterpret_cast<int*>(l) = s.maximum;
         return 0;
     }},
    {SBM_SETSCROLLINFO, [](RangeState& s, WPARAM, LPARAM l) { return SetScrollInfoOf(s, l); }},
    {SBM_GETSCROLLINFO, [](RangeState& s, WPARAM, LPARAM l) { return GetScrollInfoOf(s, l); }},
};

// The messages that set one end pass the other stored end along, so the position is clamped
// against the whole range each time. A minimum of 150 set on 0 to 100 gives a backwards range, and
// position 0 moves to 100. The size setters return the previous size.
constexpr RangeMessageRow kTrackBarMessages[] = {
    {TBM_GETPOS, [](RangeState& s, WPARAM, LPARAM) -> LRESULT { return s.position; }},
    {TBM_SETPOS, [](RangeState& s, WPARAM, LPARAM l) -> LRESULT { MoveTo(s, static_cast<int>(l)); return 0; }},
    {TBM_GETRANGEMIN, [](RangeState& s, WPARAM, LPARAM) -> LRESULT { return s.minimum; }},
    {TBM_GETRANGEMAX, [](RangeState& s, WPARAM, LPARAM) -> LRESULT { return s.maximum; }},
    {TBM_SETRANGE, [](RangeState& s, WPARAM, LPARAM l) -> LRESULT { SetRange(s, Low(l), High(l)); return 0; }},
    {TBM_SETRANGEMIN, [](RangeState& s, WPARAM, LPARAM l) -> LRESULT { SetRange(s, static_cast<int>(l), s.maximum); return 0; }},
    {TBM_SETRANGEMAX, [](RangeState& s, WPARAM, LPARAM l) -> LRESULT { SetRange(s, s.minimum, static_cast<int>(l)); return 0; }},
    {TBM_SETPAGESIZE, [](RangeState& s, WPARAM, LPARAM l) -> LRESULT { return std::exchange(s.pageSize, static_cast<int>(l)); }},
    {TBM_GETPAGESIZE, [](RangeState& s, WPARAM, LPARAM) -> LRESULT { return s.pageSize; }},
    {TBM_SETLINESIZE, [](RangeState& s, WPARAM, LPARAM l) -> LRESULT { return std::exchange(s.lineSize, static_cast<int>(l)); }},
    {TBM_GETLINESIZE, [](RangeState& s, WPARAM, LPARAM) -> LRESULT { return s.lineSize; }},
};

// The packed form carries the maximum in the low word and the minimum in the high word, hence High
// before Low in UDM_SETRANGE. The 32-bit form passes the minimum in wParam and the maximum in
// lParam.
constexpr RangeMessageRow kUpDownMessages[] = {
    {UDM_SETRANGE, [](RangeState& s, WPARAM, LPARAM l) -> LRESULT { SetRange(s, High(l), Low(l)); return 0; }},
    {UDM_GETRANGE, [](RangeState& s, WPARAM, LPARAM) -> LRESULT {
         // Each end keeps its low 16 bits, so -1 is packed as 0xFFFF. The default range of 100 to
         // 0 gives a low word of 0 and a high word of 100.
         return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(s.maximum), static_cast<WORD>(s.minimum)));
     }},
    {UDM_SETRANGE32, [](RangeState& s, WPARAM w, LPARAM l) -> LRESULT { SetRange(s, static_cast<int>(w), static_cast<int>(l)); return 0; }},
    {UDM_GETRANGE32, [](RangeState& s, WPARAM w, LPARAM l) -> LRESULT {
         if (w) *reinterpret_cast<int*>(w) = s.minimum;
         if (l) *reinterpret_cast<int*>(l) = s.maximum;
         return 0;
     }},
    {UDM_SETPOS, [](RangeState& s, WPARAM, LPARAM l) -> LRESULT { return MoveTo(s, Low(l)); }},
    {UDM_GETPOS, [](RangeState& s, WPARAM, LPARAM) -> LRESULT { return static_cast<WORD>(s.position); }},
    {UDM_SETPOS32, [](RangeState& s, WPARAM, LPARAM l) -> LRESULT { return MoveTo(s, static_cast<int>(l)); }},
    {UDM_GETPOS32, [](RangeState& s, WPARAM, LPARAM l) -> LRESULT {
         // This is an error flag, so FALSE tells the caller that the returned position is valid.
         if (l) *reinterpret_cast<BOOL*>(l) = FALSE;
         return s.position;
     }},
    {UDM_SETBUDDY, [](RangeState& s, WPARAM w, LPARAM) -> LRESULT {
         return reinterpret_cast<LRESULT>(std::exchange(s.buddy, reinterpret_cast<HWND>(w)));
     }},
    {UDM_GETBUDDY, [](RangeState& s, WPARAM, LPARAM) -> LRESULT { return reinterpret_cast<LRESULT>(s.buddy); }},
};

// The lock is taken only once a row matches, so DefWindowProcW runs without it. Operations run
// while it is held and therefore touch just the state and the caller's memory; they send no
// messages. A window missing from the table yields 0.
LRESULT RangeProcedure(std::span<const RangeMessageRow> rows, HWND window, UINT message, WPARAM wParam,
                       LPARAM lParam) {
    for (const RangeMessageRow& row : rows) {
        if (row.message != message) continue;
        WindowTable& table = WindowTable::Instance();
        auto guard = table.Lock();
        Window* record = table.Find(window);
        return record ? row.operation(StateOf(*record), wParam, lParam) : 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// What a user's action needs to know of the control: whether it can act, its parent, id and
// orientation, and its position after the action.
struct ActionTarget {
    bool valid = false;
    HWND parent = nullptr;
    LONG_PTR id = 0;
    bool vertical = false;
    int position = 0;
};

ActionTarget TargetOf(HWND control, const char16_t* className, DWORD verticalStyle, bool vertical_when_set) {
    return WithWindow(control, [&](Window& record) {
        ActionTarget target;
        // The class is checked before StateOf is called, so a handle of another class gets no
        // RangeState here. A disabled control is turned down as a user could not operate it.
        if (!WideEqualsNoCase(record.windowClass->name, className) || (record.style & WS_DISABLED)) return target;
        target.valid = true;
        target.parent = record.parent;
        target.id = record.id;
        // SBS_VERT and TBS_VERT mean vertical when set, while UDS_HORZ means horizontal when set.
        // For an up-down control without UDS_HORZ, false == false gives vertical.
        target.vertical = ((record.style & verticalStyle) != 0) == vertical_when_set;
        target.position = StateOf(record).position;
        return target;
    });
}

// The position travels in the high word of wParam, so only 16 bits arrive: 70000 is received as
// 4464. The control's handle in lParam tells the parent which control is reporting.
void SendScroll(const ActionTarget& target, HWND control, WORD code, int position) {
    if (!target.parent) return;
    SendMessageW(target.parent, target.vertical ? WM_VSCROLL : WM_HSCROLL,
                 MAKEWPARAM(code, static_cast<WORD>(position)), reinterpret_cast<LPARAM>(control));
}

}  // namespace

LRESULT ScrollBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == SBM_ENABLE_ARROWS) return EnableScrollBar(window, SB_CTL, static_cast<UINT>(wParam));
    // A quick second press arrives as a double click and must scroll as well. TrackScrollBar runs
    // its own message loop and returns when the press is over, so it is called before any table
    // lock is taken.
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        TrackScrollBar(window, lParam);
        return 0;
    }
    return RangeProcedure(kScrollBarMessages, window, message, wParam, lParam);
}

// Records the thumb for SIF_TRACKPOS queries without touching the stored position. TrackScrollBar
// calls it before each SB_THUMBTRACK, so a parent that asks from its handler gets the current
// thumb, and clears the flag only after SB_THUMBPOSITION.
void SetScrollTracking(HWND scrollBar, bool tracking, int position) {
    WithWindow(scrollBar, [&](Window& record) {
        RangeState& state = StateOf(record);
        state.tracking = tracking;
        state.trackPos = std::clamp(position, std::min(state.minimum, state.maximum), std::max(state.minimum, state.maximum));
        return 0;
    });
}
LRESULT TrackBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return RangeProcedure(kTrackBarMessages, window, message, wParam, lParam);
}
LRESULT UpDownProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return RangeProcedure(kUpDownMessages, window, message, wParam, lParam);
}

// The bar's own position is left alone; the parent is expected to set it in response. The result
// is true even without a parent, as it says only that the bar could be operated.
bool ScrollAsUser(HWND scrollBar, int code, int thumbPosition) {
    const ActionTarget target = TargetOf(scrollBar, WC_SCROLLBARW, SBS_VERT, true);
    if (!target.valid) return false;
    SendScroll(target, scrollBar, static_cast<WORD>(code), thumbPosition);
    SendScroll(target, scrollBar, SB_ENDSCROLL, 0);
    return true;
}

bool MoveTrackBarAsUser(HWND trackBar, int position) {
    ActionTarget target = TargetOf(trackBar, TRACKBAR_CLASSW, TBS_VERT, true);
    if (!target.valid) return false;
    // The position is read back after clamping, so the parent is told where the bar really is: a
    // request for 130 on 0 to 100 is reported as 100. The move comes first so that TBM_GETPOS
    // already agrees in the parent's handler.
    target.position = WithWindow(trackBar, [&](Window& record) {
        RangeState& state = StateOf(record);
        MoveTo(state, position);
        return state.position;
    });
    SendScroll(target, trackBar, TB_THUMBPOSITION, target.position);
    SendScroll(target, trackBar, TB_ENDTRACK, target.position);
    return true;
}

bool ClickUpDownAsUser(HWND upDown, int delta) {
    ActionTarget target = TargetOf(upDown, UPDOWN_CLASSW, UDS_HORZ, false);
    if (!target.valid) return false;
    if (target.parent) {
        // SendMessageW returns only after the parent has handled the notification, so a structure
        // on the stack is enough and the parent can write to it.
        NMUPDOWN change{{upDown, static_cast<UINT_PTR>(target.id), UDN_DELTAPOS}, target.position, delta};
        if (SendMessageW(target.parent, WM_NOTIFY, static_cast<WPARAM>(target.id), reinterpret_cast<LPARAM>(&change))) {
            return true;  // the parent refused the change
        }
        // The parent may have replaced the step: at position 10 with a delta of 1, writing 5 leads
        // to 15.
        delta = change.iDelta;
    }
    target.position = WithWindow(upDown, [&](Window& record) {
        RangeState& state = StateOf(record);
        // Uses the position stored now, not the copy in target, because the parent may have moved
        // the control while handling UDN_DELTAPOS.
        MoveTo(state, state.position + delta);
        return state.position;
    });
    SendScroll(target, upDown, SB_THUMBPOSITION, target.position);
    SendScroll(target, upDown, SB_ENDSCROLL, target.position);
    return true;
}

}  // namespace tavl::platform

extern "C" {

int SetScrollPos(HWND window, int bar, int position, BOOL redraw) {
    if (bar != SB_CTL) return 0;
    return static_cast<int>(SendMessageW(window, SBM_SETPOS, static_cast<WPARAM>(position), redraw));
}

int GetScrollPos(HWND window, int bar) {
    return bar == SB_CTL ? static_cast<int>(SendMessageW(window, SBM_GETPOS, 0, 0)) : 0;
}

BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw) {
    // The window is checked separately because the message result cannot show failure: SetRange
    // also returns 0 when the position did not move.
    if (bar != SB_CTL || !IsWindow(window)) return FALSE;
    SendMessageW(window, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(minimum), maximum);
    return TRUE;
}

BOOL GetScrollRange(HWND window, int bar, int* minimum, int* maximum) {
    if (bar != SB_CTL || !IsWindow(window)) return FALSE;
    SendMessageW(window, SBM_GETRANGE, reinterpret_cast<WPARAM>(minimum), reinterpret_cast<LPARAM>(maximum));
    return TRUE;
}

}  // extern "C"
