// Lookups of a context's SettingItem rows.
#include "common/settings/setting_lookup.h"

#include <algorithm>
#include <span>
#include <vector>

#include "common/model_tables/option_lookup.h"
#include "common/settings/setting_catalogue.h"

namespace tavl {

// The table is sorted by id in two dense ranges, so nearly every id selects its row by position.
// A row is taken by position only when it carries the id asked for; otherwise the sorted rows are
// searched, so an id without a row (1333-10000, above 10385) finds nothing.
SettingItem* FindSettingItem(const PrinterContext* context, uint16_t id) {
    if (context == nullptr || context->settingItems == nullptr || id == 0) return nullptr;
    const SettingItemTable& table = *context->settingItems;
    if (table.rows == nullptr || table.count <= 0) return nullptr;
    SettingItem* first = table.rows;
    SettingItem* last = table.rows + table.count;
    const int index = GetSettingItemIndex(id);
    if (index >= 0 && index < table.count && first[index].settingId == id) return &first[index];
    SettingItem* found = std::lower_bound(first, last, id,
                                          [](const SettingItem& row, uint16_t wanted) { return row.settingId < wanted; });
    return found != last && found->settingId == id ? found : nullptr;
}

namespace {

// The catalogue position of the first row that carries each option key, -1 for a key no row
// carries; made once.
int CatalogueRowOfKey(uint16_t optionKey) {
    static const std::vector<int16_t> rowOfKey = [] {
        std::vector<int16_t> rows;
        const std::span<const SettingItem> catalogue = GetSettingCatalogue();
        for (size_t i = 0; i < catalogue.size(); ++i) {
            const uint16_t key = catalogue[i].optionKey;
            if (key == 0) continue;
            if (key >= rows.size()) rows.resize(size_t{key} + 1, -1);
            if (rows[key] < 0) rows[key] = static_cast<int16_t>(i);
        }
        return rows;
    }();
    return optionKey < rowOfKey.size() ? rowOfKey[optionKey] : -1;
}

}  // namespace

// A context's rows are its copy of the whole catalogue (no row's key ever changes), so the row at
// the key's catalogue position is the one asked for, and a key no catalogue row carries has no row
// there either; any other table is searched row by row.
SettingItem* FindSettingItemByKey(const PrinterContext* context, uint16_t optionKey) {
    if (context == nullptr || context->settingItems == nullptr || optionKey == 0) return nullptr;
    const SettingItemTable& table = *context->settingItems;
    if (table.rows == nullptr) return nullptr;
    const int index = CatalogueRowOfKey(optionKey);
    if (index >= 0 && index < table.count && table.rows[index].optionKey == optionKey) return &table.rows[index];
    const bool copyLacksKey = index < 0 && static_cast<size_t>(table.count) == kSettingItemCount;
    for (int16_t i = 0; !copyLacksKey && i < table.count; ++i) {
        if (table.rows[i].optionKey == optionKey) return &table.rows[i];
    }
    const OptionKeyEntry* entry = FindOptionKey(optionKey);
    return entry != nullptr && entry->settingId != 0 ? FindSettingItem(context, entry->settingId) : nullptr;
}

const WCHAR* GetSettingFieldName(const PrinterContext* context, uint16_t id) {
    const SettingItem* item = FindSettingItem(context, id);
    return item != nullptr ? item->fieldName : nullptr;
}

}  // namespace tavl
