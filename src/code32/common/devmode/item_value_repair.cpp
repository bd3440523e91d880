// Checks of a setting's value with their repairs: CheckAndRepairItemValue, ValidateSettingValue and
// its resetting form, and the clamp of the scale during a cross-driver request.
#include "common/devmode/item_value_check.h"

#include "common/devmode/devmode_defaults.h"
#include "common/devmode/devmode_merge.h"
#include "common/context/printer_context.h"
#include "common/rules/rules_items.h"
#include "common/rules/rules_value_check.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_item.h"
#include "common/settings/setting_lookup.h"
#include "common/settings_files/preset_list.h"

namespace tavl {
namespace {

using namespace image;

// The compiled preset numbers 119-134 are presets 0-15 of the device mode, 118 is "none".
constexpr uint32_t kFirstCompiledPreset = 119;
constexpr uint32_t kLastCompiledPreset = 134;
constexpr uint32_t kCompiledNoPreset = 118;
// Compared with the raw type of the setting's image item; ValidateSettingValue reports a match as
// not compiled, like a missing item.
constexpr uint16_t kKindTypeUnknown = 0x2000;
constexpr uint16_t kListKindBits = 0x3;  // PickOne, PickMany, PickPage and PickSlot

// The setting's SettingItem when the model can name it (it has an option key); else null.
SettingItem* FindNamedSetting(PrinterContext* context, uint16_t id) {
    // The callers here test the result for null before they use it and answer
    // kSettingNotNamedByModel, so a row without an option key is left unchanged.
    SettingItem* row = FindSettingItem(context, id);
    return row && row->optionKey != 0 ? row : nullptr;
}

// A refused tdmPresetNo becomes "no preset" (0) only when it names neither a preset nor "none":
// a number above 127 whose low byte is not 255.
void RepairPresetNumber(PrinterContext* context, SettingItem* row, LONG_PTR value) {
    // From here on the number is 32-bit and unsigned, so a negative value becomes a very large one
    // and meets the upper test below.
    auto number = static_cast<uint32_t>(value);
    // 121 becomes preset 2 and 118 becomes the "none" number; both then pass the last test, and
    // nothing is written.
    if (number >= kFirstCompiledPreset && number <= kLastCompiledPreset) {
        number -= kFirstCompiledPreset;
    } else if (number == kCompiledNoPreset) {
        number = kNoPresetSelected;
    }
    // 300 is 0x12C with low byte 44, so the setting is reset to 0; 511 is 0x1FF with low byte 255,
    // so it stays.
    if (number > kLastPresetNumber && (number & 0xFF) != kNoPresetSelected) WriteItemOptionValue(context, row, 0);
}

bool IsCrossDriverRequestMerged(const PrinterContext* context) {
    return context->workArea && (context->workArea->mergeFlags & kMergeCrossDriverRequest);
}

}  // namespace

// The result is kSettingValueAccepted after a repair too, so a caller cannot tell from it that the
// stored value was replaced and has to read the setting again.
int CheckAndRepairItemValue(uint16_t id, LONG_PTR value, PrinterContext* context) {
    SettingItem* row = FindNamedSetting(context, id);
    if (!row) return kSettingNotNamedByModel;
    const ImageRecord item = FindActiveImageItem(context, id);
    if (!item) return kSettingNotCompiled;
    const int checked = ValidateItemValueEx(row, id, value, context, item);
    // A hidden value counts as accepted here and is not repaired.
    if (checked == kItemValueAllowed || checked == kItemValueHidden) return kSettingValueAccepted;
    // The preset number is tested first, so its own repair applies during a cross-driver merge as
    // well.
    if (id == kSettingPresetNo) {
        RepairPresetNumber(context, row, value);
    } else if (IsCrossDriverRequestMerged(context)) {
        ClampScaleOrResetItem(context, row, id, value);
    } else {
        ResetItemToDefault(context, row);
    }
    return kSettingValueAccepted;
}

// Only reports: unlike the two repairing forms it writes no setting, and a refusal is left to the
// caller.
int ValidateSettingValue(uint16_t id, LONG_PTR value, PrinterContext* context) {
    const SettingItem* row = FindNamedSetting(context, id);
    if (!row) return kSettingNotNamedByModel;
    if (!FindActiveImageItem(context, id) || GetImageItemRawType(context, id) == kKindTypeUnknown) {
        return kSettingNotCompiled;
    }
    return IsItemValueAllowed(row, id, value, context) ? kSettingValueAccepted : kSettingValueRefused;
}

int ValidateSettingValueOrReset(uint16_t id, LONG_PTR value, PrinterContext* context) {
    const int checked = ValidateSettingValue(id, value, context);
    if (checked != kSettingValueRefused) return checked;
    // The row cannot be null here, because a refusal is returned only after the same look-up has
    // found it.
    SettingItem* row = FindNamedSetting(context, id);
    // A list setting with a value map is never reset here: the answer depends on whether the map
    // holds the value.
    if (row->valueMap && (GetImageItemRawType(context, id) & kListKindBits)) {
        return HasOptionValue(context, row, value) ? kSettingValueAccepted : kSettingValueRefused;
    }
    if (id == kSettingPresetNo) {
        RepairPresetNumber(context, row, value);
    } else {
        ResetItemToDefault(context, row);
    }
    return kSettingValueAccepted;
}

void ClampScaleOrResetItem(PrinterContext* context, SettingItem* row, uint16_t id, LONG_PTR value) {
    const ImageRecord item = FindActiveImageItem(context, id);
    // Without an item the value block is an empty record, which fails the test below and leads to
    // the reset.
    const ImageRecord values = item ? item.Link(item::kValueBlock) : ImageRecord{};
    const bool isScale = id == kSettingScaleH || id == kSettingScaleV;
    if (isScale && values && (item.U16(item::kKind) & kind::kBlockMask) == kind::kNumeric) {
        // The limits are read as unsigned words and compared as signed numbers, so a negative
        // bound keeps its order.
        const auto minimum = static_cast<int32_t>(values.U32(numeric_block::kMinimum));
        const auto maximum = static_cast<int32_t>(values.U32(numeric_block::kMaximum));
        const auto number = static_cast<int32_t>(value);
        // With limits of 25 and 400, a request for 500 is stored as 400 and one for 10 as 25.
        if (number < minimum) return WriteItemOptionValue(context, row, minimum);
        if (number > maximum) return WriteItemOptionValue(context, row, maximum);
    }
    // Also reached by a scale that lies inside the limits but was refused for another reason.
    ResetItemToDefault(context, row);
}

}  // namespace tavl
