// Device codes of the query replies turned into setting ids and values, and the choice of a
// preferred default tray.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/model_tables/small_tables.h"

namespace tavl {

struct DeviceCodeMap;

// The value of the first row of map whose device code matches; 0 when none does or map is null.
uint16_t FindDeviceCode(uint32_t deviceCode, const DeviceCodeRow* map);
uint16_t FindDeviceCode(uint32_t deviceCode, const DeviceCodeMap* map);

// The candidate whose tray code comes first in the default-tray priority (the first candidate on a
// tie); 0 when no non-zero candidate is listed.
uint16_t PickPreferredTray(const uint32_t* candidates, size_t count);

// The tray maps in use: the model's own map unless its first row is the end row, else the generic.
struct TrayMaps {
    const DeviceCodeRow* field;
    const DeviceCodeRow* orientation;
    const DeviceCodeRow* paper;
    const DeviceCodeRow* media;
    const DeviceCodeRow* lock;
    const DeviceCodeRow* source;
};
TrayMaps GetTrayMaps();

// The paper value of a device paper code, and whether it came from the first paper map; codes
// 2048 and 2049 (no paper) give 0.
uint16_t FindPaperValue(uint32_t deviceCode, bool* fromFirstMap);
// The media value of a device media code; 2048 gives 0.
uint16_t FindMediaValue(uint32_t deviceCode);

}  // namespace tavl
