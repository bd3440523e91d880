// Whether the compiled model's item of a setting offers a value now, by its options and rules.
#pragma once

#include <cstdint>

namespace tavl {

struct PrinterContext;

// True when the setting's active model item exists, is supported, is not disabled by its rules, and
// offers the stored value: a list item through an option whose option entry for the setting stores
// the value and that its rules do not disable, a Boolean item for 0 and 1, a numeric item within its
// range. Any other kind, or no item, offers nothing.
bool IsValueOfferedByModel(PrinterContext* context, uint16_t settingId, uint32_t value);

}  // namespace tavl
