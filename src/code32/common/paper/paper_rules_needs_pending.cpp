// Least working stand-ins for the other areas' operations that the paper rules call.
#include "common/paper/paper_rules_needs.h"

namespace tavl {

// No custom size is loaded.
void LoadFreeSize(PrinterContext*, int) {}

// No paper is listed, so no paper is fitted to the regional output paper.
BOOL IsListedPaperSize(PrinterContext*, LONG_PTR) { return FALSE; }

}  // namespace tavl
