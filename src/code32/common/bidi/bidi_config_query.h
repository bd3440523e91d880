// The parts of one device query: the full configuration, the information, the page counter and the
// gamma values, each writing the device's answers into the context's settings.
#pragma once

#include "common/bidi/bidi_fetch.h"

namespace tavl {

struct PrinterContext;

// Trays, options, memory and firmware version, then the category items and a save of the printer
// settings. 1, or 0 with the device section (and the function flags) as they were before.
int RunFullConfigQuery(PrinterContext* context, const BidiChannel& channel);
// The firmware version, then the emulation version; 0 when a reply could not be taken.
int RunInformationQuery(PrinterContext* context, const BidiChannel& channel);
// Counter values and gamma values by their codes; 0 (nothing written) when a reply could not be taken.
int RunPageCounterQuery(PrinterContext* context, const BidiChannel& channel);
int RunGammaQuery(PrinterContext* context, const BidiChannel& channel);

}  // namespace tavl
