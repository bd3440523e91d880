// Settings and the device codes under which the device reports them to the bidirectional query.
#pragma once

#include <cstdint>

namespace tavl {

// One setting and its device code; a table ends with setting 0.
struct DeviceCodeMap {
    uint16_t setting;
    uint32_t deviceCode;
};

// The printer gamma settings 10281-10284 (C, M, Y, K).
const DeviceCodeMap* GetPrinterGammaCodeTable();
// The printer's total counter, setting 10289.
const DeviceCodeMap* GetPrinterCounterCodeTable();

}  // namespace tavl
