// CreateWindowExW and the destruction of windows with their children and owned windows.
#include "gdi/gdi_window_surfaces.h"
#include "platform/base/kernel32.h"
#include "platform/windows/window_control.h"
#include "windows/window_table.h"

namespace tavl::platform {
namespace {

// CW_USEDEFAULT counts as 0 for positions and sizes alike, so x = 10 with a defaulted width gives
// left 10 and right 10, an empty rectangle.
LONG Coordinate(int value) { return value == CW_USEDEFAULT ? 0 : value; }

// WM_DESTROY to the window, then to its children, while all of them still exist.
void SendDestroyMessages(HWND window) {
    WindowTable& table = WindowTable::Instance();
    std::vector<HWND> children;
    {
        auto guard = table.Lock();
        Window* record = table.Find(window);
        if (!record) return;
        // Set before any message goes out: if the WM_DESTROY handler destroys this window again,
        // DestroyWindowTree sees the flag and returns, and CreateWindowExW refuses new children
        // for it.
        record->destroying = true;
        record->style &= ~WS_VISIBLE;
    }
    // The guard's block has ended, so this function does not hold the table lock while the window
    // procedure runs.
    CallWindowProcedure(window, WM_DESTROY, 0, 0);
    {
        auto guard = table.Lock();
        // Read only after WM_DESTROY, so the list reflects what the handler did to the children.
        // It stays empty if the handler removed the window itself.
        if (Window* record = table.Find(window)) children = record->children;
    }
    for (HWND child : children) SendDestroyMessages(child);
}

// WM_NCDESTROY to the children first, then to the window, each leaving the table after it.
void FinishDestroy(HWND window) {
    WindowTable& table = WindowTable::Instance();
    std::vector<HWND> children;
    {
        auto guard = table.Lock();
        Window* record = table.Find(window);
        if (!record) return;
        // A copy, because the recursion below runs window procedures and removes records while the
        // loop is walking the list.
        children = record->children;
    }
    for (HWND child : children) FinishDestroy(child);
    CallWindowProcedure(window, WM_NCDESTROY, 0, 0);
    // Declared outside the locked block so that, if this is the last reference, the record is
    // freed after the lock is released.
    std::shared_ptr<Window> removed;
    {
        auto guard = table.Lock();
        removed = table.Remove(window);
    }
    ForgetWindowTimers(window);
    ForgetRetainedSurface(window);  // what was drawn through its device contexts
}

}  // namespace

// Destroys a window with its owned windows and children; nothing for a window already on its way.
void DestroyWindowTree(HWND window) {
    WindowTable& table = WindowTable::Instance();
    std::vector<HWND> owned;
    {
        auto guard = table.Lock();
        Window* record = table.Find(window);
        if (!record || record->destroying) return;
        owned = table.OwnedWindows(window);
    }
    // Owned windows go completely before their owner gets its first message. Should one of their
    // handlers destroy this window meanwhile, the two passes below find no record and do nothing.
    for (HWND each : owned) DestroyWindowTree(each);
    ActivateNextAfter(window);
    // Two full passes: for a parent P with a child C the order is WM_DESTROY to P, WM_DESTROY to
    // C, WM_NCDESTROY to C, WM_NCDESTROY to P.
    SendDestroyMessages(window);
    FinishDestroy(window);
}

}  // namespace tavl::platform

namespace tavl::machine {

// Works from a copy of the thread's top-level windows. One that went earlier in the loop, as an
// owned window of another, is no longer found and is skipped. ForgetThread has to come last, since
// the window procedures called by the loop may still use the thread's queue, focus or capture.
void DestroyThreadWindows() {
    using tavl::platform::WindowTable;
    WindowTable& table = WindowTable::Instance();
    const DWORD thread = GetCurrentThreadId();
    std::vector<HWND> windows;
    {
        auto guard = table.Lock();
        windows = table.TopLevelWindows(thread);
    }
    for (HWND window : windows) tavl::platform::DestroyWindowTree(window);
    auto guard = table.Lock();
    table.ForgetThread(thread);
}

}  // namespace tavl::machine

extern "C" {

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    using namespace tavl::platform;
    std::shared_ptr<const WindowClass> windowClass = FindWindowClass(className);
    if (!windowClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    auto window = std::make_shared<Window>();
    window->windowClass = windowClass;
    window->procedure = windowClass->procedure;
    window->instance = instance;
    window->thread = GetCurrentThreadId();
    // The menu argument is kept as the window's id, which is how a child control receives its
    // number; GWLP_ID reads it back.
    window->id = static_cast<LONG_PTR>(reinterpret_cast<UINT_PTR>(menu));
    window->style = style;
    window->exStyle = exStyle;
    window->rect = {Coordinate(x), Coordinate(y), Coordinate(x) + Coordinate(width),
                    Coordinate(y) + Coordinate(height)};
    // Zero-filled, so GetWindowLongPtrW returns 0 for extra bytes that nobody has written yet.
    window->extra.assign(static_cast<size_t>(windowClass->extraBytes), 0);
    window->isDialog = windowClass->atom == LOWORD(reinterpret_cast<ULONG_PTR>(WC_DIALOG));

    WindowTable& table = WindowTable::Instance();
    HWND handle = nullptr;
    {
        // The parent check and the insertion share one lock, so the parent cannot start its
        // destruction between them.
        auto guard = table.Lock();
        if (style & WS_CHILD) {
            if (!parent) {
                SetLastError(ERROR_TLW_WITH_WSCHILD);
                return nullptr;
            }
            Window* parentRecord = table.Find(parent);
            if (!parentRecord || parentRecord->destroying) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            window->parent = parent;
        } else if (parent) {
            // A top-level window is owned by the top-level window of whatever it was given.
            window->owner = RootOf(table, parent);
            if (!window->owner) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
        }
        // The record is moved away here; from now on the window is reached only through its
        // handle.
        handle = table.Insert(std::move(window));
    }
    WatchThreadExit();

    // The structure lists height before width and y before x. It carries the caller's raw
    // arguments, so a handler sees CW_USEDEFAULT where the record already holds 0.
    CREATESTRUCTW create{param,          instance, menu,       parent,     height,   width, y, x,
                         static_cast<LONG>(style), windowName, className, exStyle};
    const LPARAM createParam = reinterpret_cast<LPARAM>(&create);
    // A zero from WM_NCCREATE skips WM_CREATE altogether; that and a -1 from WM_CREATE both undo
    // the creation.
    if (!CallWindowProcedure(handle, WM_NCCREATE, 0, createParam) ||
        CallWindowProcedure(handle, WM_CREATE, 0, createParam) == -1) {
        DestroyWindowTree(handle);
        return nullptr;
    }
    if (!IsWindow(handle)) return nullptr;  // destroyed by its own creation messages
    if ((style & WS_VISIBLE) && !(style & WS_CHILD)) ActivateWindow(handle);
    return handle;
}

BOOL DestroyWindow(HWND window) {
    using namespace tavl::platform;
    // Copies the thread id out, so the destruction and its messages start after WithWindow has
    // returned. The optional keeps a missing window apart from a real id.
    std::optional<DWORD> thread = WithWindow(window, [](Window& record) { return std::optional(record.thread); });
    if (!thread) return FALSE;
    if (*thread != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    DestroyWindowTree(window);
    return TRUE;
}

// Stays true while a window is being destroyed, until FinishDestroy takes it out of the table
// after WM_NCDESTROY.
BOOL IsWindow(HWND window) {
    using namespace tavl::platform;
    WindowTable& table = WindowTable::Instance();
    auto guard = table.Lock();
    return table.Find(window) != nullptr;
}

}  // extern "C"
