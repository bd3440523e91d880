// Finding a context's SettingItem by setting id or option key, and a setting's field name.
#pragma once

#include <cstdint>

#include "common/context/printer_context.h"
#include "common/settings/setting_item.h"

namespace tavl {

// The context's row of that setting id (the table is indexed by position); null for a null context,
// a context without a setting table, or an id the table does not hold.
SettingItem* FindSettingItem(const PrinterContext* context, uint16_t id);
// The first row of the context's table with that option key; when none, the setting that the option
// key table names for the key; null when neither finds one.
SettingItem* FindSettingItemByKey(const PrinterContext* context, uint16_t optionKey);
// The setting's field name; null when there is no such setting or it has no field name.
const WCHAR* GetSettingFieldName(const PrinterContext* context, uint16_t id);

}  // namespace tavl
