// ValidateItemValueEx: a stored value against the setting's compiled item and its rules, with the
// N-up, gated-option and colour-matching special cases.
#include "common/devmode/item_value_check.h"

#include "common/devmode/nup_page_class.h"
#include "common/library_variant/library_variant.h"
#include "common/rules/rules_items.h"
#include "common/rules/rules_option_state.h"
#include "common/rules/rules_value_check.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_item.h"
#include "platform/spooler/devmode.h"

namespace tavl {
namespace {

using namespace image;

// Values that only a job carries, which the libraries without a user interface accept whatever the
// model's lists say: the print macro of a quality that applies to one job and the colour mode
// the application leaves to the printer.
struct JobOnlyValue {
    uint16_t id;
    LONG_PTR value;
};
constexpr JobOnlyValue kJobOnlyValues[] = {
    {kSettingUserPrintMacro, 160},
    {kSettingColorMode, 255},
};

bool IsJobOnlyValue(uint16_t id, LONG_PTR value) {
    for (const JobOnlyValue& entry : kJobOnlyValues) {
        if (entry.id == id && entry.value == value) return true;
    }
    return false;
}

// Settings whose options only count as disabled while their function is switched on.
struct GatedSetting {
    uint16_t id;
    uint16_t gate;
};
constexpr GatedSetting kGatedSettings[] = {
    {94, 58},    // tdmDuplexType by tdmFuncSelectDuplex
    {120, 62},   // tdmPunchType by tdmFuncSelectPunch
    {121, 63},   // tdmStapleType by tdmFuncSelectStaple
    {511, 78},   // tdmFoldType by tdmFuncSelectFold
    {522, 516},  // tdmCopyProtectTileMask by tdmCopyProtectFuncSelectMaskPattern
};

// Colour-matching settings whose stored values 200-215 name the user's own profiles.
constexpr uint16_t kColorMatchingSettings[] = {133, 877, 878, 879};
constexpr LONG_PTR kFirstUserProfileValue = 200;
constexpr LONG_PTR kLastUserProfileValue = 215;

// N-up layouts for one page per sheet, by orientation.
constexpr LONG_PTR kPortraitSinglePage = 1;
constexpr LONG_PTR kLandscapeSinglePage = 3;
constexpr int kSinglePageClass = 1;

bool IsListKind(uint16_t itemKind) {
    return itemKind == kind::kPickOne || itemKind == kind::kPickMany || itemKind == kind::kPickPage ||
           itemKind == kind::kPickSlot;
}

// Whether a function switch is on and shown: its item exists, neither its disabling nor its hiding
// condition holds, and its setting is non-zero.
bool IsGateOn(PrinterContext* context, uint16_t gate) {
    const ImageRecord item = FindActiveImageItem(context, gate);
    return item && !IsOptionDisabled(item, 0, context) && !IsOptionHidden(item, 0, context) &&
           GetItemValue(context, gate) != 0;
}

const GatedSetting* FindGatedSetting(uint16_t id) {
    for (const GatedSetting& row : kGatedSettings) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

bool IsUserProfileValue(uint16_t id, LONG_PTR value) {
    if (value < kFirstUserProfileValue || value > kLastUserProfileValue) return false;
    for (uint16_t matching : kColorMatchingSettings) {
        if (matching == id) return true;
    }
    return false;
}

LONG_PTR SinglePageLayout(PrinterContext* context) {
    return GetItemValue(context, kSettingOrientation) == DMORIENT_PORTRAIT ? kPortraitSinglePage
                                                                             : kLandscapeSinglePage;
}

// While N-up is on, tdmNUPPOSTKind follows the page class of the layout; a one-page layout that a
// rule disables becomes the one-page layout of the orientation.
void AlignNupSettings(PrinterContext* context, ImageRecord item, LONG_PTR layout, uint16_t option) {
    if (!IsGateOn(context, kSettingFuncSelectNup)) return;
    const LONG_PTR pageKind = GetItemValue(context, kSettingNupPostKind);
    const int pageClass = GetNupPageClass(layout);
    switch (pageKind) {
        case 1:
            if (pageClass != kSinglePageClass) {
                SetItemValue(context, kSettingNupPostKind, pageClass);
            } else if (IsOptionDisabled(item, option, context)) {
                SetItemValue(context, kSettingNupType, SinglePageLayout(context));
            }
            break;
        case 2:
        case 3:
        case 4:
        case 9:
            if (pageClass == pageKind) break;
            SetItemValue(context, kSettingNupPostKind, pageClass);
            if (pageClass == kSinglePageClass) SetItemValue(context, kSettingNupType, SinglePageLayout(context));
            break;
        default: break;
    }
}

}  // namespace

int ValidateItemValueEx(const SettingItem* row, uint16_t id, LONG_PTR value, PrinterContext* context,
                        ImageRecord item) {
    if (GetLibraryVariant().acceptsJobOnlyValues && IsJobOnlyValue(id, value)) return kItemValueAllowed;
    const uint16_t itemKind = item ? static_cast<uint16_t>(item.U16(item::kKind) & kind::kBlockMask) : 0;
    const ImageRecord values = item ? item.Link(item::kValueBlock) : ImageRecord{};
    if (itemKind == kind::kBoolean) return IsBooleanValue(value);
    if (itemKind == kind::kNumeric) return values ? IsValueInRange(values, value) : kItemValueRefused;
    if (!IsListKind(itemKind)) return kItemValueAllowed;

    // The user's own profiles are not options of the model and no value map lists them.
    if (IsUserProfileValue(id, value)) return kItemValueAllowed;

    LONG_PTR option = value;
    LONG_PTR mapped = 0;
    if (row && row->valueMap) {
        mapped = MapToOptionValue(context, row, value);
        if (mapped == value && !HasOptionValue(context, row, value)) return kItemValueRefused;
        option = mapped;
    }
    // A list item without options: only a value its map knows (a non-zero option value) passes.
    if (!values) return mapped != 0 ? kItemValueAllowed : kItemValueRefused;
    if (!IsValueInOptionList(values, option)) return kItemValueRefused;

    const auto optionId = static_cast<uint16_t>(option);
    if (id == kSettingNupType) {
        AlignNupSettings(context, item, value, optionId);
        return kItemValueAllowed;
    }
    if (const GatedSetting* gated = FindGatedSetting(id)) {
        return IsGateOn(context, gated->gate) && IsOptionDisabled(item, optionId, context) ? kItemValueDisabled
                                                                                          : kItemValueAllowed;
    }
    if (IsOptionDisabled(item, optionId, context)) return kItemValueDisabled;
    if (IsOptionHidden(item, optionId, context)) return kItemValueHidden;
    return kItemValueAllowed;
}

}  // namespace tavl
