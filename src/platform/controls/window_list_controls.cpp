// "ListBox" and "ComboBox": one list of items (text and data) with a current selection, answering
// the LB_ and CB_ messages; a combo box shows its selected item as its text.
#include <algorithm>
#include <optional>

#include "platform/windows/commctrl.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/window_geometry.h"
#include "platform/windows/window_paint_messages.h"
#include "platform/base/wide_string.h"
#include "controls/window_controls.h"
#include "windows/window_table.h"

namespace tavl::platform {
namespace {

constexpr LRESULT kError = -1;  // LB_ERR and CB_ERR
constexpr int kDefaultItemHeight = 13;
constexpr int kComboFieldFrame = 3;  // the frame around a combo box's selection field, each side

// In a list with strings, data stays 0 until LB_SETITEMDATA or CB_SETITEMDATA sets it. In one
// without strings, text stays empty and data is the item itself.
struct ListItem {
    std::u16string text;
    LONG_PTR data = 0;
};

// The list's state, kept with its window record. Code that changes items must keep selection
// either at -1 (none) or at a valid index, since ShowSelection uses any selection from 0 up as an
// index without checking it.
struct ListState : ControlState {
    std::vector<ListItem> items;
    int selection = -1;
    int top = 0;
    int itemHeight = kDefaultItemHeight;
    int fieldHeight = kDefaultItemHeight;  // a combo box's selection field
    // Compared with the wanted state by ShowDropDown, so that a repeated open or close sends no
    // second notification.
    bool dropped = false;
};

// The style bits that mean the same to both classes.
struct ListKind {
    bool combo;
    bool sorted;
    bool hasStrings;  // false: an owner-drawn list whose items are only their data
    bool notify;      // list box: LBN_ notifications
};

// Worked out from the class name and the current style on each call and not stored, so a changed
// style counts from the next message on.
ListKind KindOf(const Window& window) {
    const bool combo = WideEqualsNoCase(window.windowClass->name, WC_COMBOBOXW);
    // The bits must be chosen by class, because the same bit can mean different things: the value
    // of LBS_SORT in a list box is that of CBS_DROPDOWN in a combo box.
    const DWORD ownerDraw = combo ? (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)
                                  : (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE);
    const bool hasStrings =
        !(window.style & ownerDraw) || (window.style & (combo ? CBS_HASSTRINGS : LBS_HASSTRINGS));
    // Sorting compares texts, so a list without strings is never treated as sorted.
    const bool sorted = hasStrings && (window.style & (combo ? CBS_SORT : LBS_SORT));
    return {combo, sorted, hasStrings, combo || (window.style & LBS_NOTIFY) != 0};
}

// Folds one unit at a time and so keeps the length, which lets Find compare whole texts and
// prefixes directly.
std::u16string Folded(std::u16string_view text) {
    std::u16string folded(text);
    for (char16_t& c : folded) c = WideFoldCase(c);
    return folded;
}

// The index is unsigned, so -1 becomes a huge value and fails this one comparison along with
// indexes past the end.
bool InRange(const ListState& state, WPARAM index) { return index < state.items.size(); }

// A combo box's text follows its selection.
void ShowSelection(Window& window, const ListState& state) {
    if (!KindOf(window).combo) return;
    // A combo box without a selection, or one whose items have no strings, gets an empty text.
    window.text = state.selection >= 0 && KindOf(window).hasStrings ? state.items[state.selection].text : u"";
}

// The item made from an LB_ADDSTRING-style lParam: a text, or only data for an owner-drawn list.
ListItem MakeItem(const ListKind& kind, LPARAM lParam) {
    ListItem item;
    if (kind.hasStrings) {
        const auto* text = reinterpret_cast<LPCWSTR>(lParam);
        // A null text still makes an item, one with an empty text.
        if (text) item.text.assign(text, WideLength(text));
    } else {
        item.data = lParam;
    }
    return item;
}

// Shared end of Add and InsertAt. The position must be at most the item count, which both callers
// see to; the count itself appends.
LRESULT Insert(Window& window, ListState& state, size_t at, ListItem item) {
    state.items.insert(state.items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    // Keeps the same item selected. With selection 2, inserting at 2 moves it to 3 and inserting
    // at 3 leaves it; -1 is below every position and stays.
    if (state.selection >= static_cast<int>(at)) ++state.selection;
    ShowSelection(window, state);
    return static_cast<LRESULT>(at);
}

LRESULT Add(Window& window, ListState& state, WPARAM, LPARAM lParam) {
    const ListKind kind = KindOf(window);
    ListItem item = MakeItem(kind, lParam);
    size_t at = state.items.size();
    if (kind.sorted) {
        // Finds the place after all items that compare equal, so equal texts keep the order they
        // were added in: adding "b" to "a", "B", "c" gives position 2. The search relies on the
        // items already being in this order.
        auto place = std::upper_bound(state.items.begin(), state.items.end(), item, [](const ListItem& a, const ListItem& b) {
            return WideCompareNoCase(a.text.c_str(), b.text.c_str()) < 0;
        });
        at = static_cast<size_t>(place - state.items.begin());
    }
    return Insert(window, state, at, std::move(item));
}

// Inserts at the given place even in a sorted list. A negative index appends, as does one equal to
// the count: with 3 items, 3 appends and 4 is an error.
LRESULT InsertAt(Window& window, ListState& state, WPARAM wParam, LPARAM lParam) {
    const int index = static_cast<int>(wParam);
    if (index > static_cast<int>(state.items.size())) return kError;
    const size_t at = index < 0 ? state.items.size() : static_cast<size_t>(index);
    return Insert(window, state, at, MakeItem(KindOf(window), lParam));
}

LRESULT Delete(Window& window, ListState& state, WPARAM wParam, LPARAM) {
    if (!InRange(state, wParam)) return kError;
    const int index = static_cast<int>(wParam);
    state.items.erase(state.items.begin() + index);
    // Deleting the selected item leaves none selected; deleting an earlier one shifts the
    // selection down so that it stays on its item. With selection 3, deleting item 1 gives 2.
    if (state.selection == index) {
        state.selection = -1;
    } else if (state.selection > index) {
        --state.selection;
    }
    ShowSelection(window, state);
    return static_cast<LRESULT>(state.items.size());
}

// Empties the list but keeps the item heights and the dropped state.
LRESULT Reset(Window& window, ListState& state, WPARAM, LPARAM) {
    state.items.clear();
    state.selection = -1;
    state.top = 0;
    ShowSelection(window, state);
    return 0;
}

LRESULT Count(Window&, ListState& state, WPARAM, LPARAM) { return static_cast<LRESULT>(state.items.size()); }
LRESULT CurrentSelection(Window&, ListState& state, WPARAM, LPARAM) { return state.selection; }

// -1 clears the selection (and answers the error value, as documented); an index past the end
// answers it too, and clears a combo box's selection.
LRESULT Select(Window& window, ListState& state, WPARAM wParam, LPARAM) {
    const int index = static_cast<int>(wParam);
    // A list box given an index past the end keeps its selection: with 3 items, index 5 matches
    // neither branch.
    if (index >= 0 && InRange(state, wParam)) {
        state.selection = index;
    } else if (index < 0 || KindOf(window).combo) {
        state.selection = -1;
    }
    // The parent is not told here; a selection made by message sends no notification, unlike one
    // made through ChooseListItemAsUser.
    ShowSelection(window, state);
    return index >= 0 && InRange(state, wParam) ? index : kError;
}

LRESULT IsSelected(Window&, ListState& state, WPARAM wParam, LPARAM) {
    if (!InRange(state, wParam)) return kError;
    return static_cast<int>(wParam) == state.selection ? 1 : 0;
}

// The buffer's size is not passed, so the caller must provide room for the length GetTextLength
// answers plus, for a text, the terminator.
LRESULT GetText(Window& window, ListState& state, WPARAM wParam, LPARAM lParam) {
    if (!InRange(state, wParam) || !lParam) return kError;
    const ListItem& item = state.items[wParam];
    if (!KindOf(window).hasStrings) {
        // Copied as bytes, since the caller's buffer need not be aligned for a LONG_PTR. No
        // terminator is written, and the answer is a size in bytes.
        std::copy_n(reinterpret_cast<const BYTE*>(&item.data), sizeof item.data, reinterpret_cast<BYTE*>(lParam));
        return sizeof item.data;
    }
    auto* buffer = reinterpret_cast<LPWSTR>(lParam);
    std::copy(item.text.begin(), item.text.end(), buffer);
    buffer[item.text.size()] = 0;
    return static_cast<LRESULT>(item.text.size());
}

LRESULT GetTextLength(Window& window, ListState& state, WPARAM wParam, LPARAM) {
    if (!InRange(state, wParam)) return kError;
    return KindOf(window).hasStrings ? static_cast<LRESULT>(state.items[wParam].text.size())
                                     : static_cast<LRESULT>(sizeof(LONG_PTR));
}

LRESULT GetData(Window& window, ListState& state, WPARAM wParam, LPARAM) {
    (void)window;
    // An item whose data is -1 gives the same answer as a bad index.
    return InRange(state, wParam) ? state.items[wParam].data : kError;
}

LRESULT SetData(Window&, ListState& state, WPARAM wParam, LPARAM lParam) {
    if (!InRange(state, wParam)) return kError;
    state.items[wParam].data = lParam;
    return TRUE;
}

// The first item after start (-1: from the first), wrapping around, whose text begins with (or,
// exact, equals) the text without regard to case; an owner-drawn list compares item data.
std::optional<size_t> Find(const Window& window, const ListState& state, WPARAM start, LPARAM lParam, bool exact) {
    const size_t count = state.items.size();
    if (count == 0) return std::nullopt;
    const bool hasStrings = KindOf(window).hasStrings;
    const auto* text = reinterpret_cast<LPCWSTR>(lParam);
    if (hasStrings && !text) return std::nullopt;
    const std::u16string wanted = hasStrings ? Folded(std::u16string_view(text, WideLength(text))) : u"";
    // May equal the count when start is the last item; the remainder below then wraps it to 0.
    // With 3 items and start 2, the items are tried in the order 0, 1, 2.
    const size_t first = static_cast<int>(start) < 0 || start >= count ? 0 : start + 1;
    // As many steps as there are items, so each is tried once and the start item itself last. It
    // is found again when nothing else matches.
    for (size_t step = 0; step < count; ++step) {
        const ListItem& item = state.items[(first + step) % count];
        bool matches = false;
        if (!hasStrings) {
            // Without strings lParam is the value looked for and not a pointer, and prefix and
            // exact searches do the same.
            matches = item.data == lParam;
        } else {
            const std::u16string folded = Folded(item.text);
            matches = exact ? folded == wanted : folded.starts_with(wanted);
        }
        if (matches) return (first + step) % count;
    }
    return std::nullopt;
}

LRESULT FindPrefix(Window& window, ListState& state, WPARAM wParam, LPARAM lParam) {
    std::optional<size_t> found = Find(window, state, wParam, lParam, false);
    return found ? static_cast<LRESULT>(*found) : kError;
}

LRESULT FindExact(Window& window, ListState& state, WPARAM wParam, LPARAM lParam) {
    std::optional<size_t> found = Find(window, state, wParam, lParam, true);
    return found ? static_cast<LRESULT>(*found) : kError;
}

LRESULT SelectPrefix(Window& window, ListState& state, WPARAM wParam, LPARAM lParam) {
    std::optional<size_t> found = Find(window, state, wParam, lParam, false);
    // A failed search leaves the selection as it was.
    if (!found) return kError;
    state.selection = static_cast<int>(*found);
    ShowSelection(window, state);
    return state.selection;
}

bool IsDropDown(const Window& window) {
    // The low two bits hold the combo box's kind as a number (simple 1, drop-down 2, drop-down
    // list 3), so they are compared as a whole and not tested bit by bit.
    const DWORD kind = window.style & 3;
    return KindOf(window).combo && (kind == CBS_DROPDOWN || kind == CBS_DROPDOWNLIST);
}

// A closed drop-down combo box is as tall as its selection field with its frame, as Windows sizes
// it; the height it was given is its list's.
void CloseToSelectionField(Window& window, const ListState& state) {
    if (!IsDropDown(window)) return;
    // Must be read before closedHeight is set below. While closedHeight is 0 the window still has
    // the height it was given, which is the list's; afterwards its rectangle is no longer taken
    // for that. A combo box made 100 high gets listHeight 100 and, with the default field,
    // closedHeight 13 + 2 * 3 = 19.
    const LONG listHeight = window.closedHeight > 0 ? window.droppedHeight : window.rect.bottom - window.rect.top;
    window.closedHeight = state.fieldHeight + 2 * kComboFieldFrame;
    ResizeWindowRecord(window, window.rect.right - window.rect.left, listHeight);
}

// wParam -1 addresses a combo box's selection field.
LRESULT SetItemHeight(Window& window, ListState& state, WPARAM wParam, LPARAM lParam) {
    // Only the low word counts, and it must be from 1 to 255; a refused height changes nothing.
    if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255) return kError;
    (static_cast<int>(wParam) == -1 ? state.fieldHeight : state.itemHeight) = LOWORD(lParam);
    // The closed window's height depends on the field's height, so it is recomputed at once; the
    // height of the list's items does not affect it.
    if (static_cast<int>(wParam) == -1) CloseToSelectionField(window, state);
    return 0;
}

LRESULT GetItemHeight(Window&, ListState& state, WPARAM wParam, LPARAM) {
    return static_cast<int>(wParam) == -1 ? state.fieldHeight : state.itemHeight;
}

LRESULT GetTop(Window&, ListState& state, WPARAM, LPARAM) { return state.top; }
LRESULT SetTop(Window&, ListState& state, WPARAM wParam, LPARAM) {
    if (!InRange(state, wParam)) return kError;
    state.top = static_cast<int>(wParam);
    return 0;
}

LRESULT DroppedState(Window&, ListState& state, WPARAM, LPARAM) { return state.dropped ? TRUE : FALSE; }

using ListOperation = LRESULT (*)(Window& window, ListState& state, WPARAM wParam, LPARAM lParam);

// One row per operation: the list box's message, the combo box's message (0: none) and the work.
struct ListMessageRow {
    UINT listMessage;
    UINT comboMessage;
    ListOperation operation;
};
constexpr ListMessageRow kListMessages[] = {
    {LB_ADDSTRING, CB_ADDSTRING, Add},
    {LB_INSERTSTRING, CB_INSERTSTRING, InsertAt},
    {LB_DELETESTRING, CB_DELETESTRING, Delete},
    {LB_RESETCONTENT, CB_RESETCONTENT, Reset},
    {LB_GETCOUNT, CB_GETCOUNT, Count},
    {LB_GETCURSEL, CB_GETCURSEL, CurrentSelection},
    {LB_SETCURSEL, CB_SETCURSEL, Select},
    {LB_GETSEL, 0, IsSelected},
    {LB_GETTEXT, CB_GETLBTEXT, GetText},
    {LB_GETTEXTLEN, CB_GETLBTEXTLEN, GetTextLength},
    {LB_GETITEMDATA, CB_GETITEMDATA, GetData},
    {LB_SETITEMDATA, CB_SETITEMDATA, SetData},
    {LB_FINDSTRING, CB_FINDSTRING, FindPrefix},
    {LB_FINDSTRINGEXACT, CB_FINDSTRINGEXACT, FindExact},
    {LB_SELECTSTRING, CB_SELECTSTRING, SelectPrefix},
    {LB_SETITEMHEIGHT, CB_SETITEMHEIGHT, SetItemHeight},
    {LB_GETITEMHEIGHT, CB_GETITEMHEIGHT, GetItemHeight},
    {LB_GETTOPINDEX, CB_GETTOPINDEX, GetTop},
    {LB_SETTOPINDEX, CB_SETTOPINDEX, SetTop},
    {0, CB_GETDROPPEDSTATE, DroppedState},
};

const ListMessageRow* FindListMessage(UINT message, bool combo) {
    for (const ListMessageRow& row : kListMessages) {
        // A 0 in the table means that the class lacks the operation. Without the test for 0,
        // WM_NULL would run IsSelected for a combo box and DroppedState for a list box.
        if ((combo ? row.comboMessage : row.listMessage) == message && message != 0) return &row;
    }
    return nullptr;
}

// Opens or closes a combo box's list, telling the parent CBN_DROPDOWN or CBN_CLOSEUP on a change.
LRESULT ShowDropDown(HWND window, bool show) {
    // The state is changed first and the parent told afterwards, so a handler that asks
    // CB_GETDROPPEDSTATE gets the new state.
    const bool changed = WithWindow(window, [&](Window& record) {
        ListState& state = ControlStateOf<ListState>(record);
        const bool before = state.dropped;
        state.dropped = show;
        return before != show;
    });
    if (changed) NotifyParent(window, show ? CBN_DROPDOWN : CBN_CLOSEUP);
    return TRUE;
}

// The screen rectangle of a combo box with its list dropped.
LRESULT DroppedRect(HWND window, RECT* rect) {
    if (!rect || !GetWindowRect(window, rect)) return FALSE;
    // A closedHeight of 0 means the box was never closed to its field, and its window rectangle is
    // then the answer as it stands.
    const LONG listHeight = WithWindow(window, [](Window& record) { return record.closedHeight > 0 ? record.droppedHeight : 0; });
    // Only ever extends the rectangle downwards: a closed box 19 high with a droppedHeight of 100
    // ends at top + 100.
    if (listHeight > rect->bottom - rect->top) rect->bottom = rect->top + listHeight;
    return TRUE;
}

// Focus notifications of both classes.
LRESULT OnFocus(HWND window, UINT message, bool combo) {
    const bool gained = message == WM_SETFOCUS;
    if (combo) {
        NotifyParent(window, gained ? CBN_SETFOCUS : CBN_KILLFOCUS);
    } else if (WithWindow(window, [](Window& record) { return (record.style & LBS_NOTIFY) != 0; })) {
        NotifyParent(window, gained ? LBN_SETFOCUS : LBN_KILLFOCUS);
    }
    return 0;
}

// A list box whose items its owner draws at one height asks its parent for that height when it is
// made (WM_MEASUREITEM, item 0); the parent's answer, up to 255 pixels, is the height of every item.
void MeasureOwnerDrawnItems(HWND window) {
    const bool fixed = WithWindow(window, [](Window& record) { return (record.style & LBS_OWNERDRAWFIXED) != 0; });
    const HWND parent = GetParent(window);
    if (!fixed || !parent) return;
    RECT client{};
    GetClientRect(window, &client);
    const int id = GetDlgCtrlID(window);
    // The height is filled in beforehand, so a parent that leaves the structure alone gives the
    // default of 13.
    MEASUREITEMSTRUCT measure{ODT_LISTBOX, static_cast<UINT>(id), 0, static_cast<UINT>(client.right),
                              static_cast<UINT>(kDefaultItemHeight), 0};
    SendMessageW(parent, WM_MEASUREITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&measure));
    // A height of 0 counts as no answer and keeps the current one.
    if (measure.itemHeight == 0) return;
    WithWindow(window, [&](Window& record) {
        // Limited while still unsigned, so that a very large answer becomes 255 and not a negative
        // height.
        ControlStateOf<ListState>(record).itemHeight = static_cast<int>(std::min<UINT>(measure.itemHeight, 255));
        return true;
    });
}

LRESULT ListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool combo) {
    if (const ListMessageRow* row = FindListMessage(message, combo)) {
        WindowTable& table = WindowTable::Instance();
        // Held for the whole operation, so the record and its state stay valid while it runs. The
        // operations in the table therefore work on these two and send no messages; work that
        // notifies the parent, such as ShowDropDown, is handled below, outside this block.
        auto guard = table.Lock();
        Window* record = table.Find(window);
        if (!record) return kError;
        return row->operation(*record, ControlStateOf<ListState>(*record), wParam, lParam);
    }
    if (combo && message == CB_SHOWDROPDOWN) return ShowDropDown(window, wParam != 0);
    if (combo && message == WM_CREATE) {
        // The height given at creation is turned into the list's height here, before the default
        // handling of WM_CREATE.
        WithWindow(window, [](Window& record) {
            CloseToSelectionField(record, ControlStateOf<ListState>(record));
            return true;
        });
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (!combo && message == WM_CREATE) {
        MeasureOwnerDrawnItems(window);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (combo && message == CB_GETDROPPEDCONTROLRECT) return DroppedRect(window, reinterpret_cast<RECT*>(lParam));
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS) return OnFocus(window, message, combo);
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

LRESULT ListBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ListProcedure(window, message, wParam, lParam, false);
}

LRESULT ComboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ListProcedure(window, message, wParam, lParam, true);
}

