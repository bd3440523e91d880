// Window geometry, invalidation and the screen of the headless window system. A window's client
// area is its whole rectangle (windows have no frame); a child's rectangle is kept in its parent's
// client coordinates, a top-level window's in screen coordinates.
#pragma once

#include "platform/base/win_types.h"

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21

#define COLOR_WINDOW 5
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21

#define SWP_NOSIZE 0x0001u
#define SWP_NOMOVE 0x0002u
#define SWP_NOZORDER 0x0004u
#define SWP_NOACTIVATE 0x0010u
#define HWND_TOP (reinterpret_cast<HWND>(0))
#define HWND_BOTTOM (reinterpret_cast<HWND>(1))

#define SB_CTL 2
#define ESB_ENABLE_BOTH 0x0000u
#define ESB_DISABLE_BOTH 0x0003u

extern "C" {

// The screen: 1024 x 768 pixels; scroll-bar arrows 17 pixels (SM_CXHSCROLL and its relatives).
WINAPI_EXPORT int GetSystemMetrics(int index);
// The system colours of the COLOR_ indexes above; black (0) for any other index.
WINAPI_EXPORT DWORD GetSysColor(int index);

// The window's rectangle in screen coordinates.
WINAPI_EXPORT BOOL GetWindowRect(HWND window, RECT* rect);
// {0, 0, width, height}.
WINAPI_EXPORT BOOL GetClientRect(HWND window, RECT* rect);
WINAPI_EXPORT BOOL ClientToScreen(HWND window, POINT* point);
WINAPI_EXPORT BOOL ScreenToClient(HWND window, POINT* point);
// Moves and sizes the window (in its parent's client coordinates) and, without SWP_NOZORDER, puts
// it after insertAfter among its siblings (HWND_TOP first, HWND_BOTTOM last).
WINAPI_EXPORT BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);

// The update region is one flag per window: set by InvalidateRect, cleared by ValidateRect; the
// rectangle given is not kept. GetUpdateRect answers whether it is set (rect: the client area).
WINAPI_EXPORT BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
WINAPI_EXPORT BOOL ValidateRect(HWND window, const RECT* rect);
WINAPI_EXPORT BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);

// A scroll-bar control's arrows (bar SB_CTL): kept with the control; FALSE for another bar.
WINAPI_EXPORT BOOL EnableScrollBar(HWND window, UINT bar, UINT arrows);

// The first top-level window of the calling thread with that class (null: any) and text (null:
// any); the headless machine has no other desktop.
WINAPI_EXPORT HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);

}  // extern "C"

namespace tavl::machine {
// The arrows EnableScrollBar last set for a scroll-bar control (ESB_ENABLE_BOTH when never set).
WINAPI_EXPORT UINT ScrollBarArrows(HWND window);
}  // namespace tavl::machine
