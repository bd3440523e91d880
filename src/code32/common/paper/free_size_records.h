// The context's FreeSizeRecords: one per custom-size slot, so that paper lists, capabilities and
// handlers can show and use every custom size without reading the settings INI.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Slots 0-9 from settings 831-835 (the source form from 836-840): sizes, tray, orientation, the
// user's name and resource string 109 + n with the size appended as display names.
void StoreFreeSizeRecord(PrinterContext* context, int index);
void StoreSourceFreeSizeRecord(PrinterContext* context, int index);
// The record into settings 831-835 (the source form into 836-840).
void ApplyFreeSizeRecord(PrinterContext* context, int index);
void ApplySourceFreeSizeRecord(PrinterContext* context, int index);
// The record's sizes, tray and orientation into the user slot's four settings.
void CopyFreeSizeRecordToItems(PrinterContext* context, int index);
// The device mode's own custom sizes: paper 256 (settings 340-343, string 752) or paper 448
// (344-347, string 753) into the slot's record, its display name as UTF-16 cut to the field. Any
// other paper changes nothing.
void LoadCurrentFreeSize(PrinterContext* context, LONG_PTR paper, int slot);
// Slots 0-9 from the model INI's entries; a missing entry gives A4 portrait from tray 4.
void LoadModelFreeSizeRecords(PrinterContext* context);

// Reads the ten entries into the records and per-slot settings once per context (change flag
// 0x4000000); the context's settings are kept.
void LoadAllFreeSizes(PrinterContext* context);
// Writes every record into its entry; the context's settings are kept.
void SaveAllFreeSizes(PrinterContext* context);
// Loads and saves every entry again; the context's settings are kept.
void RefreshAllFreeSizes(PrinterContext* context);

}  // namespace tavl
