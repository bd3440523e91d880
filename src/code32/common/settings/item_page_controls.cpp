// Which page control shows a setting.
#include "common/settings/item_page_controls.h"

namespace tavl {

const ItemPageControlRow* FindItemPageControl(uint16_t setting) {
    if (setting == 0) return nullptr;
    for (const ItemPageControlRow* row = GetItemPageControlTable(); row->settingId != 0; ++row) {
        if (static_cast<uint16_t>(row->settingId) == setting) return row;
    }
    return nullptr;
}

}  // namespace tavl
