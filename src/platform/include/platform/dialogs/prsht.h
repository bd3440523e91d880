// Property sheets of the headless window system: pages made from dialog templates, the sheet's
// buttons and tabs, and the PSN_ notifications and PSM_ messages between the sheet and its pages.
#pragma once

#include <cstddef>

#include "platform/windows/user32.h"

// What WM_NOTIFY carries in lParam (wParam: the control id).
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};

// What a sheet's notifications carry.
struct PSHNOTIFY {
    NMHDR hdr;
    LPARAM lParam;
};

struct HPROPSHEETPAGE__;
typedef HPROPSHEETPAGE__* HPROPSHEETPAGE;
struct PROPSHEETPAGEW;
typedef UINT (*LPFNPSPCALLBACKW)(HWND window, UINT message, PROPSHEETPAGEW* page);

#define PSP_DEFAULT 0x00000000u
#define PSP_DLGINDIRECT 0x00000001u
#define PSP_USETITLE 0x00000008u
#define PSP_HASHELP 0x00000020u
#define PSP_USECALLBACK 0x00000080u
#define PSPCB_ADDREF 0
#define PSPCB_RELEASE 1
#define PSPCB_CREATE 2

// One page: the layout of a 64-bit build (pointers and handles are 8 bytes). A caller's dwSize is
// at least PROPSHEETPAGEW_V1_SIZE (48 bytes on a 32-bit build).
struct PROPSHEETPAGEW {
    DWORD dwSize;
    DWORD dwFlags;
    HINSTANCE hInstance;
    union {
        LPCWSTR pszTemplate;
        const void* pResource;  // PSP_DLGINDIRECT: a DLGTEMPLATE(EX) in memory
    };
    union {
        HICON hIcon;
        LPCWSTR pszIcon;
    };
    LPCWSTR pszTitle;
    DLGPROC pfnDlgProc;
    LPARAM lParam;
    LPFNPSPCALLBACKW pfnCallback;
    UINT* pcRefParent;
    LPCWSTR pszHeaderTitle;
    LPCWSTR pszHeaderSubTitle;
};
#define PROPSHEETPAGEW_V1_SIZE (offsetof(PROPSHEETPAGEW, pcRefParent) + sizeof(UINT*))
static_assert(sizeof(void*) != 8 || (PROPSHEETPAGEW_V1_SIZE == 72 && sizeof(PROPSHEETPAGEW) == 88));

#define PSH_DEFAULT 0x00000000u
#define PSH_PROPTITLE 0x00000001u
#define PSH_PROPSHEETPAGE 0x00000008u
#define PSH_USEPSTARTPAGE 0x00000040u
#define PSH_NOAPPLYNOW 0x00000080u
#define PSH_USECALLBACK 0x00000100u
#define PSH_HASHELP 0x00000200u
#define PSH_MODELESS 0x00000400u

typedef int (*PFNPROPSHEETCALLBACK)(HWND sheet, UINT message, LPARAM lParam);

struct PROPSHEETHEADERW {
    DWORD dwSize;
    DWORD dwFlags;
    HWND hwndParent;
    HINSTANCE hInstance;
    union {
        HICON hIcon;
        LPCWSTR pszIcon;
    };
    LPCWSTR pszCaption;
    UINT nPages;
    union {
        UINT nStartPage;
        LPCWSTR pStartPage;
    };
    union {
        const PROPSHEETPAGEW* ppsp;  // PSH_PROPSHEETPAGE: an array of nPages pages
        HPROPSHEETPAGE* phpage;
    };
    PFNPROPSHEETCALLBACK pfnCallback;
};
static_assert(sizeof(void*) != 8 || sizeof(PROPSHEETHEADERW) == 72);

