// Device modes that come from callers: whether one is sound enough to read at all, and whether its
// sizes are a layout this driver writes.
#pragma once

#include "platform/spooler/devmode.h"

namespace tavl {

// The caller's device mode when IsValidDevmodeW accepts it over the dmSize + dmDriverExtra bytes it
// announces, else null: an unsound device mode is treated as if none had been given. The check runs
// on a copy, so the caller's bytes are never changed.
const DEVMODEW* SoundCallerDevMode(const DEVMODEW* devmode);

// True when the device mode's sizes are a layout this driver writes: its own full device mode
// (220 + 1,016 bytes), or an older public layout (188 or 212 bytes) with no private part or the
// full one. False for null.
bool IsKnownDevModeLayout(const DEVMODEW* devmode);
// True when the device mode has this driver's own full layout (220 + 1,016 bytes). False for null.
bool IsFullDevModeLayout(const DEVMODEW* devmode);

}  // namespace tavl
