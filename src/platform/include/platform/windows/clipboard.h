// user32 stand-in: the clipboard of the process (text formats with their synthesised conversions) and
// the edit messages that use it.
#pragma once

#include "platform/base/kernel32.h"
#include "platform/windows/user32.h"

#define CF_TEXT 1u
#define CF_UNICODETEXT 13u

#define WM_CUT 0x0300u
#define WM_COPY 0x0301u
#define WM_CLEAR 0x0303u

#define ERROR_CLIPBOARD_NOT_OPEN 1418L

extern "C" {

// Opens the clipboard for the calling thread, for window (may be null). FALSE with
// ERROR_ACCESS_DENIED while another thread has it open; opening it again on the same thread succeeds.
WINAPI_EXPORT BOOL OpenClipboard(HWND window);
// Closes it; FALSE with ERROR_CLIPBOARD_NOT_OPEN when the calling thread has not opened it.
WINAPI_EXPORT BOOL CloseClipboard();
// Frees every format and makes the window that opened the clipboard its owner (none for a null one,
// and SetClipboardData then fails). FALSE with ERROR_CLIPBOARD_NOT_OPEN when not opened by the thread.
WINAPI_EXPORT BOOL EmptyClipboard();
// Puts a GMEM_MOVEABLE block of at most kMaxClipboardBytes on the clipboard as format (replacing the
// one there); the clipboard owns and frees it from then on. Answers the block, or null: with
// ERROR_CLIPBOARD_NOT_OPEN when the thread has not opened the clipboard or the opening window is not
// its owner, ERROR_INVALID_PARAMETER for a null block (delayed rendering is not built) or one that is
// not moveable, ERROR_NOT_ENOUGH_MEMORY for a larger block.
WINAPI_EXPORT HANDLE SetClipboardData(UINT format, HANDLE block);
// The clipboard's block of format, still owned by the clipboard (lock it to read it); CF_TEXT is made
// from CF_UNICODETEXT in the ANSI code page and CF_UNICODETEXT from CF_TEXT when only the other is
// there, reading the text up to its terminator or its block's end. Null when the format is missing or
// (ERROR_CLIPBOARD_NOT_OPEN) the thread has not opened the clipboard.
WINAPI_EXPORT HANDLE GetClipboardData(UINT format);
// Whether format is on the clipboard or can be made from what is; the clipboard need not be open.
WINAPI_EXPORT BOOL IsClipboardFormatAvailable(UINT format);
// The window that emptied the clipboard last; null when none.
WINAPI_EXPORT HWND GetClipboardOwner();

}  // extern "C"

namespace tavl::platform {
// The largest block SetClipboardData takes.
constexpr SIZE_T kMaxClipboardBytes = SIZE_T{1} << 20;
}  // namespace tavl::platform
