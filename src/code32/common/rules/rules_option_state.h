// Whether an item or one of its options is disabled or hidden, by the item's rules record.
#pragma once

#include <cstdint>

#include "common/model_image/model_image.h"

namespace tavl {

struct PrinterContext;

// The OptionRule of an option value id in a rules record (ExclusiveRecord); null when none.
ImageRecord FindOptionRule(ImageRecord rules, uint16_t option);
// The record's disabling (hiding) condition for option 0, else the disabling (hiding) condition of
// the option's OptionRule, evaluated; 0 without record, rule or condition.
int32_t EvaluateDisabledRule(ImageRecord rules, uint16_t option, PrinterContext* context);
int32_t EvaluateHiddenRule(ImageRecord rules, uint16_t option, PrinterContext* context);
// The same over an item's rules record: non-zero when the item (option 0) or the option is
// disabled (hidden) now.
int32_t IsOptionDisabled(ImageRecord item, uint16_t option, PrinterContext* context);
int32_t IsOptionHidden(ImageRecord item, uint16_t option, PrinterContext* context);

}  // namespace tavl
