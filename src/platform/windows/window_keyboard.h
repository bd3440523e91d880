// The keys a user holds down on the calling thread, as GetKeyState reports them.
#pragma once

#include "platform/base/win_types.h"

namespace tavl::platform {

// Marks a virtual key (0-255) held down or released on the calling thread.
void SetKeyHeld(UINT virtualKey, bool held);

}  // namespace tavl::platform
