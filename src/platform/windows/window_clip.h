// The parts of a window's client area its device contexts may not draw on: overlapping siblings
// above it (WS_CLIPSIBLINGS) and its children (WS_CLIPCHILDREN).
#pragma once

#include <vector>

#include "platform/windows/user32.h"

namespace tavl::platform {

// At most this many covered rectangles are reported; a window with more overlapping neighbours
// draws over the rest, as it would without the styles.
constexpr size_t kMaxCoveredRects = 256;

// The rectangles (in the window's client coordinates, within its client area) of the visible
// siblings above it in the z-order that overlap it, when it or the sibling has WS_CLIPSIBLINGS.
// Empty for a top-level or unknown window.
std::vector<RECT> CoveringSiblings(HWND window);
// The rectangles of the window's visible children when it has WS_CLIPCHILDREN; empty otherwise.
std::vector<RECT> CoveringChildren(HWND window);
// Both of the above: what a device context of the window leaves out.
std::vector<RECT> CoveredAreas(HWND window);

}  // namespace tavl::platform
