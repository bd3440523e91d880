// The per-model override of a custom-paper control's limits; no model of this system overrides them.
#include "common/feature_modules/model_feature_hooks.h"

namespace tavl {

int GetCustomPaperLimitOverride(PrinterContext*, const ControlRecord*, int32_t*, int32_t*) { return 0; }

}  // namespace tavl
