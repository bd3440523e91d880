// The device's drawing surface: a band bitmap in raster mode, a device surface in vector mode.
#include "gr2k/device_record.h"
#include "gr2k/driver_hooks.h"
#include "gr2k/image/bitmap_stride.h"
#include "gr2k/renderer_needs.h"
#include "gr2k/surface_layout.h"

namespace tavl::gr {
namespace {

constexpr FLONG kRasterHooks = HOOK_BITBLT | HOOK_STRETCHBLT | HOOK_TEXTOUT;
constexpr FLONG kVectorHooks = HOOK_BITBLT | HOOK_STRETCHBLT | HOOK_TEXTOUT | HOOK_STROKEPATH | HOOK_FILLPATH |
                               HOOK_STROKEANDFILLPATH | HOOK_COPYBITS | HOOK_STRETCHBLTROP;
static_assert(kRasterHooks == 0xB && kVectorHooks == 0x24EB);

// The band bitmap of raster mode, marked for banding; null when either size is 0 or it cannot be made.
HSURF CreateBandSurface(const DeviceRecord& record) {
    const uint32_t width = record.surfaceWidth;
    const uint32_t height = record.surfaceHeight;
    if (width == 0 || height == 0) return nullptr;
    const ULONG format = IsMonochromeRaster(record) ? BMF_1BPP : BMF_24BPP;
    const SIZEL size{static_cast<LONG>(width), static_cast<LONG>(BandHeight(width, height))};
    HBITMAP bitmap = EngCreateBitmap(size, BitmapStride(format, size.cx), format, BMF_TOPDOWN, nullptr);
    HSURF surface = reinterpret_cast<HSURF>(bitmap);
    if (surface && !EngMarkBandingSurface(surface)) {
        EngDeleteSurface(surface);
        return nullptr;
    }
    return surface;
}

HSURF CreateVectorSurface(DeviceRecord& record) {
    const SIZEL size{static_cast<LONG>(record.surfaceWidth), static_cast<LONG>(record.surfaceHeight)};
    return EngCreateDeviceSurface(reinterpret_cast<DHSURF>(&record), size, BMF_24BPP);
}

}  // namespace

HSURF DrvEnableSurface(DHPDEV device) {
    DeviceRecord* record = CheckDeviceRecord(device);
    if (!record) return nullptr;
    const bool raster = record->rasterMode != 0;
    HSURF surface = raster ? CreateBandSurface(*record) : CreateVectorSurface(*record);
    if (!surface) return nullptr;
    if (!EngAssociateSurface(surface, record->engineDevice, raster ? kRasterHooks : kVectorHooks)) {
        EngDeleteSurface(surface);
        return nullptr;
    }
    record->surface = surface;
    return surface;
}

BOOL DrvDisableSurface(DHPDEV device) {
    auto* record = reinterpret_cast<DeviceRecord*>(device);
    if (!IsValidDeviceRecord(record)) return FALSE;
    if (!record->surface) return TRUE;
    const BOOL deleted = EngDeleteSurface(record->surface);
    record->surface = nullptr;
    return deleted;
}

}  // namespace tavl::gr
