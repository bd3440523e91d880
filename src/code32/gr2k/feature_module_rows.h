// The feature modules of tavlgr.
#pragma once

#include "common/feature_modules/feature_module_table.h"

namespace tavl::gr {

// The six rows: presets, edit, colour adjustment, custom paper, options, utility.
const FeatureModuleRows& GetLibraryFeatureModules();

}  // namespace tavl::gr
