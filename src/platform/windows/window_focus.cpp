// Keyboard focus and mouse capture of each thread.
#include "platform/base/kernel32.h"
#include "platform/windows/window_input.h"
#include "platform/windows/window_keys.h"
#include "windows/window_table.h"

namespace tavl::platform {
namespace {

// Moves one of the thread's window slots (focus or capture) to window; the window it held before.
// *refused is set for a window that cannot take it.
template <typename Slot>
HWND MoveSlot(HWND window, Slot slot, bool enabledOnly, bool* refused) {
    WindowTable& table = WindowTable::Instance();
    auto guard = table.Lock();
    *refused = false;
    if (window) {
        Window* record = table.Find(window);
        if (!record) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            *refused = true;
            return nullptr;
        }
        if (enabledOnly && (record->style & WS_DISABLED)) {
            *refused = true;
            return nullptr;
        }
    }
    HWND& held = slot(table, GetCurrentThreadId());
    HWND previous = held;
    held = window;
    return previous;
}

HWND& FocusSlot(WindowTable& table, DWORD thread) { return table.Focus(thread); }
HWND& CaptureSlot(WindowTable& table, DWORD thread) { return table.Capture(thread); }

HWND ReadSlot(HWND& (*slot)(WindowTable&, DWORD)) {
    WindowTable& table = WindowTable::Instance();
    auto guard = table.Lock();
    return slot(table, GetCurrentThreadId());
}

}  // namespace
}  // namespace tavl::platform

extern "C" {

HWND SetFocus(HWND window) {
    using namespace tavl::platform;
    bool refused = false;
    HWND previous = MoveSlot(window, FocusSlot, true, &refused);
    if (refused || previous == window) return refused ? nullptr : previous;
    if (previous) CallWindowProcedure(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    if (window) CallWindowProcedure(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND GetFocus() { return tavl::platform::ReadSlot(tavl::platform::FocusSlot); }

HWND SetCapture(HWND window) {
    using namespace tavl::platform;
    bool refused = false;
    HWND previous = MoveSlot(window, CaptureSlot, false, &refused);
    if (!refused && previous && previous != window) {
        CallWindowProcedure(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    }
    return previous;
}

BOOL ReleaseCapture() {
    using namespace tavl::platform;
    bool refused = false;
    HWND previous = MoveSlot(nullptr, CaptureSlot, false, &refused);
    if (previous) CallWindowProcedure(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() { return tavl::platform::ReadSlot(tavl::platform::CaptureSlot); }

}  // extern "C"

namespace {

// The cursor each thread shows (the headless system draws none; the controls read it back).
thread_local HCURSOR t_cursor = nullptr;

}  // namespace

extern "C" HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR before = t_cursor;
    t_cursor = cursor;
    return before;
}

extern "C" HCURSOR GetCursor() { return t_cursor; }