bool ChooseListItemAsUser(HWND control, int index) {
    // What the checks find, carried out of WithWindow so that the notifications can be sent after
    // it has returned.
    struct Choice {
        bool valid = false;
        bool combo = false;
        bool notify = false;
    };
    // All checks come before the first change or message, so a refused choice leaves no trace. The
    // default Choice, with valid false, is the refusal.
    Choice choice = WithWindow(control, [&](Window& record) {
        Choice made;
        if (!record.windowClass || (record.style & WS_DISABLED)) return made;
        const bool combo = WideEqualsNoCase(record.windowClass->name, WC_COMBOBOXW);
        if (!combo && !WideEqualsNoCase(record.windowClass->name, WC_LISTBOXW)) return made;
        const ListState& state = ControlStateOf<ListState>(record);
        // The negative test has to come first, because the conversion to size_t would turn -1 into
        // a huge number.
        if (index < 0 || static_cast<size_t>(index) >= state.items.size()) return made;
        return Choice{true, combo, KindOf(record).notify};
    });
    if (!choice.valid) return false;
    // A mouse choice in a drop-down list: the list opens, the choice is made and confirmed, the list
    // closes, and the selection change is reported last.
    if (choice.combo) ShowDropDown(control, true);
    // Stored before CBN_SELENDOK and the selection change are sent, so that a parent asking for
    // the current selection gets the new one. Choosing the item already selected goes the same way
    // and is reported too.
    WithWindow(control, [&](Window& record) {
        ListState& state = ControlStateOf<ListState>(record);
        state.selection = index;
        ShowSelection(record, state);
        return true;
    });
    if (choice.combo) {
        NotifyParent(control, CBN_SELENDOK);
        // Sends CBN_CLOSEUP, which therefore reaches the parent before CBN_SELCHANGE.
        ShowDropDown(control, false);
        NotifyParent(control, CBN_SELCHANGE);
    } else if (choice.notify) {
        NotifyParent(control, LBN_SELCHANGE);
    }
    // Also the answer for a list box without LBS_NOTIFY, whose selection changes without the
    // parent being told.
    return true;
}

}  // namespace tavl::platform
