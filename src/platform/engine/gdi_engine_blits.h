// What the engine's block transfers share: the clip's rectangles over a drawing rectangle and a
// source pixel brought into the target's format.
#pragma once

#include <functional>

#include "platform/engine/winddi.h"

namespace tavl::platform {

// Calls draw for each piece of the rectangle that lies on the surface and in the clip (its bounds
// for a rectangle clip, each of its rectangles for a complex one).
void ForEachClipPiece(const SURFOBJ* surface, CLIPOBJ* clip, const RECTL& rect,
                      const std::function<void(const RECTL&)>& draw);
// A source pixel in the target's format: through the translation's table when it has one,
// otherwise converted between direct and indexed formats by colour.
ULONG ConvertPixel(ULONG pixel, ULONG sourceFormat, ULONG targetFormat, const XLATEOBJ* translation);

}  // namespace tavl::platform
