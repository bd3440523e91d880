// Which settings a settings file may carry: the item filters and the walk's pass-over rules.

#include "common/settings_files/settings_file_filters.h"

#include "common/context/printer_context.h"
#include "common/context/printer_context_steps.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_item.h"
#include "common/settings_files/settings_file_mask.h"
#include "common/settings_store/setting_filters.h"
#include "common/settings_store/setting_store_item.h"

namespace tavl {
namespace {

// Decides, setting by setting, what a settings-file transfer leaves out. The class tests look at
// bits of the item's state word and the other filters compare its id with inclusive ranges;
// IsPassedOverByFileWalk combines them according to the transfer's mask and also asks the feature
// modules. The filters answer true for an item to keep, while the combined rule answers true for
// one to skip, which is why it negates them.
constexpr SettingIdRange kHeaderSettings = {1, 5};
constexpr SettingIdRange kNonPlainLoadRanges[] = {
    {1, 5},
    {613, 830},
    {1084, 1327},
    {10001, 10385},
};
constexpr SettingIdRange kCredentialSettings = {1028, 1031};
constexpr SettingIdRange kNotificationSupportSettings = {562, 563};
constexpr SettingIdRange kNotificationSettings = {530, 531};

constexpr bool InRange(uint16_t id, SettingIdRange range) { return id >= range.first && id <= range.last; }

bool IsRealItem(const SettingItem* item) { return item != nullptr && item->settingId != 0; }

}  // namespace

// One bit of the class's pair is enough: with the mask 0x0C, a state of 0x04 or of 0x08 both
// count.
bool IsPresetClassItem(const SettingItem* item) { return item && (item->state & kStatePresetClass) != 0; }
bool IsQualityClassItem(const SettingItem* item) { return item && (item->state & kStateQualityClass) != 0; }
bool IsStampClassItem(const SettingItem* item) { return item && (item->state & kStateStampClass) != 0; }

bool IsBundleItem(const SettingItem* item) {
    return IsRealItem(item) && !InRange(item->settingId, kHeaderSettings);
}

// For example, id 900 lies in none of the ranges and passes, while 700 falls into 613-830 and is
// refused.
bool IsPlainLoadItem(const SettingItem* item) {
    if (!IsRealItem(item)) return false;
    for (const SettingIdRange& range : kNonPlainLoadRanges) {
        if (InRange(item->settingId, range)) return false;
    }
    return true;
}

bool IsNonCredentialItem(const SettingItem* item) {
    return IsRealItem(item) && !InRange(item->settingId, kCredentialSettings) && !IsSecretSetting(item->settingId);
}

bool IsNonNotificationSupportItem(const SettingItem* item) {
    return IsRealItem(item) && !InRange(item->settingId, kNotificationSupportSettings);
}

// Builds on the support filter, so 562 is already refused there and 530 by the range added here.
bool IsNonNotificationItem(const SettingItem* item) {
    return IsNonNotificationSupportItem(item) && !InRange(item->settingId, kNotificationSettings);
}

bool IsPassedOverByFileWalk(const SettingItem* item, uint32_t mask, PrinterContext* context) {
    const bool writing = (mask & kPartWrite) != 0;
    if (mask & kPartPreset) {
        // A preset read is limited to preset-class items. A preset write is limited only with the
        // driver-section or language-bound flag; otherwise items of other classes go into the file
        // as well.
        const bool narrowed = !writing || (mask & (kPartDriverSection | kPartLanguageBound)) != 0;
        if (narrowed && !IsPresetClassItem(item)) return true;
    }
    if ((mask & kPartQuality) && !IsQualityClassItem(item)) return true;
    if ((mask & kPartStamp) && !IsStampClassItem(item)) return true;
    if ((mask & kPartBundle) && !IsBundleItem(item)) return true;
    // From here on the item's fields are read directly, so the caller has to pass a non-null item.
    if (writing && !(mask & kPartStamp) && IsWatermarkTileSetting(item->settingId)) return true;

    // The answer starts at 0 and only 1 skips the item, so a module that leaves it alone changes
    // nothing. The filters below still run afterwards: a module can keep an item out but cannot
    // force one in.
    SettingsFileItemNotification notification{const_cast<SettingItem*>(item), 0};
    NotifyFeatureModules(context, kNotifySettingsFileItem, &notification);
    if (notification.answer == 1) return true;

    if ((mask & kPartExtendedOnly) && GetTypeWordSection(item->typeWord) != kSectionExtendedItems) return true;
    if ((mask & kPartPrinterLevel) && !IsPrinterLevelItem(item)) return true;
    // This compares the whole mask instead of testing a bit: the plain-load rule holds for a bare
    // read, and one more flag in the mask switches it off.
    if (mask == kPartRead && !(IsPlainLoadItem(item) && IsNonNotificationSupportItem(item))) return true;
    if ((mask & kPartTsdSection) && !IsPresetClassItem(item)) return true;
    // Does not depend on the mask, so it holds for reads and writes alike; it also drops items
    // with id 0.
    if (!IsNonCredentialItem(item)) return true;
    if ((mask & kPartBundle) && !IsNonNotificationItem(item)) return true;
    return item->fieldName == nullptr || item->fieldName[0] == 0;
}

}  // namespace tavl
