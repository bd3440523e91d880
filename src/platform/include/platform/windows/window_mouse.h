// Mouse messages and the key state they carry in wParam.
#pragma once

#define WM_MOUSEMOVE 0x0200u
#define WM_LBUTTONDOWN 0x0201u
#define WM_LBUTTONUP 0x0202u
#define WM_LBUTTONDBLCLK 0x0203u
#define WM_RBUTTONDOWN 0x0204u
#define WM_RBUTTONUP 0x0205u
#define WM_RBUTTONDBLCLK 0x0206u
#define MK_LBUTTON 0x0001u
#define MK_RBUTTON 0x0002u
#define MK_SHIFT 0x0004u
#define MK_CONTROL 0x0008u

// The signed coordinates packed in a mouse message's lParam.
#define GET_X_LPARAM(lp) (static_cast<int>(static_cast<short>(static_cast<WORD>(static_cast<DWORD_PTR>(lp) & 0xFFFF))))
#define GET_Y_LPARAM(lp) \
    (static_cast<int>(static_cast<short>(static_cast<WORD>((static_cast<DWORD_PTR>(lp) >> 16) & 0xFFFF))))
