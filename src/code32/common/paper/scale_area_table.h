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

// The process's table: the built-in values, each replaced for the rest of the process once a
// value for its paper was read from "TAVLAREA.ini". Read a row's area through FindScaleArea.
const ScaleAreaRow* GetScaleAreaTable();
// The scale area of the first row with the paper, or 0.
uint32_t FindScaleArea(uint16_t paper);
// Overwrites the area of the first row with the paper; a paper without a row adds none.
void StoreScaleArea(uint16_t paper, uint32_t area);
// The paper's key name, or null.
const WCHAR* FindScaleAreaKey(uint16_t paper);

}  // namespace tavl
