// Lookups in the template's option key and option value tables.
#include "common/model_tables/option_lookup.h"

#include <cstring>

namespace tavl {
namespace {

// The first row of a {count, rows} table that satisfies `match`; null when none.
template <class Table, class Match>
auto FindFirst(const Table& table, Match match) -> decltype(table.rows) {
    for (int16_t i = 0; i < table.count; ++i) {
        if (match(table.rows[i])) return &table.rows[i];
    }
    return nullptr;
}

}  // namespace

const OptionKeyEntry* FindOptionKey(uint16_t optionKey) {
    return FindFirst(GetOptionKeyTable(), [=](const OptionKeyEntry& row) { return row.optionKey == optionKey; });
}

const OptionKeyEntry* FindOptionKeyByName(const char* name) {
    if (name == nullptr) return nullptr;
    return FindFirst(GetOptionKeyTable(), [=](const OptionKeyEntry& row) { return std::strcmp(row.name, name) == 0; });
}

const OptionValueEntry* FindOptionValue(uint16_t settingId, uint16_t optionValue) {
    return FindFirst(GetOptionValueTable(), [=](const OptionValueEntry& row) {
        return row.settingId == settingId && row.optionValue == optionValue;
    });
}

const OptionValueEntry* FindOptionValueByName(const char* name) {
    if (name == nullptr) return nullptr;
    return FindFirst(GetOptionValueTable(),
                     [=](const OptionValueEntry& row) { return std::strcmp(row.name, name) == 0; });
}

}  // namespace tavl
