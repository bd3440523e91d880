// The notifications that the libraries' utility modules answer for the common paper rules.
#pragma once

#include <cstdint>

namespace tavl {

struct PrinterContext;

// OnNotification of the user-interface library's utility module, for the codes built so far:
// 54 sets the size word (uint32_t) to 1, the small regional paper, when tdmPaperFitType (611) is 2
// or 4, else to 2. Returns 1 for a code it answered, else 0.
int UtilityNotification(PrinterContext* context, uint32_t code, void* parameter, void* privateData);
// The renderer's and application library's build: also 37 at the start of a print job, which
// applies the duplex scale area when the duplex auto-scale choice (setting 390) is offered (its
// compiled item exists and is neither disabled nor hidden) and on.
int RendererUtilityNotification(PrinterContext* context, uint32_t code, void* parameter, void* privateData);

}  // namespace tavl
