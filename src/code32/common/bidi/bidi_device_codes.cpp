// Device codes of the query replies turned into setting ids and values, and the choice of a
// preferred default tray.
#include <iterator>

#include "common/bidi/bidi_device_codes.h"

#include "common/feature_modules/device_code_tables.h"
#include "common/model_tables/device_code_maps.h"

namespace tavl {
namespace {

// The device tray codes in order of preference for a default tray.
constexpr uint32_t kDefaultTrayPriority[] = {3, 4, 5, 6, 7, 8, 9, 11, 2, 1, 10, 12, 51, 52, 53, 54, 60, 61, 101};

// These codes must be tested before the maps are searched, so that they give 0 without a lookup.
constexpr uint32_t kNoPaperCodes[] = {2048, 2049};
constexpr uint32_t kNoMediaCode = 2048;

// The position is the rank, lower being better: code 3 gives 0 and code 1 gives 9. An unlisted
// code gives 19, one past the last position.
size_t PriorityOf(uint32_t trayCode) {
    for (size_t i = 0; i < std::size(kDefaultTrayPriority); ++i) {
        if (kDefaultTrayPriority[i] == trayCode) return i;
    }
    return std::size(kDefaultTrayPriority);
}

const DeviceCodeRow* ModelOrGeneric(const DeviceCodeRow* model, const DeviceCodeRow* generic) {
    // Only a first row with both fields 0 counts as empty. The choice is for the whole map: a code
    // missing from a model map is not looked up in the generic one.
    const bool modelEmpty = model == nullptr || (model->value == 0 && model->deviceCode == 0);
    return modelEmpty ? generic : model;
}

}  // namespace

uint16_t FindDeviceCode(uint32_t deviceCode, const DeviceCodeRow* map) {
    const DeviceCodeRow* row = FindDeviceCodeRow(map, deviceCode);
    return row ? row->value : 0;
}

uint16_t FindDeviceCode(uint32_t deviceCode, const DeviceCodeMap* map) {
    // The row with setting 0 ends the walk, so each map passed here needs one.
    for (const DeviceCodeMap* row = map; row && row->setting != 0; ++row) {
        if (row->deviceCode == deviceCode) return row->setting;
    }
    return 0;
}

uint16_t PickPreferredTray(const uint32_t* candidates, size_t count) {
    uint32_t best = 0;
    size_t bestPosition = std::size(kDefaultTrayPriority);
    for (size_t i = 0; candidates && i < count; ++i) {
        if (candidates[i] == 0) continue;
        const size_t position = PriorityOf(candidates[i]);
        // The strict comparison keeps the earlier candidate on a tie and rejects unlisted codes,
        // whose position equals the starting value. Candidates 1, 60, 4 have positions 9, 16, 1,
        // so 4 is chosen.
        if (position < bestPosition) {
            best = candidates[i];
            bestPosition = position;
        }
    }
    return static_cast<uint16_t>(best);
}

TrayMaps GetTrayMaps() {
    // Each map is chosen independently, so a model can replace just one. The values are positional
    // and must follow the field order of TrayMaps.
    return TrayMaps{
        ModelOrGeneric(GetModelTrayFieldCodeTable(), GetTrayFieldCodeTable()),
        ModelOrGeneric(GetModelTrayOrientCodeTable(), GetTrayOrientCodeTable()),
        ModelOrGeneric(GetModelTrayPaperCodeTable(), GetTrayPaperCodeTable()),
        ModelOrGeneric(GetModelTrayMediaCodeTable(), GetTrayMediaCodeTable()),
        ModelOrGeneric(GetModelTrayLockCodeTable(), GetTrayLockCodeTable()),
        ModelOrGeneric(GetModelTraySourceCodeTable(), GetTraySourceCodeTable()),
    };
}

uint16_t FindPaperValue(uint32_t deviceCode, bool* fromFirstMap) {
    *fromFirstMap = true;
    for (uint32_t none : kNoPaperCodes) {
        if (deviceCode == none) return 0;
    }
    if (const uint16_t value = FindDeviceCode(deviceCode, GetPaperSizeCodeTable())) return value;
    *fromFirstMap = false;
    // The flag is already false here, so a result of 0 with a false flag means that neither map
    // had a value for the code.
    return FindDeviceCode(deviceCode, GetAltPaperSizeCodeTable());
}

uint16_t FindMediaValue(uint32_t deviceCode) {
    return deviceCode == kNoMediaCode ? 0 : FindDeviceCode(deviceCode, GetMediaCodeTable());
}

}  // namespace tavl
