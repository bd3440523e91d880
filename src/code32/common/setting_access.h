// Typed access to the settings of a context by setting id.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace tavl {

struct PrinterContext;
struct SettingItem;

// The stored value of a setting, numbers widened to 32 bits (text and raw settings give their
// address); 0 when the setting cannot be read. row, when given, receives the setting's row.
LONG_PTR GetItemValue(PrinterContext* context, uint16_t id, const SettingItem** row = nullptr);
// The setting's option value (its stored value mapped through the setting's value map).
LONG_PTR GetItemOptionValue(PrinterContext* context, uint16_t id,
                            const SettingItem** row = nullptr);
// 1 when the display unit (setting 171) is 0.1 mm, 0 when it is 0.01 inch.
int IsMetricDisplayUnit(PrinterContext* context);

}  // namespace tavl
