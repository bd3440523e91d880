// Per-model hooks that the common code asks; every one declines in this system.
#include "common/feature_modules/model_feature_hooks.h"

namespace tavl {

int QueryModelFeature(PrinterContext*, uint16_t, void*) { return 0; }

int GetCustomPaperLimitOverride(PrinterContext*, const ControlRecord*, int32_t*, int32_t*) { return 0; }

}  // namespace tavl
