// Operations of other areas that printer install, upgrade and rename call and that are not built
// yet; the built ones come with their own headers, included here for the install code.
#pragma once

#include <cstdint>

#include "common/job_control/job_control.h"
#include "common/model_lists/model_default_lists.h"
#include "common/module_ini/expand_files.h"
#include "common/preset_install/install_lists.h"
#include "common/preset_install/path_macros.h"
#include "common/user_code/user_code.h"
#include "platform/win_types.h"

// Each keeps the final operation's name and contract; until its own area is built the body is a
// stand-in in install_needs_pending.cpp (docs/placeholders.md lists them).

namespace tavl {

struct PrinterContext;

// ---- Preset and quality files of a bundle or model INI -----------------------------------------
// Evaluates the model INI's bundle conditions and writes the chosen bundles.
BOOL DistributeBundleConditions(PrinterContext* context);
// Brings the user's preset and quality lists in line with the installed files; TRUE.
BOOL RefreshUserLists(HANDLE printer, PrinterContext* context);

// ---- Common-module INI, model database ---------------------------------------------------------
// Defaults of a printer's first use.
void ApplyFirstRunDefaults(const WCHAR* sectionSource, PrinterContext* context);
// Keeps the settings INI's printer keys in step with the model INI (mode 0), records a bundle path
// as "DefaultTst" (mode 1) or empties keys the model INI lacks (mode 2).
BOOL SyncPrinterIniKeys(PrinterContext* context, int mode, const WCHAR* bundlePath);
// The model database entry of the printer's model in "zordb.ini".
BOOL WriteModelDatabaseEntry(PrinterContext* context);
// Rewrites this model's section of "zordb.ini" when it differs from the driver's values.
BOOL UpdateModelDatabase(PrinterContext* context);
// The context's common-module values into "TV22J170.ini"; TRUE.
BOOL SaveCommonModuleValues(const WCHAR* sectionSource, PrinterContext* context);

}  // namespace tavl
