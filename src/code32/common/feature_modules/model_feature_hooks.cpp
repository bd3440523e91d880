// The per-model feature query that the common code asks; it declines every code in this system.
// It is a file of its own (outside the unity batches) so that a test program can link its own
// answer in its place.
#include "common/feature_modules/model_feature_hooks.h"

namespace tavl {

int QueryModelFeature(PrinterContext*, uint16_t, void*) { return 0; }

}  // namespace tavl
