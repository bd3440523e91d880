// The glyph mode, the font query hooks of a device without its device-font table (no resident
// face is offered yet), and the escape hook's stand-in: each tests its device record
// (ERROR_INVALID_PARAMETER and its failure answer when the test fails).
#include "gr2k/device_record.h"
#include "gr2k/driver_hooks.h"
#include "gr2k/fonts/device_fonts.h"

namespace tavl::gr {

ULONG DrvGetGlyphMode(DHPDEV device, FONTOBJ*) {
    CheckDeviceRecord(device);
    return FO_GLYPHBITS;
}

IFIMETRICS* DrvQueryFont(DHPDEV device, ULONG_PTR, ULONG, ULONG_PTR* id) {
    if (id) *id = 0;
    if (CheckDeviceRecord(device)) SetLastError(ERROR_INVALID_PARAMETER);  // no face without a table
    return nullptr;
}

LPVOID DrvQueryFontTree(DHPDEV device, ULONG_PTR, ULONG, ULONG mode, ULONG_PTR* id) {
    if (!CheckDeviceRecord(device)) return nullptr;
    if (id) *id = 0;
    if (mode == QFT_KERNPAIRS) return const_cast<FD_KERNINGPAIR*>(ResidentKerningPairs());
    // Without a device-font table no face has a glyph set (no error code).
    if (mode == QFT_GLYPHSET) return nullptr;
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

LONG DrvQueryFontData(DHPDEV device, FONTOBJ*, ULONG, HGLYPH, GLYPHDATA*, LPVOID, ULONG) {
    if (CheckDeviceRecord(device)) SetLastError(ERROR_INVALID_PARAMETER);  // no descriptor for the face
    return static_cast<LONG>(DDI_ERROR);
}

BOOL DrvQueryAdvanceWidths(DHPDEV device, FONTOBJ*, ULONG mode, HGLYPH*, LPVOID, ULONG count) {
    if (!CheckDeviceRecord(device)) return FALSE;
    if ((mode == QAW_GETWIDTHS || mode == QAW_GETEASYWIDTHS) && count == 0) return TRUE;
    SetLastError(ERROR_INVALID_PARAMETER);  // another mode, or a face beyond the font count 0
    return FALSE;
}

ULONG DrvEscape(SURFOBJ* surface, ULONG, ULONG, LPVOID, ULONG, LPVOID) {
    CheckSurfaceRecord(surface);
    return 0;
}

}  // namespace tavl::gr
