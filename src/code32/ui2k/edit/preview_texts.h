// The texts of the paper preview: the paper and output sizes with the scale over the upper picture,
// the paper source under the lower one, drawn into the picture buffer.
#pragma once

#include "platform/gdi/wingdi.h"

namespace tavl {

struct PrinterContext;
struct ControlRecord;

// The paper line, the output line with its marks and the scale, in black over the picture buffer
// in the dialog's font; nothing without an open buffer.
void DrawPreviewTexts(PrinterContext* context, ControlRecord* control, const RECT* area);
// The paper source's caption at the foot of the area, in the same style.
void DrawPreviewSourceText(PrinterContext* context, ControlRecord* control, const RECT* area);

}  // namespace tavl
