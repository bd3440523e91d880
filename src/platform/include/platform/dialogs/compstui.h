// The common property-sheet interface (compstui.dll, answered by this layer): a caller's
// PFNPROPSHEETUI function is called once per reason, adds pages through the ComPropSheet function,
// and the sheet of those pages is shown through PropertySheetW (prsht.h).
#pragma once

#include "platform/dialogs/prsht.h"

typedef LONG_PTR (*PFNCOMPROPSHEET)(HANDLE hComPropSheet, UINT function, LPARAM lParam1, LPARAM lParam2);

struct PROPSHEETUI_INFO {
    WORD cbSize;
    WORD Version;
    WORD Flags;
    WORD Reason;
    HANDLE hComPropSheet;
    PFNCOMPROPSHEET pfnComPropSheet;
    LPARAM lParamInit;
    ULONG_PTR UserData;
    ULONG_PTR Result;
};
static_assert(sizeof(void*) != 8 || sizeof(PROPSHEETUI_INFO) == 48);

typedef LONG (*PFNPROPSHEETUI)(PROPSHEETUI_INFO* info, LPARAM lParam);

#define PROPSHEETUI_INFO_VERSION 0x0100
#define PSUIINFO_UNICODE 0x0001

#define PROPSHEETUI_REASON_INIT 0
#define PROPSHEETUI_REASON_GET_INFO_HEADER 1
#define PROPSHEETUI_REASON_DESTROY 2
#define PROPSHEETUI_REASON_SET_RESULT 3
#define PROPSHEETUI_REASON_GET_ICON 4

// What GET_INFO_HEADER fills in.
struct PROPSHEETUI_INFO_HEADER {
    WORD cbSize;
    WORD Flags;
    LPCWSTR pTitle;
    HWND hWndParent;
    HINSTANCE hInst;
    union {
        HICON hIcon;
        ULONG_PTR IconID;
    };
};
#define PSUIHDRF_OBSOLETE 0x0001
#define PSUIHDRF_NOAPPLYNOW 0x0002
#define PSUIHDRF_PROPTITLE 0x0004
#define PSUIHDRF_USEHICON 0x0008
#define PSUIHDRF_DEFTITLE 0x0010
#define PSUIHDRF_EXACT_PTITLE 0x0020

// What SET_RESULT carries.
struct SETRESULT_INFO {
    WORD cbSize;
    WORD wReserved;
    HANDLE hSetResult;
    LRESULT Result;
};

// ComPropSheet functions.
#define CPSFUNC_ADD_HPROPSHEETPAGE 0
#define CPSFUNC_ADD_PROPSHEETPAGEW 1
#define CPSFUNC_GET_PAGECOUNT 8
#define CPSFUNC_SET_RESULT 9

// Results.
#define CPSUI_CANCEL 0
#define CPSUI_OK 1
#define CPSUI_RESTARTWINDOWS 2
#define CPSUI_REBOOTSYSTEM 3
#define ERR_CPSUI_GETLASTERROR (-1)

extern "C" {

// Calls pfnPropSheetUI with INIT (lParamInit = lParam); a negative answer ends the call with
// CPSUI_CANCEL. Then GET_INFO_HEADER (title, flags: PSUIHDRF_NOAPPLYNOW hides Apply,
// PSUIHDRF_PROPTITLE gives "<title> Properties"), shows the pages added (CPSFUNC_ADD_HPROPSHEETPAGE
// and CPSFUNC_ADD_PROPSHEETPAGEW answer the page handle, 0 on failure) through PropertySheetW, and
// calls DESTROY with lParam TRUE (the user closed the sheet with OK or Cancel). CPSFUNC_SET_RESULT
// (lParam2 the result) reaches the function as SET_RESULT while the sheet is open. *pResult (may be
// null) receives the Result of the PROPSHEETUI_INFO after DESTROY. Answers CPSUI_OK,
// CPSUI_RESTARTWINDOWS or CPSUI_REBOOTSYSTEM as a page asked; ERR_CPSUI_GETLASTERROR when no page
// was added or the sheet could not be shown.
WINAPI_EXPORT LONG CommonPropertySheetUIW(HWND hWndOwner, PFNPROPSHEETUI pfnPropSheetUI, LPARAM lParam,
                                          DWORD* pResult);

}  // extern "C"
