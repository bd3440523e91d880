// Operations of other areas that the property sheets call, gathered from their areas' headers.
#pragma once

#include "common/bidi/device_config_cache.h"
#include "common/bidi/device_config_state.h"
#include "common/install/install_needs.h"
#include "common/module_ini/regional_defaults.h"
#include "common/preset_install/preset_refresh.h"
#include "common/install/install_state_sync.h"
#include "common/install/printer_rename.h"
#include "common/job_control/job_control.h"
#include "platform/windows/user32.h"
#include "ui2k/apply/sheet_apply.h"
#include "ui2k/pages/page_dialog.h"
#include "ui2k/pages/ui_module.h"

namespace tavl {

struct PrinterContext;


}  // namespace tavl
