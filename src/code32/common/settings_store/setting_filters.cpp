// Which settings a store transfers: filters over setting rows.

#include "common/settings_store/setting_filters.h"

#include "common/settings/setting_item.h"

namespace tavl {

bool IsPrinterLevelItem(const SettingItem* item) {
    return item && item->settingId >= 10012 && item->settingId <= 10385;
}

}  // namespace tavl
