// Where a hint pop-up goes: beside its anchor, kept inside the screen's work area (the screen
// without the task bar) with a margin.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

constexpr LONG kHintMarginX = 16;
constexpr LONG kHintMarginY = 12;

// The screen less the task bar ("Shell_TrayWnd") on the side where it lies.
RECT HintWorkArea();
// The top-left corner of a hint of that size anchored (in screen coordinates) at anchor.
POINT PlaceHint(POINT anchor, SIZE size, const RECT& workArea);

}  // namespace tavl
