// Scan lines of engine bitmaps.
#pragma once

#include "platform/engine/winddi.h"

namespace tavl::gr {

// Bytes per scan line of an engine bitmap: width × the format's bits per pixel, in whole bytes,
// rounded up to a multiple of 4; 0 for an unknown format or a line longer than a LONG holds.
LONG BitmapStride(ULONG format, LONG width);

}  // namespace tavl::gr
