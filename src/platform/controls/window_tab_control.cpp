// "SysTabControl32": a row of tabs (text and data) with a current one. A user's choice asks the
// parent TCN_SELCHANGING (non-zero keeps the current tab) and reports TCN_SELCHANGE.
#include <algorithm>
#include <utility>

#include "platform/windows/commctrl.h"
#include "platform/base/wide_string.h"
#include "controls/window_controls.h"
#include "windows/window_table.h"

namespace tavl::platform {
namespace {

// Stores a window's tabs and the index of the current one, and answers the TCM_ messages from a
// table of operations run under the window table's lock. Insertion, deletion and selection
// together keep the index at -1 while there are no tabs and at a valid tab otherwise. Messages
// from the program change the selection silently. SelectTabAsUser adds the parent notifications
// around the same TCM_SETCURSEL message.
struct TabItem {
    std::u16string text;
    LPARAM data = 0;
};

struct TabState : ControlState {
    std::vector<TabItem> items;
    int selection = -1;
};

// WPARAM is unsigned, so a caller's -1 becomes a huge index and fails this one comparison.
bool InRange(const TabState& state, WPARAM index) { return index < state.items.size(); }

// Only fields named in the mask are taken, so SetItem can change the text and keep the data, or
// the reverse. The text is copied, and the caller's buffer is not needed afterwards.
void Apply(TabItem& item, const TCITEMW& from) {
    if ((from.mask & TCIF_TEXT) && from.pszText) item.text.assign(from.pszText, WideLength(from.pszText));
    if (from.mask & TCIF_PARAM) item.data = from.lParam;
}

LRESULT Insert(TabState& state, WPARAM wParam, LPARAM lParam) {
    const auto* from = reinterpret_cast<const TCITEMW*>(lParam);
    if (!from) return -1;
    // An index past the end appends: 9 with three tabs inserts at 3, and 3 is returned.
    const size_t at = std::min<size_t>(wParam, state.items.size());
    TabItem item;
    Apply(item, *from);
    state.items.insert(state.items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    // Keeps the same tab current when one is inserted at or before it: with selection 1, an
    // insertion at 1 makes it 2. In an empty control -1 is not shifted, and the next line turns it
    // into 0.
    if (state.selection >= static_cast<int>(at)) ++state.selection;
    if (state.selection < 0) state.selection = 0;  // the first tab is current
    return static_cast<LRESULT>(at);
}

LRESULT GetItem(TabState& state, WPARAM wParam, LPARAM lParam) {
    auto* to = reinterpret_cast<TCITEMW*>(lParam);
    if (!to || !InRange(state, wParam)) return FALSE;
    const TabItem& item = state.items[wParam];
    if ((to->mask & TCIF_TEXT) && to->pszText && to->cchTextMax > 0) {
        // One character is reserved for the terminator, so a cchTextMax of 4 copies "Fil" from
        // "Files". The check for a positive size above keeps the subtraction from wrapping around.
        const size_t count = std::min<size_t>(item.text.size(), static_cast<size_t>(to->cchTextMax) - 1);
        std::copy_n(item.text.data(), count, to->pszText);
        to->pszText[count] = 0;
    }
    if (to->mask & TCIF_PARAM) to->lParam = item.data;
    return TRUE;
}

LRESULT SetItem(TabState& state, WPARAM wParam, LPARAM lParam) {
    const auto* from = reinterpret_cast<const TCITEMW*>(lParam);
    if (!from || !InRange(state, wParam)) return FALSE;
    Apply(state.items[wParam], *from);
    return TRUE;
}

LRESULT Delete(TabState& state, WPARAM wParam, LPARAM) {
    if (!InRange(state, wParam)) return FALSE;
    const int index = static_cast<int>(wParam);
    state.items.erase(state.items.begin() + index);
    // Deleting the current tab makes the first one current, or none if the list is now empty.
    // Deleting an earlier tab shifts the index: selection 3 becomes 2 after tab 1 goes.
    if (state.selection == index) {
        state.selection = state.items.empty() ? -1 : 0;
    } else if (state.selection > index) {
        --state.selection;
    }
    return TRUE;
}

// Returns the previous selection, or -1 without any change for an index out of range. It does not
// notify the parent.
LRESULT SetCurrent(TabState& state, WPARAM wParam, LPARAM) {
    if (!InRange(state, wParam)) return -1;
    return std::exchange(state.selection, static_cast<int>(wParam));
}

struct TabMessageRow {
    UINT message;
    LRESULT (*operation)(TabState& state, WPARAM wParam, LPARAM lParam);
};
constexpr TabMessageRow kTabMessages[] = {
    {TCM_INSERTITEMW, Insert},
    {TCM_GETITEMW, GetItem},
    {TCM_SETITEMW, SetItem},
    {TCM_DELETEITEM, Delete},
    {TCM_DELETEALLITEMS, [](TabState& s, WPARAM, LPARAM) -> LRESULT { s.items.clear(); s.selection = -1; return TRUE; }},
    {TCM_GETITEMCOUNT, [](TabState& s, WPARAM, LPARAM) -> LRESULT { return static_cast<LRESULT>(s.items.size()); }},
    {TCM_GETCURSEL, [](TabState& s, WPARAM, LPARAM) -> LRESULT { return s.selection; }},
    {TCM_SETCURSEL, SetCurrent},
};

}  // namespace

// The lock covers the lookup and the operation, and the operations send no messages while it is
// held. Messages without a row go to DefWindowProcW unlocked.
LRESULT TabControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    for (const TabMessageRow& row : kTabMessages) {
        if (row.message != message) continue;
        WindowTable& table = WindowTable::Instance();
        auto guard = table.Lock();
        Window* record = table.Find(window);
        return record ? row.operation(ControlStateOf<TabState>(*record), wParam, lParam) : 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool SelectTabAsUser(HWND tabs, int index) {
    struct Target {
        bool valid = false;
        HWND parent = nullptr;
        LONG_PTR id = 0;
    };
    // Copies the parent and id out, so the notifications below are sent after the callback has
    // ended.
    const Target target = WithWindow(tabs, [&](Window& record) {
        if (!WideEqualsNoCase(record.windowClass->name, WC_TABCONTROLW) || (record.style & WS_DISABLED)) return Target{};
        const TabState& state = ControlStateOf<TabState>(record);
        if (index < 0 || !InRange(state, static_cast<WPARAM>(index))) return Target{};
        return Target{true, record.parent, record.id};
    });
    if (!target.valid) return false;
    // Without a parent the result is 0, which counts as consent, so the selection still goes
    // ahead.
    auto notify = [&](UINT code) {
        NMHDR header{tabs, static_cast<UINT_PTR>(target.id), code};
        return target.parent ? SendMessageW(target.parent, WM_NOTIFY, static_cast<WPARAM>(target.id),
                                            reinterpret_cast<LPARAM>(&header))
                             : 0;
    };
    if (notify(TCN_SELCHANGING)) return true;  // the parent keeps the current tab
    // Going through the message makes SetCurrent check the index again, as the parent may have
    // deleted tabs during TCN_SELCHANGING. The selection is stored before TCN_SELCHANGE, so a
    // parent that asks TCM_GETCURSEL in that handler sees the new tab.
    SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    notify(TCN_SELCHANGE);
    return true;
}

}  // namespace tavl::platform
