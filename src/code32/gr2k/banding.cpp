// The band loop of raster mode: the engine draws each page into the band bitmap one band at a
// time, and every finished band is sent as an image record.
#include <cstring>

#include "gr2k/device_record.h"
#include "gr2k/driver_hooks.h"
#include "gr2k/image/image_writers.h"
#include "gr2k/records/state_setters.h"
#include "gr2k/renderer_needs.h"

namespace tavl::gr {
namespace {

constexpr ULONG kSourceCopy = 0xCC0020;
constexpr LONG kPageDone = -1;
constexpr uint8_t kWhiteBytes = 0xFF;

// Fills the band bitmap with white.
void ClearBand(SURFOBJ* band) {
    if (band->pvBits) std::memset(band->pvBits, kWhiteBytes, band->cjBits);
}

}  // namespace

BOOL DrvStartBanding(SURFOBJ* surface, POINTL* origin) {
    DeviceRecord* record = CheckSurfaceRecord(surface);
    if (!record || !origin) return FALSE;
    if (record->emfSpooling != 0 && record->pageStarted == 0 && !DrvStartPage(surface)) return FALSE;
    record->pageStarted = 0;
    record->bandOriginX = 0;
    record->bandOriginY = 0;
    record->bandCounter = 0;
    *origin = {0, 0};
    if (SelectClipRegion(record, nullptr) == -1) return FALSE;
    if (!SetRop(record, RopToDevice(kSourceCopy))) return FALSE;
    ClearBand(surface);
    return TRUE;
}

BOOL DrvNextBand(SURFOBJ* surface, POINTL* origin) {
    DeviceRecord* record = CheckSurfaceRecord(surface);
    if (!record || !origin) return FALSE;
    ++record->bandCounter;
    const LONG x = record->bandOriginX;
    const LONG y = record->bandOriginY;
    RECTL band{x, y, x + surface->sizlBitmap.cx, y + surface->sizlBitmap.cy};
    const bool last = static_cast<int64_t>(band.bottom) > static_cast<int64_t>(record->surfaceHeight);
    const POINTL next = last ? POINTL{kPageDone, kPageDone} : POINTL{x, band.bottom};
    POINTL sourcePoint{0, 0};
    const BOOL sent = WriteCopyImage(record, nullptr, surface, &sourcePoint, &band);
    ClearBand(surface);
    record->bandOriginX = next.x;
    record->bandOriginY = next.y;
    *origin = next;
    // A band that could not be sent fails the page: the engine draws no further band into it.
    if (!sent) return FALSE;
    return last ? DrvSendPage(surface) : TRUE;
}

}  // namespace tavl::gr
