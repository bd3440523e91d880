// user32 stand-in: strings, bitmaps, icons and cursors from resource DLLs, headless message
// boxes (recorded and answered from a script, see message_box_control.h), and headless windows and
// dialogs (records in a window table; see docs/platform.md, "Windows and dialogs").
#pragma once

#include "platform/base/win_types.h"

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
// A GDI bitmap of the module's RT_BITMAP resource (freed with DeleteObject); handles standing for its
// RT_GROUP_ICON or RT_GROUP_CURSOR resource (the icon or cursor image closest to 32x32). Null with the FindResourceW error when missing, or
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

}  // extern "C"

// ---- Windows and dialogs ----------------------------------------------------------------------
// Headless windows: each window is a record of the process's window table (class, procedure,
// parent, owner, id, text, styles, rectangle, children, user data). Nothing is drawn. Messages
// sent go straight to the procedure on the calling thread; posted messages wait in the queue of
// the window's thread until a host or test pumps it (window_control.h).

struct HMENU__;
typedef HMENU__* HMENU;
struct HBRUSH__;
typedef HBRUSH__* HBRUSH;
typedef WORD ATOM;

typedef LRESULT (*WNDPROC)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
typedef INT_PTR (*DLGPROC)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

#define MAKEINTATOM(a) (reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(a))))
#define MAKEWPARAM(l, h) (static_cast<WPARAM>(static_cast<DWORD>((static_cast<WORD>(l)) | (static_cast<DWORD>(static_cast<WORD>(h)) << 16))))
#define MAKELPARAM(l, h) (static_cast<LPARAM>(static_cast<DWORD>((static_cast<WORD>(l)) | (static_cast<DWORD>(static_cast<WORD>(h)) << 16))))

#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_TLW_WITH_WSCHILD 1406L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#define ERROR_INVALID_INDEX 1413L
#define ERROR_CONTROL_ID_NOT_FOUND 1421L

// Window styles.
#define WS_OVERLAPPED 0x00000000u
#define WS_POPUP 0x80000000u
#define WS_CHILD 0x40000000u
#define WS_MINIMIZE 0x20000000u
#define WS_VISIBLE 0x10000000u
#define WS_DISABLED 0x08000000u
#define WS_CLIPSIBLINGS 0x04000000u
#define WS_CLIPCHILDREN 0x02000000u
#define WS_MAXIMIZE 0x01000000u
#define WS_CAPTION 0x00C00000u
#define WS_BORDER 0x00800000u
#define WS_DLGFRAME 0x00400000u
#define WS_VSCROLL 0x00200000u
#define WS_HSCROLL 0x00100000u
#define WS_SYSMENU 0x00080000u
#define WS_THICKFRAME 0x00040000u
#define WS_GROUP 0x00020000u
#define WS_TABSTOP 0x00010000u
#define WS_EX_NOPARENTNOTIFY 0x00000004u
#define WS_EX_CONTROLPARENT 0x00010000u
#define CW_USEDEFAULT (static_cast<int>(0x80000000u))

// Dialog styles.
#define DS_SETFONT 0x0040u
#define DS_MODALFRAME 0x0080u
#define DS_FIXEDSYS 0x0008u
#define DS_NOFAILCREATE 0x0010u
#define DS_CONTROL 0x0400u
#define DS_CENTER 0x0800u
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

// Button, edit and static styles.
#define BS_PUSHBUTTON 0x0u
#define BS_DEFPUSHBUTTON 0x1u
#define BS_CHECKBOX 0x2u
#define BS_AUTOCHECKBOX 0x3u
#define BS_RADIOBUTTON 0x4u
#define BS_3STATE 0x5u
#define BS_AUTO3STATE 0x6u
#define BS_GROUPBOX 0x7u
#define BS_USERBUTTON 0x8u
#define BS_AUTORADIOBUTTON 0x9u
#define BS_PUSHBOX 0xAu
#define BS_OWNERDRAW 0xBu
#define BS_TYPEMASK 0xFu
#define ES_LEFT 0x0000u
#define ES_MULTILINE 0x0004u
#define ES_AUTOHSCROLL 0x0080u
#define ES_READONLY 0x0800u
#define ES_NUMBER 0x2000u
#define SS_LEFT 0x0000u
#define SS_CENTER 0x0001u
#define SS_RIGHT 0x0002u
#define SS_ICON 0x0003u

