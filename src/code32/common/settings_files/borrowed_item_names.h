// A setting's INI section and value name borrowed for one settings-file transfer.
#pragma once

#include "common/settings/setting_item.h"

namespace tavl {

// While it lives the row is stored under its field name in the given section; the row's own
// section and value name come back when it ends.
class BorrowedItemNames {
public:
    BorrowedItemNames(SettingItem* item, const WCHAR* section)
        : item_(item), section_(item->iniSection), valueName_(item->valueName) {
        item->iniSection = section;
        item->valueName = item->fieldName;
    }
    ~BorrowedItemNames() {
        item_->iniSection = section_;
        item_->valueName = valueName_;
    }
    BorrowedItemNames(const BorrowedItemNames&) = delete;
    BorrowedItemNames& operator=(const BorrowedItemNames&) = delete;

private:
    SettingItem* item_;
    const WCHAR* section_;
    const WCHAR* valueName_;
};

}  // namespace tavl
