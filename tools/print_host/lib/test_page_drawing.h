// The drawing of the built-in test page through the engine host's drawing calls (the driver's hooks
// where the surface hooked them): a frame, filled rectangles, a ruled grid of lines and a small
// checkered image, in page coordinates, on the device surface or one band at a time.
#pragma once

#include "platform/engine/winddi.h"

namespace tavl::printhost {

// Draws the part of the test page of width × height dots that falls on the surface (a band, or the
// whole page) whose top left lies at origin on the page. False when a drawing call fails.
bool DrawTestPageBand(SURFOBJ* band, POINTL origin, LONG pageWidth, LONG pageHeight);

}  // namespace tavl::printhost
