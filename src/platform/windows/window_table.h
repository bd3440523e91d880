// The process's window table: the record behind each HWND, the window classes, and each thread's
// posted-message queue and activation history.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/base/kernel32.h"
#include "platform/windows/user32.h"
#include "platform/windows/window_queue.h"

namespace tavl::platform {

// A registered window class; the standard classes are rows of window_classes.cpp.
struct WindowClass {
    std::u16string name;
    ATOM atom = 0;
    WNDPROC procedure = nullptr;
    int extraBytes = 0;  // cbWndExtra
    HINSTANCE instance = nullptr;
};

// The class a name or MAKEINTATOM stands for; null when none is registered.
std::shared_ptr<const WindowClass> FindWindowClass(LPCWSTR nameOrAtom);

// What a control class keeps beyond the window record (items, ranges, pages); one derived type
// per class, made on first use by ControlStateOf.
struct ControlState {
    virtual ~ControlState() = default;
};

// One window. Fields are read and written only under WindowTable's lock.
struct Window {
    HWND handle = nullptr;
    std::shared_ptr<const WindowClass> windowClass;
    WNDPROC procedure = nullptr;
    HINSTANCE instance = nullptr;
    HWND parent = nullptr;  // set for WS_CHILD windows
    HWND owner = nullptr;   // set for owned top-level windows
    DWORD thread = 0;
    LONG_PTR id = 0;
    std::u16string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect{};
    std::vector<HWND> children;  // creation order
    LONG_PTR userData = 0;
    std::vector<BYTE> extra;     // the class's cbWndExtra bytes
    bool destroying = false;     // WM_DESTROY sent; no second destruction
    WPARAM checkState = BST_UNCHECKED;  // buttons
    bool isDialog = false;
    SIZE baseUnits{};  // a dialog's: the dialog base units of its template's font
    bool dialogEnded = false;
    INT_PTR dialogResult = 0;
    std::shared_ptr<ControlState> controlState;
    bool updatePending = false;  // InvalidateRect until ValidateRect
    UINT scrollArrows = 0;       // EnableScrollBar of a scroll-bar control
    // A drop-down combo box keeps the height of its closed selection field; a height given to it
    // (template, MoveWindow, SetWindowPos) is the height of its dropped list. 0: any other window.
    LONG closedHeight = 0;
    LONG droppedHeight = 0;
};

// Gives the window a new size, as a drop-down combo box takes it: the height of its list, while the
// window keeps its closed height; lock held.
inline void ResizeWindowRecord(Window& window, LONG width, LONG height) {
    window.rect.right = window.rect.left + (width > 0 ? width : 0);
    if (window.closedHeight > 0) {
        window.droppedHeight = height > 0 ? height : 0;
        height = window.closedHeight;
    }
    window.rect.bottom = window.rect.top + (height > 0 ? height : 0);
}

// The window's control state of type T, made when the window has none yet; lock held.
template <typename T>
T& ControlStateOf(Window& window) {
    if (auto* existing = dynamic_cast<T*>(window.controlState.get())) return *existing;
    auto made = std::make_shared<T>();
    T& result = *made;
    window.controlState = std::move(made);
    return result;
}

// A posted message waiting in its thread's queue.
struct PostedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Everything behind HWND values, guarded by one lock. Window procedures are never called while
// the lock is held: callers copy what they need out of a record, release the lock, then call.
class WindowTable {
public:
    static WindowTable& Instance();

    std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(lock_); }

    // The live window behind a handle (lock held); null for an unknown or destroyed one.
    Window* Find(HWND handle);
    // Gives the window a new handle, adds it to its parent's children; lock held.
    HWND Insert(std::shared_ptr<Window> window);
    // Forgets the window, its place among its parent's children, its thread's activation entries
    // and queued messages; lock held. The record lives on while a caller holds it.
    std::shared_ptr<Window> Remove(HWND handle);
    // The windows of a thread that have no parent (top-level), in creation order; lock held.
    std::vector<HWND> TopLevelWindows(DWORD thread) const;
    // Top-level windows owned by owner; lock held.
    std::vector<HWND> OwnedWindows(HWND owner) const;

