// Least working stand-ins for operations of other areas that the job-control exchange calls.

#include "common/job_control/job_control_needs.h"

namespace tavl {

// No user-code settings can be loaded: the printer's user code is not copied to the store.
int LoadPrinterUserCode(PrinterContext*) { return 0; }

}  // namespace tavl
