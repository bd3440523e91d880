// user32 stand-in: keyboard focus, mouse capture, timers and the scroll messages of headless windows.
#pragma once

#include "platform/windows/user32.h"

#define WM_SETFOCUS 0x0007u
#define WM_KILLFOCUS 0x0008u
#define WM_PAINT 0x000Fu
#define WM_NOTIFY 0x004Eu
#define WM_TIMER 0x0113u
#define WM_HSCROLL 0x0114u
#define WM_VSCROLL 0x0115u
#define WM_CAPTURECHANGED 0x0215u
#define WM_DRAWITEM 0x002Bu
#define WM_MEASUREITEM 0x002Cu
#define WM_APP 0x8000u

// Scroll codes of WM_HSCROLL and WM_VSCROLL (low word of wParam).
#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8
// Which scroll bar SetScrollPos and its relatives address: only scroll-bar controls exist here.
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2

typedef void (*TIMERPROC)(HWND window, UINT message, UINT_PTR id, DWORD time);

extern "C" {

// Keyboard focus of the calling thread. SetFocus sends WM_KILLFOCUS (wParam: the new window) to the
// window losing it and WM_SETFOCUS (wParam: the old one) to the window taking it, and returns the
// window that had it; null (focus removed) is allowed. Null with ERROR_INVALID_WINDOW_HANDLE for an
// unknown window, and a disabled window does not take the focus (null, no message). Destroying the
// focus window leaves the thread without focus.
WINAPI_EXPORT HWND SetFocus(HWND window);
WINAPI_EXPORT HWND GetFocus();

// Mouse capture of the calling thread. SetCapture returns the previous capture window, which
// receives WM_CAPTURECHANGED (lParam: the new one); ReleaseCapture sends WM_CAPTURECHANGED with a
// null lParam to the window releasing it and always succeeds.
WINAPI_EXPORT HWND SetCapture(HWND window);
WINAPI_EXPORT BOOL ReleaseCapture();
WINAPI_EXPORT HWND GetCapture();

// Timers run on the machine's clock (GetTickCount, the test clock when one is set): a timer is due
// elapse milliseconds (at least 10, as on Windows) after it was set or last fired, and fires when
// its thread's queue is pumped and holds no posted message, as WM_TIMER (wParam id, lParam the
// procedure) to its window, or by calling the procedure. A due timer fires once however many
// periods passed. SetTimer with the id of an existing timer of the window replaces it; with a null
// window it makes a new id. Returns the id, 0 with ERROR_INVALID_WINDOW_HANDLE for an unknown window.
WINAPI_EXPORT UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure);
// FALSE when the window has no such timer.
WINAPI_EXPORT BOOL KillTimer(HWND window, UINT_PTR id);

// A scroll-bar control's position and range (bar must be SB_CTL; FALSE/0 otherwise). SetScrollPos
// keeps the position inside the range and returns the previous one.
WINAPI_EXPORT int SetScrollPos(HWND window, int bar, int position, BOOL redraw);
WINAPI_EXPORT int GetScrollPos(HWND window, int bar);
WINAPI_EXPORT BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw);
WINAPI_EXPORT BOOL GetScrollRange(HWND window, int bar, int* minimum, int* maximum);

}  // extern "C"
