// The timestamped package folder of a scenario export under the settings root.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Creates "<settings root>\tavl\<yyyymmddhhmmss><N>" for the chosen settings file path (N its
// file name without extension, cut so the bundle path fits 260 characters) and puts the bundle's
// full path ("T<stamp>1.tsb" in that folder) into path (260 characters). 1 only when every folder
// was created or already was a folder; 0 otherwise (path still filled when the root was found).
int CreateBackupFolder(const WCHAR* chosenPath, WCHAR* path, PrinterContext* context);

}  // namespace tavl
