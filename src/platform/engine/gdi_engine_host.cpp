// The engine host of tools and tests: drives a printer graphics DLL's hooks as the Windows engine
// does, and the engine's object counts.
#include <memory>

#include "engine/gdi_engine_objects.h"
#include "engine/gdi_engine_text.h"
#include "platform/engine/engine_host_control.h"
#include "platform/base/kernel32.h"
#include "security/security_token.h"

namespace tavl::engine {
namespace {

using EnableDriverEntry = BOOL (*)(ULONG, ULONG, DRVENABLEDATA*);
using EnablePdevHook = DHPDEV (*)(DEVMODEW*, LPWSTR, ULONG, HSURF*, ULONG, ULONG*, ULONG, DEVINFO*, HDEV, LPWSTR,
                                  HANDLE);
using CompletePdevHook = void (*)(DHPDEV, HDEV);
using DisablePdevHook = void (*)(DHPDEV);
using EnableSurfaceHook = HSURF (*)(DHPDEV);
using DisableSurfaceHook = void (*)(DHPDEV);
using StartDocHook = BOOL (*)(SURFOBJ*, LPWSTR, DWORD);
using SurfaceHook = BOOL (*)(SURFOBJ*);
using BandHook = BOOL (*)(SURFOBJ*, POINTL*);
using EndDocHook = BOOL (*)(SURFOBJ*, FLONG);

// The standard pattern slots the engine offers a device (HS_DDI_MAX).
constexpr ULONG kPatternSlots = 6;

// Function pointers pass through void (*)(), the type that converts to any other without a warning.
template <typename Function>
Function As(PFN hook) {
    // A null hook stays null through both casts, so callers can test the typed result before
    // calling it.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(hook));
}

// Both coordinates must be -1 to end the page; an origin such as (-1, 0) still counts as a band.
// BandLoop tests this after each DrvNextBand call.
bool IsPageDone(const POINTL& origin) { return origin.x == -1 && origin.y == -1; }

}  // namespace

size_t LiveSurfaceCount() { return platform::EngineSurfaces().Count(); }
uint64_t HookCallCount(ULONG index) { return platform::DriverHookCalls(index); }
size_t LivePaletteCount() { return platform::EnginePalettes().Count(); }

// Returns 0 for an unknown handle as well as for a surface without hooks, so the result alone
// doesn't show that the surface exists.
FLONG SurfaceHooks(HSURF surface) {
    platform::EngineSurface* found = platform::EngineSurfaces().Find(platform::HandleId(surface));
    return found ? found->hooks : 0;
}

bool IsBandingSurface(HSURF surface) {
    platform::EngineSurface* found = platform::EngineSurfaces().Find(platform::HandleId(surface));
    return found && found->banding;
}

EngineHost::~EngineHost() { Unload(); }

// Drops any driver loaded before, so each load starts from an empty hook table. A failed load
// leaves the host unloaded, with no module held.
bool EngineHost::Load(const std::u16string& driverPath) {
    Unload();
    module_ = LoadLibraryW(driverPath.c_str());
    if (!module_) return false;
    auto enable = reinterpret_cast<EnableDriverEntry>(GetProcAddress(module_, "DrvEnableDriver"));
    // The driver fills enableData_ with the length and address of its hook table. Hook reads that
    // table on every later lookup, so the module has to stay loaded as long as hooks are used.
    if (!enable || !enable(DDI_DRIVER_VERSION_NT5, sizeof enableData_, &enableData_)) {
        Unload();
        return false;
    }
    return true;
}

// Scans the driver's table in order and takes the first row with the index. After Unload the count
// is zero, so every lookup gives null.
PFN EngineHost::Hook(ULONG index) const {
    for (ULONG row = 0; row < enableData_.c && enableData_.pdrvfn; ++row) {
        if (enableData_.pdrvfn[row].iFunc == index) return enableData_.pdrvfn[row].pfn;
    }
    return nullptr;
}

// Allows one device at a time: a second call returns false until DisablePDEV has run.
bool EngineHost::EnablePDEV(const DEVMODEW* devMode, HANDLE printer, const std::u16string& deviceName) {
    auto enable = As<EnablePdevHook>(Hook(INDEX_DrvEnablePDEV));
    auto complete = As<CompletePdevHook>(Hook(INDEX_DrvCompletePDEV));
    if (!enable || device_) return false;
    // The record is added before the driver is called because its table id is the HDEV the driver
    // receives. If the driver refuses, the record is removed again.
    const uintptr_t id = platform::EngineDevices().Add(std::make_unique<platform::EngineDevice>());
    engineDevice_ = reinterpret_cast<HDEV>(id);
    HSURF patterns[kPatternSlots] = {};
    // The hook takes a writable string, so it gets a local copy that lives only until this method
    // returns.
    std::u16string name = deviceName;
    gdiInfo_ = {};
    devInfo_ = {};
    device_ = enable(const_cast<DEVMODEW*>(devMode), nullptr, kPatternSlots, patterns, sizeof gdiInfo_,
                     reinterpret_cast<ULONG*>(&gdiInfo_), sizeof devInfo_, &devInfo_, engineDevice_, name.data(),
                     printer);
    if (!device_) {
        platform::EngineDevices().Remove(id);
        engineDevice_ = nullptr;
        return false;
    }
    platform::EngineDevice* engineDevice = platform::EngineDevices().Find(id);
    engineDevice->driverDevice = device_;
    // The device keeps its own copy of the hook rows, so DeviceHook can find them from a surface's
    // HDEV without this host.
    if (enableData_.pdrvfn) engineDevice->hooks.assign(enableData_.pdrvfn, enableData_.pdrvfn + enableData_.c);
    // One style unit of a cosmetic line covers denStyleStep / xStyleStep dots.
    if (gdiInfo_.xStyleStep > 0 && gdiInfo_.denStyleStep > 0) {
        // The cast comes before the division to keep fractions: 3 over 2 gives 1.5, not 1. If
        // either step is zero, the record keeps its default of 1.
        engineDevice->styleUnit = double(gdiInfo_.denStyleStep) / gdiInfo_.xStyleStep;
    }
    engineDevice->fontCount = devInfo_.cFonts;
    if (gdiInfo_.ulLogPixelsX > 0) engineDevice->dotsPerInch = gdiInfo_.ulLogPixelsX;
    // Called last, once the record holds the driver's device, hooks and metrics, because from here
    // on the driver may use the HDEV. A driver without this hook still succeeds.
    if (complete) complete(device_, engineDevice_);
    return true;
}

// Needs an enabled device and no surface yet. If the lock fails, surface_ stays set, so
// DisableSurface still calls the driver to release it.
bool EngineHost::EnableSurface() {
    auto enable = As<EnableSurfaceHook>(Hook(INDEX_DrvEnableSurface));
    if (!enable || !device_ || surface_) return false;
    surface_ = enable(device_);
    if (!surface_) return false;
    surfaceObject_ = EngLockSurface(surface_);
    return surfaceObject_ != nullptr;
}

bool EngineHost::IsBanding() const { return surface_ && IsBandingSurface(surface_); }

// The driver's document hooks run as in the spooler, for the caller as its client: the driver's
// output leaves through the spooler.
bool EngineHost::StartDoc(const std::u16string& documentName, DWORD jobId) {
    // The scope object lives to the end of the method, so the hook call in the return statement
    // still runs inside it.
    const platform::SpoolerClientScope spooler;
    auto start = As<StartDocHook>(Hook(INDEX_DrvStartDoc));
    std::u16string name = documentName;
    return start && surfaceObject_ && start(surfaceObject_, name.data(), jobId);
}

bool EngineHost::StartPage() {
    const platform::SpoolerClientScope spooler;
    auto start = As<SurfaceHook>(Hook(INDEX_DrvStartPage));
    return start && surfaceObject_ && start(surfaceObject_);
}

// Draws each band before DrvNextBand, which outputs it and stores the next origin. With three
// bands, origins receives three entries and the third DrvNextBand call sets (-1, -1), which
// returns true. maxBands stops a driver that never reports the end: a limit of 3 is enough here,
// while 2 returns false after two bands.
bool EngineHost::BandLoop(const DrawBand& draw, std::vector<POINTL>* origins, size_t maxBands) {
    auto startBanding = As<BandHook>(Hook(INDEX_DrvStartBanding));
    auto nextBand = As<BandHook>(Hook(INDEX_DrvNextBand));
    if (!startBanding || !nextBand || !surfaceObject_) return false;
    const platform::SpoolerClientScope spooler;
    POINTL origin{};
    if (!startBanding(surfaceObject_, &origin)) return false;
    for (size_t band = 0; band < maxBands; ++band) {
        if (origins) origins->push_back(origin);
        if (draw) draw(surfaceObject_, origin);
        if (!nextBand(surfaceObject_, &origin)) return false;
        if (IsPageDone(origin)) return true;
    }
    return false;
}

bool EngineHost::SendPage() {
    const platform::SpoolerClientScope spooler;
    auto send = As<SurfaceHook>(Hook(INDEX_DrvSendPage));
    return send && surfaceObject_ && send(surfaceObject_);
}

// A banding surface is finished by the last DrvNextBand, so DrvSendPage is called only for a
// surface that holds the whole page, drawn once at origin (0, 0).
bool EngineHost::PrintPage(const DrawBand& draw) {
    if (!StartPage()) return false;
    if (IsBanding()) return BandLoop(draw);
    if (draw) draw(surfaceObject_, POINTL{0, 0});
    return SendPage();
}

bool EngineHost::EndDoc() {
    const platform::SpoolerClientScope spooler;
    auto end = As<EndDocHook>(Hook(INDEX_DrvEndDoc));
    // Zero flags mean a normal end; ED_ABORTDOC would tell the driver that the document was
    // cancelled.
    return end && surfaceObject_ && end(surfaceObject_, 0);
}

void EngineHost::DisableSurface() {
    if (!surface_) return;
    // The lock is given back before the driver's hook runs, since that hook is where a driver
    // deletes its surface and the SURFOBJ must not be used afterwards.
    if (surfaceObject_) EngUnlockSurface(surfaceObject_);
    surfaceObject_ = nullptr;
    if (auto disable = As<DisableSurfaceHook>(Hook(INDEX_DrvDisableSurface))) disable(device_);
    surface_ = nullptr;
}

// Tears down in reverse order of enabling: surface, device fonts, the driver's device, then the
// engine's record. The record goes last so that the HDEV still resolves while the driver cleans
// up. Without a device, it stops after the surface step.
void EngineHost::DisablePDEV() {
    DisableSurface();
    if (!device_) return;
    platform::ReleaseDeviceFonts(engineDevice_);
    if (auto disable = As<DisablePdevHook>(Hook(INDEX_DrvDisablePDEV))) disable(device_);
    device_ = nullptr;
    platform::EngineDevices().Remove(platform::HandleId(engineDevice_));
    engineDevice_ = nullptr;
}

// The disable hooks are code inside the module, so they must run before FreeLibrary. Clearing
// enableData_ afterwards drops the pointer into the unloaded driver. Calling it again does
// nothing, which lets Load and the destructor call it in any state.
void EngineHost::Unload() {
    DisablePDEV();
    if (module_) FreeLibrary(module_);
    module_ = nullptr;
    enableData_ = {};
}

}  // namespace tavl::engine
