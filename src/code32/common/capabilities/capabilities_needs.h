// Operations of other areas that the device capabilities and paper areas call.
#pragma once

#include <cstdint>

#include "common/capabilities/capability_entry.h"
#include "platform/win_types.h"

// Each keeps the final operation's name and contract; until its own area is built the body is a
// stand-in in capabilities_needs_pending.cpp (docs/placeholders.md lists them).

namespace tavl {

struct DriverDevMode;
struct PrinterContext;

// ---- Custom paper sizes ---------------------------------------------------------------------------
// TRUE for the user's custom paper codes 384-393.
BOOL IsUserPaperCode(LONG_PTR code);
// Loads custom-size slot n into the custom-size settings (832, 833 and their sisters).
void LoadFreeSize(PrinterContext* context, int slot);

// ---- Paper predicates of the value handlers -------------------------------------------------------
// The custom sizes: 256 (DMPAPER_USER), 384-393 and 448.
bool IsCustomPaperSize(LONG_PTR code);
// The output-paper code 1024: the same paper as the source paper.
bool IsSameSizeOutputPaper(LONG_PTR code);

// ---- Model capability tables ----------------------------------------------------------------------
// The byte of the machine-type bit settings 234-241 (tdmMachineTypeColor is bit 0).
uint8_t DmGetMachineTypeBits(const DriverDevMode* devmode);
// The model's capability-entry table.
CapabilityTable GetCapabilityListTable();

}  // namespace tavl
