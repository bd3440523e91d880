// The modeless status window the driver shows while it waits (dialog 4000 of the language DLL).
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Creates the status window from dialog template 4000 of the context's language resource DLL,
// owned by the active window and without a dialog procedure: its caption is the printer name and
// its control 5005 shows string textId (with its value), read into the context's scratch text.
// Null when the DLL or the template cannot be loaded. The window is shown only if its template
// asks for it.
HWND OpenStatusDialog(PrinterContext* context, uint16_t textId);
// Destroys a window made by OpenStatusDialog; nothing for null.
void CloseStatusDialog(HWND window);

}  // namespace tavl