// Messages.
#define WM_NULL 0x0000u
#define WM_CREATE 0x0001u
#define WM_DESTROY 0x0002u
#define WM_ACTIVATE 0x0006u
#define WM_ENABLE 0x000Au
#define WM_SETTEXT 0x000Cu
#define WM_GETTEXT 0x000Du
#define WM_GETTEXTLENGTH 0x000Eu
#define WM_CLOSE 0x0010u
#define WM_SHOWWINDOW 0x0018u
#define WM_NCCREATE 0x0081u
#define WM_NCDESTROY 0x0082u
#define WM_INITDIALOG 0x0110u
#define WM_COMMAND 0x0111u
#define WM_USER 0x0400u
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define BM_GETCHECK 0x00F0u
#define BM_SETCHECK 0x00F1u
#define BM_CLICK 0x00F5u
#define BST_UNCHECKED 0x0000u
#define BST_CHECKED 0x0001u
#define BST_INDETERMINATE 0x0002u
#define BN_CLICKED 0
#define EN_CHANGE 0x0300
#define EM_SETSEL 0x00B1u

// ShowWindow commands.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// GetWindow relations.
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

// Window and dialog data indexes. A dialog keeps DWLP_MSGRESULT, DWLP_DLGPROC and DWLP_USER in
// its DLGWINDOWEXTRA bytes, laid out as a 64-bit Windows build lays them out.
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWLP_USERDATA (-21)
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC (DWLP_MSGRESULT + static_cast<int>(sizeof(LRESULT)))
#define DWLP_USER (DWLP_DLGPROC + static_cast<int>(sizeof(DLGPROC)))
#define DLGWINDOWEXTRA 48

// The dialog class (its atom; the name "#32770" finds it too).
#define WC_DIALOG MAKEINTATOM(0x8002)

struct WNDCLASSEXW {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
    HICON hIconSm;
};

// What WM_NCCREATE and WM_CREATE carry in lParam.
struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};

extern "C" {

// Registers a window class of the process; the class name compares without regard to case. Returns
// the class atom; 0 with ERROR_CLASS_ALREADY_EXISTS for a taken name (the standard classes
// "BUTTON", "EDIT", "STATIC" and the dialog class included), ERROR_INVALID_PARAMETER for a wrong
// cbSize, no procedure, no name or negative extra sizes.
WINAPI_EXPORT ATOM RegisterClassExW(const WNDCLASSEXW* windowClass);
// The class of that name (or MAKEINTATOM); instance null asks for the classes every process has,
// else classes that instance registered. Fills the structure (cbSize must be set) and returns the
// atom; 0 with ERROR_CLASS_DOES_NOT_EXIST.
WINAPI_EXPORT BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW* windowClass);
// Copies the window's class name (at most maxCount - 1 characters and a terminator); the count
// copied, 0 for an unknown window or no buffer.
WINAPI_EXPORT int GetClassNameW(HWND window, LPWSTR buffer, int maxCount);

// Creates a window of a registered class (by name or atom) on the calling thread. WS_CHILD windows
// get parent as their parent and menu as their control id; other windows are top-level and are
// owned by parent's top-level window. The procedure receives WM_NCCREATE (DefWindowProcW sets the
// text from it) and WM_CREATE; FALSE or -1 destroys the window again and gives null. A top-level
// window created visible becomes the active window. Null with ERROR_CANNOT_FIND_WND_CLASS,
// ERROR_TLW_WITH_WSCHILD (WS_CHILD without parent) or ERROR_INVALID_WINDOW_HANDLE (unknown parent).
// The rectangle is kept as given (CW_USEDEFAULT reads as 0); nothing is laid out.
WINAPI_EXPORT HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style,
                                   int x, int y, int width, int height, HWND parent, HMENU menu,
                                   HINSTANCE instance, LPVOID param);
