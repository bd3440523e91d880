// The printer's own fonts on a printer device context: the device faces its driver offers, as the
// font enumeration lists them; the selected font realised as a device font when it names one; and
// the measures of text in it, which come from the driver.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/device_font_control.h"
#include "platform/gdi/wingdi.h"

namespace tavl::platform::printing {

// One device face as the font enumeration hands it to its callback (DEVICE_FONTTYPE).
struct DeviceFaceEntry {
    ENUMLOGFONTEXW logfont{};
    NEWTEXTMETRICEXW metrics{};
};
// The device faces of a printer context's driver, each described at 10 points of the device; empty
// for any other HDC or a device without device fonts.
std::vector<DeviceFaceEntry> DescribeDeviceFaces(HDC dc);

// The face name read within the LOGFONT's 32-unit field, up to its terminator.
std::u16string_view FaceNameOf(const LOGFONTW& logfont);

// The device face of the name on a device (compared without case); 0 when it offers none.
ULONG DeviceFaceNamed(HDEV device, std::u16string_view faceName);

// The font selected into a printer context, realised as the device font it names; null when it
// names no device face or the context is no printer context.
FONTOBJ* SelectedDeviceFont(HDC dc);
// The em of a LOGFONTW's height for a device face's metrics: lfHeight < 0 the em, > 0 the cell
// (ascender and descender), 0 the dialog size.
int DeviceFontEm(const LOGFONTW& logfont, const IFIMETRICS& ifi);

// A device font's text as its driver takes it: a character beyond the basic plane (a surrogate pair),
// which no glyph set of a printer's holds, is the font's default character, one character as it is one.
std::u16string DeviceCharacters(FONTOBJ* font, std::u16string_view text);

// The measures of text in the selected device font: false when no device font is selected (the
// caller measures in the platform's faces then).
bool DeviceTextExtent(HDC dc, std::u16string_view text, SIZE* size);
bool DeviceCharWidths(HDC dc, UINT first, UINT last, INT* widths);
bool DeviceTextMetrics(HDC dc, TEXTMETRICW* metrics);

}  // namespace tavl::platform::printing
