// Keeping package files current: copying a file when missing or when its write time differs,
// between full paths, into the system folder, or from the printer driver's folder.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Update modes.
enum : int {
    kUpdateWhenMissing = 1,  // copy only when the target does not exist
    kUpdateRefresh = 2,      // copy when the write times differ (any mode other than 1)
};

// Both paths must be full paths; then the copy rule: equal paths give true with nothing copied;
// mode 1 copies a present source over a missing target (a present target gives true); any other
// mode replaces the target when the write times differ (equal times give false).
bool UpdateFile(const WCHAR* target, const WCHAR* source, int mode);
// Copies the driver folder's sourceName (or name) to the system folder's name by the copy rule.
bool InstallDriverFileToSystem(const WCHAR* name, const WCHAR* sourceName, int mode,
                               const PrinterContext* context);
// A target that is not a full path goes to InstallDriverFileToSystem; otherwise the driver folder's
// sourceName (or the target's file name) is copied to target by the copy rule.
bool InstallDriverFile(const WCHAR* target, const WCHAR* sourceName, int mode,
                       const PrinterContext* context);

}  // namespace tavl
