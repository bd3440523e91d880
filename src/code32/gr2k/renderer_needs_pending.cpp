// Stand-ins for operations of the renderer's areas not built yet (renderer_needs.h): each does the
// least its caller needs and draws or sends nothing.
#include "gr2k/device_record.h"
#include "gr2k/renderer_needs.h"

namespace tavl::gr {

void* LoadDeviceFontTable(DeviceRecord*, HMODULE, uint32_t* fontCount) {
    *fontCount = 0;
    return nullptr;
}

void FreeDeviceFontTable(DeviceRecord*, void*) {}


}  // namespace tavl::gr
