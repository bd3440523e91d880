// Which page control shows a setting, for the settings that pages point the user to.
#pragma once

#include <cstdint>

namespace tavl {

// One setting and the page and dialog control that show it; the table ends with a zero row.
struct ItemPageControl {
    int16_t setting;
    int16_t page;
    int16_t control;
};

// The table's rows (7 and the zero row).
const ItemPageControl* GetItemPageControlRows();
// The row of the setting, or null.
const ItemPageControl* FindItemPageControl(uint16_t setting);

}  // namespace tavl
