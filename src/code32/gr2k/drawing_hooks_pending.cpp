// Stand-ins for the drawing, font and escape hooks until their areas are built: each tests its
// device record (ERROR_INVALID_PARAMETER and its failure answer when the test fails) and otherwise
// draws nothing and answers as a device without that feature.
#include "gr2k/device_record.h"
#include "gr2k/driver_hooks.h"

namespace tavl::gr {
namespace {

BOOL DrawnNothing(const SURFOBJ* surface) { return CheckSurfaceRecord(surface) ? TRUE : FALSE; }

}  // namespace

BOOL DrvBitBlt(SURFOBJ* target, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*, POINTL*, BRUSHOBJ*, POINTL*,
               ROP4) {
    return DrawnNothing(target);
}

BOOL DrvStretchBlt(SURFOBJ* target, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*, POINTL*, RECTL*,
                   RECTL*, POINTL*, ULONG) {
    return DrawnNothing(target);
}

BOOL DrvStretchBltROP(SURFOBJ* target, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*, POINTL*, RECTL*,
                      RECTL*, POINTL*, ULONG, BRUSHOBJ*, DWORD) {
    return DrawnNothing(target);
}

BOOL DrvCopyBits(SURFOBJ* target, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*) { return DrawnNothing(target); }

BOOL DrvRealizeBrush(BRUSHOBJ*, SURFOBJ* target, SURFOBJ*, SURFOBJ*, XLATEOBJ*, ULONG) {
    CheckSurfaceRecord(target);
    return FALSE;
}

ULONG DrvDitherColor(DHPDEV device, ULONG, ULONG, ULONG*) {
    CheckDeviceRecord(device);
    return 0;
}

HANDLE DrvIcmCreateColorTransform(DHPDEV device, LOGCOLORSPACEW*, LPVOID, ULONG, LPVOID, ULONG, LPVOID, ULONG,
                                  DWORD) {
    CheckDeviceRecord(device);
    return nullptr;
}

BOOL DrvIcmDeleteColorTransform(DHPDEV device, HANDLE) { return CheckDeviceRecord(device) ? TRUE : FALSE; }

BOOL DrvStrokePath(SURFOBJ* surface, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, POINTL*, LINEATTRS*, MIX) {
    return DrawnNothing(surface);
}

BOOL DrvFillPath(SURFOBJ* surface, PATHOBJ*, CLIPOBJ*, BRUSHOBJ*, POINTL*, MIX, FLONG) {
    return DrawnNothing(surface);
}

BOOL DrvStrokeAndFillPath(SURFOBJ* surface, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, LINEATTRS*, BRUSHOBJ*, POINTL*,
                          MIX, FLONG) {
    return DrawnNothing(surface);
}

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

ULONG DrvEscape(SURFOBJ* surface, ULONG, ULONG, LPVOID, ULONG, LPVOID) {
    CheckSurfaceRecord(surface);
    return 0;
}

}  // namespace tavl::gr
