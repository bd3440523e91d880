// Settings in the context's display unit (0.1 mm or 0.01 inch) and limits rounded into their range.
#pragma once

#include <cstdint>

#include "common/settings/unit_conversions.h"
#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;
struct ControlRecord;

// value (or, for a setting id other than 0, that setting's option value, whatever its sign) in the
// context's display unit; 0 for a negative value.
int32_t GetItemInDisplayUnits(PrinterContext* context, uint16_t id, int32_t value);
// A display value in 1/1200 inch; for a setting id other than 0 also written as that setting's
// option value. 0 (nothing written) for a negative display value.
int32_t SetItemFromDisplayUnits(PrinterContext* context, uint16_t id, int32_t value);

// The model's custom-paper width (setting 832) or length (833) limits in display units, rounded
// inwards so that every display value between them converts to a device value inside the limits.
// 1, or 0 (nothing written) for any other id or a context without model record.
int GetFreeSizeLimits(PrinterContext* context, uint16_t id, int32_t* minimum, int32_t* maximum);
// The range of a unit-converted control in display units, rounded inwards: a feature module's
// override when one gives it, else the minimum and maximum of the numeric block of the control's
// compiled item. FALSE (nothing written) when the control's setting has no numeric item.
BOOL GetControlValueRange(PrinterContext* context, const ControlRecord* control, int32_t* minimum,
                          int32_t* maximum);

}  // namespace tavl
