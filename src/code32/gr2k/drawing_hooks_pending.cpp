// Stand-ins for the text and font hooks until their areas are built: each tests its
// device record (ERROR_INVALID_PARAMETER and its failure answer when the test fails) and otherwise
// draws nothing and answers as a device without that feature.
#include "gr2k/device_record.h"
#include "gr2k/driver_hooks.h"

namespace tavl::gr {
namespace {

BOOL DrawnNothing(const SURFOBJ* surface) { return CheckSurfaceRecord(surface) ? TRUE : FALSE; }

}  // namespace

BOOL DrvTextOut(SURFOBJ* surface, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ*, POINTL*, MIX) {
    return DrawnNothing(surface);
}

ULONG DrvGetGlyphMode(DHPDEV device, FONTOBJ*) {
    CheckDeviceRecord(device);
    return 0;
}

IFIMETRICS* DrvQueryFont(DHPDEV device, ULONG_PTR, ULONG, ULONG_PTR*) {
    CheckDeviceRecord(device);
    return nullptr;
}

LPVOID DrvQueryFontTree(DHPDEV device, ULONG_PTR, ULONG, ULONG, ULONG_PTR*) {
    CheckDeviceRecord(device);
    return nullptr;
}

LONG DrvQueryFontData(DHPDEV device, FONTOBJ*, ULONG, HGLYPH, GLYPHDATA*, LPVOID, ULONG) {
    CheckDeviceRecord(device);
    return static_cast<LONG>(DDI_ERROR);
}

BOOL DrvQueryAdvanceWidths(DHPDEV device, FONTOBJ*, ULONG, HGLYPH*, LPVOID, ULONG) {
    CheckDeviceRecord(device);
    return FALSE;
}

}  // namespace tavl::gr
