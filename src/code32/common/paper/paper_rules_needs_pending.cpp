// Least working stand-ins for the other areas' operations that the paper rules call.
#include "common/paper/paper_rules_needs.h"

namespace tavl {

// The paper geometry settings are left as they are.
void ComputeSourcePaperGeometryOriented(LONG_PTR, uint16_t, PrinterContext*, DriverDevMode*) {}
void ComputeOutputPaperGeometryOriented(LONG_PTR, uint16_t, PrinterContext*, DriverDevMode*) {}

// No custom size is loaded.
void LoadFreeSize(PrinterContext*, int) {}

}  // namespace tavl
