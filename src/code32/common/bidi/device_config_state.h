// What the property sheets learn about the device configuration without asking the device: whether
// stored device data are valid, and the device's default trays applied to the tray settings once.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// The last device query did not succeed (by the cache when in use, else by printer data).
int IsBidiUnavailable(PrinterContext* context);
// 1 when the query is switched off or stored data were applied (BidiSucceeded and the flags
// byte); else the answer of notification 17 with the value.
uint32_t GetDeviceConfigState(PrinterContext* context, uint32_t value);
// BidiSucceeded on when the query is switched on, else off; 1.
int SetBidiAvailableFlag(PrinterContext* context);
// Whether the device's default trays were already applied ("BidiExFlag"); 1 also when printer
// data cannot be written.
int IsBidiExApplied(PrinterContext* context);
// Records that the default trays were applied.
void ApplyBidiExDone(PrinterContext* context);
// Copies the device's default trays into the user's tray settings unless already done.
void ApplyBidiTrayDefaults(PrinterContext* context);
// Feature notifications 17 ({value, answer}) and 65 ({answer}); the answer (0 when none).
uint32_t SendBidiStateNotification(PrinterContext* context, uint32_t value);
uint32_t QueryBidiStateOverride(PrinterContext* context);

}  // namespace tavl
