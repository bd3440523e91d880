// Visibility, enabled state and the active window of each thread.
#include <algorithm>

#include "platform/base/kernel32.h"
#include "windows/window_table.h"

namespace tavl::platform {
namespace {

// What each ShowWindow command does: show or hide, and whether a shown top-level window becomes
// the active one.
struct ShowCommandRow {
    int command;
    bool show;
    bool activate;
};
// ShowWindow accepts only the commands listed here. The two flags are separate: SW_SHOWMINIMIZED
// and SW_MINIMIZE both set WS_VISIBLE, but only the first activates the window.
constexpr ShowCommandRow kShowCommands[] = {
    {SW_HIDE, false, false},
    {SW_SHOWNORMAL, true, true},
    {SW_SHOWMINIMIZED, true, true},
    {SW_SHOWMAXIMIZED, true, true},
    {SW_SHOWNOACTIVATE, true, false},
    {SW_SHOW, true, true},
    {SW_MINIMIZE, true, false},
    {SW_SHOWMINNOACTIVE, true, false},
    {SW_SHOWNA, true, false},
    {SW_RESTORE, true, true},
    {SW_SHOWDEFAULT, true, true},
};

// The old window hears of its loss before the new one hears of its gain, and each message carries
// the other window in lParam. Call this with the table's lock released, since CallWindowProcedure
// takes it.
void SendActivation(HWND deactivated, HWND activated) {
    if (deactivated && deactivated != activated) {
        CallWindowProcedure(deactivated, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(activated));
    }
    if (activated) {
        CallWindowProcedure(activated, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(deactivated));
    }
}

// Changes a style bit; whether it changed. Null record: false with ERROR_INVALID_WINDOW_HANDLE.
bool ChangeStyleBit(HWND window, DWORD bit, bool set, bool* wasSet) {
    // The result is true for every live window, even when the bit already had the wanted value.
    // Callers compare wasSet with the new state to learn whether anything changed; it is not
    // written for an unknown handle.
    return WithWindow(window, [&](Window& record) {
        *wasSet = (record.style & bit) != 0;
        record.style = set ? record.style | bit : record.style & ~bit;
        return true;
    });
}

}  // namespace

// Works on the top-level root, so activating a child activates the window that contains it. The
// history is that of the window's own thread. Null means either that nothing was active before or
// that the window is unknown.
HWND ActivateWindow(HWND window) {
    WindowTable& table = WindowTable::Instance();
    HWND previous = nullptr;
    {
        auto guard = table.Lock();
        window = RootOf(table, window);
        Window* record = table.Find(window);
        if (!record) return nullptr;
        std::vector<HWND>& history = table.Activations(record->thread);
        previous = history.empty() ? nullptr : history.back();
        if (previous == window) return previous;
        // Moving the entry keeps each window in the history once: activating A in A, B, C gives B,
        // C, A and returns C. The early return above spares an already active window the messages.
        std::erase(history, window);
        history.push_back(window);
    }
    // The lock's scope has ended by now, because the window procedures called here may use the
    // table themselves.
    SendActivation(previous, window);
    return previous;
}

void ActivateNextAfter(HWND window) {
    WindowTable& table = WindowTable::Instance();
    HWND next = nullptr;
    {
        auto guard = table.Lock();
        Window* record = table.Find(window);
        if (!record) return;
        std::vector<HWND>& history = table.Activations(record->thread);
        // Must be read before the erase below, which removes the evidence. A window that was not
        // active only loses its history entry, and no messages are sent.
        const bool wasActive = !history.empty() && history.back() == window;
        std::erase(history, window);
        if (!wasActive) return;
        // The window activated before, skipping those hidden or on their way out since.
        while (!history.empty()) {
            Window* candidate = table.Find(history.back());
            if (candidate && !candidate->destroying && (candidate->style & WS_VISIBLE)) {
                next = history.back();
                break;
            }
            // Passed-over windows leave the history for good and return only by being activated
            // again. With A, B, C, where C is hidden and B is already invisible, C is erased, B is
            // popped and A becomes active.
            history.pop_back();
        }
    }
    SendActivation(window, next);
}

}  // namespace tavl::platform

extern "C" {

BOOL ShowWindow(HWND window, int command) {
    using namespace tavl::platform;
    const ShowCommandRow* row = nullptr;
    for (const ShowCommandRow& candidate : kShowCommands) {
        if (candidate.command == command) row = &candidate;
    }
    if (!row) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    bool wasVisible = false;
    // The style changes before any message goes out, so a procedure that asks about visibility
    // during WM_SHOWWINDOW sees the new state.
    if (!ChangeStyleBit(window, WS_VISIBLE, row->show, &wasVisible)) return FALSE;
    if (wasVisible != row->show) CallWindowProcedure(window, WM_SHOWWINDOW, row->show, 0);
    bool topLevel = false;
    {
        WindowTable& table = WindowTable::Instance();
        auto guard = table.Lock();
        // Looked up again because the WM_SHOWWINDOW handler may have destroyed the window. In that
        // case topLevel stays false and activation is left alone.
        Window* record = table.Find(window);
        topLevel = record && !record->parent;
    }
    // Depends on the command, not on a change of visibility: SW_SHOW on a window already visible
    // still brings it to the front of the activation order.
    if (topLevel && row->show && row->activate) ActivateWindow(window);
    if (topLevel && !row->show) ActivateNextAfter(window);
    // This is the earlier visibility, not success: showing a hidden window returns FALSE, just as
    // an unknown handle does.
    return wasVisible;
}

BOOL IsWindowVisible(HWND window) {
    using namespace tavl::platform;
    WindowTable& table = WindowTable::Instance();
    auto guard = table.Lock();
    Window* record = table.Find(window);
    if (!record) return FALSE;
    // Every ancestor needs WS_VISIBLE too, so a child with the bit set inside a hidden parent is
    // reported as not visible. The walk ends when a top-level window's null parent is not found.
    for (; record; record = table.Find(record->parent)) {
        if (!(record->style & WS_VISIBLE)) return FALSE;
    }
    return TRUE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
    bool wasDisabled = false;
    if (!tavl::platform::ChangeStyleBit(window, WS_DISABLED, !enable, &wasDisabled)) return FALSE;
    // Equal values mean a change, since one says disabled and the other enabled: a disabled window
    // being enabled has both true. WM_ENABLE is sent only then.
    if (wasDisabled == static_cast<bool>(enable)) {
        tavl::platform::CallWindowProcedure(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
    using namespace tavl::platform;
    WindowTable& table = WindowTable::Instance();
    auto guard = table.Lock();
    Window* record = table.Find(window);
    // Looks at the window's own bit only; unlike IsWindowVisible, it does not consult the parents.
    return record && !(record->style & WS_DISABLED);
}

HWND GetActiveWindow() {
    using namespace tavl::platform;
    WindowTable& table = WindowTable::Instance();
    auto guard = table.Lock();
    return table.LastActivated(GetCurrentThreadId());
}

HWND SetActiveWindow(HWND window) {
    using namespace tavl::platform;
    // A window of another thread is as unknown to this one as a destroyed one.
    std::optional<DWORD> thread = WithWindow(window, [](Window& record) { return std::optional(record.thread); });
    // The optional tells an unknown window apart from any thread number. WithWindow has already
    // set the last error.
    if (!thread) return nullptr;
    if (*thread != GetCurrentThreadId()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return ActivateWindow(window);
}

}  // extern "C"
