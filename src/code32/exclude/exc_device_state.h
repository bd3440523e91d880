// What the application library learns about the device configuration of a context it opens.
#pragma once

#include <cstdint>

namespace tavl {
struct PrinterContext;
}

namespace tavl::exc {

// A stored result counts (the bidi flag for a remote printer or one without a bidi cache entry,
// else a valid cache): the available flag is applied and the result is 1. Without one, queryDevice
// non-zero runs the device query without a window (its result); else BidiSucceeded goes off and the result is
// 0. Never notifies the feature modules.
uint32_t GetExcDeviceConfigState(PrinterContext* context, int queryDevice);

}  // namespace tavl::exc
