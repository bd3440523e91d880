// The in-memory tree of one registry hive: keys with case-insensitive names, typed values.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "files/file_descriptor.h"
#include "platform/base/win_types.h"

namespace tavl::platform::registry {

struct Value {
    std::u16string name;  // empty: the key's default value
    DWORD type = 0;
    std::vector<BYTE> data;  // the exact bytes stored, never padded or terminated by the hive
};

// A part of a hive's text.
struct TextRange {
    uint64_t offset = 0;
    uint64_t size = 0;
};

// Reads the value lines of one section of a hive's text in order, handing each value that parses
// to store (the text's reader, ReadValueLines in registry_text.h).
using ValueStore = std::function<void(std::u16string_view name, DWORD type, std::vector<BYTE> data)>;
using ValueLinesReader = void (*)(std::string_view lines, const ValueStore& store);

// The text a hive was read from, shared by the keys whose values have not been read from it yet:
// the open file (whose content the hive's writers never change: they write a new file and rename
// it into place) or bytes held in memory.
class HiveSource {
public:
    HiveSource(std::string bytes, ValueLinesReader reader) : bytes_(std::move(bytes)), reader_(reader) {}
    HiveSource(UniqueFd file, ValueLinesReader reader) : file_(std::move(file)), reader_(reader) {}

    // Appends up to size bytes from offset to out; fewer at the end of the text, false on a read
    // error.
    bool Read(uint64_t offset, size_t size, std::string& out) const;
    // Reads the values of the value lines in range (those that can still be read).
    void ReadValues(TextRange range, const ValueStore& store) const;

private:
    std::string bytes_;
    UniqueFd file_;
    ValueLinesReader reader_;
};

// Value changes kept in a hive's change log (registry_changes.h), read when the key they change is
// first looked at: each change in a range of the log is handed, in order, to set or remove.
using ValueRemove = std::function<void(std::u16string_view name)>;
class ValueChangeSource {
public:
    virtual ~ValueChangeSource() = default;
    virtual void ReadChanges(TextRange range, const ValueStore& set, const ValueRemove& remove) const = 0;
};

// The components of a key path below a hive root.
using KeyPath = std::vector<std::u16string>;

// Splits "A\B\C" into its components; empty components (doubled or trailing backslashes) are
// skipped, as Windows accepts a trailing backslash.
KeyPath SplitKeyPath(std::u16string_view path);
KeyPath JoinKeyPaths(const KeyPath& head, const KeyPath& tail);

class Key {
public:
    explicit Key(std::u16string name = {});

    const std::u16string& Name() const { return name_; }
    void Rename(std::u16string name);

    // Subkeys are kept sorted by their folded names, which is the order RegEnumKeyExW gives.
    const std::vector<std::unique_ptr<Key>>& Subkeys() const { return subkeys_; }
    Key* FindSubkey(std::u16string_view name) const;
    // The existing subkey of that name, or a new one.
    Key& AddSubkey(std::u16string_view name, bool* created = nullptr);
    // Inserts a whole subtree (its name must not be taken).
    void AdoptSubkey(std::unique_ptr<Key> key);
    std::unique_ptr<Key> DetachSubkey(std::u16string_view name);

    // Values keep the order in which they were first set, which is the order RegEnumValueW gives.
    // A look-up by name costs the same however many values the key holds. A key read from a hive's
    // text reads its values from its sections there on the first look at them, so a process pays
    // only for the keys it uses.
    const std::vector<Value>& Values() const;
    const Value* FindValue(std::u16string_view name) const;
    void SetValue(std::u16string_view name, DWORD type, std::vector<BYTE> data);
    bool RemoveValue(std::u16string_view name);
    // Adds the lines of one section of the text (the lines after its header) to the values still
    // to be read; they are read in the order added, as if set one after another.
    void AddValueLines(const std::shared_ptr<const HiveSource>& source, TextRange lines);
    // Adds value changes of the hive's change log to the values still to be read, after those
    // added before (a range that continues the last one added extends it).
    void AddLoggedChanges(const std::shared_ptr<const ValueChangeSource>& log, TextRange changes);
    // What remains to be read of the key's values, in order: value lines of the text, or changes
    // of the log. Whether any value was read already (a key whose values are all still in its
    // sources has none).
    struct PendingValues {
        TextRange range;
        bool logged = false;
    };
    const std::vector<PendingValues>& PendingValueReads() const { return pending_; }
    bool ValuesTaken() const { return !values_.empty(); }

    // The key at a path below this one; null when a component is missing.
    const Key* Find(const KeyPath& path) const;
    Key* Find(const KeyPath& path);

private:
    // Position of a value by its folded name; built on the first look-up of a key with many values.
    using ValueIndex = std::unordered_map<std::u16string, size_t>;

    std::vector<std::unique_ptr<Key>>::const_iterator LowerBound(const std::u16string& folded) const;
    size_t FindValueIndex(std::u16string_view name) const;  // values_.size() when missing
    void ReadPendingValues() const;
    void StoreValue(std::u16string_view name, DWORD type, std::vector<BYTE> data) const;

    std::u16string name_;
    std::u16string folded_;
    std::vector<std::unique_ptr<Key>> subkeys_;
    // The values are read from the text on first use, through const look-ups too: mutable.
    mutable std::vector<Value> values_;
    mutable std::vector<std::u16string> foldedValueNames_;  // parallel to values_
    mutable std::unique_ptr<ValueIndex> index_;
    mutable std::shared_ptr<const HiveSource> source_;  // held while lines remain to be read
    mutable std::shared_ptr<const ValueChangeSource> log_;  // held while changes remain to be read
    mutable std::vector<PendingValues> pending_;
    void EraseValue(size_t at) const;
};

}  // namespace tavl::platform::registry
