// Validity and the modes of a device record.
#include "gr2k/device_record.h"

#include "platform/base/kernel32.h"

namespace tavl::gr {

// Turns the engine's device handles into device records and tests their state. CheckSurfaceRecord
// passes a surface's handle to CheckDeviceRecord, which tests both magics and sets the last error
// on failure. RecordOfSurface merely casts, so its callers get a record whose magics are untested.
bool IsValidDeviceRecord(const DeviceRecord* record) {
    return record && record->headMagic == kDeviceRecordMagic && record->tailMagic == kDeviceRecordMagic;
}

bool IsMonochromeRaster(const DeviceRecord& record) {
    return record.rasterMode != 0 && record.colourProcess == 1 && record.colour == 1;
}

DeviceRecord* RecordOfSurface(const SURFOBJ* surface) {
    return surface ? reinterpret_cast<DeviceRecord*>(surface->dhpdev) : nullptr;
}

DeviceRecord* CheckDeviceRecord(DHPDEV device) {
    auto* record = reinterpret_cast<DeviceRecord*>(device);
    if (IsValidDeviceRecord(record)) return record;
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

DeviceRecord* CheckSurfaceRecord(const SURFOBJ* surface) {
    // A null surface becomes a null handle and so ends in the same error.
    return CheckDeviceRecord(surface ? surface->dhpdev : nullptr);
}

}  // namespace tavl::gr
