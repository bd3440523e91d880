// The settings model's answers to DeviceCapabilities questions, by capability code.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Answers capability code `code` (DC_*) for an open context whose device mode holds the caller's
// settings, writing the code's Windows output format into output when it is given: DC_PAPERS and
// DC_BINS WORD arrays, DC_PAPERSIZE POINTs in 0.1 mm, DC_BINNAMES 24- and DC_PAPERNAMES 64-WCHAR
// entries, DC_ENUMRESOLUTIONS LONG {x, y} pairs, DC_MINEXTENT and DC_MAXEXTENT a POINTS (the result
// is MAKELONG(width, length)); DC_ORIENTATION, DC_STAPLE and DC_COLORDEVICE use no output. Codes
// that are answered without the settings model (sizes, versions, printer data) give -1, as do
// lists the model does not offer.
LONG QueryDeviceCapability(PrinterContext* context, WORD code, void* output);

}  // namespace tavl
