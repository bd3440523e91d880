// Operations of other areas that the rules runtime calls: computed settings (computed_settings.h),
// paper sync, feature modules and window focus.
#pragma once

#include <cstdint>

#include "common/computed/computed_settings.h"
#include "platform/win_types.h"

// Each keeps the final operation's name and contract; until its own area is built the body is a
// stand-in in rules_pending.cpp (docs/placeholders.md lists them).

namespace tavl {

struct PrinterContext;

// Paper rules: re-derives the paper-size settings after a change; mode 1, 3 or 4 (the refresh
// action's code). Nothing for a null context.
void SyncPaperSizeItems(PrinterContext* context, uint16_t mode);

// Feature modules: hands the action code to the OnAction callback of each module of the library in
// turn until one answers non-zero. Nothing when the context has no module copy.
void RunFeatureModuleAction(PrinterContext* context, uint16_t code);

// Window focus (the user interface's SetFocus): gives the keyboard focus to a window; nothing for
// a null window.
void SetWindowFocus(HWND window);

}  // namespace tavl
