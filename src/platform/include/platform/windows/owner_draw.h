// user32 stand-in: what owner-drawn and subclassed controls use: the colour, mouse and keyboard
// messages, DRAWITEMSTRUCT, system colours, the window procedure call, repaint requests, the client
// rectangle, the focus rectangle, clipped text and the beep.
#pragma once

#include "platform/windows/user32.h"
#include "platform/windows/window_geometry.h"
#include "platform/gdi/wingdi.h"

#define WM_CHAR 0x0102u
#define WM_CTLCOLORMSGBOX 0x0132u
#define WM_CTLCOLOREDIT 0x0133u
#define WM_CTLCOLORLISTBOX 0x0134u
#define WM_CTLCOLORBTN 0x0135u
#define WM_CTLCOLORDLG 0x0136u
#define WM_CTLCOLORSCROLLBAR 0x0137u
#define WM_CTLCOLORSTATIC 0x0138u
#define WM_MOUSEMOVE 0x0200u
#define WM_LBUTTONDOWN 0x0201u
#define WM_LBUTTONUP 0x0202u
#define WM_RBUTTONDOWN 0x0204u
#define WM_RBUTTONUP 0x0205u

// Owner-drawn controls (WM_DRAWITEM).
#define ODT_LISTBOX 2u
#define ODT_COMBOBOX 3u
#define ODT_BUTTON 4u
#define ODT_STATIC 5u
#define ODA_DRAWENTIRE 0x0001u
#define ODA_SELECT 0x0002u
#define ODA_FOCUS 0x0004u
#define ODS_SELECTED 0x0001u
#define ODS_GRAYED 0x0002u
#define ODS_DISABLED 0x0004u
#define ODS_CHECKED 0x0008u
#define ODS_FOCUS 0x0010u
#define ODS_COMBOBOXEDIT 0x1000u

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};

// DrawTextW: accepted; the built-in font's single line is clipped, never shortened.
#define DT_END_ELLIPSIS 0x8000u

extern "C" {

// Calls the procedure with the message (nothing and 0 for a null procedure).
WINAPI_EXPORT LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Inverts the one-pixel frame of the rectangle, so drawing it twice removes it.
WINAPI_EXPORT BOOL DrawFocusRect(HDC dc, const RECT* rect);
// Counted for the tests (owner_draw_control.h); there is no sound.
WINAPI_EXPORT BOOL MessageBeep(UINT type);

}  // extern "C"
