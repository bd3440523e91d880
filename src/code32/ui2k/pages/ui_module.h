// The module handle of this library: the instance its sheets name.
#pragma once

#include "platform/base/win_types.h"

namespace tavl::ui {

// Keeps the handle the loader gave at process attach; a null handle makes the library ask the
// platform for the module that holds its own code.
void KeepUiModuleHandle(HMODULE module);
// The kept handle; null before attach.
HMODULE GetUiModuleHandle();

}  // namespace tavl::ui
