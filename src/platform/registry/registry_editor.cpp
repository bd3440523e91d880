// The writes of one registry call, applied and kept for the change log.
#include "registry/registry_editor.h"

namespace tavl::platform::registry {

// Turns each write into a Change and keeps it only once the tree has accepted it, so the kept list
// holds the applied writes in order.
bool HiveEditor::Apply(Change change) {
    if (!ApplyChange(root_, change)) return false;
    changes_.push_back(std::move(change));
    return true;
}

bool HiveEditor::CreateKey(const KeyPath& path) {
    // An existing path gives false and records nothing, so opening a key that is already there
    // adds no change to the log.
    if (root_.Find(path)) return false;
    return Apply(Change{Change::Kind::CreateKey, path, {}, 0, {}});
}

void HiveEditor::SetValue(const KeyPath& key, std::u16string_view name, DWORD type, std::vector<BYTE> data) {
    Apply(Change{Change::Kind::SetValue, key, std::u16string(name), type, std::move(data)});
}

bool HiveEditor::DeleteValue(const KeyPath& key, std::u16string_view name) {
    return Apply(Change{Change::Kind::DeleteValue, key, std::u16string(name), 0, {}});
}

bool HiveEditor::DeleteKeyTree(const KeyPath& path) {
    return Apply(Change{Change::Kind::DeleteKeyTree, path, {}, 0, {}});
}

bool HiveEditor::RenameKey(const KeyPath& path, std::u16string_view name) {
    return Apply(Change{Change::Kind::RenameKey, path, std::u16string(name), 0, {}});
}

}  // namespace tavl::platform::registry
