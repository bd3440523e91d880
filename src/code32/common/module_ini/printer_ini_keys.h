// The per-printer keys of the settings INI that are copied from the model INI, the default
// bundle's name and the preset-refresh marker.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Modes of SyncPrinterIniKeys.
enum : int {
    kSyncAtInstall = 0,    // copy the model INI's keys; "PresetRefresh" from printer data
    kSyncBundleName = 1,   // "DefaultTst" = the bundle path
    kSyncUserLists = 2,    // empty the keys the model INI leaves empty; "PresetRefresh" = "1"
};

// Writes the table's keys into the printer's section of the settings INI by mode (bundlePath is
// used in mode 1). FALSE when the settings INI path, the printer name, the bundle path (mode 1) or
// the language section (modes 0 and 2) is missing.
BOOL SyncPrinterIniKeys(PrinterContext* context, int mode, const WCHAR* bundlePath);

}  // namespace tavl
