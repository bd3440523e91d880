// Operations of other areas that the page layer's model side calls: some declared here (their bodies
// live with their own areas), the rest with the headers included.
#pragma once

#include <cstdint>

#include "common/availability/control_state.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/paper/free_size_records.h"
#include "common/paper/stamp_entries.h"
#include "common/preset_install/preset_refresh_needs.h"
#include "common/settings_files/devmode_stack.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_files/quality_list.h"
#include "common/settings_files/user_list_files.h"
#include "platform/windows/user32.h"
#include "ui2k/controls/control_bindings.h"
#include "ui2k/controls/control_kinds.h"
#include "ui2k/controls/controls_needs.h"
#include "ui2k/controls/list_controls.h"

namespace tavl {

struct PrinterContext;
struct PageRecord;
struct ControlRecord;

// Shared control window procedure: the procedure of the marker beside a greyed control.
LRESULT DisabledMarkerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace tavl
