// The custom-paper module's page handlers and the custom size being edited, shared by its files.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;
struct PageRecord;
struct ControlRecord;

// Whether the control id is one of the ids.
inline bool IsControlOf(uint16_t controlId, std::span<const uint16_t> ids) {
    return std::ranges::find(ids, controlId) != ids.end();
}

// The custom size (0-9) being edited in the custom-size dialog; 0 without module data or when the
// data holds no slot.
int32_t EditedFreeSizeSlot(const void* privateData);
// Makes slot the edited one; a slot outside 0-9 or missing module data changes nothing.
void SetEditedFreeSizeSlot(void* privateData, int32_t slot);

// The custom-size dialog (1023): its list of the ten sizes, the fields of the edited size and the
// Default button. 1 when handled.
LRESULT FreeSizeDialogMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                              WPARAM wParam, LPARAM lParam, void* privateData);
// The custom-size input dialog (1024): its length and width fields and their spin bars. 1 when
// handled.
LRESULT FreeSizeInputMessage(PrinterContext* context, PageRecord* page, ControlRecord* control, UINT message,
                             WPARAM wParam, LPARAM lParam);

}  // namespace tavl
