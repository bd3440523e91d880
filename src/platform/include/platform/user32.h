// user32 stand-in: strings, bitmaps, icons and cursors from resource DLLs, and headless message
// boxes (recorded and answered from a script, see message_box_control.h).
#pragma once

#include "platform/win_types.h"

struct HBITMAP__;
typedef HBITMAP__* HBITMAP;
struct HICON__;
typedef HICON__* HICON;
typedef HICON HCURSOR;

extern "C" {

// ---- Resources ------------------------------------------------------------------------------
// String id n lives in RT_STRING block n / 16 + 1 at slot n % 16. Windows contract: copies at most
// size - 1 characters and terminates, returning the characters copied; a size of 0 stores a
// read-only pointer to the (unterminated) string into *(LPWSTR*)buffer and returns its length.
// 0 for a missing or empty string (the buffer is then emptied when size > 0).
WINAPI_EXPORT int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size);
// Handles standing for the module's RT_BITMAP, RT_GROUP_ICON or RT_GROUP_CURSOR resource (the icon
// or cursor image closest to 32x32). Null with the FindResourceW error when missing, or
// ERROR_INVALID_DATA for a resource that is not a valid image. Icons and cursors are shared: the
// same handle comes back for the same resource of a module, and lives until the module is freed.
WINAPI_EXPORT HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);
WINAPI_EXPORT HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
WINAPI_EXPORT HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);

// ---- Message boxes --------------------------------------------------------------------------
#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_CANCELTRYCONTINUE 0x00000006u
#define MB_TYPEMASK 0x0000000Fu
#define MB_ICONHAND 0x00000010u
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x000000F0u
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFBUTTON4 0x00000300u
#define MB_DEFMASK 0x00000F00u
#define MB_APPLMODAL 0x00000000u
#define MB_SYSTEMMODAL 0x00001000u
#define MB_TASKMODAL 0x00002000u
#define MB_SETFOREGROUND 0x00010000u
#define MB_TOPMOST 0x00040000u

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9
#define IDTRYAGAIN 10
#define IDCONTINUE 11

// A headless machine shows nothing: the box (owner, text, caption, flags) is recorded and answered
// with the next scripted answer, or else with its default button (MB_DEFBUTTONn of its button set:
// IDOK for MB_OK and MB_OKCANCEL). A null caption is "Error", as on Windows.
WINAPI_EXPORT int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT flags);

// The active window of the calling thread; null while the machine has no windows.
WINAPI_EXPORT HWND GetActiveWindow();

}  // extern "C"
