// Least working stand-ins for operations of other areas that the cross-driver block calls.

#include "common/cross_driver/cross_driver_needs.h"

// Each keeps the final operation's name and contract so that callers need no change when its own
// area replaces it (docs/placeholders.md lists them).

namespace tavl {

int GetCapabilityValues(PrinterContext*, uint16_t, uint32_t, uint32_t*, uint32_t* count) {
    if (count) *count = 0;
    return kCapabilityValuesCopied;
}

int HasDuplexUnit(PrinterContext*) { return 0; }

int GetDevCapsResolutions(PrinterContext*, int32_t*) { return 0; }

const FinisherCodeRow* FindInstalledFinisherRow(PrinterContext*) {
    static constexpr FinisherCodeRow kEndRow{-1, 0, 0};
    return &kEndRow;
}

bool IsFinisherCode(uint32_t, uint32_t) { return false; }

int RefreshDeviceConfigQuiet(PrinterContext*) { return 0; }

}  // namespace tavl
