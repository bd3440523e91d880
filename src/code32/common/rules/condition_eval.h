// Evaluation of a compiled ConditionCode against a context's current settings.
#pragma once

#include <cstdint>

#include "common/model_image/model_image.h"

namespace tavl {

struct PrinterContext;

// The value of a postfix condition code (the record a condition reference names): {1, id} pushes
// the setting's value (its option value; a text setting's length in characters; the computed value
// of ids 639-830 and 1094-1253), {2, n} pushes n, {3, op} applies op (1 ==, 2 !=, 3 &&, 4 ||, 5 !,
// 6 >, 7 <, 8 >=, 9 <=, comparisons unsigned; 10 ends the code with the popped value). Other
// records are stepped over. Gives 0 for a null code, a setting id without a SettingItem, and a
// malformed code: one that pops more than it pushed, pushes past the context's stack, or runs off
// the image without an end record. The stack's depth is the same after the call as before.
int32_t EvaluateCondition(ImageRecord code, PrinterContext* context);

}  // namespace tavl
