// Writing a scenario package: the chosen file's identification, the bundle's lists and copied
// sections, one file per preset and quality, and the list file.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// Completes the package of the chosen settings file path after CreateBackupFolder made its folder
// and the caller saved the settings into the bundle (bundle: its full path, "T<stamp>1.tsb").
// Stops at the first step that fails: 0 (the caller then removes the package folder). A list of
// more presets or qualities than the package has index characters fails the export.
int ExportScenarioPackage(const WCHAR* chosenPath, WCHAR* bundle, PrinterContext* context);

}  // namespace tavl
