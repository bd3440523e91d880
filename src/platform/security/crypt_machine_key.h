// The machine's data-protection key, kept under the machine root.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/base/win_types.h"

namespace tavl::platform {

constexpr size_t kMachineKeyBytes = 32;
using MachineKey = std::array<uint8_t, kMachineKeyBytes>;

// The host path of the key: keys/machine.key under the machine root.
std::string MachineKeyPath();

// Reads the machine key, creating it on first use: 32 random bytes in a file of mode 0600 owned by
// the process's host user, in a folder of mode 0700. Two processes creating it at once agree on
// one key (the file appears whole, in one link step). A key file that is not a regular file of 32
// bytes, or that others may read or write, is refused. ERROR_SUCCESS, or the error.
DWORD LoadMachineKey(MachineKey& key);

}  // namespace tavl::platform
