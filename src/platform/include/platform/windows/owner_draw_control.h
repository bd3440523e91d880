// Test controls of the owner-draw stand-ins. The system's own code never calls these.
#pragma once

#include "platform/base/win_types.h"

namespace tavl::machine {

// How many times MessageBeep ran since the process started.
WINAPI_EXPORT unsigned MessageBeepCount();

}  // namespace tavl::machine
