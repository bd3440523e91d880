// Lookups in the template's option key and option value tables through indexes built once.
#include "common/model_tables/option_lookup.h"

#include <string_view>
#include <unordered_map>

namespace tavl {
namespace {

// An index of a {count, rows} table by a key of each row. Rows are added in table order and a key
// keeps the row it was first seen with, so a lookup answers as a scan in table order would.
template <class Key, class Row>
class FirstMatchIndex {
public:
    template <class Table, class KeyOf>
    FirstMatchIndex(const Table& table, KeyOf keyOf) {
        rows_.reserve(static_cast<size_t>(table.count > 0 ? table.count : 0));
        for (int16_t i = 0; i < table.count; ++i) rows_.emplace(keyOf(table.rows[i]), &table.rows[i]);
    }

    const Row* Find(const Key& key) const {
        const auto found = rows_.find(key);
        return found != rows_.end() ? found->second : nullptr;
    }

private:
    std::unordered_map<Key, const Row*> rows_;
};

uint32_t SettingValueKey(uint16_t settingId, uint16_t optionValue) {
    return uint32_t{settingId} << 16 | optionValue;
}

const auto& OptionKeysByNumber() {
    static const FirstMatchIndex<uint16_t, OptionKeyEntry> index(
        GetOptionKeyTable(), [](const OptionKeyEntry& row) { return row.optionKey; });
    return index;
}

const auto& OptionKeysByName() {
    static const FirstMatchIndex<std::string_view, OptionKeyEntry> index(
        GetOptionKeyTable(), [](const OptionKeyEntry& row) { return std::string_view(row.name); });
    return index;
}

const auto& OptionValuesBySetting() {
    static const FirstMatchIndex<uint32_t, OptionValueEntry> index(
        GetOptionValueTable(),
        [](const OptionValueEntry& row) { return SettingValueKey(row.settingId, row.optionValue); });
    return index;
}

const auto& OptionValuesByName() {
    static const FirstMatchIndex<std::string_view, OptionValueEntry> index(
        GetOptionValueTable(), [](const OptionValueEntry& row) { return std::string_view(row.name); });
    return index;
}

}  // namespace

const OptionKeyEntry* FindOptionKey(uint16_t optionKey) { return OptionKeysByNumber().Find(optionKey); }

const OptionKeyEntry* FindOptionKeyByName(const char* name) {
    return name != nullptr ? OptionKeysByName().Find(name) : nullptr;
}

const OptionValueEntry* FindOptionValue(uint16_t settingId, uint16_t optionValue) {
    return OptionValuesBySetting().Find(SettingValueKey(settingId, optionValue));
}

const OptionValueEntry* FindOptionValueByName(const char* name) {
    return name != nullptr ? OptionValuesByName().Find(name) : nullptr;
}

}  // namespace tavl
