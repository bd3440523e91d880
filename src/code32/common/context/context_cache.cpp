// The two-slot cache of parked printer contexts, guarded by one process-wide lock.
#include "common/context/context_cache.h"

#include <array>
#include <mutex>

#include "common/base/detach_safe_static.h"
#include "common/base/memory.h"
#include "common/base/owned_handles.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/system/printer_identity.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/system/system_tests.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl {
namespace {

struct CacheSlot {
    PrinterContext* context = nullptr;
    DWORD parkedAt = 0;
};

struct ContextCache {
    std::mutex lock;
    std::array<CacheSlot, 2> slots;
};

ContextCache& Cache() { return DetachSafeStatic<ContextCache>(); }

// The tick difference in unsigned arithmetic, so a wrap of the tick count cannot keep a context.
bool HasExpired(const CacheSlot& slot, DWORD now) { return now - slot.parkedAt > kContextCacheLifetimeMs; }

bool Matches(PrinterContext* context, HANDLE printer, uint16_t kindAndFlags, uint32_t accessWord,
             const WCHAR* printerName) {
    const ContextWorkArea* area = context->workArea;
    if (context->printer != printer || area == nullptr) return false;
    // Only a plain full open takes a context back, and only one that a plain full open parked:
    // a context of another kind lacks the settings a full context loads.
    if (kindAndFlags != 0 || area->openKindAndFlags != 0 || area->accessWord != accessWord) return false;
    const WCHAR* cachedName = GetPrinterName(context);
    return cachedName != nullptr && WideCompare(cachedName, printerName) == 0;
}

}  // namespace

PrinterContext* TakeCachedContext(HANDLE printer, uint16_t kindAndFlags, uint32_t accessWord) {
    if (IsTerminalServerMode(printer)) return nullptr;
    FlushContextCache(0);
    const MemoryBlock<WCHAR> name(QueryPrinterName(printer));
    if (!name) return nullptr;
    ContextCache& cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    for (CacheSlot& slot : cache.slots) {
        if (slot.context && Matches(slot.context, printer, kindAndFlags, accessWord, name.get())) {
            PrinterContext* taken = slot.context;
            slot = CacheSlot{};
            return taken;
        }
    }
    return nullptr;
}

PrinterContext* CacheContext(PrinterContext* context, uint16_t keep) {
    if (context == nullptr) return nullptr;
    // A context closed again while parked leaves its slot before it is handed back to be destroyed,
    // whatever else the close asks: no slot ever points at a freed context.
    if (LeaveContextSlot(context)) return context;
    // The caller took over the font lists of a context closed with keep: it is never parked.
    if (keep != 0 || IsTerminalServerMode(context->printer)) return context;
    if (GetItemValue(context, kSettingJobStacker) & 1) return context;
    ContextCache& cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    const DWORD now = GetTickCount();
    CacheSlot& first = cache.slots[0];
    CacheSlot& second = cache.slots[1];
    if (first.context == nullptr) {
        first = CacheSlot{context, now};
        return nullptr;
    }
    PrinterContext* displaced = second.context;
    second = CacheSlot{context, now};
    return displaced;
}

void FlushContextCache(uint32_t all) {
    std::array<PrinterContext*, 2> expired{};
    {
        ContextCache& cache = Cache();
        std::lock_guard<std::mutex> guard(cache.lock);
        const DWORD now = GetTickCount();
        for (size_t i = 0; i < cache.slots.size(); ++i) {
            CacheSlot& slot = cache.slots[i];
            if (slot.context && (all != 0 || HasExpired(slot, now))) {
                expired[i] = slot.context;
                slot = CacheSlot{};
            }
        }
    }
    // Destroyed outside the lock: destroying a context calls into other areas.
    for (PrinterContext* context : expired) {
        if (context) FreePrinterContext(context, 0);
    }
}

bool LeaveContextSlot(const PrinterContext* context) {
    if (context == nullptr) return false;
    ContextCache& cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    for (CacheSlot& slot : cache.slots) {
        if (slot.context == context) {
            slot = CacheSlot{};
            return true;
        }
    }
    return false;
}

bool IsContextParked(const PrinterContext* context) {
    if (context == nullptr) return false;
    ContextCache& cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    for (const CacheSlot& slot : cache.slots) {
        if (slot.context == context) return true;
    }
    return false;
}

}  // namespace tavl
