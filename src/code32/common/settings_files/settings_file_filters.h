// Which settings a settings file may carry: the item filters and the item classes.
#pragma once

#include <cstdint>

namespace tavl {

struct PrinterContext;
struct SettingItem;

// Classes of a setting in its state word.
enum : uint16_t {
    kStatePresetClass = 0x0C,
    kStateQualityClass = 0x30,
    kStateStampClass = 0xC0,
};

bool IsPresetClassItem(const SettingItem* item);
bool IsQualityClassItem(const SettingItem* item);
bool IsStampClassItem(const SettingItem* item);

// Each answers TRUE when the item may be transferred; all refuse a null item and id 0.
// Not one of the device-mode header settings 1-5.
bool IsBundleItem(const SettingItem* item);
// Not 1-5 and outside the computed, version and printer-level ranges.
bool IsPlainLoadItem(const SettingItem* item);
// Not the authentication password, network key and their check copies (1028-1031), nor the job,
// stored and save-print passwords: no settings file ever carries a secret.
bool IsNonCredentialItem(const SettingItem* item);
// Not the job-end notification support settings 562 and 563.
bool IsNonNotificationSupportItem(const SettingItem* item);
// Not the job-end notification settings 530, 531, 562 and 563.
bool IsNonNotificationItem(const SettingItem* item);

// The watermark tile settings wdmWmLinePitch ... wdmWmSecretPattern, written only with stamps.
constexpr bool IsWatermarkTileSetting(uint16_t id) { return id >= 937 && id <= 947; }
// The computed settings the settings-file walk never visits.
constexpr bool IsSkippedByFileWalk(uint16_t id) { return id >= 613 && id <= 830; }

// Whether the settings-file walk under mask passes over the item (the mask's own class rules, the
// item filters and the feature modules' answer).
bool IsPassedOverByFileWalk(const SettingItem* item, uint32_t mask, PrinterContext* context);

}  // namespace tavl
