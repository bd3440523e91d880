// Strings that carry a current value (custom paper sizes, the display unit).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/win_types.h"

// Strings that carry a current value: custom paper sizes with their dimensions and unit, and the
// name of the current display unit.

namespace tavl {

struct PrinterContext;

// Changes text (capacity characters, just loaded as string stringId) by the string's value row:
// 109-118 become the user's custom size name with its size, 752 and 753 get the current custom
// sizes appended, 153 and 154 become the current display unit's name. Other ids leave the text.
// Everything is cut to fit capacity; the size name is never used as a format.
void AppendItemValueToString(PrinterContext* context, uint16_t stringId, WCHAR* text,
                             size_t capacity);

// The string id has a value row, so its loaded text may hold user text.
bool IsValueBearingString(uint16_t stringId);

}  // namespace tavl
