// The renderer's module handle: 0 until process attach.
#pragma once

#include "platform/base/win_types.h"

namespace tavl::gr {

HMODULE GetRendererModule();
void SetRendererModule(HMODULE module);

}  // namespace tavl::gr
