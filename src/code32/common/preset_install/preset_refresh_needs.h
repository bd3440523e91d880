// Operations of other areas that the preset refresh calls, declared with their final contracts.
#pragma once

#include <cstdint>

#include "common/install/bundle_files.h"
#include "common/preset_install/item_dialog_runner.h"
#include "platform/base/win_types.h"
