// Operations of other areas that building and defaulting a device mode call.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Rules runtime: the compiled default of a setting's item (list kinds: the option id at the default
// index, 0 when the list is shorter; Boolean and Numeric: the block's default; String: the block's
// length word); 0 when the model does not describe the setting or the context has no image.
uint32_t GetImageItemDefault(PrinterContext* context, uint16_t id);

// Cross-driver block: writes fields +8 to +128 of the context's private part.
void InitCrossDriverBlock(PrinterContext* context);

}  // namespace tavl
