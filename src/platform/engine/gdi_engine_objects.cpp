// The process's tables of engine objects.
#include "engine/gdi_engine_objects.h"

#include <array>
#include <atomic>
#include <unordered_set>

namespace tavl::platform {

// The table is built on first use, so code that runs during static initialization can call this
// too; C++ makes that first construction thread-safe. The other two tables work the same way.
EngineTable<EngineSurface>& EngineSurfaces() {
    static EngineTable<EngineSurface> table;
    return table;
}

EngineTable<EnginePalette>& EnginePalettes() {
    static EngineTable<EnginePalette> table;
    return table;
}

EngineTable<EngineDevice>& EngineDevices() {
    static EngineTable<EngineDevice> table;
    return table;
}

}  // namespace tavl::platform

namespace tavl::platform {
namespace {

// Holds addresses only and owns nothing: whoever registers an object still has to free it.
struct ObjectRegistry {
    std::mutex lock;
    std::unordered_set<const void*> objects;
};

ObjectRegistry& Registry() {
    static ObjectRegistry registry;
    return registry;
}

}  // namespace

// An address registered twice is held once, so a single UnregisterObject removes it.
void RegisterObject(const void* object) {
    std::lock_guard<std::mutex> guard(Registry().lock);
    Registry().objects.insert(object);
}

// Has to run before the object's memory is freed; otherwise an unrelated object later placed at
// that address would pass as the engine's own.
void UnregisterObject(const void* object) {
    std::lock_guard<std::mutex> guard(Registry().lock);
    Registry().objects.erase(object);
}

// Compares the address without reading through it, so a pointer from a caller can be tested before
// it is used.
bool IsRegisteredObject(const void* object) {
    if (!object) return false;
    std::lock_guard<std::mutex> guard(Registry().lock);
    return Registry().objects.count(object) != 0;
}

// The cast leads back to the whole record because the public part is its first member. ClipOf,
// BrushOf and XlateOf rely on the same layout.
EnginePath* PathOf(PATHOBJ* path) {
    return IsRegisteredObject(path) ? reinterpret_cast<EnginePath*>(path) : nullptr;
}
EngineClip* ClipOf(CLIPOBJ* clip) {
    return IsRegisteredObject(clip) ? reinterpret_cast<EngineClip*>(clip) : nullptr;
}
EngineBrush* BrushOf(BRUSHOBJ* brush) {
    return IsRegisteredObject(brush) ? reinterpret_cast<EngineBrush*>(brush) : nullptr;
}
EngineXlate* XlateOf(XLATEOBJ* translation) {
    return IsRegisteredObject(translation) ? reinterpret_cast<EngineXlate*>(translation) : nullptr;
}

// Goes from the surface's HDEV to the device record and returns the first row with the index. It
// ignores the surface's hook flags, which DriverHook checks first.
PFN DeviceHook(const SURFOBJ* surface, ULONG index) {
    if (!surface || !surface->hdev) return nullptr;
    EngineDevice* device = EngineDevices().Find(HandleId(surface->hdev));
    if (!device) return nullptr;
    for (const DRVFN& row : device->hooks) {
        if (row.iFunc == index) return row.pfn;
    }
    return nullptr;
}

ULONG DeviceDotsPerInch(const SURFOBJ* surface) {
    EngineDevice* device = surface && surface->hdev ? EngineDevices().Find(HandleId(surface->hdev)) : nullptr;
    return device ? device->dotsPerInch : 0;
}

double StyleUnit(const SURFOBJ* surface) {
    EngineDevice* device = surface && surface->hdev ? EngineDevices().Find(HandleId(surface->hdev)) : nullptr;
    return device ? device->styleUnit : 1;
}

namespace {

// The calls the GDI-level drawing made to a driver's hook, by index.
std::array<std::atomic<uint64_t>, INDEX_LAST> g_hookCalls{};

}  // namespace

// Needs both the flag on the surface and a row in the device's table. A hookFlag of 0 matches no
// surface and so gives null.
PFN DriverHook(const SURFOBJ* surface, ULONG index, FLONG hookFlag) {
    if (!surface) return nullptr;
    EngineSurface* found = EngineSurfaces().Find(HandleId(surface->hsurf));
    if (!found || !(found->hooks & hookFlag)) return nullptr;
    PFN hook = DeviceHook(surface, index);
    // Every hook found is called at once by the drawing call that asked for it.
    if (hook && index < g_hookCalls.size()) g_hookCalls[index].fetch_add(1);
    return hook;
}

// An index outside the counter array reads as 0, matching DriverHook, which hands out such a hook
// without counting it.
uint64_t DriverHookCalls(ULONG index) { return index < g_hookCalls.size() ? g_hookCalls[index].load() : 0; }

}  // namespace tavl::platform
