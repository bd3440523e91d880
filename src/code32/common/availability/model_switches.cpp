// Collation, custom functions, the feature switches and tray values.
#include "common/availability/model_switches.h"

#include "common/capabilities/capability_values.h"
#include "common/base/owned_handles.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"

namespace tavl {
namespace {

// Entry n - 1 is switch n.
constexpr bool kModelFeatureSwitches[] = {true, false, false, false, false, false, false, false};

}  // namespace

bool IsModelFeatureOn(int n) {
    constexpr int count = static_cast<int>(sizeof(kModelFeatureSwitches) / sizeof(kModelFeatureSwitches[0]));
    return n >= 1 && n <= count && kModelFeatureSwitches[n - 1];
}

int GetCustomFunctionFlag(PrinterContext* context, uint16_t settingId) {
    if (settingId < kSettingCustomFunc0 || settingId > kSettingCustomFunc31) return 0;
    return static_cast<int>(GetItemValue(context, settingId));
}

bool IsCollateOffered(const uint32_t* values, uint32_t count) {
    if (count == 0 || !values) return false;
    return !(count == 1 && values[0] == 0);
}

bool IsCollateAvailable(PrinterContext* context) {
    uint32_t count = 0;
    if (GetCapabilityValues(context, kSettingSortType, 0, nullptr, &count) == kCapabilityNoMemory || count == 0)
        return false;
    MemoryBlock<uint32_t[]> values = AllocArrayBlock<uint32_t>(count);
    if (!values) return false;
    if (GetCapabilityValues(context, kSettingSortType, count, values.get(), &count) != kCapabilityValuesCopied)
        return false;
    return IsCollateOffered(values.get(), count);
}

void SetTrayPaperItem(uint32_t, uint16_t settingId, LONG_PTR value, PrinterContext* context) {
    SetItemValue(context, settingId, value);
}

}  // namespace tavl
