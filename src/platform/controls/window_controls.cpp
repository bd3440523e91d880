// The standard controls' procedures: "Button" (check state and clicks) and "Static".
#include <algorithm>

#include "platform/windows/commctrl.h"
#include "platform/base/wide_string.h"
#include "controls/window_controls.h"
#include "windows/window_table.h"

namespace tavl::platform {
namespace {

WPARAM Toggle(WPARAM state) { return state == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED; }
WPARAM Cycle(WPARAM state) { return (state + 1) % 3; }

// Button kinds that keep a check state: the highest state they take, and what a click does to it
// (null: the owner sets it in reply to BN_CLICKED). The auto radio button's click is special: it
// checks itself and unchecks its group.
struct CheckableKindRow {
    UINT type;
    WPARAM highestState;
    WPARAM (*onClick)(WPARAM state);
};
constexpr CheckableKindRow kCheckableKinds[] = {
    {BS_CHECKBOX, BST_CHECKED, nullptr},
    {BS_AUTOCHECKBOX, BST_CHECKED, Toggle},
    {BS_RADIOBUTTON, BST_CHECKED, nullptr},
    {BS_3STATE, BST_INDETERMINATE, nullptr},
    {BS_AUTO3STATE, BST_INDETERMINATE, Cycle},
    {BS_AUTORADIOBUTTON, BST_CHECKED, nullptr},
};

const CheckableKindRow* CheckableKindOf(DWORD style) {
    for (const CheckableKindRow& row : kCheckableKinds) {
        if (row.type == (style & BS_TYPEMASK)) return &row;
    }
    return nullptr;
}

bool IsAutoRadioButton(const Window& window) {
    return WideEqualsNoCase(window.windowClass->name, u"Button") &&
           (window.style & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
}

// The other auto radio buttons of the button's group: the siblings from the last WS_GROUP window
// at or before it up to the next WS_GROUP window. Lock held.
std::vector<HWND> RadioGroupOf(WindowTable& table, const Window& button) {
    std::vector<HWND> group;
    Window* parent = table.Find(button.parent);
    if (!parent) return group;
    const std::vector<HWND>& siblings = parent->children;
    auto at = std::find(siblings.begin(), siblings.end(), button.handle);
    if (at == siblings.end()) return group;
    auto starts = [&](HWND sibling) {
        Window* record = table.Find(sibling);
        return record && (record->style & WS_GROUP);
    };
    auto first = at;
    while (first != siblings.begin() && !starts(*first)) --first;
    for (auto it = first; it != siblings.end(); ++it) {
        if (it != first && starts(*it)) break;
        Window* record = table.Find(*it);
        if (*it != button.handle && record && IsAutoRadioButton(*record)) group.push_back(*it);
    }
    return group;
}

LRESULT OnGetCheck(HWND window, WPARAM, LPARAM) {
    WindowTable& table = WindowTable::Instance();
    auto guard = table.Lock();
    Window* record = table.Find(window);
    return record && CheckableKindOf(record->style) ? static_cast<LRESULT>(record->checkState) : 0;
}

LRESULT OnSetCheck(HWND window, WPARAM state, LPARAM) {
    WindowTable& table = WindowTable::Instance();
    auto guard = table.Lock();
    Window* record = table.Find(window);
    if (!record) return 0;
    // A two-state button takes any state other than unchecked as checked.
    if (const CheckableKindRow* kind = CheckableKindOf(record->style)) {
        record->checkState = std::min(state, kind->highestState);
    }
    return 0;
}

LRESULT OnClick(HWND window, WPARAM, LPARAM) {
    WindowTable& table = WindowTable::Instance();
    std::vector<HWND> uncheck;
    {
        auto guard = table.Lock();
        Window* record = table.Find(window);
        // A disabled button cannot be clicked.
        if (!record || (record->style & WS_DISABLED)) return 0;
        const CheckableKindRow* kind = CheckableKindOf(record->style);
        if (kind && kind->onClick) record->checkState = kind->onClick(record->checkState);
        if (IsAutoRadioButton(*record)) {
            record->checkState = BST_CHECKED;
            uncheck = RadioGroupOf(table, *record);
        }
    }
    for (HWND other : uncheck) SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
    NotifyParent(window, BN_CLICKED);
    return 0;
}

constexpr MessageHandlerRow kButtonHandlers[] = {
    {BM_GETCHECK, OnGetCheck},
    {BM_SETCHECK, OnSetCheck},
    {BM_CLICK, OnClick},
};

}  // namespace

void NotifyParent(HWND control, WORD code) {
    WindowTable& table = WindowTable::Instance();
    HWND parent = nullptr;
    LONG_PTR id = 0;
    {
        auto guard = table.Lock();
        Window* record = table.Find(control);
        if (!record) return;
        parent = record->parent;
        id = record->id;
    }
    if (parent) SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

LRESULT ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const MessageHandlerRow* row = FindMessageHandler(kButtonHandlers, message);
    return row ? row->handler(window, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT StaticProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace tavl::platform
