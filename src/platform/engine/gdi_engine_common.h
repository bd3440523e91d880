// Small things the engine's drawing files share.
#pragma once

#include "platform/base/kernel32.h"
#include "platform/engine/winddi.h"

namespace tavl::platform {

// iSolidColor of a brush that is not solid.
inline constexpr ULONG kPatternBrushColour = 0xFFFFFFFF;
// One device unit in 28.4 fixed point.
inline constexpr double kFixUnit = 16.0;

// ERROR_INVALID_PARAMETER and FALSE.
inline BOOL FailInvalid() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

// Every bit of a pixel value of the given depth.
inline ULONG PixelMask(ULONG bits) {
    return bits >= 32 ? 0xFFFFFFFF : bits == 24 ? 0xFFFFFF : (ULONG{1} << bits) - 1;
}

// A driver hook as its own function type (through void (*)(), which converts without a warning).
template <typename Function>
Function HookAs(PFN hook) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(hook));
}

}  // namespace tavl::platform
