// The functions both device-query libraries put into the driver's table, answering from the
// printer's device description.
#pragma once

#include "common/bidi/bidi_api_table.h"

namespace tavl::bidi_device {

// Fills the table's slots for a library of that generation (1 or 2); false when the second
// generation's table header is not {68, 0x300}.
bool FillBidiApiTable(BidiApiTable* table, int generation);

}  // namespace tavl::bidi_device
