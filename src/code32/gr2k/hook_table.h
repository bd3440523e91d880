// The table of graphics hooks DrvEnableDriver hands to the engine.
#pragma once

#include "platform/engine/winddi.h"

namespace tavl::gr {

inline constexpr ULONG kHookCount = 30;

// The 30 rows {hook index, hook}, in the order the engine receives them.
DRVFN* GetDdiHookTable();

}  // namespace tavl::gr
