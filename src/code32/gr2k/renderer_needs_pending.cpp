// Stand-ins for operations of the renderer's areas not built yet (renderer_needs.h): each does the
// least its caller needs and draws or sends nothing.
#include <cstring>

#include "gr2k/device_record.h"
#include "gr2k/renderer_needs.h"

namespace tavl::gr {

void ClearDownloadedGlyphs(DeviceRecord* record) { ++record->glyphGeneration; }

void* CreateClipCache(DeviceRecord* record) {
    constexpr size_t kClipCacheBytes = 32;
    void* cache = AllocFromPool(record->pool, kClipCacheBytes);
    if (cache) std::memset(cache, 0, kClipCacheBytes);
    return cache;
}

void FreeClipCache(DeviceRecord* record, void* cache) { FreeToPool(record->pool, cache); }

int SelectClipRegion(DeviceRecord*, CLIPOBJ*) { return 0; }

void* LoadDeviceFontTable(DeviceRecord*, HMODULE, uint32_t* fontCount) {
    *fontCount = 0;
    return nullptr;
}

void FreeDeviceFontTable(DeviceRecord*, void*) {}

BOOL WriteCopyImage(DeviceRecord*, XLATEOBJ*, SURFOBJ*, POINTL*, RECTL*) { return TRUE; }

LONG BitmapStride(ULONG format, LONG width) {
    constexpr LONG kBitsPerPixel[] = {0, 1, 4, 8, 16, 24, 32};
    const LONG bits = format < sizeof kBitsPerPixel / sizeof kBitsPerPixel[0] ? kBitsPerPixel[format] : 0;
    return static_cast<LONG>(((static_cast<int64_t>(width) * bits + 7) >> 3) + 3) & ~3;
}

}  // namespace tavl::gr
