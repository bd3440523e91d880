// Message boxes built from the language resource DLL's strings.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

// Message boxes built from the language resource DLL's strings: a header, the formatted message
// and a footer under the printer's name or a caption string.

namespace tavl {

struct PrinterContext;

enum MessageInsertKind : int16_t {
    kNoInsert = 0,
    kStringInsert = 1,   // inserts is one wide string
    kNumberInserts = 2,  // inserts is an array of insertCount 16-bit numbers
};

// What a caller asks ShowDriverMessage to show.
struct MessageRequest {
    uint16_t textId;       // the message text (a format when inserts are given)
    uint16_t captionId;    // 0: the printer name is the caption
    uint16_t iconFlags;    // MB_ICON...
    uint16_t buttonFlags;  // MB_OK...
    const WCHAR* header;   // placed before the message, or null
    int16_t insertKind;
    uint16_t insertCount;  // numbers of a kNumberInserts request (1 to 8)
    const void* inserts;   // the string or the numbers, or null for none
    const WCHAR* footer;   // placed after the message, or null
};

// Shows the request's message box and returns MessageBoxW's answer; 0 when nothing was shown (a
// null request, inserts of kind 0, numbers with a count of 0, or no memory). The template gets
// at most eight arguments, 0 for any it asks for beyond those given; a text holding user text
// is never used as a format. Every part is cut to fit its block.
int ShowDriverMessage(PrinterContext* context, const MessageRequest* request, HWND owner);
// A warning with OK and Cancel.
int ShowOkCancelWarning(PrinterContext* context, HWND owner, uint16_t textId);
// A warning with OK whose template takes text as its one string argument.
int ShowWarningWithText(PrinterContext* context, HWND owner, uint16_t textId, const WCHAR* text);
// The text id's string with the given icon and buttons.
int ShowMessageById(PrinterContext* context, HWND owner, uint16_t textId, uint16_t iconFlags,
                    uint16_t buttonFlags);
// The system's text for an error code, as a warning under the printer's name; always true.
bool ShowSystemErrorMessage(PrinterContext* context, DWORD errorCode, HWND owner);

}  // namespace tavl
