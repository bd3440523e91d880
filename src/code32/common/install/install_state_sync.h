// Repairs after a driver upgrade: connections brought to the driver's version, and per-user
// settings migrated or reinstalled by the install records.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

// SyncInstallState(printer, 1).
BOOL CheckInstallState(HANDLE printer);
// A connection whose machine settings INI names another driver version gets the model files and
// lists again; in per-user settings mode the user's settings follow CompareInstallRecords.
BOOL SyncInstallState(HANDLE printer, int mode);
// The machine settings INI and the machine's preset and quality files copied into the user's
// folder, the user's lists naming the copies. A copy that fails leaves the user's file in place and
// its entry unchanged; a per-user settings INI that already lists the user's own presets or
// qualities is kept (only missing files are copied).
BOOL MigrateUserLists(HANDLE printer);
// Rebuilds the user's settings by the state: model files and lists, or a whole per-user install.
BOOL ReinstallForUser(HANDLE printer, uint16_t state);

}  // namespace tavl
