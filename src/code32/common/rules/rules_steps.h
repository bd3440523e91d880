// Operations of other areas that the rules runtime calls: computed settings, paper sync, feature
// modules and window focus.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// Each keeps the final operation's name and contract; until its own area is built the body is a
// stand-in in rules_pending.cpp (docs/placeholders.md lists them).

namespace tavl {

struct PrinterContext;

// Computed settings: the value of a computed setting id 639-830 (ComputeVirtualItem) or 1094-1253
// (ComputeModelVirtualItem); ids without a computation give 0.
int ComputeVirtualItem(PrinterContext* context, uint16_t id);
int ComputeModelVirtualItem(PrinterContext* context, uint16_t id);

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
