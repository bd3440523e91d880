// The values a list setting of the compiled model offers now.
#pragma once

#include <cstdint>

namespace tavl {

struct PrinterContext;

// The stored values of the options of the setting's active compiled item that no rule disables, in
// list order, into buffer when one is given (it must hold as many as a call without buffer counts).
// The count, or -1 when there are none, the setting or its PickOne item with options is missing, or
// an option has no option value entry of the setting.
int GetAvailableItemValues(PrinterContext* context, uint16_t* buffer, uint16_t settingId);
// The same for tdmOutputTrayID (53).
int GetAvailableOutputTrays(PrinterContext* context, uint16_t* buffer);

}  // namespace tavl
