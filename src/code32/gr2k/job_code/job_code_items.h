// The job items the renderer fetches: the wide-text buffer each is read into and the setting
// that receives it.
#pragma once

#include <cstdint>

namespace tavl::gr {

struct JobCodeItem {
    uint32_t type;
    uint16_t bufferBytes;
    uint16_t settingId;
};

// The row of an item type the renderer fetches; null for any other type (the driver facts).
const JobCodeItem* FindJobCodeItem(uint32_t type);

}  // namespace tavl::gr
