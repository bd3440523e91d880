// Operations of other areas that the cross-driver block calls.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// Each keeps the final operation's name and contract; until its own area is built the body is a
// stand-in in cross_driver_needs_pending.cpp (docs/placeholders.md lists them).

namespace tavl {

struct PrinterContext;

// ---- Device capabilities ------------------------------------------------------------------------
// Results of GetCapabilityValues.
enum : int {
    kCapabilityValuesCopied = 0,     // the values are in the buffer, or there are none
    kCapabilityBufferTooSmall = 1,   // the buffer is null or too small; the count says how many
    kCapabilityNoMemory = 0xFF,      // the work list cannot be allocated
};
// The selectable values of a setting, in entry order; count receives how many there are.
int GetCapabilityValues(PrinterContext* context, uint16_t settingId, uint32_t capacity, uint32_t* buffer,
                        uint32_t* count);
// Non-zero when the device has a duplex unit.
int HasDuplexUnit(PrinterContext* context);
// The {x, y} resolution pairs the model offers; the count of pairs (never -1). A null buffer only
// counts them.
int GetDevCapsResolutions(PrinterContext* context, int32_t* buffer);

// ---- Model capability tables --------------------------------------------------------------------
// {option setting, code A (-1 none), code B}; setting -1 ends the table (the end row is {-1, 0, 0}).
struct FinisherCodeRow {
    int16_t optionSetting;
    int16_t codeA;
    int16_t codeB;
};
// Selector of IsFinisherCode whose low byte asks for code B; any other asks for code A.
constexpr uint32_t kFinisherCodeBSelector = 32;
// The first row whose option setting is non-zero in the context, else the end row.
const FinisherCodeRow* FindInstalledFinisherRow(PrinterContext* context);
// Whether the 16-bit code equals code B (selector's low byte 32) or code A (any other selector)
// of a row before the end row.
bool IsFinisherCode(uint32_t code, uint32_t selector);

// ---- Bidirectional device query -----------------------------------------------------------------
// Refreshes the device configuration without a window; 1 on success, 0 on failure.
int RefreshDeviceConfigQuiet(PrinterContext* context);

}  // namespace tavl
