// Small things the engine's drawing files share.
#pragma once

#include <cstdint>

#include "platform/base/kernel32.h"
#include "platform/engine/winddi.h"

namespace tavl::platform {

// iSolidColor of a brush that is not solid.
inline constexpr ULONG kPatternBrushColour = 0xFFFFFFFF;
// The standard hatches (HS_HORIZONTAL .. HS_DIAGCROSS), 8 rows of 8 bits, bit 1 in the hatch colour;
// the engine's brushes and the memory GDI's draw them alike.
inline constexpr uint8_t kHatchRows[HS_DDI_MAX][8] = {
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08},  // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
};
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
