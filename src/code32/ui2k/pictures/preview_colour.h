// The colour adjustment of picture previews (brightness, contrast, saturation and colour balance)
// and the shared palette of palette-based displays.
#pragma once

#include "platform/gdi/wingdi.h"

namespace tavl {

struct PrinterContext;

// The colour after the six adjustments of the context's work area; grey output when grey is set.
// Unchanged when all six are neutral (50).
COLORREF AdjustPreviewColour(PrinterContext* context, COLORREF colour, bool grey);

// Without a device context: whether the display is palette-based. On such a display, index >= 0 sets
// that entry of the shared 256-entry palette (null returned); index < 0 selects and realises a palette
// made from it into the device context and returns the palette it replaced. Null on a true-colour
// display.
HPALETTE SetPreviewPalette(HDC dc, int index, COLORREF colour);

}  // namespace tavl
