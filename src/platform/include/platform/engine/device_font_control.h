// The engine's side of a printer driver's device fonts, as GDI uses them on a printer device
// context: the faces the driver offers (DrvQueryFont for each of DEVINFO's cFonts), a face realised
// at a size and angle (a FONTOBJ with the driver's IFIMETRICS, its glyph set from DrvQueryFontTree,
// its glyph mode from DrvGetGlyphMode and its extents from DrvQueryFontData) and the advances of
// its characters (DrvQueryAdvanceWidths). The system's own code never calls these.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine_host_control.h"

namespace tavl::engine {

// One face the device offers.
struct DeviceFace {
    ULONG index = 0;                // 1 to the device's font count
    std::u16string faceName;        // the IFIMETRICS face name
    std::vector<uint8_t> metrics;   // a copy of the driver's IFIMETRICS with its names
};
// DrvQueryFont of every face the device offers, in face order; empty for a device without device
// fonts (a font count of 0, or no DrvQueryFont hook). Faces the driver refuses are left out.
WINAPI_EXPORT std::vector<DeviceFace> QueryDeviceFaces(HDEV device);

// The device's font of the face at the request's em (device pixels) and escapement, realised
// through the driver on first use and kept by the device until its DrvDisablePDEV (DeleteTextFont
// leaves it alone). Bold and italic are asked of the engine as simulations (FO_SIM_*). Null when
// the face is not the device's or the driver refuses it.
WINAPI_EXPORT FONTOBJ* RealizeDeviceFont(HDEV device, ULONG face, const TextFontRequest& request);

// The advance of each character of the text along the baseline, in 28.4 device units, as the
// driver answers DrvQueryAdvanceWidths for the characters' glyph handles (a character outside the
// font's glyph set takes the default character's). False when the font is no device font or the
// driver refuses.
WINAPI_EXPORT bool DeviceFontAdvances(FONTOBJ* font, std::u16string_view text, std::vector<LONG>* advances);

// The line of a realised device font in device pixels: from the baseline up to the top and down to
// the bottom of its cell (the driver's FD_DEVICEMETRICS).
struct DeviceFontLine {
    LONG ascent = 0;
    LONG descent = 0;
};
WINAPI_EXPORT bool DeviceFontLineOf(FONTOBJ* font, DeviceFontLine* line);

}  // namespace tavl::engine
