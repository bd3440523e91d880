// Least working stand-ins for operations of other areas that the availability queries call.
#include "common/availability/availability_needs.h"

namespace tavl {

// No capability entries yet: no setting has selectable values.
int GetCapabilityValues(PrinterContext*, uint16_t, uint32_t, uint32_t*, uint32_t* count) {
    if (count) *count = 0;
    return kCapabilityValuesRead;
}

}  // namespace tavl
