// Stand-ins for the operations of other areas that the device capabilities call (see the header).
#include "common/capabilities/capabilities_needs.h"

#include "common/devmode/devmode_layout.h"

namespace tavl {
namespace {

constexpr uint16_t kMachineTypeBitsOffset = 810;

}  // namespace

// The range tests and the byte read are the whole contract of these four.
BOOL IsUserPaperCode(LONG_PTR code) { return code >= 384 && code <= 393; }
bool IsCustomPaperSize(LONG_PTR code) { return code == 256 || code == 448 || (code >= 384 && code <= 393); }
bool IsSameSizeOutputPaper(LONG_PTR code) { return code == 1024; }
uint8_t DmGetMachineTypeBits(const DriverDevMode* devmode) {
    return devmode ? DmReadU8(devmode, kMachineTypeBitsOffset) : 0;
}

// No custom size is loaded and the model's table has no entry yet.
void LoadFreeSize(PrinterContext*, int) {}
CapabilityTable GetCapabilityListTable() { return {}; }

}  // namespace tavl
