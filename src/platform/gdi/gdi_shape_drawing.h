// The shape drawing that lines and rectangles of memory and window contexts use when a pen or mix
// asks more than a plain one-dot line: cairo with the pen's width, style, ends and joins, under the
// context's mix. Lock held for all of these.
#pragma once

#include "gdi/gdi_objects.h"

namespace tavl::platform {

// Whether the context's mix and pen draw as plain copies of one-dot solid lines (or nothing).
bool DrawsSimply(const DeviceContext& context, const GdiPen* pen);
// A line with the pen from one point to the other, on the pixel centres.
void DrawPenLine(DeviceContext& context, GdiBitmap& surface, const GdiPen& pen, POINT from, POINT to);
// A rectangle (right and bottom excluded) filled with the brush inside its outline and outlined
// with the pen on its last dots inside.
void DrawShapeRectangle(DeviceContext& context, GdiBitmap& surface, const GdiPen* pen, const GdiBrush* brush, RECT r);

}  // namespace tavl::platform
