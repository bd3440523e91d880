// A window's relations (parent, owner, siblings, children by id) and the record copy for hosts.
#include <algorithm>

#include "platform/base/kernel32.h"
#include "platform/windows/window_control.h"
#include "windows/window_table.h"

namespace tavl::platform {
namespace {

// The sibling list a window stands in: its parent's children, or its thread's top-level windows.
std::vector<HWND> SiblingsOf(WindowTable& table, const Window& window) {
    // A null parent is never found, because handles start above zero, so a top-level window falls
    // through to its thread's list. Both lists come back as copies in creation order.
    if (Window* parent = table.Find(window.parent)) return parent->children;
    return table.TopLevelWindows(window.thread);
}

// Picks a neighbour by creation order and does not wrap: in the list A, B, C, the next of C and
// the previous of A are both null. First and last need no search for the window itself.
HWND SiblingAt(const std::vector<HWND>& siblings, HWND window, UINT relation) {
    if (siblings.empty()) return nullptr;
    if (relation == GW_HWNDFIRST) return siblings.front();
    if (relation == GW_HWNDLAST) return siblings.back();
    auto at = std::find(siblings.begin(), siblings.end(), window);
    if (at == siblings.end()) return nullptr;
    if (relation == GW_HWNDNEXT) return at + 1 == siblings.end() ? nullptr : *(at + 1);
    return at == siblings.begin() ? nullptr : *(at - 1);
}

}  // namespace
}  // namespace tavl::platform

namespace tavl::machine {

// Copies the record under one hold of the lock, so the fields agree with each other and the caller
// can use them after the window changes or is destroyed. An unknown handle gives an empty optional
// and leaves the last error alone.
std::optional<WindowRecord> DescribeWindow(HWND window) {
    using namespace tavl::platform;
    WindowTable& table = WindowTable::Instance();
    auto guard = table.Lock();
    Window* record = table.Find(window);
    if (!record) return std::nullopt;
    WindowRecord copy;
    copy.className = record->windowClass->name;
    copy.text = record->text;
    copy.style = record->style;
    copy.exStyle = record->exStyle;
    copy.rect = record->rect;
    copy.id = static_cast<int>(record->id);
    copy.parent = record->parent;
    copy.owner = record->owner;
    copy.children = record->children;
    return copy;
}

}  // namespace tavl::machine

extern "C" {

// WS_CHILD is tested first, so a window with both style bits reports its parent. A window with
// neither bit returns null without an error, even if it has an owner.
HWND GetParent(HWND window) {
    using namespace tavl::platform;
    return WithWindow(window, [](Window& record) -> HWND {
        if (record.style & WS_CHILD) return record.parent;
        return (record.style & WS_POPUP) ? record.owner : nullptr;
    });
}

HWND GetWindow(HWND window, UINT relation) {
    using namespace tavl::platform;
    return WithWindow(window, [&](Window& record) -> HWND {
        switch (relation) {
            case GW_OWNER:
                return record.owner;
            case GW_CHILD:
                return record.children.empty() ? nullptr : record.children.front();
            case GW_HWNDFIRST:
            case GW_HWNDLAST:
            case GW_HWNDNEXT:
            case GW_HWNDPREV:
                // The table's lock is already held by WithWindow and is not recursive. SiblingsOf
                // therefore works on the table directly; a nested WithWindow here would deadlock.
                return SiblingAt(SiblingsOf(WindowTable::Instance(), record), window, relation);
            default:
                SetLastError(ERROR_INVALID_PARAMETER);
                return nullptr;
        }
    });
}

int GetDlgCtrlID(HWND window) {
    using namespace tavl::platform;
    return WithWindow(window, [](Window& record) { return static_cast<int>(record.id); });
}

// Searches direct children only, in creation order, so the first created wins when two share an
// id. Each child is looked up with Find because the lock is already held.
HWND GetDlgItem(HWND dialog, int id) {
    using namespace tavl::platform;
    return WithWindow(dialog, [id](Window& record) -> HWND {
        for (HWND child : record.children) {
            Window* control = WindowTable::Instance().Find(child);
            if (control && static_cast<int>(control->id) == id) return child;
        }
        SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
        return nullptr;
    });
}

}  // extern "C"
