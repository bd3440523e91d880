// Operations of other areas that the paper geometry, the public-field sync and the computed
// settings call.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// Each keeps the final operation's name and contract; until its own area is built the body is a
// stand-in in geometry_needs_pending.cpp (docs/placeholders.md lists them).

namespace tavl {

struct PrinterContext;

// ---- Paper areas of the compiled model ----------------------------------------------------------
// The printable rectangle and the paper size (cx width, cy length), in dots, of a paper option at
// the current horizontal resolution and orientation; 1 when an area was found, else 0.
int LookupPaperArea(PrinterContext* context, RECT* rectangle, SIZE* size, uint16_t paper);
// The output paper's size in 0.1 mm (cx width, cy length); 1 when it is known, else 0.
int GetOutputPaperSize(PrinterContext* context, SIZE* size);

// ---- Paper codes of the value handlers ----------------------------------------------------------
// 256, 384-393 or 448: a custom paper size.
bool IsCustomPaperSize(LONG_PTR paper);
// The output paper code 1024: the same paper as the source.
bool IsSameSizeOutputPaper(LONG_PTR paper);

// ---- Model tables and option availability -------------------------------------------------------
// The model's resolution-dependent option rules after the print quality changed to dpi.
void ApplyResolutionRules(PrinterContext* context, LONG_PTR dpi);
// Whether one of the values of the model's indexed value list equals the value.
BOOL IsValueInIndexedList(int index, int32_t value);
// Whether the model offers more than a single "off" sort choice now.
BOOL IsCollateAvailable(PrinterContext* context);

// ---- Settings files and custom sizes -------------------------------------------------------------
// Loads the parts of a settings file that the mask names into the context; TRUE on success.
BOOL LoadSettingsFile(HANDLE printer, const WCHAR* path, uint32_t mask, PrinterContext* context);
// Copies the custom-size record of a slot into the custom-size settings 831-835.
void ApplyFreeSizeRecord(PrinterContext* context, int slot);

}  // namespace tavl
