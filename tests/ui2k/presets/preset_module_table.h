// The feature-module table of the preset tests: the preset module alone, keeping no private data.
#pragma once

#include "common/feature_modules/feature_module_table.h"
#include "ui2k/feature_module_fixture.h"
#include "ui2k/presets/preset_module.h"

namespace tavl::test {

inline constexpr FeatureModule kPresetModules[] = {
    {.privateDataSize = 0, .privateData = nullptr, .OnAction = nullptr, .OnPageMessage = PresetPageMessage, .OnNotification = PresetNotification},
    kNoFeatureModule,
    kNoFeatureModule,
    kNoFeatureModule,
    kNoFeatureModule,
    kNoFeatureModule,
};
inline constexpr FeatureModuleRows kPresetModuleTable{kPresetModules, kFeatureModuleCount};

}  // namespace tavl::test
