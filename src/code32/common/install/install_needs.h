// The operations of other areas that printer install, upgrade and rename call, by their headers.
#pragma once

#include "common/job_control/job_control.h"
#include "common/model_lists/model_default_lists.h"
#include "common/module_ini/common_module_ini.h"
#include "common/module_ini/expand_files.h"
#include "common/module_ini/model_database.h"
#include "common/module_ini/printer_ini_keys.h"
#include "common/preset_install/install_lists.h"
#include "common/preset_install/bundle_conditions.h"
#include "common/preset_install/path_macros.h"
#include "common/preset_install/user_lists_refresh.h"
#include "common/user_code/user_code.h"
#include "platform/base/win_types.h"
