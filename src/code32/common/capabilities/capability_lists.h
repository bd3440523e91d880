// The paper sources, papers, their names and sizes a printer offers now, in DeviceCapabilities form.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/win_types.h"

// Each returns the number of entries written, or -1 when the model offers none; a null buffer only
// counts. Name entries are cleared and filled up to their capacity (a name of full length has no
// terminator, as DeviceCapabilities documents).

namespace tavl {

struct PrinterContext;

// Name entries of DC_BINNAMES and DC_PAPERNAMES, in characters.
constexpr size_t kBinNameChars = 24;
constexpr size_t kPaperNameChars = 64;

// DC_BINS: the DMBIN numbers of the options of the paper-source item (callers pass 13).
int GetDevCapsBins(PrinterContext* context, WORD* buffer, uint16_t settingId);
// DC_BINNAMES: their names, charsPerEntry characters each (callers pass 24 and 13).
int GetDevCapsBinNames(PrinterContext* context, WCHAR* buffer, size_t charsPerEntry, uint16_t settingId);
// DC_PAPERS: the DMPAPER numbers of the setting's paper options (8; or a PickOne setting).
int GetDevCapsPapers(PrinterContext* context, WORD* buffer, uint16_t settingId);
// DC_PAPERNAMES: their names, charsPerEntry characters each (callers pass 64 and 8).
int GetDevCapsPaperNames(PrinterContext* context, WCHAR* buffer, size_t charsPerEntry, uint16_t settingId);
// DC_PAPERSIZE: their sizes in 0.1 mm.
int GetDevCapsPaperSizes(PrinterContext* context, POINT* buffer, uint16_t settingId);

}  // namespace tavl
