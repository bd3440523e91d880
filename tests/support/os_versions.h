// Windows versions for tests that set the machine's operating system.
#pragma once

#include "platform/machine/machine_control.h"

namespace tavl::test {

// The default machine's version block with another version number and suite mask.
inline machine::OsVersion WindowsVersion(DWORD major, DWORD minor, WORD suite = 0) {
    machine::OsVersion version;
    version.major = major;
    version.minor = minor;
    version.suiteMask = suite;
    return version;
}

}  // namespace tavl::test
