// Operations of other areas that opening, closing and writing settings of a context call.
#pragma once

#include <cstdint>

#include "common/feature_modules/feature_module_dispatch.h"
#include "common/install/install_ini_keys.h"
#include "common/install/install_markers.h"
#include "common/install/installing_flag.h"
#include "common/settings/change_flags.h"
#include "platform/base/win_types.h"

// The bodies live with their own areas.

namespace tavl {

struct PrinterContext;
struct SettingItem;

// Rules runtime: the context's condition stack (0, or -1 when it cannot be allocated).
int AllocConditionStack(PrinterContext* context);
void FreeConditionStack(PrinterContext* context);

// Change flags (RaiseChangeFlags) and the feature modules of the library the context runs in
// (LoadFeatureModules, UnloadFeatureModules, NotifyFeatureModules) and the install code (the
// installing flag, the install INI path and its "DrvInstSet" marker) come with the headers above.

// Job-control exchange (LoadJobControlItemsFromPrinterData, ExportJobControlItems) comes with
// common/job_control/job_control.h.

}  // namespace tavl
