// The feature-module rows of the driver library the code runs in.
#include "common/feature_modules/feature_module_table.h"

#include <atomic>

namespace tavl {
namespace {

std::atomic<const FeatureModuleRows*> installedTable{nullptr};

}  // namespace

void InstallFeatureModuleTable(const FeatureModuleRows* table) { installedTable.store(table); }

const FeatureModule* GetFeatureModuleTable(int32_t* count) {
    const FeatureModuleRows* table = installedTable.load();
    if (count) *count = table && table->rows ? table->count : 0;
    return table ? table->rows : nullptr;
}

}  // namespace tavl