// Destroys owned windows first, then the window: WM_DESTROY goes to the window and then to its
// children (all still alive), WM_NCDESTROY to the children first and the window last; the handles
// are then invalid for good. FALSE with ERROR_INVALID_WINDOW_HANDLE for an unknown window,
// ERROR_ACCESS_DENIED for a window of another thread.
WINAPI_EXPORT BOOL DestroyWindow(HWND window);
WINAPI_EXPORT BOOL IsWindow(HWND window);

// Calls the window's procedure at once, on the calling thread, and returns its result; 0 with
// ERROR_INVALID_WINDOW_HANDLE for an unknown window.
WINAPI_EXPORT LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Queues the message for the window's thread (a null window: the calling thread) and returns;
// FALSE with ERROR_INVALID_WINDOW_HANDLE for an unknown window. Messages for a window destroyed
// before the queue is pumped are dropped.
WINAPI_EXPORT BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The default handling: WM_NCCREATE takes the window text from CREATESTRUCTW (TRUE); WM_SETTEXT
// (a null text empties it; TRUE); WM_GETTEXT copies at most wParam - 1 characters, terminates and
// returns the count; WM_GETTEXTLENGTH; WM_CLOSE destroys the window; everything else gives 0.
WINAPI_EXPORT LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Relations. GetParent: the parent of a child window, the owner of a WS_POPUP window, else null.
WINAPI_EXPORT HWND GetParent(HWND window);
// GW_OWNER, GW_CHILD (first child), GW_HWNDFIRST/LAST/NEXT/PREV (among siblings, creation order).
WINAPI_EXPORT HWND GetWindow(HWND window, UINT relation);
WINAPI_EXPORT int GetDlgCtrlID(HWND window);
// The first child of dialog with that id; null with ERROR_CONTROL_ID_NOT_FOUND.
WINAPI_EXPORT HWND GetDlgItem(HWND dialog, int id);

// Text through WM_SETTEXT / WM_GETTEXT / WM_GETTEXTLENGTH. GetWindowTextW copies at most
// maxCount - 1 characters, terminated, and returns the count (0 for a null buffer or maxCount <= 0).
WINAPI_EXPORT BOOL SetWindowTextW(HWND window, LPCWSTR text);
WINAPI_EXPORT int GetWindowTextW(HWND window, LPWSTR buffer, int maxCount);
WINAPI_EXPORT int GetWindowTextLengthW(HWND window);
// The same on the dialog's control; a missing control fails with ERROR_CONTROL_ID_NOT_FOUND (and
// GetDlgItemTextW empties the buffer).
WINAPI_EXPORT BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
WINAPI_EXPORT UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int maxCount);
// The number as decimal text (signed: as an int, else as an unsigned).
WINAPI_EXPORT BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// The control's text as a decimal number: leading and trailing blanks are allowed, a '-' only when
// signed. Text that is not such a number or overflows gives 0 with *translated FALSE.
WINAPI_EXPORT UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);

// Visibility and input state, kept as the WS_VISIBLE and WS_DISABLED style bits. ShowWindow
// returns whether the window was visible before; showing a top-level window activates it (except
// SW_SHOWNA, SW_SHOWNOACTIVATE, SW_SHOWMINNOACTIVE, SW_MINIMIZE); hiding the active window
// activates the window activated before it. IsWindowVisible wants the window and all its
// ancestors visible. EnableWindow returns whether the window was disabled before.
WINAPI_EXPORT BOOL ShowWindow(HWND window, int command);
WINAPI_EXPORT BOOL IsWindowVisible(HWND window);
WINAPI_EXPORT BOOL EnableWindow(HWND window, BOOL enable);
WINAPI_EXPORT BOOL IsWindowEnabled(HWND window);

