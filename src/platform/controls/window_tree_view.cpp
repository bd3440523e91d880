// "SysTreeView32": a tree of labelled items with one selected item (the caret). Selection,
// expansion and deletion tell the parent through WM_NOTIFY (NMTREEVIEWW), as Windows does: a
// selection change is asked first (TVN_SELCHANGINGW, non-zero keeps the old one) and reported after
// (TVN_SELCHANGEDW); an item's first expansion is asked and reported (TVN_ITEMEXPANDINGW,
// TVN_ITEMEXPANDEDW) until TVE_COLLAPSERESET forgets it; each removed item is reported
// (TVN_DELETEITEMW, deepest items first) while it still exists.
#include <algorithm>
#include <optional>

#include "platform/windows/commctrl.h"
#include "platform/windows/user_input_control.h"
#include "platform/base/wide_string.h"
#include "controls/window_controls.h"
#include "windows/window_table.h"
#include "controls/window_tree_items.h"

namespace tavl::platform {
namespace {

// Handles the tree view's messages through a table of handlers that read or change the TreeState
// under the window table's lock. Notifications go to the parent between these locked steps, with
// the lock released, because the parent may send messages back to the tree or delete items
// meanwhile. Expand, Select and RemoveItems therefore carry handles from step to step and look the
// items up again. SelectTreeItem reaches the same Select from outside the message table.
struct TreeState : ControlState {
    TreeItems items;
    // Select changes this handle and the TVIS_SELECTED bits of the two items in one locked step.
    HTREEITEM selection = nullptr;
};

// Runs f on the tree's state with the table's lock held; f must not call a window procedure.
template <typename F>
auto WithTree(HWND tree, F&& f) {
    return WithWindow(tree, [&](Window& record) { return f(ControlStateOf<TreeState>(record)); });
}

// What a notification says of one item.
TVITEMW Describe(HTREEITEM handle, const TreeItem* item) {
    TVITEMW described{};
    described.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    described.hItem = handle;
    // With no item, as for an empty selection or a handle already removed, only the handle is
    // filled in and state and data stay 0.
    if (item) {
        described.state = item->state;
        described.stateMask = ~0u;
        described.lParam = item->data;
    }
    return described;
}

TVITEMW DescribeNow(HWND tree, HTREEITEM handle) {
    // The description is a copy that holds no pointer into the store, so it stays valid after the
    // lock is released.
    return WithTree(tree, [&](TreeState& state) { return Describe(handle, state.items.Find(handle)); });
}

LRESULT Notify(HWND tree, UINT code, UINT action, const TVITEMW& oldItem, const TVITEMW& newItem) {
    struct Target {
        HWND parent = nullptr;
        LONG_PTR id = 0;
    };
    // Only the parent and id are fetched under the lock; SendMessageW runs the parent's procedure
    // and must come after it.
    const Target target = WithWindow(tree, [](Window& record) { return Target{record.parent, record.id}; });
    // Without a parent the answer is 0, which Expand and Select take as consent.
    if (!target.parent) return 0;
    NMTREEVIEWW note{};
    note.hdr = {tree, static_cast<UINT_PTR>(target.id), code};
    note.action = action;
    note.itemOld = oldItem;
    note.itemNew = newItem;
    return SendMessageW(target.parent, WM_NOTIFY, static_cast<WPARAM>(target.id), reinterpret_cast<LPARAM>(&note));
}

void ApplyFields(TreeItem& item, const TVITEMW& from) {
    if ((from.mask & TVIF_TEXT) && from.pszText) item.text.assign(from.pszText, WideLength(from.pszText));
    if (from.mask & TVIF_PARAM) item.data = from.lParam;
    // Only the bits in stateMask change: state 0110 with mask 0011 and new bits 0001 becomes 0101.
    if (from.mask & TVIF_STATE) item.state = (item.state & ~from.stateMask) | (from.state & from.stateMask);
    if (from.mask & TVIF_IMAGE) item.image = from.iImage;
    if (from.mask & TVIF_SELECTEDIMAGE) item.selectedImage = from.iSelectedImage;
    if (from.mask & TVIF_CHILDREN) item.childCount = from.cChildren;
}

void ReadFields(const TreeItem& item, TVITEMW& to) {
    if ((to.mask & TVIF_TEXT) && to.pszText && to.cchTextMax > 0) {
        // One unit is kept for the terminator: with cchTextMax 4, "Folder" is returned as "Fol"
        // and a 0.
        const size_t count = std::min<size_t>(item.text.size(), static_cast<size_t>(to.cchTextMax) - 1);
        std::copy_n(item.text.data(), count, to.pszText);
        to.pszText[count] = 0;
    }
    if (to.mask & TVIF_PARAM) to.lParam = item.data;
    if (to.mask & TVIF_STATE) to.state = item.state & to.stateMask;
    if (to.mask & TVIF_IMAGE) to.iImage = item.image;
    if (to.mask & TVIF_SELECTEDIMAGE) to.iSelectedImage = item.selectedImage;
    if (to.mask & TVIF_CHILDREN) {
        // A count that was set wins over the real children, even when it is 0; only -1 falls back
        // to the list.
        to.cChildren = item.childCount >= 0 ? item.childCount : (item.children.empty() ? 0 : 1);
    }
}

// Removes the items in order, each reported while it still exists.
void RemoveItems(HWND tree, const std::vector<HTREEITEM>& order) {
    for (HTREEITEM handle : order) {
        Notify(tree, TVN_DELETEITEMW, 0, DescribeNow(tree, handle), TVITEMW{});
        WithTree(tree, [&](TreeState& state) {
            // The selection is cleared without a selection notification, so it does not keep the
            // handle of a removed item.
            if (state.selection == handle) state.selection = nullptr;
            // RemoveLeaf ignores an item that still has children, so the order must put children
            // before their parent. It also ignores a handle that the parent deleted during the
            // notification.
            state.items.RemoveLeaf(handle);
            return 0;
        });
    }
}

LRESULT Expand(HWND tree, HTREEITEM handle, UINT action) {
    struct Facts {
        bool expandable = false;
        bool expanded = false;
        bool expandedOnce = false;
    };
    // An unknown handle and an item with nothing to expand both give the default Facts, and so
    // FALSE.
    const Facts facts = WithTree(tree, [&](TreeState& state) {
        const TreeItem* item = state.items.Find(handle);
        if (!item || !state.items.CanExpand(handle)) return Facts{};
        return Facts{true, (item->state & TVIS_EXPANDED) != 0, (item->state & TVIS_EXPANDEDONCE) != 0};
    });
    if (!facts.expandable) return FALSE;
    // TVE_TOGGLE is the collapse and expand bits together, so the mask drops extra flags:
    // TVE_COLLAPSE | TVE_COLLAPSERESET leaves TVE_COLLAPSE.
    UINT direction = action & TVE_TOGGLE;
    if (direction == TVE_TOGGLE) direction = facts.expanded ? TVE_COLLAPSE : TVE_EXPAND;
    if (direction == TVE_EXPAND && facts.expanded) return TRUE;
    if (direction == TVE_COLLAPSE && !facts.expanded) return FALSE;
    // Only a direction of 0, an action with neither bit, gets this far and is refused.
    if (direction != TVE_EXPAND && direction != TVE_COLLAPSE) return FALSE;

    // Taken from the state before the change. The first expansion sets TVIS_EXPANDEDONCE below, so
    // later collapses and expansions send no expansion notifications until a reset clears the bit.
    const bool tell = !facts.expandedOnce;
    // A non-zero answer stops here, before the item is touched.
    if (tell && Notify(tree, TVN_ITEMEXPANDINGW, direction, TVITEMW{}, DescribeNow(tree, handle))) return FALSE;
    const bool reset = direction == TVE_COLLAPSE && (action & TVE_COLLAPSERESET);
    std::vector<HTREEITEM> children;
    WithTree(tree, [&](TreeState& state) {
        // Looked up again because the parent may have removed the item while it was being asked.
        TreeItem* item = state.items.Find(handle);
        if (!item) return 0;
        if (direction == TVE_EXPAND) {
            item->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
        } else {
            item->state &= ~TVIS_EXPANDED;
        }
        if (reset) {
            item->state &= ~TVIS_EXPANDEDONCE;
            // Collects what lies below the item but not the item itself, which stays in the tree.
            // The handles are only gathered here, since removing them sends notifications and so
            // has to wait until the lock is released.
            for (uintptr_t child : item->children) {
                std::vector<HTREEITEM> below = state.items.Subtree(ToHandle(child));
                children.insert(children.end(), below.begin(), below.end());
            }
        }
        return 0;
    });
    RemoveItems(tree, children);
    if (tell) Notify(tree, TVN_ITEMEXPANDEDW, direction, TVITEMW{}, DescribeNow(tree, handle));
    return TRUE;
}

// Makes handle (null: none) the selected item, opening its ancestors first.
LRESULT Select(HWND tree, HTREEITEM handle, UINT cause) {
    struct Facts {
        bool valid = false;
        HTREEITEM current = nullptr;
        std::vector<HTREEITEM> ancestors;  // outermost first
    };
    Facts facts = WithTree(tree, [&](TreeState& state) {
        Facts found{handle == nullptr || state.items.Find(handle) != nullptr, state.selection, {}};
        // Inserting at the front turns the climb from child to root into outermost first. A null
        // handle has no parent and gives an empty list.
        for (HTREEITEM up = state.items.Relative(handle, TVGN_PARENT); up; up = state.items.Relative(up, TVGN_PARENT)) {
            found.ancestors.insert(found.ancestors.begin(), up);
        }
        return found;
    });
    if (!facts.valid) return FALSE;
    // Selecting the current item again succeeds without any notification.
    if (facts.current == handle) return TRUE;
    const TVITEMW oldItem = DescribeNow(tree, facts.current);
    // Both items are described before the change, so the old one still carries its state from that
    // time.
    if (Notify(tree, TVN_SELCHANGINGW, cause, oldItem, DescribeNow(tree, handle))) return FALSE;
    // The result is ignored: an ancestor whose expansion the parent refuses stays closed, and the
    // selection still goes on. Ancestors already open return at once.
    for (HTREEITEM ancestor : facts.ancestors) Expand(tree, ancestor, TVE_EXPAND);
    WithTree(tree, [&](TreeState& state) {
        // Uses state.selection rather than facts.current, because the parent may have changed the
        // selection during the notifications above; the bit must come off the item selected now.
        if (TreeItem* old = state.items.Find(state.selection)) old->state &= ~TVIS_SELECTED;
        if (TreeItem* now = state.items.Find(handle)) now->state |= TVIS_SELECTED;
        state.selection = handle;
        return 0;
    });
    Notify(tree, TVN_SELCHANGEDW, cause, DescribeNow(tree, facts.current), DescribeNow(tree, handle));
    return TRUE;
}

LRESULT InsertItem(HWND tree, WPARAM, LPARAM lParam) {
    const auto* from = reinterpret_cast<const TVINSERTSTRUCTW*>(lParam);
    if (!from) return 0;
    TreeItem item;
    ApplyFields(item, from->item);
    item.state &= ~TVIS_SELECTED;  // only a selection change selects
    return reinterpret_cast<LRESULT>(WithTree(tree, [&](TreeState& state) {
        return state.items.Insert(from->hParent, from->hInsertAfter, std::move(item));
    }));
}

LRESULT DeleteItem(HWND tree, WPARAM, LPARAM lParam) {
    const auto handle = reinterpret_cast<HTREEITEM>(lParam);
    const bool all = handle == nullptr || handle == TVI_ROOT;
    // The optional separates an unknown handle, which returns FALSE, from an empty tree, which
    // gives an empty list and TRUE.
    const std::optional<std::vector<HTREEITEM>> order = WithTree(tree, [&](TreeState& state) {
        if (all) return std::optional<std::vector<HTREEITEM>>(state.items.All());
        if (!state.items.Find(handle)) return std::optional<std::vector<HTREEITEM>>();
        return std::optional<std::vector<HTREEITEM>>(state.items.Subtree(handle));
    });
    if (!order) return FALSE;
    RemoveItems(tree, *order);
    return TRUE;
}

LRESULT GetNextItem(HWND tree, WPARAM wParam, LPARAM lParam) {
    return reinterpret_cast<LRESULT>(WithTree(tree, [&](TreeState& state) {
        // The caret belongs to the tree as a whole, so lParam is ignored; the other relations
        // start from the item in lParam.
        if (wParam == TVGN_CARET) return state.selection;
        return state.items.Relative(reinterpret_cast<HTREEITEM>(lParam), static_cast<UINT>(wParam));
    }));
}

LRESULT SelectItem(HWND tree, WPARAM wParam, LPARAM lParam) {
    if (wParam != TVGN_CARET) return FALSE;
    return Select(tree, reinterpret_cast<HTREEITEM>(lParam), TVC_UNKNOWN);
}

LRESULT GetItem(HWND tree, WPARAM, LPARAM lParam) {
    auto* to = reinterpret_cast<TVITEMW*>(lParam);
    if (!to) return FALSE;
    return WithTree(tree, [&](TreeState& state) -> LRESULT {
        const TreeItem* item = state.items.Find(to->hItem);
        if (!item) return FALSE;
        ReadFields(*item, *to);
        return TRUE;
    });
}

LRESULT SetItem(HWND tree, WPARAM, LPARAM lParam) {
    const auto* from = reinterpret_cast<const TVITEMW*>(lParam);
    if (!from) return FALSE;
    return WithTree(tree, [&](TreeState& state) -> LRESULT {
        TreeItem* item = state.items.Find(from->hItem);
        if (!item) return FALSE;
        ApplyFields(*item, *from);
        return TRUE;
    });
}

LRESULT GetItemState(HWND tree, WPARAM wParam, LPARAM lParam) {
    return WithTree(tree, [&](TreeState& state) -> LRESULT {
        const TreeItem* item = state.items.Find(reinterpret_cast<HTREEITEM>(wParam));
        // An unknown item gives 0, the same answer as an item with none of the asked bits set.
        return item ? static_cast<LRESULT>(item->state & static_cast<UINT>(lParam)) : 0;
    });
}

LRESULT ExpandItem(HWND tree, WPARAM wParam, LPARAM lParam) {
    return Expand(tree, reinterpret_cast<HTREEITEM>(lParam), static_cast<UINT>(wParam));
}

LRESULT GetCount(HWND tree, WPARAM, LPARAM) {
    return WithTree(tree, [](TreeState& state) { return static_cast<LRESULT>(state.items.Count()); });
}

const MessageHandlerRow kTreeMessages[] = {
    {TVM_INSERTITEMW, InsertItem}, {TVM_DELETEITEM, DeleteItem},     {TVM_GETNEXTITEM, GetNextItem},
    {TVM_SELECTITEM, SelectItem},  {TVM_GETITEMW, GetItem},          {TVM_SETITEMW, SetItem},
    {TVM_EXPAND, ExpandItem},      {TVM_GETITEMSTATE, GetItemState}, {TVM_GETCOUNT, GetCount},
};

}  // namespace

LRESULT TreeViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (const MessageHandlerRow* row = FindMessageHandler(kTreeMessages, message)) {
        return row->handler(window, wParam, lParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace tavl::platform

namespace tavl::machine {

bool SelectTreeItem(HWND tree, HTREEITEM item) {
    const bool fit = platform::WithWindow(tree, [&](platform::Window& record) {
        // The class is checked before ControlStateOf treats the control's state as a TreeState,
        // which holds only for a tree view. A disabled tree is refused too.
        if (!WideEqualsNoCase(record.windowClass->name, WC_TREEVIEWW) || (record.style & WS_DISABLED)) return false;
        // A null item is not found, so this function cannot clear the selection.
        return platform::ControlStateOf<platform::TreeState>(record).items.Find(item) != nullptr;
    });
    // The parent sees the cause TVC_BYMOUSE, as for a click, and can still refuse the change,
    // which gives false.
    return fit && platform::Select(tree, item, TVC_BYMOUSE) == TRUE;
}

}  // namespace tavl::machine
