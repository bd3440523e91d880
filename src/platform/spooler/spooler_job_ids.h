// The spooler's job ids: one count for the whole machine, so that the jobs of every process differ.
#pragma once

#include "platform/base/win_types.h"

namespace tavl::platform::spooler {

// The machine's next job id (1 and up, never 0), taken under the machine's job-id lock so that no
// two processes printing on the machine get the same one; 0 when the count cannot be kept (no
// machine root, or the lock file cannot be opened, read or written).
DWORD NextMachineJobId();

}  // namespace tavl::platform::spooler