// The active window of the calling thread: the top-level window last activated (by creation
// visible, ShowWindow or SetActiveWindow) that still exists and is visible; null while the
// thread has none, as on a machine without windows.
WINAPI_EXPORT HWND GetActiveWindow();
// Activates a top-level window of the calling thread (WM_ACTIVATE to the old and the new) and
// returns the window active before; null with ERROR_INVALID_WINDOW_HANDLE for an unknown window.
WINAPI_EXPORT HWND SetActiveWindow(HWND window);

// GWLP_WNDPROC, GWLP_HINSTANCE, GWLP_ID, GWL_STYLE, GWL_EXSTYLE, GWLP_USERDATA, or a byte offset
// into the class's extra window bytes (DWLP_MSGRESULT, DWLP_DLGPROC, DWLP_USER for dialogs). Set
// returns the value before. Both give 0 with ERROR_INVALID_INDEX for any other index and
// ERROR_INVALID_WINDOW_HANDLE for an unknown window; as on Windows, success leaves the last error
// alone, so a caller clears it first to tell a value of 0 from a failure.
WINAPI_EXPORT LONG_PTR GetWindowLongPtrW(HWND window, int index);
WINAPI_EXPORT LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);

// ---- Dialogs ----------------------------------------------------------------------------------
// Dialogs are made from the module's RT_DIALOG template (DLGTEMPLATE or DLGTEMPLATEEX), every field
// checked against the resource's size: a template that does not parse gives null (-1 for
// DialogBoxParamW) with ERROR_INVALID_DATA; a missing one the FindResourceW error. The dialog
// window takes the template's class (the dialog class by default), caption, styles and rectangle
// (dialog units as given); one child per item with its class (ordinals 0x80-0x85 name the
// standard classes), text (empty for an ordinal title), id, style | WS_CHILD, rectangle and
// creation data (lParam of WM_CREATE). A control whose class is missing fails the dialog unless
// the template has DS_NOFAILCREATE. The dialog procedure (may be null) then receives WM_INITDIALOG
// with param.

// Modeless: shown after WM_INITDIALOG when the template has WS_VISIBLE. owner as CreateWindowExW's
// parent.
WINAPI_EXPORT HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner,
                                      DLGPROC dialogProc, LPARAM param);
// Modal: disables the owner, shows the dialog and runs its loop (posted messages, then the scripted
// dialog actions of window_control.h; when none is left the dialog gets WM_COMMAND IDCANCEL as
// from the Esc key, and is ended with IDCANCEL if it still stays open). Returns EndDialog's result,
// after destroying the dialog and enabling the owner again; -1 when the dialog cannot be made, 0 for
// an unknown owner.
WINAPI_EXPORT INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner,
                                      DLGPROC dialogProc, LPARAM param);
// The dialog base units of the system font: the average character width in the low word, the
// line height in the high word (pixels).
WINAPI_EXPORT LONG GetDialogBaseUnits();
// Converts a rectangle of the dialog's dialog units into pixels with the base units of the dialog
// template's font: left and right * cx / 4, top and bottom * cy / 8. FALSE for a window that is
// not a dialog.
WINAPI_EXPORT BOOL MapDialogRect(HWND dialog, RECT* rect);
// Marks the dialog ended with its result and hides it; a modal loop then returns. FALSE with
// ERROR_INVALID_WINDOW_HANDLE for a window that is not a dialog.
WINAPI_EXPORT BOOL EndDialog(HWND dialog, INT_PTR result);
// The dialog class's procedure: the DWLP_DLGPROC procedure first; when it returns TRUE, the
// result is DWLP_MSGRESULT (the procedure's own value for WM_INITDIALOG); when it returns FALSE,
// WM_CLOSE becomes WM_COMMAND IDCANCEL and other messages go to DefWindowProcW.
WINAPI_EXPORT LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // extern "C"
