// The job-control library's credential interface (number 385 of JCGetInterface).
#pragma once

#include "common/job_control/job_control_interface.h"

namespace zorjc32 {

// The one credential table the library hands out.
tavl::JcCredentialInterface* CredentialTable();

}  // namespace zorjc32
