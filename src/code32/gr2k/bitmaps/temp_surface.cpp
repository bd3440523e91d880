// Temporary surfaces of the device: the conversions of the image writers and the brush patterns.
#include "gr2k/device_record.h"
#include "gr2k/image/bitmap_stride.h"
#include "gr2k/image/image_needs.h"

namespace tavl::gr {

SURFOBJ* CreateTempSurface(DeviceRecord* record, HSURF* handle, LONG width, LONG height, ULONG format) {
    *handle = nullptr;
    const LONG stride = BitmapStride(format, width);
    if (width <= 0 || height <= 0 || stride <= 0) return nullptr;
    // Zero-filled, so that the padding behind each row's last pixel reaches a record as 0.
    HSURF surface =
        reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{width, height}, stride, format, BMF_TOPDOWN, nullptr));
    if (!surface) return nullptr;
    SURFOBJ* object = EngLockSurface(surface);
    if (!object || (record->engineDevice && !EngAssociateSurface(surface, record->engineDevice, 0))) {
        if (object) EngUnlockSurface(object);
        EngDeleteSurface(surface);
        return nullptr;
    }
    *handle = surface;
    return object;
}

}  // namespace tavl::gr
