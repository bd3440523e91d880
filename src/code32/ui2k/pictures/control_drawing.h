// The small drawing routines the owner-drawn controls share: the device-context pair that honours a
// paint in progress, text measurement, solid rectangles and the button face.
#pragma once

#include "platform/gdi/wingdi.h"

namespace tavl {

struct PrinterContext;

// The extent of the text in the device context's font; with no text, the average character width and
// the font's height.
void MeasureText(HDC dc, const WCHAR* text, SIZE* size);
// The paint device context when a paint is in progress; else the window's, clipped to its client area.
HDC GetControlDC(PrinterContext* context, HWND window);
// Releases a device context of GetControlDC (the paint's own is left alone).
void ReleaseControlDC(PrinterContext* context, HWND window, HDC dc);
// A rectangle filled and outlined (one pixel) in the colour.
void FillSolidRect(HDC dc, const RECT* rectangle, COLORREF colour);

// Button face styles (low 4 bits).
inline constexpr int kButtonFaceFlat = 1;
inline constexpr int kButtonFaceBevel = 2;
inline constexpr int kButtonFaceQuadrants = 4;
// Draws a button's face and, with a window, its caption (the work area's caption string); the
// caption's width in pixels, 0 without a window.
int DrawButtonFace(PrinterContext* context, HWND window, HDC dc, const RECT* rectangle, int style, bool pressed,
                   bool focused);

}  // namespace tavl
