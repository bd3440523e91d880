// The items of a tree view: a forest of labelled items with their data, state bits and child-count
// answers, addressed by handles that are never reused within one control.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/windows/commctrl.h"

namespace tavl::platform {

struct TreeItem {
    uintptr_t parent = 0;  // 0: a root item
    std::vector<uintptr_t> children;
    std::u16string text;
    LPARAM data = 0;
    UINT state = 0;
    int image = 0;
    int selectedImage = 0;
    int childCount = -1;  // what TVIF_CHILDREN set; -1: not set, the real children count
};

class TreeItems {
public:
    // The item of a handle; null for an unknown one.
    TreeItem* Find(HTREEITEM handle);
    const TreeItem* Find(HTREEITEM handle) const;
    // Inserts an item under parent (TVI_ROOT or null: at the top) after insertAfter (TVI_FIRST,
    // TVI_LAST or a sibling); null for an unknown parent or sibling.
    HTREEITEM Insert(HTREEITEM parent, HTREEITEM insertAfter, TreeItem item);
    // The item and everything below it, deepest first (the order they are removed in).
    std::vector<HTREEITEM> Subtree(HTREEITEM handle) const;
    // Every item, deepest first.
    std::vector<HTREEITEM> All() const;
    // Removes one item that no longer has children.
    void RemoveLeaf(HTREEITEM handle);
    // TVGN_ROOT, NEXT, PREVIOUS, PARENT and CHILD from an item (null for the top with ROOT and
    // CHILD); null when there is none.
    HTREEITEM Relative(HTREEITEM from, UINT relation) const;
    // Whether the item has children, or was said to have some.
    bool CanExpand(HTREEITEM handle) const;
    size_t Count() const { return items_.size(); }

private:
    std::vector<uintptr_t>& SiblingsOf(uintptr_t parent);
    const std::vector<uintptr_t>& SiblingsOf(uintptr_t parent) const;

    std::map<uintptr_t, TreeItem> items_;
    std::vector<uintptr_t> roots_;
    uintptr_t next_ = 1;
};

inline HTREEITEM ToHandle(uintptr_t id) { return reinterpret_cast<HTREEITEM>(id); }
inline uintptr_t ToId(HTREEITEM handle) { return reinterpret_cast<uintptr_t>(handle); }

}  // namespace tavl::platform
