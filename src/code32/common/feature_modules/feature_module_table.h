// The feature-module rows of the driver library the code runs in.
#pragma once

#include <cstdint>

#include "common/feature_modules/feature_module.h"

namespace tavl {

// A library's static rows.
struct FeatureModuleRows {
    const FeatureModule* rows;
    int32_t count;
};

// Makes table the rows GetFeatureModuleTable hands out. Each driver library installs its own rows
// when it is loaded (the common code is compiled into every library, each with its own copy of
// this state); a program without a library has none, so its contexts get no modules. Null: none.
void InstallFeatureModuleTable(const FeatureModuleRows* table);
// The installed rows; count receives their number (0 and null when none are installed).
const FeatureModule* GetFeatureModuleTable(int32_t* count);

}  // namespace tavl
