// A stroke widened into the outline the engine fills for it when the driver declines the stroke.
#pragma once

#include "engine/stroke_style.h"
#include "platform/engine/winddi_path.h"

namespace tavl::platform {

// The whole shape the pen covers along the path (device units), as a new path to fill with the
// winding rule: each drawn stretch (a figure, or one dash) as bands along its segments, the pen's
// join at each corner inside it (a closed figure's first point too) and the pen's end at each open
// end, every piece wound the same way. Null when the path is malformed or the outline would exceed
// the engine's bounds. The caller deletes the path.
PATHOBJ* StrokeOutline(PATHOBJ* path, const StrokeStyle& style);

}  // namespace tavl::platform
