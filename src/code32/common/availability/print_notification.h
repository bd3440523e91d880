// The device's print-notification capabilities as the printer vendor's "TMPNInf.dll" reports them.
#pragma once

#include <cstdint>

namespace tavl {

struct PrinterContext;

// Mode bit: ask only for the capabilities, leave the current choices (530, 531) alone.
constexpr uint32_t kPrintNotificationCapabilitiesOnly = 0x1;

// Loads "TMPNInf.dll" from the system folder and sets tdmSupportFunc2SelectJobComplete (562) and
// tdmSupportFunc2SelectJobErr (563) from its capability bits (0 when the library, an entry or the
// call fails); unless the mode asks for capabilities only, sets tdmFunc2SelectJobComplete (530)
// and tdmFunc2SelectJobErr (531) from its current choices when it reports them.
void QueryPrintNotification(PrinterContext* context, uint32_t mode);

}  // namespace tavl
