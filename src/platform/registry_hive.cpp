// The in-memory tree of one registry hive.
#include "registry_hive.h"

#include <algorithm>

#include "platform/wide_string.h"

namespace tavl::platform::registry {

KeyPath SplitKeyPath(std::u16string_view path) {
    KeyPath parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(u'\\', start);
        if (end == std::u16string_view::npos) end = path.size();
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

int CompareNamesNoCase(std::u16string_view a, std::u16string_view b) {
    size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        int ca = WideFoldCase(a[i]);
        int cb = WideFoldCase(b[i]);
        if (ca != cb) return ca - cb;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

namespace {

template <typename Keys>
auto LowerBound(Keys& keys, std::u16string_view name) {
    return std::lower_bound(keys.begin(), keys.end(), name, [](const std::unique_ptr<Key>& key, std::u16string_view wanted) {
        return CompareNamesNoCase(key->Name(), wanted) < 0;
    });
}

}  // namespace

Key* Key::FindSubkey(std::u16string_view name) const {
    auto found = LowerBound(subkeys_, name);
    if (found == subkeys_.end() || CompareNamesNoCase((*found)->Name(), name) != 0) return nullptr;
    return found->get();
}

Key& Key::AddSubkey(std::u16string_view name, bool* created) {
    auto found = LowerBound(subkeys_, name);
    bool exists = found != subkeys_.end() && CompareNamesNoCase((*found)->Name(), name) == 0;
    if (created) *created = !exists;
    if (exists) return **found;
    return **subkeys_.insert(found, std::make_unique<Key>(std::u16string(name)));
}

void Key::AdoptSubkey(std::unique_ptr<Key> key) {
    auto found = LowerBound(subkeys_, key->Name());
    subkeys_.insert(found, std::move(key));
}

std::unique_ptr<Key> Key::DetachSubkey(std::u16string_view name) {
    auto found = LowerBound(subkeys_, name);
    if (found == subkeys_.end() || CompareNamesNoCase((*found)->Name(), name) != 0) return nullptr;
    std::unique_ptr<Key> key = std::move(*found);
    subkeys_.erase(found);
    return key;
}

const Value* Key::FindValue(std::u16string_view name) const {
    for (const Value& value : values_) {
        if (WideEqualsNoCase(value.name, name)) return &value;
    }
    return nullptr;
}

void Key::SetValue(std::u16string_view name, DWORD type, std::vector<BYTE> data) {
    for (Value& value : values_) {
        if (WideEqualsNoCase(value.name, name)) {
            value.type = type;
            value.data = std::move(data);
            return;
        }
    }
    values_.push_back(Value{std::u16string(name), type, std::move(data)});
}

bool Key::RemoveValue(std::u16string_view name) {
    auto found = std::find_if(values_.begin(), values_.end(),
                              [&](const Value& value) { return WideEqualsNoCase(value.name, name); });
    if (found == values_.end()) return false;
    values_.erase(found);
    return true;
}

const Key* Key::Find(const KeyPath& path) const {
    const Key* key = this;
    for (const auto& part : path) {
        key = key->FindSubkey(part);
        if (!key) return nullptr;
    }
    return key;
}

Key* Key::Find(const KeyPath& path) { return const_cast<Key*>(static_cast<const Key*>(this)->Find(path)); }

}  // namespace tavl::platform::registry
