// The application library's helpers for its versioned API.
#include "exclude/exc_model_hooks.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "common/context/printer_context.h"
#include "common/devmode/item_value_check.h"
#include "common/devmode/dm_state_flags.h"
#include "common/model_image/model_image.h"
#include "common/model_tables/model_record.h"
#include "common/rules/rules_items.h"
#include "common/rules/rules_option_state.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"
#include "common/system/system_tests.h"

namespace tavl::exc {
namespace {

constexpr size_t kBitSetBytes = 64;
constexpr uint32_t kOsClassWin95 = 0;
constexpr uint32_t kOsClassWin98 = 3;
constexpr DWORD kPlatformWin9x = 1;

using IdRange = std::pair<uint16_t, uint16_t>;

constexpr IdRange kCapabilityIds[] = {
    {2, 5},     {8, 21},    {24, 39},   {42, 44},   {47, 48},   {55, 55},   {61, 65},   {69, 69},
    {71, 74},   {85, 86},   {258, 265}, {268, 273}, {276, 279}, {281, 282},
};
constexpr IdRange kStatusIds[] = {
    {2, 3},     {5, 11},    {14, 19},   {22, 24},   {27, 28},   {35, 35},   {39, 43},   {45, 45},
    {47, 50},   {56, 56},   {258, 258}, {260, 263}, {265, 267}, {269, 269},
};

void Fill(uint8_t* bits, std::span<const IdRange> ranges) {
    std::memset(bits, 0, kBitSetBytes);
    for (const IdRange& range : ranges) {
        for (uint32_t id = range.first; id <= range.second; ++id) bits[(id - 1) >> 3] |= static_cast<uint8_t>(0x80 >> ((id - 1) & 7));
    }
}

bool IsNumericItem(ImageRecord item) {
    return item && (item.U16(image::item::kKind) & image::kind::kBlockMask) == image::kind::kNumeric;
}

// The numeric block's minimum and maximum of the setting's active item; false when none.
bool NumericLimits(PrinterContext* context, uint16_t setting, int32_t* minimum, int32_t* maximum) {
    const ImageRecord item = FindActiveImageItem(context, setting);
    if (!IsNumericItem(item)) return false;
    const ImageRecord block = item.Link(image::item::kValueBlock);
    *minimum = static_cast<int32_t>(block.U32(image::numeric_block::kMinimum));
    *maximum = static_cast<int32_t>(block.U32(image::numeric_block::kMaximum));
    return true;
}

// Reads the asked pairs of two settings; 0 when none is asked or an asked one cannot be read.
int PairLimits(PrinterContext* context, uint16_t first, int32_t* min1, int32_t* max1, uint16_t second, int32_t* min2,
               int32_t* max2) {
    const bool askFirst = min1 || max1;
    const bool askSecond = min2 || max2;
    if (!askFirst && !askSecond) return 0;
    int32_t low = 0, high = 0;
    if (askFirst) {
        if (!NumericLimits(context, first, &low, &high)) return 0;
        if (min1) *min1 = low;
        if (max1) *max1 = high;
    }
    if (askSecond) {
        if (!NumericLimits(context, second, &low, &high)) return 0;
        if (min2) *min2 = low;
        if (max2) *max2 = high;
    }
    return 1;
}

int ExclusiveRule(uint16_t optionKey, uint16_t option, PrinterContext* context, bool hidden) {
    const ImageRecord record = FindExclusiveRecord(context, optionKey);
    if (!record) return -1;
    return hidden ? EvaluateHiddenRule(record, option, context) : EvaluateDisabledRule(record, option, context);
}

}  // namespace

const uint8_t* GetModelApiSupportBits(int flag) {
    static uint8_t capabilities[kBitSetBytes];
    static uint8_t status[kBitSetBytes];
    if (flag == 0) {
        Fill(capabilities, kCapabilityIds);
        return capabilities;
    }
    Fill(status, kStatusIds);
    return status;
}

int QueryModelExtraProfiles(PrinterContext*, int, void*) { return 0; }

int IsAbsolutePath(const WCHAR* path) {
    if (!path || !path[0]) return 0;
    if (path[1] == u':' && path[2] == u'\\') return 1;
    return path[0] == u'\\' && path[1] == u'\\' ? 1 : 0;
}

bool IsWindows98OrMe() {
    if (!QueryOsVersion()) return false;
    const OSVERSIONINFOW version = GetOsVersionBlock();
    return version.dwPlatformId == kPlatformWin9x && version.dwMinorVersion > 0;
}

void SetDmOsClassWin95(PrinterContext* context) { SetOsKind(context, kOsClassWin95); }
void SetDmOsClassWin98(PrinterContext* context) { SetOsKind(context, kOsClassWin98); }

int IsExclusiveOptionDisabled(uint16_t optionKey, uint16_t option, PrinterContext* context) {
    return ExclusiveRule(optionKey, option, context, false);
}

int IsExclusiveOptionHidden(uint16_t optionKey, uint16_t option, PrinterContext* context) {
    return ExclusiveRule(optionKey, option, context, true);
}

int IsSettingValueAllowed(uint16_t setting, LONG_PTR value, PrinterContext* context) {
    const SettingItem* row = FindSettingItem(context, setting);
    if (!row || row->optionKey == 0) return kSettingNotNamedByModel;
    const ImageRecord item = FindActiveImageItem(context, setting);
    if (!item || (item.U16(image::item::kKind) & image::kind::kTypeUnknown)) {
        return kSettingNotCompiled;
    }
    const int checked = ValidateItemValueEx(row, setting, value, context, item);
    return checked == kItemValueAllowed || checked == kItemValueHidden ? 1 : 0;
}

int ValidateItemValue(const SettingItem* row, LONG_PTR value, LONG_PTR, PrinterContext* context) {
    if (!row) return kItemValueRefused;
    return ValidateItemValueEx(row, row->settingId, value, context, FindActiveImageItem(context, row->settingId));
}

int IsSettingOffered(PrinterContext* context, uint16_t setting) {
    const ImageRecord item = FindActiveImageItem(context, setting);
    return item && !(item.U16(image::item::kKind) & image::kind::kTypeUnknown) ? 1 : 0;
}

int32_t GetMaxCopies(PrinterContext* context) {
    int32_t minimum = 0, maximum = 0;
    if (NumericLimits(context, 12, &minimum, &maximum)) return maximum;
    return context && context->modelRecord ? static_cast<int16_t>(context->modelRecord->maximumCopies) : 0;
}

int GetScaleLimits(PrinterContext* context, int16_t minima[2], int16_t maxima[2]) {
    int32_t low[2] = {}, high[2] = {};
    if (!NumericLimits(context, 89, &low[0], &high[0]) || !NumericLimits(context, 90, &low[1], &high[1])) return 0;
    for (int i = 0; i < 2; ++i) {
        if (minima) minima[i] = static_cast<int16_t>(low[i]);
        if (maxima) maxima[i] = static_cast<int16_t>(high[i]);
    }
    return 1;
}

int GetMarginLimits(PrinterContext* context, int32_t* min98, int32_t* max98, int32_t* min99, int32_t* max99) {
    return PairLimits(context, 98, min98, max98, 99, min99, max99);
}

int GetShiftMarginLimits(PrinterContext* context, int32_t* min96, int32_t* max96, int32_t* min97, int32_t* max97) {
    return PairLimits(context, 96, min96, max96, 97, min97, max97);
}

const char* GetWatermarkString(int index) {
    static constexpr const char* kStrings[] = {"WMKORDER", "PAPER"};
    return index >= 0 && index < 2 ? kStrings[index] : nullptr;
}

}  // namespace tavl::exc