    // Posted messages of a thread; lock held.
    std::deque<PostedMessage>& Queue(DWORD thread) { return threads_[thread].queue; }
    // Activation history of a thread, most recent last; lock held.
    std::vector<HWND>& Activations(DWORD thread) { return threads_[thread].activations; }
    // The window a thread activated last; null when none (lock held, creates no thread state).
    HWND LastActivated(DWORD thread) const {
        auto found = threads_.find(thread);
        return found == threads_.end() || found->second.activations.empty()
                   ? nullptr
                   : found->second.activations.back();
    }
    // The window holding a thread's keyboard focus or mouse capture (lock held).
    HWND& Focus(DWORD thread) { return threads_[thread].focus; }
    HWND& Capture(DWORD thread) { return threads_[thread].capture; }
    // Forgets a thread's queue and history; lock held.
    void ForgetThread(DWORD thread) { threads_.erase(thread); }

private:
    struct ThreadState {
        std::deque<PostedMessage> queue;
        std::vector<HWND> activations;
        HWND focus = nullptr;
        HWND capture = nullptr;
    };
    std::mutex lock_;
    std::unordered_map<uintptr_t, std::shared_ptr<Window>> windows_;
    // Handles are never reused, and never equal a kernel handle (those are multiples of 4).
    uintptr_t next_ = 0x10002;
    std::unordered_map<DWORD, ThreadState> threads_;
};

// Runs f on the live window's record with the table's lock held and returns what f returns; for an
// unknown or destroyed handle sets ERROR_INVALID_WINDOW_HANDLE and returns a value-initialised
// result. f must not call a window procedure: copy what is needed out, and call after.
template <typename F>
std::invoke_result_t<F, Window&> WithWindow(HWND handle, F&& f) {
    WindowTable& table = WindowTable::Instance();
    auto guard = table.Lock();
    Window* record = table.Find(handle);
    if (!record) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return {};
    }
    return f(*record);
}

// One message a window procedure answers itself, as a row of its table of handlers.
struct MessageHandlerRow {
    UINT message;
    LRESULT (*handler)(HWND window, WPARAM wParam, LPARAM lParam);
};

// The row of rows that handles message; null when none does.
inline const MessageHandlerRow* FindMessageHandler(std::span<const MessageHandlerRow> rows, UINT message) {
    for (const MessageHandlerRow& row : rows) {
        if (row.message == message) return &row;
    }
    return nullptr;
}

// Takes the calling thread's oldest posted message and delivers it, or else fires one of its due
// timers; false when there was nothing to do.
bool DeliverPostedMessage();
// Fires the first due timer of the calling thread; false when none is due (window_timers.cpp).
bool FireDueTimer();
// The calling thread's first due timer for the window (any when null) as a WM_TIMER message (wParam
// the id, lParam the procedure); remove restarts its period. False when none is due.
bool TakeDueTimer(HWND window, MSG* message, bool remove);
// Milliseconds until the calling thread's next timer is due (0 when one is due); false without timers.
bool NextTimerWait(DWORD* wait);
// Forgets the timers of a destroyed window (window_timers.cpp).
void ForgetWindowTimers(HWND window);

// Calls the window's procedure (looked up now) with the lock released; 0 for an unknown window.
LRESULT CallWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The top-level window a window belongs to (itself when top-level); lock held.
HWND RootOf(WindowTable& table, HWND window);

// Sets the calling thread's active window (WM_ACTIVATE to old and new); the previous one.
HWND ActivateWindow(HWND window);
// After window stopped being visible or alive: activates the window activated before it.
void ActivateNextAfter(HWND window);

// Destroys a window with its owned windows and children (DestroyWindow without its checks).
void DestroyWindowTree(HWND window);

// Makes sure the calling thread's windows are destroyed when the thread ends.
void WatchThreadExit();

}  // namespace tavl::platform
