// The page class of an N-up layout code of tdmNUPType.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

// The page class of the layout: 1 (one or two pages), 2, 3, 4 or 9 (the poster layouts); 0 for a
// code of no class. flag, when given, receives 2 for code 3 and 1 for every other code.
int GetNupPageClass(LONG_PTR code, int* flag = nullptr);

}  // namespace tavl
