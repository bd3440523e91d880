// Device modes that come from callers: whether one is sound enough to read at all, whether its
// sizes are a layout this driver writes, and how far this driver reads it.
#pragma once

#include <cstddef>

#include "common/devmode/devmode_layout.h"
#include "platform/spooler/devmode.h"

namespace tavl {

// The caller's device mode when IsValidDevmodeW accepts its public part as the caller announces it
// (dmSize bytes), else null: an unsound device mode is treated as if none had been given. The check
// reads nothing behind the public part and runs on a copy of what ReadableCallerDevModeBytes allows,
// so the caller's bytes are never changed and never read past that reach.
const DEVMODEW* SoundCallerDevMode(const DEVMODEW* devmode);

// True when the device mode's sizes are a layout this driver writes: its own full device mode
// (220 + 1,016 bytes), or an older public layout (188 or 212 bytes) with no private part or the
// full one. False for null.
bool IsKnownDevModeLayout(const DEVMODEW* devmode);
// True when the device mode has this driver's own full layout (220 + 1,016 bytes). False for null.
bool IsFullDevModeLayout(const DEVMODEW* devmode);

// How many bytes of a caller's device mode this driver ever reads, whatever its sizes announce: the
// whole device mode when it is a layout this driver writes, else its public part as far as the
// newest public layout reaches (at least through dmDriverExtra, which must be read to know). Never
// more than the full device mode (1,236 bytes); 0 for null.
size_t ReadableCallerDevModeBytes(const DEVMODEW* devmode);

// A sound caller's device mode in a zero-filled DriverDevMode, copied as far as
// ReadableCallerDevModeBytes reaches (its sizes stay as the caller announced them); empty when it is
// not sound or memory runs out.
DriverDevModeBlock CopySoundCallerDevMode(const DEVMODEW* devmode);

}  // namespace tavl
