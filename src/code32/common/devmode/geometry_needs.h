// Operations of other areas that the paper geometry, the public-field sync and the computed
// settings call.
#pragma once

#include <cstdint>

#include "common/availability/model_switches.h"
#include "common/model_tables/model_option_rules.h"
#include "common/model_tables/value_lists.h"
#include "common/paper/free_size_records.h"
#include "common/settings_files/preset_keep.h"
#include "common/settings_files/settings_file_load_save.h"
#include "common/settings/paper_codes.h"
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

}  // namespace tavl