// Notifications a sheet sends its pages (WM_NOTIFY, lParam a PSHNOTIFY); a page answers through
// DWLP_MSGRESULT.
#define PSN_FIRST (0u - 200u)
#define PSN_SETACTIVE (PSN_FIRST - 0)
#define PSN_KILLACTIVE (PSN_FIRST - 1)
#define PSN_APPLY (PSN_FIRST - 2)
#define PSN_RESET (PSN_FIRST - 3)
#define PSN_HELP (PSN_FIRST - 5)
#define PSN_QUERYCANCEL (PSN_FIRST - 9)
#define PSNRET_NOERROR 0
#define PSNRET_INVALID 1
#define PSNRET_INVALID_NOCHANGEPAGE 2

// Messages a page sends its sheet (the page's parent).
#define PSM_SETCURSEL (WM_USER + 101)
#define PSM_REMOVEPAGE (WM_USER + 102)
#define PSM_ADDPAGE (WM_USER + 103)
#define PSM_CHANGED (WM_USER + 104)
#define PSM_RESTARTWINDOWS (WM_USER + 105)
#define PSM_REBOOTSYSTEM (WM_USER + 106)
#define PSM_CANCELTOCLOSE (WM_USER + 107)
#define PSM_QUERYSIBLINGS (WM_USER + 108)
#define PSM_UNCHANGED (WM_USER + 109)
#define PSM_APPLY (WM_USER + 110)
#define PSM_PRESSBUTTON (WM_USER + 113)
#define PSM_GETTABCONTROL (WM_USER + 116)
#define PSM_GETCURRENTPAGEHWND (WM_USER + 118)
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5
#define PSBTN_HELP 6

// PropertySheetW's answers for a sheet a page asked to restart Windows or the system.
#define ID_PSRESTARTWINDOWS 0x2
#define ID_PSREBOOTSYSTEM (ID_PSRESTARTWINDOWS | 0x1)

// The sheet's own controls.
#define ID_APPLY_NOW 0x3021
#define IDC_PROPSHEET_TABCONTROL 0x3020

extern "C" {

// Copies the page description (dwSize bytes, at least the version-1 fields) and calls its
// PSPCB_ADDREF callback; null with ERROR_INVALID_PARAMETER for a smaller dwSize or a page without
// template. PSP_DLGINDIRECT pages are refused the same way: a template in memory comes without a
// size to check it against.
WINAPI_EXPORT HPROPSHEETPAGE CreatePropertySheetPageW(const PROPSHEETPAGEW* page);
// Frees a page that was never handed to a sheet (its PSPCB_RELEASE callback runs).
WINAPI_EXPORT BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page);

// Shows a sheet: a dialog (caption pszCaption, "Properties for" it with PSH_PROPTITLE) holding a
// tab control with one tab per page and the buttons OK, Cancel and (unless PSH_NOAPPLYNOW) Apply,
// disabled until a page sends PSM_CHANGED. A page's dialog is made from its template, as a child of
// the sheet, when it is first shown; it receives WM_INITDIALOG with its PROPSHEETPAGEW copy as
// lParam, then PSN_SETACTIVE. Changing the page asks the old one PSN_KILLACTIVE (non-zero keeps
// it). OK and Apply ask the current page PSN_KILLACTIVE, then send PSN_APPLY to every page made (a
// PSNRET_INVALID answer stops and shows that page; PSHNOTIFY lParam is TRUE for OK); OK then ends the
// sheet. Cancel asks PSN_QUERYCANCEL (non-zero keeps the sheet open), then sends PSN_RESET to every
// page made. The modal sheet runs the headless dialog loop (window_control.h) and answers 1 when an
// apply succeeded while it was open, else 0 (ID_PSRESTARTWINDOWS or ID_PSREBOOTSYSTEM when a page
// asked for that), -1 when it could not be made. PSH_MODELESS answers the sheet's window. Every
// page's PSPCB_RELEASE callback runs when the sheet is destroyed.
WINAPI_EXPORT INT_PTR PropertySheetW(const PROPSHEETHEADERW* header);

}  // extern "C"
