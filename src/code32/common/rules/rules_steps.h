// Operations of other areas that the rules runtime calls: computed settings (computed_settings.h),
// paper sync and feature modules.
#pragma once

#include <cstdint>

#include "common/computed/computed_settings.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/paper/paper_size_sync.h"
#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// The computed settings (ComputeVirtualItem, ComputeModelVirtualItem), the paper-size sync
// (SyncPaperSizeItems) and the feature modules' actions (RunFeatureModuleAction) come with the
// headers above.

}  // namespace tavl
