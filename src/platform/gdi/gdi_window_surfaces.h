// The retained surfaces of window device contexts, as window pictures show them.
#pragma once

#include "platform/gdi/wingdi.h"

namespace tavl::platform {

// Copies the window's retained surface (when it has one) over the top-left of dc's bitmap.
void DrawRetainedSurface(HDC dc, HWND window);
// Drops the window's retained surface (a destroyed window).
void ForgetRetainedSurface(HWND window);

}  // namespace tavl::platform
