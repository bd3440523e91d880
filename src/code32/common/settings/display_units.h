// Conversions between device units (1/1200 inch) and the display units (0.1 mm or 0.01 inch).
#pragma once

#include <cstdint>

namespace tavl {

struct PrinterContext;

// A device value at dpi as a display value: flags 1 gives 0.1 mm, 2 gives 0.01 inch, rounded up to
// the smallest display value that covers it; any other flags give 0.
int32_t DeviceToDisplayUnits(uint32_t flags, int32_t value, int32_t dpi);
// A display value (flags as above) as a device value at dpi; any other flags give 0.
int32_t DisplayToDeviceUnits(uint32_t flags, int32_t value, int32_t dpi);
// value (or, for a setting id other than 0, that setting's option value) in the context's display
// unit; 0 for a negative value.
int32_t GetItemInDisplayUnits(PrinterContext* context, uint16_t id, int32_t value);

}  // namespace tavl
