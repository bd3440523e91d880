// Converting device modes between public layouts and private versions, and taking the printer's
// stored default into a context.
#pragma once

#include <cstdint>

#include "platform/spooler/devmode.h"
#include "platform/base/win_types.h"

// The public part follows the Windows generations (188, 212 or 220 bytes); the private part carries
// a version, major x 100 + minor, at private +137. Conversions trust the sizes a device mode
// announces (dmSize + dmDriverExtra bytes must be readable, or writable for a target).

namespace tavl {

struct PrinterContext;
struct DriverDevMode;

// Public layouts by size: 188 -> 0x320, 212 -> 0x400, 220 -> 0x401; another size gives the device
// mode's own dmSpecVersion; null gives 0. A result of 0 makes every conversion refuse the device mode.
uint16_t GetDevModeSpecVersion(const DEVMODEW* devmode);

// Copies a 220-byte source's public fields and private part into the sizes the target announces
// (its dmSize, dmDriverExtra and dmDriverVersion stay; dmSpecVersion follows its size). The bytes
// copied, or -1 (target unwritten) unless both are layouts this driver writes and the source's
// private part is at least as long as the target's, so every announced byte is written.
int ConvertDevModeVersion(const DEVMODEW* source, DEVMODEW* target);
// Takes any source's public fields (no more than both public parts reach) into a target of this
// driver's layout, and its private part only when the source is a layout this driver writes
// (IsKnownDevModeLayout) with this driver's private size and driver version, so no more of a
// caller's device mode is read than ReadableCallerDevModeBytes allows; -1 (public part taken)
// otherwise, or when the source has the 188-byte layout (target unchanged).
int ConvertForeignDevMode(const DEVMODEW* source, DEVMODEW* target);
// Writes source into target no larger than reference. A reference that is not a layout this driver
// writes (or null) gives the source's full sizes. 1, 0 when nothing could be written whole, -1 for
// a null target.
int CopyDevModeWithinSizes(const DEVMODEW* source, const DEVMODEW* reference, DEVMODEW* target);
// The worker of DrvConvertDevMode: 1 converted, 2 the caller writes the driver's default (or the
// mode is not one of ours), 0 with the last error (ERROR_INVALID_PARAMETER, or
// ERROR_INSUFFICIENT_BUFFER with *size the bytes needed).
int ConvertDevModeForSpooler(const WCHAR* printerName, const DEVMODEW* source, DEVMODEW* target,
                             DWORD* size, DWORD mode);

// 0 usable unchanged (same version, newer minor or newer major), 1 same major with an older minor
// (convertible), 2 not convertible.
int CompareSettingsVersion(uint32_t version, uint32_t modelVersion);
// CompareSettingsVersion of a device mode's private version against this model's; -1 for null or a
// private part too short to hold the version.
int CheckDevModeVersion(const DEVMODEW* devmode);
// Steps the context's settings up from the device mode's version to the model's by the model's
// conversion actions, then stamps the model's version into the context's device mode. 0 and
// nothing changed unless the device mode is convertible.
int UpgradeDevModeVersion(const DEVMODEW* devmode, PrinterContext* context);
// Runs the conversion actions ("TPD_ConvertDevmode") for each version after oldVersion up to
// newVersion; 0 when the model has none.
int RunDevModeConversion(uint32_t oldVersion, uint32_t newVersion, PrinterContext* context);

// The printer's stored default copied into the context's device mode when it has this driver's
// sizes; Take also asks that it is of this model and private size. 1 or 0.
int CopyPrinterDefaultDevMode(PrinterContext* context);
int TakePrinterDefaultDevMode(PrinterContext* context);
// 1 when the printer's information names a stored default device mode.
int HasPrinterDefaultDevMode(HANDLE printer);

}  // namespace tavl
