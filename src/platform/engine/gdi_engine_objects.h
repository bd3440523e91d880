// The graphics engine's objects behind HSURF, HPALETTE and HDEV values: surfaces with their bits,
// palettes and the devices the engine host enabled.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/engine/winddi.h"
#include "platform/engine/winddi_path.h"

namespace tavl::platform {

// A surface: its SURFOBJ (first, so the pointer EngLockSurface gives leads back to the record),
// the bits the engine allocated, the hooks the driver asked for and the banding mark.
struct EngineSurface {
    SURFOBJ object{};
    std::unique_ptr<uint8_t[]> ownedBits;
    FLONG hooks = 0;
    bool banding = false;
    int locks = 0;
};

struct EnginePalette {
    ULONG mode = 0;
    std::vector<ULONG> colours;  // PAL_INDEXED: the colours; PAL_BITFIELDS: the three masks
};

// A device the engine enabled: the driver's record of it and the driver's hooks.
struct EngineDevice {
    DHPDEV driverDevice = nullptr;
    std::vector<DRVFN> hooks;
    double styleUnit = 1;  // device dots of one style unit of a cosmetic line (GDIINFO's style steps)
    ULONG fontCount = 0;   // the device fonts the driver offers (DEVINFO's cFonts)
    ULONG dotsPerInch = 600;  // GDIINFO's logical pixels an inch
};
// The driver's hook of an index for a surface the driver hooked it on; null otherwise.
PFN DriverHook(const SURFOBJ* surface, ULONG index, FLONG hookFlag);
// How many hooks of the index DriverHook handed out in this process.
uint64_t DriverHookCalls(ULONG index);
// The driver's hook of an index on the surface's device, hooked or not; null without one.
PFN DeviceHook(const SURFOBJ* surface, ULONG index);
// The style unit of the surface's device (1 without a device).
double StyleUnit(const SURFOBJ* surface);
// The logical dots an inch of the surface's device (GDIINFO); 0 without a device.
ULONG DeviceDotsPerInch(const SURFOBJ* surface);

// Objects the engine hands out by the address of their public part, which comes first. The
// registry tells the engine's own objects from anything else a caller passes.
void RegisterObject(const void* object);
void UnregisterObject(const void* object);
bool IsRegisteredObject(const void* object);

// One run of a figure: lines (one point each) or Bézier curves (three points each).
struct PathRun {
    bool beziers = false;
    std::vector<POINTFIX> points;
};
struct PathFigure {
    POINTFIX start{};
    std::vector<PathRun> runs;
    bool closed = false;
};
struct EnginePath {
    PATHOBJ object{};
    std::vector<PathFigure> figures;
    size_t points = 0;  // every figure's start point and the points of its runs
    // Enumeration: the figure, run and point next handed out, and the batch's copy of points.
    size_t figure = 0, run = 0, point = 0;
    std::vector<POINTFIX> batch;
};
// The engine's record of a path; null for anything else.
EnginePath* PathOf(PATHOBJ* path);

struct EngineClip {
    CLIPOBJ object{};
    std::vector<RECTL> rects;  // the region: non-overlapping rectangles
    std::vector<RECTL> order;  // the enumeration's order
    size_t next = 0;
};
EngineClip* ClipOf(CLIPOBJ* clip);

// A brush: solid (iSolidColor), a standard hatch in two colours, or a pattern bitmap with its
// colours (in the target's format).
struct EngineBrush {
    BRUSHOBJ object{};
    SURFOBJ* target = nullptr;       // the surface the brush draws on (its device realizes it)
    ULONG hatch = HS_DDI_MAX;         // below HS_DDI_MAX: a standard hatch
    HSURF pattern = nullptr;          // the pattern bitmap (engine's copy)
    std::vector<ULONG> colours;       // the pattern's translation: index → target colour
    XLATEOBJ translation{};
    std::unique_ptr<uint8_t[]> realization;  // what BRUSHOBJ_pvAllocRbrush gave the driver
    bool realizeFailed = false;
    // The brush's pixels in the target's format, width × height, tiled from the brush origin; a
    // hatch's gaps (1) and lines (0) alike, which a background mix other than the foreground one
    // paints (its implicit mask).
    LONG width = 0, height = 0;
    std::vector<ULONG> pixels;
    std::vector<uint8_t> gaps;  // empty: no gaps
};
EngineBrush* BrushOf(BRUSHOBJ* brush);
// The colour the brush paints at (x, y) of the target for the brush origin.
ULONG BrushPixel(const EngineBrush& brush, LONG x, LONG y, POINTL origin);
// Whether (x, y) is a gap of a hatch brush for the brush origin (false for any other brush).
bool BrushGap(const EngineBrush& brush, LONG x, LONG y, POINTL origin);

// A translation the engine made: the table, and the source's own colours (0x00RRGGBB) for halftoning.
struct EngineXlate {
    XLATEOBJ object{};
    std::vector<ULONG> table;
    std::vector<ULONG> sourceColours;
};
EngineXlate* XlateOf(XLATEOBJ* translation);

struct EngineXform {
    XFORMOBJ object{};
    XFORML matrix{};
};
EngineXform* XformOf(XFORMOBJ* transform);

// Objects of one kind behind small non-zero handle values, never reused within the process.
template <typename Object>
class EngineTable {
public:
    uintptr_t Add(std::unique_ptr<Object> object) {
        std::lock_guard<std::mutex> guard(lock_);
        const uintptr_t id = nextId_++;
        objects_[id] = std::move(object);
        return id;
    }
    // The object of a handle; null for an unknown one. Valid until the handle is removed.
    Object* Find(uintptr_t id) {
        std::lock_guard<std::mutex> guard(lock_);
        auto found = objects_.find(id);
        return found == objects_.end() ? nullptr : found->second.get();
    }
    bool Remove(uintptr_t id) {
        std::unique_ptr<Object> removed;
        std::lock_guard<std::mutex> guard(lock_);
        auto found = objects_.find(id);
        if (found == objects_.end()) return false;
        removed = std::move(found->second);
        objects_.erase(found);
        return true;
    }
    size_t Count() {
        std::lock_guard<std::mutex> guard(lock_);
        return objects_.size();
    }

private:
    std::mutex lock_;
    std::unordered_map<uintptr_t, std::unique_ptr<Object>> objects_;
    uintptr_t nextId_ = 0x10;
};

EngineTable<EngineSurface>& EngineSurfaces();
EngineTable<EnginePalette>& EnginePalettes();
EngineTable<EngineDevice>& EngineDevices();

template <typename Handle>
uintptr_t HandleId(Handle handle) {
    return reinterpret_cast<uintptr_t>(handle);
}

}  // namespace tavl::platform
