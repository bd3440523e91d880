// Process attach and detach of tavlui.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

// Attach (1): keeps the module handle (ui::KeepUiModuleHandle) and resets the settings-mutex state. Detach (0): frees the
// model-image cache, destroys the parked contexts and closes the settings mutex. Always TRUE.
BOOL HandleDllAttachDetach(HMODULE module, DWORD reason);

}  // namespace tavl
