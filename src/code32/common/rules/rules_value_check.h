// Whether a value is acceptable for a setting under the compiled model.
#pragma once

#include <cstdint>

#include "common/model_image/model_image.h"
#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;
struct SettingItem;

// 1 when the value (its low 16 bits) is the option value id of an option of the list.
int IsValueInOptionList(ImageRecord firstOption, LONG_PTR value);
// 1 for 0 and 1.
int IsBooleanValue(LONG_PTR value);
// 1 when minimum <= value <= maximum of the NumericBlock, as signed 32-bit numbers.
int IsValueInRange(ImageRecord numericBlock, LONG_PTR value);
// 1 when the value is acceptable for setting id (row is its SettingItem, may be null): lists need
// the value (mapped to its option value through the row's map) to be an option that is not
// disabled now, or, when the model has no item or options for it, a non-zero mapped value;
// Booleans 0 or 1; numbers within the item's range; anything else is accepted.
int IsItemValueAllowed(const SettingItem* row, uint16_t id, LONG_PTR value, PrinterContext* context);

}  // namespace tavl
