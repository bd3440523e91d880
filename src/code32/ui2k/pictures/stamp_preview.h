// The stamp preview: the current text or image stamp drawn to scale into the page of a paper
// picture in the picture buffer.
#pragma once

#include <cstdint>

#include "platform/gdi/wingdi.h"

namespace tavl {

struct PrinterContext;
struct ControlRecord;
struct PaperPictureNotice;

// Draws the stamp of the preview control's stamp settings into the picture buffer's page of
// pageWidth x pageHeight pixels centred in the area; nothing when the stamp is off, the control
// names no stamp settings, the paper size or resolution is 0, or no
// picture buffer is open.
void DrawPreview(PrinterContext* context, ControlRecord* control, int pageWidth, int pageHeight, const RECT* area);

// The stamp preview of a painted paper picture (notification 7): the area fitted to the picture's
// layout row (its width unless centred horizontally, kept at the right edge when right-anchored; its
// height likewise; then moved by the row's offset), the stamp drawn there.
void DrawPaperPictureStamp(PrinterContext* context, const PaperPictureNotice& notice);

}  // namespace tavl
