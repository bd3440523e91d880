// The built-in duplex scale areas per paper and their keys in "TAVLAREA.ini".
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

// One paper's scale area in 0.1 mm; the table ends with paper 0.
struct ScaleAreaRow {
    uint16_t paper;
    uint32_t area;
};
// One paper's key in the "DuplexScaleArea" section; the table ends with paper 0.
struct ScaleAreaKeyRow {
    uint16_t paper;
    const WCHAR* key;
};

// The built-in table (read-only: a value read from "TAVLAREA.ini" is used for the call that reads
// it and never written here, so no context sees another's override).
const ScaleAreaRow* GetScaleAreaTable();
// The built-in scale area of the first row with the paper, or 0.
uint32_t FindScaleArea(uint16_t paper);
// The paper's key name, or null.
const WCHAR* FindScaleAreaKey(uint16_t paper);

}  // namespace tavl
