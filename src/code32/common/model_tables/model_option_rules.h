// The model's own rules that run at fixed points: resolution after a print-quality change, the
// default other-information text, the one-step option count, and two small per-model answers.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;
struct DriverDevMode;

// Run after the print quality set the resolution (dots per inch): applies a pending pass-mode
// request of the work area (kind 1-5 in its low 16 bits, cleared afterwards), then derives
// tdmDstResolutionBoth (152) from the dpi and clears tdmQualityFuncReducedToneLevel (168) unless
// the dpi is 300.
void ApplyResolutionRules(PrinterContext* context, LONG_PTR dpi);
// Stores the driver type's default other-information text into tdmOther (10274), with the memory
// digits of tdmPrinterMemory (10012) 32 or 64 written into it.
void FillDefaultOtherInfo(PrinterContext* context);
// For tdmSourceOptionType1Step (10023) only: sets tdm1StepOptionNum (10110) from a device option
// code, with state the caller's word for one reply (0 at its start).
void SetOneStepOptionNum(uint16_t settingId, uint32_t deviceCode, uint32_t* state, PrinterContext* context);
// Whether closing the sub-dialog of that page marks the property sheet changed.
bool MarksSheetChanged(uint16_t pageId);
// Whether a text setting is read with a sentinel default; no setting of this model is.
bool IsSentinelTextSetting(uint16_t settingId);

// The byte of the device mode that holds tdmMachineTypeColor (bit 0), tdmMachineTypeFeed (bit 1)
// and tdmMachineType2-7 (bits 2-7); 0 for a null device mode.
uint8_t DmGetMachineTypeBits(const DriverDevMode* devmode);

}  // namespace tavl
