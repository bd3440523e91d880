// The get of the switched status items: their values, and the switch at offset 28.
#include <cstddef>

#include "common/context/printer_context.h"
#include "common/settings/setting_access.h"
#include "common/settings/unit_conversions.h"
#include "exclude/api_devmode.h"
#include "exclude/api_support.h"
#include "exclude/status/status_family_handlers.h"
#include "exclude/status/status_setting_ids.h"
#include "exclude/status/status_values.h"
#include "tavl/tavldrv.h"

namespace tavl::exc {
namespace {

using namespace status_ids;

// Fills the caller's record with the current values of a switched status item, or reports the
// record's size when no record is given. GetSwitchedStatus reads the settings of the item,
// converts them where the record uses other units or numbering, and writes them at the value
// offsets. Simple items are served from a table of setting pairs, the others by their own case.
// Cases that break out of the selection share the final write of the switch, while those that
// return early do without it.
constexpr size_t kGetFirstAt = offsetof(TAVLDrvSwitchedRecord, first);
constexpr size_t kGetSecondAt = offsetof(TAVLDrvSwitchedRecord, second);
constexpr size_t kGetThirdAt = offsetof(TAVLDrvSwitchedRecord, third);
constexpr size_t kGetSwitchAt = offsetof(TAVLDrvSwitchedRecord, on);
constexpr int32_t kGetDeviceDpi = 1200;
constexpr uint32_t kGetTenthMm = 1;
constexpr uint32_t kGetApiWatermark = 256;
constexpr uint32_t kGetApiQualityCode = 160;

// The settings a plain switched item reports at offsets 4 and 8 (0: none).
struct SwitchedValues {
    // The row is matched by this id; the two members after it are setting numbers, not values.
    uint32_t id;
    uint16_t first;
    uint16_t second;
};
constexpr SwitchedValues kSwitchedValues[] = {
    {12, 124, 125}, {13, 122, 123}, {20, 121, 0}, {21, 120, 0}, {51, 511, 0}, {264, 200, 0},
};

// At 1200 device units to the inch, a stored 1200 is 254 tenths of a millimetre. The set converts
// the other way with the same resolution.
LONG_PTR DeviceToTenthMm(LONG_PTR value) {
    return DeviceToDisplayUnits(kGetTenthMm, static_cast<int32_t>(value), kGetDeviceDpi);
}

// Keeps the low 32 bits, so a negative value survives: -1 is stored as 0xFFFFFFFF and the set
// reads it back as -1.
void Put(uint8_t* record, size_t at, LONG_PTR value) { WriteRecordU32(record, at, static_cast<uint32_t>(value)); }

// The two margins of a setting pair in 0.1 mm while the margin switch is on, else 0.
void PutMargins(PrinterContext* context, uint8_t* record, uint16_t first, uint16_t second) {
    const bool on = GetItemValue(context, kMarginSwitch) != 0;
    Put(record, kGetSecondAt, on ? DeviceToTenthMm(GetItemValue(context, first)) : 0);
    Put(record, kGetThirdAt, on ? DeviceToTenthMm(GetItemValue(context, second)) : 0);
}

}  // namespace

int32_t GetSwitchedStatus(ApiSession* session, uint32_t id, uint8_t* record, uint32_t version) {
    const int32_t size = GetStatusRecordSize(id, version);
    // Tested before the null record, so even a question for the size fails when the version is not
    // allowed.
    if ((id == 14 || id == 19) && !IsStatusVersionAllowed(session, id, version)) {
        SetApiLastError(session, kApiErrorVersion);
        return -1;
    }
    // Without a record the call is a size query and reads no setting.
    if (!record) return size;
    PrinterContext* context = session->context;
    const auto read = [context](uint16_t setting) { return GetItemValue(context, setting); };
    const uint16_t switchSetting = FindStatusSwitch(id);
    switch (id) {
        case 11:
            // The refresh comes before the reads, so the two scales reported for type 2 are those
            // it leaves behind.
            if (read(kScaleType) == 2) RefreshPaperItems(context, 1);
            Put(record, kGetFirstAt, read(kScaleType));
            Put(record, kGetSecondAt, read(kScaleH));
            Put(record, kGetThirdAt, read(kScaleV));
            break;
        case 14:
            Put(record, kGetFirstAt, read(kNupType));
            // A version 1 request leaves the second field as the caller passed it.
            if (version >= 2) Put(record, kGetSecondAt, read(kNupLine));
            break;
        case 15:
            Put(record, kGetFirstAt, read(kDuplexType));
            PutMargins(context, record, kMarginOdd, kMarginEven);
            break;
        case 17: {
            const LONG_PTR stamp = read(kWatermarkId);
            // Records count watermarks from 1 and the setting from 0, so a stored 4 is reported as
            // 5. The API's own watermark, 256, has the same number on both sides.
            Put(record, kGetFirstAt, stamp == kGetApiWatermark ? kGetApiWatermark : stamp + 1);
            break;
        }
        case 18:
            Put(record, kGetFirstAt, read(kShiftDir));
            PutMargins(context, record, kShiftMarginX, kShiftMarginY);
            return size;
        case 19: {
            Put(record, kGetFirstAt, read(kSortType));
            if (version >= 2) {
                // Without the capability both fields are written as 0, whatever the settings hold.
                const bool sheets = IsStatusCapabilityAvailable(session, kCapsSeparationSheet);
                Put(record, kGetSecondAt, sheets ? read(kSeparationSheet) : 0);
                Put(record, kGetThirdAt, sheets ? read(kSeparationCycle) : 0);
            }
            break;
        }
        case 58:
            Put(record, kGetFirstAt, read(386));
            Put(record, kGetSecondAt, read(kManualTrayOrientation));
            return size;
        case 262: {
            Put(record, kGetFirstAt, read(kPrintMacro));
            Put(record, kGetSecondAt, read(kBalanceMacro));
            Put(record, kGetThirdAt, read(kUserPrintMacro));
            // With balance macros alone on offer, the switch is reported as 0 unless the user
            // macro code is 160. A stored code of 32 therefore gives 0 even while the use of the
            // user macro is on.
            const bool balanceOnly = !IsCapabilityHandlerAvailable(session, kCapsMacroPrint) &&
                                     IsCapabilityHandlerAvailable(session, kCapsMacroBalance) &&
                                     static_cast<uint32_t>(read(kUserPrintMacro)) != kGetApiQualityCode;
            Put(record, kGetSwitchAt, balanceOnly ? 0 : read(kUseUserMacro));
            return size;
        }
        default:
            // An id without a row here gets no values, but still its switch below if it has one.
            for (const SwitchedValues& row : kSwitchedValues) {
                if (row.id != id) continue;
                Put(record, kGetFirstAt, read(row.first));
                if (row.second) Put(record, kGetSecondAt, read(row.second));
            }
            break;
    }
    // A switch setting of 0 means that the item has none, and offset 28 is then left untouched.
    if (switchSetting) Put(record, kGetSwitchAt, read(switchSetting));
    return size;
}

}  // namespace tavl::exc
