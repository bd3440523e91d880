// The item store of a tree view.
#include "controls/window_tree_items.h"

#include <algorithm>

namespace tavl::platform {

// Keeps the items in a map by numeric id and their order apart from it, as lists of ids: one list
// for the roots and one inside each item. A handle is such an id cast to a pointer, so it is
// looked up rather than dereferenced, and a stale one is just not found. Insert and RemoveLeaf
// change the map and the sibling list together. Parent id 0 means the top level, which is why ids
// start at 1.
TreeItem* TreeItems::Find(HTREEITEM handle) {
    auto found = items_.find(ToId(handle));
    return found == items_.end() ? nullptr : &found->second;
}

const TreeItem* TreeItems::Find(HTREEITEM handle) const {
    auto found = items_.find(ToId(handle));
    return found == items_.end() ? nullptr : &found->second;
}

// A non-zero parent must exist, since at() throws otherwise. Insert checks this first; the other
// callers pass the parent of a stored item, which RemoveLeaf keeps alive while it has children.
std::vector<uintptr_t>& TreeItems::SiblingsOf(uintptr_t parent) {
    return parent ? items_.at(parent).children : roots_;
}

const std::vector<uintptr_t>& TreeItems::SiblingsOf(uintptr_t parent) const {
    return parent ? items_.at(parent).children : roots_;
}

HTREEITEM TreeItems::Insert(HTREEITEM parent, HTREEITEM insertAfter, TreeItem item) {
    const uintptr_t parentId = (parent == nullptr || parent == TVI_ROOT) ? 0 : ToId(parent);
    if (parentId && !items_.count(parentId)) return nullptr;
    std::vector<uintptr_t>& siblings = SiblingsOf(parentId);
    auto at = siblings.end();
    if (insertAfter == TVI_FIRST) {
        at = siblings.begin();
    } else if (insertAfter != TVI_LAST && insertAfter != nullptr) {
        auto after = std::find(siblings.begin(), siblings.end(), ToId(insertAfter));
        if (after == siblings.end()) return nullptr;
        // With siblings 4, 7, 9 and insertAfter 7, the new id goes in before 9.
        at = after + 1;
    }
    // Every refusal has returned by now, so a failed insert uses up no id and leaves the sibling
    // list unchanged.
    const uintptr_t id = next_++;
    item.parent = parentId;
    item.children.clear();
    siblings.insert(at, id);
    items_.emplace(id, std::move(item));
    return ToHandle(id);
}

std::vector<HTREEITEM> TreeItems::Subtree(HTREEITEM handle) const {
    std::vector<HTREEITEM> order;
    const TreeItem* item = Find(handle);
    if (!item) return order;
    // For A with children B and C, and D under B, the order is D, B, C, A.
    for (uintptr_t child : item->children) {
        std::vector<HTREEITEM> below = Subtree(ToHandle(child));
        order.insert(order.end(), below.begin(), below.end());
    }
    order.push_back(handle);
    return order;
}

std::vector<HTREEITEM> TreeItems::All() const {
    std::vector<HTREEITEM> order;
    for (uintptr_t root : roots_) {
        std::vector<HTREEITEM> below = Subtree(ToHandle(root));
        order.insert(order.end(), below.begin(), below.end());
    }
    return order;
}

void TreeItems::RemoveLeaf(HTREEITEM handle) {
    const TreeItem* item = Find(handle);
    if (!item || !item->children.empty()) return;
    // The parent id is read before the erase below, which destroys the item.
    std::vector<uintptr_t>& siblings = SiblingsOf(item->parent);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), ToId(handle)), siblings.end());
    items_.erase(ToId(handle));
}

HTREEITEM TreeItems::Relative(HTREEITEM from, UINT relation) const {
    if (relation == TVGN_ROOT) return roots_.empty() ? nullptr : ToHandle(roots_.front());
    if (relation == TVGN_CHILD && (from == nullptr || from == TVI_ROOT)) {
        return roots_.empty() ? nullptr : ToHandle(roots_.front());
    }
    const TreeItem* item = Find(from);
    if (!item) return nullptr;
    if (relation == TVGN_PARENT) return item->parent ? ToHandle(item->parent) : nullptr;
    if (relation == TVGN_CHILD) return item->children.empty() ? nullptr : ToHandle(item->children.front());
    const std::vector<uintptr_t>& siblings = SiblingsOf(item->parent);
    auto at = std::find(siblings.begin(), siblings.end(), ToId(from));
    // The search above finds the item, because a stored item is in its parent's list, so at + 1 is
    // valid.
    if (relation == TVGN_NEXT) return at + 1 == siblings.end() ? nullptr : ToHandle(*(at + 1));
    if (relation == TVGN_PREVIOUS) return at == siblings.begin() ? nullptr : ToHandle(*(at - 1));
    return nullptr;
}

bool TreeItems::CanExpand(HTREEITEM handle) const {
    const TreeItem* item = Find(handle);
    if (!item) return false;
    // A positive childCount makes an item expandable before its children are inserted; with 0 or
    // -1 the real list decides.
    return !item->children.empty() || item->childCount > 0;
}

}  // namespace tavl::platform
