// The writes one registry call makes to a hive: each is applied to the tree at once and kept, so
// that the hive's store can append them to the change log as one record.
#pragma once

#include <vector>

#include "registry/registry_changes.h"

namespace tavl::platform::registry {

class HiveEditor {
public:
    explicit HiveEditor(Key& root) : root_(root) {}

    const Key& Root() const { return root_; }
    const Key* Find(const KeyPath& path) const { return root_.Find(path); }

    // Creates the missing keys of a path; true when any was created.
    bool CreateKey(const KeyPath& path);
    void SetValue(const KeyPath& key, std::u16string_view name, DWORD type, std::vector<BYTE> data);
    bool DeleteValue(const KeyPath& key, std::u16string_view name);
    bool DeleteKeyTree(const KeyPath& path);
    bool RenameKey(const KeyPath& path, std::u16string_view name);

    const std::vector<Change>& Changes() const { return changes_; }

private:
    bool Apply(Change change);

    Key& root_;
    std::vector<Change> changes_;
};

}  // namespace tavl::platform::registry
