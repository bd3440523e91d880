// The presets module's per-context data: the printer-level settings the maintenance dialog's Refresh
// keeps until it closes.
#pragma once

#include <cstdint>

namespace tavl {

// Printer-level settings are the device settings 10012-10385, so at most this many are kept.
constexpr uint32_t kMaxKeptPrinterItems = 374;

// One kept setting: its index in the context's SettingItemTable and its option value.
struct KeptPrinterItem {
    uint32_t index;
    uint32_t optionValue;
};

struct PresetModuleState {
    uint32_t keptValid;  // 1 from a Refresh until the values are written back
    uint32_t keptCount;
    KeptPrinterItem kept[kMaxKeptPrinterItems];
    // 1 while the save dialog's name, as typed, has characters the machine's code page lacks: the
    // stored name already holds their replacements.
    uint32_t nameNotStorable;
    // That name as typed; the edit showing its stored form again is no new typing.
    char16_t typedName[80];
};

// The module's state from its private data; null without one.
inline PresetModuleState* PresetStateOf(void* privateData) { return static_cast<PresetModuleState*>(privateData); }

}  // namespace tavl
