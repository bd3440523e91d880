// A window's picture as it shows inside its parent, the start of its retained surface.
#pragma once

#include "platform/gdi/wingdi.h"

namespace tavl::platform {

// A new bitmap of the window's size holding its parent's own drawing beneath it (the parent's class
// drawing and retained surface, not its other children) with the window and its children painted
// over it (the window's own pending WM_PAINT is not delivered: it is the window about to draw); null
// for an unknown window or one too large for a bitmap.
HBITMAP PaintWindowOverParent(HWND window);

}  // namespace tavl::platform
