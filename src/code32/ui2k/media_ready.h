// DC_MEDIAREADY: the papers loaded in the printer's trays.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Entries of the list DC_MEDIAREADY reports.
constexpr size_t kMediaNameChars = 64;

// Lists each paper loaded in a tray once, in tray order; with output, writes each paper's name as a
// zero-filled entry of kMediaNameChars characters. The number of papers listed.
LONG ListReadyMedia(PrinterContext* context, WCHAR* output);

}  // namespace tavl
