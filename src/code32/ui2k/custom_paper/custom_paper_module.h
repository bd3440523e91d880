// The custom-paper feature module: the user's ten custom sizes in the custom-size dialog, the
// custom-size input dialog bound to the paper's or the print custom size, sizes kept portrait, and
// the tray of a custom paper.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;
struct PageRecord;
struct ControlRecord;

// The module's per-context data: the custom size (0-9) being edited in the custom-size dialog.
struct CustomPaperState {
    int32_t currentSlot;
};

// 200 / 201: the input dialog's fields bound to the paper / print custom size; 202: each size
// whose length is below its width stored exchanged (the edited slot's record kept when the dialog's
// own size was); 203 / 204: the tray of a custom dmPaperSize / output paper as dmDefaultSource; 205:
// the settings kept in the edited slot's record. 1 for those actions, 0 for any other.
int CustomPaperAction(PrinterContext* context, uint16_t action, void* privateData);
// OnPageMessage: the custom-size dialog (1023) and the custom-size input dialog (1024); 0 for any
// other page.
LRESULT CustomPaperPageMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                               WPARAM wParam, LPARAM lParam, void* privateData);

}  // namespace tavl
