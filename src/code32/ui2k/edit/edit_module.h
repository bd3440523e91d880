// The edit feature module: the stamp list of the layout page with the stamp and overlay dialogs
// behind it, the font choices of those dialogs and of the margin dialog, and the paper preview's
// texts and stamp.
#pragma once

#include <cstdint>

#include "platform/windows/user32.h"

namespace tavl {

struct PrinterContext;
struct PageRecord;
struct ControlRecord;

// OnPageMessage: the layout page and the stamp dialogs go to StampPageMessage, the margin dialog's
// control messages to MarginDialogMessage (not a command of another control); 1 when handled.
LRESULT EditPageMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                        WPARAM wParam, LPARAM lParam, void* privateData);
// OnNotification: code 3 disables the stamp buttons the list does not allow, code 7 draws the
// preview's size texts and the stamp into a painted paper picture, code 29 the preview's source
// caption; 1 when answered.
int EditNotification(PrinterContext* context, uint32_t code, void* parameter, void* privateData);

// The watermark check box, the stamp list and its buttons, the stamp dialogs' font choice and their
// opening requests; 1 when handled.
LRESULT StampPageMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                         WPARAM wParam, LPARAM lParam);
// The margin and header/footer dialog's font choice, margin fields and Default button; 1 when
// handled.
LRESULT MarginDialogMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                            WPARAM wParam, LPARAM lParam);

}  // namespace tavl
