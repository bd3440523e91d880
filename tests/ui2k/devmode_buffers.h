// The device-mode buffers the interface tests hand the library: the full size of the sample driver's
// device mode, and the guard bytes, of a mark the library never writes, laid past the end of a buffer.
#pragma once

#include <cstddef>

#include "platform/spooler/winddiui.h"

namespace tavl::test {

inline constexpr LONG kFullDevModeSize = 1236;
inline constexpr size_t kGuardBytes = 64;
inline constexpr BYTE kUnwritten = 0xcc;
// The mode that hands a device mode in and asks for one back.
inline constexpr DWORD kInAndOut = DM_IN_BUFFER | DM_OUT_BUFFER;

}  // namespace tavl::test
