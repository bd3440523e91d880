// Context help: WM_HELP, WM_CONTEXTMENU and WinHelpW. The headless machine has no help viewer:
// WinHelpW records each request (winhelp_control.h) and answers TRUE.
#pragma once

#include "platform/base/win_types.h"

#define WM_HELP 0x0053u
#define WM_CONTEXTMENU 0x007Bu

#define HELP_CONTEXT 0x0001u
#define HELP_QUIT 0x0002u
#define HELP_CONTEXTMENU 0x000Au
#define HELP_WM_HELP 0x000Cu

#define HELPINFO_WINDOW 0x0001
#define HELPINFO_MENUITEM 0x0002

// What WM_HELP carries in lParam.
struct HELPINFO {
    UINT cbSize;
    int iContextType;
    int iCtrlId;
    HANDLE hItemHandle;
    DWORD_PTR dwContextId;
    POINT MousePos;
};
static_assert(sizeof(void*) != 8 || sizeof(HELPINFO) == 40);

extern "C" {

// HELP_CONTEXT: data is the context id. HELP_WM_HELP and HELP_CONTEXTMENU: data points to pairs
// of DWORDs {control id, help id} ended by {0, 0} (at most 1,024 pairs are read). A null file
// fails with ERROR_INVALID_PARAMETER.
WINAPI_EXPORT BOOL WinHelpW(HWND window, LPCWSTR helpFile, UINT command, ULONG_PTR data);

}  // extern "C"
