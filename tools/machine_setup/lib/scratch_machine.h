// A throwaway machine with the sample printer for programs that measure or fuzz the driver: made
// once per process in the host's temporary folder and removed when the process exits.
#pragma once

#include <string_view>

namespace tavl::setup {

// Creates "<temporary folder>/<name>-<process id>", selects it for this process and installs the
// sample printer into it; the folder is removed at exit. False (nothing kept) on a failure.
bool UseScratchSampleMachine(std::string_view name);

}  // namespace tavl::setup
