// Lookups of a context's SettingItem rows.
#include "common/setting_lookup.h"

#include "common/option_lookup.h"
#include "common/setting_catalogue.h"

namespace tavl {

SettingItem* FindSettingItem(const PrinterContext* context, uint16_t id) {
    if (context == nullptr || context->settingItems == nullptr) return nullptr;
    const SettingItemTable& table = *context->settingItems;
    const int index = GetSettingItemIndex(id);
    if (index < 0 || index >= table.count || table.rows == nullptr) return nullptr;
    SettingItem* row = &table.rows[index];
    return row->settingId == id ? row : nullptr;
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
