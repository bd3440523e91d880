// DrvDeviceCapabilities: which worker answers each capability code, and how much of the printer
// it needs (nothing, the context template, the printer, or a context with the caller's settings).
#pragma once

#include "platform/base/win_types.h"

struct DEVMODEW;

namespace tavl {

// The capability value, or -1 for an unsupported code or a failure.
LONG DeviceCapabilitiesDispatch(HANDLE printer, const WCHAR* deviceName, WORD code, void* output,
                                const DEVMODEW* devmode);

}  // namespace tavl
