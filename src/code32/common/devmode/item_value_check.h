// Whether one stored value of one setting is acceptable for the installed model, and its repair.
#pragma once

#include <cstdint>

#include "common/model_image/model_image.h"
#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;
struct SettingItem;

// Answers of ValidateItemValueEx.
enum : int {
    kItemValueRefused = 0,   // not an option of the list, not 0/1 for a Boolean, out of range
    kItemValueAllowed = 1,
    kItemValueDisabled = 4,  // an option of the list, but a disabling rule holds for it now
    kItemValueHidden = 5,    // an option, not disabled, but a hiding rule holds for it now
};
// Answers of CheckAndRepairItemValue and ValidateSettingValue.
enum : int {
    kSettingValueRefused = 0,     // ValidateSettingValue only
    kSettingValueAccepted = 1,    // acceptable, or repaired
    kSettingNotNamedByModel = 2,  // no SettingItem, or its option key is 0
    kSettingNotCompiled = 3,      // the image holds no item for it (or only a TypeUnknown one)
};

// The stored value of the setting (row is its SettingItem) checked against its compiled item
// (may be null): 0, 1, 4 or 5. A layout of tdmNUPType may move tdmNUPPOSTKind (91) and
// tdmNUPType (92) to match it while N-up is on.
int ValidateItemValueEx(const SettingItem* row, uint16_t id, LONG_PTR value, PrinterContext* context,
                        ImageRecord item);

// 1 when the value is acceptable or has been repaired (reset to the compiled default, clamped while
// a cross-driver request is merged, tdmPresetNo's own rule); 2 or 3 when the model cannot judge it.
int CheckAndRepairItemValue(uint16_t id, LONG_PTR value, PrinterContext* context);
// Option membership and the disabling rule only: 1 accepted, 0 refused, or 2 / 3 as above.
// Changes nothing.
int ValidateSettingValue(uint16_t id, LONG_PTR value, PrinterContext* context);
// As ValidateSettingValue; a refused list value known to the setting's value map is accepted, any
// other refused value is repaired (answer 1).
int ValidateSettingValueOrReset(uint16_t id, LONG_PTR value, PrinterContext* context);
// tdmScaleH and tdmScaleV with a numeric range: a value outside it is clamped to it. Anything else,
// an in-range scale too, is reset to its compiled default.
void ClampScaleOrResetItem(PrinterContext* context, SettingItem* row, uint16_t id, LONG_PTR value);

}  // namespace tavl
