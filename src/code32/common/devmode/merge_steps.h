// Operations of other areas that merging a caller's device mode calls.
#pragma once

#include <cstdint>

#include "common/computed/dot_limits.h"
#include "common/devmode/paper_geometry.h"
#include "common/devmode/public_field_sync.h"
#include "common/devmode/resolution_items.h"
#include "common/devmode/user_quality.h"

#include "common/settings_files/devmode_stack.h"
#include "common/settings_files/quality_list.h"
#include "common/user_code/user_code.h"
#include "platform/base/win_types.h"

namespace tavl {

struct DriverDevMode;
struct PrinterContext;

// ---- Custom sizes and stamps -------------------------------------------------------------------
void LoadAllFreeSizes(PrinterContext* context);
int GetFreeSizeSlot(PrinterContext* context, LONG_PTR paper);
void LoadCurrentFreeSize(PrinterContext* context, LONG_PTR paper, int slot);
void ApplySourceFreeSizeRecord(PrinterContext* context, int slot);
void ReapplyCurrentStamp(PrinterContext* context);

// ---- Paper geometry and public fields in step with the private settings -----------------------
// (paper_geometry.h, resolution_items.h, public_field_sync.h, user_quality.h; the resolution cap
// in common/computed/dot_limits.h)

// ---- Cross-driver block ------------------------------------------------------------------------
// Decodes an application's request carried in the device mode into settings; adds 0x40000000 to the
// context's merge flags when it carried one. 1, or 0 when a device refresh failed or a buffer could
// not be allocated.
int ApplyCrossDriverRequest(PrinterContext* context, DriverDevMode* devmode);

// ImportJobControlItems comes with common/job_control/job_control.h; QueryUserCodeProvider and
// LoadUserCodeDefaults with common/user_code/user_code.h.

}  // namespace tavl
