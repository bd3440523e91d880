// The renderer's build of the device-mode merge.
#pragma once

#include <cstdint>

namespace tavl {
struct DriverDevMode;
struct PrinterContext;
}  // namespace tavl

namespace tavl::gr {

// MergeInputDevMode without the cross-driver request, the JobStacker state flag, the user-code
// provider and the job-control import; 1 done, 0 when the work copy cannot be allocated.
int RendererMergeInputDevMode(PrinterContext* context, const DriverDevMode* input, uint32_t flags);

}  // namespace tavl::gr
