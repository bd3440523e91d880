// The common Open and Save As dialogs. The machine has no user: each dialog is recorded and
// answered from a script (file_dialog_control.h); without a scripted answer it is cancelled, as
// the Esc key would. With OFN_ENABLEHOOK the old-style dialog runs as a modal dialog window: the
// caller's template (OFN_ENABLETEMPLATE, from hInstance) or a standard one with the name field
// 1152, OK and Cancel; the hook sees every message first (WM_INITDIALOG with the OPENFILENAMEW in
// lParam) and a nonzero answer means it handled the message, so a hook that handles IDOK keeps the
// dialog open (this is how a hook refuses a name). The dialog's own OK stays open for an empty
// name, a name with wildcards (it filters the list) or the name of a folder (it moves there). The dialog chooses the
// name in field 1152 when it ends with IDOK, whoever ends it. The FILEOKSTRING registered message
// is not sent.
// Explorer-style dialogs (OFN_EXPLORER: child templates, CDN_ notifications) are not built.
#pragma once

#include "platform/base/win_types.h"

extern "C" {

typedef UINT_PTR (*LPOFNHOOKPROC)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

struct OPENFILENAMEW {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter;
    LPWSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPWSTR lpstrFile;
    DWORD nMaxFile;
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCWSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
};
typedef OPENFILENAMEW* LPOPENFILENAMEW;
// The 64-bit layout (Windows' own, without the Macintosh-only members); the structure without its
// last three members is the older size, also accepted.
static_assert(sizeof(OPENFILENAMEW) == 152);
#define OPENFILENAME_SIZE_VERSION_400W 136u

#define OFN_READONLY 0x00000001u
#define OFN_OVERWRITEPROMPT 0x00000002u
#define OFN_HIDEREADONLY 0x00000004u
#define OFN_NOCHANGEDIR 0x00000008u
#define OFN_ENABLEHOOK 0x00000020u
#define OFN_ENABLETEMPLATE 0x00000040u
#define OFN_NOVALIDATE 0x00000100u
#define OFN_ALLOWMULTISELECT 0x00000200u
#define OFN_PATHMUSTEXIST 0x00000800u
#define OFN_FILEMUSTEXIST 0x00001000u
#define OFN_EXPLORER 0x00080000u
#define OFN_NOLONGNAMES 0x00040000u

// CommDlgExtendedError codes.
#define CDERR_STRUCTSIZE 0x0001u
#define CDERR_INITIALIZATION 0x0002u
#define CDERR_FINDRESFAILURE 0x0006u
#define FNERR_BUFFERTOOSMALL 0x3003u

// TRUE with the chosen path in lpstrFile (nFileOffset and nFileExtension set, the name in
// lpstrFileTitle when given; a name without extension gets lpstrDefExt). FALSE when cancelled
// (CommDlgExtendedError 0) or on an error: a wrong lStructSize, no file buffer, or a buffer too
// small for the path (FNERR_BUFFERTOOSMALL, the characters needed in lpstrFile[0]).
WINAPI_EXPORT BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn);
WINAPI_EXPORT BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn);
// The error of the calling thread's last common dialog; 0 after success or a cancel.
WINAPI_EXPORT DWORD CommDlgExtendedError();

}  // extern "C"
