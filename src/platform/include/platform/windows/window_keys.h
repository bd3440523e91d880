// user32 stand-in: keyboard messages and virtual keys, the keys held down, the clipboard paste
// message, hit testing and the mouse cursor of the calling thread.
#pragma once

#include "platform/windows/user32.h"

#define WM_SETCURSOR 0x0020u
#define WM_NCHITTEST 0x0084u
#define WM_KEYDOWN 0x0100u
#define WM_KEYUP 0x0101u
#define WM_PASTE 0x0302u

// WM_NCHITTEST answers.
#define HTERROR (-2)
#define HTNOWHERE 0
#define HTCLIENT 1

#define VK_BACK 0x08u
#define VK_TAB 0x09u
#define VK_RETURN 0x0Du
#define VK_SHIFT 0x10u
#define VK_CONTROL 0x11u
#define VK_SPACE 0x20u
#define VK_END 0x23u
#define VK_HOME 0x24u
#define VK_LEFT 0x25u
#define VK_UP 0x26u
#define VK_RIGHT 0x27u
#define VK_DOWN 0x28u
#define VK_INSERT 0x2Du
#define VK_DELETE 0x2Eu

extern "C" {

// The cursor shown for the calling thread; SetCursor returns the one before (null when none).
WINAPI_EXPORT HCURSOR SetCursor(HCURSOR cursor);
WINAPI_EXPORT HCURSOR GetCursor();
// Whether a key is held down on the calling thread: the high bit (negative SHORT) while it is. Keys are
// held only while a user's key press (tavl::machine::PressKey) is delivered.
WINAPI_EXPORT SHORT GetKeyState(int virtualKey);

}  // extern "C"
