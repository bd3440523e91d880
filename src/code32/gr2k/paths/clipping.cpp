// The clip cache and the selection of the device's clip region.
#include "gr2k/paths/clipping.h"

#include <cstring>

#include "gr2k/device_record.h"
#include "gr2k/paths/path_records.h"
#include "gr2k/records/command_record_layout.h"
#include "gr2k/records/command_records.h"
#include "platform/engine/winddi_path.h"

namespace tavl::gr {
namespace {

constexpr int kClipFailed = -1;
constexpr uint32_t kWritten = 1;  // the marker of a clip record written

ClipCache* CacheOf(DeviceRecord* record) { return static_cast<ClipCache*>(record->clipCache); }

bool SameRect(const RECTL& a, const RECTL& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A clip reset when a clip is in force; -1 when it cannot be written.
int ResetDeviceClip(DeviceRecord* record) {
    ClipCache* cache = CacheOf(record);
    if (cache && cache->kind == kClipNone) return 0;
    if (!WriteClipResetRecord(&record->stream)) return kClipFailed;
    if (cache) {
        cache->kind = kClipNone;
        cache->valid = 1;
        cache->clipId = 0;
        cache->result = 0;
    }
    return 0;
}

}  // namespace

void* CreateClipCache(DeviceRecord* record) {
    void* cache = AllocFromPool(record->pool, sizeof(ClipCache));
    if (cache) std::memset(cache, 0, sizeof(ClipCache));
    return cache;
}

void FreeClipCache(DeviceRecord* record, void* cache) {
    if (cache) FreeToPool(record->pool, cache);
}

void ResetClipCache(void* cache) {
    if (cache) static_cast<ClipCache*>(cache)->valid = 0;
}

uint32_t FindCachedClip(const void* cache, uint32_t id, uint32_t kind, const RECTL* rect) {
    const auto* clip = static_cast<const ClipCache*>(cache);
    if (!clip || !clip->valid || clip->kind != kind) return 0;
    if (kind == kClipRectangle) return rect && SameRect(clip->rect, *rect) ? clip->result : 0;
    return clip->clipId == id ? clip->result : 0;
}

void StoreCachedClip(void* cache, uint32_t id, uint32_t result, uint32_t kind, const RECTL* rect) {
    auto* clip = static_cast<ClipCache*>(cache);
    if (!clip) return;
    clip->valid = 1;
    clip->clipId = id;
    clip->result = result;
    clip->kind = kind;
    clip->rect = rect ? *rect : RECTL{};
}

int SelectClipRegion(DeviceRecord* record, CLIPOBJ* clip) {
    void* cache = record->clipCache;
    if (!clip || clip->iDComplexity == DC_TRIVIAL) return ResetDeviceClip(record);
    if (clip->iDComplexity == DC_RECT) {
        if (const uint32_t found = FindCachedClip(cache, clip->iUniq, kClipRectangle, &clip->rclBounds)) {
            return static_cast<int>(found);
        }
        if (!WriteClipRectRecord(record, clip->rclBounds)) return kClipFailed;
        StoreCachedClip(cache, clip->iUniq, kWritten, kClipRectangle, &clip->rclBounds);
        return static_cast<int>(kWritten);
    }
    if (clip->iDComplexity == DC_COMPLEX) {
        if (clip->iUniq != 0) {
            if (const uint32_t found = FindCachedClip(cache, clip->iUniq, kClipPath, nullptr)) return static_cast<int>(found);
        }
        PATHOBJ* region = CLIPOBJ_ppoGetPath(clip);
        if (!region) return kClipFailed;
        void* written = WritePathRecord(record, region, kPathClip);
        EngDeletePath(region);
        if (!written) return kClipFailed;
        StoreCachedClip(cache, clip->iUniq, kWritten, kClipPath, nullptr);
        return static_cast<int>(kWritten);
    }
    return ResetDeviceClip(record) == kClipFailed ? kClipFailed : 0;
}

}  // namespace tavl::gr
