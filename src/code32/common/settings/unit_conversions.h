// Length conversions between dots at a resolution and the display units (0.1 mm, 0.01 inch).
#pragma once

#include <cstdint>

// All conversions work in unsigned 32-bit arithmetic and divide in two steps (whole units, then
// the remainder), so that no intermediate product overflows for lengths a page can have.

namespace tavl {

// Conversion flags of the display-unit operations.
enum : uint32_t {
    kUnitTenthMm = 1,
    kUnitHundredthInch = 2,
};

// x dots at dpi in 0.1 mm, rounded down; 0 when dpi is 0.
uint32_t DotsToTenthMm(uint32_t x, uint32_t dpi);
// x dots at dpi in 0.01 inch, rounded down; 0 when dpi is below 100 (dpi is a multiple of 100).
uint32_t DotsToHundredthInch(uint32_t x, uint32_t dpi);
// x tenths of a millimetre in dots at dpi, rounded down.
uint32_t TenthMmToDots(uint32_t x, uint32_t dpi);
// x hundredths of an inch in dots at dpi.
uint32_t HundredthInchToDots(uint32_t x, uint32_t dpi);
// x at resolution from as a value at resolution to, rounded down; 0 when from or to is 0.
uint32_t RescaleValue(uint32_t x, uint32_t from, uint32_t to);
// a * factor / b (signed, truncated toward zero); -1 when b is 0.
int32_t ScalePercent(int32_t a, int32_t factor, int32_t b);

// A display value (flags kUnitTenthMm or kUnitHundredthInch) as a device value at dpi: the largest
// even number of 1/1200 inch that does not show as more than the display value, rescaled to dpi.
// Any other flags give 0.
int32_t DisplayToDeviceUnits(uint32_t flags, int32_t value, int32_t dpi);
// A device value at dpi as a display value: the smallest display value whose 1/1200 inch covers
// the device value. Any other flags give 0.
int32_t DeviceToDisplayUnits(uint32_t flags, int32_t value, int32_t dpi);

}  // namespace tavl
