// An engine bitmap holding a packed bitmap of a page record (a pattern, a blit's source or mask),
// made for one playback and freed with it.
#pragma once

#include <algorithm>

#include "gdi/gdi_objects.h"
#include "platform/engine/engine_host_control.h"

namespace tavl::platform::printing {

inline ULONG EngineFormatOf(uint32_t bitsPerPixel) {
    switch (bitsPerPixel) {
        case 1: return BMF_1BPP;
        case 4: return BMF_4BPP;
        case 8: return BMF_8BPP;
        default: return BMF_24BPP;
    }
}

// An engine bitmap of a packed bitmap (top-down), freed with the call.
struct EngineBitmap {
    HSURF handle = nullptr;
    SURFOBJ* object = nullptr;
    explicit EngineBitmap(const PackedBitmap& bitmap) {
        if (bitmap.Empty()) return;
        const auto stride = static_cast<LONG>(bitmap.Stride());
        handle = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{bitmap.width, bitmap.height}, stride,
                                                         EngineFormatOf(bitmap.bitsPerPixel), BMF_TOPDOWN, nullptr));
        object = handle ? EngLockSurface(handle) : nullptr;
        if (!object) return;
        for (int y = 0; y < bitmap.height; ++y) {
            std::copy_n(bitmap.bits.begin() + static_cast<ptrdiff_t>(bitmap.Stride() * static_cast<size_t>(y)),
                        bitmap.Stride(), static_cast<uint8_t*>(object->pvScan0) + static_cast<ptrdiff_t>(y) * object->lDelta);
        }
    }
    ~EngineBitmap() {
        if (object) EngUnlockSurface(object);
        if (handle) EngDeleteSurface(handle);
    }
    EngineBitmap(const EngineBitmap&) = delete;
    EngineBitmap& operator=(const EngineBitmap&) = delete;
};

}  // namespace tavl::platform::printing
