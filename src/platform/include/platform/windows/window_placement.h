// Moving windows, MulDiv and the pointer position of the headless window system.
#pragma once

#include "platform/base/win_types.h"

extern "C" {

// Places the window (parent client coordinates for a child); nothing is redrawn.
WINAPI_EXPORT BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// number * numerator / denominator with a 64-bit product, rounded half away from zero; -1 when
// the denominator is 0 or the result does not fit 32 bits.
WINAPI_EXPORT int MulDiv(int number, int numerator, int denominator);
// The pointer position in screen coordinates (the machine's scripted pointer, 0,0 at first).
WINAPI_EXPORT BOOL GetCursorPos(POINT* point);

}  // extern "C"
