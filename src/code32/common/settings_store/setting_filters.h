// Which settings a store transfers: filters over setting rows.
#pragma once

#include <cstdint>

namespace tavl {

struct SettingItem;

// The font-list settings 10004-10009 (counts and buffers): kept by the font-list store only.
constexpr bool IsFontListSetting(uint16_t id) { return id >= 10004 && id <= 10009; }
// The custom-function bits wdmCustomFunc0 to wdmCustomFunc31.
constexpr bool IsCustomFunctionSetting(uint16_t id) { return id >= 1296 && id <= 1327; }
// Printer-level settings: ids 10001-10385 but the user-code and font-list settings 10001-10011.
bool IsPrinterLevelItem(const SettingItem* item);

}  // namespace tavl
