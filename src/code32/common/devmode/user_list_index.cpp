// The active entries of the stamp and quality lists.
#include "common/devmode/user_list_index.h"

#include <cstdint>

#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"

namespace tavl {
namespace {

// The option values of tdmUserPrintMacro for the user's qualities start here.
constexpr LONG_PTR kFirstUserQualityOption = 135;

}  // namespace

int GetActiveStampIndex(PrinterContext* context) {
    if (GetItemValue(context, kSettingWatermarkOn) == 0) return -1;
    return static_cast<int>(GetItemValue(context, kSettingWatermarkId));
}

int GetActiveQualityIndex(PrinterContext* context) {
    if (GetItemValue(context, kSettingUseUserMacro) != 1) return -1;
    return static_cast<int>(GetItemOptionValue(context, kSettingUserPrintMacro) - kFirstUserQualityOption);
}

}  // namespace tavl
