// The escape hook's stand-in until its area is built: it tests its device record
// (ERROR_INVALID_PARAMETER and 0 when the test fails) and answers as a device without escapes.
#include "gr2k/device_record.h"
#include "gr2k/driver_hooks.h"

namespace tavl::gr {

ULONG DrvEscape(SURFOBJ* surface, ULONG, ULONG, LPVOID, ULONG, LPVOID) {
    CheckSurfaceRecord(surface);
    return 0;
}

}  // namespace tavl::gr
