// Length conversions between dots at a resolution and the display units.
#include "common/settings/unit_conversions.h"

namespace tavl {
namespace {

constexpr uint32_t kDeviceDpi = 1200;  // the device unit is 1/1200 inch
constexpr uint32_t kTenthMmPerInch = 254;

// A display value in 1/1200 inch, and 1/1200 inch in the display unit (rounded down).
uint32_t DisplayToDots(uint32_t flags, uint32_t value) {
    return flags == kUnitTenthMm ? TenthMmToDots(value, kDeviceDpi) : HundredthInchToDots(value, kDeviceDpi);
}
uint32_t DotsToDisplay(uint32_t flags, uint32_t dots) {
    return flags == kUnitTenthMm ? DotsToTenthMm(dots, kDeviceDpi) : DotsToHundredthInch(dots, kDeviceDpi);
}
// DisplayToDots without wrapping, for the search of the covering display value: a value whose
// 32-bit product would wrap can never cover, and the search then ends at once instead of running
// through the wrapped range.
uint64_t DisplayToDotsWide(uint32_t flags, uint64_t value) {
    if (flags == kUnitTenthMm) return kDeviceDpi * (value / kTenthMmPerInch) + kDeviceDpi * (value % kTenthMmPerInch) / kTenthMmPerInch;
    return value * (kDeviceDpi / 100);
}

bool IsDisplayUnit(uint32_t flags) { return flags == kUnitTenthMm || flags == kUnitHundredthInch; }

}  // namespace

uint32_t DotsToTenthMm(uint32_t x, uint32_t dpi) {
    if (dpi == 0) return 0;
    return x / dpi * kTenthMmPerInch + x % dpi * kTenthMmPerInch / dpi;
}

uint32_t DotsToHundredthInch(uint32_t x, uint32_t dpi) {
    const uint32_t dotsPerUnit = dpi / 100;
    return dotsPerUnit == 0 ? 0 : x / dotsPerUnit;
}

uint32_t TenthMmToDots(uint32_t x, uint32_t dpi) {
    return dpi * (x / kTenthMmPerInch) + dpi * (x % kTenthMmPerInch) / kTenthMmPerInch;
}

uint32_t HundredthInchToDots(uint32_t x, uint32_t dpi) { return x * (dpi / 100); }

uint32_t RescaleValue(uint32_t x, uint32_t from, uint32_t to) {
    if (from == 0 || to == 0) return 0;
    return to * (x / from) + to * (x % from) / from;
}

int32_t ScalePercent(int32_t a, int32_t factor, int32_t b) {
    if (b == 0) return -1;
    return static_cast<int32_t>(int64_t{a} * factor / b);
}

int32_t DisplayToDeviceUnits(uint32_t flags, int32_t value, int32_t dpi) {
    if (!IsDisplayUnit(flags)) return 0;
    const uint32_t display = static_cast<uint32_t>(value);
    // Step down to an even device value that shows as no more than the display value, so that a
    // converted limit stays inside its range.
    uint32_t dots = DisplayToDots(flags, display);
    while (dots != 0 && (DotsToDisplay(flags, dots) > display || dots % 2 != 0)) --dots;
    return static_cast<int32_t>(RescaleValue(dots, kDeviceDpi, static_cast<uint32_t>(dpi)));
}

int32_t DeviceToDisplayUnits(uint32_t flags, int32_t value, int32_t dpi) {
    if (!IsDisplayUnit(flags)) return 0;
    const uint32_t dots = RescaleValue(static_cast<uint32_t>(value), static_cast<uint32_t>(dpi), kDeviceDpi);
    uint64_t display = DotsToDisplay(flags, dots);
    while (DisplayToDotsWide(flags, display) < dots) ++display;
    return static_cast<int32_t>(static_cast<uint32_t>(display));
}

}  // namespace tavl
