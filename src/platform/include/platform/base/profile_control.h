// Test and benchmark controls of the INI profile calls: how many writes this process asked for.
// The system's own code never calls these.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl::machine {

struct ProfileWriteCounts {
    uint64_t calls = 0;    // WritePrivateProfileStringW and WritePrivateProfileSectionW calls that name a section
    uint64_t updates = 0;  // those of them that went on to update the file under its lock (a value the file
                           // already holds is not written)
};

// The counts since the process started or since the last ResetProfileWriteCounts.
WINAPI_EXPORT ProfileWriteCounts CountedProfileWrites();
WINAPI_EXPORT void ResetProfileWriteCounts();

}  // namespace tavl::machine
