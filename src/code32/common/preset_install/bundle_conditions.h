// Giving each listed preset and quality file of the model's default bundle its own [condition],
// [disable] and language sections from the bundle's shared source file.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// The same for the bundle at bundlePath (resolved against the driver directory when not
// drive-qualified). TRUE; a section that cannot be read whole (memory) is not copied.
BOOL DistributeConditionsFromBundle(const WCHAR* bundlePath, PrinterContext* context);
// The model's default bundle ("DefaultTst" of the model INI). TRUE.
BOOL DistributeBundleConditions(PrinterContext* context);

}  // namespace tavl
