// Feature-module rows of a test put in place of the library's: a row that claims nothing, and the
// table installed and loaded into a context afresh.
#pragma once

#include "common/feature_modules/feature_module_dispatch.h"
#include "common/feature_modules/feature_module_table.h"

namespace tavl::test {

inline constexpr FeatureModule kNoFeatureModule{
    .privateDataSize = 0, .privateData = nullptr, .OnAction = nullptr, .OnPageMessage = nullptr, .OnNotification = nullptr};

// Installs the rows in place of the library's and gives the context their fresh module data.
inline void UseFeatureModules(PrinterContext* context, const FeatureModuleRows& rows) {
    InstallFeatureModuleTable(&rows);
    UnloadFeatureModules(context);
    LoadFeatureModules(context);
}

}  // namespace tavl::test
