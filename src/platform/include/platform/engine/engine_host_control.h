// A small graphics-engine host for tools and tests: loads a printer graphics DLL, enables it and
// drives its hooks in the order the Windows engine does (enable the device and its surface, start
// the document, per page start, draw (band by band on a banding surface), send, end the document,
// disable). Also the engine's object counts for leak checks. The system's own code never calls these.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/winddi.h"

namespace tavl::engine {

// Engine objects alive in the process.
WINAPI_EXPORT size_t LiveSurfaceCount();
WINAPI_EXPORT size_t LivePaletteCount();
// The hooks (HOOK_*) recorded for a surface by EngAssociateSurface; 0 for an unknown surface.
WINAPI_EXPORT FLONG SurfaceHooks(HSURF surface);
// Whether EngMarkBandingSurface marked the surface.
WINAPI_EXPORT bool IsBandingSurface(HSURF surface);

// Called for each band (or once for a whole page of a device surface) with the surface to draw
// on and the band's origin on the page.
using DrawBand = std::function<void(SURFOBJ* surface, POINTL origin)>;

class WINAPI_EXPORT EngineHost {
public:
    EngineHost() = default;
    // Disables whatever is still enabled and frees the library.
    ~EngineHost();
    EngineHost(const EngineHost&) = delete;
    EngineHost& operator=(const EngineHost&) = delete;

    // LoadLibraryW of the driver and its DrvEnableDriver for the engine version 0x20000. False
    // (last error set) when the library, the entry point or the enabling fails.
    bool Load(const std::u16string& driverPath);
    // The hook of an index; null when the driver does not hook it.
    PFN Hook(ULONG index) const;
    const DRVENABLEDATA& EnableData() const { return enableData_; }

    // DrvEnablePDEV for the printer and device mode (null: the driver's defaults), then
    // DrvCompletePDEV. False when the driver gives no device.
    bool EnablePDEV(const DEVMODEW* devMode, HANDLE printer, const std::u16string& deviceName);
    DHPDEV Device() const { return device_; }
    HDEV EngineDevice() const { return engineDevice_; }
    const GDIINFO& GdiInfo() const { return gdiInfo_; }
    const DEVINFO& DevInfo() const { return devInfo_; }

    // DrvEnableSurface; the surface stays locked until DisableSurface.
    bool EnableSurface();
    SURFOBJ* Surface() const { return surfaceObject_; }
    HSURF SurfaceHandle() const { return surface_; }
    bool IsBanding() const;

    bool StartDoc(const std::u16string& documentName, DWORD jobId);
    bool StartPage();
    // The band loop of a banding surface: DrvStartBanding, then draw and DrvNextBand until the
    // driver answers the origin (-1, -1) (at most maxBands bands). Fills the origins the driver gave.
    bool BandLoop(const DrawBand& draw, std::vector<POINTL>* origins = nullptr, size_t maxBands = 100000);
    bool SendPage();
    // One page as the engine prints it: DrvStartPage, then the band loop on a banding surface, or
    // one draw and DrvSendPage on a device surface.
    bool PrintPage(const DrawBand& draw);
    bool EndDoc();

    // DrvDisableSurface (after unlocking the surface); DrvDisablePDEV; FreeLibrary.
    void DisableSurface();
    void DisablePDEV();
    void Unload();

private:
    HMODULE module_ = nullptr;
    DRVENABLEDATA enableData_{};
    HDEV engineDevice_ = nullptr;
    DHPDEV device_ = nullptr;
    GDIINFO gdiInfo_{};
    DEVINFO devInfo_{};
    HSURF surface_ = nullptr;
    SURFOBJ* surfaceObject_ = nullptr;
};

}  // namespace tavl::engine
