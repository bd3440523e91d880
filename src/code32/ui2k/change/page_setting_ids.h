// The settings the page layer reads or writes by their role, and the values of the preset number.
#pragma once

#include <cstdint>

#include "common/settings/setting_ids.h"

namespace tavl::page_settings {

// The three switches that drop the greyed markers.
constexpr uint16_t kMarkerSwitchA = kSettingCallSrc;
constexpr uint16_t kMarkerSwitchB = kSettingOsKind;
constexpr uint16_t kMarkerSwitchC = kSettingNoPermission;
// Keeps a preset selected whatever changes.
constexpr uint16_t kPresetKeep = kSettingPresentUiMode;

// Values of tdmPresetNo (kSettingPresetNo).
constexpr uint16_t kNoPreset = 118;
constexpr uint16_t kFirstPreset = 119;

}  // namespace tavl::page_settings
