// Lookups of a context's SettingItem rows.
#include "common/settings/setting_lookup.h"

#include <algorithm>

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

SettingItem* FindSettingItemByKey(const PrinterContext* context, uint16_t optionKey) {
    if (context == nullptr || context->settingItems == nullptr || optionKey == 0) return nullptr;
    const SettingItemTable& table = *context->settingItems;
    for (int16_t i = 0; i < table.count; ++i) {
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
