// What the shared control procedure uses of the slider (kind 84): its button width, the pressed
// button drawn while the scroll bar tracks a press, and its painting.
#pragma once

#include "platform/windows/user32.h"

namespace tavl {

struct PrinterContext;
struct PageRecord;
struct ControlRecord;

// The width of a slider button (GetSystemMetrics(SM_CXHSCROLL)).
int GetArrowWidth();
// Over a press on the minus or plus button (client x), a pop-up showing the pressed button, owned by
// the context's current page; null for a press between the buttons. The caller destroys it.
HWND ShowPressedSliderButton(PrinterContext* context, PageRecord* page, ControlRecord* control, int x);
// Paints a slider: buttons, track picture and thumb.
void PaintSliderBar(PrinterContext* context, PageRecord* page, ControlRecord* control);
// The numeric range of the control's item; false without a numeric item.
bool NumericRangeOf(const PrinterContext* context, const ControlRecord& control, int32_t* minimum, int32_t* maximum);

}  // namespace tavl
