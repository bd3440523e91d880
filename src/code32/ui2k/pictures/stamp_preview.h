// The stamp preview: the current text or image stamp drawn to scale into the page of a paper
// picture in the picture buffer.
#pragma once

#include <cstdint>

#include "platform/gdi/wingdi.h"

namespace tavl {

struct PrinterContext;
struct ControlRecord;

// Draws the stamp of the preview control's stamp settings into the picture buffer's page of
// pageWidth x pageHeight pixels centred in the area; nothing when the stamp is off, the control names
// no stamp settings, the paper size or resolution is 0, or no picture buffer is open.
void DrawPreview(PrinterContext* context, ControlRecord* control, int pageWidth, int pageHeight, const RECT* area);

}  // namespace tavl

namespace tavl {

// OnNotification of the edit module (row 1): code 7 (a paper picture painted) fits the area to the
// picture's layout row and draws the stamp preview there; answered 1. Other codes are not answered.
int EditNotification(PrinterContext* context, uint32_t code, void* parameter, void* privateData);

}  // namespace tavl
