// Value checks of a setting against its compiled item: list options, Boolean values, numeric range.
#include "common/rules/rules_value_check.h"

#include "common/rules/rules_items.h"
#include "common/rules/rules_option_state.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_item.h"

namespace tavl {
namespace {

using namespace image;

// A list value, mapped to its option value: the answer, or the mapped value to check further.
struct MappedValue {
    bool refused;
    LONG_PTR value;
};

MappedValue MapListValue(PrinterContext* context, const SettingItem* row, LONG_PTR value) {
    if (!row || !row->valueMap) return {false, value};
    const LONG_PTR mapped = MapToOptionValue(context, row, value);
    // A value the map leaves as it is must still be one the map knows.
    if (mapped == value && !HasOptionValue(context, row, value)) return {true, value};
    return {false, mapped};
}

int IsListValueAllowed(const SettingItem* row, ImageRecord item, ImageRecord values, LONG_PTR value,
                       PrinterContext* context) {
    const MappedValue mapped = MapListValue(context, row, value);
    if (mapped.refused) return 0;
    if (item && values) {
        return IsValueInOptionList(values, mapped.value) &&
                       !IsOptionDisabled(item, static_cast<uint16_t>(mapped.value), context)
                   ? 1
                   : 0;
    }
    // Without compiled options only a mapped, non-zero value passes.
    return row && row->valueMap && mapped.value != 0 ? 1 : 0;
}

}  // namespace

int IsValueInOptionList(ImageRecord firstOption, LONG_PTR value) {
    bool found = false;
    ForEachInList(ModelImageView(firstOption.Bytes()), firstOption, option::kNext, LinkForm::Plain,
                  [&](ImageRecord option) {
                      found = option.U16(option::kValueId) == static_cast<uint16_t>(value);
                      return !found;
                  });
    return found ? 1 : 0;
}

int IsBooleanValue(LONG_PTR value) { return value == 0 || value == 1 ? 1 : 0; }

int IsValueInRange(ImageRecord numericBlock, LONG_PTR value) {
    const auto minimum = static_cast<int32_t>(numericBlock.U32(numeric_block::kMinimum));
    const auto maximum = static_cast<int32_t>(numericBlock.U32(numeric_block::kMaximum));
    const auto number = static_cast<int32_t>(value);
    return minimum <= number && number <= maximum ? 1 : 0;
}

int IsItemValueAllowed(const SettingItem* row, uint16_t id, LONG_PTR value, PrinterContext* context) {
    const ImageRecord item = FindActiveImageItem(context, id);
    const ImageRecord values = GetImageItemValues(context, id);
    switch (GetImageItemType(context, id)) {
        case kind::kPickOne:
        case kind::kPickMany:
        case kind::kPickPage:
        case kind::kPickSlot: return IsListValueAllowed(row, item, values, value, context);
        case kind::kBoolean: return IsBooleanValue(value);
        case kind::kNumeric: return item && values ? IsValueInRange(values, value) : 0;
        default: return 1;
    }
}

}  // namespace tavl
