// The in-memory tree of one registry hive: keys with case-insensitive names, typed values.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

namespace tavl::platform::registry {

struct Value {
    std::u16string name;  // empty: the key's default value
    DWORD type = 0;
    std::vector<BYTE> data;  // the exact bytes stored, never padded or terminated by the hive
};

// The components of a key path below a hive root.
using KeyPath = std::vector<std::u16string>;

// Splits "A\B\C" into its components; empty components (doubled or trailing backslashes) are
// skipped, as Windows accepts a trailing backslash.
KeyPath SplitKeyPath(std::u16string_view path);

// Orders names as the registry enumerates them: without regard to case.
int CompareNamesNoCase(std::u16string_view a, std::u16string_view b);

class Key {
public:
    explicit Key(std::u16string name = {}) : name_(std::move(name)) {}

    const std::u16string& Name() const { return name_; }
    void Rename(std::u16string name) { name_ = std::move(name); }

    // Subkeys are kept sorted without regard to case, which is the order RegEnumKeyExW gives.
    const std::vector<std::unique_ptr<Key>>& Subkeys() const { return subkeys_; }
    Key* FindSubkey(std::u16string_view name) const;
    // The existing subkey of that name, or a new one.
    Key& AddSubkey(std::u16string_view name, bool* created = nullptr);
    // Inserts a whole subtree (its name must not be taken).
    void AdoptSubkey(std::unique_ptr<Key> key);
    std::unique_ptr<Key> DetachSubkey(std::u16string_view name);

    // Values keep the order in which they were first set, which is the order RegEnumValueW gives.
    const std::vector<Value>& Values() const { return values_; }
    const Value* FindValue(std::u16string_view name) const;
    void SetValue(std::u16string_view name, DWORD type, std::vector<BYTE> data);
    bool RemoveValue(std::u16string_view name);

    // The key at a path below this one; null when a component is missing.
    const Key* Find(const KeyPath& path) const;
    Key* Find(const KeyPath& path);

private:
    std::u16string name_;
    std::vector<std::unique_ptr<Key>> subkeys_;
    std::vector<Value> values_;
};

}  // namespace tavl::platform::registry
