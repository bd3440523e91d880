// The renderer's choice of the bidirectional state for a job.
#pragma once

namespace tavl {
struct PrinterContext;
}

namespace tavl::gr {

// Sets the device mode's BidiSucceeded state from the printer's query result: printer data
// "BidiFlag" for a remote printer or one without a cache section holding "BidiFlag", else whether
// the cached "BidiFlag" is non-zero.
void SetBidiSucceededFromCache(PrinterContext* context);

}  // namespace tavl::gr
