// Request codes of the cross-driver block and the setting values they stand for.
#include <cstdint>
#include <span>

#include "common/capabilities/capability_values.h"
#include "common/capabilities/device_limits.h"
#include "common/capabilities/resolution_pairs.h"
#include "common/cross_driver/cross_driver_items.h"
#include "common/cross_driver/cross_driver_request.h"
#include "common/model_tables/finisher_codes.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "platform/spooler/devmode.h"

namespace tavl {
namespace {

// The value of a code in a list of values for consecutive codes from firstCode; -1 past the list.
LONG_PTR ValueOfCode(uint8_t code, uint8_t firstCode, std::span<const int32_t> values) {
    if (code < firstCode || static_cast<size_t>(code - firstCode) >= values.size()) return kNoModelValue;
    return values[code - firstCode];
}

// A function switched off by code 1 and on by any higher code, whose kind is given by codes from 2.
struct SwitchedFunctionByte {
    uint8_t byte;
    uint16_t switchSetting;
    uint16_t kindSetting;
    std::span<const int32_t> kinds;  // codes 2, 3, ...
};

constexpr int32_t kDuplexKinds[] = {1, 2, 3};
constexpr int32_t kSortKinds[] = {1, 4, 6};
constexpr int32_t kPunchKinds[] = {1, 2, 3};
constexpr int32_t kStapleKinds[] = {34, 33, 50, 49, 50, 49, 65, 67, 66, 50, 49};

constexpr SwitchedFunctionByte kSwitchedFunctionBytes[] = {
    {2, 58, 94, kDuplexKinds},    // tdmFuncSelectDuplex, tdmDuplexType
    {3, 61, 119, kSortKinds},     // tdmFuncSelectSort, tdmSortType
    {4, 62, 120, kPunchKinds},    // tdmFuncSelectPunch, tdmPunchType
    {5, 63, 121, kStapleKinds},   // tdmFuncSelectStaple, tdmStapleType
};

// Tray codes 14 and 15 name the installed finisher's trays.
constexpr int32_t kFinisherSecondTray = -2;
constexpr int32_t kFinisherFirstTray = -3;

// A setting whose value one code names, codes from 1.
struct ValueByte {
    uint8_t byte;
    uint16_t setting;
    std::span<const int32_t> values;  // codes 1, 2, ...
};

constexpr int32_t kOutputTrays[] = {0, 2, 13, 4, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                                    kFinisherSecondTray, kFinisherFirstTray, 14, 1};
constexpr int32_t kResolutions[] = {400, 600, 1200};
constexpr int32_t kPrintAreas[] = {0, 1};
constexpr int32_t kOutputPapers[] = {8, 9, 11, 70, 12, 13, 88, 1, 5, 43, 6, 3, 267, 268, 66, -1, -1, 269};

constexpr ValueByte kTrayByte = {6, 53, kOutputTrays};  // tdmOutputTrayID
constexpr ValueByte kValueBytes[] = {
    {7, 38, kResolutions},    // tdmDstResolutionW
    {8, 173, kPrintAreas},    // tdmExtPrintArea
};
constexpr ValueByte kOutputPaperByte = {13, 46, kOutputPapers};  // tdmOutPaperSize

// Scale: 0x4001-0x4007 name preset ratios, any other non-zero value is the ratio itself.
constexpr uint8_t kScaleByte = 10;
constexpr uint16_t kFirstPresetScale = 0x4001;
constexpr int32_t kPresetScales[] = {67, 70, 75, 80, 88, 100, 115};

// N-up: code 2 follows the orientation; 3-7 name a kind and a type; 8 and above name no value.
constexpr uint8_t kNupByte = 12;
struct NupCode {
    int32_t kind;
    int32_t type;
};
constexpr int32_t kNupTypeFollowsOrientation = 0;
constexpr NupCode kNupCodes[] = {
    {1, kNupTypeFollowsOrientation},  // code 2: 1 portrait, 3 landscape
    {1, 2},
    {2, 33},
    {2, 34},
    {2, 37},
    {2, 38},
};

uint32_t ApplySwitchedFunction(PrinterContext* context, const SwitchedFunctionByte& row, uint8_t code) {
    if (code == 0) return 0;
    if (code == 1) return SetCrossDriverItem(context, row.switchSetting, 0);
    return SetCrossDriverItem(context, row.switchSetting, 1) |
           SetCrossDriverItem(context, row.kindSetting, ValueOfCode(code, 2, row.kinds));
}

LONG_PTR ResolveFinisherTray(PrinterContext* context, LONG_PTR value) {
    if (value != kFinisherSecondTray && value != kFinisherFirstTray) return value;
    const FinisherCodeRow* row = FindInstalledFinisherRow(context);
    if (!row) return 0;
    return value == kFinisherSecondTray ? row->codeB : row->codeA;
}

uint32_t ApplyValueByte(PrinterContext* context, const ValueByte& row, uint8_t code) {
    if (code == 0) return 0;
    return SetCrossDriverItem(context, row.setting, ResolveFinisherTray(context, ValueOfCode(code, 1, row.values)));
}

uint32_t ApplyScale(PrinterContext* context, uint16_t code) {
    if (code == 0) return 0;
    const size_t preset = static_cast<size_t>(code - kFirstPresetScale);
    const LONG_PTR ratio = code >= kFirstPresetScale && preset < std::size(kPresetScales) ? kPresetScales[preset] : code;
    return SetCrossDriverItem(context, kSettingFuncSelectScale, 1) | SetCrossDriverItem(context, kSettingScaleType, 1) |
           SetCrossDriverItem(context, kSettingScaleH, ratio);
}

uint32_t ApplyNup(PrinterContext* context, uint8_t code) {
    if (code == 0) return 0;
    if (code == 1) return SetCrossDriverItem(context, kSettingFuncSelectNup, 0);
    LONG_PTR kind = kNoModelValue;
    LONG_PTR type = kNoModelValue;
    if (static_cast<size_t>(code - 2) < std::size(kNupCodes)) {
        kind = kNupCodes[code - 2].kind;
        type = kNupCodes[code - 2].type;
        if (type == kNupTypeFollowsOrientation) {
            type = GetItemValue(context, kSettingOrientation) == DMORIENT_PORTRAIT ? 1 : 3;
        }
    }
    return SetCrossDriverItem(context, kSettingFuncSelectNup, 1) | SetCrossDriverItem(context, kSettingNupPostKind, kind) |
           SetCrossDriverItem(context, kSettingNupType, type);
}

}  // namespace

uint32_t DecodeCrossDriverRequest(PrinterContext* context, const uint8_t (&request)[kCrossDriverAreaSize]) {
    uint32_t mask = SetCrossDriverItem(context, kSettingJobStacker, 0);
    for (const SwitchedFunctionByte& row : kSwitchedFunctionBytes) {
        mask |= ApplySwitchedFunction(context, row, request[row.byte]);
        if (row.switchSetting == kSettingFuncSelectSort) {
            SetItemValue(context, kSettingCollate, GetItemValue(context, kSettingFuncSelectSort) != 0 ? 1 : 0);
        }
    }
    mask |= ApplyValueByte(context, kTrayByte, request[kTrayByte.byte]);
    for (const ValueByte& row : kValueBytes) mask |= ApplyValueByte(context, row, request[row.byte]);
    mask |= ApplyScale(context, static_cast<uint16_t>(request[kScaleByte] | request[kScaleByte + 1] << 8));
    mask |= ApplyNup(context, request[kNupByte]);
    mask |= ApplyValueByte(context, kOutputPaperByte, request[kOutputPaperByte.byte]);
    return mask;
}

}  // namespace tavl
