// The JobControlClient: one context's hold on the job-control library.
#pragma once

#include <cstdint>

#include "common/job_control/job_control_interface.h"
#include "platform/base/win_types.h"

namespace tavl {

// Kept in the context's work area. The whole record is zero-filled when the library is loaded into
// a record that holds no module.
struct JobControlClient {
    HMODULE module;                        // ZORJC32.DLL, null when not loaded
    uint32_t connection;                   // 0 = no connection open
    JcGetInterfaceEntry getInterface;
    JcDisposeInterfaceEntry disposeInterface;
    JobControlInterface* table;            // from JCGetInterface, null when none
    uint16_t version;                      // the interface version asked for last
};

}  // namespace tavl
