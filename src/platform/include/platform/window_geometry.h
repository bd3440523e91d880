// Window rectangles and coordinates of the headless window system. A child's rectangle is kept in
// its parent's client coordinates and a top-level window's in screen coordinates; windows have no
// frame, so the client area is the whole window.
#pragma once

#include "platform/win_types.h"

extern "C" {

// The window's rectangle in screen coordinates.
WINAPI_EXPORT BOOL GetWindowRect(HWND window, RECT* rect);
// {0, 0, width, height} of the window.
WINAPI_EXPORT BOOL GetClientRect(HWND window, RECT* rect);
// Places the window (parent client coordinates for a child); nothing is redrawn.
WINAPI_EXPORT BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
WINAPI_EXPORT BOOL ScreenToClient(HWND window, POINT* point);
WINAPI_EXPORT BOOL ClientToScreen(HWND window, POINT* point);
// number * numerator / denominator with a 64-bit product, rounded half away from zero; -1 when
// the denominator is 0 or the result does not fit 32 bits.
WINAPI_EXPORT int MulDiv(int number, int numerator, int denominator);
// The cursor position in screen coordinates (the machine's scripted pointer, 0,0 at first).
WINAPI_EXPORT BOOL GetCursorPos(POINT* point);

}  // extern "C"
