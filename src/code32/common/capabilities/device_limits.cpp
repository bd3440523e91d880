// Single-value device capabilities: orientation, custom-size extents, colour and duplex.
#include "common/capabilities/device_limits.h"

#include "common/model_tables/model_option_rules.h"
#include "common/context/printer_context.h"
#include "common/model_tables/model_record.h"
#include "common/settings/display_units.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"

namespace tavl {
namespace {

constexpr uint32_t kTenthMm = 1;
constexpr int32_t kDeviceDpi = 1200;

int32_t ToTenthMm(int32_t device) { return DeviceToDisplayUnits(kTenthMm, device, kDeviceDpi); }

// A range in 1/1200 inch as 0.1 mm, rounded inwards so that every value inside converts back into it.
struct TenthMmRange {
    int32_t low;
    int32_t high;
};
// Converts each limit, then converts it back to see whether rounding left the range. A limit of
// 1000 is about 211.7 tenths: as the low limit it becomes 212, because 211 converts back to about
// 997; as the high limit it becomes 211, because 212 converts back to about 1002.
TenthMmRange InwardRange(const int32_t limits[2]) {
    TenthMmRange range{ToTenthMm(limits[0]), ToTenthMm(limits[1])};
    if (DisplayToDeviceUnits(kTenthMm, range.low, kDeviceDpi) < limits[0]) ++range.low;
    if (limits[1] < DisplayToDeviceUnits(kTenthMm, range.high, kDeviceDpi)) --range.high;
    return range;
}

int32_t Clamp(int32_t value, TenthMmRange range) {
    if (value < range.low) return range.low;
    if (value > range.high) return range.high;
    return value;
}

LONG GetExtent(const PrinterContext* context, POINTS* extent, uint32_t code) {
    // Without a model record the result is 0, not -1, and extent is left unwritten.
    if (!context || !context->modelRecord) return 0;
    const ModelRecord& model = *context->modelRecord;
    // The code, not the calling function, picks the end: 4 takes the lower limit and anything else
    // the upper one.
    const size_t end = code == kExtentMinimum ? 0 : 1;
    const int32_t width = Clamp(ToTenthMm(model.customWidthLimits[end]), InwardRange(model.customWidthLimits));
    const int32_t length = Clamp(ToTenthMm(model.customLengthLimits[end]), InwardRange(model.customLengthLimits));
    if (extent) {
        extent->x = static_cast<SHORT>(width);
        extent->y = static_cast<SHORT>(length);
    }
    // Width goes in the low word and length in the high word, 16 bits each, so 2100 by 2970 gives
    // 2970 * 65536 + 2100.
    return MAKELONG(width, length);
}

}  // namespace

LONG GetDevCapsOrientation(const PrinterContext* context) {
    return context && context->modelRecord ? static_cast<LONG>(context->modelRecord->landscapeRotation) : 0;
}

LONG GetDevCapsMinExtent(const PrinterContext* context, POINTS* extent, uint32_t code) {
    return GetExtent(context, extent, code);
}

LONG GetDevCapsMaxExtent(const PrinterContext* context, POINTS* extent, uint32_t code) {
    return GetExtent(context, extent, code);
}

int IsColorDevice(const DriverDevMode* devmode) { return DmGetMachineTypeBits(devmode) & 1; }

// Any non-zero stored value counts as installed, and the result is exactly 0 or 1.
int HasDuplexUnit(PrinterContext* context) { return GetItemValue(context, kSettingSourceOptionTypeDuplex) != 0; }

}  // namespace tavl
