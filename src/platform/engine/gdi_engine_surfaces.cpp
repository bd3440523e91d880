// Engine surfaces: bitmaps whose bits the engine or the driver holds, device surfaces, their
// association with a device, the banding mark, locking and erasing.
#include <algorithm>
#include <cstring>
#include <new>

#include "engine/gdi_engine_objects.h"
#include "engine/gdi_engine_pixels.h"
#include "engine/gdi_engine_spans.h"
#include "platform/base/kernel32.h"
#include "platform/engine/winddi.h"

namespace tavl::platform {
namespace {

// The largest bitmap the engine allocates (bytes).
constexpr uint64_t kMaxBitmapBytes = uint64_t{1} << 30;

HSURF AsSurfaceHandle(uintptr_t id) { return reinterpret_cast<HSURF>(id); }

// Returns null for a handle that is not in the surface table, so each caller here tests the result
// before using it.
EngineSurface* FindSurface(HSURF surface) { return EngineSurfaces().Find(HandleId(surface)); }

}  // namespace

}  // namespace tavl::platform

using namespace tavl::platform;

HBITMAP EngCreateBitmap(SIZEL sizl, LONG lWidth, ULONG iFormat, FLONG fl, LPVOID pvBits) {
    const ULONG bits = BitsPerPixel(iFormat);
    // The sign of lWidth is dropped through a 64-bit negation, which also holds for the most
    // negative LONG; top-down or bottom-up is decided by BMF_TOPDOWN alone.
    const uint64_t rowBytes = lWidth < 0 ? -static_cast<int64_t>(lWidth) : lWidth;
    // The fewest bytes that hold one row: 10 pixels at 1 bit need (10 + 7) / 8 = 2 bytes. A
    // caller's wider row is accepted, a narrower one is refused.
    const uint64_t minimumRow = (static_cast<uint64_t>(sizl.cx > 0 ? sizl.cx : 0) * bits + 7) / 8;
    if (bits == 0 || sizl.cx <= 0 || sizl.cy <= 0 || rowBytes < minimumRow ||
        rowBytes * static_cast<uint64_t>(sizl.cy) > kMaxBitmapBytes) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto surface = std::make_unique<EngineSurface>();
    const size_t total = static_cast<size_t>(rowBytes * static_cast<uint64_t>(sizl.cy));
    uint8_t* data = static_cast<uint8_t*>(pvBits);
    // Bits passed in by the caller stay the caller's and are never cleared; only a buffer
    // allocated here goes into ownedBits and is zeroed, unless BMF_NOZEROINIT is given.
    if (!data) {
        surface->ownedBits.reset(new (std::nothrow) uint8_t[total]);
        if (!surface->ownedBits) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        data = surface->ownedBits.get();
        if (!(fl & BMF_NOZEROINIT)) std::memset(data, 0, total);
    }
    SURFOBJ& object = surface->object;
    object.sizlBitmap = sizl;
    object.cjBits = static_cast<ULONG>(total);
    object.pvBits = data;
    const bool topDown = fl & BMF_TOPDOWN;
    // Row y lies at pvScan0 + y * lDelta in both orders. Bottom-up with 3 rows of 4 bytes, pvScan0
    // is data + 8 and lDelta is -4, so row 2 lies at data + 0.
    object.pvScan0 = topDown ? data : data + rowBytes * static_cast<uint64_t>(sizl.cy - 1);
    object.lDelta = static_cast<LONG>(topDown ? rowBytes : -static_cast<int64_t>(rowBytes));
    object.iUniq = 1;
    object.iBitmapFormat = iFormat;
    object.iType = STYPE_BITMAP;
    object.fjBitmap = static_cast<USHORT>(topDown ? BMF_TOPDOWN : 0);
    // Add takes over the unique_ptr and only then gives the id, so the plain pointer is kept to
    // write the handle into the stored object. EngUnlockSurface depends on that hsurf to find the
    // surface again.
    EngineSurface* raw = surface.get();
    const uintptr_t id = EngineSurfaces().Add(std::move(surface));
    raw->object.hsurf = AsSurfaceHandle(id);
    return reinterpret_cast<HBITMAP>(id);
}

HSURF EngCreateDeviceSurface(DHSURF dhsurf, SIZEL sizl, ULONG iFormatCompat) {
    // Unlike EngCreateBitmap, a width or height of zero is accepted here, as no bits are
    // allocated.
    if (BitsPerPixel(iFormatCompat) == 0 || sizl.cx < 0 || sizl.cy < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto surface = std::make_unique<EngineSurface>();
    SURFOBJ& object = surface->object;
    object.dhsurf = dhsurf;
    object.sizlBitmap = sizl;
    object.iUniq = 1;
    object.iBitmapFormat = iFormatCompat;
    object.iType = STYPE_DEVICE;
    EngineSurface* raw = surface.get();
    const uintptr_t id = EngineSurfaces().Add(std::move(surface));
    raw->object.hsurf = AsSurfaceHandle(id);
    return AsSurfaceHandle(id);
}

BOOL EngAssociateSurface(HSURF hsurf, HDEV hdev, FLONG flHooks) {
    EngineSurface* surface = FindSurface(hsurf);
    EngineDevice* device = EngineDevices().Find(HandleId(hdev));
    // Both handles are resolved before anything is written, so a failed call leaves the surface as
    // it was.
    if (!surface || !device) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    surface->object.hdev = hdev;
    surface->object.dhpdev = device->driverDevice;
    // The new hooks replace the earlier set; they are not merged with it.
    surface->hooks = flHooks;
    return TRUE;
}

BOOL EngMarkBandingSurface(HSURF hsurf) {
    EngineSurface* surface = FindSurface(hsurf);
    // A device surface is refused: only surfaces made as STYPE_BITMAP can carry the mark.
    if (!surface || surface->object.iType != STYPE_BITMAP) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    surface->banding = true;
    return TRUE;
}

SURFOBJ* EngLockSurface(HSURF hsurf) {
    EngineSurface* surface = FindSurface(hsurf);
    if (!surface) return nullptr;
    // Each successful lock adds one, to be matched by one EngUnlockSurface. An unknown handle
    // gives null without setting the last error.
    ++surface->locks;
    return &surface->object;
}

void EngUnlockSurface(SURFOBJ* pso) {
    if (!pso) return;
    EngineSurface* surface = FindSurface(pso->hsurf);
    // The count stops at zero, so an extra unlock cannot wrap it round.
    if (surface && surface->locks > 0) --surface->locks;
}

BOOL EngDeleteSurface(HSURF hsurf) {
    if (!EngineSurfaces().Remove(HandleId(hsurf))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

BOOL EngEraseSurface(SURFOBJ* pso, RECTL* prcl, ULONG iColor) {
    const ULONG bits = pso ? BitsPerPixel(pso->iBitmapFormat) : 0;
    if (!pso || !prcl || !pso->pvScan0 || bits == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The rectangle is cut to the surface before filling: {-5, 2, 30, 8} on a surface of 20 by 10
    // becomes {0, 2, 20, 8}.
    const RECTL rect{std::max<LONG>(prcl->left, 0), std::max<LONG>(prcl->top, 0),
                     std::min<LONG>(prcl->right, pso->sizlBitmap.cx), std::min<LONG>(prcl->bottom, pso->sizlBitmap.cy)};
    FillRectangle(pso, rect, iColor);
    // A new iUniq tells a driver that keeps a copy of the surface that its contents have changed.
    ++pso->iUniq;
    return TRUE;
}
