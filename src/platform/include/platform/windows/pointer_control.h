// Test and host control of the pointer position GetCursorPos reports. The system's own code never
// calls this.
#pragma once

#include "platform/base/win_types.h"

namespace tavl::machine {

// Moves the pointer (screen coordinates).
WINAPI_EXPORT void SetCursorPosition(POINT point);

}  // namespace tavl::machine
