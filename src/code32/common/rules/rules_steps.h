// Operations of other areas that the rules runtime calls: computed settings (computed_settings.h),
// paper sync, feature modules and window focus.
#pragma once

#include <cstdint>

#include "common/computed/computed_settings.h"
#include "common/feature_modules/feature_module_dispatch.h"
#include "common/paper/paper_size_sync.h"
#include "platform/win_types.h"

// Each keeps the final operation's name and contract; until its own area is built the body is a
// stand-in in rules_pending.cpp (docs/placeholders.md lists them).

namespace tavl {

struct PrinterContext;

// The computed settings (ComputeVirtualItem, ComputeModelVirtualItem), the paper-size sync
// (SyncPaperSizeItems) and the feature modules' actions (RunFeatureModuleAction) come with the
// headers above.

// Window focus (the user interface's SetFocus): gives the keyboard focus to a window; nothing for
// a null window.
void SetWindowFocus(HWND window);

}  // namespace tavl
