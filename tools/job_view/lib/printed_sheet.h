// The sheet the printer prints: the application's page as drawn, put on the output paper of the job
// header at the header's scale.
#pragma once

#include <cstdint>

#include "header_effects.h"
#include "page_canvas.h"

namespace tavl::view {

// The sheet in dots and the scale of the page on it, a ratio per direction.
struct SheetGeometry {
    uint32_t width = 0, height = 0;
    uint64_t numeratorX = 1, denominatorX = 1, numeratorY = 1, denominatorY = 1;

    // The sheet is the page itself, unscaled.
    bool IsPage(uint32_t pageWidth, uint32_t pageHeight) const {
        return width == pageWidth && height == pageHeight && numeratorX == denominatorX && numeratorY == denominatorY;
    }
};

// The sheet for a page of pageWidth x pageHeight dots at xDpi x yDpi: the output paper in the page's
// orientation (the page itself when the header names none or the resolution is unknown), the page
// scaled by the two percentages, or fitted to the output paper (also when the header names an
// output paper but no scaling: the page is printed on that paper), else unscaled.
SheetGeometry PrintedSheetGeometry(uint32_t pageWidth, uint32_t pageHeight, uint32_t xDpi, uint32_t yDpi,
                                   const HeaderEffects& effects);

// A white sheet of the geometry with the page's pixels on it from its top left corner: each dot of
// the sheet takes the page's dot it falls on (nearest neighbour), dots beyond the scaled page stay
// white, the page beyond the sheet is cut off.
PageCanvas PrintSheet(const PageCanvas& page, const SheetGeometry& sheet);

}  // namespace tavl::view
