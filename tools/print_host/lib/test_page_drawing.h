// The drawing of the built-in test page through the graphics engine: a frame, filled rectangles,
// a ruled grid of lines and a small checkered image, in page coordinates, into one band at a time.
#pragma once

#include "platform/engine/winddi.h"

namespace tavl::printhost {

// Draws the part of the test page of width × height dots that falls on the band surface whose top
// left lies at origin on the page. False when an engine call fails.
bool DrawTestPageBand(SURFOBJ* band, POINTL origin, LONG pageWidth, LONG pageHeight);

}  // namespace tavl::printhost
