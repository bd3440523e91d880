// The process's window table: handles, records, relations, queues and activation histories.
#include "windows/window_table.h"

#include <algorithm>

#include "platform/base/kernel32.h"
#include "platform/windows/window_control.h"

namespace tavl::platform {

// Keeps every window record by handle, along with per-thread queues, activation histories, focus
// and capture. Insert and Remove keep a parent's child list in step with the map, and the queries
// scan the map and sort by handle. The methods take no lock themselves, so callers hold Lock()
// around them and for as long as they use a record pointer. CallWindowProcedure is the way from a
// handle to its procedure, and it calls with the lock released.
WindowTable& WindowTable::Instance() {
    static WindowTable* table = new WindowTable;  // outlives every static destructor
    return *table;
}

Window* WindowTable::Find(HWND handle) {
    auto found = windows_.find(reinterpret_cast<uintptr_t>(handle));
    return found == windows_.end() ? nullptr : found->second.get();
}

HWND WindowTable::Insert(std::shared_ptr<Window> window) {
    HWND handle = reinterpret_cast<HWND>(next_);
    // Steps of 4 from 0x10002 give 0x10006, 0x1000A and so on, which always leave remainder 2 when
    // divided by 4. Rising values also let the queries below sort by creation.
    next_ += 4;
    window->handle = handle;
    // The parent must already be in the table, or the child is not linked to it. This has to come
    // before the record is moved into the map.
    if (Window* parent = Find(window->parent)) parent->children.push_back(handle);
    windows_.emplace(reinterpret_cast<uintptr_t>(handle), std::move(window));
    return handle;
}

std::shared_ptr<Window> WindowTable::Remove(HWND handle) {
    auto found = windows_.find(reinterpret_cast<uintptr_t>(handle));
    if (found == windows_.end()) return nullptr;
    // Taken out before the erase, so the record outlives its map entry and can still be read below
    // and by the caller.
    std::shared_ptr<Window> window = std::move(found->second);
    windows_.erase(found);
    if (Window* parent = Find(window->parent)) std::erase(parent->children, handle);
    auto thread = threads_.find(window->thread);
    // Searched with find rather than indexed, so removing a window creates no state for a thread
    // that has none. Timers live in a separate list and are dropped by ForgetWindowTimers.
    if (thread != threads_.end()) {
        std::erase(thread->second.activations, handle);
        std::erase_if(thread->second.queue,
                      [handle](const PostedMessage& posted) { return posted.window == handle; });
        if (thread->second.focus == handle) thread->second.focus = nullptr;
        if (thread->second.capture == handle) thread->second.capture = nullptr;
    }
    return window;
}

std::vector<HWND> WindowTable::TopLevelWindows(DWORD thread) const {
    std::vector<std::pair<uintptr_t, HWND>> found;
    for (const auto& [value, window] : windows_) {
        if (window->thread == thread && !window->parent) found.emplace_back(value, window->handle);
    }
    // The map has no useful order; sorting by handle value restores creation order.
    std::sort(found.begin(), found.end());
    std::vector<HWND> handles;
    for (const auto& entry : found) handles.push_back(entry.second);
    return handles;
}

std::vector<HWND> WindowTable::OwnedWindows(HWND owner) const {
    std::vector<std::pair<uintptr_t, HWND>> found;
    for (const auto& [value, window] : windows_) {
        if (window->owner == owner) found.emplace_back(value, window->handle);
    }
    std::sort(found.begin(), found.end());
    std::vector<HWND> handles;
    for (const auto& entry : found) handles.push_back(entry.second);
    return handles;
}

HWND RootOf(WindowTable& table, HWND window) {
    Window* record = table.Find(window);
    while (record && record->parent) {
        window = record->parent;
        record = table.Find(window);
    }
    // Null when the window is unknown or a parent in the chain is no longer in the table.
    return record ? window : nullptr;
}

LRESULT CallWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only the procedure pointer is copied out under the lock. The call comes after its release,
    // so the procedure may use the table, change its own record or destroy the window.
    WNDPROC procedure = WithWindow(window, [](Window& record) { return record.procedure; });
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

namespace {

// Destroys the thread's windows when the thread ends, as Windows does.
struct ThreadExitWatch {
    ~ThreadExitWatch() { tavl::machine::DestroyThreadWindows(); }
};

}  // namespace

void WatchThreadExit() {
    // Built the first time a thread passes here, and destroyed once when that thread ends. A
    // thread that never calls this function gets no cleanup.
    thread_local ThreadExitWatch watch;
    (void)watch;
}

}  // namespace tavl::platform
