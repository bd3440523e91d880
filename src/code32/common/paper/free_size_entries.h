// The user's ten custom paper sizes as entries of the per-printer settings INI, the per-slot
// settings, and the slot look-ups.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Settings of the current custom size (831-835) and of the source custom size (836-840): name,
// width, length (1/1200 inch), tray, orientation.
constexpr uint16_t kFreeSizeSettingCount = 5;

// FreeSizeItemTable: per user slot the ids of its {width, length, tray, orientation} settings,
// then a row of zeros.
struct FreeSizeItemRow {
    uint16_t width;
    uint16_t length;
    uint16_t tray;
    uint16_t orientation;
};
const FreeSizeItemRow* GetFreeSizeItemTable();
int GetFreeSizeCount();      // 10 user slots
int GetFreeSizeSlotCount();  // 12 slots with papers 256 and 448

// The paper code of a slot among the first count rows of the slot table; 0 when count is below
// the slot or no row matches.
uint16_t GetFreeSizePaperCode(int slot, int count);
// The slot of a paper code among the 12 rows; 0 when none (callers test IsUserPaperCode first).
int GetFreeSizeSlot(PrinterContext* context, LONG_PTR paper);
// TRUE for the user's paper codes 384-393.
BOOL IsUserPaperCode(LONG_PTR code);

// Entries of the per-printer settings INI ("FreeSize%d%s"). A load clears the settings first, so
// a missing section leaves them empty and 0.
void LoadFreeSizeSection(PrinterContext* context, const WCHAR* section);
void LoadSourceFreeSizeSection(PrinterContext* context, const WCHAR* section);
void LoadFreeSize(PrinterContext* context, int index);
void LoadSourceFreeSize(PrinterContext* context, int index);
void SaveFreeSizeSection(PrinterContext* context, const WCHAR* section);
void SaveFreeSize(PrinterContext* context, int index);
// Copies settings 832-835 into the settings of the user slot whose section this is; a section of
// no slot changes nothing.
void StoreFreeSizeItems(PrinterContext* context, const WCHAR* section);

// Model defaults in the model INI.
int GetModelFreeSizeCount(PrinterContext* context);  // "FreeSizeCount" when it is 10, else 0
void SetFreeSizeCount(PrinterContext* context, int count);
void LoadModelFreeSizeSection(PrinterContext* context, const WCHAR* section);
void LoadModelFreeSize(PrinterContext* context, int index);

}  // namespace tavl
