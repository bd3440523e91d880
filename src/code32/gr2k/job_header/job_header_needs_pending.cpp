// Stand-in for the job-code provider client until its area is built.
#include "gr2k/job_code/job_code_provider.h"

namespace tavl::gr {

// No provider: the job items stay as the application set them.
BOOL FetchJobCodeItems(PrinterContext*, HANDLE, DWORD, uint32_t) { return FALSE; }

}  // namespace tavl::gr
